#pragma once
#include <string>

namespace dw {

// The persistent key-to-integer table the game keeps its progress and settings in.
// Reads are answered from memory; every write is committed before the call returns.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool hasKey(const std::string& key) const = 0;
    virtual int getInt(const std::string& key) const = 0;  // 0 when absent
    virtual void setInt(const std::string& key, int value) = 0;
    // Writes value to key when it does not exist yet. It reads back at once; on disk it may
    // wait for the next write or checkpoint. For defaults the game writes again whenever they
    // are missing, so losing one loses nothing, and a screen that sets thousands of them pays
    // no commit for each.
    virtual void setDefault(const std::string& key, int value) {
        if (!hasKey(key)) setInt(key, value);
    }
    virtual void deleteAll() = 0;

    // Between these two, writes read back at once but reach the disk together, in one commit
    // at endBatch: keys that must agree (a level's best result and the star total that sums
    // them) are then either all saved or, after a crash, none of them. Batches may nest; the
    // outermost end commits.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // Makes what was written durable against power loss (at pause and quit), before it returns.
    virtual void checkpoint() {}
    // The same, with the syncs on another thread where the store has one (after a scene load,
    // where the frame thread must not wait for the disk); a store without one checkpoints now.
    virtual void checkpointSoon() { checkpoint(); }
    // Returns once a checkpoint that checkpointSoon started has made everything durable.
    virtual void waitForCheckpoint() {}
};

}  // namespace dw

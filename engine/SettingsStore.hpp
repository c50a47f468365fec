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
    virtual void deleteAll() = 0;

    // Makes what was written durable against power loss (at pause, quit and scene loads).
    virtual void checkpoint() {}
};

}  // namespace dw

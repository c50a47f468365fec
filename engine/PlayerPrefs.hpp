#pragma once
#include <string>

namespace dw {

class SettingsStore;

// The settings store as the game uses it: test, read (0 when absent), write, erase all; and
// a default that waits for the next commit (see SettingsStore::setDefault).
class PlayerPrefs {
public:
    static bool hasKey(const std::string& key);
    static int getInt(const std::string& key);
    static void setInt(const std::string& key, int value);
    static void setDefault(const std::string& key, int value);
    static void deleteAll();

    // The writes made while one lives reach the disk together, or not at all
    // (SettingsStore::beginBatch).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore* store_;
    };
};

}  // namespace dw

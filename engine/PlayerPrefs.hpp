#pragma once
#include <string>
#include <vector>

namespace dw {

// The settings store as the game uses it: test, read (0 when absent), write, erase all; and
// defaults for many keys at once (see SettingsStore::setDefaults).
class PlayerPrefs {
public:
    static bool hasKey(const std::string& key);
    static int getInt(const std::string& key);
    static void setInt(const std::string& key, int value);
    static void setDefaults(const std::vector<std::string>& keys, int value);
    static void deleteAll();
};

}  // namespace dw

#pragma once
#include <map>
#include <string>

#include "engine/SettingsStore.hpp"

namespace dw {

// A settings store that lives in memory only: for tests, and the fallback when no file can
// be opened at all.
class MemorySettingsStore : public SettingsStore {
public:
    bool hasKey(const std::string& key) const override { return values_.count(key) > 0; }
    int getInt(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void setInt(const std::string& key, int value) override { values_[key] = value; }
    void deleteAll() override { values_.clear(); }
    const std::map<std::string, int>& values() const { return values_; }

private:
    std::map<std::string, int> values_;
};

}  // namespace dw

#pragma once
#include <memory>
#include <string>

#include "engine/SettingsStore.hpp"

namespace dw {

class SqliteSettingsStore;

// The desktop's SQLite store, in a folder that the page keeps in the browser's IndexedDB
// (mounted and loaded before the game starts, see the page's start-up script). SQLite
// commits each write into the page's memory before setInt returns; this store then hands the
// changed files to IndexedDB at once. Saves never overlap: a write during one is carried by
// the next, which starts as soon as the first is confirmed, so a reload or a closed tab keeps
// the last confirmed write. A damaged or missing database is handled by the SQLite store
// exactly as on the desktop.
class BrowserSettingsStore final : public SettingsStore {
public:
    explicit BrowserSettingsStore(const std::string& folder);
    ~BrowserSettingsStore() override;

    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setDefault(const std::string& key, int value) override;
    void deleteAll() override;
    void beginBatch() override;
    void endBatch() override;
    void checkpoint() override;

    // Saves to IndexedDB confirmed and failed since the page opened (for the browser tests).
    static int confirmedSaves();
    static bool saving();

private:
    std::unique_ptr<SqliteSettingsStore> sqlite_;
};

}  // namespace dw

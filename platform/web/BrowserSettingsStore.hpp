#pragma once
#include <memory>
#include <string>

#include "engine/SettingsStore.hpp"

namespace dw {

class SqliteSettingsStore;

// The desktop's SQLite store, in a folder that the page keeps in the browser's IndexedDB
// (mounted and loaded before the game starts, see the page's start-up script). SQLite
// commits each write into the page's memory before setInt returns; the page hands the changed
// files to IndexedDB when the frame is done, in one transaction for all of the frame's writes,
// so a tab closed right after a win keeps it. The page also makes the database again when the
// browser drops it, and lets one tab own the saves at a time. A damaged or missing database
// file is handled by the SQLite store exactly as on the desktop.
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
    int writesSinceCheckpoint_ = 0;
};

}  // namespace dw

#include "platform/web/BrowserSettingsStore.hpp"

#include <emscripten.h>

#include "platform/store/SqliteSettingsStore.hpp"

namespace dw {

namespace {

// The page's side of the store (its start-up script): hands the changed files to IndexedDB
// once the current frame is done.
EM_JS(void, dwSaveToBrowser, (), {
    if (Module.dwStore) Module.dwStore.saveSoon();
});

EM_JS(int, dwConfirmedSaves, (), { return Module.dwStore ? Module.dwStore.confirmed : 0; });
EM_JS(int, dwSaving, (), { return Module.dwStore && Module.dwStore.saving() ? 1 : 0; });

// Each commit adds to SQLite's write-ahead log, and the page hands the whole log over each
// time it changed: a checkpoint now and then keeps that small.
constexpr int writesBetweenCheckpoints = 32;

}  // namespace

BrowserSettingsStore::BrowserSettingsStore(const std::string& folder) : sqlite_(SqliteSettingsStore::open(folder)) {
    // The open may have moved a damaged file aside or restored the backup: keep that too.
    dwSaveToBrowser();
}

BrowserSettingsStore::~BrowserSettingsStore() {
    sqlite_->checkpoint();
    dwSaveToBrowser();
}

bool BrowserSettingsStore::hasKey(const std::string& key) const { return sqlite_->hasKey(key); }

int BrowserSettingsStore::getInt(const std::string& key) const { return sqlite_->getInt(key); }

void BrowserSettingsStore::setInt(const std::string& key, int value) {
    sqlite_->setInt(key, value);
    if (++writesSinceCheckpoint_ >= writesBetweenCheckpoints) {
        writesSinceCheckpoint_ = 0;
        sqlite_->checkpoint();
    }
    dwSaveToBrowser();
}

// Nothing reached the page's files yet: the next write or checkpoint hands them over.
void BrowserSettingsStore::setDefault(const std::string& key, int value) { sqlite_->setDefault(key, value); }

void BrowserSettingsStore::deleteAll() {
    sqlite_->deleteAll();
    dwSaveToBrowser();
}

void BrowserSettingsStore::beginBatch() { sqlite_->beginBatch(); }

void BrowserSettingsStore::endBatch() {
    sqlite_->endBatch();
    dwSaveToBrowser();
}

void BrowserSettingsStore::checkpoint() {
    writesSinceCheckpoint_ = 0;
    sqlite_->checkpoint();
    dwSaveToBrowser();
}

int BrowserSettingsStore::confirmedSaves() { return dwConfirmedSaves(); }

bool BrowserSettingsStore::saving() { return dwSaving() != 0; }

}  // namespace dw

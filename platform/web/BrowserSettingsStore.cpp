#include "platform/web/BrowserSettingsStore.hpp"

#include <emscripten.h>

#include "platform/store/SqliteSettingsStore.hpp"

namespace dw {

namespace {

// One FS.syncfs at a time: IndexedDB would interleave two and could keep the older files.
EM_JS(void, dwSaveToBrowser, (), {
    var s = Module.dwSaves || (Module.dwSaves = {busy : false, again : false, confirmed : 0, failed : 0});
    if (s.busy) {
        s.again = true;
        return;
    }
    s.busy = true;
    FS.syncfs(
        false, function(err) {
            s.busy = false;
            if (err) {
                s.failed++;
                console.error("settings: the save to the browser's storage failed: " + err);
            } else {
                s.confirmed++;
            }
            if (s.again) {
                s.again = false;
                _dwSaveAgain();
            }
        });
});

EM_JS(int, dwConfirmedSaves, (), { return Module.dwSaves ? Module.dwSaves.confirmed : 0; });
EM_JS(int, dwSaving, (), { return Module.dwSaves && (Module.dwSaves.busy || Module.dwSaves.again) ? 1 : 0; });

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void dwSaveAgain() { dwSaveToBrowser(); }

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
    sqlite_->checkpoint();
    dwSaveToBrowser();
}

int BrowserSettingsStore::confirmedSaves() { return dwConfirmedSaves(); }

bool BrowserSettingsStore::saving() { return dwSaving() != 0; }

}  // namespace dw

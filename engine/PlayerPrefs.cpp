/*
 * Forwards each settings call to the store that the current services hold, looked up anew every
 * time; with no store a read gives false or 0, a write is dropped, and an error is logged.
 */
#include "engine/PlayerPrefs.hpp"

#include "engine/Log.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"

namespace dw {

namespace {
SettingsStore* store() {
    if (!Services::current().store) Log::error("settings store used before it was opened");
    return Services::current().store;
}
}  // namespace

bool PlayerPrefs::hasKey(const std::string& key) {
    auto* s = store();
    return s && s->hasKey(key);
}

int PlayerPrefs::getInt(const std::string& key) {
    auto* s = store();
    return s ? s->getInt(key) : 0;
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    if (auto* s = store()) s->setInt(key, value);
}

void PlayerPrefs::setDefault(const std::string& key, int value) {
    if (auto* s = store()) s->setDefault(key, value);
}

void PlayerPrefs::deleteAll() {
    if (auto* s = store()) s->deleteAll();
}

// The store is looked up once and kept, so the destructor ends the batch on the same store that
// began it.
PlayerPrefs::Batch::Batch() : store_(store()) {
    if (store_) store_->beginBatch();
}

PlayerPrefs::Batch::~Batch() {
    if (store_) store_->endBatch();
}

}  // namespace dw

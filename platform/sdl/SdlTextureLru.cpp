/*
 * Keeps SDL textures in a list ordered by use, with a hash index from each key to its list node. A
 * hit moves its node to the front, so eviction works from the back. Textures the cache drops go
 * through one routine that keeps list, index and byte total in step; handing one out to a caller
 * updates the same three without destroying it.
 */
#include "platform/sdl/SdlTextureLru.hpp"

#include <SDL.h>

namespace dw {

SdlTextureLru::SdlTextureLru(size_t budgetBytes, size_t maxCount) : budget_(budgetBytes), maxCount_(maxCount) {}

SdlTextureLru::~SdlTextureLru() { clear(); }

SDL_Texture* SdlTextureLru::find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->texture;
}

void SdlTextureLru::insert(const std::string& key, SDL_Texture* texture, size_t bytes) {
    erase(key);
    entries_.push_front({key, texture, bytes});
    index_[key] = entries_.begin();
    bytes_ += bytes;
    evictOverBudget();
}

void SdlTextureLru::destroy(std::list<Entry>::iterator it) {
    bytes_ -= it->bytes;
    // SDL flushes queued drawing that still uses the texture before it goes.
    if (it->texture) SDL_DestroyTexture(it->texture);
    // The key lives inside the list node, so the index entry must go before the node does.
    index_.erase(it->key);
    entries_.erase(it);
}

void SdlTextureLru::erase(const std::string& key) {
    auto it = index_.find(key);
    if (it != index_.end()) destroy(it->second);
}

SDL_Texture* SdlTextureLru::takeOldest(const std::function<bool(const std::string&, SDL_Texture*)>& fits,
                                       std::string& key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!fits(it->key, it->texture)) continue;
        SDL_Texture* texture = it->texture;
        key = it->key;
        bytes_ -= it->bytes;
        index_.erase(it->key);
        // A reverse iterator's base() points one element past the one it shows, hence the step
        // before converting.
        entries_.erase(std::next(it).base());
        return texture;
    }
    return nullptr;
}

void SdlTextureLru::eraseIf(const std::function<bool(const std::string&)>& drop) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The successor is taken first because destroying a node invalidates its iterator.
        auto next = std::next(it);
        if (drop(it->key)) destroy(it);
        it = next;
    }
}

void SdlTextureLru::clear() {
    while (!entries_.empty()) destroy(std::prev(entries_.end()));
}

void SdlTextureLru::setBudget(size_t bytes, size_t maxCount) {
    budget_ = bytes;
    maxCount_ = maxCount;
    evictOverBudget();
}

void SdlTextureLru::evictOverBudget() {
    // With a budget of 100 and sizes 60, 50, 30 from newest to oldest, the total 140 falls to 110,
    // then 60, and the loop stops.
    while (entries_.size() > 1 && (bytes_ > budget_ || entries_.size() > maxCount_)) {
        destroy(std::prev(entries_.end()));
    }
}

}  // namespace dw

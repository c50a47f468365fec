/*
 * Holds pictures in a list ordered by use and an index of iterators into it, and changes list,
 * index and bytes_ together so that lookups and the budget agree.
 */
#include "engine/PictureCache.hpp"

namespace dw {

std::shared_ptr<Picture> PictureCache::find(const std::string& name) {
    auto it = index_.find(name);
    if (it == index_.end()) return nullptr;
    // Moves the entry to the front without copying it, and the iterator in the index stays valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->picture;
}

void PictureCache::insert(const std::string& name, std::shared_ptr<Picture> picture) {
    noteSize(name, picture->width, picture->height);
    evict(name);
    bytes_ += picture->bytes();
    lru_.push_front({name, std::move(picture)});
    index_[name] = lru_.begin();
    evictOverBudget();
}

void PictureCache::evictOverBudget() {
    while (bytes_ > budget_ && lru_.size() > 1) {
        Entry& last = lru_.back();
        bytes_ -= last.picture->bytes();
        // The index goes first, since the name it is erased by lives in the entry.
        index_.erase(last.name);
        lru_.pop_back();
    }
}

void PictureCache::evict(const std::string& name) {
    auto it = index_.find(name);
    if (it == index_.end()) return;
    bytes_ -= it->second->picture->bytes();
    lru_.erase(it->second);
    index_.erase(it);
}

void PictureCache::clear() {
    lru_.clear();
    index_.clear();
    sizes_.clear();
    bytes_ = 0;
}

std::optional<std::pair<int, int>> PictureCache::knownSize(const std::string& name) const {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) return std::nullopt;
    return it->second;
}

}  // namespace dw

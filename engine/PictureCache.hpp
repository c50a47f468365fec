#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/Picture.hpp"

namespace dw {

// Decoded pictures by name, bounded by bytes: past the budget the least recently used goes
// first, but the newest always stays, however large. It also remembers the size of every
// picture it has held (a few bytes each), so a sprite dropped from it keeps its layout.
class PictureCache {
public:
    explicit PictureCache(size_t budgetBytes) : budget_(budgetBytes) {}

    // The picture, now the most recently used; null when it is not held.
    std::shared_ptr<Picture> find(const std::string& name);
    bool holds(const std::string& name) const { return index_.count(name) > 0; }
    // Replaces a picture of the same name.
    void insert(const std::string& name, std::shared_ptr<Picture> picture);
    // Drops the pixels; the size stays known.
    void evict(const std::string& name);
    // Drops everything, sizes too.
    void clear();

    void noteSize(const std::string& name, int width, int height) { sizes_[name] = {width, height}; }
    // Width and height of a picture held now or before.
    std::optional<std::pair<int, int>> knownSize(const std::string& name) const;

    size_t bytes() const { return bytes_; }
    size_t count() const { return lru_.size(); }

private:
    struct Entry {
        std::string name;
        std::shared_ptr<Picture> picture;
    };
    void evictOverBudget();

    size_t budget_;
    std::list<Entry> lru_;  // front: most recently used
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, std::pair<int, int>> sizes_;
    size_t bytes_ = 0;
};

}  // namespace dw

#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace dw {

// Textures by key, least recently used destroyed first once the bytes (or the count) go over
// the budget. Paging through the level list touches a few hundred full-size thumbnails; this
// keeps a few dozen on the graphics card. The newest texture always stays, however large.
class SdlTextureLru {
public:
    SdlTextureLru(size_t budgetBytes, size_t maxCount);
    ~SdlTextureLru();
    SdlTextureLru(const SdlTextureLru&) = delete;
    SdlTextureLru& operator=(const SdlTextureLru&) = delete;

    // The texture stored under the key (now the most recently used), or nullptr.
    SDL_Texture* find(const std::string& key);
    // Takes ownership; replaces (and destroys) what the key held.
    void insert(const std::string& key, SDL_Texture* texture, size_t bytes);
    void erase(const std::string& key);
    // Destroys every texture whose key `drop` says.
    void eraseIf(const std::function<bool(const std::string&)>& drop);
    // Takes out, without destroying it, the least recently used texture that `fits`; its key
    // goes into `key`. nullptr when none fits.
    SDL_Texture* takeOldest(const std::function<bool(const std::string&, SDL_Texture*)>& fits, std::string& key);
    void clear();

    void setBudget(size_t bytes, size_t maxCount);
    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }
    bool contains(const std::string& key) const { return index_.count(key) > 0; }
    // The texture under the key without touching its place in the order, or nullptr.
    SDL_Texture* peek(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second->texture;
    }

private:
    struct Entry {
        std::string key;
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
    };
    void evictOverBudget();
    void destroy(std::list<Entry>::iterator it);

    std::list<Entry> entries_;  // front: most recently used
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
    size_t budget_;
    size_t maxCount_;
};

}  // namespace dw

#pragma once
#include <string>
#include <unordered_set>

namespace dw {

class AssetFetcher;

// The pictures an asset fetcher brings (the browser build's, from its server) as the cache
// sees them: here, on the way, or not fetched this try. Without a fetcher every picture is
// here. Names are asset names without the extension ("OriginalImg/img_original_1").
class FetchedPictures {
public:
    // Null: every file is here. The fetcher outlives its use or unsets itself.
    void setFetcher(AssetFetcher* fetcher) { fetcher_ = fetcher; }
    // The fetcher, for files it brings that are not pictures; null when every file is here.
    AssetFetcher* fetcher() const { return fetcher_; }
    // Whether the fetcher brings this picture, with its size from the fetcher's list.
    bool brings(const std::string& name, int& width, int& height) const;
    bool brings(const std::string& name) const;
    // Whether the picture can be decoded now, starting its fetch when it cannot; when it
    // cannot, `width` and `height` are its size for the layout meanwhile.
    bool here(const std::string& name, int& width, int& height);
    // On its way: a sprite with no pixels yet, not a broken one. A fetch that failed counts,
    // as the fetcher tries again.
    bool arriving(const std::string& name);
    // Its last fetch failed (no network): not here, and not coming until the next try.
    bool unavailable(const std::string& name);
    int pending() const;
    void clear() { failed_.clear(); }

private:
    AssetFetcher* fetcher_ = nullptr;
    std::unordered_set<std::string> failed_;  // pictures whose last fetch failed
};

}  // namespace dw

#pragma once
#include <string>

namespace dw {

// Asset files that are not on this device until a screen asks for them. The browser build
// keeps the level pictures (and its full typeface) on its server and brings each one the
// first time it is wanted; every other build has all of its files and sets no fetcher. Files
// are named as the asset folders hold them ("OriginalImg/img_original_1.png").
class AssetFetcher {
public:
    enum class State { Here, Coming, Failed };

    virtual ~AssetFetcher() = default;
    // Whether this file is one the fetcher brings; its picture size is then known from the
    // build's list, so a sprite can be laid out before its pixels arrive.
    virtual bool brings(const std::string& file, int& width, int& height) const = 0;
    // Where the file stands, starting its fetch the first time; Failed says why in `error`.
    virtual State request(const std::string& file, std::string& error) = 0;
    // Fetches still on their way.
    virtual int pending() const = 0;
    // Whether the files the screens after the first one draw and play (their sprites, sounds,
    // texts) are here: the browser's page brings them as one download once its first frame
    // shows, and a screen opened before then would show sprites without pixels.
    virtual bool screenFilesHere() const = 0;
};

}  // namespace dw

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/AssetFetcher.hpp"
#include "engine/AssetFolders.hpp"
#include "engine/BackgroundDecodes.hpp"
#include "engine/DecodeTarget.hpp"
#include "engine/DecodesAhead.hpp"
#include "engine/FetchedPictures.hpp"
#include "engine/Picture.hpp"
#include "engine/PictureCache.hpp"
#include "engine/Run.hpp"
#include "engine/Templates.hpp"
#include "engine/TextFiles.hpp"

namespace dw {

class Node;

// A picture by resource name with its size. The pixels stay in the resource cache, which
// may drop them and decode them again: images hold sprites, never pixels, so a screen of
// 310 thumbnails costs only what is on screen.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    bool valid() const { return width > 0 && height > 0; }
    bool operator==(const Sprite&) const = default;
};

// Resources found by name: texts ("LevelInfo" -> LevelInfo.txt), pictures
// ("OriginalImg/img_original_1" -> OriginalImg/img_original_1.png) and templates (node trees
// made by a registered factory). The front of its parts: the asset folders, the text files,
// the picture cache, the background decodes, the fetched pictures and the run's templates; what
// is here is how a picture goes from a name to pixels between them. The folders, the cache
// and the decodes are the process's, set again as each run is configured, since decode
// threads read them; only the templates are the run's.
class Resources {
public:
    static Resources& instance();

    void setRoots(std::vector<std::string> folders);
    const std::vector<std::string>& roots() const { return folders_.list(); }

    static constexpr size_t maxTextBytes = TextFiles::defaultMaxBytes;
    std::optional<std::string> loadText(const std::string& name) { return texts_.load(name); }
    // Decodes now (so the size is known and the first frame does not stall); invalid when
    // missing or broken, with the reason logged.
    Sprite loadSprite(const std::string& name);
    // The size from the file's header at once and the pixels decoded on another thread: a
    // screen's layout names its sprites without decoding them in the frame that builds it
    // (the gameplay screen's picture frame alone is 1062 x 783); the first draw waits for any
    // not decoded by then. A missing picture is invalid and logged, as with loadSprite.
    Sprite loadSpriteAhead(const std::string& name);
    // Several at once, decoded in parallel.
    std::vector<Sprite> loadSprites(const std::vector<std::string>& names);
    // Without waiting: the sprite when its picture is decoded, else an invalid sprite of that
    // name while the picture decodes in the background (ask again on a later frame). A
    // picture that cannot be decoded is logged once and stays invalid.
    Sprite requestSprite(const std::string& name);
    // Starts decoding pictures that will be needed soon (the level on the list's page, the
    // next level's), off the frame: straight into the decode target's memory where it can
    // spare some, so their textures are ready before the tap, else into the cache. One batch
    // decodes into the target at a time; the last one asked for meanwhile follows it.
    void prefetch(const std::vector<std::string>& names);
    // Hands the decode target the pictures decoded into it ahead whose decodes have ended
    // (once a frame, before drawing); a picture still decoding into it is waited for.
    void finishDecodesAhead();
    void waitForDecodeAhead(const std::string& name);
    // Pictures that a screen soon to come shows, such as the frame around a level's pictures:
    // decoded in the background now, their textures made on a later frame (takeWarmed), so
    // that screen's first frame only draws them. One the target holds already is left alone.
    void warm(const std::vector<std::string>& names);
    // The warmed pictures decoded since the last call, for the renderer to make textures of.
    std::vector<std::string> takeWarmed();
    // Blocks until the background decodes (those into the target too) have finished (headless runs keep their frames
    // reproducible this way: a picture asked for in one frame is there in the next).
    void waitForPending();
    // The pixels of a sprite, decoded again when the cache has let them go.
    std::shared_ptr<const Picture> pixels(const std::string& name);

    // Where files that are not here yet come from (the browser build); null: every file is here.
    void setFetcher(AssetFetcher* fetcher) { fetched_.setFetcher(fetcher); }
    // A program without threads (the browser's) decodes on the frame thread, when a picture
    // is first looked at; every other decodes on threads of its own. Set at start-up.
    void setDecodeThreads(bool threads) { decodes_.setThreads(threads); }
    bool arriving(const std::string& name) { return fetched_.arriving(name); }
    bool unavailable(const std::string& name) { return fetched_.unavailable(name); }
    // Fetches and background decodes not finished yet.
    int pendingCount() const { return decodes_.count() + fetched_.pending(); }
    // Whether every screen's sprites and sounds are on this device (see AssetFetcher).
    bool screenFilesHere() const;
    // A file the fetcher brings that is not a picture (the browser's full typeface): Here,
    // with its path, once it is in a folder; its fetch starts the first time it is asked for.
    // A file the fetcher does not bring is Here when a folder holds it, else Failed.
    AssetFetcher::State requestFile(const std::string& file, std::string& path, std::string& error);

    // Decoded pictures in BGRA byte order from now on (a renderer that takes them so).
    void setPreferBgra(bool bgra) { preferBgra_ = bgra; }
    // loadSprites() decodes into this target's memory (a renderer's textures) from now on;
    // null: into the cache as before. The target outlives its use or unsets itself.
    void setDecodeTarget(DecodeTarget* target);
    DecodeTarget* decodeTarget() const { return target_; }

    size_t cachedBytes() const { return cache_.bytes(); }
    size_t cachedCount() const { return cache_.count(); }
    void clearCache();
    // Drops one picture from the cache (it is decoded again when next needed).
    void evict(const std::string& name) { cache_.evict(name); }
    // The pixels of a picture that a renderer now holds as a texture: dropped, so each
    // picture is held once. Its size stays known, so asking for the sprite again decodes
    // nothing; pixels() decodes it again if the texture goes.
    void releasePixels(const std::string& name) { evict(name); }

    using TemplateFactory = Templates::Factory;
    // Templates are the run's: each run registers its own (as the game is configured).
    void registerTemplate(const std::string& name, TemplateFactory factory) {
        templates().add(name, std::move(factory));
    }
    // A new scene root made from the template, or the same tree made aside (Templates).
    Node* instantiate(const std::string& name);
    std::unique_ptr<Node> instantiateAside(const std::string& name);

    // The file behind a name, or "" when none exists (or the name tries to leave the folders).
    std::string pathFor(const std::string& name, const std::string& extension) const {
        return folders_.pathFor(name, extension);
    }

private:
    static Templates& templates() { return Run::current().part<Templates>(); }
    Resources() = default;
    std::shared_ptr<Picture> decode(const std::string& name, std::string& error) const;
    // For a picture the fetcher brings: whether it has arrived, starting its fetch. When not,
    // `sprite` is what to answer for now (its size: the pixels come later).
    bool fetched(const std::string& name, Sprite& sprite);
    // A held picture's sprite, now the most recently used; none when it is not held.
    std::optional<Sprite> cached(const std::string& name);
    std::optional<Sprite> knownSize(const std::string& name) const;
    // loadSprites() for the pictures a decode target can take; the others are left to it.
    void decodeIntoTarget(const std::vector<std::string>& names, std::vector<bool>& done, std::vector<Sprite>& sprites);
    // A decoded picture (prefetched) copied into the target; false when it is not decoded.
    bool adoptIntoTarget(const std::string& name);
    // Moves finished background decodes into the cache, so their pixels count against its
    // budget (a prefetched level that is never played must not hold its pictures forever).
    void adoptFinished();
    // Waits for a picture decoding in the background, so it is not decoded twice.
    void awaitDecode(const std::string& name);
    void noteFailed(const std::string& name, const std::string& error);
    void startAhead(const std::vector<std::string>& names);
    void endAhead(const DecodesAhead::Ended& ended);

    AssetFolders folders_;
    TextFiles texts_{folders_};
    // Decoded pictures wait here only until a texture takes them (or the next level's
    // starts): a few thumbnails and a level's pair at a time.
    PictureCache cache_{32u << 20};
    BackgroundDecodes decodes_;
    DecodesAhead ahead_;
    std::vector<std::string> warming_;
    FetchedPictures fetched_;
    // Pictures that could not be decoded since the folders were set: logged once, not tried again.
    std::unordered_set<std::string> failed_;
    bool preferBgra_ = false;
    DecodeTarget* target_ = nullptr;
};

}  // namespace dw

/*
 * Turns picture names into sprites, built from a name and a size, and sees to it that the pixels
 * get decoded. Pixels end up in the picture cache or, where a decode target is set, in rows which
 * that target lends between begin and end. A load first takes in finished background work, then
 * asks the cache, the failures, the known sizes and the fetcher, and decodes when none of them
 * settles it. A failed decode is remembered in failed_, so the name is not tried again until
 * clearCache.
 */
#include "engine/Resources.hpp"

#include <algorithm>
#include <cstring>
#include <future>

#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PngDecoder.hpp"

namespace dw {

Resources& Resources::instance() {
    static Resources r;
    return r;
}

// What was cached, failed or still decoding belongs to the old folders, so all of it is dropped
// with them.
void Resources::setRoots(std::vector<std::string> folders) {
    folders_.set(std::move(folders));
    clearCache();
}

// Also runs inside the jobs of loadSprites and requestSprite, so it touches neither the cache nor
// failed_: whoever collects the result records it.
std::shared_ptr<Picture> Resources::decode(const std::string& name, std::string& error) const {
    std::string path = pathFor(name, ".png");
    if (path.empty()) {
        error = "no such picture";
        return nullptr;
    }
    return PngDecoder::decodeFile(path, error, preferBgra_);
}

// False means the caller must not decode yet; `sprite` then carries the size fetched_ reported, or
// 0 x 0 if it set none.
bool Resources::fetched(const std::string& name, Sprite& sprite) {
    int width = 0, height = 0;
    if (fetched_.here(name, width, height)) return true;
    sprite = {name, width, height};
    return false;
}

std::optional<Sprite> Resources::cached(const std::string& name) {
    std::shared_ptr<Picture> picture = cache_.find(name);
    if (!picture) return std::nullopt;
    return Sprite{name, picture->width, picture->height};
}

bool Resources::screenFilesHere() const {
    AssetFetcher* fetcher = fetched_.fetcher();
    return !fetcher || fetcher->screenFilesHere();
}

// A fetcher that brings the file is asked first, and any state but Here goes straight back with
// `path` untouched. A file that is Here still has to be found in the asset folders, or the answer
// is Failed.
AssetFetcher::State Resources::requestFile(const std::string& file, std::string& path, std::string& error) {
    // Split at the last dot: "a.b.png" gives the stem "a.b" and the extension ".png"; without a
    // dot the extension is empty.
    size_t dot = file.rfind('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    int width = 0, height = 0;
    if (AssetFetcher* fetcher = fetched_.fetcher(); fetcher && fetcher->brings(file, width, height)) {
        AssetFetcher::State state = fetcher->request(file, error);
        if (state != AssetFetcher::State::Here) return state;
    }
    path = pathFor(stem, extension);
    if (!path.empty()) return AssetFetcher::State::Here;
    error = "no such file in the asset folders";
    return AssetFetcher::State::Failed;
}

// Answers on the size alone: a decode into the target or a header read leaves one through
// noteSize, with no pixels in the cache.
std::optional<Sprite> Resources::knownSize(const std::string& name) const {
    auto size = cache_.knownSize(name);
    if (!size) return std::nullopt;
    return Sprite{name, size->first, size->second};
}

void Resources::noteFailed(const std::string& name, const std::string& error) {
    // Once: a card on screen asks for its picture every frame.
    Log::error("picture " + name + " could not be loaded: " + error);
    failed_.insert(name);
}

// Waiting alone leaves the result in decodes_; adopting it moves it to the cache or to failed_,
// where the caller looks next.
void Resources::awaitDecode(const std::string& name) {
    decodes_.wait(name);
    adoptFinished();
}

Sprite Resources::loadSprite(const std::string& name) {
    adoptFinished();
    waitForDecodeAhead(name);
    if (auto sprite = cached(name)) return *sprite;
    if (failed_.count(name)) return {name, 0, 0};  // logged when it failed
    // Enough for a sprite even without cached pixels: they may be in the target, or still decoding
    // after loadSpriteAhead.
    if (auto known = knownSize(name)) return *known;
    // Still on its way: the size is known, the pixels come when they arrive.
    if (Sprite coming; !fetched(name, coming)) return coming;
    if (decodes_.decoding(name)) {
        awaitDecode(name);
        if (auto sprite = cached(name)) return *sprite;
        return {name, 0, 0};  // it failed, and adoptFinished logged why
    }
    std::string error;
    auto picture = decode(name, error);
    if (!picture) {
        noteFailed(name, error);
        return {name, 0, 0};
    }
    // The size is read before the insert, since the picture is moved away there.
    Sprite sprite{name, picture->width, picture->height};
    cache_.insert(name, std::move(picture));
    return sprite;
}

// Gives the real size at once from the file's header while the pixels decode in the background.
// What cannot go that way falls back to loadSprite, which may decode on this thread.
Sprite Resources::loadSpriteAhead(const std::string& name) {
    adoptFinished();
    if (cache_.holds(name) || failed_.count(name)) return loadSprite(name);
    if (auto known = knownSize(name)) return *known;
    // What a fetcher brings, and a build without threads, take the ordinary way.
    if (!decodes_.threads() || fetched_.brings(name)) return loadSprite(name);
    int width = 0, height = 0;
    std::string path = pathFor(name, ".png");
    if (path.empty() || !PngDecoder::readSize(path, width, height)) return loadSprite(name);
    // Must come before noteSize: requestSprite returns early on a known size and would start no
    // decode.
    requestSprite(name);
    cache_.noteSize(name, width, height);
    return {name, width, height};
}

// A picture decoded ahead (the next level's, prefetched at the tap) is copied into the
// target's memory too and leaves the cache: uploaded as a texture of its own, every level
// would make new ones, kept until the texture budget is full, where the target reuses the
// same few.
bool Resources::adoptIntoTarget(const std::string& name) {
    if (decodes_.decoding(name)) awaitDecode(name);
    std::shared_ptr<Picture> picture = cache_.find(name);
    if (!picture) return false;
    int pitch = 0;
    bool bgra = false;
    uint8_t* rows = target_->begin(name, picture->width, picture->height, pitch, bgra);
    if (!rows) return false;
    const size_t rowBytes = static_cast<size_t>(picture->width) * 4;
    // Copied row by row because the target's pitch may be wider than the picture's rows: at width
    // 1042 a row is 4168 bytes, so with a pitch of 4352 row 1 is read at byte 4168 and written at
    // byte 4352.
    for (int y = 0; y < picture->height; ++y) {
        const uint8_t* from = picture->rgba.data() + rowBytes * static_cast<size_t>(y);
        uint8_t* to = rows + static_cast<size_t>(pitch) * static_cast<size_t>(y);
        std::memcpy(to, from, rowBytes);
        if (bgra != picture->bgra)
            for (size_t x = 0; x < rowBytes; x += 4) std::swap(to[x], to[x + 2]);
    }
    target_->end(name, true);
    // decodeIntoTarget reads knownSize right after this, so the size has to outlast the pixels.
    evict(name);
    return true;
}

// Sets done[i] and sprites[i] for each name settled here; the rest are left for loadSprites to
// load the ordinary way. Rows are borrowed on this thread, the decodes run side by side, and the
// rows are given back on this thread.
void Resources::decodeIntoTarget(const std::vector<std::string>& names, std::vector<bool>& done,
                                 std::vector<Sprite>& sprites) {
    // A decoding thread touches only its own Job; the target, the cache and failed_ wait until all
    // the decodes have ended.
    struct Job {
        size_t at = 0;
        std::string path;
        uint8_t* rows = nullptr;
        int pitch = 0, width = 0, height = 0;
        bool bgra = false, ok = false;
        std::string error;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        waitForDecodeAhead(name);
        if (adoptIntoTarget(name)) {
            sprites[i] = *knownSize(name);
            done[i] = true;
            continue;
        }
        // A picture still in the cache here is one the target gave no rows for; its cached pixels
        // serve.
        if (cache_.holds(name) || decodes_.decoding(name) || failed_.count(name)) continue;
        // A picture still to be fetched takes the ordinary way, which waits for it.
        if (fetched_.brings(name)) continue;
        if (auto known = knownSize(name); known && target_->holds(name)) {
            sprites[i] = *known;
            done[i] = true;
            continue;
        }
        Job job;
        job.at = i;
        job.path = pathFor(name, ".png");
        // A missing file or unreadable header is left undone, so the ordinary way meets the same
        // failure and logs it.
        if (job.path.empty() || !PngDecoder::readSize(job.path, job.width, job.height)) continue;
        job.rows = target_->begin(name, job.width, job.height, job.pitch, job.bgra);
        if (job.rows) jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    auto run = [](Job& job) {
        job.ok = PngDecoder::decodeFileInto(job.path, job.rows, job.pitch, job.width, job.height, job.bgra, job.error);
    };
    // The last picture decodes on this thread, which would only wait otherwise.
    std::vector<std::future<void>> others;
    // From here on `jobs` must not grow, as each task holds a reference into it. Of three jobs, 0
    // and 1 are launched and 2 runs below.
    for (size_t j = 0; j + 1 < jobs.size(); ++j)
        others.push_back(std::async(decodes_.launch(), run, std::ref(jobs[j])));
    run(jobs.back());
    for (auto& other : others) other.wait();
    for (Job& job : jobs) {
        const std::string& name = names[job.at];
        // Called for failed decodes too, since begin lent their rows all the same.
        target_->end(name, job.ok);
        // Set on failure as well, or loadSprites would take the name up again.
        done[job.at] = true;
        if (!job.ok) {
            noteFailed(name, job.error);
            sprites[job.at] = {name, 0, 0};
            continue;
        }
        cache_.noteSize(name, job.width, job.height);
        sprites[job.at] = {name, job.width, job.height};
    }
}

// The result keeps the order of `names`. Every name puts exactly one entry in `jobs`, an empty
// future where nothing is to be decoded, so jobs[i] always belongs to names[i].
std::vector<Sprite> Resources::loadSprites(const std::vector<std::string>& names) {
    std::vector<bool> done(names.size(), false);
    std::vector<Sprite> direct(names.size());
    if (target_) decodeIntoTarget(names, done, direct);
    std::vector<std::future<std::pair<std::shared_ptr<Picture>, std::string>>> jobs;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (done[i] || cache_.holds(name) || failed_.count(name)) {
            jobs.emplace_back();
            continue;
        }
        if (Sprite coming; !fetched(name, coming)) {
            jobs.emplace_back();
            continue;
        }
        if (decodes_.decoding(name)) {
            awaitDecode(name);
            jobs.emplace_back();
            continue;
        }
        jobs.push_back(std::async(decodes_.launch(), [this, name] {
            std::string error;
            auto picture = decode(name, error);
            return std::make_pair(picture, error);
        }));
    }
    std::vector<Sprite> sprites;
    for (size_t i = 0; i < names.size(); ++i) {
        if (done[i]) {
            sprites.push_back(direct[i]);
            continue;
        }
        // Cached, failed, still being fetched or just waited for: loadSprite tells these apart.
        if (!jobs[i].valid()) {
            sprites.push_back(loadSprite(names[i]));
            continue;
        }
        auto [picture, error] = jobs[i].get();
        if (!picture) {
            noteFailed(names[i], error);
            sprites.push_back({names[i], 0, 0});
            continue;
        }
        sprites.push_back({names[i], picture->width, picture->height});
        cache_.insert(names[i], std::move(picture));
    }
    return sprites;
}

// Background results enter the cache and failed_ here, on the caller's thread; loadSprite,
// requestSprite and pixels run it first so that a decode which has just ended counts.
void Resources::adoptFinished() {
    for (BackgroundDecodes::Finished& done : decodes_.takeFinished()) {
        if (done.picture)
            cache_.insert(done.name, std::move(done.picture));
        else
            noteFailed(done.name, done.error);
    }
}

// Meant to be asked again: the sprite is 0 x 0 while the picture decodes, and a later call finds
// it in the cache or in failed_.
Sprite Resources::requestSprite(const std::string& name) {
    adoptFinished();
    if (auto sprite = cached(name)) return *sprite;
    if (failed_.count(name)) return {name, 0, 0};
    if (auto known = knownSize(name)) return *known;
    if (ahead_.decoding(name)) return {name, 0, 0};  // into the target, still decoding
    // Unlike loadSprite, this holds back the size of a picture that is still on its way.
    if (Sprite coming; !fetched(name, coming)) return {name, 0, 0};
    // Invalid until a later frame finds it decoded.
    decodes_.start(name, [this, name](std::string& error) { return decode(name, error); });
    return {name, 0, 0};
}

// A known size is no answer here: a picture without cached pixels is decoded on this thread, even
// if the target already has it.
std::shared_ptr<const Picture> Resources::pixels(const std::string& name) {
    adoptFinished();
    if (auto picture = cache_.find(name)) return picture;
    if (decodes_.decoding(name)) {
        // Decoding in the background already: waited for, not decoded (and refused) twice.
        awaitDecode(name);
        if (auto picture = cache_.find(name)) return picture;
    }
    if (failed_.count(name)) return nullptr;
    if (Sprite coming; !fetched(name, coming)) return nullptr;
    std::string error;
    auto picture = decode(name, error);
    if (!picture) {
        failed_.insert(name);  // the caller says what it could not draw
        return nullptr;
    }
    // Shared, not moved: the caller gets the same picture and keeps it alive even if the cache
    // lets it go.
    cache_.insert(name, picture);
    return picture;
}

// One batch at a time: names asked for while another batch decodes are queued, and
// finishDecodesAhead starts them once that one has ended.
void Resources::prefetch(const std::vector<std::string>& names) {
    finishDecodesAhead();
    if (ahead_.busy()) {
        ahead_.queue(names);
        return;
    }
    startAhead(names);
}

void Resources::startAhead(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Any of these leaves the path empty and so `rows` null, which sends the name to
        // requestSprite instead of the target.
        bool ordinary = !target_ || !decodes_.threads() || fetched_.brings(name) || ahead_.decoding(name) ||
                        cache_.holds(name) || decodes_.decoding(name) || failed_.count(name) || target_->holds(name);
        std::string path = ordinary ? "" : pathFor(name, ".png");
        int width = 0, height = 0, pitch = 0;
        bool bgra = false;
        uint8_t* rows = nullptr;
        if (!path.empty() && PngDecoder::readSize(path, width, height))
            rows = target_->beginAhead(name, width, height, pitch, bgra);
        if (rows)
            ahead_.start(name, path, width, height, rows, pitch, bgra);
        else
            requestSprite(name);
    }
}

// Gives the rows back, then notes just the size, because the pixels are in the target and not in
// the cache.
void Resources::endAhead(const DecodesAhead::Ended& ended) {
    if (target_) target_->end(ended.name, ended.ok);
    if (ended.ok)
        cache_.noteSize(ended.name, ended.width, ended.height);
    else
        noteFailed(ended.name, ended.error);
}

void Resources::finishDecodesAhead() {
    for (const DecodesAhead::Ended& ended : ahead_.takeFinished()) endAhead(ended);
    if (!ahead_.busy())
        if (std::vector<std::string> next = ahead_.takeQueued(); !next.empty()) startAhead(next);
}

void Resources::waitForDecodeAhead(const std::string& name) {
    if (auto ended = ahead_.take(name)) endAhead(*ended);
}

// A name already waiting is not added twice, so takeWarmed reports it once.
void Resources::warm(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if ((target_ && target_->holds(name)) || failed_.count(name)) continue;
        if (std::find(warming_.begin(), warming_.end(), name) != warming_.end()) continue;
        requestSprite(name);
        warming_.push_back(name);
    }
}

std::vector<std::string> Resources::takeWarmed() {
    std::vector<std::string> ready;
    if (warming_.empty()) return ready;
    // Results have to reach the cache first: below, a name that is no longer decoding leaves the
    // list whether its picture is there or not.
    adoptFinished();
    std::erase_if(warming_, [&](const std::string& name) {
        if (decodes_.decoding(name)) return false;
        if (cache_.holds(name)) ready.push_back(name);
        return true;  // decoded, or failed (logged)
    });
    return ready;
}

void Resources::setDecodeTarget(DecodeTarget* target) {
    // Rows handed out by the old target are given back to it before it goes.
    if (target != target_) {
        for (const DecodesAhead::Ended& ended : ahead_.takeAll()) endAhead(ended);
        ahead_.takeQueued();
    }
    // Changed last, because endAhead returns the rows through target_, which must still be the old
    // one.
    target_ = target;
}

void Resources::waitForPending() {
    // The batch asked for while another decoded starts once that one ends: waited for too.
    while (ahead_.busy()) {
        for (const DecodesAhead::Ended& ended : ahead_.takeAll()) endAhead(ended);
        finishDecodesAhead();
    }
    // Comes after the target's decodes, since starting a queued batch may pass names to decodes_
    // through requestSprite.
    decodes_.waitAll();
    adoptFinished();
}

Node* Resources::instantiate(const std::string& name) { return templates().instantiate(name); }

std::unique_ptr<Node> Resources::instantiateAside(const std::string& name) {
    return templates().instantiateAside(name);
}

void Resources::clearCache() {
    // Decodes into the target end first: they read the folders the caller may be changing.
    for (const DecodesAhead::Ended& ended : ahead_.takeAll()) endAhead(ended);
    // Otherwise a batch queued before the clear would start at the next finishDecodesAhead.
    ahead_.takeQueued();
    warming_.clear();
    decodes_.clear();
    // Cleared after the decodes ahead have ended, as endAhead writes failures here and sizes into
    // the cache.
    failed_.clear();
    fetched_.clear();
    cache_.clear();
}

}  // namespace dw

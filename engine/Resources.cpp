#include "engine/Resources.hpp"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <unordered_set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/AssetFetcher.hpp"
#include "engine/BoundedFile.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PngDecoder.hpp"

namespace dw {

namespace {

template <typename T>
bool deferred(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}
}  // namespace

Resources& Resources::instance() {
    static Resources r;
    return r;
}

Resources::Resources() {
#ifdef __GLIBC__
    // Picture buffers are megabytes each and short-lived. glibc raises its mmap threshold
    // past a buffer's size once such a buffer is freed, after which every later picture
    // comes from the heap and its pages stay with the process when freed; a fixed threshold
    // keeps them mapped on their own, so a freed picture goes back to the system at once.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // That fixed threshold also leaves glibc's heap trimming at 128 KB: every freed thumbnail
    // handed its pages back, and the next decode faulted in and zeroed fresh ones, a tenth of
    // its time. Up to 16 MB of freed small buffers now stay for reuse.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}

void Resources::setRoots(std::vector<std::string> folders) {
    // Every lookup walks the folders: a folder named again adds nothing but its cost.
    roots_.clear();
    std::unordered_set<std::string> seen;
    for (std::string& folder : folders)
        if (seen.insert(folder).second) roots_.push_back(std::move(folder));
    clearCache();
}

std::string Resources::pathFor(const std::string& name, const std::string& extension) const {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return {};
    for (auto& root : roots_) {
        std::filesystem::path p = std::filesystem::path(root) / (name + extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> Resources::loadText(const std::string& name) {
    std::string path = pathFor(name, ".txt");
    if (path.empty()) return std::nullopt;
    std::string text, error;
    if (!readBoundedFile(path, maxTextBytes, text, error)) {
        Log::error("text " + name + ": " + path + " is refused (" + error + ")");
        return std::nullopt;
    }
    // A UTF-8 byte-order mark, as some editors write it, belongs to no table's first line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

std::shared_ptr<Picture> Resources::decode(const std::string& name, std::string& error) const {
    std::string path = pathFor(name, ".png");
    if (path.empty()) {
        error = "no such picture";
        return nullptr;
    }
    return PngDecoder::decodeFile(path, error, preferBgra_);
}

bool Resources::fetched(const std::string& name, Sprite& sprite) {
    int width = 0, height = 0;
    if (!fetcher_ || !fetcher_->brings(name + ".png", width, height)) return true;
    std::string error;
    switch (fetcher_->request(name + ".png", error)) {
        case AssetFetcher::State::Here:
            unfetched_.erase(name);
            return true;
        case AssetFetcher::State::Coming:
            unfetched_.erase(name);
            break;
        case AssetFetcher::State::Failed:
            // Not for good: the fetcher tries again (a network that drops comes back), and the
            // picture is drawn once it is here. Logged once per failed try.
            if (unfetched_.insert(name).second) Log::error("picture " + name + " could not be fetched: " + error);
            break;
    }
    sprite = {name, width, height};
    return false;
}

bool Resources::arriving(const std::string& name) {
    Sprite sprite;
    return !fetched(name, sprite) && sprite.valid();
}

bool Resources::unavailable(const std::string& name) {
    Sprite sprite;
    return !fetched(name, sprite) && unfetched_.count(name) > 0;
}

int Resources::pendingCount() const { return static_cast<int>(pending_.size()) + (fetcher_ ? fetcher_->pending() : 0); }

std::optional<Sprite> Resources::knownSize(const std::string& name) const {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) return std::nullopt;
    return Sprite{name, it->second.first, it->second.second};
}

void Resources::insert(const std::string& name, std::shared_ptr<Picture> picture) {
    sizes_[name] = {picture->width, picture->height};
    if (auto it = index_.find(name); it != index_.end()) {
        cachedBytes_ -= it->second->picture->bytes();
        lru_.erase(it->second);
        index_.erase(it);
    }
    cachedBytes_ += picture->bytes();
    lru_.push_front({name, std::move(picture)});
    index_[name] = lru_.begin();
    evictOverBudget();
}

void Resources::evictOverBudget() {
    // Keep at least the newest entry, however large.
    while (cachedBytes_ > cacheBudget && lru_.size() > 1) {
        Entry& last = lru_.back();
        cachedBytes_ -= last.picture->bytes();
        index_.erase(last.name);
        lru_.pop_back();
    }
}

Sprite Resources::loadSprite(const std::string& name) {
    adoptFinished();
    if (auto it = index_.find(name); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return {name, it->second->picture->width, it->second->picture->height};
    }
    if (failed_.count(name)) return {name, 0, 0};  // logged when it failed
    if (auto known = knownSize(name)) return *known;
    // Still on its way: the size is known, the pixels come when they arrive.
    if (Sprite coming; !fetched(name, coming)) return coming;
    // A picture already decoding in the background is waited for, not decoded twice.
    if (auto pending = pending_.find(name); pending != pending_.end()) {
        pending->second.picture.wait();
        adoptFinished();
        if (auto it = index_.find(name); it != index_.end())
            return {name, it->second->picture->width, it->second->picture->height};
        return {name, 0, 0};  // it failed, and adoptFinished logged why
    }
    std::string error;
    auto picture = decode(name, error);
    if (!picture) {
        // Once: a card on screen asks for its picture every frame.
        Log::error("picture " + name + " could not be loaded: " + error);
        failed_[name] = true;
        return {name, 0, 0};
    }
    Sprite sprite{name, picture->width, picture->height};
    insert(name, std::move(picture));
    return sprite;
}

Sprite Resources::loadSpriteAhead(const std::string& name) {
    adoptFinished();
    if (index_.count(name) || failed_.count(name)) return loadSprite(name);
    if (auto known = knownSize(name)) return *known;
    // What a fetcher brings, and a build without threads, take the ordinary way.
    int width = 0, height = 0;
    if (!decodeThreads_ || (fetcher_ && fetcher_->brings(name + ".png", width, height))) return loadSprite(name);
    std::string path = pathFor(name, ".png");
    if (path.empty() || !PngDecoder::readSize(path, width, height)) return loadSprite(name);
    requestSprite(name);
    sizes_[name] = {width, height};
    return {name, width, height};
}

// A picture decoded ahead (the next level's, prefetched at the tap) is copied into the
// target's memory too and leaves the cache: uploaded as a texture of its own, every level
// would make new ones, kept until the texture budget is full, where the target reuses the
// same few.
bool Resources::adoptIntoTarget(const std::string& name) {
    if (auto pending = pending_.find(name); pending != pending_.end()) {
        pending->second.picture.wait();
        adoptFinished();
    }
    auto it = index_.find(name);
    if (it == index_.end()) return false;
    std::shared_ptr<Picture> picture = it->second->picture;
    int pitch = 0;
    bool bgra = false;
    uint8_t* rows = target_->begin(name, picture->width, picture->height, pitch, bgra);
    if (!rows) return false;
    const size_t rowBytes = static_cast<size_t>(picture->width) * 4;
    for (int y = 0; y < picture->height; ++y) {
        const uint8_t* from = picture->rgba.data() + rowBytes * static_cast<size_t>(y);
        uint8_t* to = rows + static_cast<size_t>(pitch) * static_cast<size_t>(y);
        std::memcpy(to, from, rowBytes);
        if (bgra != picture->bgra)
            for (size_t x = 0; x < rowBytes; x += 4) std::swap(to[x], to[x + 2]);
    }
    target_->end(name, true);
    evict(name);
    return true;
}

void Resources::decodeIntoTarget(const std::vector<std::string>& names, std::vector<bool>& done,
                                 std::vector<Sprite>& sprites) {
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
        if (adoptIntoTarget(name)) {
            sprites[i] = *knownSize(name);
            done[i] = true;
            continue;
        }
        if (index_.count(name) || pending_.count(name) || failed_.count(name)) continue;
        // A picture still to be fetched takes the ordinary way, which waits for it.
        if (int w = 0, h = 0; fetcher_ && fetcher_->brings(name + ".png", w, h)) continue;
        if (auto known = knownSize(name); known && target_->holds(name)) {
            sprites[i] = *known;
            done[i] = true;
            continue;
        }
        Job job;
        job.at = i;
        job.path = pathFor(name, ".png");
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
    for (size_t j = 0; j + 1 < jobs.size(); ++j) others.push_back(std::async(decodeLaunch(), run, std::ref(jobs[j])));
    run(jobs.back());
    for (auto& other : others) other.wait();
    for (Job& job : jobs) {
        const std::string& name = names[job.at];
        target_->end(name, job.ok);
        done[job.at] = true;
        if (!job.ok) {
            Log::error("picture " + name + " could not be loaded: " + job.error);
            failed_[name] = true;
            sprites[job.at] = {name, 0, 0};
            continue;
        }
        sizes_[name] = {job.width, job.height};
        sprites[job.at] = {name, job.width, job.height};
    }
}

std::vector<Sprite> Resources::loadSprites(const std::vector<std::string>& names) {
    std::vector<bool> done(names.size(), false);
    std::vector<Sprite> direct(names.size());
    if (target_) decodeIntoTarget(names, done, direct);
    std::vector<std::future<std::pair<std::shared_ptr<Picture>, std::string>>> jobs;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (done[i] || index_.count(name) || failed_.count(name)) {
            jobs.emplace_back();
            continue;
        }
        if (Sprite coming; !fetched(name, coming)) {
            jobs.emplace_back();
            continue;
        }
        // A picture already decoding in the background (prefetched) is waited for, not
        // decoded twice.
        if (auto pending = pending_.find(name); pending != pending_.end()) {
            pending->second.picture.wait();
            adoptFinished();
            jobs.emplace_back();
            continue;
        }
        jobs.push_back(std::async(decodeLaunch(), [this, name] {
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
        if (!jobs[i].valid()) {
            sprites.push_back(loadSprite(names[i]));
            continue;
        }
        auto [picture, error] = jobs[i].get();
        if (!picture) {
            Log::error("picture " + names[i] + " could not be loaded: " + error);
            failed_[names[i]] = true;
            sprites.push_back({names[i], 0, 0});
            continue;
        }
        sprites.push_back({names[i], picture->width, picture->height});
        insert(names[i], std::move(picture));
    }
    return sprites;
}

void Resources::adoptFinished() {
    // Without threads, one waiting decode runs per call, so no frame decodes a whole page.
    bool ranOne = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        std::future_status status = it->second.picture.wait_for(std::chrono::seconds(0));
        bool runNow = status == std::future_status::deferred && !ranOne;
        if (status != std::future_status::ready && !runNow) {
            ++it;
            continue;
        }
        ranOne = ranOne || runNow;
        std::shared_ptr<Picture> picture = it->second.picture.get();
        if (picture) {
            insert(it->first, std::move(picture));
        } else {
            Log::error("picture " + it->first + " could not be loaded: " + *it->second.error);
            failed_[it->first] = true;
        }
        it = pending_.erase(it);
    }
}

Sprite Resources::requestSprite(const std::string& name) {
    adoptFinished();
    if (auto it = index_.find(name); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return {name, it->second->picture->width, it->second->picture->height};
    }
    if (failed_.count(name)) return {name, 0, 0};
    if (auto known = knownSize(name)) return *known;
    if (Sprite coming; !fetched(name, coming)) return {name, 0, 0};
    auto pending = pending_.find(name);
    if (pending == pending_.end()) {
        auto error = std::make_shared<std::string>();
        std::future<std::shared_ptr<Picture>> job =
            std::async(decodeLaunch(), [this, name, error] { return decode(name, *error); });
        pending_.emplace(name, PendingDecode{std::move(job), error});
        return {name, 0, 0};
    }
    return {name, 0, 0};  // still decoding
}

std::shared_ptr<const Picture> Resources::pixels(const std::string& name) {
    adoptFinished();
    if (auto it = index_.find(name); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->picture;
    }
    if (auto pending = pending_.find(name); pending != pending_.end()) {
        // Decoding in the background already: waited for, not decoded (and refused) twice.
        pending->second.picture.wait();
        adoptFinished();
        if (auto it = index_.find(name); it != index_.end()) return it->second->picture;
    }
    if (failed_.count(name)) return nullptr;
    if (Sprite coming; !fetched(name, coming)) return nullptr;
    std::string error;
    auto picture = decode(name, error);
    if (!picture) {
        failed_[name] = true;  // the caller says what it could not draw
        return nullptr;
    }
    insert(name, picture);
    return picture;
}

void Resources::prefetch(const std::vector<std::string>& names) {
    for (auto& name : names) requestSprite(name);
}

void Resources::waitForPending() {
    for (auto& [name, job] : pending_)
        if (job.picture.valid()) job.picture.wait();
    adoptFinished();
}

void Resources::clearCache() {
    // Decodes still running finish first: they read the folders this call may be changing.
    // One that has not started (a build without threads) is dropped instead.
    for (auto& [name, job] : pending_)
        if (job.picture.valid() && !deferred(job.picture)) job.picture.wait();
    pending_.clear();
    failed_.clear();
    unfetched_.clear();
    sizes_.clear();
    lru_.clear();
    index_.clear();
    cachedBytes_ = 0;
}

void Resources::evict(const std::string& name) {
    auto it = index_.find(name);
    if (it == index_.end()) return;
    cachedBytes_ -= it->second->picture->bytes();
    lru_.erase(it->second);
    index_.erase(it);
}

void Resources::registerTemplate(const std::string& name, TemplateFactory factory) {
    templates_[name] = std::move(factory);
}

const Resources::TemplateFactory* Resources::findTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    if (it != templates_.end()) return &it->second;
    Log::error("template " + name + " is not registered");
    return nullptr;
}

Node* Resources::instantiate(const std::string& name) {
    const TemplateFactory* factory = findTemplate(name);
    if (!factory) return nullptr;
    Engine& engine = Engine::instance();
    engine.beginBuild();
    std::unique_ptr<Node> node;
    try {
        node = (*factory)();
    } catch (...) {
        // The build ends whatever happened, or no awake() would ever run again.
        engine.endBuild();
        throw;
    }
    Node* raw = node.get();
    engine.addRoot(std::move(node));
    engine.endBuild();
    return raw;
}

std::unique_ptr<Node> Resources::instantiateAside(const std::string& name) {
    const TemplateFactory* factory = findTemplate(name);
    if (!factory) return nullptr;
    Engine& engine = Engine::instance();
    engine.beginAside();
    std::unique_ptr<Node> node;
    try {
        node = (*factory)();
    } catch (...) {
        engine.endAside();
        throw;
    }
    std::vector<Handle<Component>> held = engine.endAside();
    if (node) node->markMadeAside(std::move(held));
    return node;
}

}  // namespace dw

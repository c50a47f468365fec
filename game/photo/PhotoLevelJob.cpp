#include "game/photo/PhotoLevelJob.hpp"

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/BackgroundWork.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/photolevel/PhotoDecoder.hpp"
#include "tools/photolevel/PhotoLevelMaker.hpp"
#include "tools/photolevel/PhotoPack.hpp"

namespace fs = std::filesystem;

namespace dw {

namespace {
// The threads of the jobs, joined when a new job starts and at the program's end, so no job
// outlives the program's own objects.
struct Threads {
    std::mutex lock;
    std::vector<std::thread> running;
    ~Threads() { joinAll(); }
    void joinAll() {
        std::vector<std::thread> all;
        {
            std::lock_guard<std::mutex> hold(lock);
            all.swap(running);
        }
        for (std::thread& t : all)
            if (t.joinable()) t.join();
    }
};

Threads& threads() {
    static Threads all;
    return all;
}
}  // namespace

std::shared_ptr<PhotoLevelJob> PhotoLevelJob::start(std::string photoPath, std::string folder, uint64_t seed) {
    auto job = std::make_shared<PhotoLevelJob>();
    job->photoPath_ = std::move(photoPath);
    job->folder_ = std::move(folder);
    job->seed_ = seed;
#ifndef __EMSCRIPTEN__
    // Counted from here, not from inside the thread: a frame that follows at once already
    // knows the work is under way.
    auto scope = std::make_shared<BackgroundWork::Scope>();
    std::lock_guard<std::mutex> hold(threads().lock);
    threads().running.emplace_back([job, scope] {
        if (!job->decode()) return;
        while (job->makeStep()) {
        }
        if (job->outcome() == Outcome::Running) job->write();
    });
#endif
    return job;
}

void PhotoLevelJob::advance() {
#ifdef __EMSCRIPTEN__
    if (outcome() != Outcome::Running) return;
    if (!decoded_) {
        decoded_ = decode();
        return;
    }
    // One of the making's small steps a frame, then the frame is drawn with the bar where it
    // left it.
    if (makeStep()) return;
    if (outcome() == Outcome::Running) write();
#endif
}

void PhotoLevelJob::joinAll() { threads().joinAll(); }

void PhotoLevelJob::finish(Outcome outcome, std::string reason) {
    reason_ = std::move(reason);
    progress_.store(1, std::memory_order_relaxed);
    outcome_.store(outcome, std::memory_order_release);
    maker_.reset();
    photo_ = RgbaImage();
    level_ = PhotoLevel();
}

bool PhotoLevelJob::decode() {
    PackGeometry geometry;
    std::string error;
    if (!PhotoDecoder::decodeFile(photoPath_, photo_, error, geometry.width(), geometry.height())) {
        finish(Outcome::NotAPhoto, error);
        return false;
    }
    progress_.store(0.05, std::memory_order_relaxed);
    return true;
}

bool PhotoLevelJob::makeStep() {
    if (!maker_) maker_ = std::make_unique<PhotoLevelMaker>(photo_, seed_);
    bool more = maker_->step();
    progress_.store(0.05 + 0.85 * maker_->progress(), std::memory_order_relaxed);
    if (more) return true;
    if (!maker_->made()) {
        finish(Outcome::TooLittle, maker_->reason());
        return false;
    }
    level_ = std::move(maker_->level());
    maker_.reset();
    return false;
}

void PhotoLevelJob::write() {
    // Written aside and moved into place: the last photo level stays whole until the new one is.
    std::string error;
    std::string fresh = folder_ + ".new";
    std::error_code ec;
    fs::remove_all(fresh, ec);
    if (!PhotoPack::write(fresh, level_, error)) return finish(Outcome::Failed, error);
    fs::remove_all(folder_, ec);
    fs::rename(fresh, folder_, ec);
    if (ec) return finish(Outcome::Failed, "cannot move the photo level into " + folder_ + ": " + ec.message());
    finish(Outcome::Made, "");
}

}  // namespace dw

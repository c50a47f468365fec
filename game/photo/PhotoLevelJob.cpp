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
    // Counted from here, not from inside the thread: a frame that follows at once already
    // knows the work is under way.
    auto scope = std::make_shared<BackgroundWork::Scope>();
    std::lock_guard<std::mutex> hold(threads().lock);
    threads().running.emplace_back([job, scope, photoPath, folder, seed] { job->run(photoPath, folder, seed); });
    return job;
}

void PhotoLevelJob::joinAll() { threads().joinAll(); }

void PhotoLevelJob::finish(Outcome outcome, std::string reason) {
    reason_ = std::move(reason);
    progress_.store(1, std::memory_order_relaxed);
    outcome_.store(outcome, std::memory_order_release);
}

void PhotoLevelJob::run(const std::string& photoPath, const std::string& folder, uint64_t seed) {
    PackGeometry geometry;
    RgbaImage photo;
    std::string error;
    if (!PhotoDecoder::decodeFile(photoPath, photo, error, geometry.width(), geometry.height()))
        return finish(Outcome::NotAPhoto, error);
    PhotoLevel level;
    auto progress = [this](double share) { progress_.store(0.9 * share, std::memory_order_relaxed); };
    if (!PhotoLevelMaker::make(photo, seed, level, error, progress)) return finish(Outcome::TooLittle, error);
    // Written aside and moved into place: the last photo level stays whole until the new one is.
    std::string fresh = folder + ".new";
    std::error_code ec;
    fs::remove_all(fresh, ec);
    if (!PhotoPack::write(fresh, level, error)) return finish(Outcome::Failed, error);
    fs::remove_all(folder, ec);
    fs::rename(fresh, folder, ec);
    if (ec) return finish(Outcome::Failed, "cannot move the photo level into " + folder + ": " + ec.message());
    finish(Outcome::Made, "");
}

}  // namespace dw

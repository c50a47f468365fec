#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/common/RgbaImage.hpp"
#include "tools/photolevel/PhotoLevelMaker.hpp"

namespace dw {

// Makes a level from a photo on a thread of its own, so the screen keeps drawing its progress
// bar (a browser page has no threads: there the screen runs the job through advance(), one
// of the making's small steps a frame, and the bar moves every frame): the photo is read, the
// level made and written as a pack of one level into the folder of the last photo level,
// replacing the one before only once the new one is whole. The job lives on while the thread
// needs it, whatever becomes of the screen that started it.
class PhotoLevelJob {
public:
    enum class Outcome { Running, Made, NotAPhoto, TooLittle, Failed };

    // `folder` is the photo level's pack folder (it is replaced); `seed` picks the changes.
    static std::shared_ptr<PhotoLevelJob> start(std::string photoPath, std::string folder, uint64_t seed);

    double progress() const { return progress_.load(std::memory_order_relaxed); }
    Outcome outcome() const { return outcome_.load(std::memory_order_acquire); }
    // Why the level was not made; read once the outcome is no longer Running.
    const std::string& reason() const { return reason_; }

    // Runs the next step of a job without a thread; does nothing where the job has one.
    void advance();

    // Waits for every job's thread to end (the program's end, a test's).
    static void joinAll();

private:
    // The stages: decode() false once the job has finished (refused); makeStep() does one of
    // the making's steps, false once there are no more (made, or refused and finished).
    bool decode();
    bool makeStep();
    void write();
    void finish(Outcome outcome, std::string reason);

    std::string photoPath_, folder_;
    uint64_t seed_ = 0;
    [[maybe_unused]] bool decoded_ = false;  // advance() has read the photo (without a thread)
    RgbaImage photo_;
    std::unique_ptr<PhotoLevelMaker> maker_;
    PhotoLevel level_;

    std::atomic<double> progress_{0};
    std::atomic<Outcome> outcome_{Outcome::Running};
    std::string reason_;
};

}  // namespace dw

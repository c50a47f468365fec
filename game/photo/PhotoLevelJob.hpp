#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/common/RgbaImage.hpp"
#include "tools/photolevel/PhotoLevelMaker.hpp"

namespace dw {

// Makes a level from a photo on a thread of its own, so the screen keeps drawing its progress
// bar (a browser page has no threads: there the screen runs the job a step a frame, through
// advance(), and the bar moves between the steps): the photo is read, the level made and written as a pack of one level
// into the folder of the last photo level, replacing the one before only once the new one is whole. The job lives on
// while the thread needs it, whatever becomes of the screen that started it.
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
    // The three steps, each false once the job has finished (made or refused).
    bool decode();
    bool make();
    void write();
    void finish(Outcome outcome, std::string reason);

    std::string photoPath_, folder_;
    uint64_t seed_ = 0;
    [[maybe_unused]] int step_ = 0;  // the next step advance() runs (without a thread)
    RgbaImage photo_;
    PhotoLevel level_;

    std::atomic<double> progress_{0};
    std::atomic<Outcome> outcome_{Outcome::Running};
    std::string reason_;
};

}  // namespace dw

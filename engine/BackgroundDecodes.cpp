/*
 * Keeps one future per name: start() adds it, takeFinished() polls without blocking and erases
 * what it hands over, and until then a repeated start() of that name is ignored. The map has no
 * lock, so calls must not overlap.
 */
#include "engine/BackgroundDecodes.hpp"

#include <chrono>

namespace dw {

void BackgroundDecodes::start(const std::string& name, Decode decode) {
    if (jobs_.count(name)) return;
    // Shared by job and decode; waiting on the future orders the decode's write before the read in
    // takeFinished().
    auto error = std::make_shared<std::string>();
    std::future<std::shared_ptr<Picture>> picture =
        std::async(launch(), [decode = std::move(decode), error] { return decode(*error); });
    jobs_.emplace(name, Job{std::move(picture), error});
}

void BackgroundDecodes::wait(const std::string& name) {
    auto it = jobs_.find(name);
    if (it != jobs_.end() && it->second.picture.valid()) it->second.picture.wait();
}

void BackgroundDecodes::waitAll() {
    for (auto& [name, job] : jobs_)
        if (job.picture.valid()) job.picture.wait();
}

std::vector<BackgroundDecodes::Finished> BackgroundDecodes::takeFinished() {
    std::vector<Finished> finished;
    bool ranOne = false;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        std::future_status status = it->second.picture.wait_for(std::chrono::seconds(0));
        // Polling never makes a deferred future ready; get() below runs it on this thread, so
        // three waiting decodes need three calls.
        bool runNow = status == std::future_status::deferred && !ranOne;
        if (status != std::future_status::ready && !runNow) {
            ++it;
            continue;
        }
        ranOne = ranOne || runNow;
        std::shared_ptr<Picture> picture = it->second.picture.get();
        finished.push_back({it->first, std::move(picture), *it->second.error});
        it = jobs_.erase(it);
    }
    return finished;
}

void BackgroundDecodes::clear() {
    // Waiting would run a deferred decode, so those are skipped.
    for (auto& [name, job] : jobs_)
        if (job.picture.valid() && job.picture.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            job.picture.wait();
    jobs_.clear();
}

}  // namespace dw

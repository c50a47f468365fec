/*
 * Gives each decode its own thread and keeps its future in jobs_ until the result is handed over.
 * takeFinished() polls, while take() and takeAll() block; all three finish a job through end() and
 * then remove it. The rows must outlive the decode, which writes straight into them.
 */
#include "engine/DecodesAhead.hpp"

#include <algorithm>
#include <chrono>

#include "engine/PngDecoder.hpp"

namespace dw {

void DecodesAhead::start(const std::string& name, const std::string& path, int width, int height, uint8_t* rows,
                         int pitch, bool bgra) {
    // Shared with the thread, so the string stays put when jobs_ reallocates.
    auto error = std::make_shared<std::string>();
    auto decodeInto = [path, rows, pitch, width, height, bgra, error] {
        return PngDecoder::decodeFileInto(path, rows, pitch, width, height, bgra, *error);
    };
    // The async policy matters: a deferred future would never report ready to takeFinished().
    jobs_.push_back({name, width, height, std::async(std::launch::async, decodeInto), error});
}

bool DecodesAhead::decoding(const std::string& name) const {
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.name == name; });
}

DecodesAhead::Ended DecodesAhead::end(Job& job) {
    // get() waits if needed and works once per future; the error is read only after it, when the
    // thread has finished writing.
    bool ok = job.ok.get();
    return {job.name, job.width, job.height, ok, ok ? "" : *job.error};
}

std::vector<DecodesAhead::Ended> DecodesAhead::takeFinished() {
    std::vector<Ended> ended;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->ok.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        ended.push_back(end(*it));
        it = jobs_.erase(it);
    }
    return ended;
}

std::optional<DecodesAhead::Ended> DecodesAhead::take(const std::string& name) {
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.name == name; });
    if (it == jobs_.end()) return std::nullopt;
    Ended ended = end(*it);
    jobs_.erase(it);
    return ended;
}

std::vector<DecodesAhead::Ended> DecodesAhead::takeAll() {
    std::vector<Ended> ended;
    for (Job& job : jobs_) ended.push_back(end(job));
    jobs_.clear();
    return ended;
}

}  // namespace dw

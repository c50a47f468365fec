#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Picture.hpp"

namespace dw {

// Pictures decoding off the frame, by name, until their owner takes them. A program without
// threads (the browser's) keeps each decode waiting until it is taken or waited for, and runs
// one per takeFinished(), so no frame decodes a whole page at once.
class BackgroundDecodes {
public:
    // Decodes one picture; null with the reason in `error` when it cannot.
    using Decode = std::function<std::shared_ptr<Picture>(std::string& error)>;
    struct Finished {
        std::string name;
        std::shared_ptr<Picture> picture;  // null: it failed, and `error` says why
        std::string error;
    };

    // Set at start-up, before the first decode.
    void setThreads(bool threads) { threads_ = threads; }
    bool threads() const { return threads_; }
    // How other decodes of the program run: on a thread of their own, or when waited for.
    std::launch launch() const { return threads_ ? std::launch::async : std::launch::deferred; }

    // Starts the decode unless one of that name is under way.
    void start(const std::string& name, Decode decode);
    bool decoding(const std::string& name) const { return jobs_.count(name) > 0; }
    int count() const { return static_cast<int>(jobs_.size()); }
    // Blocks until the named decode is done (without threads it runs now); takeFinished()
    // hands it over.
    void wait(const std::string& name);
    void waitAll();
    // The decodes done since the last call, each handed over once.
    std::vector<Finished> takeFinished();
    // Forgets every decode. One running finishes first, since it reads the asset folders the
    // caller may be about to change; one not started yet is dropped.
    void clear();

private:
    struct Job {
        std::future<std::shared_ptr<Picture>> picture;
        std::shared_ptr<std::string> error;
    };
    std::unordered_map<std::string, Job> jobs_;
    bool threads_ = true;
};

}  // namespace dw

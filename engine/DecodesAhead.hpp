#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dw {

// Pictures decoding on threads straight into rows a decode target gave (its beginAhead), each
// ended on the main thread once done, where the target takes it. One batch at a time: the
// last batch asked for while one decodes waits for it (a list flicked past many levels
// decodes only the one it stops on).
class DecodesAhead {
public:
    struct Ended {
        std::string name;
        int width = 0, height = 0;
        bool ok = false;
        std::string error;  // why, when not ok
    };

    // Starts decoding the file at `path` into the rows.
    void start(const std::string& name, const std::string& path, int width, int height, uint8_t* rows, int pitch,
               bool bgra);
    bool decoding(const std::string& name) const;
    bool busy() const { return !jobs_.empty(); }
    // The decodes done since the last call, each handed over once.
    std::vector<Ended> takeFinished();
    // The named decode, waited for and handed over; none when it is not decoding.
    std::optional<Ended> take(const std::string& name);
    // Every decode waited for and handed over.
    std::vector<Ended> takeAll();

    // The batch to start once this one is done; a later one replaces it.
    void queue(std::vector<std::string> names) { queued_ = std::move(names); }
    std::vector<std::string> takeQueued() { return std::exchange(queued_, {}); }

private:
    struct Job {
        std::string name;
        int width = 0, height = 0;
        std::future<bool> ok;
        std::shared_ptr<std::string> error;
    };
    static Ended end(Job& job);
    std::vector<Job> jobs_;
    std::vector<std::string> queued_;
};

}  // namespace dw

#pragma once
#include <chrono>
#include <mutex>
#include <string>

namespace dw {

// Progress on stderr: a redrawn bar when stderr is a terminal, nothing but the final
// summary line otherwise (build logs and CI want one line, not hundreds of redraws).
class ProgressBar {
public:
    ProgressBar(std::string label, int total);
    void advance();
    // Ends the bar and prints "label: summary".
    void finish(const std::string& summary);
    double elapsedSeconds() const;

private:
    void draw();

    std::string label_;
    int total_;
    int done_ = 0;
    bool terminal_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace dw

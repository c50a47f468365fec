/*
 * Counts finished steps and, on a terminal, redraws one line in place with the bar, the count and
 * the time. advance and finish take the mutex, so worker threads may report steps; draw takes no
 * lock and relies on its caller for it, except in the constructor, where no other thread has the
 * object yet.
 */
#include "tools/common/ProgressBar.hpp"

#include <unistd.h>

#include <cstdio>

namespace dw {

ProgressBar::ProgressBar(std::string label, int total)
    : label_(std::move(label)),
      total_(total),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {
    if (terminal_) draw();
}

void ProgressBar::advance() {
    std::lock_guard lock(mutex_);
    ++done_;
    if (terminal_) draw();
}

void ProgressBar::draw() {
    const int width = 40;
    // 3 of 8 steps fill 15 of the 40 places. A total of 0 shows a full bar and avoids the
    // division.
    int filled = total_ > 0 ? done_ * width / total_ : width;
    std::string bar(size_t(filled), '#');
    bar.append(size_t(width - filled), '.');
    std::fprintf(stderr, "\r%s [%s] %d/%d %.1fs", label_.c_str(), bar.c_str(), done_, total_, elapsedSeconds());
    std::fflush(stderr);
}

void ProgressBar::finish(const std::string& summary) {
    std::lock_guard lock(mutex_);
    if (terminal_) std::fputc('\n', stderr);
    std::fprintf(stderr, "%s: %s\n", label_.c_str(), summary.c_str());
    std::fflush(stderr);
}

double ProgressBar::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace dw

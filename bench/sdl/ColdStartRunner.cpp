// Runs a program that prints "first-present-ms <ms>" several times and prints each figure and
// the median. Without a display it starts itself again under xvfb-run, so every run shares one
// X server started before the clock.
//
//   dw_bench_cold_start [--runs N] [--verbose] [program [args...]]
//
// The program defaults to dw_bench_minimal_window; the game, started the same way and printing
// the same line, gives the figure to compare with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/StartupClock.hpp"

extern char** environ;

namespace {

bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

int underXvfb(int argc, char** argv) {
    if (std::getenv("DW_COLD_START_UNDER_XVFB")) {
        std::fprintf(stderr, "cold start: xvfb-run gave no display\n");
        return 1;
    }
    setenv("DW_COLD_START_UNDER_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
    std::string self = "/proc/self/exe";
    char resolved[4096];
    ssize_t n = readlink(self.c_str(), resolved, sizeof resolved - 1);
    if (n <= 0) {
        std::fprintf(stderr, "cold start: cannot find myself\n");
        return 1;
    }
    resolved[n] = 0;
    args.push_back(resolved);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "cold start: no display and xvfb-run cannot start: %s\n", std::strerror(errno));
    return 1;
}

// One run: the figure the program printed, or a negative number.
double runOnce(const std::vector<std::string>& command, bool verbose) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    if (!verbose) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (auto& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The clock starts just before the program does.
    setenv(dw::StartupClock::launchVariable, std::to_string(dw::StartupClock::monotonicNanoseconds()).c_str(), 1);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        std::fprintf(stderr, "cold start: %s cannot start: %s\n", args[0], std::strerror(rc));
        return -1;
    }
    std::string output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string key = "first-present-ms ";
    size_t at = output.find(key);
    if (at == std::string::npos) {
        std::fprintf(stderr, "cold start: no \"first-present-ms\" line from %s (exit status %d)\n", args[0], status);
        return -1;
    }
    return std::atof(output.c_str() + at + key.size());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    bool verbose = false;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (command.empty() && a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (command.empty() && a == "--verbose") {
            verbose = true;
        } else {
            command.push_back(a);
        }
    }
    if (command.empty()) command.push_back(DW_MINIMAL_WINDOW_PROGRAM);
    if (!haveDisplay()) return underXvfb(argc, argv);

    std::vector<double> figures;
    for (int i = 0; i < runs; ++i) {
        double ms = runOnce(command, verbose);
        if (ms < 0) return 1;
        std::printf("run %d first-present-ms %.2f\n", i + 1, ms);
        figures.push_back(ms);
    }
    std::sort(figures.begin(), figures.end());
    size_t mid = figures.size() / 2;
    double median = figures.size() % 2 ? figures[mid] : (figures[mid - 1] + figures[mid]) / 2;
    std::printf("median first-present-ms %.2f (%d runs, min %.2f, max %.2f)\n", median, runs, figures.front(),
                figures.back());
    return 0;
}

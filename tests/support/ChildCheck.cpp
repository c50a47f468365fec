/*
 * Runs a check in a forked child and carries its text back through a pipe. The parent reads to end
 * of file, then reaps the child and lets its exit status decide what the text becomes. The
 * unprivileged variant wraps the check in a step that gives up root and passes it through the same
 * fork.
 */
#include "tests/support/ChildCheck.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace dw {

std::string runInChild(unsigned alarmSeconds, const std::function<std::string()>& check) {
    int ends[2];
    if (pipe(ends) != 0) return "cannot make a pipe";
    pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return "cannot fork";
    }
    if (child == 0) {
        close(ends[0]);
        if (alarmSeconds > 0) alarm(alarmSeconds);
        std::string result = check();
        ssize_t written = write(ends[1], result.data(), result.size());
        // _exit skips the exit handlers and stream flushes inherited from the parent. A short or
        // failed write becomes exit code 1.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // While the parent holds this write end, its read never sees end of file.
    close(ends[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    int status = 0;
    // Waiting comes after the read loop: a child with more text than the pipe holds would
    // otherwise block in write forever.
    waitpid(child, &status, 0);
    if (alarmSeconds > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "blocked for " + std::to_string(alarmSeconds) + " s";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += "\nthe check's process ended badly (status " + std::to_string(status) + ")";
    return result;
}

// Permissions only bind an ordinary user, and the tests may run as root. This runs `check` in
// a child process that, when root, gives the folder to "nobody" and becomes nobody. The check
// returns its failures as text; "skip" means permissions could not be made to bind here.
std::string runUnprivileged(const std::string& folder, const std::function<std::string()>& check,
                            unsigned alarmSeconds) {
    return runInChild(alarmSeconds, [&]() -> std::string {
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            bool owned = ::chown(folder.c_str(), nobody, nobody) == 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                owned = owned && ::lchown(entry.path().c_str(), nobody, nobody) == 0;
            }
            // Groups and gid change while still root; after setuid neither call would be
            // permitted.
            if (!owned || setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
                return "skip: cannot become an ordinary user";
            }
        }
        return check();
    });
}

std::vector<std::string> environmentWithoutLeakCheck() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    // The last setting wins, so an inherited "a=1" becomes "a=1:detect_leaks=0".
    std::string asan =
        std::string("ASAN_OPTIONS=") + (inherited && *inherited ? std::string(inherited) + ":" : "") + "detect_leaks=0";
    std::vector<std::string> environment = {asan};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) environment.emplace_back(*e);
    return environment;
}

}  // namespace dw

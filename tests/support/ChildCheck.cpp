/*
 * Forks, runs the check in the child and passes its text back through a pipe, to which the parent
 * adds how the child ended. The parent reads to the end before it waits, since a child with a long
 * answer would otherwise block on a full pipe.
 */
#include "tests/support/ChildCheck.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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
        // _exit skips the exit handlers and static destructors inherited from the parent.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // With its own write end still open, the parent's read would never see the end.
    close(ends[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (alarmSeconds > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "blocked for " + std::to_string(alarmSeconds) + " s";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += "\nthe check's process ended badly (status " + std::to_string(status) + ")";
    return result;
}

}  // namespace dw

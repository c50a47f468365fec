/*
 * Runs chosen tests inside a network namespace of their own by starting this same binary again
 * under unshare. In the parent, a test asks namespaceUnavailableReason first, then
 * runSelfInNamespace builds the command and runProgram spawns it and collects its output and exit
 * code. In the child, runNamespaceChild sets the namespace up for its mode, registers that mode's
 * tests and runs them. The result comes back only as an exit code and printed text, in which a
 * marker line tells that set-up worked.
 */
#include "tests/net/NetNamespace.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

#include <gtest/gtest.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dw::test {

namespace {

constexpr const char* readyMarker = "DW_NAMESPACE_READY";

std::string selfPath() {
    char buffer[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<size_t>(length));
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t begin = 0;
    // With "/usr/bin:/bin" the entries start at 0 and 9. The last one has no colon, so end becomes
    // 13, begin becomes 14 and the loop stops.
    while (begin <= dirs.size()) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(begin, end - begin) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        begin = end + 1;
    }
    return false;
}

// A new network namespace starts with its loopback down.
bool bringLoopbackUp(std::string& why) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        ok = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    // errno is read before close, which could overwrite it.
    if (!ok) why = std::string("bringing lo up: ") + std::strerror(errno);
    ::close(fd);
    return ok;
}

bool setUp(const std::string& mode, const std::vector<std::string>& arguments, std::string& why) {
    if (mode == "dns") {
        if (arguments.empty()) {
            why = "dns mode needs the resolv.conf to use";
            return false;
        }
        if (!bringLoopbackUp(why)) return false;
        // unshare --mount made this mount namespace private, so the bind stays in here.
        if (::mount(arguments[0].c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
            why = std::string("bind-mounting resolv.conf: ") + std::strerror(errno);
            return false;
        }
        registerDnsNamespaceTests();
        return true;
    }
    // Loopback stays down in this mode, because its test starts from a fresh namespace and brings
    // lo up as a step of its own.
    if (mode == "reachability") {
        registerReachabilityNamespaceTests();
        return true;
    }
    why = "unknown namespace mode " + mode;
    return false;
}

}  // namespace

std::string namespaceUnavailableReason() {
    if (::geteuid() != 0) return "making a network namespace needs root";
    if (!onPath("unshare")) return "unshare (util-linux) is not installed";
    if (selfPath().empty()) return "can't find this test binary to re-run it";
    return {};
}

int runProgram(const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close before the loop, or read would never reach end of file.
    // Reading comes before waitpid because a child with more output than the pipe holds blocks
    // until it is drained.
    if (output) {
        ::close(pipeFds[1]);
        if (rc == 0) {
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
                output->append(buffer, static_cast<size_t>(got));
        }
        ::close(pipeFds[0]);
    }
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by a signal is reported the way a shell does it: SIGKILL (9) gives 137.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

ChildRun runSelfInNamespace(const std::string& mode, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"unshare", "--net", "--mount", "--", selfPath(), "--dw-net-child=" + mode};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildRun run;
    run.exitCode = runProgram(argv, &run.output);
    run.ready = run.output.find(readyMarker) != std::string::npos;
    // The exit code must be 0 as well, so a failed test in the child is not hidden by a skipped
    // one.
    run.skipped = run.exitCode == 0 && run.output.find("[  SKIPPED ]") != std::string::npos;
    return run;
}

int runNamespaceChild(const std::string& mode, const std::vector<std::string>& arguments) {
    std::string why;
    if (!setUp(mode, arguments, why)) {
        std::printf("namespace set-up failed: %s\n", why.c_str());
        return 3;
    }
    // Flushed before the tests start, so the parent still sees the marker if one of them crashes.
    std::printf("%s\n", readyMarker);
    std::fflush(stdout);
    // Keeps the parent tests out of the child, where they would try to start yet another child.
    GTEST_FLAG_SET(filter, "InNamespace*");
    return RUN_ALL_TESTS();
}

}  // namespace dw::test

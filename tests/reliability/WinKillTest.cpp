// The built game, headless, wins a level and goes on to the level list (a checkpoint and the
// backup's refresh), and is killed at each system call that changes a file of its data
// folder in turn: the first run counts them, and round k stops the game with SIGKILL as it
// enters the k-th, before the call has done anything. Whatever the moment, the keys of the
// outcome (the level's best result, the star total, the page the list opens on and the
// group the new stars open) are either all as before the win or all as after it, and the
// store opens without a recovery.
//
// The game runs under ptrace, which asks nothing of it: no preloaded library, no hook of its
// own. DW_WIN_KILL_STRIDE=N kills at every N-th call only (a quicker look; default 1).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/reliability/RunLength.hpp"
#include "tests/support/ChildCheck.hpp"
#include "tests/support/TempFolder.hpp"

extern char** environ;

namespace dw {
namespace {

namespace fs = std::filesystem;
using Outcome = SqliteSettingsStore::OpenOutcome;

// A player one win short of the second group: 115 stars, and the first level's win adds 8,
// past the 120 that open levels 20 to 39.
constexpr int starsBefore = 115;
constexpr int lvlCountBefore = 19;

const char* const outcomeKeys[] = {"LCoin0", "StarCount", "SelectPage", "LvlCount"};

std::map<std::string, int> outcomeOf(SqliteSettingsStore& store) {
    std::map<std::string, int> values;
    for (const char* key : outcomeKeys) values[key] = store.getInt(key);
    return values;
}

std::string describe(const std::map<std::string, int>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + " ";
    return text;
}

std::string fdPath(pid_t tid, long long fd) {
    std::error_code ec;
    fs::path target = fs::read_symlink("/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd), ec);
    return ec ? "" : target.string();
}

// A NUL-ended text of the traced thread, read through its memory file.
std::string textAt(pid_t tid, unsigned long long address) {
    std::string text;
    int mem = ::open(("/proc/" + std::to_string(tid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return text;
    char buffer[4096];
    ssize_t got = ::pread(mem, buffer, sizeof buffer, static_cast<off_t>(address));
    ::close(mem);
    for (ssize_t i = 0; i < got && buffer[i] != '\0'; ++i) text += buffer[i];
    return text;
}

// A path argument as the kernel resolves it: relative ones from the folder `dirfd` names.
std::string pathArgument(pid_t tid, long long dirfd, unsigned long long address) {
    std::string path = textAt(tid, address);
    if (path.empty() || path[0] == '/') return path;
    std::error_code ec;
    std::string base =
        dirfd == AT_FDCWD ? fs::read_symlink("/proc/" + std::to_string(tid) + "/cwd", ec).string() : fdPath(tid, dirfd);
    return base + "/" + path;
}

// Whether the system call a thread is entering would change something in `folder`.
bool changesFolder(pid_t tid, const __ptrace_syscall_info& call, const std::string& folder) {
    auto inFolder = [&](const std::string& path) { return path.rfind(folder + "/", 0) == 0; };
    const auto* a = call.entry.args;
    switch (call.entry.nr) {
        case SYS_write:
        case SYS_pwrite64:
        case SYS_writev:
        case SYS_pwritev:
        case SYS_pwritev2:
        case SYS_ftruncate:
            return inFolder(fdPath(tid, static_cast<long long>(a[0])));
#ifdef SYS_rename
        case SYS_rename:
            return inFolder(pathArgument(tid, AT_FDCWD, a[0])) || inFolder(pathArgument(tid, AT_FDCWD, a[1]));
#endif
        case SYS_renameat:
        case SYS_renameat2:
            return inFolder(pathArgument(tid, static_cast<int>(a[0]), a[1])) ||
                   inFolder(pathArgument(tid, static_cast<int>(a[2]), a[3]));
#ifdef SYS_unlink
        case SYS_unlink:
            return inFolder(pathArgument(tid, AT_FDCWD, a[0]));
#endif
        case SYS_unlinkat:
            return inFolder(pathArgument(tid, static_cast<int>(a[0]), a[1]));
        default:
            return false;
    }
}

struct TracedRun {
    int changes = 0;  // calls that change the folder, seen before the kill (or in all)
    bool killed = false;
    int status = 0;
};

// The game on `script`, traced with all its threads; killed as it enters the `killAt`-th
// change of `folder` (never when killAt is 0). Everything the child needs is made before
// the fork.
TracedRun runTraced(const std::string& script, const std::string& folder, const std::string& outputPath, int killAt) {
    // The leak checker stops the world with ptrace of its own, which a traced process cannot.
    std::vector<std::string> environment = environmentWithoutLeakCheck();
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {DW_GAME_BINARY, "--headless", "--script", script, "--data-dir", folder};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    TracedRun run;
    pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        execve(DW_GAME_BINARY, argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_EXITKILL);
    ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    for (;;) {
        pid_t tid = waitpid(-1, &status, __WALL);
        if (tid < 0) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == child) run.status = status;
            continue;
        }
        if (!WIFSTOPPED(status)) continue;
        int signal = WSTOPSIG(status);
        int deliver = 0;
        if (signal == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info call{};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof call, &call) > 0 && call.op == PTRACE_SYSCALL_INFO_ENTRY &&
                !run.killed && changesFolder(tid, call, folder)) {
                ++run.changes;
                if (run.changes == killAt) {
                    run.killed = true;
                    kill(child, SIGKILL);
                }
            }
        } else if (signal != SIGTRAP && signal != SIGSTOP) {
            // The program's own signals (ASan's, a timer's) go on to it; the tracer's stops
            // (a new thread's first stop, clone and fork events) do not.
            deliver = signal;
        }
        ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return run;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void copyFolder(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::copy(from, to, fs::copy_options::recursive, ec);
}

TEST(WinKill, EveryKillDuringAWinKeepsAllOfItsKeysOrNone) {
    const long stride = runLength("DW_WIN_KILL_STRIDE", 1);
    Log::setEchoToStderr(false);
    TempFolder scratch("dw-win-kill");
    const std::string before = scratch.path() + "/before";
    const std::string data = scratch.path() + "/data";
    const std::string script = scratch.path() + "/win.scenario";
    const std::string output = scratch.path() + "/output.txt";
    {
        // The home screen's first-run defaults are in already, so the win is what writes.
        auto store = SqliteSettingsStore::open(before);
        for (auto [key, value] : std::map<std::string, int>{{"StarCount", starsBefore},
                                                            {"LvlCount", lvlCountBefore},
                                                            {"SelectPage", 5},
                                                            {"TipsCount", 3},
                                                            {"Selectlang", 0},
                                                            {"HideStore", 0},
                                                            {"Help", 1},
                                                            {"RateUs", 20},
                                                            {"PlayGameLog", 0},
                                                            {"IsVolume", 0},
                                                            {"IsMusic", 0},
                                                            {"IsVibrate", 0}})
            store->setInt(key, value);
        store->checkpoint();
    }
    std::ofstream(script) << "start 1\nframes 2\nlevel 0\nframes 1\n"
                          << "tap-diff 0\ntap-diff 1\ntap-diff 2\ntap-diff 3\n"
                          << "tap-diff 4\ntap-diff 5\ntap-diff 6\ntap-diff 7\nwait 2.2\n"
                          << "expect key StarCount " << starsBefore + 8 << "\nscene 2\nframes 3\n";

    copyFolder(before, data);
    const std::map<std::string, int> was = outcomeOf(*SqliteSettingsStore::open(data));
    const TracedRun whole = runTraced(script, data, output, 0);
    ASSERT_TRUE(WIFEXITED(whole.status) && WEXITSTATUS(whole.status) == 0)
        << "the win does not run to its end (status " << whole.status << "):\n"
        << readFile(output);
    const std::map<std::string, int> won = outcomeOf(*SqliteSettingsStore::open(data));
    ASSERT_EQ(won.at("LCoin0"), 8);
    ASSERT_EQ(won.at("LvlCount"), lvlCountBefore + 20) << "the win opens no group: the test shows less than it says";
    ASSERT_GT(whole.changes, 10);

    int asBefore = 0, asAfter = 0, torn = 0;
    for (int k = 1; k <= whole.changes; k += static_cast<int>(stride)) {
        copyFolder(before, data);
        TracedRun run = runTraced(script, data, output, k);
        ASSERT_TRUE(run.killed) << "kill " << k << " of " << whole.changes << " never came:\n" << readFile(output);
        size_t logBefore = Log::lineCount();
        auto store = SqliteSettingsStore::open(data);
        EXPECT_EQ(store->outcome(), Outcome::Opened) << "kill at change " << k;
        for (size_t i = logBefore; i < Log::lineCount(); ++i)
            if (Log::lineAt(i).rfind("error: ", 0) == 0)
                ADD_FAILURE() << "kill at change " << k << ": " << Log::lineAt(i);
        const std::map<std::string, int> now = outcomeOf(*store);
        if (now == was) {
            ++asBefore;
        } else if (now == won) {
            ++asAfter;
        } else {
            ++torn;
            ADD_FAILURE() << "kill at change " << k << " of " << whole.changes << " tore the outcome: " << describe(now)
                          << "(before: " << describe(was) << "; after: " << describe(won) << ")";
        }
    }
    std::printf(
        "win kill: %d changes of the data folder in a win; killed at every %ld: %d as before, %d as after, "
        "%d torn\n",
        whole.changes, stride, asBefore, asAfter, torn);
    EXPECT_GT(asAfter, 0) << "no kill came after the win's commit";
}

}  // namespace
}  // namespace dw

// The built game, headless, playing on one data folder (levels won, lost, left half done,
// scene changes that checkpoint the store) and killed with SIGKILL at a random moment, over
// and over: from its start-up and its store's opening to the middle of a level's save.
// After each kill the store must open cleanly (SQLite's own integrity check first, then the
// game's store with no recovery and no error line), and the progress keys must never fall
// from one kill to the next: "StarCount", "LvlCount" and every "LCoin" key. The star total
// is always the sum of the stars the levels hold.
//
// DW_GAME_KILLS=N kills the game N times (CI: 100); DW_GAME_KILLS_SEED picks other moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/reliability/RunLength.hpp"
#include "tests/support/ChildCheck.hpp"
#include "tests/support/TempFolder.hpp"

extern char** environ;

namespace dw {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = SqliteSettingsStore::OpenOutcome;
constexpr int levelCount = 310;
constexpr int levelsPerScript = 40;
// Kills land between 0 ms and this, or a quarter of one whole run of the script (ten of its
// levels) where that is longer: start-up must be passed and levels won on a busy machine too.
constexpr int shortestKillWindowMs = 400;

struct Progress {
    int stars = 0;
    int lvlCount = 0;
    std::vector<int> coins = std::vector<int>(levelCount, 0);
    long coinTotal() const {
        long total = 0;
        for (int c : coins) total += c;
        return total;
    }
};

// One run of play: level after level, each won, lost after some finds, or left half done;
// now and then the level list and the home screen in between.
std::string playScript(std::mt19937& random) {
    std::ostringstream s;
    s << "start 1\nframes 2\n";
    for (int i = 0; i < levelsPerScript; ++i) {
        s << "level " << random() % levelCount << "\nframes 1\n";
        int finds = static_cast<int>(random() % 9);
        std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(order.begin(), order.end(), random);
        for (int f = 0; f < finds; ++f)
            s << "tap-diff " << order[static_cast<size_t>(f)] << (random() % 2 ? "\n" : " different\n");
        switch (random() % 3) {
            case 0:
                s << (finds == 8 ? "wait 2.2\n" : "tap-miss\ntap-miss\ntap-miss\nwait 2.2\n");
                break;  // the outcome is saved
            case 1:
                s << "wait 0." << random() % 10 << "\n";
                break;  // left before it is
            default:
                s << "scene 2\nframes " << 1 + random() % 30 << "\n";
                break;
        }
        if (random() % 5 == 0) s << "scene 1\nframes 3\n";
    }
    return s.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game on the script, its output in `outputPath`. A killed process cannot report leaks,
// so the leak checker is off for it alone. Everything the child needs is made before the
// fork: between fork and exec it only opens, duplicates and executes.
pid_t startGame(const std::string& script, const std::string& dataDir, unsigned seed, const std::string& outputPath) {
    std::vector<std::string> environment = environmentWithoutLeakCheck();
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string seedText = std::to_string(seed);
    std::vector<std::string> args = {DW_GAME_BINARY, "--headless", "--script", script,
                                     "--data-dir",   dataDir,      "--seed",   seedText};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child != 0) return child;
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        close(out);
    }
    execve(DW_GAME_BINARY, argv.data(), envp.data());
    _exit(127);
}

// SQLite's own check of the file as the kill left it (after its log is replayed, as any
// open does). Empty when all is well.
std::string integrityProblem(const std::string& path) {
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = std::string("cannot open: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
            problem = std::string("cannot check: ") + sqlite3_errmsg(db);
        } else {
            while (sqlite3_step(check) == SQLITE_ROW) {
                std::string row = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                if (row != "ok") problem += row + "; ";
            }
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return problem;
}

// How long one script takes to run to its end here, in a data folder of its own.
int wholeRunMilliseconds(const std::string& scriptText, const std::string& scratchPath) {
    const std::string script = scratchPath + "/timing.scenario";
    const std::string dataDir = scratchPath + "/timing-data";
    if (!writeFile(script, scriptText)) return 0;
    auto started = Clock::now();
    pid_t child = startGame(script, dataDir, 1, scratchPath + "/timing-output.txt");
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    return static_cast<int>(elapsed.count());
}

TEST(GameCrashSafety, ProgressNeverFallsAcrossSigkills) {
    const long kills = runLength("DW_GAME_KILLS", 100);
    std::mt19937 random(static_cast<unsigned>(runLength("DW_GAME_KILLS_SEED", 20240612)));
    Log::setEchoToStderr(false);
    TempFolder scratch("dw-game-kill");
    const std::string dataDir = scratch.path() + "/data";
    const std::string script = scratch.path() + "/play.scenario";
    const std::string output = scratch.path() + "/game-output.txt";
    const std::string storePath = dataDir + "/" + SqliteSettingsStore::fileName;

    // A player early in the game: the first group of levels open, no stars yet, so the star
    // total opens further groups during the run and "LvlCount" moves too.
    Progress known;
    known.lvlCount = 19;
    {
        auto store = SqliteSettingsStore::open(dataDir);
        store->setInt("LvlCount", known.lvlCount);
        store->setInt("StarCount", 0);
        store->checkpoint();
    }
    const int longestKillDelayMs =
        std::max(shortestKillWindowMs, wholeRunMilliseconds(playScript(random), scratch.path()) / 4);
    int killed = 0, ranToTheEnd = 0, fell = 0, corrupt = 0, starGaps = 0;
    std::vector<int> delays;
    for (long round = 0; round < kills; ++round) {
        ASSERT_TRUE(writeFile(script, playScript(random)));
        int delayMs = static_cast<int>(random() % longestKillDelayMs);
        delays.push_back(delayMs);
        pid_t child = startGame(script, dataDir, static_cast<unsigned>(round + 1), output);
        ASSERT_GT(child, 0);
        auto deadline = Clock::now() + std::chrono::milliseconds(delayMs);
        int status = 0;
        bool ended = false;
        while (!ended && Clock::now() < deadline) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++killed;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": the game stopped by itself (status " << status << "):\n"
                << readFile(output);
            ++ranToTheEnd;
        }

        ASSERT_TRUE(std::filesystem::exists(storePath)) << "round " << round << ": the store's file is gone";
        std::string problem = integrityProblem(storePath);
        if (!problem.empty()) {
            ++corrupt;
            ADD_FAILURE() << "round " << round << " (killed after " << delayMs << " ms): " << problem;
        }
        size_t logBefore = Log::lineCount();
        auto store = SqliteSettingsStore::open(dataDir);
        if (store->outcome() != Outcome::Opened) {
            ++corrupt;
            ADD_FAILURE() << "round " << round << ": the store did not open as it was left (outcome "
                          << static_cast<int>(store->outcome()) << ")";
        }
        for (size_t i = logBefore; i < Log::lineCount(); ++i)
            if (Log::lineAt(i).rfind("error: ", 0) == 0) ADD_FAILURE() << "round " << round << ": " << Log::lineAt(i);

        Progress now;
        now.stars = store->getInt("StarCount");
        now.lvlCount = store->getInt("LvlCount");
        for (int level = 0; level < levelCount; ++level)
            now.coins[level] = store->getInt("LCoin" + std::to_string(level));
        store.reset();

        auto fall = [&](const std::string& key, int before, int after) {
            if (after >= before) return;
            ++fell;
            ADD_FAILURE() << "round " << round << " (killed after " << delayMs << " ms): " << key << " fell from "
                          << before << " to " << after;
        };
        fall("StarCount", known.stars, now.stars);
        fall("LvlCount", known.lvlCount, now.lvlCount);
        for (int level = 0; level < levelCount; ++level)
            fall("LCoin" + std::to_string(level), known.coins[level], now.coins[level]);
        // A level's best result and the star total are saved in one commit: no kill can keep
        // one without the other, so the stars the levels hold and the total move together.
        EXPECT_LE(now.stars, now.coinTotal()) << "round " << round << ": more stars than the levels hold";
        if (now.coinTotal() - now.stars != known.coinTotal() - known.stars) {
            ++starGaps;
            ADD_FAILURE() << "round " << round << " (killed after " << delayMs << " ms): the star total is "
                          << now.stars << " but the levels hold " << now.coinTotal();
        }
        known = now;
        if (testing::Test::HasFailure()) break;
    }
    std::sort(delays.begin(), delays.end());
    std::printf(
        "game crash safety: %ld rounds, %d killed (at 0..%d ms, median %d ms), %d ran to the end; %d fell, %d corrupt, "
        "%d kills between a level's result and the star total; "
        "StarCount %d, LvlCount %d, stars in levels %ld\n",
        kills, killed, longestKillDelayMs, delays.empty() ? 0 : delays[delays.size() / 2], ranToTheEnd, fell, corrupt,
        starGaps, known.stars, known.lvlCount, known.coinTotal());
    EXPECT_GT(known.coinTotal(), 0) << "no kill came late enough for a level's result to be saved";
}

}  // namespace
}  // namespace dw

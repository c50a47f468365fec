#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/store/LogWatch.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = SqliteSettingsStore::OpenOutcome;

constexpr int coinKeys = 40;
constexpr int keyCount = 2 + coinKeys;

std::string keyName(int index) {
    if (index == 0) return "StarCount";
    if (index == 1) return "LvlCount";
    return "LCoin" + std::to_string(index - 2);
}

// What the writer sends after each setInt has returned.
struct Report {
    std::int32_t key;
    std::int32_t value;
};

// Sent once the store is open, before the first write: the kill window of most rounds starts
// there, so a slow open (a loaded machine, the file check) does not leave them without writes.
constexpr std::int32_t openedKey = -2;

void sendOrExit(int fd, Report report) {
    if (write(fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(4);
}

// The child: plays a session that only ever earns, reporting every write the store confirmed,
// with a scene load (checkpoint) now and then, until it is killed.
[[noreturn]] void writeUntilKilled(const std::string& folder, int reportFd, unsigned seed) {
    Log::setEchoToStderr(false);
    auto store = SqliteSettingsStore::open(folder);
    if (store->outcome() != Outcome::Opened && store->outcome() != Outcome::Created) {
        sendOrExit(reportFd, {-1, static_cast<std::int32_t>(store->outcome())});
        _exit(3);
    }
    sendOrExit(reportFd, {openedKey, 0});
    std::mt19937 random(seed);
    auto earn = [&](int key) {
        int value = store->getInt(keyName(key)) + 1;
        store->setInt(keyName(key), value);
        sendOrExit(reportFd, {key, value});
    };
    for (long i = 0;; ++i) {
        earn(0);
        if (i % 3 == 0) earn(1);
        earn(2 + static_cast<int>(random() % coinKeys));
        if (random() % 40 == 0) store->checkpoint();
    }
}

int roundsToRun() {
    const char* text = std::getenv("DW_KILL_ROUNDS");
    int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 200;
}

// Appends whole reports from `fd` to `reports`; false once the writer's end is closed.
bool readReports(int fd, std::string& pending, std::vector<Report>& reports) {
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<size_t>(got));
    size_t whole = pending.size() / sizeof(Report) * sizeof(Report);
    for (size_t at = 0; at < whole; at += sizeof(Report)) {
        Report report;
        std::memcpy(&report, pending.data() + at, sizeof report);
        reports.push_back(report);
    }
    pending.erase(0, whole);
    return true;
}

TEST(CrashSafety, EveryConfirmedWriteSurvivesSigkill) {
    const int rounds = roundsToRun();
    Log::setEchoToStderr(false);  // two opens a round; a failure prints the lines that matter
    TempFolder folder;
    std::mt19937 random(20240611);
    std::vector<int> known(keyCount, 0);  // what the store held after the last round
    long confirmed = 0;
    int lost = 0, fell = 0, invented = 0, corrupt = 0, killedBeforeAnyWrite = 0;

    for (int round = 0; round < rounds; ++round) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const unsigned seed = static_cast<unsigned>(random());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            writeUntilKilled(folder.path(), ends[1], seed);
        }
        close(ends[1]);

        // A quarter of the kills land while the child is still opening the store: their time
        // counts from the start. The others count from the open, however long it took.
        const bool duringOpen = random() % 4 == 0;
        const int delayUs = duringOpen ? static_cast<int>(random() % 3000) : static_cast<int>(random() % 30000);
        auto deadline = Clock::now() + (duringOpen ? std::chrono::microseconds(delayUs) : std::chrono::seconds(60));
        std::vector<Report> reports;
        std::string pending;
        bool open = true, opened = false;
        while (open && Clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd waiting{ends[0], POLLIN, 0};
            if (poll(&waiting, 1, static_cast<int>(left)) > 0) open = readReports(ends[0], pending, reports);
            if (!opened && !reports.empty() && reports.front().key == openedKey) {
                opened = true;
                if (!duringOpen) deadline = Clock::now() + std::chrono::microseconds(delayUs);
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (open) open = readReports(ends[0], pending, reports);
        close(ends[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own in round " << round << " (status " << status << ")";

        if (!reports.empty() && reports.front().key == openedKey) reports.erase(reports.begin());
        std::vector<int> reported(known);
        for (const Report& report : reports) {
            ASSERT_GE(report.key, 0) << "the writer found the store damaged, outcome " << report.value;
            reported[report.key] = std::max(reported[report.key], static_cast<int>(report.value));
        }
        confirmed += static_cast<long>(reports.size());
        if (reports.empty()) ++killedBeforeAnyWrite;

        LogWatch log;
        auto store = SqliteSettingsStore::open(folder.path());
        // Until a first write is confirmed the writer may have died before its new file was in
        // place (it is made aside and renamed in), and then there is nothing to open yet.
        const bool mayBeNew = confirmed == 0 && store->outcome() == Outcome::Created;
        if ((store->outcome() != Outcome::Opened && !mayBeNew) || !log.errors().empty()) {
            ++corrupt;
            ADD_FAILURE() << "round " << round << ": the store did not open cleanly\n" << log.dump();
        }
        for (int key = 0; key < keyCount; ++key) {
            const int value = store->getInt(keyName(key));
            // One write may have committed without its report getting out.
            if (value < reported[key]) ++lost;
            if (value < known[key]) ++fell;
            if (value > reported[key] + 1) ++invented;
            known[key] = value;
        }
        ASSERT_EQ(lost + fell + invented, 0) << "round " << round;
    }
    std::printf(
        "crash safety: %d SIGKILL rounds, %ld confirmed writes, %d rounds killed before the first write, "
        "%d lost, %d fell, %d invented, %d corrupt; StarCount reached %d\n",
        rounds, confirmed, killedBeforeAnyWrite, lost, fell, invented, corrupt, known[0]);
    EXPECT_GT(confirmed, rounds);
}

}  // namespace
}  // namespace dw

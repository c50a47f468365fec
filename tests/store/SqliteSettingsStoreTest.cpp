#include "platform/store/SqliteSettingsStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/store/SqliteSettingsFile.hpp"
#include "tests/store/LogWatch.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

namespace fs = std::filesystem;
using Outcome = SqliteSettingsStore::OpenOutcome;

// Reads the table through a connection of its own, as another process would see it.
SqliteSettingsFile::Values readBehindTheStore(const std::string& path) {
    SqliteSettingsFile::Check check = SqliteSettingsFile::readOnly(path);
    EXPECT_TRUE(check.ok()) << check.problem;
    return check.values;
}

TEST(SqliteSettingsStore, AbsentKeysReadZeroAndWritesOverwrite) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(store->outcome(), Outcome::Created);
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->hasKey("StarCount"));
    EXPECT_EQ(store->getInt("StarCount"), 0);

    store->setInt("StarCount", 5);
    store->setInt("StarCount", 7);
    store->setInt("TipsCount", 0);
    EXPECT_EQ(store->getInt("StarCount"), 7);
    // A key stored as zero is present, unlike a key never written.
    EXPECT_TRUE(store->hasKey("TipsCount"));
    EXPECT_FALSE(store->hasKey("LvlCount"));
}

TEST(SqliteSettingsStore, ReopenKeepsEveryValueIncludingTheExtremes) {
    TempFolder folder;
    const std::vector<std::pair<std::string, int>> values = {
        {"StarCount", 41}, {"LvlCount", 0}, {"TipsCount", -3}, {"LCoin17", INT_MAX}, {"LCoin18", INT_MIN}};
    {
        auto store = SqliteSettingsStore::open(folder.path());
        for (const auto& [key, value] : values) store->setInt(key, value);
        store->setInt("StarCount", 42);
    }
    LogWatch log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(store->outcome(), Outcome::Opened);
    EXPECT_TRUE(log.errors().empty()) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), 42);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_EQ(store->getInt(values[i].first), values[i].second);
}

TEST(SqliteSettingsStore, EachWriteIsCommittedBeforeSetIntReturns) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    store->setInt("StarCount", 3);
    store->setInt("LCoin2", 1);
    store->setInt("StarCount", 4);
    SqliteSettingsFile::Values seen = readBehindTheStore(store->path());
    EXPECT_EQ(seen, (SqliteSettingsFile::Values{{"StarCount", 4}, {"LCoin2", 1}}));
}

// Defaults read back at once and never replace a value; they reach the disk with the next
// write, the next checkpoint or the close, whichever comes first.
TEST(SqliteSettingsStore, DefaultsReadAtOnceKeepValuesAndAreSavedWithTheNextCommit) {
    const SqliteSettingsFile::Values expected = {{"LCoin0", 0}, {"LCoin1", 5}, {"LCoin2", 0}};
    for (const char* then : {"write", "checkpoint", "close"}) {
        SCOPED_TRACE(then);
        TempFolder folder;
        auto store = SqliteSettingsStore::open(folder.path());
        const std::string path = store->path();
        store->setInt("LCoin1", 5);
        for (const char* key : {"LCoin0", "LCoin1", "LCoin2"}) store->setDefault(key, 0);
        EXPECT_TRUE(store->hasKey("LCoin0"));
        EXPECT_EQ(store->getInt("LCoin1"), 5);
        EXPECT_TRUE(store->hasKey("LCoin2"));
        SqliteSettingsFile::Values onDisk = expected;
        if (std::string(then) == "write") {
            store->setInt("StarCount", 1);
            onDisk["StarCount"] = 1;
        } else if (std::string(then) == "checkpoint") {
            store->checkpoint();
        } else {
            store.reset();
        }
        EXPECT_EQ(readBehindTheStore(path), onDisk);
    }
}

TEST(SqliteSettingsStore, DeleteAllClearsMemoryFileAndBackup) {
    TempFolder folder;
    {
        auto store = SqliteSettingsStore::open(folder.path());
        store->setInt("StarCount", 9);
        store->setInt("LvlCount", 2);
    }
    auto store = SqliteSettingsStore::open(folder.path());
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("StarCount"));
    EXPECT_EQ(store->getInt("LvlCount"), 0);
    EXPECT_TRUE(readBehindTheStore(store->path()).empty());
    // A later restore must not bring back what the player erased.
    EXPECT_TRUE(readBehindTheStore(SqliteSettingsStore::backupPathFor(store->path())).empty());

    store->setInt("LvlCount", 1);
    store.reset();
    store = SqliteSettingsStore::open(folder.path());
    EXPECT_FALSE(store->hasKey("StarCount"));
    EXPECT_EQ(store->getInt("LvlCount"), 1);
}

TEST(SqliteSettingsStore, KeysWithSqlInThemArePlainKeys) {
    const std::vector<std::string> keys = {"'); DROP TABLE settings; --",
                                           "a'b",
                                           "a\"b",
                                           "100%",
                                           "_",
                                           "x' OR '1'='1",
                                           "semi;colon",
                                           "",
                                           "two\nlines",
                                           std::string("nul\0inside", 10),
                                           "nul",
                                           "LCoin17",
                                           "\xe6\x98\x9f"};
    TempFolder folder;
    {
        auto store = SqliteSettingsStore::open(folder.path());
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 1);
    }
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(store->outcome(), Outcome::Opened);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_FALSE(store->hasKey("%"));
    EXPECT_EQ(readBehindTheStore(store->path()).size(), keys.size());
}

TEST(SqliteSettingsStore, CheckpointMovesEverythingIntoTheMainFile) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    for (int i = 1; i <= 50; ++i) store->setInt("LCoin" + std::to_string(i % 7), i);
    const std::string wal = store->path() + "-wal";
    EXPECT_GT(fs::file_size(wal), 50u * 4096);

    store->checkpoint();
    // What is left is the log header and the one frame that primes the next write.
    EXPECT_LE(fs::file_size(wal), 32u + 24 + 4096);
    // The main file alone, as a power cut would leave it, holds every value.
    const std::string copy = folder.file("copy.db");
    fs::copy_file(store->path(), copy);
    SqliteSettingsFile::Values seen = readBehindTheStore(copy);
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen["LCoin1"], 50);
}

// On the store's own thread, as a window has it: once waited for, the checkpoint has moved
// everything into the main file and refreshed the backup; a write made while it runs waits
// for it and is kept; closing the store right after handing one over still finishes it.
TEST(SqliteSettingsStore, ACheckpointOnTheStoresThreadIsDurableOnceWaitedForAndLosesNoWrite) {
    TempFolder folder;
    const std::string copy = folder.file("copy.db");
    {
        auto store = SqliteSettingsStore::open(folder.path());
        store->syncOnOwnThread();
        for (int i = 1; i <= 50; ++i) store->setInt("LCoin" + std::to_string(i % 7), i);
        store->checkpointSoon();
        store->setInt("StarCount", 120);
        store->waitForCheckpoint();
        fs::copy_file(store->path(), copy);
        SqliteSettingsFile::Values backup = readBehindTheStore(SqliteSettingsStore::backupPathFor(store->path()));
        EXPECT_EQ(backup["LCoin1"], 50);
        store->setInt("TipsCount", 7);
        store->checkpointSoon();
    }
    // The main file alone, as a power cut would leave it, holds what was written before.
    SqliteSettingsFile::Values seen = readBehindTheStore(copy);
    EXPECT_GE(seen.size(), 7u);
    EXPECT_EQ(seen["LCoin1"], 50);
    // Only the checkpoint's own backup refresh puts this key there: closing does not.
    SqliteSettingsFile::Values backup =
        readBehindTheStore(SqliteSettingsStore::backupPathFor(folder.file("settings.db")));
    EXPECT_EQ(backup["TipsCount"], 7) << "the checkpoint handed over just before closing ran to its end";
    auto reopened = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(reopened->getInt("StarCount"), 120);
    EXPECT_EQ(reopened->getInt("TipsCount"), 7);
}

// An outcome saved as a batch (a level won) starts its syncs on the store's thread as it is
// saved: once the frame thread waits for them (before the next scene shows), the main file
// alone holds it, as a power cut would leave it.
TEST(SqliteSettingsStore, ABatchOnTheStoresThreadIsDurableOnceWaitedFor) {
    TempFolder folder;
    const std::string copy = folder.file("copy.db");
    auto store = SqliteSettingsStore::open(folder.path());
    store->syncOnOwnThread();
    store->setInt("StarCount", 3);
    store->checkpointSoon();
    store->waitForCheckpoint();
    store->beginBatch();
    store->setInt("LCoin4", 8);
    store->setInt("StarCount", 11);
    store->endBatch();
    store->waitForCheckpoint();
    fs::copy_file(store->path(), copy);
    SqliteSettingsFile::Values seen = readBehindTheStore(copy);
    EXPECT_EQ(seen["LCoin4"], 8);
    EXPECT_EQ(seen["StarCount"], 11);
}

TEST(SqliteSettingsStore, SqliteNeverCheckpointsOnItsOwn) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    // SQLite's default checkpoints when the log passes 1000 pages, inside some write.
    for (int i = 0; i < 1500; ++i) store->setInt("StarCount", i);
    EXPECT_GT(fs::file_size(store->path() + "-wal"), 1500u * 4096);
}

TEST(SqliteSettingsStore, AForgottenCheckpointIsForcedBeforeTheLogGrowsWithoutEnd) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    LogWatch log;
    for (int i = 0; i < 17000; ++i) store->setInt("StarCount", i);
    EXPECT_EQ(log.warnings().size(), 1u) << log.dump();
    EXPECT_LT(fs::file_size(store->path() + "-wal"), 1000u * 4096);
    EXPECT_EQ(readBehindTheStore(store->path())["StarCount"], 16999);
}

// Taken at open, or later (when the window's first frame is up) but never after this
// session's first write or checkpoint: the backup is always the file as open found it.
// Later, open itself writes nothing at all: the log's first frame waits too.
TEST(SqliteSettingsStore, OpenLeavesASingleFileBackupOfWhatItFound) {
    using Syncs = SqliteSettingsStore::OpenSyncs;
    struct Case {
        const char* name;
        Syncs syncs;
        bool takenBeforeTheWrite;  // finishOpening() before the session's first write
        bool checkpointFirst;      // a checkpoint before it
    };
    const Case cases[] = {
        {"at open", Syncs::Now, false, false},
        {"later, asked for", Syncs::Later, true, false},
        {"later, by the first write", Syncs::Later, false, false},
        {"later, by the first checkpoint", Syncs::Later, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        {
            auto store = SqliteSettingsStore::open(folder.path());
            store->setInt("StarCount", 12);
        }
        auto store = SqliteSettingsStore::open(folder.path(), c.syncs);
        const std::string backup = SqliteSettingsStore::backupPathFor(store->path());
        if (c.syncs == Syncs::Later) {
            // Open wrote nothing yet: the log is empty, and the backup is still the one the
            // first session took at its open, of an empty file.
            std::error_code ec;
            EXPECT_EQ(fs::file_size(store->path() + "-wal", ec), 0u) << ec.message();
            EXPECT_EQ(readBehindTheStore(backup), (SqliteSettingsFile::Values{}));
        }
        if (c.takenBeforeTheWrite) store->finishOpening();
        if (c.checkpointFirst) store->checkpoint();
        store->setInt("StarCount", 13);
        store->finishOpening();  // once taken, never again: the file now holds 13
        EXPECT_EQ(readBehindTheStore(backup), (SqliteSettingsFile::Values{{"StarCount", 12}}));
        EXPECT_FALSE(fs::exists(backup + "-wal"));
        EXPECT_FALSE(fs::exists(backup + ".tmp"));
        // Bytes 18 and 19 of the header are 1 for a rollback-journal file, 2 for write-ahead.
        std::ifstream in(backup, std::ios::binary);
        char header[20] = {};
        in.read(header, sizeof header);
        EXPECT_EQ(header[18], 1);
        EXPECT_EQ(header[19], 1);
    }
}

TEST(SqliteSettingsStore, OutOfRangeValuesFromOutsideAreClamped) {
    TempFolder folder;
    std::string path;
    {
        auto store = SqliteSettingsStore::open(folder.path());
        store->setInt("StarCount", 1);
        path = store->path();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 9999999999", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    LogWatch log;
    auto store = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(store->getInt("StarCount"), INT_MAX);
    EXPECT_EQ(log.warnings().size(), 1u) << log.dump();
}

}  // namespace
}  // namespace dw

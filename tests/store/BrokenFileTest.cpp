/*
 * Damages or locks away a settings store's files in a temporary folder, reopens the store with
 * openFile, and checks the outcome, the log lines, the values read and the files left behind. Each
 * scenario starts from makeStoreWithHistory, whose file and backup disagree about StarCount, so
 * one read shows where the values came from. The damage has to be done while no store is open, and
 * the bytes to compare are taken before the reopening, which may move files. Scenarios about
 * permissions run through runUnprivileged and bring their findings back as a string.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/store/LogWatch.hpp"
#include "tests/support/ChildCheck.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

namespace fs = std::filesystem;
using Outcome = SqliteSettingsStore::OpenOutcome;

constexpr int coinCount = 300;  // enough rows for a file of several pages
// The two differ so that a read names its source: 31 is the file, 30 the backup, and 0 a store
// started fresh.
constexpr int starsInBackup = 30;
constexpr int starsInFile = 31;

// Leaves a store at `path` whose file says StarCount=31 and whose backup, taken at the open
// before, says StarCount=30; both hold LCoin0..LCoin299.
void makeStoreWithHistory(const std::string& path) {
    {
        auto store = SqliteSettingsStore::openFile(path);
        for (int i = 0; i < coinCount; ++i) store->setInt("LCoin" + std::to_string(i), i);
        store->setInt("StarCount", starsInBackup);
    }
    // The inner scope has closed the first store, so this open backs up a file that still says 30.
    // The 31 written next reaches the file alone.
    auto store = SqliteSettingsStore::openFile(path);
    store->setInt("StarCount", starsInFile);
}

// A file that cannot be opened reads as empty content, not as a failure.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the content is flushed and the file closed before the function
// returns.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The generator's sequence is fixed by the standard, so a seed gives the same bytes on every run
// and a failure can be repeated. Each byte is the low 8 bits of one draw.
std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// ASSERT macros need a function returning void, and a failure here leaves this helper only: the
// calling test goes on.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What the store should find where its file was, and a word its one error line should use.
struct Damage {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Runs on the closed store that makeStoreWithHistory left, so it may cut, rewrite or replace
    // the file.
    std::function<void(const std::string& path)> apply;
    const char* reason;
};

const Damage damages[] = {
    {"RandomBytes", [](const std::string& p) { writeFile(p, randomBytes(3 * 4096, 1)); }, "not a database"},
    {"TextFile", [](const std::string& p) { writeFile(p, "StarCount=31\n"); }, "not a database"},
    {"ZeroLength", [](const std::string& p) { writeFile(p, ""); }, "empty"},
    {"TruncatedToHalf", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }, ""},
    {"TruncatedMidPage", [](const std::string& p) { fs::resize_file(p, 4096 + 1000); }, ""},
    {"PageOverwritten",
     [](const std::string& p) {
         // Overwrites bytes 8200 to 8791, 592 in all, inside the third 4096-byte block. The length
         // and the start of the file stay right, so the damage does not show in the header. The
         // file must reach past byte 8791, which the 300 coin rows see to.
         std::string bytes = contentOf(p);
         for (size_t i = 2 * 4096 + 8; i < 2 * 4096 + 600; ++i) bytes[i] = static_cast<char>(0xa5);
         writeFile(p, bytes);
     },
     ""},
    {"ForeignDatabase",
     [](const std::string& p) {
         // SQLite would otherwise open the existing database and add the table beside the
         // settings.
         fs::remove(p);
         runSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)");
     },
     "no settings table"},
    {"UnexpectedLayout",
     [](const std::string& p) {
         // Here the table has the right name but other columns, so looking for the name alone
         // would not catch it.
         fs::remove(p);
         runSql(p, "CREATE TABLE settings (name TEXT, points INTEGER)");
     },
     "unexpected layout"},
    {"WithLogFiles",
     [](const std::string& p) {
         writeFile(p, randomBytes(4096, 2));
         // The test compares this log after the move; the -shm file is written but not compared.
         writeFile(p + "-wal", randomBytes(4096 + 32, 3));
         writeFile(p + "-shm", randomBytes(32768, 4));
     },
     "not a database"},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The bool says whether the backup is usable. Nine damages times two make 18 tests.
class BrokenFile : public testing::TestWithParam<std::tuple<Damage, bool>> {};

TEST_P(BrokenFile, IsMovedAsideAndTheBackupRestored) {
    const auto& [damage, withBackup] = GetParam();
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    const std::string backup = SqliteSettingsStore::backupPathFor(path);
    makeStoreWithHistory(path);
    // The backup is spoiled, not deleted, so the store must also notice that what it would restore
    // from is bad.
    if (!withBackup) writeFile(backup, randomBytes(4096, 5));
    damage.apply(path);
    const std::string damaged = contentOf(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string damagedLog = hadLog ? contentOf(path + "-wal") : "";

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), withBackup ? Outcome::RestoredFromBackup : Outcome::StartedFresh);
    // An ASSERT, because the next line indexes the first error.
    ASSERT_EQ(log.errors().size(), 1u) << log.dump();
    const std::string line = log.errors()[0];
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find(damage.reason), std::string::npos) << line;
    EXPECT_NE(line.find(store->movedAsidePath()), std::string::npos) << line;
    // Kept exactly as found, with its log files beside it under the same new name.
    ASSERT_FALSE(store->movedAsidePath().empty());
    // Comparing inside EXPECT_TRUE keeps kilobytes of binary out of the failure message.
    EXPECT_TRUE(contentOf(store->movedAsidePath()) == damaged);
    if (hadLog) {
        EXPECT_TRUE(contentOf(store->movedAsidePath() + "-wal") == damagedLog);
    }

    EXPECT_EQ(store->getInt("StarCount"), withBackup ? starsInBackup : 0);
    // The last coin written, so a restore that stopped early would show here.
    EXPECT_EQ(store->getInt("LCoin299"), withBackup ? 299 : 0);
    store->setInt("StarCount", 50);
    store.reset();

    // Drops the lines of the recovery, so the check below judges the second open alone. That open
    // must find nothing left to repair.
    log.restart();
    store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::Opened);
    EXPECT_TRUE(log.errors().empty()) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), 50);
    EXPECT_EQ(store->getInt("LCoin7"), withBackup ? 7 : 0);
}

// Gives names such as RandomBytes_WithBackup and RandomBytes_NoBackup.
INSTANTIATE_TEST_SUITE_P(Damages, BrokenFile, testing::Combine(testing::ValuesIn(damages), testing::Bool()),
                         [](const testing::TestParamInfo<BrokenFile::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) ? "_WithBackup" : "_NoBackup");
                         });

TEST(BrokenFiles, ADirectoryInPlaceOfTheFileIsMovedAsideWithItsContents) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeStoreWithHistory(path);
    // The file has to go first, since a directory cannot be created under a name in use.
    fs::remove(path);
    fs::create_directory(path);
    writeFile(path + "/note.txt", "mine");

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::RestoredFromBackup);
    ASSERT_EQ(log.errors().size(), 1u) << log.dump();
    EXPECT_NE(log.errors()[0].find("directory"), std::string::npos);
    EXPECT_EQ(contentOf(store->movedAsidePath() + "/note.txt"), "mine");
    EXPECT_EQ(store->getInt("StarCount"), starsInBackup);
    store->setInt("StarCount", 32);
    store.reset();
    EXPECT_EQ(SqliteSettingsStore::openFile(path)->getInt("StarCount"), 32);
}

TEST(BrokenFiles, AMissingFileComesBackFromTheBackupAndOrphanLogsGoAside) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeStoreWithHistory(path);
    fs::remove(path);
    const std::string orphan = randomBytes(4096 + 32, 6);
    writeFile(path + "-wal", orphan);

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::RestoredFromBackup);
    EXPECT_TRUE(log.errors().empty()) << log.dump();
    // With no file to set aside as damaged, the store reports a warning instead of an error.
    EXPECT_EQ(log.warnings().size(), 1u) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), starsInBackup);
    // The new name serves as a prefix for the log even though no main file was moved.
    EXPECT_TRUE(contentOf(store->movedAsidePath() + "-wal") == orphan);
}

TEST(BrokenFiles, ADamagedBackupDoesNotDisturbAGoodFile) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    const std::string backup = SqliteSettingsStore::backupPathFor(path);
    makeStoreWithHistory(path);
    writeFile(backup, randomBytes(4096, 7));

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::Opened);
    EXPECT_TRUE(log.errors().empty()) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), starsInFile);
    // Opening the good file has replaced the spoiled backup, so the backup opened as a store of
    // its own now reads 31.
    EXPECT_EQ(SqliteSettingsStore::openFile(backup)->getInt("StarCount"), starsInFile);
}

TEST(BrokenFiles, LeftoversOfAnInterruptedCopyOrCreationAreIgnored) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeStoreWithHistory(path);
    const std::string backup = SqliteSettingsStore::backupPathFor(path);
    writeFile(backup + ".tmp", randomBytes(1000, 8));
    writeFile(backup + ".tmp-journal", randomBytes(1000, 9));
    writeFile(path + ".new", randomBytes(1000, 10));

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::Opened);
    EXPECT_TRUE(log.errors().empty()) << log.dump();
    // Only the backup's .tmp file is required to be gone; the other two leftovers merely must not
    // disturb the open.
    EXPECT_FALSE(fs::exists(backup + ".tmp"));
    EXPECT_EQ(SqliteSettingsStore::openFile(backup)->getInt("StarCount"), starsInFile);
}

// Collects failures inside the child, where gtest's own reporting does not reach the parent.
class Findings {
public:
    // Records a failure and carries on, so one run of the child reports every broken expectation.
    void expect(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    std::string text(const LogWatch& log) const { return text_.empty() ? "" : text_ + "log:\n" + log.dump(); }

private:
    std::string text_;
};

struct Unwritable {
    const char* name;
    bool damageFile;
    // Also skips the chmod of the file and the reading of its bytes beforehand.
    bool removeFile;
    mode_t folderMode;
    mode_t fileMode;
    Outcome outcome;
    int stars;           // what StarCount must read after the open
    bool fileUntouched;  // the file is still at its place, byte for byte
};

// Renaming a file needs write permission on its folder, not on the file. The unreadable file in a
// 0755 folder can therefore be moved aside and the backup restored, while a 0555 folder leaves
// only a session in memory.
const Unwritable unwritables[] = {
    {"GoodFileInReadOnlyFolder", false, false, 0555, 0644, Outcome::MemoryOnly, starsInFile, true},
    {"DamagedFileInReadOnlyFolder", true, false, 0555, 0644, Outcome::MemoryOnly, starsInBackup, true},
    {"NoFileInReadOnlyFolder", false, true, 0555, 0644, Outcome::MemoryOnly, starsInBackup, false},
    {"WriteProtectedFile", false, false, 0755, 0444, Outcome::MemoryOnly, starsInFile, true},
    {"UnreadableFile", false, false, 0755, 0000, Outcome::RestoredFromBackup, starsInBackup, false},
};

void PrintTo(const Unwritable& place, std::ostream* out) { *out << place.name; }

class UnwritablePlace : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritablePlace, TheGameStillStartsAndTheFileIsKept) {
    const Unwritable& place = GetParam();
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeStoreWithHistory(path);
    if (place.damageFile) writeFile(path, randomBytes(4096, 11));
    if (place.removeFile) fs::remove(path);
    // Read before the modes change, since a file with mode 0000 could not be read afterwards.
    const std::string before = place.removeFile ? "" : contentOf(path);

    std::string result = runUnprivileged(folder.path(), [&]() -> std::string {
        if (!place.removeFile && ::chmod(path.c_str(), place.fileMode) != 0) return "cannot chmod the file";
        if (::chmod(folder.path().c_str(), place.folderMode) != 0) return "cannot chmod the folder";
        // Finds out whether the folder's mode really binds this process, as it would not for root.
        // If a file can still be made in a 0555 folder, the case proves nothing and is skipped.
        int probe = ::open(folder.file("probe").c_str(), O_CREAT | O_WRONLY, 0644);
        if (place.folderMode == 0555 && probe >= 0) return "skip: the folder stays writable";
        if (probe >= 0) ::close(probe);
        ::unlink(folder.file("probe").c_str());

        Findings findings;
        LogWatch log;
        auto store = SqliteSettingsStore::openFile(path);
        findings.expect(store->outcome() == place.outcome,
                        "outcome " + std::to_string(static_cast<int>(store->outcome())));
        findings.expect(log.errors().size() == 1, "expected exactly one error line");
        findings.expect(store->getInt("StarCount") == place.stars,
                        "StarCount is " + std::to_string(store->getInt("StarCount")));
        findings.expect(store->getInt("LCoin123") == 123, "LCoin123 was not loaded");
        store->setInt("StarCount", 77);
        findings.expect(store->getInt("StarCount") == 77, "the session cannot write");
        // Closed before the comparison, so that a write made on closing would be caught too: the
        // 77 must not reach the file.
        store.reset();
        if (place.fileUntouched) {
            findings.expect(contentOf(path) == before, "the file changed");
        }
        return findings.text(log);
    });
    // rfind with position 0 tests for a prefix. "skip: the folder stays writable" skips the test,
    // while "cannot chmod the file" falls through and fails below.
    if (result.rfind("skip", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritablePlace, testing::ValuesIn(unwritables),
                         [](const testing::TestParamInfo<Unwritable>& param) { return param.param.name; });

}  // namespace
}  // namespace dw

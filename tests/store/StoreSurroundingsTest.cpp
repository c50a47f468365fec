// What lies around the settings file: FIFOs and looping links in place of its companions, a
// second copy of the game on the same folder, no folder at all, and the backup that a
// recovery goes back to.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/store/DataFolderLock.hpp"
#include "platform/store/SqliteSettingsFile.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/store/LogWatch.hpp"
#include "tests/support/ChildCheck.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

namespace fs = std::filesystem;
using Outcome = SqliteSettingsStore::OpenOutcome;

// Returns an empty string when the file cannot be opened, as the stream iterator is then at its
// end from the start.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The temporary stream is flushed and closed at the end of the
// statement, so the next reader sees the full content.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The file says StarCount=31, its backup (taken at the open) StarCount=30; both hold LCoin0..9.
void makeStore(const std::string& path) {
    {
        auto store = SqliteSettingsStore::openFile(path);
        for (int i = 0; i < 10; ++i) store->setInt("LCoin" + std::to_string(i), i);
        store->setInt("StarCount", 30);
    }
    // The first store is closed by now, so this open finds 30 and backs that up before the write
    // puts 31 in the file alone. The temporary store closes at the end of the statement.
    SqliteSettingsStore::openFile(path)->setInt("StarCount", 31);
}

struct Stray {
    const char* name;
    const char* suffix;  // what becomes a FIFO, after the store's file name
    bool removeFile;     // the file is gone too, so start-up reads the backup
    int stars;           // what StarCount must read
    bool named;          // a log line names the FIFO (the others are replaced or passed over)
};

// The expected stars tell which copy was read: 31 is the file, 30 its backup. In the last row the
// empty suffix puts the FIFO on the file's own path, so the backup is the source there although
// removeFile is false.
const Stray strays[] = {
    {"Journal", "-journal", false, 31, true},
    {"Log", "-wal", false, 31, true},
    {"SharedMemory", "-shm", false, 31, true},
    {"Backup", ".bak", false, 31, false},
    {"BackupJournalWithFile", ".bak-journal", false, 31, false},
    {"BackupJournalWithoutFile", ".bak-journal", true, 30, false},
    {"BackupLogWithoutFile", ".bak-wal", true, 30, false},
    {"TheFileItself", "", false, 30, true},
};

// GoogleTest finds this overload by argument type and prints the name in its messages instead of
// the struct's raw bytes.
void PrintTo(const Stray& stray, std::ostream* out) { *out << stray.name; }

class FifoBesideTheFile : public testing::TestWithParam<Stray> {};

TEST_P(FifoBesideTheFile, NeverBlocksStartUpAndKeepsTheProgress) {
    const Stray& stray = GetParam();
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeStore(path);
    if (stray.removeFile) fs::remove(path);
    // mkfifo fails on a path that exists, so whatever is there goes first. Removing a path that
    // does not exist is no error, which suits the companions a closed store leaves no file for.
    fs::remove(path + stray.suffix);
    ASSERT_EQ(mkfifo((path + stray.suffix).c_str(), 0644), 0);

    // Opening a FIFO with nobody at the other end can block for good, so the store is opened in a
    // child under a 20 second alarm. A failed EXPECT in the child would stay in the child's
    // memory; the problems are therefore gathered as text and compared in the parent.
    std::string result = runInChild(20, [&]() -> std::string {
        LogWatch log;
        auto store = SqliteSettingsStore::openFile(path);
        std::string found;
        if (!store->persistent()) found += "the store is not on disk; ";
        if (store->getInt("StarCount") != stray.stars)
            found += "StarCount " + std::to_string(store->getInt("StarCount")) + "; ";
        if (store->getInt("LCoin9") != 9) found += "LCoin9 lost; ";
        if (stray.named && log.dump().find("FIFO") == std::string::npos) found += "no line names the FIFO; ";
        store->setInt("StarCount", 44);
        // The store is closed before the next open, so that 44 has to come from the disk.
        store.reset();
        if (SqliteSettingsStore::openFile(path)->getInt("StarCount") != 44) found += "the next open lost the save; ";
        return found.empty() ? "" : found + "\n" + log.dump();
    });
    EXPECT_EQ(result, "");
}

// The names become part of the test names, for which GoogleTest wants unique ones made of letters,
// digits and underscores; a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Places, FifoBesideTheFile, testing::ValuesIn(strays),
                         [](const testing::TestParamInfo<Stray>& param) { return param.param.name; });

TEST(StoreSurroundings, ALoopingLinkInPlaceOfTheFileRestoresTheBackup) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    makeStore(path);
    fs::remove(path);
    // The link points at itself, so following it fails with ELOOP instead of reaching a file.
    fs::create_symlink(path, path);

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::RestoredFromBackup) << log.dump();
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("StarCount"), 30);
    // is_symlink looks at the link itself without following it. It shows that the link was moved
    // aside and not deleted.
    EXPECT_TRUE(fs::is_symlink(store->movedAsidePath())) << store->movedAsidePath();
}

// A recovery goes back to the last clean checkpoint (scene load, pause, quit), not to the
// state of the last start.
TEST(StoreSurroundings, ARecoveryLosesOnlyWhatCameAfterTheLastCheckpoint) {
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    {
        auto store = SqliteSettingsStore::openFile(path);
        store->setInt("StarCount", 42);
        store->checkpoint();
        store->setInt("LCoin3", 8);
        store->setInt("StarCount", 50);
        store->checkpoint();
        // This write has no checkpoint after it, so 51 is the one value the recovery may lose.
        // Reading 42 below would mean that the backup had stayed at the first checkpoint.
        store->setInt("StarCount", 51);
    }
    // The fixed seed gives the same junk on each run. It overwrites the whole file, header
    // included, so nothing of the database is left to repair and only the backup can supply the
    // values.
    std::mt19937 random(3);
    std::string junk(8192, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    writeFile(path, junk);

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::RestoredFromBackup) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), 50);
    EXPECT_EQ(store->getInt("LCoin3"), 8);
}

// Flips one bit in the first copy of `text` inside database page `page` (1-based).
void flipInPage(const std::string& path, int page, const std::string& text) {
    std::string bytes = contentOf(path);
    const size_t pageSize = 4096;
    // The search starts at the page's first byte, so an earlier copy in another page is passed
    // over: page 3 starts at 2 * 4096 = 8192. This holds only for files with 4096-byte pages.
    size_t at = bytes.find(text, (static_cast<size_t>(page) - 1) * pageSize);
    // For page 0, which rootPageOf gives when it finds nothing, the start wraps round to a huge
    // offset, find gives npos and this check fails. ASSERT needs a void function and leaves this
    // helper only.
    ASSERT_NE(at, std::string::npos);
    ASSERT_LT(at, static_cast<size_t>(page) * pageSize);
    // The last character changes in its lowest bit: the final t of StarCount (0x74) becomes u
    // (0x75). The length stays the same, so the record around it still parses and only the key is
    // wrong.
    bytes[at + text.size() - 1] ^= 0x01;
    writeFile(path, bytes);
}

// Gives the root page of the first table or index in the schema, or 0 when the file cannot be read
// or has none. With the few short keys these tests store, the root page is also the leaf that
// holds the entries.
int rootPageOf(const std::string& path, const char* type) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("SELECT rootpage FROM sqlite_master WHERE type = '") + type + "'";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return page;
}

struct Flip {
    const char* name;
    const char* pageType;  // the table's rows or its key index
    int stars;             // StarCount after the repair
};

const Flip flips[] = {
    // The row's own key is damaged: the rebuilt index files it under the damaged key, and
    // StarCount comes back from the backup of the last checkpoint.
    {"InTheRow", "table", 42},
    // Only the index is damaged: rebuilding it is the whole repair.
    {"InTheIndex", "index", 50},
};

void PrintTo(const Flip& flip, std::ostream* out) { *out << flip.name; }

class FlippedKey : public testing::TestWithParam<Flip> {};

TEST_P(FlippedKey, IsRepairedAndLaterSavesReachTheKey) {
    const Flip& flip = GetParam();
    TempFolder folder;
    const std::string path = folder.file("settings.db");
    {
        auto store = SqliteSettingsStore::openFile(path);
        for (int i = 0; i < 20; ++i) store->setInt("LCoin" + std::to_string(i), i % 9);
        store->setInt("StarCount", 42);
        store->checkpoint();
        // Written after the checkpoint, so 50 is in the file while the backup has 42. The
        // difference shows whether a repair kept the file's value or had to take the backup's.
        store->setInt("StarCount", 50);
    }
    // The flip goes into the main file. A log left behind could hold a newer copy of the same
    // page, and SQLite would read that one instead of the damaged one.
    ASSERT_FALSE(fs::exists(path + "-wal"));
    flipInPage(path, rootPageOf(path, flip.pageType), "StarCount");

    LogWatch log;
    auto store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::Repaired) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), flip.stars) << log.dump();
    EXPECT_EQ(store->getInt("LCoin19"), 19 % 9);
    ASSERT_EQ(log.warnings().size(), 1u) << log.dump();
    EXPECT_NE(log.warnings()[0].find("repaired"), std::string::npos) << log.dump();
    // Saving, closing and opening again shows that the repaired index leads to the right row on
    // disk. The outcome Opened shows that the repair lasted and is not done afresh at each start.
    store->setInt("StarCount", 60);
    store.reset();

    // Drops the repair's lines, so a failure message below shows the second open alone.
    log.restart();
    store = SqliteSettingsStore::openFile(path);
    EXPECT_EQ(store->outcome(), Outcome::Opened) << log.dump();
    EXPECT_EQ(store->getInt("StarCount"), 60);
}

INSTANTIATE_TEST_SUITE_P(Flips, FlippedKey, testing::ValuesIn(flips),
                         [](const testing::TestParamInfo<Flip>& param) { return param.param.name; });

TEST(StoreSurroundings, OneProcessOwnsADataFolder) {
    TempFolder folder;
    auto first = SqliteSettingsStore::open(folder.path());
    ASSERT_TRUE(first->persistent());
    first->setInt("StarCount", 7);

    LogWatch log;
    // Both stores live in this one process, so the lock must refuse a second holder even there,
    // and the process number in the message is the test's own.
    auto second = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(second->outcome(), Outcome::FolderInUse);
    EXPECT_FALSE(second->persistent());
    EXPECT_FALSE(second->hasKey("StarCount"));
    ASSERT_EQ(log.errors().size(), 1u) << log.dump();
    EXPECT_NE(log.errors()[0].find("in use by another copy of the game (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << log.dump();
    second.reset();

    // The folder is free once its holder is gone. The third open then finds 7, so the refused one
    // did not disturb the saved value.
    first.reset();
    auto third = SqliteSettingsStore::open(folder.path());
    EXPECT_EQ(third->outcome(), Outcome::Opened);
    EXPECT_EQ(third->getInt("StarCount"), 7);
}

// Whatever lies at the lock's name is moved aside and a real lock takes its place: a lock
// taken through a link, or not taken at all, would let a second copy run on the same stars.
struct OddLock {
    const char* name;
    void (*make)(const TempFolder& folder, const std::string& lockPath);
    const char* said;  // what the warning calls it
};

const OddLock oddLocks[] = {
    {"Fifo", [](const TempFolder&, const std::string& lock) { mkfifo(lock.c_str(), 0644); }, "a FIFO"},
    {"Folder",
     [](const TempFolder&, const std::string& lock) {
         fs::create_directory(lock);
         writeFile(lock + "/inside", "x");
     },
     "a folder"},
    {"DanglingLink",
     [](const TempFolder& folder, const std::string& lock) { fs::create_symlink(folder.file("nowhere"), lock); },
     "a link that leads nowhere"},
    {"LinkToAFile",
     [](const TempFolder& folder, const std::string& lock) {
         writeFile(folder.file("elsewhere"), "someone else's");
         fs::create_symlink(folder.file("elsewhere"), lock);
     },
     "a link to another file"},
};

void PrintTo(const OddLock& odd, std::ostream* out) { *out << odd.name; }

class OddLockFile : public testing::TestWithParam<OddLock> {};

TEST_P(OddLockFile, IsMovedAsideAndTheFolderIsLockedForReal) {
    TempFolder folder;
    SqliteSettingsStore::open(folder.path())->setInt("StarCount", 8);
    const std::string lockPath = folder.file(DataFolderLock::fileName);
    fs::remove(lockPath);
    GetParam().make(folder, lockPath);

    std::string result = runInChild(10, [&]() -> std::string {
        std::string failures;
        auto fail = [&](const std::string& what) { failures += what + "\n"; };
        LogWatch log;
        auto first = SqliteSettingsStore::open(folder.path());
        if (first->outcome() != Outcome::Opened) fail("outcome " + std::to_string(static_cast<int>(first->outcome())));
        if (first->getInt("StarCount") != 8) fail("StarCount is not 8");
        if (log.warnings().size() != 1 ||
            log.warnings()[0].find(std::string(" was ") + GetParam().said + "; moved it to " + lockPath + ".broken-") ==
                std::string::npos)
            fail("no warning says what was moved aside");
        if (!log.errors().empty()) fail("an error line");
        if (!fs::is_regular_file(fs::symlink_status(lockPath))) fail("the lock is not a plain file");
        if (SqliteSettingsStore::open(folder.path())->outcome() != Outcome::FolderInUse)
            fail("a second copy was not stopped");
        return failures.empty() ? "" : failures + log.dump();
    });
    EXPECT_EQ(result, "");
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        asideCount +=
            entry.path().filename().string().rfind(std::string(DataFolderLock::fileName) + ".broken-", 0) == 0;
    EXPECT_EQ(asideCount, 1);
    if (fs::exists(folder.file("elsewhere"))) {
        EXPECT_EQ(contentOf(folder.file("elsewhere")), "someone else's");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddLockFile, testing::ValuesIn(oddLocks),
                         [](const testing::TestParamInfo<OddLock>& param) { return param.param.name; });

// A lock that cannot be taken in a folder that can be written stops the start, as one held
// by another copy does. In a folder nobody can write, nobody can save either: the store reads
// what is there and keeps the session in memory.
TEST(StoreSurroundings, ALockThatCannotBeTakenStopsTheStart) {
    TempFolder folder;
    SqliteSettingsStore::open(folder.path())->setInt("StarCount", 8);
    const std::string lockPath = folder.file(DataFolderLock::fileName);
    std::string result = runUnprivileged(folder.path(), [&]() -> std::string {
        std::string failures;
        if (::chmod(lockPath.c_str(), 0) != 0) return "cannot chmod the lock";
        LogWatch log;
        auto store = SqliteSettingsStore::open(folder.path());
        if (store->outcome() != Outcome::LockFailed)
            failures += "outcome " + std::to_string(static_cast<int>(store->outcome())) + "\n";
        if (!store->refusesStart() || store->persistent() || store->hasKey("StarCount"))
            failures += "it did not stop\n";
        if (log.errors().size() != 1 || log.errors()[0].find("cannot lock " + folder.path()) == std::string::npos)
            failures += "no error line says why\n";
        store.reset();

        fs::remove(lockPath);
        if (::chmod(folder.path().c_str(), 0555) != 0) return "cannot chmod the folder";
        if (::access(folder.path().c_str(), W_OK) == 0) return "skip: the folder stays writable";
        log.restart();
        store = SqliteSettingsStore::open(folder.path());
        if (store->outcome() != Outcome::MemoryOnly || store->getInt("StarCount") != 8)
            failures += "a read-only folder was not read into memory\n";
        ::chmod(folder.path().c_str(), 0755);
        return failures.empty() ? "" : failures + log.dump();
    });
    if (result.rfind("skip", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

// The folder (or the file) deleted while the game runs: SQLite would go on committing into
// files nobody can open again. The store makes them again with everything it holds.
struct Deletion {
    const char* name;
    bool wholeFolder;
    bool atCheckpoint;  // noticed by a checkpoint (a default waiting for it) instead of a write
};

const Deletion deletions[] = {
    {"FolderAtWrite", true, false},
    {"FolderAtCheckpoint", true, true},
    {"FileAtWrite", false, false},
};

void PrintTo(const Deletion& deletion, std::ostream* out) { *out << deletion.name; }

class DeletedWhileRunning : public testing::TestWithParam<Deletion> {};

TEST_P(DeletedWhileRunning, TheStoreIsMadeAgainWithEverythingItHolds) {
    const Deletion& deletion = GetParam();
    TempFolder top;
    const std::string folder = top.file("data");
    auto store = SqliteSettingsStore::open(folder);
    ASSERT_EQ(store->outcome(), Outcome::Created);
    for (int i = 0; i < 5; ++i) store->setInt("LCoin" + std::to_string(i), 8);
    store->setInt("StarCount", 40);
    store->checkpoint();
    if (deletion.wholeFolder) {
        fs::remove_all(folder);
    } else {
        fs::remove(folder + "/" + SqliteSettingsStore::fileName);
    }

    LogWatch log;
    if (deletion.atCheckpoint) {
        store->setDefault("Help", 1);
        store->checkpoint();
    } else {
        store->setInt("Help", 1);
    }
    ASSERT_EQ(log.errors().size(), 1u) << log.dump();
    EXPECT_NE(
        log.errors()[0].find("was deleted while the game ran; made " + store->path() + " again with the 7 values"),
        std::string::npos)
        << log.dump();
    store->setInt("StarCount", 48);
    EXPECT_TRUE(fs::exists(store->path() + ".bak"));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    store.reset();

    auto reopened = SqliteSettingsStore::open(folder);
    EXPECT_EQ(reopened->outcome(), Outcome::Opened);
    EXPECT_EQ(reopened->getInt("StarCount"), 48);
    EXPECT_EQ(reopened->getInt("LCoin4"), 8);
    EXPECT_EQ(reopened->getInt("Help"), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, DeletedWhileRunning, testing::ValuesIn(deletions),
                         [](const testing::TestParamInfo<Deletion>& param) { return param.param.name; });

// Whatever the umask, the folders made for the store are the player's alone.
TEST(StoreSurroundings, FoldersAreMadePrivateWhateverTheUmask) {
    TempFolder top;
    mode_t before = ::umask(0);
    auto store = SqliteSettingsStore::open(top.file("a/b/data"));
    ::umask(before);
    ASSERT_TRUE(store->persistent());
    for (const char* made : {"a", "a/b", "a/b/data"})
        EXPECT_EQ(fs::status(top.file(made)).permissions() & fs::perms::all, fs::perms::owner_all) << made;
}

// Writes in one batch reach the file together, at its end; the outermost end commits.
TEST(StoreSurroundings, ABatchCommitsOnceAtItsEnd) {
    TempFolder folder;
    auto store = SqliteSettingsStore::open(folder.path());
    const std::string path = store->path();
    auto onDisk = [&](const std::string& key) { return SqliteSettingsFile::readOnly(path).values.count(key) > 0; };
    store->beginBatch();
    store->setInt("LCoin0", 8);
    store->beginBatch();
    store->setInt("StarCount", 8);
    store->endBatch();
    EXPECT_EQ(store->getInt("LCoin0"), 8);
    EXPECT_FALSE(onDisk("LCoin0"));
    EXPECT_FALSE(onDisk("StarCount"));
    store->endBatch();
    EXPECT_TRUE(onDisk("LCoin0"));
    EXPECT_TRUE(onDisk("StarCount"));
    EXPECT_EQ(store->unsavedChanges(), 0u);
}

TEST(StoreSurroundings, WithoutADataFolderTheSessionIsKeptInMemory) {
    TempFolder folder;
    const fs::path before = fs::current_path();
    // A path built from an empty folder name could end up relative, so the test moves into an
    // empty folder where a stray file would show. The current folder belongs to the whole process
    // and is put back before the checks and before the temp folder is removed.
    fs::current_path(folder.path());
    LogWatch log;
    auto store = SqliteSettingsStore::open("");
    store->setInt("StarCount", 3);
    EXPECT_EQ(store->outcome(), Outcome::MemoryOnly);
    EXPECT_EQ(store->getInt("StarCount"), 3);
    // The checkpoint and the close are run too, as either might write a file.
    store->checkpoint();
    store.reset();
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder.path())) << "wrote into the current folder";
    ASSERT_EQ(log.errors().size(), 1u) << log.dump();
    EXPECT_NE(log.errors()[0].find("no data folder"), std::string::npos) << log.dump();
}

}  // namespace
}  // namespace dw

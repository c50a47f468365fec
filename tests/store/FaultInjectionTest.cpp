/*
 * Plays a short fixed session of settings writes on the SQLite store while a chosen write, sync or
 * truncate call fails, then checks the store's answers, the files on disk and the result of a
 * later open. Each test first does its work without a fault to count the calls, then repeats it
 * with the fault placed on call 1, 2 and so on up to that count. A plain map of keys and values
 * goes through the same steps and serves as the expected state. The runs share one template
 * folder, copied afresh for each, and the single fault VFS, whose plan and counters must be reset
 * between counting, failing and checking.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/store/SqliteSettingsFile.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/store/FaultInjectionVfs.hpp"
#include "tests/store/LogWatch.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {

// The enumerator's value is the index, so the names must stay in the order of Call's values. A new
// kind of call needs an entry here, or the index runs past the array.
static const char* nameOf(FaultInjectionVfs::Call call) {
    const char* names[] = {"xWrite", "xSync", "xTruncate"};
    return names[static_cast<int>(call)];
}

// Found by argument-dependent lookup, so outside the unnamed namespace.
void PrintTo(FaultInjectionVfs::Call call, std::ostream* out) { *out << nameOf(call); }

namespace {

namespace fs = std::filesystem;
using Call = FaultInjectionVfs::Call;
using Fault = FaultInjectionVfs::Fault;
using Outcome = SqliteSettingsStore::OpenOutcome;
using Values = SqliteSettingsFile::Values;

// The key and value count for Set alone; Clear and Checkpoint carry an empty key and 0.
struct Step {
    enum class Kind { Set, Clear, Checkpoint } kind;
    std::string key;
    int value = 0;
};

// A session in miniature: writes, a scene load, a progress reset, more writes, a pause.
const std::vector<Step> session = {
    {Step::Kind::Set, "StarCount", 1}, {Step::Kind::Set, "LvlCount", 1},  {Step::Kind::Set, "LCoin3", 5},
    {Step::Kind::Checkpoint, "", 0},   {Step::Kind::Set, "StarCount", 2}, {Step::Kind::Set, "it's", 7},
    {Step::Kind::Clear, "", 0},        {Step::Kind::Set, "StarCount", 3}, {Step::Kind::Set, "LCoin4", 9},
    {Step::Kind::Checkpoint, "", 0},   {Step::Kind::Set, "StarCount", 4}, {Step::Kind::Set, "LCoin4", 10},
};

// The template's content and the start of each model. The session sets neither TipsCount nor
// LCoin1, so they show whether Clear took effect. StarCount is present with the value 0, which
// getInt alone cannot tell from an absent key.
const Values initial = {{"TipsCount", 3}, {"StarCount", 0}, {"LCoin1", 1}};

// Does to the map what run does to the store, so the two must change together. A Checkpoint
// matches neither test: it may move data between files but must not change an answer.
void apply(const Step& step, Values& model) {
    if (step.kind == Step::Kind::Set) model[step.key] = step.value;
    if (step.kind == Step::Kind::Clear) model.clear();
}

void run(const Step& step, SqliteSettingsStore& store) {
    switch (step.kind) {
        case Step::Kind::Set:
            store.setInt(step.key, step.value);
            break;
        case Step::Kind::Clear:
            store.deleteAll();
            break;
        case Step::Kind::Checkpoint:
            store.checkpoint();
            break;
    }
}

// Goes through a std::map so that equal contents give equal text, whatever order Values iterates
// in. The tests compare these strings, and a mismatch then shows both sides: StarCount 3 and
// LCoin4 9 give "{ LCoin4=9 StarCount=3 }".
std::string describe(const Values& values) {
    std::map<std::string, int> sorted(values.begin(), values.end());
    std::string text = "{";
    for (const auto& [key, value] : sorted) text += " " + key + "=" + std::to_string(value);
    return text + " }";
}

// Whether the store answers exactly like `model` for every key either of them could hold.
bool answersLike(const SqliteSettingsStore& store, const Values& model, const Values& other) {
    // Walking the model alone would miss a key that should be gone. After the Clear step the model
    // is empty, yet TipsCount is still asked for through the initial values and must be absent and
    // read as 0.
    for (const Values* values : {&model, &other, &initial}) {
        for (const auto& [key, value] : *values) {
            auto expected = model.find(key);
            if (store.hasKey(key) != (expected != model.end())) return false;
            if (store.getInt(key) != (expected == model.end() ? 0 : expected->second)) return false;
        }
    }
    return true;
}

// Builds the template folder and offers the copy, crash and counting helpers. googletest runs the
// suite setup once for this fixture's own tests and again for the parameterised suite derived from
// it, so the template is made and deleted for each of the two.
class FaultInjection : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Hundreds of injected failures each log a line; the ones that matter show in failures.
        Log::setEchoToStderr(false);
        // The first call registers the fault VFS as SQLite's default. It has to come before the
        // first open, because a connection stays with the VFS it was opened with.
        FaultInjectionVfs::instance();
        templateFolder_ = new TempFolder;
        // Two opens, so that the backup holds the initial values too.
        for (int i = 0; i < 2; ++i) {
            // The store is destroyed at the end of each pass, so the second open finds the values
            // the first one wrote, and no connection is left on the folder when it is copied
            // later.
            auto store = SqliteSettingsStore::open(templateFolder_->path());
            for (const auto& [key, value] : initial) store->setInt(key, value);
        }
    }
    static void TearDownTestSuite() {
        delete templateFolder_;
        templateFolder_ = nullptr;
    }

    // A folder holding the store as the template left it.
    static void copyTemplateTo(const TempFolder& folder) {
        // Takes along whatever lies in the template, the backup included. The target folder must
        // not hold files of the same names yet, since copy_file throws when the target exists.
        for (const auto& entry : fs::directory_iterator(templateFolder_->path())) {
            fs::copy_file(entry.path(), folder.file(entry.path().filename().string()));
        }
    }

    // Opens a copy of the files as they are on disk right now, as the next start of the game
    // would find them after the process died here.
    static Values afterACrash(const std::string& path, std::string& problems) {
        // Works on a copy because opening a database replays its write-ahead log and may change
        // the files, which the running store still has open. The opens here go through the fault
        // VFS too, so the caller has to suspend it first.
        TempFolder snapshot;
        // Commits that were not checkpointed yet exist in the -wal file alone, so the copy would
        // look older without it. The -shm index can stay behind, as SQLite rebuilds it from the
        // log.
        for (const char* suffix : {"", "-wal"}) {
            if (fs::exists(path + suffix))
                fs::copy_file(path + suffix, snapshot.file(std::string("settings.db") + suffix));
        }
        // The check and load a store's open runs, without the backup copy it makes after.
        SqliteSettingsFile::Check check = SqliteSettingsFile::openWritable(snapshot.file("settings.db"));
        // A problem is added to the text and the function goes on, so one call reports on both the
        // file and the backup. An empty text means that both opened.
        if (!check.ok()) problems += "the file on disk does not open: " + check.problem + "\n";
        // The values were already loaded into the check, so they can be returned after the handle
        // is closed. sqlite3_close does nothing for a null handle, so a failed open needs no
        // branch.
        sqlite3_close(check.db);
        std::string backupPath = SqliteSettingsStore::backupPathFor(path);
        SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPath);
        if (!backup.ok()) problems += "the backup does not open: " + backup.problem + "\n";
        return check.values;
    }

    static std::map<Call, int> countCallsOfTheSession() {
        TempFolder folder;
        copyTemplateTo(folder);
        auto store = SqliteSettingsStore::open(folder.path());
        // Leaves out the calls made by the open, so number 1 is the first call of the session
        // itself. The test plans its fault after its own open as well, which makes the numbers
        // fit.
        FaultInjectionVfs::instance().reset();
        for (const Step& step : session) run(step, *store);
        std::map<Call, int> counts;
        for (Call call : {Call::Write, Call::Sync, Call::Truncate})
            counts[call] = FaultInjectionVfs::instance().count(call);
        // The store is closed after this, on return. Those calls are missing from the copied
        // counts, and failNth clears them from the counters before the next plan.
        FaultInjectionVfs::instance().reset();
        return counts;
    }

    static TempFolder* templateFolder_;
};

TempFolder* FaultInjection::templateFolder_ = nullptr;

// One test per kind of call, so that they can run side by side.
class FaultInSession : public FaultInjection, public testing::WithParamInterface<Call> {};

// Four runs for each call number: two faults, each once and sticky, so a count of 12 would give
// 48. A run checks the answers after each step, the files after each step that hit the fault, and
// a fresh open once the disk works again.
TEST_P(FaultInSession, EveryFailedCallLeavesAConsistentFileAndLosesNothingOnceTheDiskRecovers) {
    FaultInjectionVfs& vfs = FaultInjectionVfs::instance();
    const Call call = GetParam();
    const int count = countCallsOfTheSession().at(call);
    // A session's writes, the checkpoints' syncs and the TRUNCATE checkpoints' truncates.
    ASSERT_GT(count, call == Call::Write ? 10 : call == Call::Sync ? 2 : 0);
    int runs = 0;
    {
        for (int nth = 1; nth <= count; ++nth) {
            for (Fault fault : {Fault::DiskFull, Fault::IoError}) {
                for (bool sticky : {false, true}) {
                    const std::string where = std::string(nameOf(call)) + " #" + std::to_string(nth) +
                                              (fault == Fault::DiskFull ? " disk full" : " I/O error") +
                                              (sticky ? " from then on" : " once");
                    SCOPED_TRACE(where);
                    ++runs;
                    TempFolder folder;
                    copyTemplateTo(folder);
                    auto store = SqliteSettingsStore::open(folder.path());
                    ASSERT_EQ(store->outcome(), Outcome::Opened);
                    // Planning comes after the open, so nth counts from the session's first call.
                    // It also sets the failure count of the previous run back to 0.
                    vfs.failNth(call, nth, fault, sticky);

                    Values model = initial;
                    Values onDisk = initial;  // the model as of the last write that reached the disk
                    for (size_t i = 0; i < session.size(); ++i) {
                        SCOPED_TRACE("step " + std::to_string(i));
                        // A Clear drops keys from the model, and this copy still names them, so
                        // answersLike can check that the store dropped them too.
                        const Values before = model;
                        apply(session[i], model);
                        // A new watch for each step, so that a line logged for an earlier failure
                        // cannot satisfy the check below.
                        LogWatch log;
                        int failuresBefore = vfs.failures();
                        run(session[i], *store);
                        // The failure count runs on through the session, so a rise during the step
                        // shows that this step hit the fault. With a sticky fault several steps
                        // can do so.
                        const bool failed = vfs.failures() > failuresBefore;
                        // With nothing unsaved the file has caught up with the whole model,
                        // including changes that earlier failures held back. Otherwise the
                        // expectation stays put: if the write of StarCount=2 fails and remains
                        // unsaved, the file must still say StarCount=1.
                        if (store->unsavedChanges() == 0) onDisk = model;

                        // The session plays on with what the game set, whatever the disk did.
                        EXPECT_TRUE(answersLike(*store, model, before));
                        if (!failed) continue;
                        EXPECT_FALSE(log.errors().empty() && log.warnings().empty())
                            << "nothing was logged; failed on " << vfs.failedFiles();
                        // The crash check opens databases through the same VFS. Without the pause
                        // a sticky fault would hit those opens, and their calls would shift the
                        // numbering of the session. A reset would not do here, because it drops
                        // the plan.
                        vfs.suspend();
                        std::string problems;
                        Values found = afterACrash(store->path(), problems);
                        vfs.resume();
                        EXPECT_EQ(problems, "");
                        EXPECT_EQ(describe(found), describe(onDisk));
                    }
                    // A run in which the fault was not reached would prove nothing. It must be
                    // reached, since nth is at most the count of the faultless run and both runs
                    // make the same calls up to the first failure.
                    EXPECT_GT(vfs.failures(), 0);

                    // The disk recovers: the next write takes everything unsaved along.
                    vfs.reset();
                    // The session's Clear removed this key, and 2 differs from its initial value
                    // 1, so neither old state can pass for this write.
                    store->setInt("LCoin1", 2);
                    model["LCoin1"] = 2;
                    store->checkpoint();
                    EXPECT_EQ(store->unsavedChanges(), 0u);
                    // Closes the old store before the next open. Assigning the new one directly
                    // would run open first and destroy the old store afterwards, with both on the
                    // same files for a while. The log watch starts after the close and so covers
                    // the new open alone.
                    store.reset();
                    LogWatch log;
                    store = SqliteSettingsStore::open(folder.path());
                    EXPECT_EQ(store->outcome(), Outcome::Opened);
                    EXPECT_TRUE(log.errors().empty()) << log.dump();
                    EXPECT_TRUE(answersLike(*store, model, initial)) << describe(model);
                    // Ends the sweep at the first combination with a failure. HasFailure also sees
                    // the EXPECT checks, which do not stop a test themselves.
                    if (testing::Test::HasFailure()) return;
                }
            }
        }
    }
    std::printf("fault injection: %d runs over the %d %s calls of a session\n", runs, count, nameOf(call));
}

// The generated names become the last part of the test names. googletest accepts letters, digits
// and underscores there, so nameOf has to keep to these.
INSTANTIATE_TEST_SUITE_P(Calls, FaultInSession, testing::Values(Call::Write, Call::Sync, Call::Truncate),
                         [](const testing::TestParamInfo<Call>& param) { return std::string(nameOf(param.param)); });

// The session test stops counting before the close, so the calls of the close get their own sweep
// here. The session is finished before the fault is planned, and the next open must therefore find
// its final state whichever call fails.
TEST_F(FaultInjection, AFailureWhileClosingLosesNothingCommitted) {
    FaultInjectionVfs& vfs = FaultInjectionVfs::instance();
    Values model = initial;
    // Clear empties the map, and the steps after it leave StarCount=4 and LCoin4=10.
    for (const Step& step : session) apply(step, model);
    std::map<Call, int> counts;
    {
        TempFolder folder;
        copyTemplateTo(folder);
        auto store = SqliteSettingsStore::open(folder.path());
        for (const Step& step : session) run(step, *store);
        // Sits between the session and the close, so the counts cover the close alone, just as the
        // plan in the sweep below does.
        vfs.reset();
        store.reset();
        for (Call call : {Call::Write, Call::Sync, Call::Truncate}) counts[call] = vfs.count(call);
    }
    // Truncates are not required: a kind with a count of 0 just gets no runs in the loop below.
    ASSERT_GT(counts[Call::Write] + counts[Call::Sync], 0);
    for (const auto& [call, count] : counts) {
        for (int nth = 1; nth <= count; ++nth) {
            for (Fault fault : {Fault::DiskFull, Fault::IoError}) {
                SCOPED_TRACE(std::string(nameOf(call)) + " #" + std::to_string(nth));
                TempFolder folder;
                copyTemplateTo(folder);
                auto store = SqliteSettingsStore::open(folder.path());
                for (const Step& step : session) run(step, *store);
                // Sticky, so that trying the same kind of call again cannot rescue the close.
                vfs.failNth(call, nth, fault, true);
                store.reset();
                EXPECT_GT(vfs.failures(), 0);
                // Has to follow the check of failures(), which this sets to 0, and precede the
                // open, which would otherwise hit the sticky fault.
                vfs.reset();
                LogWatch log;
                store = SqliteSettingsStore::open(folder.path());
                EXPECT_EQ(store->outcome(), Outcome::Opened);
                EXPECT_TRUE(log.errors().empty()) << log.dump();
                EXPECT_TRUE(answersLike(*store, model, initial)) << describe(model);
            }
        }
    }
}

// The fault strikes inside open, so it is planned before the store exists. The store must still
// answer with the initial values, and the next open must find a good file and a good backup.
TEST_F(FaultInjection, AFailureWhileOpeningKeepsTheFileAndTheBackupGood) {
    FaultInjectionVfs& vfs = FaultInjectionVfs::instance();
    std::map<Call, int> counts;
    {
        TempFolder folder;
        copyTemplateTo(folder);
        // Reset before the open and not after it, because here the calls of the open are the ones
        // to count.
        vfs.reset();
        auto store = SqliteSettingsStore::open(folder.path());
        for (Call call : {Call::Write, Call::Sync, Call::Truncate}) counts[call] = vfs.count(call);
        vfs.reset();
    }
    ASSERT_GT(counts[Call::Write], 0);
    ASSERT_GT(counts[Call::Sync], 0);
    for (const auto& [call, count] : counts) {
        for (int nth = 1; nth <= count; ++nth) {
            for (Fault fault : {Fault::DiskFull, Fault::IoError}) {
                for (bool sticky : {false, true}) {
                    SCOPED_TRACE(std::string(nameOf(call)) + " #" + std::to_string(nth) + (sticky ? " on" : " once"));
                    TempFolder folder;
                    copyTemplateTo(folder);
                    LogWatch log;
                    vfs.failNth(call, nth, fault, sticky);
                    auto store = SqliteSettingsStore::open(folder.path());
                    EXPECT_GT(vfs.failures(), 0);
                    EXPECT_FALSE(log.errors().empty() && log.warnings().empty())
                        << "nothing was logged; failed on " << vfs.failedFiles();
                    vfs.reset();
                    EXPECT_TRUE(answersLike(*store, initial, initial));
                    // Has to be read while the store still exists. If true, the write below must
                    // be there after reopening, so LvlCount=5 joins the three initial values. If
                    // false, neither map names LvlCount and the comparison leaves that key out.
                    const bool persistent = store->persistent();
                    store->setInt("LvlCount", 5);
                    store.reset();

                    Values expected = initial;
                    if (persistent) expected["LvlCount"] = 5;
                    // Drops the lines of the failed open, so that the check below judges the
                    // second open alone.
                    log.restart();
                    store = SqliteSettingsStore::open(folder.path());
                    EXPECT_EQ(store->outcome(), Outcome::Opened);
                    EXPECT_TRUE(log.errors().empty()) << log.dump();
                    EXPECT_TRUE(answersLike(*store, expected, initial));
                    // Opened directly, because a good open of the main file does not show that the
                    // backup is readable.
                    SqliteSettingsFile::Check backup =
                        SqliteSettingsFile::readOnly(SqliteSettingsStore::backupPathFor(store->path()));
                    EXPECT_TRUE(backup.ok()) << backup.problem;
                }
            }
        }
    }
}

// Starts from an unreadable settings.db next to a good backup and fails the calls made while the
// one replaces the other. Afterwards the values must still come from the store, and the damaged
// bytes must still exist under another name.
TEST_F(FaultInjection, AFailureWhileReplacingADamagedFileLosesNeitherItNorTheBackup) {
    FaultInjectionVfs& vfs = FaultInjectionVfs::instance();
    const std::string damage(4096, 'x');
    // Opening with "wb" empties the file first, so nothing but the 4096 bytes of 'x' remains. They
    // lack SQLite's file header, so this is no database. The backup stays as the template left it.
    auto prepare = [&](const TempFolder& folder) {
        copyTemplateTo(folder);
        std::FILE* file = std::fopen(folder.file("settings.db").c_str(), "wb");
        std::fwrite(damage.data(), 1, damage.size(), file);
        std::fclose(file);
    };
    std::map<Call, int> counts;
    {
        TempFolder folder;
        prepare(folder);
        vfs.reset();
        auto store = SqliteSettingsStore::open(folder.path());
        // Makes sure that the calls counted are those of a restore and not of an ordinary open.
        ASSERT_EQ(store->outcome(), Outcome::RestoredFromBackup);
        for (Call call : {Call::Write, Call::Sync, Call::Truncate}) counts[call] = vfs.count(call);
        vfs.reset();
    }
    for (const auto& [call, count] : counts) {
        for (int nth = 1; nth <= count; ++nth) {
            for (bool sticky : {false, true}) {
                SCOPED_TRACE(std::string(nameOf(call)) + " #" + std::to_string(nth) + (sticky ? " on" : " once"));
                TempFolder folder;
                prepare(folder);
                LogWatch log;
                vfs.failNth(call, nth, Fault::DiskFull, sticky);
                auto store = SqliteSettingsStore::open(folder.path());
                EXPECT_GT(vfs.failures(), 0);
                vfs.reset();
                // The damage accounts for one error line, and a call that fails during the restore
                // must not add a second.
                EXPECT_EQ(log.errors().size(), 1u) << log.dump();
                EXPECT_TRUE(answersLike(*store, initial, initial));
                store.reset();

                log.restart();
                store = SqliteSettingsStore::open(folder.path());
                // Which of the two depends on the call that failed: the first open may have put a
                // good file in place, or the restore is left to this one.
                EXPECT_TRUE(store->outcome() == Outcome::Opened || store->outcome() == Outcome::RestoredFromBackup);
                EXPECT_TRUE(log.errors().empty()) << log.dump();
                EXPECT_TRUE(answersLike(*store, initial, initial));
                int keptDamage = 0;
                for (const auto& entry : fs::directory_iterator(folder.path())) {
                    if (entry.path().filename().string().find(".broken-") == std::string::npos) continue;
                    std::FILE* file = std::fopen(entry.path().c_str(), "rb");
                    // Room for one byte more than the damage, so that a longer file differs: 5000
                    // bytes on disk would read as 4097, an exact copy as 4096. Cutting the string
                    // to what fread returned makes a shorter file differ as well.
                    std::string content(damage.size() + 1, '\0');
                    content.resize(std::fread(content.data(), 1, content.size(), file));
                    std::fclose(file);
                    keptDamage += content == damage;
                }
                // 0 would mean that the damaged file was lost, 2 that it was kept twice.
                EXPECT_EQ(keptDamage, 1);
            }
        }
    }
}

}  // namespace
}  // namespace dw

#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "engine/SettingsStore.hpp"
#include "platform/store/SqliteSettingsFile.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace dw {

class DataFolderLock;

// The player's progress and settings in one SQLite file (write-ahead log, one connection).
//
// Reads come from a map loaded at open. Every write is committed before setInt returns, so a
// killed process keeps everything it was told was saved; with synchronous=NORMAL a commit is
// a plain append to the log, and only checkpoint() pays for the fsyncs that make it survive a
// power cut. SQLite's own automatic checkpoints are off because each one stalls the writer
// for milliseconds.
//
// A damaged file never stops the game: it is moved aside (kept for a later look), the backup
// taken at the last clean checkpoint is restored, and one error line says what happened.
// Damage only to an index is repaired in place. Every file it opens is checked to be a
// regular file first, so nothing beside the file can block start-up. When
// nothing can be written at all the store keeps the session in memory.
//
// A failed write (disk full, I/O error) leaves the file as it was; the value stays in memory
// and is written again with the next write or checkpoint, so it reaches the disk once the
// disk recovers. Only what is still unsaved when the store is destroyed is lost, and that is
// logged. Writes between beginBatch and endBatch go in one commit: all of them, or none.
//
// A file (or its whole folder) deleted while the game runs is noticed at the next write or
// checkpoint: SQLite would go on committing into an inode nobody can open again. The folder
// and the file are made again with everything the session holds, and an error line says so.
//
// Called from the frame thread only. checkpointSoon() hands the syncs (the log into the file,
// the backup copy) to the store's own thread; until they are done, a write from the frame
// thread waits for them, and waitForCheckpoint() waits for them outright.
class SqliteSettingsStore final : public SettingsStore {
public:
    enum class OpenOutcome {
        Opened,              // an existing file passed the check
        Created,             // there was no file: a new, empty one was made
        RestoredFromBackup,  // the file was damaged or missing; the backup was copied in
        StartedFresh,        // the file was damaged and no usable backup existed
        MemoryOnly,          // nothing can be written: this session is kept in memory
        Repaired,            // the file's indexes were rebuilt; keys it lost came from the backup
        FolderInUse,         // another process owns the data folder: nothing was read or written
        LockFailed,          // the data folder's lock could not be taken: nothing was read or written
    };

    // When open makes its syncs: the log's first frame (written so that no later write pays
    // for it) and the copy of the file it found to the backup. Later: at finishOpening(),
    // which a window calls once its first frame is on screen; the first write or checkpoint
    // before that calls it first, so the backup is still of the file as found.
    enum class OpenSyncs { Now, Later };

    static constexpr const char* fileName = "settings.db";

    // The store in `folder`/settings.db; the folder is created when missing, and this process
    // takes its lock (FolderInUse when another holds it, LockFailed when it cannot be taken,
    // memory only when the folder cannot be written). An empty folder gives a store in
    // memory only. Never null.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& folder, OpenSyncs syncs = OpenSyncs::Now);
    // The store in exactly this file, without the folder's lock. Never null.
    static std::unique_ptr<SqliteSettingsStore> openFile(const std::string& path);
    static std::string backupPathFor(const std::string& path);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    bool hasKey(const std::string& key) const override;
    int getInt(const std::string& key) const override;
    void setInt(const std::string& key, int value) override;
    void setDefault(const std::string& key, int value) override;
    void deleteAll() override;
    void beginBatch() override;
    void endBatch() override;
    // Saves what a failed write left unsaved, then a TRUNCATE checkpoint on this thread.
    void checkpoint() override;
    // Saves what is unsaved on this thread, then checkpoints on the store's own thread once
    // syncOnOwnThread was asked for (a window), else on this one (headless runs keep every
    // file change in the same order from run to run).
    void checkpointSoon() override;
    void waitForCheckpoint() override;
    void syncOnOwnThread() { ownThread_ = true; }
    // The open's syncs (the log's first frame, the backup of the file as found) when open was
    // told to make them later and nothing has made them since; otherwise nothing.
    void finishOpening();

    OpenOutcome outcome() const { return outcome_; }
    // The game must not start on this folder: another copy owns it, or nobody can tell.
    bool refusesStart() const { return outcome_ == OpenOutcome::FolderInUse || outcome_ == OpenOutcome::LockFailed; }
    // Why it refuses: who owns the folder, or why its lock could not be taken.
    const std::string& refusal() const { return refusal_; }
    bool persistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Where a damaged file was moved to; empty when nothing was moved.
    const std::string& movedAsidePath() const { return movedAside_; }
    // Changes held in memory but not yet on disk after a failed write: one per key, plus one
    // for a deleteAll that did not reach the disk.
    size_t unsavedChanges() const;

private:
    using Values = SqliteSettingsFile::Values;

    explicit SqliteSettingsStore(std::string path);
    void start();
    void openExisting();
    void startWithoutFile();
    void recoverDamaged(const std::string& problem);
    void keepInMemory(Values values, const std::string& message);
    void loadWithoutWriting(const std::string& why);
    void restoreMissingFromBackup(const std::string& problem);
    bool adopt(SqliteSettingsFile::Check& check, std::string& error);
    bool prepareStatements(std::string& error);
    void closeDatabase();
    void rememberFile();
    bool fileStillThere() const;
    void remakeFile();
    bool openFileStillThere();

    bool writeOne(const std::string& key, int value, std::string& error);
    bool saveUnsaved();
    bool run(sqlite3_stmt* statement, std::string& error);
    void rollbackIfOpen();
    void primeLog();
    void refreshBackup();
    void checkpointIfLogIsHuge();
    static int onWalCommit(void* self, sqlite3* db, const char* name, int frames);
    // The syncs of a checkpoint once what was unsaved is committed: the log into the file,
    // the check and the backup of the checked file.
    void syncAndBackUp();
    void syncThread();
    // Hands the syncs and the backup copy to the store's own thread.
    void startSyncs();
    void stopSyncThread();

    std::unique_ptr<DataFolderLock> lock_;  // released last, after the file is closed
    std::string path_;
    std::string folder_;  // the data folder whose lock this store holds; empty for openFile
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* prime_ = nullptr;

    Values values_;
    std::unordered_set<std::string> unsaved_;
    bool clearUnsaved_ = false;  // a deleteAll has not reached the disk yet
    bool saveFailed_ = false;    // since the last successful save
    int walFrames_ = 0;
    int batchDepth_ = 0;
    unsigned long long fileDevice_ = 0;  // the file adopted, to notice it deleted or replaced
    unsigned long long fileInode_ = 0;
    bool deferOpenSyncs_ = false;  // open was told OpenSyncs::Later
    bool openSyncsDue_ = false;    // ... and they are still to make
    OpenOutcome outcome_ = OpenOutcome::MemoryOnly;
    std::string movedAside_;
    std::string refusal_;

    // The connection and what it holds are used by one thread at a time: the frame thread
    // in every call, the store's own thread in a checkpoint handed to it.
    mutable std::recursive_mutex fileMutex_;
    std::thread syncer_;
    std::mutex syncMutex_;
    std::condition_variable syncWake_;
    bool ownThread_ = false;
    bool syncDue_ = false;   // a checkpoint handed over and not done yet
    bool syncStop_ = false;  // the store is closing
};

}  // namespace dw

#include "platform/store/SqliteSettingsStore.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.hpp"
#include "engine/PrivateFolder.hpp"
#include "platform/store/DataFolderLock.hpp"
#include "platform/store/SqliteSettingsFile.hpp"

namespace dw {

namespace fs = std::filesystem;

namespace {

// Without checkpoints the log grows by a page or two per write. The game checkpoints at every
// scene load, so reaching this many frames (about 64 MB) means that stopped happening; one
// slow write then beats a log that grows until the disk is full.
constexpr int forcedCheckpointFrames = 16384;

std::string valueCount(size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

// "12 values from <path>" or "no usable backup (<why>)"; call it before the values move on.
std::string describeBackup(const SqliteSettingsFile::Check& backup, const std::string& path) {
    if (backup.ok()) return valueCount(backup.values.size()) + " from " + path;
    return "no usable backup (" + path + ": " + backup.problem + ")";
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& folder, OpenSyncs syncs) {
    if (folder.empty()) {
        // Without a folder a relative file name would land in whatever the current folder is.
        std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(""));
        store->keepInMemory({}, "there is no data folder; this session's progress is kept in memory only");
        return store;
    }
    std::string folderError;
    // A failure here shows up, with its reason, as a lock that cannot be taken.
    makePrivateFolders(folder, folderError);
    std::unique_ptr<DataFolderLock> lock = DataFolderLock::take(folder);
    const std::string path = (fs::path(folder) / fileName).string();
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
    store->folder_ = folder;
    if (!lock->movedAside().empty()) Log::warning("settings store: " + lock->movedAside());
    switch (lock->state()) {
        case DataFolderLock::State::Held:
            break;
        case DataFolderLock::State::Busy:
            // Its file stays closed: nothing this copy does may reach the owner's progress.
            store->outcome_ = OpenOutcome::FolderInUse;
            store->refusal_ = lock->detail();
            Log::error("settings store: " + folder + " is in use by another copy of the game (" + lock->detail() + ")");
            return store;
        case DataFolderLock::State::Failed:
            // Without the lock nobody can tell whether another copy is playing on this folder,
            // and two copies overwrite each other's stars: the same stop as a lock held.
            store->outcome_ = OpenOutcome::LockFailed;
            store->refusal_ = folderError.empty() ? lock->detail() : folderError;
            Log::error("settings store: cannot lock " + folder + " (" + store->refusal_ +
                       "); the game does not start on it");
            return store;
        case DataFolderLock::State::ReadOnly:
            // Nothing can be saved here by this copy or another: what the file holds is read
            // and the session is kept in memory.
            store->loadWithoutWriting(lock->detail());
            return store;
    }
    store->lock_ = std::move(lock);
    store->deferOpenSyncs_ = syncs == OpenSyncs::Later;
    store->start();
    return store;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::openFile(const std::string& path) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
    store->start();
    return store;
}

std::string SqliteSettingsStore::backupPathFor(const std::string& path) { return path + ".bak"; }

SqliteSettingsStore::SqliteSettingsStore(std::string path) : path_(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    // A checkpoint under way ends first: it holds the connection.
    stopSyncThread();
    // The last writes come after the backup of the file as found, as every other write does.
    if (db_ && unsavedChanges() > 0) finishOpening();
    if (db_ && !saveUnsaved()) {
        Log::error("settings store: closing " + path_ + " with " + std::to_string(unsavedChanges()) +
                   " unsaved changes; they are lost");
    }
    closeDatabase();
}

void SqliteSettingsStore::start() {
    std::error_code ec;
    fs::file_status status = fs::status(path_, ec);
    // A FIFO, device or looping link in place of the journal or the log pair would block or
    // mislead SQLite's open. Such a thing holds no journal or log, so it goes aside and the
    // file opens as it is.
    std::string moved, error;
    if (!SqliteSettingsFile::moveIrregularCompanionsAside(path_, moved, error)) {
        SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPathFor(path_));
        const std::string fromBackup = describeBackup(backup, backupPathFor(path_));
        keepInMemory(backup.ok() ? std::move(backup.values) : Values{},
                     error + "; this session's progress is kept in memory only (" + fromBackup + ")");
        return;
    }
    if (!moved.empty()) Log::warning("settings store: " + moved);
    switch (status.type()) {
        case fs::file_type::not_found:
            startWithoutFile();
            break;
        case fs::file_type::regular:
            openExisting();
            break;
        case fs::file_type::directory:
            recoverDamaged("a directory is in its place");
            break;
        case fs::file_type::none:
        case fs::file_type::unknown:
            if (std::string loop = SqliteSettingsFile::notRegular(path_); !loop.empty()) {
                recoverDamaged(loop);
                break;
            }
            keepInMemory({}, "cannot reach " + path_ + " (" + ec.message() +
                                 "); this session's progress is kept in memory only");
            break;
        default:
            recoverDamaged(SqliteSettingsFile::notRegular(path_));
            break;
    }
    // The backup is of what was found, before this session writes anything.
    if (db_ && deferOpenSyncs_) {
        openSyncsDue_ = true;
    } else if (db_) {
        refreshBackup();
    }
}

void SqliteSettingsStore::finishOpening() {
    std::lock_guard hold(fileMutex_);
    if (!openSyncsDue_) return;
    openSyncsDue_ = false;
    if (!db_) return;
    primeLog();
    refreshBackup();
}

void SqliteSettingsStore::openExisting() {
    SqliteSettingsFile::Check check = SqliteSettingsFile::openWritable(path_);
    if (check.ok()) {
        size_t count = check.values.size();
        std::string error;
        const std::string repaired = check.repaired;
        if (!adopt(check, error)) {
            keepInMemory(std::move(check.values),
                         "cannot use " + path_ + ": " + error + "; this session's progress is kept in memory only");
            return;
        }
        outcome_ = OpenOutcome::Opened;
        if (!repaired.empty()) {
            restoreMissingFromBackup(repaired);
            return;
        }
        Log::line("settings store: opened " + path_ + " (" + valueCount(count) + ")");
        return;
    }
    if (check.damaged) {
        recoverDamaged(check.problem);
        return;
    }
    // Not damaged but not writable: a read-only folder or file, a full or failing disk, a lock.
    // If the file still reads, it is sound and stays untouched.
    SqliteSettingsFile::Check readable = SqliteSettingsFile::readOnly(path_);
    if (readable.ok()) {
        size_t count = readable.values.size();
        keepInMemory(std::move(readable.values), "cannot write " + path_ + " (" + check.problem +
                                                     "); this session's progress is kept in memory only (" +
                                                     valueCount(count) + " loaded from it)");
        return;
    }
    if (readable.damaged || (check.code & 0xff) == SQLITE_CANTOPEN) {
        recoverDamaged(readable.damaged ? readable.problem : "it cannot be opened (" + check.problem + ")");
        return;
    }
    SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPathFor(path_));
    const std::string fromBackup = describeBackup(backup, backupPathFor(path_));
    keepInMemory(backup.ok() ? std::move(backup.values) : Values{},
                 "cannot use " + path_ + " (" + check.problem +
                     "); it stays where it is and this session's progress is kept in memory only (" + fromBackup + ")");
}

void SqliteSettingsStore::startWithoutFile() {
    const std::string backupPath = backupPathFor(path_);
    SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPath);
    const std::string fromBackup = backup.ok() ? describeBackup(backup, backupPath) : "nothing saved before";
    Values values = backup.ok() ? std::move(backup.values) : Values{};
    size_t count = values.size();
    std::string error;
    // Log files without their database belong to a file that is gone; left in place they
    // would be replayed into the new one.
    if (!SqliteSettingsFile::moveAside(path_, movedAside_, error) ||
        !SqliteSettingsFile::create(path_, values, error)) {
        keepInMemory(std::move(values), "cannot create " + path_ + " (" + error +
                                            "); this session's progress is kept in memory only (" + fromBackup + ")");
        return;
    }
    SqliteSettingsFile::Check check = SqliteSettingsFile::openWritable(path_);
    if (!check.ok() || !adopt(check, error)) {
        keepInMemory(std::move(values), "cannot open the new " + path_ + " (" + (check.ok() ? error : check.problem) +
                                            "); this session's progress is kept in memory only");
        return;
    }
    std::string leftovers = movedAside_.empty() ? "" : "; moved its leftover log files to " + movedAside_ + "-wal/-shm";
    if (backup.ok()) {
        outcome_ = OpenOutcome::RestoredFromBackup;
        Log::warning("settings store: " + path_ + " was missing; restored " + valueCount(count) + " from " +
                     backupPath + leftovers);
    } else {
        outcome_ = OpenOutcome::Created;
        if (movedAside_.empty()) {
            Log::line("settings store: created " + path_);
        } else {
            Log::warning("settings store: created " + path_ + leftovers);
        }
    }
}

void SqliteSettingsStore::recoverDamaged(const std::string& problem) {
    const std::string backupPath = backupPathFor(path_);
    SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPath);
    const std::string fromBackup = describeBackup(backup, backupPath);
    Values values = backup.ok() ? std::move(backup.values) : Values{};
    std::string error;
    if (!SqliteSettingsFile::moveAside(path_, movedAside_, error)) {
        keepInMemory(std::move(values),
                     "cannot use " + path_ + ": " + problem + "; " + error +
                         ", so it stays where it is and this session's progress is kept in memory only (" + fromBackup +
                         ")");
        return;
    }
    const std::string what = "cannot use " + path_ + ": " + problem + "; moved it aside to " + movedAside_ + "; " +
                             (backup.ok() ? "restored " : "") + fromBackup;
    SqliteSettingsFile::Check check;
    if (!SqliteSettingsFile::create(path_, values, error) || !(check = SqliteSettingsFile::openWritable(path_)).ok() ||
        !adopt(check, error)) {
        keepInMemory(std::move(values), what + "; cannot make a new file (" +
                                            (check.problem.empty() ? error : check.problem) +
                                            "), so this session's progress is kept in memory only");
        return;
    }
    outcome_ = backup.ok() ? OpenOutcome::RestoredFromBackup : OpenOutcome::StartedFresh;
    Log::error("settings store: " + what);
}

// After a rebuilt index the rows are sound, but a row whose key was the damaged part now
// carries a key nobody asks for, and its real key reads as missing. The backup, refreshed at
// every clean checkpoint, gives such keys back.
void SqliteSettingsStore::restoreMissingFromBackup(const std::string& problem) {
    const std::string backupPath = backupPathFor(path_);
    SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPath);
    size_t restored = 0;
    for (auto& [key, value] : backup.values) {
        if (values_.count(key)) continue;
        values_[key] = value;
        unsaved_.insert(key);
        ++restored;
    }
    if (restored > 0) saveUnsaved();
    outcome_ = OpenOutcome::Repaired;
    std::string fromBackup = backup.ok() ? "; restored " + valueCount(restored) + " missing from it from " + backupPath
                                         : "; " + describeBackup(backup, backupPath);
    Log::warning("settings store: repaired " + path_ + ": " + problem + "; rebuilt its indexes" + fromBackup);
}

void SqliteSettingsStore::keepInMemory(Values values, const std::string& message) {
    closeDatabase();
    values_ = std::move(values);
    outcome_ = OpenOutcome::MemoryOnly;
    Log::error("settings store: " + message);
}

void SqliteSettingsStore::loadWithoutWriting(const std::string& why) {
    SqliteSettingsFile::Check file = SqliteSettingsFile::readOnly(path_);
    if (file.ok()) {
        size_t count = file.values.size();
        keepInMemory(std::move(file.values), "cannot write in " + folder_ + " (" + why +
                                                 "); this session's progress is kept in memory only (" +
                                                 valueCount(count) + " loaded from " + path_ + ")");
        return;
    }
    SqliteSettingsFile::Check backup = SqliteSettingsFile::readOnly(backupPathFor(path_));
    const std::string fromBackup = describeBackup(backup, backupPathFor(path_));
    keepInMemory(backup.ok() ? std::move(backup.values) : Values{},
                 "cannot write in " + folder_ + " (" + why + "); this session's progress is kept in memory only (" +
                     path_ + ": " + file.problem + "; " + fromBackup + ")");
}

bool SqliteSettingsStore::adopt(SqliteSettingsFile::Check& check, std::string& error) {
    db_ = check.db;
    check.db = nullptr;
    // Our hook replaces SQLite's automatic checkpoint, which would otherwise run inside
    // whichever write happens to cross a thousand log frames.
    sqlite3_wal_hook(db_, &SqliteSettingsStore::onWalCommit, this);
    if (!prepareStatements(error)) {
        closeDatabase();
        return false;
    }
    values_ = std::move(check.values);
    rememberFile();
    // Made later, with the backup, when open was told so (finishOpening).
    if (!deferOpenSyncs_) primeLog();
    return true;
}

bool SqliteSettingsStore::prepareStatements(std::string& error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_,
         "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&clear_, "DELETE FROM settings"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&prime_, "PRAGMA user_version=1"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SqliteSettingsStore::closeDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &clear_, &begin_, &commit_, &rollback_, &prime_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteSettingsStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

int SqliteSettingsStore::getInt(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void SqliteSettingsStore::setInt(const std::string& key, int value) {
    std::lock_guard hold(fileMutex_);
    values_[key] = value;
    if (!db_) return;
    if (batchDepth_ > 0) {
        unsaved_.insert(key);
        return;
    }
    finishOpening();
    if (!fileStillThere()) {
        unsaved_.insert(key);
        remakeFile();
        return;
    }
    if (unsaved_.empty() && !clearUnsaved_) {
        std::string error;
        if (writeOne(key, value, error)) {
            checkpointIfLogIsHuge();
            return;
        }
        rollbackIfOpen();
        unsaved_.insert(key);
        saveFailed_ = true;
        Log::error("settings store: could not save " + key + "=" + std::to_string(value) + " (" + error +
                   "); it stays in memory and is saved with the next write or checkpoint");
        return;
    }
    unsaved_.insert(key);
    saveUnsaved();
}

// The new keys join the writes that wait for a commit: the next write carries them in its
// transaction, and a checkpoint (the scene load's, after the screen is up) saves them at the
// latest.
void SqliteSettingsStore::setDefault(const std::string& key, int value) {
    if (values_.try_emplace(key, value).second && db_) unsaved_.insert(key);
}

void SqliteSettingsStore::beginBatch() { ++batchDepth_; }

void SqliteSettingsStore::endBatch() {
    {
        std::lock_guard hold(fileMutex_);
        if (batchDepth_ == 0 || --batchDepth_ > 0 || !db_) return;
        if (!openFileStillThere()) return;
        saveUnsaved();
    }
    // A batch is an outcome the player earned (a level won, lost or left): its syncs start
    // now on the store's own thread, so it is on the disk before the next scene is shown
    // (the frame thread waits for them there, and has nearly always nothing left to wait for).
    if (ownThread_) startSyncs();
}

void SqliteSettingsStore::deleteAll() {
    std::lock_guard hold(fileMutex_);
    values_.clear();
    unsaved_.clear();
    if (!db_) return;
    finishOpening();
    clearUnsaved_ = true;
    if (!fileStillThere()) {
        remakeFile();
        return;
    }
    // Otherwise a later restore would hand back the progress the player chose to erase.
    if (saveUnsaved()) refreshBackup();
}

void SqliteSettingsStore::checkpoint() {
    std::lock_guard hold(fileMutex_);
    if (!db_) return;
    if (!openFileStillThere()) return;
    saveUnsaved();
    // On the calling thread: at pause and quit the point is that the data is on the disk
    // when this returns (the system may end the process right after).
    syncAndBackUp();
}

// After a scene load: the commit of what is unsaved here (an append to the log), the syncs
// on the store's own thread, on the same connection, so nothing competes for the log's
// write lock; a write meanwhile waits for them. The frame thread waits for the disk only
// when it asks (waitForCheckpoint, at the next scene load) or writes before they are done.
void SqliteSettingsStore::checkpointSoon() {
    if (!ownThread_) {
        checkpoint();
        return;
    }
    {
        std::lock_guard hold(fileMutex_);
        if (!db_) return;
        if (!openFileStillThere()) return;
        saveUnsaved();
    }
    startSyncs();
}

void SqliteSettingsStore::startSyncs() {
    std::lock_guard sync(syncMutex_);
    if (!syncer_.joinable()) syncer_ = std::thread([this] { syncThread(); });
    syncDue_ = true;
    syncWake_.notify_all();
}

void SqliteSettingsStore::waitForCheckpoint() {
    std::unique_lock sync(syncMutex_);
    syncWake_.wait(sync, [this] { return !syncDue_; });
}

void SqliteSettingsStore::syncThread() {
    std::unique_lock sync(syncMutex_);
    while (true) {
        syncWake_.wait(sync, [this] { return syncDue_ || syncStop_; });
        if (!syncDue_) return;
        sync.unlock();
        {
            std::lock_guard hold(fileMutex_);
            if (db_) syncAndBackUp();
        }
        sync.lock();
        syncDue_ = false;
        syncWake_.notify_all();
    }
}

void SqliteSettingsStore::stopSyncThread() {
    {
        std::lock_guard sync(syncMutex_);
        syncStop_ = true;
        syncWake_.notify_all();
    }
    if (syncer_.joinable()) syncer_.join();
}

void SqliteSettingsStore::syncAndBackUp() {
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::error("settings store: checkpoint of " + path_ + " failed (" + sqlite3_errmsg(db_) +
                   "); what was saved stays in the write-ahead log until the next checkpoint");
        return;
    }
    walFrames_ = 0;
    primeLog();
    // A clean checkpoint (scene load, pause, quit) is the point a recovery goes back to.
    std::string problem;
    if (!SqliteSettingsFile::passesCheck(db_, problem)) {
        Log::error("settings store: " + path_ + " fails its check (" + problem +
                   "); the backup stays as it was at the last good checkpoint");
        return;
    }
    refreshBackup();
}

void SqliteSettingsStore::rememberFile() {
    struct stat info {};
    fileDevice_ = fileInode_ = 0;
    if (::stat(path_.c_str(), &info) != 0) return;
    fileDevice_ = static_cast<unsigned long long>(info.st_dev);
    fileInode_ = static_cast<unsigned long long>(info.st_ino);
}

// SQLite keeps writing to a file that was deleted, or whose folder was, and every commit
// "succeeds" into an inode nobody will ever open again. One stat before a write tells.
// Finishes an open left for later and finds the file where it was opened. A file or folder
// deleted while the game ran is made again with everything held here, and false then says
// that nothing more is to be written this time.
bool SqliteSettingsStore::openFileStillThere() {
    finishOpening();
    if (fileStillThere()) return true;
    remakeFile();
    return false;
}

bool SqliteSettingsStore::fileStillThere() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return errno != ENOENT && errno != ENOTDIR;
    return static_cast<unsigned long long>(info.st_dev) == fileDevice_ &&
           static_cast<unsigned long long>(info.st_ino) == fileInode_;
}

// Everything this session holds goes into a new file at the old place (the folder made
// again if it went too), so the deletion costs nothing that was earned.
void SqliteSettingsStore::remakeFile() {
    closeDatabase();
    const std::string folder = folder_.empty() ? fs::path(path_).parent_path().string() : folder_;
    std::error_code ec;
    const std::string gone = !folder.empty() && !fs::exists(folder, ec) ? "the data folder " + folder : path_;
    const size_t count = values_.size();
    std::string error;
    if (!folder.empty() && !makePrivateFolders(folder, error)) {
        const std::string message = path_ + " is gone and " + error + "; this session's progress (" +
                                    valueCount(count) + ") is kept in memory only";
        keepInMemory(std::move(values_), message);
        return;
    }
    if (lock_ && !lock_->inPlace(folder_)) {
        // The lock went with the old folder: the new one is taken before anything is written,
        // or another copy started meanwhile could be overwritten.
        lock_ = DataFolderLock::take(folder_);
        if (lock_->state() != DataFolderLock::State::Held) {
            const std::string message = gone + " was deleted while the game ran and its lock cannot be taken again (" +
                                        lock_->detail() + "); this session's progress is kept in memory only";
            keepInMemory(std::move(values_), message);
            return;
        }
    }
    SqliteSettingsFile::Check check;
    Values copy = values_;
    if (!SqliteSettingsFile::moveAside(path_, movedAside_, error) || !SqliteSettingsFile::create(path_, copy, error) ||
        !(check = SqliteSettingsFile::openWritable(path_)).ok() || !adopt(check, error)) {
        keepInMemory(std::move(copy), gone + " was deleted while the game ran and cannot be made again (" +
                                          (check.problem.empty() ? error : check.problem) +
                                          "); this session's progress is kept in memory only");
        return;
    }
    unsaved_.clear();
    clearUnsaved_ = false;
    saveFailed_ = false;
    walFrames_ = 0;
    Log::error("settings store: " + gone + " was deleted while the game ran; made " + path_ + " again with the " +
               valueCount(count) + " this session holds");
    refreshBackup();
}

size_t SqliteSettingsStore::unsavedChanges() const { return unsaved_.size() + (clearUnsaved_ ? 1 : 0); }

bool SqliteSettingsStore::writeOne(const std::string& key, int value, std::string& error) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    return run(upsert_, error);
}

bool SqliteSettingsStore::run(sqlite3_stmt* statement, std::string& error) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    return ok;
}

bool SqliteSettingsStore::saveUnsaved() {
    if (unsaved_.empty() && !clearUnsaved_) return true;
    std::string error;
    bool ok = run(begin_, error) && (!clearUnsaved_ || run(clear_, error));
    for (auto key = unsaved_.begin(); ok && key != unsaved_.end(); ++key) {
        auto value = values_.find(*key);
        ok = value == values_.end() || writeOne(*key, value->second, error);
    }
    ok = ok && run(commit_, error);
    if (!ok) {
        rollbackIfOpen();
        std::string what = clearUnsaved_ ? "the reset of all values" : "";
        if (!unsaved_.empty()) what += (what.empty() ? "" : " and ") + valueCount(unsaved_.size());
        Log::error("settings store: could not save " + what + " (" + error +
                   "); kept in memory and saved with the next write or checkpoint");
        saveFailed_ = true;
        return false;
    }
    if (saveFailed_) {
        Log::line("settings store: saved " + std::to_string(unsavedChanges()) +
                  " changes that earlier writes could not");
    }
    saveFailed_ = false;
    unsaved_.clear();
    clearUnsaved_ = false;
    checkpointIfLogIsHuge();
    return true;
}

void SqliteSettingsStore::rollbackIfOpen() {
    // SQLite rolls back by itself after most I/O errors; a failed COMMIT leaves it open.
    if (sqlite3_get_autocommit(db_)) return;
    std::string error;
    if (!run(rollback_, error)) Log::error("settings store: rollback failed (" + error + ")");
}

void SqliteSettingsStore::primeLog() {
    // The first frame written to an empty log comes with the log header and an fsync of it.
    // Writing a no-op frame here puts that fsync inside open or checkpoint, not inside a
    // setInt on the frame thread.
    std::string error;
    if (!run(prime_, error)) {
        rollbackIfOpen();
        Log::warning("settings store: could not start the write-ahead log (" + error + "); the next write pays for it");
    }
}

void SqliteSettingsStore::refreshBackup() {
    const std::string backupPath = backupPathFor(path_);
    std::string error;
    if (!SqliteSettingsFile::copyTo(db_, backupPath, error)) {
        Log::warning("settings store: could not refresh the backup " + backupPath + " (" + error +
                     "); the previous one stays");
    }
}

void SqliteSettingsStore::checkpointIfLogIsHuge() {
    if (walFrames_ < forcedCheckpointFrames) return;
    Log::warning("settings store: the write-ahead log reached " + std::to_string(walFrames_) +
                 " frames without a checkpoint; checkpointing now");
    checkpoint();
}

int SqliteSettingsStore::onWalCommit(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteSettingsStore*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

}  // namespace dw

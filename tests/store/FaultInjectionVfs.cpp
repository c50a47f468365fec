/*
 * Wraps SQLite's unix VFS so that a chosen write, sync or truncate call fails. SQLite opens a file
 * through shimOpen, and its later calls on that file arrive at the shim functions, which hand them
 * to the unix file. The three shims that can fail first ask the singleton, which counts the call
 * and compares its number with the plan from failNth. Creating the singleton registers the wrapper
 * as SQLite's default, so that must happen before the connections under test are opened.
 */
#include "tests/store/FaultInjectionVfs.hpp"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace dw {

namespace {

// Our file object: SQLite allocates szOsFile bytes for it, and the unix VFS's own file object
// lives right behind ours in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and the shims cast it back
    // to ShimFile.
    sqlite3_file base;
    // Points into SQLite's own allocation for the file, so it is not freed separately.
    sqlite3_file* real;
    const char* name;  // SQLite keeps the name alive while the file is open
};

sqlite3_vfs* unixVfs = nullptr;
// SQLite keeps a pointer to a registered VFS, so this object needs static storage and must not
// move.
sqlite3_vfs shimVfs;

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

bool shouldFail(FaultInjectionVfs::Call call, sqlite3_file* file) {
    const char* name = reinterpret_cast<ShimFile*>(file)->name;
    // SQLite passes a null name for temporary files, and the name is later added to a std::string,
    // which must not get null.
    return FaultInjectionVfs::instance().shouldFail(call, name ? name : "(temporary)");
}

// A full disk gives the same code for each kind of call. An I/O error gives the extended code of
// the kind, so a failed sync returns SQLITE_IOERR_FSYNC.
int failureCode(FaultInjectionVfs::Call call) {
    if (FaultInjectionVfs::instance().fault() == FaultInjectionVfs::Fault::DiskFull) return SQLITE_FULL;
    switch (call) {
        case FaultInjectionVfs::Call::Write:
            return SQLITE_IOERR_WRITE;
        case FaultInjectionVfs::Call::Sync:
            return SQLITE_IOERR_FSYNC;
        case FaultInjectionVfs::Call::Truncate:
            return SQLITE_IOERR_TRUNCATE;
    }
    return SQLITE_IOERR;
}

int shimClose(sqlite3_file* file) { return realOf(file)->pMethods->xClose(realOf(file)); }

// The unix result goes back unchanged. That matters for SQLITE_IOERR_SHORT_READ, which SQLite
// expects when it reads past the end of a file.
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(file);
    if (!shouldFail(FaultInjectionVfs::Call::Write, file)) {
        return real->pMethods->xWrite(real, buffer, amount, offset);
    }
    // A 4096-byte page leaves its first 2048 bytes in the file while SQLite is told SQLITE_FULL. A
    // single byte has no half to write, and an I/O error writes nothing. The result of the half
    // write does not matter, as the call fails anyway.
    if (FaultInjectionVfs::instance().fault() == FaultInjectionVfs::Fault::DiskFull && amount > 1) {
        // The disk took part of the buffer before it filled up.
        real->pMethods->xWrite(real, buffer, amount / 2, offset);
    }
    return failureCode(FaultInjectionVfs::Call::Write);
}

// When the call fails, the unix truncate is skipped and the file keeps its size.
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (shouldFail(FaultInjectionVfs::Call::Truncate, file)) {
        return failureCode(FaultInjectionVfs::Call::Truncate);
    }
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

// A failed sync skips the real one, but data written earlier stays readable through the system's
// cache. A copy of the file taken afterwards therefore still contains it.
int shimSync(sqlite3_file* file, int flags) {
    if (shouldFail(FaultInjectionVfs::Call::Sync, file)) {
        return failureCode(FaultInjectionVfs::Call::Sync);
    }
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int shimLock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xLock(realOf(file), level); }

int shimUnlock(sqlite3_file* file, int level) { return realOf(file)->pMethods->xUnlock(realOf(file), level); }

int shimCheckReservedLock(sqlite3_file* file, int* out) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}

int shimFileControl(sqlite3_file* file, int op, void* arg) {
    return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}

int shimSectorSize(sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); }

// Passing on the unix answer lets SQLite plan its writes and syncs as it would without the
// wrapper.
int shimDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// Write-ahead logging needs the shared-memory calls. They go past the counters, so work on the
// -shm file does not shift the numbering.
int shimShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
    return realOf(file)->pMethods->xShmMap(realOf(file), page, pageSize, extend, out);
}

int shimShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}

void shimShmBarrier(sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); }

int shimShmUnmap(sqlite3_file* file, int deleteFlag) {
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, out);
}

int shimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
}

// The entries go by position and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory methods and the fetch pair are present.
const sqlite3_io_methods shimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    ShimFile* shim = reinterpret_cast<ShimFile*>(file);
    // One whole ShimFile further on, which is where the size set in the constructor leaves room
    // for the unix file.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->name = name;
    int rc = unixVfs->xOpen(unixVfs, name, shim->real, flags, outFlags);
    // SQLite calls xClose exactly when pMethods is set, failed open or not; mirror the unix
    // file so both agree.
    shim->base.pMethods = shim->real->pMethods ? &shimMethods : nullptr;
    return rc;
}

}  // namespace

// Built on the first call, and C++ runs that construction once even if several threads arrive
// together.
FaultInjectionVfs& FaultInjectionVfs::instance() {
    static FaultInjectionVfs vfs;
    return vfs;
}

FaultInjectionVfs::FaultInjectionVfs() {
    unixVfs = sqlite3_vfs_find("unix");
    // The whole struct is copied below, so it must have the version 3 fields. The process aborts
    // because tests without the wrapper would meet no faults.
    if (!unixVfs || unixVfs->iVersion < 3) {
        std::fprintf(stderr, "fault injection: no unix VFS to wrap\n");
        std::abort();
    }
    // Every call other than xOpen goes straight to the unix VFS, which only ever uses the
    // copied fields (its own pAppData) of the object it is handed.
    shimVfs = *unixVfs;
    shimVfs.zName = "dw-faults";
    // Room for both objects: with 24 bytes for ShimFile and 120 for the unix file, SQLite would
    // allocate 144, and the unix part would begin at byte 24.
    shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + unixVfs->szOsFile;
    shimVfs.pNext = nullptr;
    shimVfs.xOpen = shimOpen;
    // The 1 makes this the default VFS, used by connections that name none.
    if (sqlite3_vfs_register(&shimVfs, 1) != SQLITE_OK) {
        std::fprintf(stderr, "fault injection: cannot register the VFS\n");
        std::abort();
    }
}

// The reset puts the counters at 0, so nth counts from this call on and starts at 1. plannedCall_
// arms the plan and is set last, after the fields that go with it.
void FaultInjectionVfs::failNth(Call call, int nth, Fault fault, bool sticky) {
    reset();
    fault_ = fault;
    sticky_ = sticky;
    plannedIndex_ = nth;
    plannedCall_ = static_cast<int>(call);
}

void FaultInjectionVfs::reset() {
    // Matches no kind of call, so calls are still counted but none fails, which is what a counting
    // run needs.
    plannedCall_ = -1;
    for (auto& count : counts_) count = 0;
    failures_ = 0;
    suspended_ = false;
    std::lock_guard lock(mutex_);
    failedFiles_.clear();
}

// The copy is made while the lock is held, so a call failing on another thread cannot change the
// text halfway.
std::string FaultInjectionVfs::failedFiles() const {
    std::lock_guard lock(mutex_);
    return failedFiles_;
}

int FaultInjectionVfs::count(Call call) const { return counts_[static_cast<int>(call)]; }

bool FaultInjectionVfs::shouldFail(Call call, const char* file) {
    // Comes before the counting, so suspended calls take no number and the plan goes on where it
    // stopped.
    if (suspended_) return false;
    int index = ++counts_[static_cast<int>(call)];
    if (plannedCall_ != static_cast<int>(call)) return false;
    // With nth 3, calls 1 and 2 pass. A single fault fails call 3 alone, a sticky one fails 3, 4
    // and those after it.
    bool fail = sticky_ ? index >= plannedIndex_ : index == plannedIndex_;
    if (fail) {
        ++failures_;
        std::lock_guard lock(mutex_);
        // One entry for each failure, in order, so a file that fails twice is named twice.
        failedFiles_ += std::string(failedFiles_.empty() ? "" : ", ") + file;
    }
    return fail;
}

}  // namespace dw

#pragma once
#include <atomic>
#include <mutex>
#include <string>

namespace dw {

// An SQLite VFS layered over the default unix one, registered as the default, that fails the
// Nth xWrite, xSync or xTruncate the way a full or failing disk does. Disk full writes half
// the buffer before failing (a short write, as ENOSPC leaves it); an I/O error writes nothing.
// SQLite keeps one VFS registry per process, hence one instance.
class FaultInjectionVfs {
public:
    enum class Call { Write, Sync, Truncate };
    enum class Fault { DiskFull, IoError };

    // Registers the VFS on first use.
    static FaultInjectionVfs& instance();

    // Counts calls from now on and fails the `nth` (1-based) call of `call`; with `sticky`,
    // that call and every later one of the same kind fail until reset().
    void failNth(Call call, int nth, Fault fault, bool sticky);
    // Counts from now on; fails nothing.
    void reset();
    // Lets calls through uncounted until resume(), e.g. while a test looks at the files.
    void suspend() { suspended_ = true; }
    void resume() { suspended_ = false; }

    int count(Call call) const;
    int failures() const { return failures_; }

    // The files the failed calls were made on, for test messages.
    std::string failedFiles() const;

    // For the VFS's C callbacks: whether this call on `file` should fail.
    bool shouldFail(Call call, const char* file);
    Fault fault() const { return fault_; }

private:
    FaultInjectionVfs();

    std::atomic<int> counts_[3] = {0, 0, 0};
    std::atomic<int> failures_ = 0;
    std::atomic<bool> suspended_ = false;
    std::atomic<int> plannedCall_ = -1;
    std::atomic<int> plannedIndex_ = 0;
    std::atomic<bool> sticky_ = false;
    std::atomic<Fault> fault_ = Fault::DiskFull;
    mutable std::mutex mutex_;
    std::string failedFiles_;
};

}  // namespace dw

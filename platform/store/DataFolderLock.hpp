#pragma once
#include <memory>
#include <string>

namespace dw {

// One process owns a data folder: two copies of the game on one folder would each keep
// their own progress in memory and overwrite each other's saves. An advisory lock (flock) on
// a file in the folder says who owns it; the system drops it when the owner ends, however
// it ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* fileName = "dapplewick.lock";

    enum class State {
        Held,      // this process owns the folder until the lock is destroyed
        Busy,      // another process owns it
        Failed,    // the lock could not be taken: nobody can tell whether another copy runs
        ReadOnly,  // the folder cannot be written at all, so neither this copy nor another can save there
    };

    // Never null; `state()` says whether the folder is ours. Whatever is not a regular file at
    // the lock's name (a FIFO, a folder, a link) is moved aside first; `movedAside()` says so.
    static std::unique_ptr<DataFolderLock> take(const std::string& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Whether the held lock's file is still the one at its name (it goes with a deleted folder).
    bool inPlace(const std::string& folder) const;
    // For Busy: "process 1234" when the owner wrote its id, else "another process";
    // for Failed and ReadOnly: why the file could not be used.
    const std::string& detail() const { return detail_; }
    // What was moved aside to make room for the lock; empty when nothing was.
    const std::string& movedAside() const { return movedAside_; }

private:
    DataFolderLock() = default;

    int fd_ = -1;
    State state_ = State::Failed;
    std::string detail_;
    std::string movedAside_;
};

}  // namespace dw

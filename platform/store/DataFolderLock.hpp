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
        Held,         // this process owns the folder until the lock is destroyed
        Busy,         // another process owns it
        Unavailable,  // no lock file can be made there (a read-only folder); nobody owns it
    };

    // Never null; `state()` says whether the folder is ours.
    static std::unique_ptr<DataFolderLock> take(const std::string& folder);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // For Busy: "process 1234" when the owner wrote its id, else "another process";
    // for Unavailable: why the file could not be used.
    const std::string& detail() const { return detail_; }

private:
    DataFolderLock() = default;

    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string detail_;
};

}  // namespace dw

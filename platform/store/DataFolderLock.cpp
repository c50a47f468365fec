#include "platform/store/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dw {

namespace {
// The owner's process id, as written by the owner; empty when it cannot be read.
std::string ownerOf(int fd) {
    char text[24] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string id(text, static_cast<size_t>(got));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
    return id;
}
}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::string& folder) {
    std::unique_ptr<DataFolderLock> lock(new DataFolderLock());
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // Non-blocking and never through a link: whatever sits at the name must not stall start-up.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        lock->detail_ = "cannot open " + path + " (" + std::strerror(errno) + ")";
        return lock;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        lock->detail_ = path + " is not a regular file";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            std::string owner = ownerOf(fd);
            lock->state_ = State::Busy;
            lock->detail_ = owner.empty() ? "another process" : "process " + owner;
        } else {
            lock->detail_ = "cannot lock " + path + " (" + std::strerror(error) + ")";
        }
        ::close(fd);
        return lock;
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    // Only a help for the message the second copy shows; the lock works without it.
    bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
    static_cast<void>(noted);
    lock->fd_ = fd;
    lock->state_ = State::Held;
    return lock;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace dw

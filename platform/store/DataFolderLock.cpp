#include "platform/store/DataFolderLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/store/SqliteSettingsFile.hpp"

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

// What lies at the lock's name when it is not a plain file; empty when it is one or absent.
std::string irregular(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        return ::stat(path.c_str(), &target) == 0 ? "a link to another file" : "a link that leads nowhere";
    }
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "a device";
}

bool folderWritable(const std::string& folder, int openError) {
    return openError != EROFS && (openError != EACCES || ::access(folder.c_str(), W_OK) == 0);
}
}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::string& folder) {
    std::unique_ptr<DataFolderLock> lock(new DataFolderLock());
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // A lock taken through a link, or on something that is not a file, would not be the one
    // another copy takes: it goes aside like the store's other companions, and a plain file
    // takes its place.
    if (std::string what = irregular(path); !what.empty()) {
        const std::string target = SqliteSettingsFile::asideName(path);
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            lock->detail_ = path + " is " + what + " and cannot be moved aside (" + std::strerror(errno) + ")";
            return lock;
        }
        lock->movedAside_ = path + " was " + what + "; moved it to " + target;
    }
    // Non-blocking and never through a link: whatever sits at the name must not stall start-up.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        int error = errno;
        lock->state_ = folderWritable(folder, error) ? State::Failed : State::ReadOnly;
        lock->detail_ = "cannot open " + path + " (" + std::strerror(error) + ")";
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

bool DataFolderLock::inPlace(const std::string& folder) const {
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    struct stat held {
    }, named{};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace dw

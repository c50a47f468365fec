/*
 * Opens a file, checks its kind and size through the open descriptor, then reads it in 64 KiB
 * pieces. Checking the descriptor and not the path means the file examined is the one read. On
 * failure `out` is left empty and `error` is set.
 */
#include "engine/BoundedFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dw {

namespace {
// Rounds down: 1536 bytes reads as 1 KiB.
std::string sizeText(unsigned long long bytes) {
    if (bytes >= (1ull << 20)) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1ull << 10)) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string tooLarge(unsigned long long bytes, size_t cap, bool atLeast) {
    return std::string(atLeast ? "more than " : "") + sizeText(bytes) + ", over the limit of " + sizeText(cap);
}

// Owns the descriptor and closes it on every return path; copying is barred so that it is closed
// once.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
}  // namespace

bool readBoundedFile(const std::string& path, size_t cap, std::string& out, std::string& error) {
    out.clear();
    // Non-blocking for the open alone: opening a FIFO nobody writes to would wait for ever.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "it is a directory";
        return false;
    }
    const bool regular = S_ISREG(info.st_mode);
    if (regular && static_cast<unsigned long long>(info.st_size) > cap) {
        error = tooLarge(static_cast<unsigned long long>(info.st_size), cap, false);
        return false;
    }
    // Reads must block again, or a pipe whose writer is slow would fail with EAGAIN instead of
    // waiting.
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (regular) out.reserve(static_cast<size_t>(info.st_size));
    char piece[65536];
    while (true) {
        ssize_t got = ::read(file.get(), piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            out.clear();
            return false;
        }
        if (got == 0) return true;
        // Checked before appending, so `out` never exceeds the cap, even if a regular file grows
        // after fstat. Exactly `cap` bytes is accepted.
        if (out.size() + static_cast<size_t>(got) > cap) {
            error = tooLarge(cap, cap, true);
            out.clear();
            return false;
        }
        out.append(piece, static_cast<size_t>(got));
    }
}

}  // namespace dw

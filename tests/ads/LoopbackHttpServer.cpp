/*
 * Serves HTTP on loopback with one accepting thread and one further thread per connection. The
 * threads poll with a short timeout so that they notice stopping_, and mutex_ guards the set of
 * open descriptors shared with the destructor.
 */
#include "tests/ads/LoopbackHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace dw::test {

namespace {
constexpr int pollMilliseconds = 20;

// A send may take only part of the data, so the rest is retried from the new offset. MSG_NOSIGNAL
// turns a vanished client into an error return instead of a SIGPIPE that would end the test
// process.
bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Answer answer, int status, std::string body)
    : answer_(answer), status_(status), body_(std::move(body)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("test server: no socket");
    // The port stays zero, which lets the system choose a free one; getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Joining the accept thread first guarantees that threads_ no longer grows. The lock must be
    // released before the other joins, because serve() needs it to finish.
    stopping_ = true;
    acceptThread_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : threads_) t.join();
    ::close(listenFd_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, pollMilliseconds) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        openFds_.insert(fd);
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

bool LoopbackHttpServer::readHead(int fd) {
    std::string head;
    char buffer[1024];
    // Searching all the bytes gathered so far finds the blank line even when it is split across
    // two reads.
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, pollMilliseconds) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<size_t>(n));
    }
    return !stopping_;
}

void LoopbackHttpServer::serve(int fd) {
    if (readHead(fd)) {
        ++requests_;
        if (answer_ == Answer::Reply) {
            sendAll(fd, "HTTP/1.1 " + std::to_string(status_) + " Test\r\nContent-Length: " +
                            std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        } else {
            // Silence: hold the connection open, answer nothing, until the test ends.
            char buffer[256];
            while (!stopping_) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, pollMilliseconds) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
            }
        }
    }
    // Erasing and closing under one lock keeps the destructor from shutting down a descriptor
    // number that has already been reused.
    std::lock_guard lock(mutex_);
    openFds_.erase(fd);
    ::close(fd);
}

}  // namespace dw::test

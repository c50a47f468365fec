/*
 * Accepts connections on one thread and serves each on another, where the handler runs after an
 * optional TLS handshake. The accept loop and the serving threads share openFds_ under mutex_,
 * which lets the destructor wake blocked handlers before it joins them.
 */
#include "tests/net/LocalServer.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dw::test {

LocalServer::LocalServer(Handler handler, SSL_CTX* tls) : handler_(std::move(handler)), tls_(tls) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first because close() may overwrite errno. The close is needed here since no
        // destructor runs when a constructor throws.
        std::string why = std::strerror(errno);
        ::close(listenFd_);
        throw std::runtime_error("test server on 127.0.0.1: " + why);
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket listens and port_ is set.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LocalServer::~LocalServer() {
    stopping_.store(true);
    // Once this thread has ended, threads_ and openFds_ gain no more entries, so the loops below
    // miss nobody.
    acceptThread_.join();
    {
        // Wakes handlers blocked in recv or send; each closes its own socket on the way out.
        std::lock_guard lock(mutex_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without the lock, which serve() needs to finish.
    for (std::thread& thread : threads_) thread.join();
    ::close(listenFd_);
}

std::string LocalServer::url(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::acceptLoop() {
    while (!stopping_.load()) {
        pollfd waiting{listenFd_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.fetch_add(1);
        std::lock_guard lock(mutex_);
        openFds_.insert(fd);
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalServer::serve(int fd) {
    SSL* ssl = nullptr;
    bool ready = true;
    if (tls_) {
        ssl = SSL_new(tls_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {
            handshakeFailures_.fetch_add(1);
            ready = false;
        }
    }
    {
        ServerConnection connection(fd, ssl, stopping_);
        if (ready) handler_(connection);
    }
    // Erasing and closing under one lock keeps the destructor from shutting down a number already
    // closed and reused.
    std::lock_guard lock(mutex_);
    openFds_.erase(fd);
    ::close(fd);
}

}  // namespace dw::test

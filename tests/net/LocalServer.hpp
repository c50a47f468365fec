#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

#include "tests/net/ServerConnection.hpp"

namespace dw::test {

// A TCP server on 127.0.0.1 with an ephemeral port, for the web client's tests. Each
// connection runs the handler on a thread of its own, so a handler that hangs holds up
// nobody else. With a TLS context it speaks TLS; a failed handshake is counted and the
// handler is not called.
class LocalServer {
public:
    using Handler = std::function<void(ServerConnection&)>;

    explicit LocalServer(Handler handler, SSL_CTX* tls = nullptr);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    int connections() const { return connections_.load(); }
    int handshakeFailures() const { return handshakeFailures_.load(); }

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    SSL_CTX* tls_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> handshakeFailures_{0};

    std::mutex mutex_;
    std::set<int> openFds_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

}  // namespace dw::test

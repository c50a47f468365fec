#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace dw {

// An HTTP server on 127.0.0.1 (an ephemeral port) for the connectivity probe of the
// reliability runs. It either answers each GET at once with "200 ok", or reads the request
// and never answers, like a server behind a network that drops the reply. Either way it
// counts the connections a client still holds open, so a test sees when the game gives a
// request up. One thread, poll-driven.
class LoopbackServer {
public:
    enum class Answer { Reply, Silence };

    explicit LoopbackServer(Answer answer);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    std::string url() const;
    int accepted() const { return accepted_.load(); }
    // Connections the client has not closed yet.
    int openConnections() const { return open_.load(); }

private:
    void serve();

    Answer answer_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};
    std::thread thread_;
};

}  // namespace dw

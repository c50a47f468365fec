#pragma once
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dw::test {

// A plain HTTP server on 127.0.0.1 with an ephemeral port, for the connectivity probe's
// tests. It either answers every GET with one fixed reply, or reads the request and then
// says nothing until it is stopped, like a server behind a network that drops the answer.
class LoopbackHttpServer {
public:
    enum class Answer { Reply, Silence };

    explicit LoopbackHttpServer(Answer answer, int status = 200, std::string body = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(const std::string& path = "/") const;
    // Requests whose head was read completely.
    int requests() const { return requests_.load(); }

private:
    void acceptLoop();
    void serve(int fd);
    bool readHead(int fd);

    Answer answer_;
    int status_;
    std::string body_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::set<int> openFds_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

}  // namespace dw::test

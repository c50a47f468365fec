/*
 * Runs a small TCP listener on its own thread, which accepts connections, collects what each
 * client sends and, in reply mode, answers once the request headers are complete. The constructor
 * sets up the socket and a wake-up pipe before starting the thread; the destructor writes to that
 * pipe, joins the thread and then closes the descriptors. The connection counters are atomic
 * because the thread updates them while other threads read them.
 */
#include "tests/reliability/LoopbackServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/Log.hpp"

namespace dw {

LoopbackServer::LoopbackServer(Answer answer) : answer_(answer) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The steps run in order and stop at the first failure. The object then keeps listenFd_ at -1,
    // so listening() is false and no thread starts.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 128) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || pipe(wakeFds_) != 0) {
        Log::error(std::string("loopback server: cannot listen on 127.0.0.1: ") + std::strerror(errno));
        if (fd >= 0) close(fd);
        return;
    }
    listenFd_ = fd;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    if (thread_.joinable()) {
        char stop = 1;
        if (write(wakeFds_[1], &stop, 1) != 1) Log::error("loopback server: cannot wake the server thread");
        // Joined before the descriptors are closed, since the thread is still polling them until
        // it returns.
        thread_.join();
    }
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]})
        if (fd >= 0) close(fd);
}

std::string LoopbackServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }

void LoopbackServer::serve() {
    std::map<int, std::string> clients;  // open connection -> what it has sent so far
    for (;;) {
        // Rebuilt on every pass: slot 0 is the wake-up pipe, slot 1 the listener, and clients
        // start at slot 2.
        std::vector<pollfd> watched = {{wakeFds_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (auto& [fd, request] : clients) watched.push_back({fd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            Log::error(std::string("loopback server: poll failed: ") + std::strerror(errno));
            break;
        }
        if (watched[0].revents) break;
        if (watched[1].revents & POLLIN) {
            int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Creates an empty request buffer, which also puts the connection in the next
                // pass's poll list.
                clients[fd];
                ++accepted_;
                ++open_;
            }
        }
        for (size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents) continue;
            int fd = watched[i].fd;
            char buffer[2048];
            ssize_t got = read(fd, buffer, sizeof buffer);
            // Zero is the client's end of file and a negative value a read error; both drop the
            // connection.
            bool closed = got <= 0;
            if (!closed) {
                std::string& request = clients[fd];
                request.append(buffer, static_cast<size_t>(got));
                // A request may arrive in pieces, so the blank line is sought in everything
                // received so far. Silent mode still reads, which is how it notices a client
                // closing.
                if (answer_ == Answer::Reply && request.find("\r\n\r\n") != std::string::npos) {
                    static const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
                    if (write(fd, reply, sizeof reply - 1) < 0) closed = true;
                    // The client closes after the reply; its end of file closes ours.
                }
            }
            if (closed) {
                close(fd);
                clients.erase(fd);
                --open_;
            }
        }
    }
    for (auto& [fd, request] : clients) close(fd);
    open_ = 0;
}

}  // namespace dw

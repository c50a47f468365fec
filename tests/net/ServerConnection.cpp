/*
 * Carries one accepted connection over plain TCP or TLS, chosen by whether ssl_ is set. Handlers
 * read a request head and then reply, wait or reset. The descriptor is not closed here, and the
 * stopping flag is held by reference, so it must outlive the connection.
 */
#include "tests/net/ServerConnection.hpp"

#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace dw::test {

ServerConnection::ServerConnection(int fd, SSL* ssl, const std::atomic<bool>& stopping)
    : fd_(fd), ssl_(ssl), stopping_(stopping) {}

ServerConnection::~ServerConnection() {
    if (ssl_) SSL_free(ssl_);
}

long ServerConnection::receive(char* buffer, int size) {
    if (ssl_) return SSL_read(ssl_, buffer, size);
    return ::recv(fd_, buffer, static_cast<size_t>(size), 0);
}

std::string ServerConnection::readRequest() {
    std::string head;
    char buffer[4096];
    // Searching the whole head finds a blank line split across two reads. Past 65536 bytes the
    // head is returned without one.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        long got = receive(buffer, sizeof buffer);
        if (got <= 0) return {};
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

bool ServerConnection::send(std::string_view data) {
    // Either call may take only part of the data, so the rest is sent again. Empty data succeeds
    // at once, which lets reply send an empty body.
    while (!data.empty()) {
        long sent = ssl_ ? SSL_write(ssl_, data.data(), static_cast<int>(data.size()))
                         : ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool ServerConnection::reply(int status, std::string_view reason, std::string_view body,
                             std::string_view extraHeaders) {
    // Each extra header must bring its own line ending, because the final one here makes the blank
    // line.
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n" +
                       "Content-Length: " + std::to_string(body.size()) + "\r\n" + "Connection: close\r\n" +
                       std::string(extraHeaders) + "\r\n";
    return send(head) && send(body);
}

bool ServerConnection::waitForPeerClose() {
    char buffer[4096];
    while (receive(buffer, sizeof buffer) > 0) {
    }
    return !stopping();
}

// A zero linger time makes the close that follows the handler send RST in place of FIN.
void ServerConnection::reset() {
    linger hard{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

}  // namespace dw::test

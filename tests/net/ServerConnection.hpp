#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include <openssl/ssl.h>

namespace dw::test {

// One connection accepted by LocalServer, plain or TLS. The server's handler decides what the
// client gets: a reply, silence, a trickle, a reset.
class ServerConnection {
public:
    ServerConnection(int fd, SSL* ssl, const std::atomic<bool>& stopping);
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Reads up to the blank line ending the request head; empty when the peer went away.
    std::string readRequest();
    bool send(std::string_view data);
    // Sends a whole reply with Content-Length and Connection: close.
    bool reply(int status, std::string_view reason, std::string_view body, std::string_view extraHeaders = {});
    // Blocks until the client closes (true) or the server stops (false).
    bool waitForPeerClose();
    // Makes the connection end with a TCP reset instead of an orderly close.
    void reset();
    bool stopping() const { return stopping_.load(); }

private:
    long receive(char* buffer, int size);

    int fd_;
    SSL* ssl_;
    const std::atomic<bool>& stopping_;
};

}  // namespace dw::test

/*
 * Reserves a loopback port by binding a socket without ever calling listen, and builds URLs that
 * point at it for as long as the object lives.
 */
#include "tests/ads/UnlistenedPort.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace dw::test {

UnlistenedPort::UnlistenedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still zero, so bind lets the system pick a free one, and
    // getsockname then reads back which it was.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test: cannot bind a port on 127.0.0.1");
    port_ = ntohs(address.sin_port);
}

UnlistenedPort::~UnlistenedPort() {
    if (fd_ >= 0) ::close(fd_);
}

std::string UnlistenedPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace dw::test

#pragma once
#include <string>

namespace dw::test {

// A port bound on 127.0.0.1 but not listening: a connection to it is refused at once.
// Holding the socket keeps anyone else from taking the port meanwhile.
class UnlistenedPort {
public:
    UnlistenedPort();
    ~UnlistenedPort();
    UnlistenedPort(const UnlistenedPort&) = delete;
    UnlistenedPort& operator=(const UnlistenedPort&) = delete;

    std::string url(const std::string& path = "/") const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace dw::test

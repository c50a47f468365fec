#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/net/NetNamespace.hpp"

// The web client's tests only ever talk to 127.0.0.1; a proxy from the environment would
// send them elsewhere. The test server writes to clients that hang up on purpose, so a
// broken pipe must be an error return, not a signal.
int main(int argc, char** argv) {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    std::signal(SIGPIPE, SIG_IGN);

    testing::InitGoogleTest(&argc, argv);

    const std::string childFlag = "--dw-net-child=";
    if (argc >= 2 && std::string(argv[1]).rfind(childFlag, 0) == 0) {
        std::vector<std::string> arguments(argv + 2, argv + argc);
        return dw::test::runNamespaceChild(std::string(argv[1]).substr(childFlag.size()), arguments);
    }
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/Log.hpp"

// The probe's tests only ever talk to 127.0.0.1; a proxy from the environment would send
// them elsewhere. The test server writes to clients that hang up, so a broken pipe must be
// an error return, not a signal.
int main(int argc, char** argv) {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    std::signal(SIGPIPE, SIG_IGN);
    // The panels are built without the generated sprites; their load errors are noise here,
    // and every check reads the log lines back from memory.
    dw::Log::setEchoToStderr(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

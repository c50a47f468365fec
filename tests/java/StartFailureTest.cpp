#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/java/EmbeddedJvm.hpp"

namespace dw {
namespace {

// Its own program: the VM's first start in the process is the one that counts.
TEST(EmbeddedJvmStartFailureTest, MissingClassesStopTheStartWithAClearMessage) {
    EmbeddedJvmOptions options;
    options.classPath = "/nonexistent/dapplewick-classes";
    try {
        EmbeddedJvm::start(options);
        FAIL() << "started without our classes";
    } catch (const std::runtime_error& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("/nonexistent/dapplewick-classes"), std::string::npos) << text;
        EXPECT_NE(text.find("app/dapplewick/GameActivity"), std::string::npos) << text;
    }
    // A VM that failed to start is not started again behind the caller's back.
    EXPECT_THROW(EmbeddedJvm::start(), std::runtime_error);
}

}  // namespace
}  // namespace dw

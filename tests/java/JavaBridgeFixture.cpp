/*
 * Brings the shared VM to a quiet, known state before each test and compares its warning count
 * afterwards.
 */
#include "tests/java/JavaBridgeFixture.hpp"

namespace dw {

void JavaBridgeFixture::SetUp() {
    EmbeddedJvmOptions options;
    options.checkJni = true;
    jvm = &EmbeddedJvm::start(options);
    bridge = std::make_unique<JniBridge>(jvm->vm());
    sdk = std::make_unique<JavaTestSdk>(jvm->vm());
    // Senders and late answers must finish before the reset and the drain, or their messages could
    // land in this test.
    sdk->joinCallbacks();
    sdk->awaitAnswers();
    sdk->reset();
    bridge->takeMessages();
    // Read last, so warnings from the setup itself are not charged to the test.
    warningsAtStart_ = jvm->warningCount();
}

void JavaBridgeFixture::TearDown() {
    EXPECT_EQ(newWarnings(), 0u) << "the checked VM warned; its lines are in the log above";
}

}  // namespace dw

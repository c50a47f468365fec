#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/java/EmbeddedJvm.hpp"
#include "platform/java/JniBridge.hpp"
#include "tests/java/JavaTestSdk.hpp"

namespace dw {

// A bridge on the process's checked VM, with the test SDK reset and the message queue
// empty. Every test that uses it also checks that the VM had nothing to warn about.
class JavaBridgeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    size_t newWarnings() const { return jvm->warningCount() - warningsAtStart_; }

    EmbeddedJvm* jvm = nullptr;
    std::unique_ptr<JniBridge> bridge;
    std::unique_ptr<JavaTestSdk> sdk;

private:
    size_t warningsAtStart_ = 0;
};

}  // namespace dw

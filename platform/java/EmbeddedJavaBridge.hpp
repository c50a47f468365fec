#pragma once
#include <memory>

namespace dw {

class JavaBridge;

// The Android platform on a desktop: an embedded Java VM running our test ad SDK, so the
// ad bridge's requests and the SDK's callbacks run for real. Null (and logged) when no VM
// can be started.
std::unique_ptr<JavaBridge> startEmbeddedJavaBridge();

}  // namespace dw

#include <memory>

#include "engine/JavaBridge.hpp"
#include "engine/Log.hpp"
#include "platform/java/EmbeddedJavaBridge.hpp"

namespace dw {

// A build without the Java bridge (DW_BUILD_JAVA=OFF, as a player's build is): the Android
// platform runs without its ad SDK, just as when no Java VM can be started.
std::unique_ptr<JavaBridge> startEmbeddedJavaBridge() {
    Log::error("this build has no Java bridge (configured with DW_BUILD_JAVA=OFF); ads are off");
    return nullptr;
}

}  // namespace dw

/*
 * An exception from starting the VM or from building the bridge on it stops here, so the caller
 * gets a null bridge and carries on.
 */
#include "platform/java/EmbeddedJavaBridge.hpp"

#include <exception>

#include "engine/JavaBridge.hpp"
#include "engine/Log.hpp"
#include "platform/java/EmbeddedJvm.hpp"
#include "platform/java/JniBridge.hpp"

namespace dw {

std::unique_ptr<JavaBridge> startEmbeddedJavaBridge() {
    try {
        return std::make_unique<JniBridge>(EmbeddedJvm::start().vm());
    } catch (const std::exception& e) {
        Log::error(std::string("the Java VM could not be started; ads are off: ") + e.what());
        return nullptr;
    }
}

}  // namespace dw

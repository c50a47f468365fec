/*
 * Empties the handle before calling the bridge, so a second release does nothing.
 */
#include "engine/JavaRef.hpp"

#include "engine/JavaBridge.hpp"

namespace dw {

void JavaRef::release() noexcept {
    if (raw_ == nullptr) return;
    JavaBridge* bridge = std::exchange(bridge_, nullptr);
    void* raw = std::exchange(raw_, nullptr);
    bridge->releaseRef(raw, label_);
}

}  // namespace dw

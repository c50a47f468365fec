#pragma once
#include <string>
#include <utility>

#include "engine/JavaRef.hpp"

namespace dw {

// A handle on a Java object, as a static field or a call gives it.
class JavaObjectRef final : public JavaRef {
public:
    JavaObjectRef() = default;

private:
    friend class JavaBridge;
    JavaObjectRef(JavaBridge* bridge, void* raw, std::string label) : JavaRef(bridge, raw, std::move(label)) {}
};

}  // namespace dw

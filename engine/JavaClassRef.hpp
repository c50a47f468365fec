#pragma once
#include <string>
#include <utility>

#include "engine/JavaRef.hpp"

namespace dw {

// A handle on a Java class, as findClass gives it.
class JavaClassRef final : public JavaRef {
public:
    JavaClassRef() = default;

private:
    friend class JavaBridge;
    JavaClassRef(JavaBridge* bridge, void* raw, std::string label) : JavaRef(bridge, raw, std::move(label)) {}
};

}  // namespace dw

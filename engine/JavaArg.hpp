#pragma once
#include <string>
#include <utility>

#include "engine/JavaObjectRef.hpp"

namespace dw {

// One argument of a Java call: an object we hold a handle on, or a text that the bridge
// turns into a java.lang.String for the duration of the call.
class JavaArg {
public:
    JavaArg(const JavaObjectRef& object) : object_(&object) {}
    JavaArg(std::string text) : text_(std::move(text)) {}
    JavaArg(const char* text) : text_(text) {}

    bool isObject() const { return object_ != nullptr; }
    const JavaObjectRef& object() const { return *object_; }
    const std::string& text() const { return text_; }

private:
    const JavaObjectRef* object_ = nullptr;
    std::string text_;
};

}  // namespace dw

#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace dw {

// A Java throwable that came back from a bridge call. A missing class, method or field is
// one too (NoClassDefFoundError, NoSuchMethodError, NoSuchFieldError). The bridge has
// already cleared it on the Java side, so the thread can keep calling Java.
class JavaException : public std::runtime_error {
public:
    JavaException(const std::string& doing, std::string javaClass, std::string javaMessage)
        : std::runtime_error(doing + ": " + javaClass + ": " + javaMessage),
          javaClass_(std::move(javaClass)),
          javaMessage_(std::move(javaMessage)) {}

    // The throwable's class name with dots ("java.lang.IllegalStateException").
    const std::string& javaClass() const { return javaClass_; }
    // Its getMessage(), empty when it had none.
    const std::string& javaMessage() const { return javaMessage_; }

private:
    std::string javaClass_;
    std::string javaMessage_;
};

}  // namespace dw

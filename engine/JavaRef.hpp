#pragma once
#include <string>
#include <utility>

namespace dw {

class JavaBridge;

// A handle on one Java reference, owned by the bridge that made it. Move-only: it gives the
// reference back when destroyed or on release(), whichever comes first, so a caller can
// release in the order it wants and still lose nothing when an exception cuts it short.
// Java references belong to the thread that made them: use and release a handle on that
// thread only, and while its bridge is alive.
class JavaRef {
public:
    JavaRef() = default;
    JavaRef(const JavaRef&) = delete;
    JavaRef& operator=(const JavaRef&) = delete;
    JavaRef(JavaRef&& other) noexcept { take(other); }
    JavaRef& operator=(JavaRef&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~JavaRef() { release(); }

    void release() noexcept;

    // A Java null (a static field that holds nothing) or an already released handle.
    bool isNull() const { return raw_ == nullptr; }
    // What the handle refers to, for messages and the release observer: a class name, or
    // "Class.field" / "Class.method()" for the object a field or a call gave.
    const std::string& label() const { return label_; }

protected:
    JavaRef(JavaBridge* bridge, void* raw, std::string label)
        : bridge_(raw ? bridge : nullptr), raw_(raw), label_(std::move(label)) {}

private:
    friend class JavaBridge;

    void take(JavaRef& other) {
        bridge_ = std::exchange(other.bridge_, nullptr);
        raw_ = std::exchange(other.raw_, nullptr);
        label_ = std::move(other.label_);
    }

    JavaBridge* bridge_ = nullptr;
    void* raw_ = nullptr;
    std::string label_;
};

}  // namespace dw

#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace dw {

class JavaBridge;

// A message a Java component sent to the game. The engine delivers `method` (with
// `argument`) to the node named `target`, on the main thread between frames.
struct JavaMessage {
    std::string target;
    std::string method;
    std::string argument;

    friend bool operator==(const JavaMessage&, const JavaMessage&) = default;
};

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

    inline void release() noexcept;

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

class JavaClassRef final : public JavaRef {
public:
    JavaClassRef() = default;

private:
    friend class JavaBridge;
    JavaClassRef(JavaBridge* bridge, void* raw, std::string label) : JavaRef(bridge, raw, std::move(label)) {}
};

class JavaObjectRef final : public JavaRef {
public:
    JavaObjectRef() = default;

private:
    friend class JavaBridge;
    JavaObjectRef(JavaBridge* bridge, void* raw, std::string label) : JavaRef(bridge, raw, std::move(label)) {}
};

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

// The engine's way into Java (the advertising SDK on Android, or the embedded desktop VM
// with our test SDK). Class names use slashes ("com/example/Thing"); signatures are JNI
// signatures ("(Landroid/app/Activity;)V"). Every failure is logged and thrown: a
// JavaException for anything Java threw, std::invalid_argument for a call that does not
// fit its signature or targets a null handle. A thread that is not yet known to Java is
// attached on its first call.
class JavaBridge {
public:
    // Told the label of every reference just before it is given back to Java.
    using ReleaseObserver = std::function<void(const std::string& label)>;

    virtual ~JavaBridge() = default;

    virtual JavaClassRef findClass(const std::string& name) = 0;
    virtual JavaObjectRef getStaticObjectField(const JavaClassRef& cls, const std::string& name,
                                               const std::string& signature) = 0;
    virtual JavaObjectRef callStaticObjectMethod(const JavaClassRef& cls, const std::string& name,
                                                 const std::string& signature,
                                                 const std::vector<JavaArg>& args) = 0;
    // Calls an instance method; whatever it returns is dropped.
    virtual void callVoidMethod(const JavaObjectRef& object, const std::string& name,
                                const std::string& signature, const std::vector<JavaArg>& args) = 0;

    // The messages Java sent since the last call, oldest first. Java may send from any of
    // its threads; the engine takes them on the main thread between frames.
    virtual std::vector<JavaMessage> takeMessages() = 0;

    // Set it before the bridge is used from more than one thread; it is called on the
    // thread that releases, and must not throw.
    void setReleaseObserver(ReleaseObserver observer) { releaseObserver_ = std::move(observer); }

protected:
    JavaClassRef adoptClass(void* raw, std::string label) { return JavaClassRef(this, raw, std::move(label)); }
    JavaObjectRef adoptObject(void* raw, std::string label) { return JavaObjectRef(this, raw, std::move(label)); }
    static void* rawOf(const JavaRef& ref) { return ref.raw_; }

    // Gives one reference back to Java.
    virtual void deleteRef(void* raw) noexcept = 0;

private:
    friend class JavaRef;

    void releaseRef(void* raw, const std::string& label) noexcept {
        if (releaseObserver_) releaseObserver_(label);
        deleteRef(raw);
    }

    ReleaseObserver releaseObserver_;
};

inline void JavaRef::release() noexcept {
    if (raw_ == nullptr) return;
    JavaBridge* bridge = std::exchange(bridge_, nullptr);
    void* raw = std::exchange(raw_, nullptr);
    bridge->releaseRef(raw, label_);
}

}  // namespace dw

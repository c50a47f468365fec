#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/JavaArg.hpp"
#include "engine/JavaClassRef.hpp"
#include "engine/JavaException.hpp"
#include "engine/JavaMessage.hpp"
#include "engine/JavaObjectRef.hpp"
#include "engine/JavaRef.hpp"

namespace dw {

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
                                                 const std::string& signature, const std::vector<JavaArg>& args) = 0;
    // Calls an instance method; whatever it returns is dropped.
    virtual void callVoidMethod(const JavaObjectRef& object, const std::string& name, const std::string& signature,
                                const std::vector<JavaArg>& args) = 0;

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

}  // namespace dw

#pragma once
#include <jni.h>

#include <string>
#include <vector>

#include "engine/JavaBridge.hpp"
#include "platform/java/JniLocalRef.hpp"

namespace dw {

// The JavaBridge over JNI, for the Android host's VM and the embedded desktop VM alike.
// Handles are JNI local references of the calling thread; each call looks its class,
// field or method up again, as the game makes only a few calls per scene. Messages come
// through JavaCallbacks, whose natives must be registered on the VM.
class JniBridge final : public JavaBridge {
public:
    explicit JniBridge(JavaVM* vm);

    JavaClassRef findClass(const std::string& name) override;
    JavaObjectRef getStaticObjectField(const JavaClassRef& cls, const std::string& name,
                                       const std::string& signature) override;
    JavaObjectRef callStaticObjectMethod(const JavaClassRef& cls, const std::string& name, const std::string& signature,
                                         const std::vector<JavaArg>& args) override;
    void callVoidMethod(const JavaObjectRef& object, const std::string& name, const std::string& signature,
                        const std::vector<JavaArg>& args) override;
    std::vector<JavaMessage> takeMessages() override;

    // The calling thread's JNIEnv, attaching the thread on its first use.
    JNIEnv* env() const;

private:
    void deleteRef(void* raw) noexcept override;

    // The arguments as JNI values, checked against the parameter types; strings made for
    // the call are kept alive in `made` until it ends.
    std::vector<jvalue> toJni(JNIEnv* env, const std::string& doing, const std::vector<std::string>& parameters,
                              const std::vector<JavaArg>& args, std::vector<JniLocalRef>& made);

    JavaVM* vm_;
};

}  // namespace dw

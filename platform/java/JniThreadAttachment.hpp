#pragma once
#include <jni.h>

namespace dw {

// A native thread must be attached to the VM before it may call Java, and detached before
// it ends (the VM keeps a Java thread object for it until then). currentEnv attaches a
// thread on its first use and arranges the detach for when the thread exits.
class JniThreadAttachment {
public:
    // This thread's JNIEnv; throws std::runtime_error (logged) when the VM refuses it.
    static JNIEnv* currentEnv(JavaVM* vm);
    // For a thread the VM already knows but which must leave it when it ends: the thread
    // that created the VM, when that is not the process's main thread.
    static void detachAtThreadExit(JavaVM* vm);
};

}  // namespace dw

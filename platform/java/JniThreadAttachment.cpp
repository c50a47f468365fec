/*
 * Gives the calling thread its JNIEnv, attaching the thread if the VM does not know it yet. A
 * thread attached here is noted in a thread-local Detacher, whose destructor detaches it as the
 * thread ends.
 */
#include "platform/java/JniThreadAttachment.hpp"

#include <stdexcept>
#include <string>

#include "engine/Log.hpp"

namespace dw {

namespace {
struct Detacher {
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};

Detacher& threadDetacher() {
    thread_local Detacher detacher;
    return detacher;
}
}  // namespace

JNIEnv* JniThreadAttachment::currentEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    // No detach is arranged on this path: the thread may be one of Java's own, or one whose
    // Detacher is already set.
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        std::string text = "Java bridge: the VM does not offer JNI 1.8 (status " + std::to_string(status) + ")";
        Log::error(text);
        throw std::runtime_error(text);
    }
    char name[] = "dapplewick-native";
    JavaVMAttachArgs args{JNI_VERSION_1_8, name, nullptr};
    // A daemon, so a thread we forget to end never keeps the VM from shutting down.
    status = vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK || env == nullptr) {
        std::string text = "Java bridge: could not attach a thread to the VM (status " + std::to_string(status) + ")";
        Log::error(text);
        throw std::runtime_error(text);
    }
    // Only after a successful attach, so a refused thread is not detached later.
    detachAtThreadExit(vm);
    return env;
}

void JniThreadAttachment::detachAtThreadExit(JavaVM* vm) { threadDetacher().vm = vm; }

}  // namespace dw

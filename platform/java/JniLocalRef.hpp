#pragma once
#include <jni.h>

namespace dw {

// Owns one JNI local reference of the current thread and deletes it when it goes, so the
// short-lived references inside a bridge call (a method's class, a temporary string) never
// pile up in a thread that has no Java frame to drop them.
class JniLocalRef {
public:
    JniLocalRef() = default;
    JniLocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef(JniLocalRef&& other) noexcept;
    JniLocalRef& operator=(JniLocalRef&& other) noexcept;
    ~JniLocalRef() { reset(); }

    jobject get() const { return ref_; }
    // Hands the reference to the caller, who deletes it from then on.
    jobject release();
    void reset();

private:
    JNIEnv* env_ = nullptr;
    jobject ref_ = nullptr;
};

}  // namespace dw

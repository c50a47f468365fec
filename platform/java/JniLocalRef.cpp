/*
 * Passes a JNI local reference between owners, emptying the source so that it is deleted once.
 */
#include "platform/java/JniLocalRef.hpp"

#include <utility>

namespace dw {

JniLocalRef::JniLocalRef(JniLocalRef&& other) noexcept
    : env_(std::exchange(other.env_, nullptr)), ref_(std::exchange(other.ref_, nullptr)) {}

JniLocalRef& JniLocalRef::operator=(JniLocalRef&& other) noexcept {
    if (this != &other) {
        // The reference held so far must go before its pointer and JNIEnv are overwritten, or
        // nothing could delete it.
        reset();
        env_ = std::exchange(other.env_, nullptr);
        ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
}

jobject JniLocalRef::release() {
    env_ = nullptr;
    return std::exchange(ref_, nullptr);
}

void JniLocalRef::reset() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
    ref_ = nullptr;
    env_ = nullptr;
}

}  // namespace dw

#pragma once
#include <jni.h>

#include <string>

namespace dw {

// Turns a pending Java exception into a C++ one. Every JNI call that can throw is followed
// by throwIfPending: Java must hear that we looked (the checked VM warns otherwise), and
// the thread cannot call Java again until the exception is cleared.
class JavaExceptionReader {
public:
    // If Java has an exception pending: clears it, logs it and throws it as a JavaException
    // whose text starts with `doing` ("calling ADManager.video").
    static void throwIfPending(JNIEnv* env, const std::string& doing);

private:
    static std::string className(JNIEnv* env, jthrowable thrown);
    static std::string message(JNIEnv* env, jthrowable thrown);
};

}  // namespace dw

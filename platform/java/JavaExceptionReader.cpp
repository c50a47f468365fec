#include "platform/java/JavaExceptionReader.hpp"

#include "engine/JavaBridge.hpp"
#include "engine/Log.hpp"
#include "platform/java/JniLocalRef.hpp"
#include "platform/java/JniStrings.hpp"

namespace dw {

namespace {
// Asking a throwable about itself can throw again (out of memory); that second exception
// is dropped so the first one is the one reported.
bool clearIfPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Calls a no-argument String method of `object`; `ok` tells whether the call worked.
std::string callStringMethod(JNIEnv* env, jobject object, jclass cls, const char* name, bool& ok) {
    ok = false;
    jmethodID method = env->GetMethodID(cls, name, "()Ljava/lang/String;");
    if (clearIfPending(env) || method == nullptr) return {};
    JniLocalRef result(env, env->CallObjectMethod(object, method));
    if (clearIfPending(env)) return {};
    std::u16string utf16;
    if (result.get() != nullptr) {
        auto text = static_cast<jstring>(result.get());
        jsize length = env->GetStringLength(text);
        utf16.resize(static_cast<size_t>(length));
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
        if (clearIfPending(env)) return {};
    }
    ok = true;
    return JniStrings::utf16ToUtf8(utf16);
}
}  // namespace

void JavaExceptionReader::throwIfPending(JNIEnv* env, const std::string& doing) {
    if (!env->ExceptionCheck()) return;
    JniLocalRef thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    auto throwable = static_cast<jthrowable>(thrown.get());
    std::string javaClass = className(env, throwable);
    std::string javaMessage = message(env, throwable);
    thrown.reset();
    JavaException error(doing, javaClass, javaMessage);
    Log::error(std::string("Java bridge: ") + error.what());
    throw error;
}

std::string JavaExceptionReader::className(JNIEnv* env, jthrowable thrown) {
    JniLocalRef thrownClass(env, env->GetObjectClass(thrown));
    JniLocalRef classClass(env, env->FindClass("java/lang/Class"));
    if (clearIfPending(env) || classClass.get() == nullptr) return "(unknown throwable)";
    // Class.getName() is an instance method of java.lang.Class, called on the throwable's class.
    bool ok = false;
    std::string name = callStringMethod(env, thrownClass.get(), static_cast<jclass>(classClass.get()), "getName", ok);
    return ok ? name : "(unknown throwable)";
}

std::string JavaExceptionReader::message(JNIEnv* env, jthrowable thrown) {
    JniLocalRef thrownClass(env, env->GetObjectClass(thrown));
    bool ok = false;
    std::string text = callStringMethod(env, thrown, static_cast<jclass>(thrownClass.get()), "getMessage", ok);
    return ok ? text : "(message unreadable)";
}

}  // namespace dw

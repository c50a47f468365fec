/*
 * Drives the Java test SDK through raw JNI calls. Methods that return nothing to C++ share
 * callStatic, while takeCalls and vmThreadCount make their own calls because they need a result.
 * After each step that can throw in Java, a pending exception is turned into a C++ one that names
 * the control in use.
 */
#include "tests/java/JavaTestSdk.hpp"

#include "platform/java/JavaExceptionReader.hpp"
#include "platform/java/JniLocalRef.hpp"
#include "platform/java/JniStrings.hpp"
#include "platform/java/JniThreadAttachment.hpp"

namespace dw {

namespace {
constexpr const char* sdkClass = "com/korvalo/ad/ADManager";
}

// Looked up for each call and not stored, because a JNIEnv is valid only on its own thread.
JNIEnv* JavaTestSdk::env() { return JniThreadAttachment::currentEnv(vm_); }

// The checks between steps matter: a failed lookup leaves a null class or method and a pending
// exception, and JNI allows few calls while one is pending. args may be null when the signature
// takes no parameters.
void JavaTestSdk::callStatic(const char* cls, const char* name, const char* signature, const jvalue* args) {
    JNIEnv* e = env();
    std::string doing = std::string("test SDK ") + name;
    JniLocalRef found(e, e->FindClass(cls));
    JavaExceptionReader::throwIfPending(e, doing);
    jmethodID method = e->GetStaticMethodID(static_cast<jclass>(found.get()), name, signature);
    JavaExceptionReader::throwIfPending(e, doing);
    e->CallStaticVoidMethodA(static_cast<jclass>(found.get()), method, args);
    JavaExceptionReader::throwIfPending(e, doing);
}

std::vector<std::string> JavaTestSdk::takeCalls() {
    JNIEnv* e = env();
    JniLocalRef found(e, e->FindClass(sdkClass));
    JavaExceptionReader::throwIfPending(e, "test SDK takeCalls");
    auto cls = static_cast<jclass>(found.get());
    jmethodID method = e->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;");
    JavaExceptionReader::throwIfPending(e, "test SDK takeCalls");
    JniLocalRef array(e, e->CallStaticObjectMethod(cls, method));
    JavaExceptionReader::throwIfPending(e, "test SDK takeCalls");
    auto calls = static_cast<jobjectArray>(array.get());
    std::vector<std::string> result;
    jsize count = e->GetArrayLength(calls);
    for (jsize i = 0; i < count; ++i) {
        // The reference ends with each pass, so a long list does not pile up local references.
        // Sixteen ad requests already record 32 entries, two for each request.
        JniLocalRef item(e, e->GetObjectArrayElement(calls, i));
        JavaExceptionReader::throwIfPending(e, "test SDK takeCalls");
        result.push_back(JniStrings::toUtf8(e, static_cast<jstring>(item.get())));
    }
    return result;
}

void JavaTestSdk::failOn(const std::string& method, const std::string& message) {
    JNIEnv* e = env();
    // An empty method name crosses as a Java null, not as an empty string.
    JniLocalRef name(e, method.empty() ? nullptr : JniStrings::toJava(e, method));
    JniLocalRef text(e, JniStrings::toJava(e, message));
    jvalue args[2];
    // args holds bare handles, so name and text must stay alive until callStatic returns.
    args[0].l = name.get();
    args[1].l = text.get();
    callStatic(sdkClass, "failOn", "(Ljava/lang/String;Ljava/lang/String;)V", args);
}

void JavaTestSdk::reset() { callStatic(sdkClass, "reset", "()V", nullptr); }

void JavaTestSdk::awaitAnswers() { callStatic(sdkClass, "awaitAnswers", "()V", nullptr); }

void JavaTestSdk::startCallbacks(const std::string& target, int threads, int perThread, int gapMicros) {
    JNIEnv* e = env();
    JniLocalRef name(e, JniStrings::toJava(e, target));
    // A jvalue does not record its type: the member set in each slot must match the signature,
    // here one object and then three ints.
    jvalue args[4];
    args[0].l = name.get();
    args[1].i = threads;
    args[2].i = perThread;
    args[3].i = gapMicros;
    callStatic(sdkClass, "startCallbacks", "(Ljava/lang/String;III)V", args);
}

void JavaTestSdk::joinCallbacks() { callStatic(sdkClass, "joinCallbacks", "()V", nullptr); }

// Thread.getAllStackTraces() returns a map with one entry for each live thread, so its size is the
// count. The calling thread is attached by env() first and is therefore counted.
int JavaTestSdk::vmThreadCount() {
    JNIEnv* e = env();
    const std::string doing = "test SDK vmThreadCount";
    JniLocalRef thread(e, e->FindClass("java/lang/Thread"));
    JavaExceptionReader::throwIfPending(e, doing);
    jmethodID all = e->GetStaticMethodID(static_cast<jclass>(thread.get()), "getAllStackTraces", "()Ljava/util/Map;");
    JavaExceptionReader::throwIfPending(e, doing);
    JniLocalRef traces(e, e->CallStaticObjectMethod(static_cast<jclass>(thread.get()), all));
    JavaExceptionReader::throwIfPending(e, doing);
    // size is looked up on the Map interface, so it works whatever map class Java returns.
    JniLocalRef map(e, e->FindClass("java/util/Map"));
    JavaExceptionReader::throwIfPending(e, doing);
    jmethodID size = e->GetMethodID(static_cast<jclass>(map.get()), "size", "()I");
    JavaExceptionReader::throwIfPending(e, doing);
    jint count = e->CallIntMethod(traces.get(), size);
    JavaExceptionReader::throwIfPending(e, doing);
    return count;
}

}  // namespace dw

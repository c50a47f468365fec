#include "platform/java/JavaCallbacks.hpp"

#include <exception>
#include <string>

#include "engine/Log.hpp"
#include "platform/java/JavaExceptionReader.hpp"
#include "platform/java/JavaMessageQueue.hpp"
#include "platform/java/JniLocalRef.hpp"
#include "platform/java/JniStrings.hpp"

namespace dw {

void JavaCallbacks::registerNatives(JNIEnv* env) {
    std::string doing = std::string("registering the native methods of ") + hostClass;
    JniLocalRef host(env, env->FindClass(hostClass));
    JavaExceptionReader::throwIfPending(env, doing);
    char name[] = "nativeSendMessage";
    char signature[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    JNINativeMethod methods[] = {{name, signature, reinterpret_cast<void*>(&JavaCallbacks::sendMessage)}};
    env->RegisterNatives(static_cast<jclass>(host.get()), methods, 1);
    JavaExceptionReader::throwIfPending(env, doing);
}

// Runs on whichever Java thread sent. No C++ exception may cross back into Java, so a
// message that cannot be read is logged and dropped here.
void JNICALL JavaCallbacks::sendMessage(JNIEnv* env, jclass, jstring target, jstring method, jstring argument) {
    try {
        JavaMessage message{JniStrings::toUtf8(env, target), JniStrings::toUtf8(env, method),
                            JniStrings::toUtf8(env, argument)};
        JavaMessageQueue::instance().push(std::move(message));
    } catch (const std::exception& e) {
        Log::error(std::string("Java bridge: lost a message from Java: ") + e.what());
    }
}

}  // namespace dw

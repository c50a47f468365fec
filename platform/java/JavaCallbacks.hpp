#pragma once
#include <jni.h>

namespace dw {

// The native side of app.dapplewick.GameActivity.nativeSendMessage, through which Java
// components (the advertising SDK's listener) talk to the game.
class JavaCallbacks {
public:
    static constexpr const char* hostClass = "app/dapplewick/GameActivity";

    // Binds the native method to our function. On Android the host calls this from
    // JNI_OnLoad; the embedded VM does it while starting. Throws JavaException.
    static void registerNatives(JNIEnv* env);

private:
    static void JNICALL sendMessage(JNIEnv* env, jclass cls, jstring target, jstring method, jstring argument);
};

}  // namespace dw

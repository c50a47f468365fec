// The cost of one ad request through the bridge (every lookup and release the game does)
// and of Java-to-game messages, on the VM as the game runs it: no JNI checks.
// Under the sanitizers run it with
// ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0.
#include <benchmark/benchmark.h>

#include "engine/Log.hpp"
#include "platform/java/EmbeddedJvm.hpp"
#include "platform/java/JavaMessageQueue.hpp"
#include "platform/java/JniBridge.hpp"
#include "platform/java/JniStrings.hpp"

namespace dw {
namespace {

EmbeddedJvm& vm() {
    EmbeddedJvmOptions options;
    options.checkJni = false;
    return EmbeddedJvm::start(options);
}

void request(JavaBridge& java, const char* method) {
    JavaClassRef player = java.findClass("app/dapplewick/GameActivity");
    JavaObjectRef activity = java.getStaticObjectField(player, "currentActivity", "Landroid/app/Activity;");
    JavaObjectRef manager = java.callStaticObjectMethod(java.findClass("com/korvalo/ad/ADManager"), "getInstance",
                                                        "()Lcom/korvalo/ad/ADManager;", {});
    java.callVoidMethod(manager, method, "(Landroid/app/Activity;)V", {activity});
    manager.release();
    activity.release();
    player.release();
}

void BM_AdRequest(benchmark::State& state) {
    JniBridge bridge(vm().vm());
    JNIEnv* env = bridge.env();
    for (auto _ : state) {
        request(bridge, "onResume");
        // The test SDK keeps a record of each call; drop it now and then.
        if (state.iterations() % 1024 == 0) {
            jclass cls = env->FindClass("com/korvalo/ad/ADManager");
            jmethodID reset = env->GetStaticMethodID(cls, "reset", "()V");
            env->CallStaticVoidMethod(cls, reset);
            env->DeleteLocalRef(cls);
        }
    }
}
BENCHMARK(BM_AdRequest);

// A message sent from Java on the game's own thread, then taken as the frame loop does.
void BM_MessageFromJava(benchmark::State& state) {
    JniBridge bridge(vm().vm());
    JNIEnv* env = bridge.env();
    jclass host = env->FindClass("app/dapplewick/GameActivity");
    jmethodID send =
        env->GetStaticMethodID(host, "nativeSendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    jstring target = JniStrings::toJava(env, "AdsNode");
    jstring method = JniStrings::toJava(env, "VideoAdsCallBack");
    jstring argument = JniStrings::toJava(env, "");
    for (auto _ : state) {
        env->CallStaticVoidMethod(host, send, target, method, argument);
        benchmark::DoNotOptimize(bridge.takeMessages());
    }
    env->DeleteLocalRef(argument);
    env->DeleteLocalRef(method);
    env->DeleteLocalRef(target);
    env->DeleteLocalRef(host);
}
BENCHMARK(BM_MessageFromJava);

}  // namespace
}  // namespace dw

int main(int argc, char** argv) {
    dw::Log::setEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

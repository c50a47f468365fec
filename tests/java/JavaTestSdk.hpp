#pragma once
#include <jni.h>

#include <string>
#include <vector>

namespace dw {

// The test controls of our Java advertising SDK (com.korvalo.ad.ADManager), called through
// plain JNI so that the bridge under test is not also the tool that checks it.
class JavaTestSdk {
public:
    explicit JavaTestSdk(JavaVM* vm) : vm_(vm) {}

    // Every call the SDK got since the last take, as "method(arguments)"; an activity
    // argument reads "currentActivity" when it was GameActivity.currentActivity.
    std::vector<std::string> takeCalls();
    // Makes `method` throw IllegalStateException(message); an empty method: none.
    void failOn(const std::string& method, const std::string& message);
    void reset();
    void awaitAnswers();
    // Java threads that each send `perThread` "Callback" messages ("thread:index"), about
    // `gapMicros` apart; returns at once.
    void startCallbacks(const std::string& target, int threads, int perThread, int gapMicros);
    void joinCallbacks();
    // Threads the VM knows, ours included while attached.
    int vmThreadCount();

private:
    JNIEnv* env();
    void callStatic(const char* cls, const char* name, const char* signature, const jvalue* args);

    JavaVM* vm_;
};

}  // namespace dw

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "tests/java/AdRequester.hpp"
#include "tests/java/JavaBridgeFixture.hpp"

namespace dw {
namespace {

using JavaReliabilityTest = JavaBridgeFixture;

// Bridge calls in this run; a tenth as many SDK callbacks come from four Java threads
// meanwhile. DW_JAVA_ROUNDS sets a longer run (it takes a second or so per 10,000 on a
// small machine).
int rounds() {
    const char* text = std::getenv("DW_JAVA_ROUNDS");
    int value = text != nullptr ? std::atoi(text) : 0;
    return value > 0 ? value : 10000;
}

// The game's frame loop in small: requests of every shape (one shape always throws on the
// Java side), the queue drained between "frames" on this thread, and callbacks arriving
// from Java threads all the while. Nothing may be lost, repeated or reordered per sender.
TEST_F(JavaReliabilityTest, ManyRequestsWhileJavaThreadsSendCallbacks) {
    const int calls = rounds();
    const int senders = 4;
    const int perSender = std::max(1, calls / 10 / senders);
    const std::vector<std::string> methods = {"init", "video", "Insvideo", "BannerAds", "onPause", "onResume"};

    Log::setEchoToStderr(false);  // one log line per request
    AdRequester ads(*bridge);
    ads.request("setListener", "AdsNode");
    sdk->failOn("BannerAds", "no fill");
    sdk->takeCalls();

    int thrown = 0;
    int videos = 0;
    size_t recorded = 0;
    size_t badRecords = 0;
    std::vector<int> nextFromSender(senders, 0);
    int senderDisorder = 0;
    int videoAnswers = 0;
    int videoDisorder = 0;
    int strays = 0;
    int framesWithCallbacks = 0;
    const auto takeFrame = [&] {
        bool sawCallback = false;
        for (const JavaMessage& m : bridge->takeMessages()) {
            if (m.target == "CallbackNode" && m.method == "Callback") {
                size_t colon = m.argument.find(':');
                int sender = std::atoi(m.argument.substr(0, colon).c_str());
                int index = std::atoi(m.argument.substr(colon + 1).c_str());
                if (sender < 0 || sender >= senders || index != nextFromSender[sender]) {
                    ++senderDisorder;
                } else {
                    ++nextFromSender[sender];
                }
                sawCallback = true;
            } else if (m.target == "AdsNode" && (m.method == "VideoAdsLoadSuccess" || m.method == "VideoAdsCallBack")) {
                const char* expected = videoAnswers % 2 == 0 ? "VideoAdsLoadSuccess" : "VideoAdsCallBack";
                if (m.method != expected) ++videoDisorder;
                ++videoAnswers;
            } else {
                ++strays;
            }
        }
        if (sawCallback) ++framesWithCallbacks;
        for (const std::string& call : sdk->takeCalls()) {
            ++recorded;
            bool ok = call == "getInstance()" || call.ends_with("(currentActivity)");
            if (!ok) ++badRecords;
        }
    };

    auto begin = std::chrono::steady_clock::now();
    // About 1 ms between two callbacks of a sender spreads them over the whole run.
    sdk->startCallbacks("CallbackNode", senders, perSender, 1000);
    for (int i = 0; i < calls; ++i) {
        const std::string& method = methods[static_cast<size_t>(i) % methods.size()];
        if (method == "video") ++videos;
        try {
            ads.request(method);
        } catch (const JavaException& e) {
            ++thrown;
            if (method != "BannerAds" || e.javaMessage() != "no fill") ADD_FAILURE() << e.what();
        }
        if (i % 16 == 15) takeFrame();
    }
    auto requestsDone = std::chrono::steady_clock::now();
    sdk->joinCallbacks();
    sdk->awaitAnswers();
    takeFrame();
    Log::setEchoToStderr(true);

    int callbacks = 0;
    for (int n : nextFromSender) callbacks += n;
    double seconds = std::chrono::duration<double>(requestsDone - begin).count();
    std::printf(
        "%d bridge calls in %.3f s (%.1f us each), %d callbacks from %d Java threads (taken in %d of %d "
        "frames), %d video answers, %zu JNI warnings\n",
        calls, seconds, seconds * 1e6 / calls, callbacks, senders, framesWithCallbacks, calls / 16 + 1, videoAnswers,
        newWarnings());

    EXPECT_EQ(callbacks, senders * perSender) << "callbacks lost";
    EXPECT_EQ(senderDisorder, 0);
    EXPECT_EQ(videoAnswers, 2 * videos);
    EXPECT_EQ(videoDisorder, 0);
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(thrown, (calls + 2) / 6);  // BannerAds is every sixth request, from the fourth on
    EXPECT_EQ(recorded, 2 * static_cast<size_t>(calls));
    EXPECT_EQ(badRecords, 0u);
}

}  // namespace
}  // namespace dw

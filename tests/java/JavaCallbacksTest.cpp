#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/java/AdRequester.hpp"
#include "tests/java/JavaBridgeFixture.hpp"

namespace dw {

// For gtest's failure messages; found by argument-dependent lookup, so in dw itself.
void PrintTo(const JavaMessage& m, std::ostream* out) { *out << m.target << "." << m.method << "(" << m.argument << ")"; }

namespace {

using JavaCallbacksTest = JavaBridgeFixture;

// The listener's name crosses to Java and back, so it is one a player's locale could give.
TEST_F(JavaCallbacksTest, VideoAnswersLoadSuccessThenCallBackToTheListener) {
    const std::string listener = "Anzeigen-Knoten \xF0\x9F\x8E\x88";  // ends in U+1F388
    AdRequester ads(*bridge);
    ads.request("setListener", listener);
    ads.request("video");
    sdk->awaitAnswers();

    EXPECT_EQ(bridge->takeMessages(), (std::vector<JavaMessage>{{listener, "VideoAdsLoadSuccess", ""},
                                                               {listener, "VideoAdsCallBack", ""}}));
    EXPECT_TRUE(bridge->takeMessages().empty());
    EXPECT_EQ(sdk->takeCalls(), (std::vector<std::string>{"getInstance()", "setListener(currentActivity, " + listener + ")",
                                                          "getInstance()", "video(currentActivity)"}));
}

TEST_F(JavaCallbacksTest, VideoWithoutListenerSendsNothing) {
    AdRequester(*bridge).request("video");
    sdk->awaitAnswers();
    EXPECT_TRUE(bridge->takeMessages().empty());
}

// A game thread that is not yet known to Java is attached on its first call and leaves the
// VM when it ends, so threads that come and go leave nothing behind in Java.
TEST_F(JavaCallbacksTest, ANativeThreadIsAttachedForItsCallsAndDetachedAtItsEnd) {
    int threadsBefore = sdk->vmThreadCount();
    int threadsDuring = 0;
    std::thread worker([&] {
        AdRequester(*bridge).request("onPause");
        threadsDuring = sdk->vmThreadCount();
    });
    worker.join();
    EXPECT_EQ(threadsDuring, threadsBefore + 1);
    EXPECT_EQ(sdk->vmThreadCount(), threadsBefore);
    EXPECT_EQ(sdk->takeCalls(), (std::vector<std::string>{"getInstance()", "onPause(currentActivity)"}));
}

}  // namespace
}  // namespace dw

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Log.hpp"
#include "platform/java/JavaMessageQueue.hpp"
#include "tests/java/AdRequester.hpp"
#include "tests/java/JavaBridgeFixture.hpp"

namespace dw {

// For gtest's failure messages; found by argument-dependent lookup, so in dw itself.
void PrintTo(const JavaMessage& m, std::ostream* out) {
    *out << m.target << "." << m.method << "(" << m.argument << ")";
}

namespace {

using JavaCallbacksTest = JavaBridgeFixture;

// The listener's name crosses to Java and back, so it is one a player's locale could give.
TEST_F(JavaCallbacksTest, VideoAnswersLoadSuccessThenCallBackToTheListener) {
    const std::string listener = "Anzeigen-Knoten \xF0\x9F\x8E\x88";  // ends in U+1F388
    AdRequester ads(*bridge);
    ads.request("setListener", listener);
    ads.request("video");
    sdk->awaitAnswers();

    EXPECT_EQ(bridge->takeMessages(),
              (std::vector<JavaMessage>{{listener, "VideoAdsLoadSuccess", ""}, {listener, "VideoAdsCallBack", ""}}));
    EXPECT_TRUE(bridge->takeMessages().empty());
    EXPECT_EQ(sdk->takeCalls(),
              (std::vector<std::string>{"getInstance()", "setListener(currentActivity, " + listener + ")",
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

// A Java side that sends without end fills a bounded queue; the rest is counted and said once.
TEST_F(JavaCallbacksTest, AFloodOfMessagesIsBoundedAndTheDropsCounted) {
    bridge->takeMessages();
    const size_t sent = JavaMessageQueue::maxMessages + 5000;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([sent] {
            for (size_t i = 0; i < sent / 4; ++i) JavaMessageQueue::instance().push({"AdsManager", "Flood", ""});
        });
    }
    for (auto& sender : senders) sender.join();
    const size_t logBefore = Log::lineCount();
    EXPECT_EQ(bridge->takeMessages().size(), JavaMessageQueue::maxMessages);
    ASSERT_EQ(Log::lineCount(), logBefore + 1);
    EXPECT_EQ(Log::lineAt(logBefore),
              "warning: Java bridge: dropped 5000 messages from Java; at most 4096 wait between two frames");
    EXPECT_TRUE(bridge->takeMessages().empty());
    EXPECT_EQ(Log::lineCount(), logBefore + 1);
}

}  // namespace
}  // namespace dw

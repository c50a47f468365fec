// The game's web client loads curl's from the network module this build made, at start() or
// at the first request; without the module every request fails at once and says why, and
// the missing module is logged once.
#include "platform/net/LateWebClient.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.hpp"
#include "platform/net/NetModule.hpp"
#include "tests/net/LocalServer.hpp"
#include "tests/net/NetTestSupport.hpp"

namespace dw::test {
namespace {

TEST(LateWebClient, TheFirstRequestLoadsTheNetworkModuleAndGoesOut) {
    LocalServer server([](ServerConnection& connection) {
        if (connection.readRequest().rfind("GET /", 0) == 0) connection.reply(200, "OK", "hello", "");
    });
    LateWebClient client(NetModule::defaultPaths());
    EXPECT_FALSE(client.started());
    StartedGet get = startGet(client, server.url(), 3);
    EXPECT_TRUE(client.started());
    Completion completion = playFramesUntilDone(client, get);
    ASSERT_TRUE(completion.done);
    EXPECT_FALSE(get.request->isNetworkError()) << get.request->error();
    EXPECT_EQ(get.request->responseCode(), 200);
    EXPECT_EQ(get.request->body(), "hello");
}

TEST(LateWebClient, WithoutItsModuleEveryRequestFailsAtOnceWithTheReason) {
    const std::string missing = "/nonexistent/dapplewick-net.so";
    LateWebClient client({missing});
    size_t mark = Log::lineCount();
    client.start();
    client.start();
    for (int i = 0; i < 2; ++i) {
        auto request = client.get("http://127.0.0.1:9/", 3);
        ASSERT_TRUE(request->isDone());
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_NE(request->error().find("no network module"), std::string::npos) << request->error();
        EXPECT_NE(request->error().find(missing), std::string::npos) << request->error();
        EXPECT_EQ(request->responseCode(), 0);
    }
    int loadErrors = 0, failedGets = 0;
    for (const std::string& line : Log::linesFrom(mark)) {
        if (line.find("error: web: no network module") != std::string::npos) ++loadErrors;
        if (line.find("web: GET http://127.0.0.1:9/ failed") != std::string::npos) ++failedGets;
    }
    EXPECT_EQ(loadErrors, 1);
    EXPECT_EQ(failedGets, 2);
}

}  // namespace
}  // namespace dw::test

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Log.hpp"
#include "platform/net/CurlWebClient.hpp"
#include "tests/net/LocalServer.hpp"
#include "tests/net/NetNamespace.hpp"
#include "tests/net/NetTestSupport.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw::test {
namespace {

// Any name not in /etc/hosts; the namespace's only name server never answers.
constexpr const char* unresolvableUrl = "http://probe.dapplewick.test/";

// A name server on 127.0.0.1:53 that reads every query and answers none. The resolver then
// waits out its own time-outs (5 s, twice, by default) unless the client gives up first.
class SilentNameServer {
public:
    // The constructor can't report a failed socket or bind except through bound(), which the
    // fixture checks. The thread starts only after a successful bind, so it always has a
    // descriptor to poll.
    SilentNameServer() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(53);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (bound_) thread_ = std::thread([this] { dropQueries(); });
    }
    // The order matters: the flag ends the loop, join() waits for it, and only then is the
    // descriptor closed, so the thread can't poll one that is closed or reused. The wait is short
    // because each poll lasts at most 20 ms.
    ~SilentNameServer() {
        stopping_.store(true);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool bound() const { return bound_; }
    int queries() const { return queries_.load(); }

private:
    // A time-out or a poll error goes back to the stop flag. Each datagram has to be read although
    // it is dropped, or poll() would return at once for the same one again and again.
    void dropQueries() {
        char buffer[2048];
        while (!stopping_.load()) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            if (::recv(fd_, buffer, sizeof buffer, 0) > 0) queries_.fetch_add(1);
        }
    }

    int fd_ = -1;
    bool bound_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<int> queries_{0};
    std::thread thread_;
};

// Runs inside the namespace only (see NetNamespace).
class InNamespaceDns : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, where an unbound server would make
    // the lookup fail for another reason.
    void SetUp() override { ASSERT_TRUE(nameServer_.bound()) << "couldn't bind 127.0.0.1:53 in the namespace"; }
    SilentNameServer nameServer_;
};

class InNamespaceDnsDeadline : public InNamespaceDns {
public:
    void TestBody() override {
        LocalServer local([](ServerConnection& connection) {
            connection.readRequest();
            connection.reply(200, "OK", "local");
        });
        CurlWebClient client;
        double worst = 0;
        double worstCall = 0;
        for (int round = 0; round < rounds(); ++round) {
            // The limit of 3 s is well below the resolver's own 5 s twice, so ending near 3 s can
            // only come from the client's deadline.
            StartedGet get = startGet(client, unresolvableUrl, 3);
            Completion completion = playFramesUntilDone(client, get);
            ASSERT_TRUE(completion.done);
            EXPECT_TRUE(get.request->isNetworkError());
            EXPECT_EQ(get.request->error(), "time-out after 3 s");
            EXPECT_NEAR(completion.seconds, 3.0, 0.3);
            // Frames go on while the lookup hangs, so no single call into the client may block for
            // long.
            EXPECT_LT(completion.worstCallMilliseconds, 50.0);
            worst = std::max(worst, completion.seconds);
            worstCall = std::max(worstCall, completion.worstCallMilliseconds);

            // The lookup is still hanging in its resolver thread; giving up on it must not
            // hold up the next request.
            StartedGet next = startGet(client, local.url(), 3);
            Completion nextCompletion = playFramesUntilDone(client, next);
            ASSERT_TRUE(nextCompletion.done);
            EXPECT_FALSE(next.request->isNetworkError()) << next.request->error();
            // If this request waited for the abandoned lookup, it would take about 7 s more, the
            // rest of the resolver's 10 s.
            EXPECT_LT(nextCompletion.seconds, 1.0);
        }
        // Proves the lookup really went to the silent server rather than failing some other way.
        EXPECT_GT(nameServer_.queries(), 0);
        reportFigure("deadline name server never answers", worst, rounds());
        reportCallFigure("pending name lookup", worstCall, rounds());
    }
};

class InNamespaceDnsShutdown : public InNamespaceDns {
public:
    void TestBody() override {
        double worst = 0;
        for (int round = 0; round < rounds(); ++round) {
            // Held by pointer so the client can be destroyed at a chosen moment while `get` lives
            // on.
            auto client = std::make_unique<CurlWebClient>();
            StartedGet get = startGet(*client, unresolvableUrl, 1);
            int queriesBefore = nameServer_.queries();
            // Waits until the server has seen a new query, so that the client is destroyed in the
            // middle of a lookup and not before it began. The count runs on over the rounds, hence
            // the comparison with the earlier value.
            ASSERT_TRUE(waitUntil([&] { return nameServer_.queries() > queriesBefore; }, 1.0));
            Clock::time_point destroying = Clock::now();
            client.reset();
            double destroySeconds = secondsSince(destroying);
            // Far less than the request's 1 s limit, so the destructor can't have waited for the
            // request to end.
            EXPECT_LT(destroySeconds, 0.3);
            worst = std::max(worst, destroySeconds);
            // The request still has to finish after its client is gone, with the usual time-out
            // error, or whoever holds it would wait forever.
            ASSERT_TRUE(waitUntil([&] { return get.request->isDone(); }, 2.0));
            EXPECT_EQ(get.request->error(), "time-out after 1 s");
        }
        // The worker let go of the lookup and stopped by itself; it was not left behind
        // inside curl.
        for (const std::string& line : Log::lines()) EXPECT_EQ(line.find("still busy"), std::string::npos) << line;
        reportFigure("client destroyed during a hung name lookup", worst, rounds());
    }
};

// A machine that can't make the namespace skips the test; once the child is ready, a non-zero exit
// code is a failure.
TEST(CurlWebClientDns, aNameServerThatNeverAnswersFailsAtTheDeadline) {
    std::string unavailable = namespaceUnavailableReason();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;

    TempFolder folder("dw-net-resolv");
    const std::string path = folder.file("resolv.conf");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the child can read it.
    ASSERT_TRUE(std::ofstream(path) << "nameserver 127.0.0.1\n");

    ChildRun run = runSelfInNamespace("dns", {path});
    std::fputs(run.output.c_str(), stdout);
    if (!run.ready) GTEST_SKIP() << "couldn't make a network namespace:\n" << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace

// The two classes define TestBody() themselves instead of using TEST_F, so they exist for the
// framework only after this call, which must come before the tests are run.
void registerDnsNamespaceTests() {
    // Both factories return testing::Test*, because the framework takes the fixture type from the
    // return type and wants one type throughout a suite.
    testing::RegisterTest("InNamespaceDns", "neverAnsweringNameServerFailsAtTheDeadline", nullptr, nullptr, __FILE__,
                          __LINE__, []() -> testing::Test* { return new InNamespaceDnsDeadline; });
    testing::RegisterTest("InNamespaceDns", "destroyingTheClientDuringTheLookupReturnsAtOnce", nullptr, nullptr,
                          __FILE__, __LINE__, []() -> testing::Test* { return new InNamespaceDnsShutdown; });
}

}  // namespace dw::test

#include "platform/net/CurlWebClient.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/net/LocalServer.hpp"
#include "tests/net/NetTestSupport.hpp"
#include "tests/net/SelfSignedTls.hpp"

namespace dw::test {
namespace {

constexpr size_t mebibyte = 1024 * 1024;
// The frame loop's bound on any get(), poll() or isDone() call; a correctness bound, far
// above what the calls cost, far below a visible stall.
constexpr double frameCallLimitMilliseconds = 50;

// Sleeps in slices of 10 ms rather than in one go, so that a handler in a long pause notices the
// server stopping and doesn't delay its destructor.
void pauseUnlessStopping(ServerConnection& connection, double seconds) {
    Clock::time_point start = Clock::now();
    while (!connection.stopping() && secondsSince(start) < seconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The lambda copies its arguments because the handler runs later, on other threads, when the
// caller's strings may be gone.
LocalServer::Handler replyWith(int status, std::string reason, std::string body, std::string extraHeaders = {}) {
    return [=](ServerConnection& connection) {
        // rfind() with position 0 can match only at the start, so this is a prefix test. Any other
        // request gets no answer, and the connection ends when the handler returns.
        if (connection.readRequest().rfind("GET /", 0) != 0) return;
        connection.reply(status, reason, body, extraHeaders);
    };
}

// Keeps the connection open until the client leaves, so that nothing but the client's deadline can
// end the request.
void answerNothing(ServerConnection& connection) {
    connection.readRequest();
    connection.waitForPeerClose();
}

// Returning at once is the whole behaviour: LocalServer closes the socket after the handler, here
// before the request has been read.
void closeAtOnce(ServerConnection&) {}

void resetMidBody(ServerConnection& connection) {
    connection.readRequest();
    // Announces 100000 bytes but sends 1000, so the reply is still incomplete when the reset
    // comes.
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    connection.send(std::string(1000, 'a'));
    // Gives the client time to take in the head and the first bytes; a reset sent straight away
    // could overtake them and test a failure before the reply instead.
    pauseUnlessStopping(connection, 0.1);
    connection.reset();
}

void trickleBody(ServerConnection& connection) {
    connection.readRequest();
    // At one byte per 50 ms the announced million bytes would take about 14 hours. Data keeps
    // arriving all the while, so a limit on idle time alone wouldn't end this request.
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
    while (!connection.stopping() && connection.send("x")) pauseUnlessStopping(connection, 0.05);
}

// Answers a moment after a 3 s deadline: the result must be dropped.
void replyJustTooLate(ServerConnection& connection) {
    connection.readRequest();
    // The deadline test looks again about 3.4 s after the start (3 s plus a 400 ms sleep), so an
    // answer at 3.25 s falls between its two looks.
    pauseUnlessStopping(connection, 3.25);
    connection.reply(200, "OK", "late");
}

// A port bound on 127.0.0.1 but not listening: connecting to it is refused. Holding the
// socket keeps anyone else from taking the port during the test.
class UnlistenedPort {
public:
    // The port is left at 0, which makes the kernel choose a free one; getsockname() can tell
    // which only after the bind.
    UnlistenedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~UnlistenedPort() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An HTTP error status is still an answer: 404 and 500 must not set isNetworkError(), which is
// kept for requests that got no complete reply.
TEST(CurlWebClient, everyHttpReplyIsASuccessWithItsCodeAndBody) {
    struct Case {
        const char* name;
        int status;
        const char* reason;
        std::string body;
        std::string extraHeaders;
    };
    // The last body is exactly as long as the limit, 1048576 bytes, and must arrive whole; the
    // test of a huge body covers the other side of that edge.
    const std::vector<Case> cases = {
        {"200", 200, "OK", "hello", ""},
        {"404", 404, "Not Found", "no such page", ""},
        {"500", 500, "Internal Server Error", "broken", ""},
        {"204 empty", 204, "No Content", "", ""},
        // Redirects are not followed, so a redirect loop is one 302 answer.
        {"302 to itself", 302, "Found", "moved", "Location: /\r\n"},
        {"body of exactly 1 MiB", 200, "OK", std::string(mebibyte, 'm'), ""},
    };
    CurlWebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server per case starts its connection count at zero, while the one client carries
        // over from case to case.
        LocalServer server(replyWith(c.status, c.reason, c.body, c.extraHeaders));
        double worst = 0;
        for (int round = 0; round < rounds(); ++round) {
            StartedGet get = startGet(client, server.url(), 3);
            Completion completion = playFramesUntilDone(client, get);
            ASSERT_TRUE(completion.done);
            EXPECT_FALSE(get.request->isNetworkError()) << get.request->error();
            EXPECT_EQ(get.request->responseCode(), c.status);
            EXPECT_EQ(get.request->body(), c.body);
            EXPECT_LT(completion.seconds, 1.0);
            EXPECT_LT(completion.worstCallMilliseconds, frameCallLimitMilliseconds);
            worst = std::max(worst, completion.seconds);
        }
        // Following the 302 to itself would open further connections or fail, and reusing a
        // connection would leave the count below the number of rounds.
        EXPECT_EQ(server.connections(), rounds()) << "one connection per GET, no redirect followed";
        reportFigure(std::string("reply ") + c.name, worst, rounds());
    }
}

TEST(CurlWebClient, transportFailuresAreNetworkErrorsAtOnce) {
    UnlistenedPort refused;
    LocalServer closing(closeAtOnce);
    LocalServer hangingUp([](ServerConnection& connection) { connection.readRequest(); });
    LocalServer resetting(resetMidBody);
    // Declared before the server that uses its context, so that it is destroyed after it.
    SelfSignedTls tls;
    LocalServer untrusted(replyWith(200, "OK", "secret"), tls.context());
    struct Case {
        const char* name;
        std::string url;
        // With 0 the request must be turned down as invalid. The time check below then uses 1 s as
        // its bound, since no time is less than 0.
        int timeoutSeconds;
        // An empty fragment is found in any string, so such a case leaves the wording open and
        // relies on the other checks.
        const char* errorFragment;
    };
    // The fragment "nsupported protocol" lacks its first letter so that it matches with a capital
    // or a small u.
    const std::vector<Case> cases = {
        {"refused", refused.url(), 3, "Connection refused"},
        {"closed at once", closing.url(), 3, ""},
        {"closed after reading the request", hangingUp.url(), 3, "Empty reply"},
        {"reset mid-body", resetting.url(), 3, ""},
        {"self-signed certificate", untrusted.url(), 3, "certificate"},
        {"scheme other than http(s)", "ftp://127.0.0.1:1/", 3, "nsupported protocol"},
        {"time-out of 0 s", closing.url(), 0, "invalid time-out"},
    };
    CurlWebClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double worst = 0;
        for (int round = 0; round < rounds(); ++round) {
            StartedGet get = startGet(client, c.url, c.timeoutSeconds);
            Completion completion = playFramesUntilDone(client, get);
            ASSERT_TRUE(completion.done);
            EXPECT_TRUE(get.request->isNetworkError());
            EXPECT_FALSE(get.request->error().empty());
            EXPECT_NE(get.request->error().find(c.errorFragment), std::string::npos) << get.request->error();
            EXPECT_EQ(get.request->error().find("time-out after"), std::string::npos) << get.request->error();
            // Holds even for the reset in mid-body, where a 200 and 1000 bytes had already been
            // sent: a failed request shows no part of its reply.
            EXPECT_EQ(get.request->responseCode(), 0);
            EXPECT_EQ(get.request->body(), "");
            // "At once" means the failure itself ended the request, not its deadline: the
            // message is checked above, and the time only has to stay inside the deadline
            // (a TLS handshake on a loaded machine can take over a second).
            EXPECT_LT(completion.seconds, std::max(c.timeoutSeconds, 1));
            EXPECT_LT(completion.worstCallMilliseconds, frameCallLimitMilliseconds);
            worst = std::max(worst, completion.seconds);
        }
        reportFigure(std::string("failure ") + c.name, worst, rounds());
    }
    // The TLS failure must be the verification, not a server that never got to speak TLS.
    EXPECT_TRUE(waitUntil([&] { return untrusted.handshakeFailures() == rounds(); }, 2.0))
        << untrusted.handshakeFailures() << " failed handshakes";
}

struct DeadlineCase {
    const char* name;
    LocalServer::Handler handler;
};

// gtest finds this function through the argument's namespace and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const DeadlineCase& deadlineCase, std::ostream* out) { *out << deadlineCase.name; }

class CurlWebClientDeadline : public testing::TestWithParam<DeadlineCase> {};

// Each server fails to finish its reply within 3 s in a different way, and the outcome has to be
// the same: the client's own error message, on time, with no frame call blocked.
TEST_P(CurlWebClientDeadline, failsAtItsDeadlineAndDropsALateResult) {
    LocalServer server(GetParam().handler);
    CurlWebClient client;
    double worst = 0;
    double worstCall = 0;
    for (int round = 0; round < rounds(); ++round) {
        StartedGet get = startGet(client, server.url(), 3);
        Completion completion = playFramesUntilDone(client, get);
        ASSERT_TRUE(completion.done);
        EXPECT_TRUE(get.request->isNetworkError());
        EXPECT_EQ(get.request->error(), "time-out after 3 s");
        EXPECT_NEAR(completion.seconds, 3.0, 0.3);
        EXPECT_LT(completion.worstCallMilliseconds, frameCallLimitMilliseconds);
        worst = std::max(worst, completion.seconds);
        worstCall = std::max(worstCall, completion.worstCallMilliseconds);

        // Whatever the server does after the deadline changes nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // Gives the client a chance to deliver whatever arrived during the sleep; the finished
        // request must keep its error, code 0 and empty body.
        client.poll();
        EXPECT_TRUE(get.request->isNetworkError());
        EXPECT_EQ(get.request->error(), "time-out after 3 s");
        EXPECT_EQ(get.request->responseCode(), 0);
        EXPECT_EQ(get.request->body(), "");
    }
    reportFigure(std::string("deadline ") + GetParam().name, worst, rounds());
    reportCallFigure(std::string("pending ") + GetParam().name, worstCall, rounds());
}

INSTANTIATE_TEST_SUITE_P(Servers, CurlWebClientDeadline,
                         testing::Values(DeadlineCase{"acceptsAndNeverAnswers", answerNothing},
                                         DeadlineCase{"tricklesTheBody", trickleBody},
                                         DeadlineCase{"answersJustTooLate", replyJustTooLate}),
                         [](const testing::TestParamInfo<DeadlineCase>& param) { return param.param.name; });

TEST(CurlWebClient, aHugeBodyIsCutAtOneMebibyteAndTheDownloadStops) {
    constexpr size_t announced = 50 * mebibyte;
    std::atomic<size_t> sent{0};
    LocalServer server([&](ServerConnection& connection) {
        connection.readRequest();
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(announced) + "\r\n\r\n");
        std::string chunk;
        // The chunk is 65536 letters of a repeating alphabet. As 65536 is 26 * 2520 + 16, it ends
        // on 'p' and the next chunk starts again at 'a'.
        for (int i = 0; i < 65536; ++i) chunk.push_back(static_cast<char>('a' + i % 26));
        while (sent.load() < announced && connection.send(chunk)) sent.fetch_add(chunk.size());
    });
    CurlWebClient client;
    double worst = 0;
    for (int round = 0; round < rounds(); ++round) {
        // The limit on sent bytes below is for one download, so each round counts from zero.
        sent.store(0);
        StartedGet get = startGet(client, server.url(), 3);
        Completion completion = playFramesUntilDone(client, get);
        ASSERT_TRUE(completion.done);
        EXPECT_FALSE(get.request->isNetworkError()) << get.request->error();
        EXPECT_EQ(get.request->responseCode(), 200);
        std::string body = get.request->body();
        ASSERT_EQ(body.size(), mebibyte);
        // The position is reduced to its place in the chunk before the letter is worked out. At i
        // = 65584 that place is 48 and the letter 'w'; without the first step it would be 'm'.
        // Steps of 4099 bytes take samples from the whole body.
        for (size_t i = 0; i < body.size(); i += 4099) ASSERT_EQ(body[i], static_cast<char>('a' + i % 65536 % 26));
        EXPECT_LT(completion.seconds, 2.0);
        EXPECT_LT(completion.worstCallMilliseconds, frameCallLimitMilliseconds);
        // The client hung up: the server got nowhere near the whole body out.
        EXPECT_TRUE(waitUntil([&] { return server.connections() == round + 1; }, 1.0));
        // A server whose client went on reading would get much more out in these 200 ms, so the
        // pause makes the next check mean something.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Half of the 50 MiB leaves wide room for data that the socket buffers accepted but the
        // client never read.
        EXPECT_LT(sent.load(), announced / 2);
        worst = std::max(worst, completion.seconds);
    }
    reportFigure("50 MB body cut at 1 MiB", worst, rounds());
}

TEST(CurlWebClient, droppingTheRequestClosesItsConnection) {
    std::atomic<int> requestsRead{0};
    std::atomic<int> closedByClient{0};
    LocalServer server([&](ServerConnection& connection) {
        if (!connection.readRequest().empty()) requestsRead.fetch_add(1);
        if (connection.waitForPeerClose()) closedByClient.fetch_add(1);
    });
    CurlWebClient client;
    double worst = 0;
    for (int round = 0; round < rounds(); ++round) {
        // The 30 s time-out is far longer than the waits below, so a close seen by the server
        // can't be the deadline's doing.
        StartedGet get = startGet(client, server.url(), 30);
        // The counters run on over the rounds, so round 0 waits for 1, round 1 for 2 and so on.
        // Dropping the request before the server has read it would test a different moment.
        ASSERT_TRUE(waitUntil([&] { return requestsRead.load() == round + 1; }, 2.0));
        Clock::time_point dropped = Clock::now();
        get.request.reset();
        // Nobody calls poll() here: letting go of the request must be enough to close the
        // connection.
        ASSERT_TRUE(waitUntil([&] { return closedByClient.load() == round + 1; }, 1.0));
        worst = std::max(worst, secondsSince(dropped));
    }
    reportFigure("connection closed after the request was dropped", worst, rounds());
}

TEST(CurlWebClient, destroyingTheClientWithAStuckRequestReturnsAtOnce) {
    std::atomic<int> requestsRead{0};
    std::atomic<int> closedByClient{0};
    LocalServer server([&](ServerConnection& connection) {
        if (!connection.readRequest().empty()) requestsRead.fetch_add(1);
        if (connection.waitForPeerClose()) closedByClient.fetch_add(1);
    });
    double worst = 0;
    for (int round = 0; round < rounds(); ++round) {
        // Held by pointer so that reset() runs the destructor at a chosen point and can be timed.
        auto client = std::make_unique<CurlWebClient>();
        StartedGet get = startGet(*client, server.url(), 1);
        ASSERT_TRUE(waitUntil([&] { return requestsRead.load() == round + 1; }, 2.0));
        Clock::time_point destroying = Clock::now();
        client.reset();
        double destroySeconds = secondsSince(destroying);
        // Well below the request's 1 s time-out, so a destructor that waited for the deadline
        // would fail here.
        EXPECT_LT(destroySeconds, 0.3);
        worst = std::max(worst, destroySeconds);
        EXPECT_TRUE(waitUntil([&] { return closedByClient.load() == round + 1; }, 1.0));

        // The request outlives its client and still ends at its own deadline.
        EXPECT_FALSE(get.request->isDone());
        ASSERT_TRUE(waitUntil([&] { return get.request->isDone(); }, 2.0));
        // Measured from the start of the request, not from the client's destruction, which must
        // neither shorten nor extend the deadline.
        EXPECT_NEAR(secondsSince(get.start), 1.0, 0.3);
        EXPECT_EQ(get.request->error(), "time-out after 1 s");
    }
    reportFigure("client destroyed with a stuck request", worst, rounds());
}

TEST(CurlWebClient, aStuckRequestHoldsUpNeitherTheFrameLoopNorOtherRequests) {
    LocalServer stuck(answerNothing);
    LocalServer answering([](ServerConnection& connection) {
        std::string head = connection.readRequest();
        // Cuts the path without its slash out of the request line: in "GET /5 HTTP/1.1" begin is
        // 5, the next space is at 6, and the body sent back is "5".
        size_t begin = head.find('/') + 1;
        connection.reply(200, "OK", head.substr(begin, head.find(' ', begin) - begin));
    });
    CurlWebClient client;
    for (int round = 0; round < rounds(); ++round) {
        // The stuck request goes first, so that a client working through its requests one by one
        // would hold up the eight that follow.
        StartedGet pending = startGet(client, stuck.url(), 3);
        std::vector<StartedGet> others;
        for (int i = 0; i < 8; ++i) others.push_back(startGet(client, answering.url("/" + std::to_string(i)), 3));
        for (int i = 0; i < 8; ++i) {
            Completion completion = playFramesUntilDone(client, others[i]);
            ASSERT_TRUE(completion.done);
            EXPECT_FALSE(others[i].request->isNetworkError()) << others[i].request->error();
            // Each reply repeats its own path, so a body handed to the wrong request would show.
            EXPECT_EQ(others[i].request->body(), std::to_string(i));
            EXPECT_LT(completion.seconds, 1.0);
            EXPECT_LT(completion.worstCallMilliseconds, frameCallLimitMilliseconds);
        }
        // Still pending, so the eight really finished beside the stuck request and not after its 3
        // s deadline.
        EXPECT_FALSE(pending.request->isDone());
    }
}

}  // namespace
}  // namespace dw::test

#include "game/ads/ConnectivityProbe.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/ReachabilitySource.hpp"
#include "engine/Services.hpp"
#include "platform/net/CurlWebClient.hpp"
#include "tests/ads/AdsTestWorld.hpp"
#include "tests/ads/LoopbackHttpServer.hpp"
#include "tests/ads/ProbeTestController.hpp"
#include "tests/ads/TrackingWebClient.hpp"
#include "tests/ads/UnlistenedPort.hpp"

namespace dw::test {
namespace {

using Clock = std::chrono::steady_clock;

// The probe's own lines, without the web client's reports about the same request.
std::vector<std::string> probeLines(const std::vector<std::string>& log) {
    std::vector<std::string> own;
    for (const std::string& line : log)
        if (line.rfind("web: ", 0) != 0 && line.rfind("warning: web: ", 0) != 0) own.push_back(line);
    return own;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A bound on one frame of the loop while a probe waits: far above what a frame costs, far
// below a stall anyone would see. It tells a loop that never waits from one that does.
constexpr double frameLimitSeconds = 0.05;

struct ProbeRun {
    double seconds = 0;               // from the press to the probe's end
    double longestFrame = 0;          // wall time of the slowest frame meanwhile
    bool lockedWhileRunning = false;  // non-interactable from the press until the outcome, not a frame longer
    bool finished = false;
};

class ConnectivityProbeTest : public ::testing::Test {
protected:
    // Presses the shop button and runs frames in real time until the probe shows one of
    // its panels, or `limit` seconds pass.
    ProbeRun pressAndRun(ProbeTestController& c, double limit = 6) {
        ProbeRun run;
        Clock::time_point start = Clock::now();
        EXPECT_TRUE(AdsTestWorld::click("ShopBtnClick"));
        auto outcomeShown = [&c] { return c.ShopCan->activeSelf() || c.ShopNotInternet->activeSelf(); };
        // The button comes back in the very frame the outcome does, never before. A refused
        // connection can end before the press returns (the request was already done when the
        // probe first looked), and then both come within the press.
        run.lockedWhileRunning = c.shopbtn->interactable() == outcomeShown();
        while (!outcomeShown() && secondsSince(start) < limit) {
            Clock::time_point frameStart = Clock::now();
            world.frame();
            run.longestFrame = std::max(run.longestFrame, secondsSince(frameStart));
            bool outcome = outcomeShown();
            if (c.shopbtn->interactable() != outcome) run.lockedWhileRunning = false;
            if (outcome) {
                run.finished = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        run.finished = outcomeShown();
        run.seconds = secondsSince(start);
        return run;
    }

    CurlWebClient curl;
    TrackingWebClient web{curl};
    AdsTestWorld world{{RuntimePlatform::Desktop, &web, nullptr}};
};

enum class Peer { Reply200, Reply404, Silent, Refused };

struct ProbeCase {
    const char* name;
    Peer peer;
    Reachability reachability;
    const char* path;
    bool success;
    std::string logPrefix;  // the whole line for a success, its start for a failure
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class ConnectivityProbeOutcome : public ConnectivityProbeTest, public ::testing::WithParamInterface<ProbeCase> {};

// Every HTTP answer is a success, whatever its status; only transport failures fail. The
// button is locked exactly while the probe runs, the request carries the 3 s time-out, is
// released at the end, and no frame waits for the network.
TEST_P(ConnectivityProbeOutcome, OpensThePanelOfItsOutcome) {
    const ProbeCase& p = GetParam();
    std::optional<LoopbackHttpServer> server;
    std::optional<UnlistenedPort> refused;
    std::string url;
    switch (p.peer) {
        case Peer::Reply200:
            server.emplace(LoopbackHttpServer::Answer::Reply, 200, "hello");
            break;
        case Peer::Reply404:
            server.emplace(LoopbackHttpServer::Answer::Reply, 404, "gone");
            break;
        case Peer::Silent:
            server.emplace(LoopbackHttpServer::Answer::Silence);
            break;
        case Peer::Refused:
            refused.emplace();
            break;
    }
    url = server ? server->url(p.path) : refused->url(p.path);
    world.reachability().set(p.reachability);
    ProbeTestController& c = ProbeTestController::build(url);
    world.frame();
    probeLines(world.takeLog());

    ProbeRun run = pressAndRun(c);

    ASSERT_TRUE(run.finished) << "the probe never gave the button back";
    EXPECT_TRUE(run.lockedWhileRunning);
    EXPECT_GE(run.seconds, p.minSeconds);
    EXPECT_LE(run.seconds, p.maxSeconds);
    EXPECT_LT(run.longestFrame, frameLimitSeconds);
    EXPECT_EQ(c.ShopCan->activeSelf(), p.success);
    EXPECT_EQ(c.ShopNotInternet->activeSelf(), !p.success);
    ASSERT_EQ(web.made(), 1);
    EXPECT_EQ(web.urls()[0], url);
    EXPECT_EQ(web.timeouts()[0], 3);
    EXPECT_EQ(web.alive(), 0) << "the probe kept its request";
    std::vector<std::string> log = probeLines(world.takeLog());
    ASSERT_EQ(log.size(), 1u);
    if (p.success) {
        EXPECT_EQ(log[0], p.logPrefix);
    } else {
        EXPECT_EQ(log[0].rfind(p.logPrefix, 0), 0u) << log[0];
        EXPECT_GT(log[0].size(), p.logPrefix.size()) << "no error text";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, ConnectivityProbeOutcome,
    ::testing::Values(
        ProbeCase{"Ok", Peer::Reply200, Reachability::ViaLocalArea, "/", true, ":\nReceived: hello", 0, 2},
        ProbeCase{"OkOverCarrier", Peer::Reply200, Reachability::ViaCarrier, "/probe.html", true,
                  "probe.html:\nReceived: hello", 0, 2},
        ProbeCase{"NotFound", Peer::Reply404, Reachability::ViaLocalArea, "/missing.html", true,
                  "missing.html:\nReceived: gone", 0, 2},
        ProbeCase{"SilentServer", Peer::Silent, Reachability::ViaLocalArea, "/slow", false, "slow: Error: ", 2.9, 4.5},
        ProbeCase{"Refused", Peer::Refused, Reachability::ViaLocalArea, "/", false, ": Error: ", 0, 1.5}),
    [](const ::testing::TestParamInfo<ProbeCase>& param) { return std::string(param.param.name); });

TEST_F(ConnectivityProbeTest, OfflineAnswersAtThePressWithoutARequest) {
    LoopbackHttpServer server(LoopbackHttpServer::Answer::Reply, 200, "hello");
    world.reachability().set(Reachability::NotReachable);
    ProbeTestController& c = ProbeTestController::build(server.url());
    world.frame();
    world.takeSounds();
    probeLines(world.takeLog());

    ASSERT_TRUE(AdsTestWorld::click("ShopBtnClick"));
    EXPECT_TRUE(c.ShopNotInternet->activeSelf());
    EXPECT_FALSE(c.ShopCan->activeSelf());
    EXPECT_TRUE(c.shopbtn->interactable());
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"Sounds/Click"});
    world.frames(30);
    EXPECT_EQ(web.made(), 0);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(probeLines(world.takeLog()).empty());
}

// Leaving the screen mid-wait ends the probe with it: the request goes at once, and none
// of the actions runs against the dead screen.
TEST_F(ConnectivityProbeTest, AScreenThatDiesMidWaitTakesItsRequestWithIt) {
    LoopbackHttpServer server(LoopbackHttpServer::Answer::Silence);
    ProbeTestController& c = ProbeTestController::build(server.url("/slow"));
    world.frame();
    probeLines(world.takeLog());
    ASSERT_TRUE(AdsTestWorld::click("ShopBtnClick"));
    world.frames(10);
    ASSERT_EQ(web.alive(), 1);

    c.node().destroy();
    world.frame();
    EXPECT_EQ(web.alive(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    world.frames(5);
    EXPECT_TRUE(probeLines(world.takeLog()).empty());
}

// An action that throws ends the sequence (the engine logs it with the sequence's name),
// and the request is released all the same.
TEST_F(ConnectivityProbeTest, AnActionThatThrowsStillReleasesTheRequest) {
    LoopbackHttpServer server(LoopbackHttpServer::Answer::Reply, 200, "hello");
    ProbeTestController& c = ProbeTestController::build(server.url());
    c.throwOnSuccess = true;
    world.frame();
    probeLines(world.takeLog());

    ProbeRun run = pressAndRun(c);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(web.alive(), 0);
    EXPECT_EQ(probeLines(world.takeLog()),
              std::vector<std::string>{"error: ProbeTestController.GetRequest1: the shop would not open"});
}

// Only the log line reads the body: its first bytes and its length.
TEST_F(ConnectivityProbeTest, TheLogLineCarriesTheBeginningOfALongBodyAndItsLength) {
    LoopbackHttpServer server(LoopbackHttpServer::Answer::Reply, 200, std::string(1536 * 1024, 'x'));
    ProbeTestController& c = ProbeTestController::build(server.url("/big"));
    world.frame();
    probeLines(world.takeLog());

    ProbeRun run = pressAndRun(c);
    ASSERT_TRUE(run.finished);
    std::vector<std::string> log = probeLines(world.takeLog());
    ASSERT_EQ(log.size(), 1u);
    // The web client reads the first mebibyte of it.
    EXPECT_EQ(log[0], "big:\nReceived: " + std::string(ConnectivityProbe::maxLoggedBody, 'x') + "... (" +
                          std::to_string(1024 * 1024) + " bytes)");
}

TEST_F(ConnectivityProbeTest, WithoutAWebClientTheProbeFailsAtOnce) {
    Services::current().web = nullptr;
    ProbeTestController& c = ProbeTestController::build("http://127.0.0.1:1/probe");
    world.frame();
    probeLines(world.takeLog());
    ASSERT_TRUE(AdsTestWorld::click("ShopBtnClick"));
    EXPECT_TRUE(c.ShopNotInternet->activeSelf());
    EXPECT_TRUE(c.shopbtn->interactable());
    EXPECT_EQ(probeLines(world.takeLog()), std::vector<std::string>{"probe: Error: no web client"});
}

TEST(ConnectivityProbeTag, IsTheLastPieceOfTheAddress) {
    struct Case {
        std::string url;
        std::string tag;
    };
    for (const Case& c : std::vector<Case>{{"https://www.example.com/", ""},
                                           {"https://www.example.com", "www.example.com"},
                                           {"http://127.0.0.1:8080/a/b/generate_204", "generate_204"},
                                           {"http://host/page?x=1/2", "2"},
                                           {"noslash", "noslash"},
                                           {"", ""}})
        EXPECT_EQ(ConnectivityProbe::tagOf(c.url), c.tag) << c.url;
}

}  // namespace
}  // namespace dw::test

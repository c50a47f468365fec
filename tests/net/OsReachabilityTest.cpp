/*
 * Checks how OsReachability turns network interfaces into one Reachability value. Two table tests
 * feed classify and isSelfAssigned made-up input and need no real network. A third starts this
 * binary again in a network namespace, where InNamespaceReachability changes real links step by
 * step and reads current() after each. The parent test only judges the ChildRun that comes back,
 * and registerReachabilityNamespaceTests adds the inner test in the child alone.
 */
#include "platform/net/OsReachability.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>

#include "tests/net/NetNamespace.hpp"

namespace dw::test {
namespace {

// An interface counts only with both flags: the cases below with just one of them expect
// NotReachable.
constexpr unsigned int upAndRunning = IFF_UP | IFF_RUNNING;

TEST(OsReachability, classifiesTheInterfacesThatCarryTraffic) {
    using Address = OsReachability::InterfaceAddress;
    struct Case {
        const char* name;
        std::vector<Address> addresses;
        Reachability expected;
    };
    // Each address is an interface name, its flags and whether the address is self-assigned. In
    // "wifi beats carrier" the carrier comes first in the list, so taking the first live interface
    // would fail the case.
    const std::vector<Case> cases = {
        {"nothing", {}, Reachability::NotReachable},
        {"loopback only", {{"lo", upAndRunning | IFF_LOOPBACK, false}}, Reachability::NotReachable},
        {"ethernet",
         {{"lo", upAndRunning | IFF_LOOPBACK, false}, {"eth0", upAndRunning, false}},
         Reachability::ViaLocalArea},
        {"wifi", {{"wlan0", upAndRunning, false}}, Reachability::ViaLocalArea},
        {"wwan", {{"wwan0", upAndRunning, false}}, Reachability::ViaCarrier},
        {"ppp", {{"ppp0", upAndRunning, false}}, Reachability::ViaCarrier},
        {"rmnet", {{"rmnet_data0", upAndRunning, false}}, Reachability::ViaCarrier},
        {"wifi beats carrier",
         {{"rmnet0", upAndRunning, false}, {"wlan0", upAndRunning, false}},
         Reachability::ViaLocalArea},
        {"interface down", {{"eth0", IFF_RUNNING, false}}, Reachability::NotReachable},
        {"cable out (up, no link)", {{"eth0", IFF_UP, false}}, Reachability::NotReachable},
        {"only a self-assigned address", {{"eth0", upAndRunning, true}}, Reachability::NotReachable},
        {"down wifi, live carrier",
         {{"wlan0", IFF_UP, false}, {"wwan0", upAndRunning, false}},
         Reachability::ViaCarrier},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OsReachability::classify(c.addresses), c.expected) << c.name;
    }
}

TEST(OsReachability, setsAsideAddressesAnInterfaceGaveItself) {
    struct Case {
        const char* text;
        bool selfAssigned;
    };
    const std::vector<Case> cases = {
        {"fe80::1", true},     {"febf::1", true},   {"2001:db8::1", false},  {"fd00::1", false},
        {"169.254.3.4", true}, {"10.0.0.2", false}, {"192.168.1.20", false}, {"169.253.0.1", false},
    };
    for (const Case& c : cases) {
        sockaddr_storage storage{};
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        // Both pointers view the same storage. IPv4 is tried first, and text it can't parse must
        // then parse as IPv6, so a typing mistake in the table stops the test.
        if (inet_pton(AF_INET, c.text, &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
        } else {
            ASSERT_EQ(inet_pton(AF_INET6, c.text, &v6->sin6_addr), 1) << c.text;
            v6->sin6_family = AF_INET6;
        }
        EXPECT_EQ(OsReachability::isSelfAssigned(reinterpret_cast<sockaddr*>(&storage)), c.selfAssigned) << c.text;
    }
}

// The kernel marks a link as running a moment after it is set up (link changes that follow
// one another closely are passed on up to a second later), so a step is read until it shows
// what is expected or two seconds have gone.
Reachability settledReachability(OsReachability& reachability, Reachability expected) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    Reachability now = reachability.current();
    // Returns at the first match, without sleeping if the value is already there. After the
    // deadline the last reading goes back, so the caller's failure message shows the real value.
    while (now != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        now = reachability.current();
    }
    return now;
}

// Runs inside a fresh network namespace only (see NetNamespace): builds interfaces with
// `ip` and checks what the real getifaddrs path makes of them after each step.
class InNamespaceReachability : public testing::Test {
public:
    void TestBody() override {
        std::string probe;
        // A skip here still exits with 0, and the parent recognises it by gtest's SKIPPED line in
        // the output.
        if (runProgram({"ip", "-V"}, &probe) != 0) GTEST_SKIP() << "iproute2's ip is not installed";

        struct Step {
            const char* what;
            std::vector<std::vector<std::string>> commands;
            Reachability expected;
        };
        const std::vector<Step> steps = {
            {"a fresh namespace", {}, Reachability::NotReachable},
            {"loopback up", {{"ip", "link", "set", "lo", "up"}}, Reachability::NotReachable},
            {"carrier link with an address, down",
             {{"ip", "link", "add", "wwan0", "type", "veth", "peer", "name", "wwan1"},
              {"ip", "addr", "add", "10.20.0.1/24", "dev", "wwan0"}},
             Reachability::NotReachable},
            {"carrier link up",
             {{"ip", "link", "set", "wwan1", "up"}, {"ip", "link", "set", "wwan0", "up"}},
             Reachability::ViaCarrier},
            {"ethernet up beside it",
             {{"ip", "link", "add", "eth0", "type", "veth", "peer", "name", "eth1"},
              {"ip", "addr", "add", "10.30.0.1/24", "dev", "eth0"},
              {"ip", "link", "set", "eth1", "up"},
              {"ip", "link", "set", "eth0", "up"}},
             Reachability::ViaLocalArea},
            {"ethernet left with its link-local address only",
             {{"ip", "-4", "addr", "flush", "dev", "eth0"}},
             Reachability::ViaCarrier},
            {"carrier down", {{"ip", "link", "set", "wwan0", "down"}}, Reachability::NotReachable},
        };
        OsReachability reachability;
        for (const Step& step : steps) {
            for (const auto& command : step.commands) {
                std::string output;
                // Stops at the first failed command, since later steps would run on a network that
                // was never built.
                ASSERT_EQ(runProgram(command, &output), 0) << step.what << ": " << output;
            }
            EXPECT_EQ(settledReachability(reachability, step.expected), step.expected) << step.what;
        }
    }
};

TEST(OsReachability, followsTheInterfacesOfARealNetworkNamespace) {
    std::string unavailable = namespaceUnavailableReason();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    ChildRun run = runSelfInNamespace("reachability", {});
    std::fputs(run.output.c_str(), stdout);
    // Checked before the exit code: when unshare is refused, the code isn't 0 either, yet that
    // says nothing about OsReachability.
    if (!run.ready) GTEST_SKIP() << "couldn't make a network namespace:\n" << run.output;
    if (run.skipped) GTEST_SKIP() << "skipped inside the namespace:\n" << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace

void registerReachabilityNamespaceTests() {
    // Must run before RUN_ALL_TESTS. The name begins with InNamespace to pass the child's filter,
    // and gtest deletes the object the factory returns.
    testing::RegisterTest("InNamespaceReachability", "followsInterfacesAsTheyChange", nullptr, nullptr, __FILE__,
                          __LINE__, []() -> testing::Test* { return new InNamespaceReachability; });
}

}  // namespace dw::test

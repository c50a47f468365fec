/*
 * Checks that ScriptedReachability starts at ViaLocalArea, takes new values by name, and refuses
 * unknown words with a log line while keeping its value.
 */
#include "platform/net/ScriptedReachability.hpp"

#include <gtest/gtest.h>

#include "engine/Log.hpp"

namespace dw::test {
namespace {

TEST(ScriptedReachability, followsTheScenarioWordByWord) {
    ScriptedReachability reachability;
    EXPECT_EQ(reachability.current(), Reachability::ViaLocalArea);
    // ViaLocalArea comes last because it is also the starting value: in this order each step is a
    // real change.
    for (Reachability value : {Reachability::NotReachable, Reachability::ViaCarrier, Reachability::ViaLocalArea}) {
        std::string name = ScriptedReachability::name(value);
        EXPECT_TRUE(reachability.setByName(name)) << name;
        EXPECT_EQ(reachability.current(), value) << name;
    }
}

TEST(ScriptedReachability, refusesAnUnknownWordAndKeepsItsValue) {
    ScriptedReachability reachability(Reachability::ViaCarrier);
    size_t linesBefore = Log::lineCount();
    EXPECT_FALSE(reachability.setByName("wifi"));
    EXPECT_FALSE(reachability.setByName(""));
    EXPECT_EQ(reachability.current(), Reachability::ViaCarrier);
    // Guards the lineAt below; the first new line belongs to "wifi", the first word refused.
    ASSERT_GE(Log::lineCount(), linesBefore + 2);
    EXPECT_NE(Log::lineAt(linesBefore).find("\"wifi\""), std::string::npos) << Log::lineAt(linesBefore);
}

}  // namespace
}  // namespace dw::test

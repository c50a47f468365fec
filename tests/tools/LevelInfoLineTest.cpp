/*
 * Pins the text form of one level's line, both ways: format must give the exact compact JSON, and
 * parse and parseChanges must read it back or refuse it with a telling message. The two readers
 * are separate calls on the same line: parse takes the positions and parseChanges the notes. Error
 * texts are matched by fragment, so wording around the fragment may change freely.
 */
#include "tools/common/LevelInfoLine.hpp"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(LevelInfoLine, FormatsTheGamesCompactShapeAndReadsItBack) {
    std::vector<Marker> markers = {{-300, 120, 0, 0}, {40, -80, 150, 96}};
    std::string line = LevelInfoLine::format(markers);
    // The whole string is compared, so key order and the absence of spaces are fixed too. A circle
    // is written with w and h of 0, and coordinates may be negative.
    EXPECT_EQ(line, "{\"pos\":[{\"x\":-300,\"y\":120,\"w\":0,\"h\":0},{\"x\":40,\"y\":-80,\"w\":150,\"h\":96}]}");
    std::vector<Marker> back;
    std::string error;
    ASSERT_TRUE(LevelInfoLine::parse(line, back, error)) << error;
    EXPECT_EQ(back, markers);
}

TEST(LevelInfoLine, RejectsWhatTheValidatorMustReport) {
    // Each row pairs a line with a fragment its error must contain. 1e9 and 1000000 reach
    // different checks: the first is not written as an integer, the second is one but lies out of
    // range.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not valid JSON"},
        {"{\"pos\":[", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {"{\"p\":[]}", "no \"pos\" array"},
        {"{\"pos\":{}}", "no \"pos\" array"},
        {"{\"pos\":[3]}", "entry 0 is not an object"},
        {"{\"pos\":[{\"x\":1,\"y\":2,\"w\":0}]}", "entry 0: \"h\" is missing"},
        {"{\"pos\":[{\"x\":1,\"y\":\"2\",\"w\":0,\"h\":0}]}", "entry 0: \"y\" is missing or not an integer"},
        {"{\"pos\":[{\"x\":1e9,\"y\":2,\"w\":0,\"h\":0}]}", "\"x\" is missing or not an integer"},
        {"{\"pos\":[{\"x\":1000000,\"y\":2,\"w\":0,\"h\":0}]}", "\"x\" is out of range"},
    };
    for (const auto& [line, expected] : cases) {
        // Fresh for each row, so an error left by an earlier line cannot satisfy the search.
        std::vector<Marker> markers;
        std::string error;
        EXPECT_FALSE(LevelInfoLine::parse(line, markers, error)) << line;
        EXPECT_NE(error.find(expected), std::string::npos) << line << " -> " << error;
    }
}

TEST(LevelInfoLine, ChangesFollowThePositionsAndReadBack) {
    std::vector<Marker> markers = {{10, 20, 0, 0}, {-5, 7, 120, 100}};
    std::vector<ChangeNote> changes = {{"part-rotated", "clock tower"}, {"added", "bird \"blue\""}};
    std::string line = LevelInfoLine::format(markers, changes);
    // rfind with position 0 can match only at the start, so this says that the line begins with
    // the positions.
    EXPECT_EQ(line.rfind("{\"pos\":[", 0), 0u);
    EXPECT_NE(line.find("],\"changes\":[{\"kind\":\"part-rotated\",\"object\":\"clock tower\"}"), std::string::npos);
    std::vector<Marker> back;
    std::vector<ChangeNote> notes;
    std::string error;
    // parse must accept a line that also carries changes.
    ASSERT_TRUE(LevelInfoLine::parse(line, back, error)) << error;
    ASSERT_TRUE(LevelInfoLine::parseChanges(line, notes, error)) << error;
    ASSERT_EQ(notes.size(), 2u);
    // The quotes inside the name have to be escaped on writing and restored on reading.
    EXPECT_EQ(notes[1].object, "bird \"blue\"");
    // The array is absent, then a kind is a number, then an entry is a plain string instead of an
    // object.
    for (const char* bad : {"{\"pos\":[]}", "{\"pos\":[],\"changes\":[{\"kind\":1,\"object\":\"x\"}]}",
                            "{\"pos\":[],\"changes\":[\"moved\"]}"}) {
        EXPECT_FALSE(LevelInfoLine::parseChanges(bad, notes, error)) << bad;
    }
}

// The game's own limits: a line it would refuse never passes the check.
TEST(LevelInfoLine, RefusesWhatTheGameRefuses) {
    // The first line is 65,536 letters plus 19 characters around them, just over the limit. In the
    // second, 64 brackets inside the outer object make 65 levels.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"pos\":[],\"pad\":\"" + std::string(64 * 1024, 'a') + "\"}", "longer than 64 KiB"},
        {"{\"pos\":[],\"deep\":" + std::string(64, '[') + std::string(64, ']') + "}", "nested deeper than 64"},
    };
    for (const auto& [line, expected] : cases) {
        std::vector<Marker> markers;
        std::string error;
        EXPECT_FALSE(LevelInfoLine::parse(line, markers, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// JSON counts a carriage return as whitespace, so parse lets it through; PackChecker reports it
// separately as a fault of the file.
TEST(LevelInfoLine, ToleratesTrailingCarriageReturnAsWhitespace) {
    std::vector<Marker> markers;
    std::string error;
    EXPECT_TRUE(LevelInfoLine::parse("{\"pos\":[]}\r", markers, error)) << error;
}

}  // namespace
}  // namespace dw

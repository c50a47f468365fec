#include "tools/levelgen/ArtLibrary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dw {
namespace {

std::string drawing(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" data-zone=\"ground\" "
           "data-themes=\"farm\" data-size=\"100 120\" data-main=\"#ffffff\" data-second=\"#e8505b\" "
           "data-accent=\"#23264a\"><g stroke=\"#23264a\" stroke-width=\"2\">" +
           body + "</g></svg>";
}

// The planner judges a part's visibility from its measured box, so the box must be where the
// ink is: the stroke included, and for a face both expressions, the hidden one too.
TEST(ArtLibrary, MeasuresEachPartWhereItsInkIs) {
    ArtKind kind;
    std::string error;
    ASSERT_TRUE(ArtLibrary::parseKind(
        "barn-door.svg",
        drawing("<rect id=\"door\" data-part=\"remove\" x=\"10\" y=\"20\" width=\"40\" height=\"30\" fill=\"#a8734a\"/>"
                "<g id=\"face-happy\" data-part=\"face\" data-alt=\"face-sad\"><circle cx=\"20\" cy=\"80\" r=\"8\" "
                "fill=\"#e8505b\"/></g>"
                "<g id=\"face-sad\" display=\"none\"><circle cx=\"80\" cy=\"80\" r=\"8\" fill=\"#23264a\"/></g>"),
        kind, error))
        << error;
    ASSERT_EQ(kind.parts.size(), 2u);
    EXPECT_NEAR(kind.parts[0].boxWidth, 42, 1.5);
    EXPECT_NEAR(kind.parts[0].boxHeight, 32, 1.5);
    EXPECT_NEAR(kind.parts[1].boxWidth, 78, 1.5);  // from x 11 to 89
    EXPECT_NEAR(kind.parts[1].boxHeight, 18, 1.5);
}

// What stands takes its size from its height, so only what floats or hangs needs widths.
TEST(ArtLibrary, OnlyWhatFloatsOrHangsNeedsWidths) {
    struct Case {
        const char* zone;
        const char* size;  // the data-size attribute, or none
        bool ok;
    };
    const Case cases[] = {
        {"ground", "", true},
        {"sea", "", true},
        {"sky", "", false},
        {"wall", "", false},
        {"sky", " data-size=\"60 80\"", true},
        {"ground", " data-size=\"60\"", false},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" data-zone=\"") + c.zone +
            "\"" + c.size +
            " data-main=\"#ffffff\" data-second=\"#e8505b\" data-accent=\"#23264a\">"
            "<rect x=\"10\" y=\"10\" width=\"80\" height=\"80\" fill=\"#ffffff\"/></svg>";
        ArtKind kind;
        std::string error;
        EXPECT_EQ(ArtLibrary::parseKind("thing.svg", text, kind, error), c.ok) << c.zone << c.size << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("data-size"), std::string::npos) << error;
        }
    }
}

TEST(ArtLibrary, APartThatDrawsNothingIsAFault) {
    ArtKind kind;
    std::string error;
    EXPECT_FALSE(ArtLibrary::parseKind("empty.svg", drawing("<g id=\"flag\" data-part=\"remove\"></g>"), kind, error));
    EXPECT_NE(error.find("flag: draws nothing"), std::string::npos) << error;
}

// A lever pivots at (50 50) on top of a block (y 60 to 90). Turned to the right it would
// swing down into the block drawn beneath it; turned left it swings up into the open. Drawn
// behind the block, or marked as turning over it, every turn of its range is fine.
TEST(ArtLibrary, ATurningPartNeverRunsThroughWhatLiesBeneathIt) {
    const std::string block = "<rect x=\"10\" y=\"60\" width=\"80\" height=\"30\" fill=\"#a8734a\"/>";
    auto lever = [](const std::string& extra) {
        return "<g id=\"lever\" data-part=\"rotate\" data-pivot=\"50 50\" data-turn=\"30 60\"" + extra +
               "><rect x=\"50\" y=\"47\" width=\"40\" height=\"6\" fill=\"#e8505b\"/></g>";
    };
    struct Case {
        const char* name;
        std::string body;
        std::vector<double> turns;
    };
    const Case cases[] = {
        {"over the block", block + lever(""), {-30, -35, -40, -45, -50, -55, -60}},
        {"behind the block", lever("") + block, {-30, -35, -40, -45, -50, -55, -60, 30, 35, 40, 45, 50, 55, 60}},
        {"marked as turning over it",
         block + lever(" data-over=\"yes\""),
         {-30, -35, -40, -45, -50, -55, -60, 30, 35, 40, 45, 50, 55, 60}},
    };
    for (const Case& c : cases) {
        ArtKind kind;
        std::string error;
        ASSERT_TRUE(ArtLibrary::parseKind("lever.svg", drawing(c.body), kind, error)) << c.name << ": " << error;
        EXPECT_EQ(kind.parts.at(0).turns, c.turns) << c.name;
    }
    // A lever that cannot turn at all without cutting the block is the illustrator's fault.
    ArtKind kind;
    std::string error;
    std::string boxed = "<rect x=\"10\" y=\"10\" width=\"80\" height=\"36\" fill=\"#a8734a\"/>" + block + lever("");
    EXPECT_FALSE(ArtLibrary::parseKind("lever.svg", drawing(boxed), kind, error));
    EXPECT_NE(error.find("lever: every turn in its range runs it through"), std::string::npos) << error;
}

// A part resting on another goes with it, and so does whatever rests on that.
TEST(ArtLibrary, APartTakesItsRidersWithIt) {
    ArtKind kind;
    std::string error;
    ASSERT_TRUE(ArtLibrary::parseKind(
        "cake.svg",
        drawing("<rect id=\"tier-1\" data-part=\"remove\" x=\"10\" y=\"60\" width=\"80\" height=\"30\"/>"
                "<rect id=\"tier-2\" data-on=\"tier-1\" data-part=\"remove\" x=\"25\" y=\"35\" width=\"50\" "
                "height=\"25\"/><circle id=\"cherry\" data-on=\"tier-2\" data-part=\"remove\" cx=\"50\" cy=\"28\" "
                "r=\"6\"/><rect id=\"plate\" data-part=\"remove\" x=\"0\" y=\"90\" width=\"100\" height=\"6\"/>"),
        kind, error))
        << error;
    EXPECT_EQ(kind.withRiders(0), 0b0111u);
    EXPECT_EQ(kind.withRiders(1), 0b0110u);
    EXPECT_EQ(kind.withRiders(3), 0b1000u);
    EXPECT_FALSE(ArtLibrary::parseKind("cake.svg",
                                       drawing("<circle id=\"cherry\" data-on=\"cake\" data-part=\"remove\" cx=\"50\" "
                                               "cy=\"28\" r=\"6\"/>"),
                                       kind, error));
    EXPECT_NE(error.find("data-on names no other part"), std::string::npos) << error;
}

// A part drawn in two places (a ring behind and before its planet) is one part: its box
// spans both pieces, and a piece naming no part, or a chance out of range, is a fault.
TEST(ArtLibrary, APartsPiecesAndChancesAreReadWithIt) {
    ArtKind kind;
    std::string error;
    ASSERT_TRUE(ArtLibrary::parseKind(
        "planet.svg",
        drawing("<rect id=\"ring\" data-part=\"remove\" data-often=\"0.75\" data-always=\"space winter\" x=\"10\" "
                "y=\"10\" width=\"20\" height=\"10\" class=\"second-d15\"/><circle cx=\"50\" cy=\"50\" r=\"20\" "
                "class=\"main\"/><rect id=\"ring-front\" data-with=\"ring\" x=\"70\" y=\"80\" width=\"20\" "
                "height=\"10\" class=\"line-main-l30 accent\"/>"),
        kind, error))
        << error;
    ASSERT_EQ(kind.parts.size(), 1u);
    EXPECT_EQ(kind.parts[0].pieces, std::vector<std::string>{"ring-front"});
    EXPECT_NEAR(kind.parts[0].boxWidth, 82, 1.5);  // x 9 to 91
    EXPECT_NEAR(kind.parts[0].boxHeight, 82, 1.5);
    EXPECT_DOUBLE_EQ(kind.parts[0].often, 0.75);
    EXPECT_EQ(kind.parts[0].always, (std::vector<std::string>{"space", "winter"}));
    EXPECT_EQ(kind.shades, (std::vector<std::string>{"line-main-l30", "second-d15"}));
    const struct {
        const char* name;
        std::string body;
        const char* fault;
    } faults[] = {
        {"a piece of nothing", "<rect id=\"bit\" data-with=\"ring\" width=\"9\" height=\"9\"/>",
         "data-with names no part"},
        {"a piece without an id",
         "<rect id=\"ring\" data-part=\"remove\" width=\"9\" height=\"9\"/><rect "
         "data-with=\"ring\" width=\"9\" height=\"9\"/>",
         "a data-with element needs an id"},
        {"a chance above one", "<rect id=\"ring\" data-part=\"remove\" data-often=\"1.5\" width=\"9\" height=\"9\"/>",
         "data-often is a chance"},
    };
    for (const auto& f : faults) {
        EXPECT_FALSE(ArtLibrary::parseKind("planet.svg", drawing(f.body), kind, error)) << f.name;
        EXPECT_NE(error.find(f.fault), std::string::npos) << f.name << ": " << error;
    }
}

// Every drawing of the game's own folder reads cleanly, so none drops out of the pack.
TEST(ArtLibrary, TheGamesDrawingsAllLoad) {
    ArtLibrary library;
    std::vector<std::string> faults;
    EXPECT_TRUE(library.load(ArtLibrary::defaultFolder(), faults));
    for (const std::string& f : faults) ADD_FAILURE() << f;
    EXPECT_FALSE(library.kinds().empty());
}

}  // namespace
}  // namespace dw

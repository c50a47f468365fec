#include "tools/levelgen/ArtLibrary.hpp"

#include <gtest/gtest.h>

#include <string>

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

TEST(ArtLibrary, APartThatDrawsNothingIsAFault) {
    ArtKind kind;
    std::string error;
    EXPECT_FALSE(ArtLibrary::parseKind("empty.svg", drawing("<g id=\"flag\" data-part=\"remove\"></g>"), kind, error));
    EXPECT_NE(error.find("flag: draws nothing"), std::string::npos) << error;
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

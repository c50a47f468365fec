#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dw {
namespace {

const std::string goodTheme = R"({"name": "orchard",
  "stages": [{"name": "lane", "horizon": 0.5, "road": [0.7, 0.8]},
             {"name": "pond", "horizon": 0.45, "seaTop": 0.3, "look": 2,
              "zones": ["sky", "ground"], "weights": {"cloud": 0.5}}],
  "kinds": [{"kind": "tree", "zone": "ground", "weight": 2, "width": [100, 140], "most": 6},
            {"kind": "cloud", "zone": "sky", "weight": 1, "width": [120, 160], "most": 3, "main": ["#8a8fc0"]}],
  "groups": [["bench", "tree"]]})";

TEST(ThemeCatalogue, ReadsAThemeFromItsDataFile) {
    Theme theme;
    std::string error;
    ASSERT_TRUE(ThemeCatalogue::parse(goodTheme, theme, error)) << error;
    EXPECT_EQ(theme.name, "orchard");
    ASSERT_EQ(theme.stages.size(), 2u);
    EXPECT_DOUBLE_EQ(theme.stages[0].roadTop, 0.7);
    EXPECT_DOUBLE_EQ(theme.stages[1].seaTop, 0.3);
    EXPECT_EQ(theme.stages[1].look, 2);
    ASSERT_EQ(theme.stages[1].zones.size(), 2u);
    ASSERT_EQ(theme.stages[1].weights.size(), 1u);
    EXPECT_DOUBLE_EQ(theme.stages[1].weights[0].second, 0.5);
    ASSERT_EQ(theme.spawns.size(), 2u);
    EXPECT_EQ(theme.spawns[0].art, ArtLibrary::instance().find("tree"));
    EXPECT_TRUE(theme.spawns[0].mains.empty());
    EXPECT_EQ(theme.spawns[1].mains, std::vector<uint32_t>{0x8a8fc0});
    EXPECT_EQ(theme.spawns[1].zone, Zone::Sky);
    EXPECT_DOUBLE_EQ(theme.spawns[0].maxWidth, 140);
    EXPECT_EQ(theme.groups.size(), 1u);
}

TEST(ThemeCatalogue, SaysWhatIsWrongWithABrokenThemeFile) {
    auto edited = [](const std::string& from, const std::string& to) {
        std::string text = goodTheme;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", "{\"name\":", "not a JSON object"},
        {"a kind nobody drew", edited("\"tree\"", "\"unicorn\""), "no drawing is called \"unicorn\""},
        {"a colour that is not one", edited("#8a8fc0", "dim"), "cloud: colour dim is not #rrggbb"},
        {"an unknown zone", edited(R"("zone": "sky")", R"("zone": "attic")"), "cloud: unknown zone \"attic\""},
        {"widths the wrong way round", edited("[100, 140]", "[140, 100]"), "tree: width [min, max]"},
        {"a horizon below the picture", edited("0.5", "1.5"), "lane: horizon must be a fraction"},
        {"a road upside down", edited("[0.7, 0.8]", "[0.8, 0.7]"), "lane: road is [top, bottom]"},
        {"a sea below the ground", edited("0.3", "0.6"), "pond: the sea starts below the horizon"},
        {"a stage zone nobody knows", edited(R"(["sky", "ground"])", R"(["sky", "attic"])"),
         "pond: unknown zone \"attic\""},
        {"a stage weighing a kind nobody draws", edited(R"({"cloud": 0.5})", R"({"unicorn": 2})"),
         "pond: no kind is called \"unicorn\""},
        {"a negative weight", edited(R"({"cloud": 0.5})", R"({"cloud": -1})"), "the weight of cloud"},
        {"no stage at all", edited(R"("stages": [)", R"("stages": [], "old": [)"), "one stage at least"},
    };
    for (const Case& c : cases) {
        Theme theme;
        std::string error;
        EXPECT_FALSE(ThemeCatalogue::parse(c.text, theme, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Every theme of the game reads from its file, each kind it lists names a drawing, and it
// offers kinds to place.
TEST(ThemeCatalogue, TheGamesThemesAllLoad) {
    for (const std::string& f : ThemeCatalogue::faults()) ADD_FAILURE() << f;
    for (int id = 0; id < ThemeCatalogue::count(); ++id) {
        const Theme& theme = ThemeCatalogue::theme(ThemeId(id));
        EXPECT_FALSE(theme.name.empty()) << ThemeCatalogue::key(ThemeId(id));
        EXPECT_FALSE(theme.spawns.empty()) << theme.name;
    }
}

}  // namespace
}  // namespace dw

#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

const std::string goodTheme = R"({"name": "orchard", "horizon": 0.5, "road": [0.7, 0.8],
  "kinds": [{"kind": "tree", "zone": "ground", "weight": 2, "width": [100, 140], "most": 6},
            {"kind": "cloud", "zone": "sky", "weight": 1, "width": [120, 160], "most": 3}],
  "groups": [["bench", "tree"]]})";

TEST(ThemeCatalogue, ReadsAThemeFromItsDataFile) {
    Theme theme;
    std::string error;
    ASSERT_TRUE(ThemeCatalogue::parse(goodTheme, theme, error)) << error;
    EXPECT_EQ(theme.name, "orchard");
    EXPECT_DOUBLE_EQ(theme.roadTop, 0.7);
    ASSERT_EQ(theme.spawns.size(), 2u);
    EXPECT_EQ(theme.spawns[0].kind, ObjectKind::TreeRound);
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
        {"a kind nobody paints", edited("\"tree\"", "\"unicorn\""), "no painted kind is called \"unicorn\""},
        {"an unknown zone", edited("\"sky\"", "\"attic\""), "cloud: unknown zone \"attic\""},
        {"widths the wrong way round", edited("[100, 140]", "[140, 100]"), "tree: width [min, max]"},
        {"a horizon below the picture", edited("0.5", "1.5"), "horizon must be a fraction"},
        {"a road upside down", edited("[0.7, 0.8]", "[0.8, 0.7]"), "road is [top, bottom]"},
    };
    for (const Case& c : cases) {
        Theme theme;
        std::string error;
        EXPECT_FALSE(ThemeCatalogue::parse(c.text, theme, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Every theme of the game reads from its file and offers painted kinds and drawings, and
// every painted kind has its entry in painted.json.
TEST(ThemeCatalogue, TheGamesThemesAllLoad) {
    EXPECT_EQ(ObjectCatalogue::fault(), "");
    for (const std::string& f : ThemeCatalogue::faults()) ADD_FAILURE() << f;
    for (int id = 0; id < ThemeCatalogue::count(); ++id) {
        const Theme& theme = ThemeCatalogue::theme(ThemeId(id));
        EXPECT_FALSE(theme.name.empty()) << ThemeCatalogue::key(ThemeId(id));
        bool painted = false;
        bool drawn = false;
        for (const Spawn& s : theme.spawns) (s.art >= 0 ? drawn : painted) = true;
        EXPECT_TRUE(painted && drawn) << theme.name;
    }
}

}  // namespace
}  // namespace dw

/*
 * Tests the reading of theme and height data, and the painting of stages from it. Themes go
 * through two steps: ThemeCatalogue::parse turns the text into a Theme or one error, then
 * ThemeCatalogue::complete adds the real heights and collects faults that need more than the text.
 * Most of the tests use small themes written here, while others walk the game's own themes and
 * stages. The painting tests read single pixels back from cairo surfaces, so their rows and
 * columns depend on the horizons and cell sizes used.
 */
#include "tests/support/TempFolder.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/BackgroundPainter.hpp"
#include "tools/levelgen/KindHeights.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"
#include "tools/levelgen/StageSheet.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace dw {
namespace {

// The lane has a road and no limits on its kinds; the pond has a sea, its own list of zones and a
// lower weight for clouds. Their backdrops are alike, so only the horizon, 0.5 or 0.45, moves the
// blue band. The set-piece names a bench that `kinds` does not list: parse accepts that and
// complete refuses it.
const std::string goodTheme = R"({"name": "orchard",
  "stages": [{"name": "lane", "horizon": 0.5, "road": [0.7, 0.8],
              "backdrop": [{"draw": "fill", "colour": "#ff0000"},
                           {"draw": "rect", "left": 0, "right": 1, "top": "horizon", "bottom": "horizon+0.25",
                            "colours": ["#0000ff"]}]},
             {"name": "pond", "horizon": 0.45, "seaTop": 0.3, "look": 2,
              "zones": ["sky", "ground"], "weights": {"cloud": 0.5},
              "backdrop": [{"draw": "fill", "colour": "#ff0000"},
                           {"draw": "rect", "left": 0, "right": 1, "top": "horizon", "bottom": "horizon+0.25",
                            "colours": ["#0000ff"]}]}],
  "kinds": [{"kind": "tree", "zone": "ground", "weight": 2, "most": 6},
            {"kind": "cloud", "zone": "sky", "weight": 1, "width": [120, 160], "most": 3, "main": ["#8a8fc0"]}],
  "setPieces": [{"name": "shade", "members": [{"kind": "tree"}, {"kind": "bench", "right": 0.6, "front": 0.1}]}]})";

// Optional keys are checked both given and left out: the tree lists no main colours and gets an
// empty list, while the cloud's one colour is read as a number with red in the highest of its
// three bytes.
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
    // A spawn holds the drawing's place in the art library, not its name, so the name is looked up
    // for the comparison.
    EXPECT_EQ(theme.spawns[0].art, ArtLibrary::instance().find("tree"));
    EXPECT_TRUE(theme.spawns[0].mains.empty());
    EXPECT_EQ(theme.spawns[1].mains, std::vector<uint32_t>{0x8a8fc0});
    EXPECT_EQ(theme.spawns[1].zone, Zone::Sky);
    EXPECT_DOUBLE_EQ(theme.spawns[1].maxWidth, 160);
    ASSERT_EQ(theme.setPieces.size(), 1u);
    ASSERT_EQ(theme.setPieces[0].members.size(), 2u);
    EXPECT_EQ(theme.setPieces[0].members[1].kind, "bench");
    EXPECT_DOUBLE_EQ(theme.setPieces[0].members[1].right, 0.6);
    EXPECT_DOUBLE_EQ(theme.setPieces[0].members[1].front, 0.1);
}

TEST(ThemeCatalogue, SaysWhatIsWrongWithABrokenThemeFile) {
    // Changes the first match only, so `from` has to be long enough to hit the right place. "0.5"
    // is first found as the lane's horizon, although the cloud's weight is 0.5 too; the weight is
    // reached through its braces and key. Text that is not found makes replace throw.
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
    // Each edit breaks one thing and leaves the rest as it was, so the error can only be about
    // that. The last case renames the old list to "old" behind an empty "stages", which keeps the
    // JSON well formed and leaves the theme without a stage.
    const Case cases[] = {
        {"not JSON", "{\"name\":", "not a JSON object"},
        {"a kind nobody drew", edited("\"tree\"", "\"unicorn\""), "no drawing is called \"unicorn\""},
        {"a colour that is not one", edited("#8a8fc0", "dim"), "cloud: colour dim is not #rrggbb"},
        {"an unknown zone", edited(R"("zone": "sky")", R"("zone": "attic")"), "cloud: unknown zone \"attic\""},
        {"widths the wrong way round", edited("[120, 160]", "[160, 120]"), "cloud: width [min, max]"},
        // What stands on the ground is sized by its height, so a width there is a mistake.
        {"a width on a standing kind", edited(R"("most": 6)", R"("width": [90, 99], "most": 6)"),
         "tree: stands on the ground, so its size comes from heights.json"},
        {"a set-piece of one", edited(R"(, {"kind": "bench", "right": 0.6, "front": 0.1})", ""),
         "set-piece shade: two members at least"},
        {"a horizon below the picture", edited("0.5", "1.5"), "lane: horizon must be a fraction"},
        {"a road upside down", edited("[0.7, 0.8]", "[0.8, 0.7]"), "lane: road is [top, bottom]"},
        {"a sea below the ground", edited("0.3", "0.6"), "pond: the sea starts below the horizon"},
        {"a stage zone nobody knows", edited(R"(["sky", "ground"])", R"(["sky", "attic"])"),
         "pond: unknown zone \"attic\""},
        {"a stage weighing a kind nobody draws", edited(R"({"cloud": 0.5})", R"({"unicorn": 2})"),
         "pond: no kind is called \"unicorn\""},
        {"a negative weight", edited(R"({"cloud": 0.5})", R"({"cloud": -1})"), "the weight of cloud"},
        {"a brush nobody paints", edited(R"("draw": "rect")", R"("draw": "castle")"),
         "lane: castle: nothing paints \"castle\""},
        {"a brush short of a number", edited(R"("left": 0, )", ""), "lane: rect: needs left"},
        {"a colour that is no colour", edited("#0000ff", "blue"), "colour \"blue\" is not #rrggbb"},
        {"a line the stage lacks", edited("horizon+0.25", "shoreline+0.25"), "names no stage line"},
        {"no stage at all", edited(R"("stages": [)", R"("stages": [], "old": [)"), "one stage at least"},
    };
    for (const Case& c : cases) {
        Theme theme;
        std::string error;
        EXPECT_FALSE(ThemeCatalogue::parse(c.text, theme, error)) << c.name;
        // Part of the message is enough. Where a case gives a stage or kind before the colon, it
        // also holds the error to naming the place of the mistake.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// A kind with no height could not be drawn to scale, nor could a set-piece member the theme
// does not stand on its ground: both are refused by name.
TEST(ThemeCatalogue, RefusesAKindWithoutAHeightAndAStrangerInASetPiece) {
    Theme theme;
    std::string error;
    // Parsing succeeds although the theme has both mistakes, because neither can be seen without
    // the heights or the finished list of kinds.
    ASSERT_TRUE(ThemeCatalogue::parse(goodTheme, theme, error)) << error;
    std::vector<std::string> faults;
    // The heights come in as a function, so the test does not depend on the game's own heights
    // file. Zero means that no height is known: the tree gets 6 metres, the cloud none.
    ThemeCatalogue::complete(
        theme, "orchard.json", [](const std::string& name) { return name == "tree" ? 6.0 : 0.0; }, faults);
    EXPECT_DOUBLE_EQ(theme.spawns[0].metres, 6);
    // Stops the test unless there are exactly two, since both are read by index next. The bench is
    // faulted once, as a stranger to the ground, and not a second time for its height.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0],
              "orchard.json: cloud has no height in heights.json (every kind needs its real height in metres)");
    EXPECT_EQ(faults[1], "orchard.json: set-piece shade: bench is not a kind standing on this theme's ground");
}

// A piece floating in the sky (the moon beside a planet) is set only in a theme with a
// stage without ground, all of its members floating and set `down` from the first, never
// `front` of it; a piece never mixes floating and standing kinds.
TEST(ThemeCatalogue, SetsAFloatingSetPieceOnlyWhereAStageHasNoGround) {
    // One set-piece in a theme with a single stage, whose horizon decides whether there is ground:
    // at 1 it lies on the picture's lower edge and leaves none, at 0.6 there is some.
    struct Case {
        const char* name;
        const char* horizon;
        const char* members;
        const char* fault;  // empty: none
    };
    // The first two cases have the same members and differ only in the horizon, so the stage alone
    // turns a good piece into a bad one.
    const Case cases[] = {
        {"floating where no ground is", "1", R"([{"kind": "cloud"}, {"kind": "star", "right": 1.2, "down": -0.4}])",
         ""},
        {"floating over a ground", "0.6", R"([{"kind": "cloud"}, {"kind": "star", "right": 1.2, "down": -0.4}])",
         "set-piece group: cloud is not a kind standing on this theme's ground"},
        {"a standing kind among floating ones", "1", R"([{"kind": "cloud"}, {"kind": "tree", "right": 1.2}])",
         "set-piece group: tree is not a kind floating in this theme's sky"},
        {"a floating kind set in front", "1", R"([{"kind": "cloud"}, {"kind": "star", "front": 0.3}])",
         "set-piece group: star floats, so it is set `down` from the first, not `front`"},
        {"a standing kind set down", "0.6", R"([{"kind": "tree"}, {"kind": "tree", "right": 0.8, "down": 0.2}])",
         "set-piece group: tree stands, so it is set `front` of the first, not `down`"},
    };
    for (const Case& c : cases) {
        // The horizon and the members are pasted in as JSON. The kinds stay the same in all cases:
        // one that stands and two that float.
        std::string text = std::string(R"({"name": "sky", "stages": [{"name": "up", "horizon": )") + c.horizon +
                           R"(, "backdrop": [{"draw": "fill", "colour": "#000000"}]}],
          "kinds": [{"kind": "tree", "zone": "ground", "weight": 1, "most": 2},
                    {"kind": "cloud", "zone": "sky", "weight": 1, "width": [100, 140], "most": 2},
                    {"kind": "star", "zone": "sky", "weight": 1, "width": [40, 60], "most": 4}],
          "setPieces": [{"name": "group", "members": )" +
                           c.members + "}]}";
        Theme theme;
        std::string error;
        ASSERT_TRUE(ThemeCatalogue::parse(text, theme, error)) << c.name << ": " << error;
        std::vector<std::string> faults;
        // Every kind is given a height of 1 metre, so no missing height can take the first place
        // in `faults`, which is compared below.
        ThemeCatalogue::complete(
            theme, "sky.json", [](const std::string&) { return 1.0; }, faults);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults[0]);
            EXPECT_TRUE(theme.setPieces[0].sky) << c.name;
            // A `down` below zero is kept as it is, neither refused nor cut to zero.
            EXPECT_DOUBLE_EQ(theme.setPieces[0].members[1].down, -0.4) << c.name;
        } else {
            ASSERT_FALSE(faults.empty()) << c.name;
            // Here the whole first fault must match, with the file name that complete was given in
            // front of it.
            EXPECT_EQ(faults[0], std::string("sky.json: ") + c.fault) << c.name;
        }
    }
}

TEST(ThemeCatalogue, HeightsFileSaysWhatIsWrong) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // A height of zero is refused in the file because zero is the answer for a kind that has no
    // height, as the unicorn shows further down.
    const Case cases[] = {
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a height of nothing", R"({"tree": 0})", "\"tree\": the height must be a number of metres above zero"},
        {"a height in words", R"({"tree": "tall"})", "\"tree\": the height must be"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, double>> heights;
        std::string error;
        EXPECT_FALSE(KindHeights::parse(c.text, heights, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::vector<std::pair<std::string, double>> heights;
    std::string error;
    ASSERT_TRUE(KindHeights::parse(R"({"tree": 6, "snail": 0.06})", heights, error)) << error;
    EXPECT_EQ(heights.size(), 2u);
    // These ask for the game's own heights. Only their order is compared, so the figures can be
    // tuned without touching the test.
    EXPECT_GT(KindHeights::metres("log cabin"), KindHeights::metres("snail"));
    EXPECT_EQ(KindHeights::metres("unicorn"), 0);
}

// The backdrop is what the stage's data says: its brushes in order, its heights following
// the stage's own horizon.
TEST(ThemeCatalogue, AStagesBackdropIsPaintedFromItsData) {
    Theme theme;
    std::string error;
    ASSERT_TRUE(ThemeCatalogue::parse(goodTheme, theme, error)) << error;
    // With a height of 100, a row number is also a percentage of the picture, so the expected rows
    // can be read straight from the stage's fractions.
    const int w = 40, h = 100;
    // Paints the stage afresh and gives the colour at column 20, the middle of the 40, in the
    // given row.
    auto paint = [&](const Stage& stage, int row) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(s);
        BackgroundPainter::draw(cr, stage, 7, w, h);
        cairo_destroy(cr);
        // Drawing must be flushed before the pixels are read straight from memory, as cairo may
        // still hold some of it back.
        cairo_surface_flush(s);
        // A pixel takes 4 bytes, and the stride is asked for because cairo may pad its rows. The
        // pixel is copied out before the surface that owns the memory is destroyed.
        uint32_t pixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                            row * cairo_image_surface_get_stride(s) + 4 * 20);
        cairo_surface_destroy(s);
        // The top byte of an RGB24 pixel is unused and its value is not defined, so it is masked
        // off.
        return pixel & 0xffffff;
    };
    const Stage& lane = theme.stages[0];
    const Stage& pond = theme.stages[1];
    // Row 10 is above both bands and shows the plain fill. The fill is listed first; painted after
    // the band, it would cover it.
    EXPECT_EQ(paint(lane, 10), 0xff0000u);
    // The blue band runs from each stage's horizon a quarter of the height down.
    EXPECT_EQ(paint(lane, 52), 0x0000ffu);
    EXPECT_EQ(paint(lane, 47), 0xff0000u);
    // The lane's band covers rows 50 to 75 and the pond's 45 to 70. Row 47 is therefore red on the
    // lane and blue on the pond, and row 72 is already past the pond's band.
    EXPECT_EQ(paint(pond, 47), 0x0000ffu);
    EXPECT_EQ(paint(pond, 72), 0xff0000u);
}

// Every theme of the game reads from its file, each kind it lists names a drawing, and it
// offers kinds to place.
TEST(ThemeCatalogue, TheGamesThemesAllLoad) {
    // Faults found in loading are reported one by one without ending the test, so a single run
    // shows them all.
    for (const std::string& f : ThemeCatalogue::faults()) ADD_FAILURE() << f;
    for (int id = 0; id < ThemeCatalogue::count(); ++id) {
        const Theme& theme = ThemeCatalogue::theme(ThemeId(id));
        EXPECT_FALSE(theme.name.empty()) << ThemeCatalogue::key(ThemeId(id));
        EXPECT_FALSE(theme.spawns.empty()) << theme.name;
        // Three places at least, each with a name of its own and kinds to stand in it.
        EXPECT_GE(theme.stages.size(), 3u) << theme.name;
        std::set<std::string> names;
        for (int s = 0; s < int(theme.stages.size()); ++s) {
            const Stage& stage = theme.stages[size_t(s)];
            names.insert(stage.name);
            // The theme as the generator would place it on this stage, with its kinds already
            // narrowed down. A stage that rules out every kind would leave nothing to draw.
            Theme offered = ThemeCatalogue::onStage(ThemeId(id), s);
            EXPECT_FALSE(offered.spawns.empty()) << theme.name << " " << stage.name;
            // Only the stage's zones, and none of the kinds it keeps away.
            for (const Spawn& spawn : offered.spawns) {
                // Stage weights go by kind name and spawns by drawing, so the name is fetched to
                // compare the two.
                std::string kind = ObjectCatalogue::info(spawn.art).name;
                // An empty list of zones means that the stage takes them all.
                bool zoned = stage.zones.empty() ||
                             std::find(stage.zones.begin(), stage.zones.end(), spawn.zone) != stage.zones.end();
                EXPECT_TRUE(zoned) << stage.name << ": " << kind;
                for (const auto& [name, factor] : stage.weights) {
                    // A weight of 0 keeps a kind off the stage, so it must be gone from the spawns
                    // and not merely be unlikely.
                    EXPECT_FALSE(factor == 0 && name == kind) << stage.name;
                }
            }
        }
        // The set drops repeated names, so it is smaller than the list of stages if two share one.
        EXPECT_EQ(names.size(), theme.stages.size()) << theme.name << ": two stages of one name";
    }
}

// The illustrators' sheet shows every stage of every theme: a painted cell for each, white
// where a theme has fewer stages than the most.
TEST(StageSheet, PaintsEveryStageOfEveryTheme) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(StageSheet::write(folder.file("stages.png"), error)) << error;
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(folder.file("stages.png").c_str());
    // Cairo hands back a surface in an error state when a file cannot be read, not a null pointer,
    // so the status is checked before the pixels are touched.
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    // These repeat the sheet's layout: cells a third of the picture's size, a 22 px label strip
    // and 4 px gaps. A change to the layout in StageSheet has to be made here too, or the wrong
    // pixels are read.
    const int w = PackGeometry::pictureWidth / 3, h = PackGeometry::pictureHeight / 3, label = 22;
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    int stride = cairo_image_surface_get_stride(sheet);
    // One row of cells for each theme. A wrong height ends the test here, before any row is worked
    // out from it.
    ASSERT_EQ(cairo_image_surface_get_height(sheet), ThemeCatalogue::count() * (h + label + 4));
    for (int t = 0; t < ThemeCatalogue::count(); ++t) {
        // Runs to this theme's own number of stages, so the cells left white in a shorter row are
        // not looked at.
        for (int s = 0; s < ThemeCatalogue::stageCount(ThemeId(t)); ++s) {
            // Near the cell's foot, under whatever sky: the stage's ground, floor or sea bed.
            int col = 4 + s * (w + 4) + w / 2;
            int row = t * (h + label + 4) + label + h - 6;
            uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + size_t(row) * size_t(stride) + size_t(col) * 4);
            // White is the sheet's bare colour, so any other colour shows that the stage was
            // painted.
            EXPECT_NE(pixel & 0xffffff, 0xffffffu) << ThemeCatalogue::stage(ThemeId(t), s).name;
        }
    }
    cairo_surface_destroy(sheet);
}

}  // namespace
}  // namespace dw

/*
 * Feeds hand-made scene records to SceneCheck::check and compares the faults it returns with the
 * wording expected. A record is JSON text built from small pieces: object() writes one drawn
 * thing, record() sets lists of objects and changes into a town scene, and tables of cases pair a
 * record with the changes the level line claims. Positions are picture pixels with y growing
 * downward, so a larger foot value stands nearer the viewer. A change names its object by place in
 * the list, so reordering the objects of a record means changing its indices too.
 */
#include "tools/levelcheck/SceneCheck.hpp"

#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace dw {
namespace {

// `extra`: more keys of the object, each written with its leading comma. What stands on the
// ground also gives its foot and figure height, as the generator writes them: the foot from
// its depth when `extra` gives one (else 3 px above the box's bottom, the drawing's margin),
// the height the box's less those margins.
std::string object(const std::string& name, const std::string& zone, const std::string& box,
                   const std::string& main = "#f9d648", bool hidden = false, const std::string& extra = "") {
    // Stays empty for sky objects and for an `extra` that already names a foot. The second
    // exception lets a case give a foot that contradicts its depth.
    std::string standing;
    if ((zone == "ground" || zone == "road" || zone == "sea") && extra.find("\"foot\"") == std::string::npos) {
        int left = 0, top = 0, right = 0, bottom = 0;
        std::sscanf(box.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom);
        // Without a depth, the box 400,300,560,460 gives foot 457, depth 1457 and height 154. With
        // `"depth":1460` in `extra` the foot is 460, since a depth is the foot plus 1000. The 8
        // steps over the key with its quotes and colon, and atoi stops at the first character
        // after the number.
        size_t depth = extra.find("\"depth\":");
        int foot = depth == std::string::npos ? bottom - 3 : std::atoi(extra.c_str() + depth + 8) - 1000;
        // Only when `extra` has no depth of its own, or the object would carry the key twice.
        if (depth == std::string::npos) standing += ",\"depth\":" + std::to_string(1000 + foot);
        standing += ",\"foot\":" + std::to_string(foot) + ",\"height\":" + std::to_string(bottom - top - 6);
    }
    // `box` and `extra` are pasted in as they come, so `box` must be four numbers with commas
    // between them, and a slip in either one breaks the JSON of the whole record.
    return "{\"object\":\"" + name + "\",\"zone\":\"" + zone + "\",\"box\":[" + box + "],\"main\":\"" + main +
           "\",\"second\":\"#e8505b\",\"accent\":\"#a8734a\",\"hidden\":" + (hidden ? "true" : "false") + extra +
           standing + "}";
}

// A town scene: the sun and a cloud in the sky (which ends at y 300), a house on the ground
// (from y 380 down), and a road across it between the rows `road` names ("0,0": none).
std::string record(const std::string& objects, const std::string& changes, const std::string& road = "0,0") {
    // The level number is the 1 that the tests pass to SceneCheck::check. Several objects or
    // changes are joined by the caller with commas; an empty string leaves an empty list.
    return "{\"level\":1,\"theme\":\"town\",\"skyBottom\":300,\"horizon\":380,\"seaTop\":0,\"road\":[" + road +
           "],\"objects\":[" + objects + "],\"changes\":[" + changes + "]}";
}

const std::string sun = object("sun", "sky", "100,50,200,150");
// The roof at y 300 rises above the horizon at 380, which is allowed because the foot, at 457, is
// below it.
const std::string house = object("house", "ground", "400,300,560,460", "#fff3d6");
const std::string cloud = object("cloud", "sky", "600,60,760,160", "#ffffff");

// `count` birds in a row across the sky, the sun first.
std::string birds(int count) {
    std::string out = sun;
    for (int i = 0; i < count; ++i) {
        // Birds 60 px wide, one every 110 px, leave gaps of 50 px, so none hides another. The
        // first starts 20 px right of the sun and a seventh ends at x 940.
        int left = 220 + 110 * i;
        out +=
            "," + object("bird", "sky", std::to_string(left) + ",40," + std::to_string(left + 60) + ",80", "#5bc0eb");
    }
    return out;
}
// Index 0 is the sun only if the record lists it first, as birds() and the cases using this change
// do. The object after the change is the same one with `hidden` set.
const std::string removedSun =
    "{\"kind\":\"removed\",\"index\":0,\"after\":" + object("sun", "sky", "100,50,200,150", "#f9d648", true) + "}";
// Index 1 is the first bird of birds(), so this box repeats the one the loop there gives for i =
// 0.
const std::string removedBird =
    "{\"kind\":\"removed\",\"index\":1,\"after\":" + object("bird", "sky", "220,40,280,80", "#5bc0eb", true) + "}";
// An added object has no place in the original list, hence index -1. It sits at y 200, well below
// the row of birds that ends at 80, so it overlaps none of them.
const std::string addedBird =
    "{\"kind\":\"added\",\"index\":-1,\"after\":" + object("bird", "sky", "300,200,360,240", "#5bc0eb") + "}";

// One row of a table: a scene record, what the level line says was changed in it, and the outcome
// to expect.
struct Case {
    const char* name;
    std::string record;
    // The level line's side of the story. It has to agree with the record's own changes in kind
    // and object, or that mismatch is itself a fault.
    std::vector<ChangeNote> notes;
    const char* fault;  // empty: the level is clean
};

// Each case's record is clean, or gives the fault named.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::vector<std::string> faults = SceneCheck::check(1, c.record, c.notes);
        // A clean case allows no fault whatever, so a stricter rule in SceneCheck shows up here
        // first.
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
            continue;
        }
        bool found = false;
        // One fault holding the text is enough. Others may come with it, so a case need not be
        // perfect in every other respect, and the texts can leave out the start or end of a
        // message.
        for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": expected \"" << c.fault << "\", got " << faults.size() << " faults"
                           << (faults.empty() ? "" : ": " + faults.front());
    }
}

// Limits are tried from both sides where the table can do so: five birds pass where six fail, and
// a bench whose foot is 30 px in front of the house's passes where one only 2 px in front does
// not.
TEST(SceneCheck, JudgesWhatThePixelsCannotShow) {
    // The hidden shares follow from the boxes. The bench covers 90 of the house's 160 px in width
    // over its full height: 14400 of 25600 square pixels, or 56 %. The tree covers 120 of 160 px,
    // or 75 %. There both feet are at 457, and the later object in the list lies on top. An added
    // house is numbered after the originals, so it is object 1, and its depth of -1 puts it under
    // the tree.
    const std::vector<Case> cases = {
        {"clean recolour",
         record(sun + "," + house, "{\"kind\":\"recoloured\",\"index\":1,\"after\":" +
                                       object("house", "ground", "400,300,560,460", "#f48fb1") + "}"),
         {{"recoloured", "house"}},
         ""},
        {"a colour the kind never has",
         record(sun + "," + house, "{\"kind\":\"recoloured\",\"index\":1,\"after\":" +
                                       object("house", "ground", "400,300,560,460", "#123456") + "}"),
         {{"recoloured", "house"}},
         "#123456 is not one of the house's colours"},
        {"two suns",
         record(sun + "," + object("sun", "sky", "700,40,800,140") + "," + house,
                "{\"kind\":\"removed\",\"index\":2,\"after\":" +
                    object("house", "ground", "400,300,560,460", "#fff3d6", true) + "}"),
         {{"removed", "house"}},
         "2 suns and moons in the original"},
        {"a sun moved below the sky",
         record(sun + "," + house,
                "{\"kind\":\"moved\",\"index\":0,\"after\":" + object("sun", "sky", "100,250,200,350") + "}"),
         {{"moved", "sun"}},
         "the sun in the altered picture is not in the sky"},
        {"an added cloud on the ground",
         record(sun + "," + house, "{\"kind\":\"added\",\"index\":-1,\"after\":" +
                                       object("cloud", "ground", "700,500,800,560", "#ffffff") + "}"),
         {{"added", "cloud"}},
         "puts no cloud in the ground"},
        {"an object hidden by more than a quarter",
         record(house + "," + object("bench", "ground", "400,300,490,483", "#a8734a"),
                "{\"kind\":\"removed\",\"index\":0,\"after\":" +
                    object("house", "ground", "400,300,560,460", "#fff3d6", true) + "}"),
         {{"removed", "house"}},
         "object 0 (house) in the original is hidden 56 %"},
        {"a moved house hidden behind a tree in the altered picture",
         record(house + "," + object("tree", "ground", "700,300,860,460", "#4caf6a"),
                "{\"kind\":\"moved\",\"index\":0,\"after\":" + object("house", "ground", "660,300,820,460", "#fff3d6") +
                    "}"),
         {{"moved", "house"}},
         "object 0 (house) in the altered picture is hidden 75 %"},
        {"an added house drawn under the tree it lands behind",
         record(object("tree", "ground", "700,300,860,460", "#4caf6a"),
                "{\"kind\":\"added\",\"index\":-1,\"after\":" +
                    object("house", "ground", "660,300,820,460", "#fff3d6", false, ",\"depth\":-1") + "}"),
         {{"added", "house"}},
         "object 1 (house) in the altered picture is hidden 75 %"},
        {"a mailbox flag turned out of its box",
         record(house + "," + object("mailbox", "ground", "600,300,690,420", "#3d7dd8"),
                "{\"kind\":\"part-rotated\",\"index\":1,\"after\":" +
                    object("mailbox", "ground", "600,300,690,420", "#3d7dd8", false,
                           ",\"turnPart\":\"flag\",\"turn\":80") +
                    "}"),
         {{"part-rotated", "mailbox"}},
         "its flag turned 80.0 degrees runs through the rest of the drawing"},
        {"a bench stuck in a house on the same foot line",
         record(object("house", "ground", "400,300,560,460", "#fff3d6", false, ",\"depth\":1460") + "," +
                    object("bench", "ground", "520,400,640,462", "#a8734a", false, ",\"depth\":1462"),
                removedSun),
         {{"removed", "sun"}},
         "objects 0 (house) and 1 (bench) in the original overlap side by side (feet 2 px apart, 16 at least)"},
        {"a bench clearly in front of the house",
         record(sun + "," + object("house", "ground", "400,300,560,460", "#fff3d6", false, ",\"depth\":1460") + "," +
                    object("bench", "ground", "520,436,640,496", "#a8734a", false, ",\"depth\":1490"),
                removedSun),
         {{"removed", "sun"}},
         ""},
        {"seven fillers in one sky",
         record(birds(7), removedSun),
         {{"removed", "sun"}},
         "7 sky fillers in the original (6 at most)"},
        {"a whole bird changed among six",
         record(birds(6), removedBird),
         {{"removed", "bird"}},
         "a whole-object change on one of 6 birds"},
        {"a whole bird changed among five", record(birds(5), removedBird), {{"removed", "bird"}}, ""},
        {"a bird added to five",
         record(birds(5), addedBird),
         {{"added", "bird"}},
         "a whole-object change on one of 6 birds"},
        {"a record that disagrees with the level line",
         record(sun + "," + cloud, "{\"kind\":\"removed\",\"index\":1,\"after\":" +
                                       object("cloud", "sky", "600,60,760,160", "#ffffff", true) + "}"),
         {{"resized", "cloud"}},
         "resized cloud in the level line but removed cloud in the scene record"},
        {"a cloud of the original on the ground",
         record(sun + "," + object("cloud", "ground", "600,400,760,500", "#ffffff"),
                "{\"kind\":\"removed\",\"index\":0,\"after\":" +
                    object("sun", "sky", "100,50,200,150", "#f9d648", true) + "}"),
         {{"removed", "sun"}},
         "object 1 (cloud): the town puts no cloud in the ground"},
        {"a house standing in the sky",
         record(sun + "," + object("house", "ground", "400,100,560,260", "#fff3d6"),
                "{\"kind\":\"removed\",\"index\":0,\"after\":" +
                    object("sun", "sky", "100,50,200,150", "#f9d648", true) + "}"),
         {{"removed", "sun"}},
         "object 1 (house): stands above the horizon"},
        {"not JSON", "{\"level\":", {}, "scene record is not a JSON object"},
    };
    // The bird limit applies to the fuller of the two pictures: removing one of six fails on the
    // original's six, and adding one to five fails on the six that result.
    check(cases);
}

// Sizes follow real heights and the foot's depth: the house at the back, the tree nearer,
// and a fire hydrant at the front drawn as its height gives, or as tall as the house.
TEST(SceneCheck, HoldsWhatStandsOnTheGroundToItsHeightDepthAndBand) {
    // The house has its foot at 457 and is 154 px tall, the tree 600 and 186. The hydrants stand
    // at foot 700: the first is 703 - 618 - 6 = 79 px tall, close enough to the 80 expected, the
    // second 703 - 470 - 6 = 227.
    const std::string houseAndTree = object("house", "ground", "400,300,560,460", "#fff3d6") + "," +
                                     object("tree", "ground", "700,411,860,603", "#4caf6a");
    // Nine mailboxes side by side on one foot line. The box ends 3 px below `foot`, so object()
    // works out that same foot again. They are 60 px wide with 40 px between them, which keeps
    // overlap out of the case.
    auto mailboxes = [](int foot) {
        std::string out;
        for (int i = 0; i < 9; ++i) {
            std::string box = std::to_string(20 + 100 * i) + "," + std::to_string(foot - 77) + "," +
                              std::to_string(80 + 100 * i) + "," + std::to_string(foot + 3);
            out += (i ? "," : "") + object("mailbox", "ground", box, "#e8505b");
        }
        return out;
    };
    // The bench's foot is 620, inside the road's rows 600 to 640. The misordered house gives foot
    // 457 but depth 1300, where 1457 would match. A fault in an added object is reported under the
    // number of its change, not of an object.
    const std::vector<Case> cases = {
        {"a fire hydrant at the front drawn to scale",
         record(sun + "," + houseAndTree + "," + object("fire hydrant", "ground", "100,618,160,703", "#e8505b"),
                removedSun),
         {{"removed", "sun"}},
         ""},
        {"a fire hydrant at the front as tall as the house",
         record(sun + "," + houseAndTree + "," + object("fire hydrant", "ground", "100,470,160,703", "#e8505b"),
                removedSun),
         {{"removed", "sun"}},
         "object 3 (fire hydrant) is drawn 227 px tall where its height and depth give 80"},
        {"an added fire hydrant as tall as the house",
         record(sun + "," + houseAndTree, "{\"kind\":\"added\",\"index\":-1,\"after\":" +
                                              object("fire hydrant", "ground", "100,470,160,703", "#e8505b") + "}"),
         {{"added", "fire hydrant"}},
         "change 0 (fire hydrant) is drawn 227 px tall"},
        {"a bench standing on the road",
         record(sun + "," + object("bench", "ground", "100,563,220,623", "#a8734a"), removedSun, "600,640"),
         {{"removed", "sun"}},
         "object 1 (bench) in the original: stands on the road"},
        {"a house drawn out of its foot's order",
         record(sun + "," +
                    object("house", "ground", "400,300,560,460", "#fff3d6", false,
                           ",\"depth\":1300,\"foot\":457,\"height\":154"),
                removedSun),
         {{"removed", "sun"}},
         "object 1 (house) in the original: drawn out of the order of its foot"},
        {"a full ground all at the front",
         record(sun + "," + mailboxes(700), removedSun),
         {{"removed", "sun"}},
         "nothing stands in the back band of the ground (9 things on it)"},
    };
    check(cases);
}

// A record set on a stage names one of its theme's, along that stage's own horizon.
TEST(SceneCheck, TheSceneIsSetOnAStageOfItsTheme) {
    const Stage& corner = ThemeCatalogue::theme(ThemeId::Town).stages.front();
    // The theme holds the horizon as a fraction of the picture's height while a record holds a
    // pixel row, so it is scaled and rounded here.
    long horizon = std::lround(corner.horizon * PackGeometry::pictureHeight);
    auto staged = [&](const std::string& name, long line) {
        std::string r = record("", "");
        const std::string was = "\"horizon\":380";
        // The text sought must be exactly what record() writes. If it were not found, replace
        // would throw std::out_of_range.
        r.replace(r.find(was), was.size(), "\"horizon\":" + std::to_string(line));
        // Drops the record's closing brace to append one more key, then closes it again.
        return r.substr(0, r.size() - 1) + ",\"stageName\":\"" + name + "\"}";
    };
    struct StageCase {
        const char* name;
        std::string record;
        const char* expected;  // "" when the stage holds
    };
    const StageCase cases[] = {
        {"its own stage and horizon", staged(corner.name, horizon), ""},
        {"a stage of no theme", staged("moon base", horizon), "names a stage town does not have: \"moon base\""},
        {"another horizon", staged(corner.name, horizon - 40), "is not the "},
    };
    for (const StageCase& c : cases) {
        std::string faults;
        // The records have no objects and no changes, so the stage is all there is to judge. The
        // faults are joined into one text, which is empty when there are none.
        for (const std::string& f : SceneCheck::check(1, c.record, {})) faults += f + "\n";
        if (*c.expected) {
            EXPECT_NE(faults.find(c.expected), std::string::npos) << c.name << ": " << faults;
        } else {
            EXPECT_EQ(faults, "") << c.name;
        }
    }
}

TEST(SceneCheck, APartGoesWithThePartItRestsOn) {
    // The count change stands at index 0, where the original has a house, so the record is not
    // meant to be clean; only the hidden parts matter here.
    auto iceCream = [](const std::string& hidden) {
        return record(house, "{\"kind\":\"count\",\"index\":0,\"after\":" +
                                 object("ice cream", "ground", "400,300,560,460", "#fff3d6", false,
                                        ",\"hiddenParts\":[" + hidden + "]") +
                                 "}");
    };
    // Gives the first fault about a floating part, or an empty string, passing over whatever else
    // the record is faulted for.
    auto floating = [](const std::vector<std::string>& faults) {
        for (const std::string& f : faults) {
            if (f.find("floats where") != std::string::npos) return f;
        }
        return std::string();
    };
    // Hiding the third scoop alone leaves the cherry with nothing under it. Hiding both is sound,
    // and so is hiding the first scoop alone, which must not be reported.
    EXPECT_NE(floating(SceneCheck::check(1, iceCream("\"scoop-3\""), {{"count", "ice cream"}})), "");
    EXPECT_EQ(floating(SceneCheck::check(1, iceCream("\"scoop-3\",\"cherry\""), {{"count", "ice cream"}})), "");
    EXPECT_EQ(floating(SceneCheck::check(1, iceCream("\"scoop-1\""), {{"count", "ice cream"}})), "");
}

}  // namespace
}  // namespace dw

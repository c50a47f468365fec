/*
 * Judges one level's scene record, a JSON description of its objects and changes, and returns the
 * broken rules as lines of text. SceneCheck::check parses the record and hands it to a LevelRules,
 * whose run finds the theme first, since the stage and zone rules read it. From the object list
 * run builds a second list with the changes applied, and puts both through the picture rules;
 * size, depth bands, zones and the changes themselves are judged from the original list. The rules
 * share the record, the theme and a growing fault list. A missing key or wrong type throws, and
 * check turns that into a single fault.
 */
#include "tools/levelcheck/SceneCheck.hpp"

#include "tools/levelcheck/PackChecker.hpp"

#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/Coverage.hpp"
#include "tools/levelgen/DifferencePlanner.hpp"
#include "tools/levelgen/GroundScale.hpp"
#include "tools/levelgen/KindHeights.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"
#include "tools/levelgen/SceneBuilder.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <utility>

namespace dw {

namespace {

using Json = nlohmann::json;

// Gives lower-case digits with leading zeros, so 0xff becomes "#0000ff". The mask keeps the result
// at seven characters, which with the terminator just fills the buffer.
std::string hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
    return text;
}

// The catalogue holds numbers and the record holds text, so the numbers are turned into text for
// the comparison. It is exact: a record colour in upper case would not match.
bool listed(const std::vector<uint32_t>& colours, const std::string& colour) {
    for (uint32_t c : colours) {
        if (hex(c) == colour) return true;
    }
    return false;
}

// Edges in picture pixels, with y growing downwards. The area of an inverted box is clamped to
// zero, so two negative sides cannot multiply into a positive area.
struct Box {
    long left = 0, top = 0, right = 0, bottom = 0;
    long area() const { return std::max(0L, right - left) * std::max(0L, bottom - top); }
};

Box boxOf(const Json& o) {
    const Json& b = o.at("box");
    return {b.at(0).get<long>(), b.at(1).get<long>(), b.at(2).get<long>(), b.at(3).get<long>()};
}

// Area shared by two boxes. Boxes that only touch share nothing: spans 0 to 10 and 10 to 20 give a
// width of 0, and a negative width or height is treated the same way.
long overlap(const Box& a, const Box& b) {
    long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Returns a pointer into the catalogue, not a copy, or null when no theme has exactly this name.
const Theme* themeNamed(const std::string& name) {
    for (int t = 0; t < ThemeCatalogue::count(); ++t) {
        if (name == ThemeCatalogue::theme(ThemeId(t)).name) return &ThemeCatalogue::theme(ThemeId(t));
    }
    return nullptr;
}

// The names are indexed by the enumerator's value, so they must stay in the order of Zone. A zone
// added there needs its name here at the same place, or the lookup reads the wrong name or runs
// past the array.
const char* zoneName(Zone zone) {
    const char* names[] = {"sky", "ground", "water", "sea", "road", "shelf", "wall"};
    return names[int(zone)];
}

// Holds the rules for one level and collects what they find. It keeps a reference to the record,
// so the parsed document must outlive it, and faults pile up, so one object serves one run.
class LevelRules {
public:
    LevelRules(int level, const Json& record) : p_("level " + std::to_string(level) + ": "), r_(record) {}

    void run(const std::vector<ChangeNote>& notes) {
        theme_ = themeNamed(r_.at("theme").get<std::string>());
        // Stops here because stage and inZone use theme_ without testing it for null.
        if (!theme_) return fault("scene record names an unknown theme " + r_.at("theme").dump());
        stage();
        const Json& objects = r_.at("objects");
        const Json& changes = r_.at("changes");
        // An unknown name is reported once here. The later checks that look a kind up skip a null
        // result instead of repeating the fault.
        for (const Json& o : objects) {
            if (!ObjectCatalogue::byName(o.at("object").get<std::string>())) {
                fault("scene record names an unknown object " + o.at("object").dump());
            }
        }
        matchNotes(changes, notes);
        celestials(objects, "the original");
        // The altered picture is rebuilt on a copy. A change with a valid index replaces its
        // object in place, so numbers in fault texts keep pointing at the same list entry; one
        // with an index such as -1 is appended, which also draws it last among equal depths.
        Json altered = objects;
        for (const Json& c : changes) {
            int index = c.at("index").get<int>();
            if (index >= 0 && index < int(altered.size())) {
                altered[size_t(index)] = c.at("after");
            } else {
                altered.push_back(c.at("after"));
            }
            // A change may touch a second object, whose new state is in "otherAfter"; both must be
            // put in place before the altered picture is judged.
            if (c.contains("other")) {
                int other = c.at("other").get<int>();
                if (other >= 0 && other < int(altered.size())) altered[size_t(other)] = c.at("otherAfter");
            }
        }
        celestials(altered, "the altered picture");
        hiddenShare(objects, "the original");
        hiddenShare(altered, "the altered picture");
        depthOrder(objects, "the original");
        depthOrder(altered, "the altered picture");
        fillers(objects, "the original");
        fillers(altered, "the altered picture");
        standing(objects, "the original");
        standing(altered, "the altered picture");
        // Takes the original list and the changes rather than the altered list, so that a
        // deliberately resized object is not measured against its neighbours.
        scale(objects, changes);
        bands(objects);
        for (size_t i = 0; i < objects.size(); ++i) inZone("object " + std::to_string(i), objects[i]);
        for (size_t i = 0; i < changes.size(); ++i) change(i, changes[i], objects);
    }

    // Read by SceneCheck::check after run returns, in the order the rules found them.
    std::vector<std::string> faults;

private:
    // Returns nothing, which lets a rule write "return fault(...)" to report and leave in one
    // statement.
    void fault(const std::string& text) { faults.push_back(p_ + text); }

    // The scene is set on a stage of its theme, and its lines are that stage's: the zones the
    // rest of the checks judge by are the ones the backdrop was painted along.
    void stage() {
        // The stage is optional in the record; without a name there are no lines to compare.
        if (!r_.contains("stageName")) return;
        std::string name = r_.at("stageName").get<std::string>();
        const Stage* found = nullptr;
        for (const Stage& s : theme_->stages) {
            if (s.name == name) found = &s;
        }
        if (!found) return fault("scene record names a stage " + theme_->name + " does not have: \"" + name + "\"");
        const double rows = PackGeometry::pictureHeight;
        const std::pair<const char*, double> lines[] = {{"horizon", found->horizon}, {"seaTop", found->seaTop}};
        for (const auto& [key, fraction] : lines) {
            if (!r_.contains(key)) continue;
            long drawn = r_.at(key).get<long>();
            // The stage gives its lines as fractions of the picture height, the record as whole
            // rows, so one row of difference is allowed for rounding. With 1000 rows and a
            // fraction of 0.5, rows 499 to 501 pass.
            if (std::abs(double(drawn) - fraction * rows) > 1) {
                fault(std::string(key) + " " + std::to_string(drawn) + " is not the " + name + "'s (" +
                      std::to_string(std::lround(fraction * rows)) + ")");
            }
        }
    }

    void matchNotes(const Json& changes, const std::vector<ChangeNote>& notes) {
        // The two lists are paired by position below, so unequal lengths end the check: the pairs
        // would mean nothing, and an index past the end of the JSON array is undefined.
        if (changes.size() != notes.size()) {
            return fault("scene record has " + std::to_string(changes.size()) + " changes, the level line " +
                         std::to_string(notes.size()));
        }
        for (size_t i = 0; i < notes.size(); ++i) {
            std::string kind = changes[i].at("kind").get<std::string>();
            std::string object = changes[i].at("after").at("object").get<std::string>();
            if (kind != notes[i].kind || object != notes[i].object) {
                fault("change " + std::to_string(i) + " is " + notes[i].kind + " " + notes[i].object +
                      " in the level line but " + kind + " " + object + " in the scene record");
            }
        }
    }

    // One sun or moon at most, and only in the sky, in both pictures.
    void celestials(const Json& objects, const std::string& picture) {
        int count = 0;
        for (const Json& o : objects) {
            // A hidden object is not in the picture, so it neither counts towards the limit nor
            // has to be in the sky.
            if (o.at("hidden").get<bool>()) continue;
            const KindInfo* info = ObjectCatalogue::byName(o.at("object").get<std::string>());
            if (!info || !info->celestial) continue;
            ++count;
            // Both the zone's name and the drawn box must agree, since an object labelled "sky"
            // could still reach down below the sky's last row.
            if (o.at("zone").get<std::string>() != "sky" || boxOf(o).bottom > r_.at("skyBottom").get<long>()) {
                fault("the " + o.at("object").get<std::string>() + " in " + picture + " is not in the sky");
            }
        }
        if (count > 1) fault(std::to_string(count) + " suns and moons in " + picture + " (one at most)");
    }

    // Objects are drawn by depth, ties in list order (an added object comes last); each
    // is covered by those drawn after it. Removed objects are not drawn.
    void hiddenShare(const Json& objects, const std::string& picture) {
        std::vector<size_t> order(objects.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Sorts indices rather than objects, so faults can name the original position. The sort
        // must be stable to keep ties in list order: with depths 5, none and 5 the order is 1, 0,
        // 2, as a missing depth counts as 0.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return objects[a].value("depth", 0.0) < objects[b].value("depth", 0.0);
        });
        order.erase(
            std::remove_if(order.begin(), order.end(), [&](size_t i) { return objects[i].at("hidden").get<bool>(); }),
            order.end());
        for (size_t k = 0; k < order.size(); ++k) {
            Box own = boxOf(objects[order[k]]);
            long covered = 0;
            // What comes later in the order is drawn over this object, so only the boxes after
            // position k can cover it.
            for (size_t j = k + 1; j < order.size(); ++j) covered += overlap(own, boxOf(objects[order[j]]));
            // The limit is multiplied by the area instead of dividing the cover by it, and an
            // empty box is left out, which also keeps the percentage below from dividing by zero.
            // A 100 by 50 box has 5000 pixels; a 30 by 50 overlap covers 1500 of them, 30 %, which
            // is more than a quarter.
            if (own.area() > 0 && covered > SceneCheck::mostHidden * own.area()) {
                char share[16];
                std::snprintf(share, sizeof share, "%.0f %%", 100.0 * covered / own.area());
                fault("object " + std::to_string(order[k]) + " (" + objects[order[k]].at("object").get<std::string>() +
                      ") in " + picture + " is hidden " + share + " by objects drawn over it (a quarter at most)");
            }
        }
    }

    // Things on one ground overlap only when one stands clearly in front of the other.
    void depthOrder(const Json& objects, const std::string& picture) {
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& a = objects[i];
            // Without a depth there is no telling which of two stands in front, so such objects
            // take no part in this rule.
            if (a.at("hidden").get<bool>() || !a.contains("depth")) continue;
            // Starting after i visits each pair once and never compares an object with itself.
            for (size_t j = i + 1; j < objects.size(); ++j) {
                const Json& b = objects[j];
                if (b.at("hidden").get<bool>() || !b.contains("depth")) continue;
                Box p = boxOf(a);
                Box q = boxOf(b);
                long shared = overlap(p, q);
                if (!shared) continue;
                double da = a.at("depth").get<double>();
                double db = b.at("depth").get<double>();
                // The shared area is passed along with the smaller of the two boxes, so the
                // overlap is weighed against the object that loses the larger part of itself, not
                // against a big neighbour.
                if (Coverage::mayOverlap(da, db, shared, std::min(p.area(), q.area()))) continue;
                char gap[32];
                std::snprintf(gap, sizeof gap, "%.0f", std::abs(da - db));
                fault("objects " + std::to_string(i) + " (" + a.at("object").get<std::string>() + ") and " +
                      std::to_string(j) + " (" + b.at("object").get<std::string>() + ") in " + picture +
                      " overlap side by side (feet " + gap + " px apart, " + std::to_string(int(Coverage::depthGap)) +
                      " at least)");
            }
        }
    }

    // Names the zones whose objects have a foot and a figure height. The sea counts too, so
    // standing and scale also judge what floats there; the other zones are exempt from both.
    bool stands(const Json& o) const {
        std::string zone = o.at("zone").get<std::string>();
        return zone == "ground" || zone == "road" || zone == "sea";
    }

    // What stands on the ground plane says its foot and figure height; it is drawn by its
    // foot (nearer over further), and only traffic stands on the road.
    void standing(const Json& objects, const std::string& picture) {
        const Json& road = r_.at("road");
        // The road is a pair of rows, top and bottom. A bottom not below the top means the scene
        // has no road, and the test further down is then skipped.
        long roadTop = road.at(0).get<long>();
        long roadBottom = road.at(1).get<long>();
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& o = objects[i];
            if (!stands(o)) continue;
            std::string what =
                "object " + std::to_string(i) + " (" + o.at("object").get<std::string>() + ") in " + picture;
            if (!o.contains("foot") || !o.contains("height")) {
                fault(what + ": stands on the ground but the record gives no foot and height");
                // Goes on to the next object, because reading the absent keys would throw and end
                // the check of the whole level.
                continue;
            }
            double foot = o.at("foot").get<double>();
            double height = o.at("height").get<double>();
            Box b = boxOf(o);
            // The foot is a row within the box, and the figure may be shorter than the box but not
            // taller.
            if (foot < b.top || foot > b.bottom || height > double(b.bottom - b.top)) {
                fault(what + ": its foot or height lies outside its box");
            }
            // Depth on the ground plane is 1000 plus the foot's row, so a foot at 640 needs a
            // depth from 1639 to 1641. This is what makes sorting by depth in hiddenShare draw
            // nearer things over further ones.
            if (std::abs(o.value("depth", 0.0) - (1000 + foot)) > 1) {
                fault(what + ": drawn out of the order of its foot");
            }
            // The forbidden strip is wider than the road by a margin above and another below; a
            // foot exactly on either limit passes. Objects whose zone is the road or the sea are
            // not held to it.
            if (o.at("zone") == "ground" && roadBottom > roadTop && foot > roadTop - SceneBuilder::roadClearance &&
                foot < roadBottom + SceneBuilder::roadFront && !o.at("hidden").get<bool>()) {
                fault(what + ": stands on the road");
            }
        }
    }

    // Sizes follow heights and depth: each standing object's drawn height, divided by its
    // kind's softened height and its foot's perspective scale, gives the scene's scale; all
    // of them agree within `sizeTolerance` (and a few pixels of rounding). A resized object
    // of the altered picture is a difference, and an added one is judged with the rest.
    void scale(const Json& objects, const Json& changes) {
        double horizon = r_.at("horizon").get<double>();
        double rows = PackGeometry::pictureHeight;
        struct Figure {
            std::string what;
            double height;
            double expected;  // in softened metres at the bottom edge
        };
        std::vector<Figure> figures;
        // Skips objects without a foot or height silently, since standing has already reported
        // those in the original. A kind without a positive height would give an expected size of
        // no use, so it is reported and left out of the comparison.
        auto add = [&](const std::string& what, const Json& o) {
            if (!stands(o) || !o.contains("foot") || !o.contains("height")) return;
            std::string name = o.at("object").get<std::string>();
            double metres = KindHeights::metres(name);
            if (metres <= 0) return fault(what + " (" + name + "): no height in heights.json");
            double expected =
                GroundScale::scale(o.at("foot").get<double>(), horizon, rows) * GroundScale::stature(metres);
            figures.push_back({what + " (" + name + ")", o.at("height").get<double>(), expected});
        };
        for (size_t i = 0; i < objects.size(); ++i) add("object " + std::to_string(i), objects[i]);
        for (size_t i = 0; i < changes.size(); ++i) {
            // The original list lacks an added object, so it joins here from its change.
            if (changes[i].at("kind") == "added") add("change " + std::to_string(i), changes[i].at("after"));
        }
        // The scale is found by comparing the objects with one another, so a lone figure has
        // nothing to disagree with.
        if (figures.size() < 2) return;
        std::vector<double> units;
        for (const Figure& f : figures) units.push_back(f.height / f.expected);
        // The median serves as the scene's scale because one badly sized object hardly moves it,
        // where it would drag a mean along. Heights 100, 210 and 400 with expected sizes 1, 2 and
        // 2 give units 100, 105 and 200, so the unit is 105. The third should be 210 tall, and its
        // 190 pixels of excess go far beyond the tolerance of 35.5.
        std::nth_element(units.begin(), units.begin() + long(units.size() / 2), units.end());
        double unit = units[units.size() / 2];
        for (const Figure& f : figures) {
            double want = unit * f.expected;
            // The share governs large figures and the fixed slack small ones: at a wanted height
            // of 20 the limit is 3 + 4 = 7 pixels, while the share alone would fault mere
            // rounding.
            if (std::abs(f.height - want) > SceneCheck::sizeTolerance * want + SceneCheck::sizeSlack) {
                char text[160];
                std::snprintf(text, sizeof text, " is drawn %.0f px tall where its height and depth give %.0f",
                              f.height, want);
                fault(f.what + text);
            }
        }
    }

    // A ground with room for many things uses its depth: something stands in each of the
    // back, middle and front bands.
    void bands(const Json& objects) {
        double horizon = r_.at("horizon").get<double>();
        int count[3] = {0, 0, 0};
        int total = 0;
        for (const Json& o : objects) {
            if (o.at("zone") != "ground" || !o.contains("foot")) continue;
            // The band number indexes both this array and the names below, so it must be 0, 1 or
            // 2, counted from the back to the front.
            ++count[GroundScale::band(o.at("foot").get<double>(), horizon, PackGeometry::pictureHeight)];
            ++total;
        }
        // Small scenes may leave a band empty: with eight things nothing is reported, with nine
        // each empty band is a fault.
        if (total < SceneCheck::bandsFrom) return;
        const char* names[] = {"back", "middle", "front"};
        for (int b = 0; b < 3; ++b) {
            if (!count[b]) {
                fault(std::string("nothing stands in the ") + names[b] + " band of the ground (" +
                      std::to_string(total) + " things on it)");
            }
        }
    }

    // A few clouds, birds or stars dress a sky; more turn it into wallpaper.
    void fillers(const Json& objects, const std::string& picture) {
        int count = 0;
        for (const Json& o : objects) {
            if (o.at("hidden").get<bool>() || o.at("zone").get<std::string>() != "sky") continue;
            const KindInfo* info = ObjectCatalogue::byName(o.at("object").get<std::string>());
            // Adds one for a filler and nothing for other kinds or an unknown name.
            count += info && info->filler;
        }
        if (count > SceneBuilder::mostFillers) {
            fault(std::to_string(count) + " sky fillers in " + picture + " (" +
                  std::to_string(SceneBuilder::mostFillers) + " at most)");
        }
    }

    // A part that rests on another goes with it: a cherry never floats over a gone cake.
    void riders(const std::string& what, const Json& o) {
        if (!o.contains("hiddenParts")) return;
        const ArtKind* art = ObjectCatalogue::drawingByName(o.at("object").get<std::string>());
        // Parts are defined by the drawing, so without one the hidden names cannot be looked up.
        if (!art) return fault(what + ": hidden parts on a kind without a drawing");
        std::vector<std::string> hidden = o.at("hiddenParts").get<std::vector<std::string>>();
        auto gone = [&](const std::string& id) { return std::find(hidden.begin(), hidden.end(), id) != hidden.end(); };
        for (const std::string& id : hidden) {
            if (art->partIndex(id) < 0) fault(what + ": the drawing has no part " + id);
        }
        for (const ArtPart& p : art->parts) {
            // The rule runs one way: the cherry may go alone, but not the cake alone. Each link is
            // tested by itself, so in a chain of flame on candle on cake, hiding just the cake
            // faults the candle, and hiding cake and candle faults the flame.
            if (!p.restsOn.empty() && gone(p.restsOn) && !gone(p.id)) {
                fault(what + ": its " + p.id + " floats where its " + p.restsOn + " was");
            }
        }
    }

    // A part turns about its pivot by one of the turns its drawing allows, none of which
    // runs it through the rest of the drawing.
    void turned(const std::string& what, const Json& o) {
        const ArtKind* art = ObjectCatalogue::drawingByName(o.at("object").get<std::string>());
        // This must come before the part is read below, as "turnPart" is fetched there without a
        // further test.
        if (!art || !o.contains("turnPart")) return fault(what + ": no turned part in the scene record");
        int part = art->partIndex(o.at("turnPart").get<std::string>());
        double turn = o.value("turn", 0.0);
        // The negative index is tested first, since it would otherwise be used to reach into the
        // parts.
        if (part < 0 || art->parts[size_t(part)].role != PartRole::Rotate) {
            return fault(what + ": " + o.at("turnPart").get<std::string>() + " is not a turning part");
        }
        if (!art->allowsTurn(size_t(part), turn)) {
            char text[64];
            std::snprintf(text, sizeof text, "%.1f", turn);
            fault(what + ": its " + art->parts[size_t(part)].id + " turned " + text +
                  " degrees runs through the rest of the drawing");
        }
    }

    // Counts the visible objects of one kind; each true comparison adds one.
    int copies(const Json& objects, const std::string& name) const {
        int n = 0;
        for (const Json& o : objects) n += !o.at("hidden").get<bool>() && o.at("object").get<std::string>() == name;
        return n;
    }

    void change(size_t i, const Json& c, const Json& objects) {
        std::string kind = c.at("kind").get<std::string>();
        const Json& after = c.at("after");
        std::string name = after.at("object").get<std::string>();
        const KindInfo* info = ObjectCatalogue::byName(name);
        if (!info) return;
        std::string what = "change " + std::to_string(i) + " (" + kind + " " + name + ")";
        int index = c.at("index").get<int>();
        // Null when the change has no counterpart in the original, as with an added object whose
        // index lies outside the list.
        const Json* before = index >= 0 && index < int(objects.size()) ? &objects[size_t(index)] : nullptr;
        if (kind == "recoloured" || kind == "colour-swap") {
            if (!listed(info->mains, after.at("main").get<std::string>())) {
                fault(what + ": " + after.at("main").get<std::string>() + " is not one of the " + name + "'s colours");
            }
            // The second object is judged by the same colour list as the first, so a swap is taken
            // to be between two of one kind.
            if (c.contains("otherAfter") && !listed(info->mains, c.at("otherAfter").at("main").get<std::string>())) {
                fault(what + ": the other " + name + "'s new colour is not one of its colours");
            }
        }
        if (kind == "part-recoloured" && before) {
            // A part can be recoloured in two ways. A named part takes a tint from that part's own
            // colours in the drawing; otherwise the change is in the kind's second or accent
            // colour, judged by the catalogue.
            if (after.contains("tintPart")) {
                const ArtKind* art = ObjectCatalogue::drawingByName(name);
                int part = art ? art->partIndex(after.at("tintPart").get<std::string>()) : -1;
                if (part < 0 || !listed(art->parts[size_t(part)].colours, after.at("tint").get<std::string>())) {
                    fault(what + ": " + after.value("tint", std::string()) + " is not a colour of its part " +
                          after.at("tintPart").get<std::string>());
                }
            } else {
                // Compared with the original so that only a colour that really changed is judged;
                // the untouched one is not questioned.
                bool second = after.at("second") != before->at("second");
                bool accent = after.at("accent") != before->at("accent");
                if ((second && !listed(info->seconds, after.at("second").get<std::string>())) ||
                    (accent && !listed(info->accents, after.at("accent").get<std::string>()))) {
                    fault(what + ": the part's new colour is not one of the " + name + "'s");
                }
            }
        }
        // One whole star among a dozen is found by luck, not by looking.
        if (!PackChecker::partLevel(kind)) {
            // The copies are counted in the original picture, so an added object counts itself on
            // top. With a limit of six, five stars and one more added make six, which is a fault,
            // while removing one of five is not. Changes to a part are exempt.
            int n = copies(objects, name) + (kind == "added" ? 1 : 0);
            if (n >= SceneBuilder::crowdedKind) {
                fault(what + ": a whole-object change on one of " + std::to_string(n) + " " + name + "s (fewer than " +
                      std::to_string(SceneBuilder::crowdedKind) + " copies)");
            }
        }
        riders(what, after);
        if (kind == "part-rotated") turned(what, after);
        if (kind == "added") {
            if (info->celestial) fault(what + ": a sun or moon is never added");
            // Run sends only the original's objects through inZone, so the zone of an added one is
            // checked here.
            inZone(what, after);
        }
    }

    // Sky things in the sky, boats on the sea, the ground's things on the ground: the zone
    // must be one the theme gives the kind, and the drawing must stand in that zone.
    void inZone(const std::string& what, const Json& o) {
        std::string name = o.at("object").get<std::string>();
        std::string zone = o.at("zone").get<std::string>();
        bool allowed = false;
        // A theme may list one kind in several zones, so a single spawn matching both name and
        // zone is enough.
        for (const Spawn& s : theme_->spawns) {
            const KindInfo& spawned = ObjectCatalogue::info(s.art);
            allowed = allowed || (std::string(spawned.name) == name && zone == zoneName(s.zone));
        }
        std::string label = what + " (" + name + ")";
        if (!allowed) fault(label + ": the " + std::string(theme_->name) + " puts no " + name + " in the " + zone);
        Box b = boxOf(o);
        long horizon = r_.at("horizon").get<long>();
        // The bottom edge decides, as that is where a drawing rests. Rows grow downwards, so a
        // ground object must end at or below the horizon and a sky object at or above the sky's
        // last row.
        if (zone == "sky" && b.bottom > r_.at("skyBottom").get<long>()) fault(label + ": below the sky");
        if ((zone == "ground" || zone == "road") && b.bottom < horizon) fault(label + ": stands above the horizon");
        // The shore line waves about 12 px either side of the horizon.
        if (zone == "sea" && (b.bottom < r_.at("seaTop").get<long>() || b.bottom > horizon + 20)) {
            fault(label + ": floats outside the sea");
        }
    }

    // Put before each fault, so a line still names its level once the lists of many levels are
    // joined.
    std::string p_;
    const Json& r_;
    const Theme* theme_ = nullptr;
};

}  // namespace

// An empty result means no rule was broken. Text that is not JSON or has the wrong shape comes
// back as a fault line too, so callers need not catch JSON errors.
std::vector<std::string> SceneCheck::check(int level, const std::string& record,
                                           const std::vector<ChangeNote>& changes) {
    std::string p = "level " + std::to_string(level) + ": ";
    // With exceptions turned off, bad text gives a discarded value instead of throwing, and is
    // reported together with valid JSON that is not an object.
    Json doc = Json::parse(record, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {p + "scene record is not a JSON object"};
    try {
        LevelRules rules(level, doc);
        rules.run(changes);
        return rules.faults;
    } catch (const Json::exception& e) {
        return {p + "scene record is malformed: " + e.what()};
    }
}

}  // namespace dw

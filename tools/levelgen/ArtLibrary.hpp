#pragma once
#include "tools/levelgen/SceneObject.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// What a drawing offers to a difference: a part that can go, take another colour, turn
// about a pivot, or one of a row of alike parts (three windows) that can be one fewer.
enum class PartRole { Remove, Recolour, Rotate, Member, Face };

struct ArtPart {
    std::string id;
    PartRole role = PartRole::Remove;
    std::vector<uint32_t> colours;  // Recolour: the part's plausible colours
    double pivotX = 0;              // Rotate: in the drawing's own units
    double pivotY = 0;
    double turnMin = 70;  // Rotate: how far a difference turns it, in degrees
    double turnMax = 140;
    // Rotate: whether it turns over the rest of the drawing (hands on a clock face, sails
    // before a tower); otherwise a turn that sweeps it across the drawing is not allowed.
    bool turnsOver = false;
    // Rotate: the turns a difference may give it, in degrees, every 5 of its range either
    // way, less those that run it through the rest of the drawing. Found when loading.
    std::vector<double> turns;
    std::string alternate;  // Face: the id of the other expression
    std::string row;        // Member: the row it belongs to ("window" for window-2)
    // The part it rests on (a cherry on its cake, a label on its crate): when that part
    // goes, this one goes with it instead of floating. Empty for parts of the body.
    std::string restsOn;
    // Further elements drawn apart from the part's own element (a ring passing behind and
    // in front of its planet) that show, hide and take colour with it: their ids.
    std::vector<std::string> pieces;
    // Remove: how often a new object has the part (a house's chimney in three of four), and
    // the themes (by key) where it always has it: snow on a fir in winter, a lit lamp at night.
    double often = 1;
    std::vector<std::string> always;
    // Where the part's ink lies, in the drawing's own units (a face: both expressions), so
    // the planner can tell before drawing whether a change to it is big enough to see.
    double boxX = 0;
    double boxY = 0;
    double boxWidth = 0;
    double boxHeight = 0;
};

// One object kind drawn as an SVG file under assets/objects/. The file says everything the
// generator needs in data- attributes on its root: where the object lives, in which themes,
// how big, its plausible colours; each addressable part has an id and a data-part role.
struct ArtKind {
    std::string name;  // the plain name, from the file name ("street-lamp" -> "street lamp")
    std::string file;
    std::string text;  // the SVG document as written
    double viewWidth = 100;
    double viewHeight = 100;
    Zone zone = Zone::Ground;
    std::vector<std::string> themes;
    double minWidth = 60;
    double maxWidth = 80;
    double weight = 1;
    int maxCount = 4;
    bool mirrorable = false;
    bool celestial = false;
    bool filler = false;                            // a sky filler, like the clouds and birds
    std::vector<uint32_t> mains, seconds, accents;  // plausible colours of classes main, second, accent
    std::vector<ArtPart> parts;
    // Shades of the colour classes the drawing uses besides main, second and accent:
    // "main-d15" fills with main 15 % darker, "second-l30" 30 % lighter, a "line-" before
    // either strokes in it ("line-main-d30") and a "stop-" makes it a gradient stop's colour
    // (a comet's fading tail), so a shaded body follows its colour.
    std::vector<std::string> shades;

    double aspect() const { return viewHeight / viewWidth; }
    bool grounded() const { return zone != Zone::Sky && zone != Zone::Water && zone != Zone::Wall; }
    int partIndex(const std::string& id) const;
    // The document `text` with `part` turned by `turn` degrees about its pivot.
    static std::string turned(const std::string& text, const ArtPart& part, double turn);
    // Whether `turn` (degrees) is one the rotating part `part` may take.
    bool allowsTurn(size_t part, double turn) const;
    // Bit per part: `part` and every part resting on it, however indirectly.
    uint32_t withRiders(size_t part) const;
};

// Every drawing the pack can use, read once from a folder of SVG files in name order.
class ArtLibrary {
public:
    // The folder read on first use; the generator's --art option sets it before that.
    static void setFolder(const std::string& folder);
    // The folder in use (the themes are in its themes/ folder).
    static std::string folder();
    // A zone by its name in the data files: sky, ground, water, sea, road, shelf or wall.
    static bool zoneNamed(const std::string& text, Zone& zone);
    static std::string defaultFolder();
    static const ArtLibrary& instance();

    // Reads every *.svg of `folder`; a file that breaks the rules is a fault, not skipped.
    bool load(const std::string& folder, std::vector<std::string>& faults);
    const std::vector<ArtKind>& kinds() const { return kinds_; }
    const ArtKind& kind(int index) const { return kinds_[size_t(index)]; }
    int find(const std::string& name) const;

    static bool parseKind(const std::string& file, const std::string& text, ArtKind& out, std::string& error);

private:
    std::vector<ArtKind> kinds_;
};

}  // namespace dw

/*
 * Turns a finished level into one compact JSON text. The line method writes the scene's objects
 * first, then the differences, each with the full state of the object after its change, and last
 * the level's own fields. Both lists go through objectJson, so an object before and after a change
 * has the same form and can be compared key by key. Part and set-piece indices are written as ids
 * and names looked up in the art library and the theme.
 */
#include "tools/levelgen/SceneRecord.hpp"

#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

namespace dw {

namespace {

const char* zoneName(Zone zone) {
    switch (zone) {
        case Zone::Sky:
            return "sky";
        case Zone::Ground:
            return "ground";
        case Zone::Water:
            return "water";
        case Zone::Sea:
            return "sea";
        case Zone::Road:
            return "road";
        case Zone::Shelf:
            return "shelf";
        case Zone::Wall:
            return "wall";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new zone lacks its name.
    return "?";
}

// Keys for foot, piece and parts are added only where they apply, so a reader must treat a missing
// key as "none".
nlohmann::json objectJson(const SceneObject& o, const Theme& theme) {
    PixelBox b = ArtPainter::bounds(o);
    nlohmann::json j = {{"object", ObjectCatalogue::info(o).name},
                        {"zone", zoneName(o.zone)},
                        {"box", {b.left, b.top, b.right, b.bottom}},
                        {"main", o.main.css()},
                        {"second", o.second.css()},
                        {"accent", o.accent.css()},
                        {"hidden", o.hidden},
                        {"depth", o.depth}};
    // What stands on the ground plane says where its foot is and how tall its figure is
    // drawn, so the checker can hold its size to its height and depth.
    if (o.zone == Zone::Ground || o.zone == Zone::Road || o.zone == Zone::Sea) {
        // The box centre plus half the height gives the bottom edge: cy 300.25 and h 80.5 give
        // 340.5, which lround takes to 341.
        j["foot"] = std::lround(o.cy + o.h / 2);
        j["height"] = std::lround(o.h);
    }
    if (o.piece >= 0 && o.piece < int(theme.setPieces.size())) j["piece"] = theme.setPieces[size_t(o.piece)].name;
    if (o.hiddenParts) {
        const ArtKind& art = ArtLibrary::instance().kind(o.art);
        nlohmann::json parts = nlohmann::json::array();
        // The mask has 32 bits, and a shift by 32 or more would be undefined. A mask of 5 lists
        // the ids of parts 0 and 2.
        for (size_t i = 0; i < art.parts.size() && i < 32; ++i) {
            if ((o.hiddenParts >> i) & 1u) parts.push_back(art.parts[i].id);
        }
        j["hiddenParts"] = parts;
    }
    // Part 0 is a valid index, so -1 and not zero means that nothing is turned.
    if (o.turnPart >= 0) {
        j["turnPart"] = ArtLibrary::instance().kind(o.art).parts[size_t(o.turnPart)].id;
        j["turn"] = o.turn;
    }
    if (o.tintPart >= 0) {
        j["tintPart"] = ArtLibrary::instance().kind(o.art).parts[size_t(o.tintPart)].id;
        j["tint"] = o.tint.css();
    }
    return j;
}

}  // namespace

std::string SceneRecord::line(int level, const LevelPictures& p) {
    const Theme& theme = ThemeCatalogue::theme(p.theme);
    nlohmann::json objects = nlohmann::json::array();
    // Keeps the scene's order, so an entry's place in the array is its index in p.scene.objects.
    for (const SceneObject& o : p.scene.objects) objects.push_back(objectJson(o, theme));
    nlohmann::json changes = nlohmann::json::array();
    for (const Difference& d : p.differences) {
        nlohmann::json c = {
            {"kind", DifferencePlanner::name(d.type)}, {"index", d.objectIndex}, {"after", objectJson(d.after, theme)}};
        // A negative otherIndex means the change involves no second object, and both keys are left
        // out.
        if (d.otherIndex >= 0) {
            c["other"] = d.otherIndex;
            c["otherAfter"] = objectJson(d.otherAfter, theme);
        }
        changes.push_back(c);
    }
    nlohmann::json j = {{"level", level},
                        {"theme", ThemeCatalogue::theme(p.theme).name},
                        {"skyBottom", std::lround(p.skyBottom)},
                        {"horizon", std::lround(p.horizon)},
                        {"seaTop", std::lround(p.seaTop)},
                        {"stage", p.scene.stage},
                        {"stageName", ThemeCatalogue::stage(p.scene.theme, p.scene.stage).name},
                        {"road", {std::lround(p.roadTop), std::lround(p.roadBottom)}},
                        {"objects", objects},
                        {"changes", changes}};
    return j.dump();
}

}  // namespace dw

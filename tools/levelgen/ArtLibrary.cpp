/*
 * Turns a folder of annotated SVG files into a list of object kinds, rejecting drawings that break
 * the annotation rules. Each file is read through libxml2 for its data- attributes, then, if it
 * has parts, drawn through librsvg and cairo to measure where each part has ink and which turns a
 * rotating part can take. The stages run in that order because measuring looks elements up by the
 * ids the first stage has checked. The shared library is filled once, on first use, from a folder
 * setting held at file scope.
 */
#include "tools/levelgen/ArtLibrary.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#ifndef DW_ART_DIR
// Fallback when the build defines no folder; being relative, it is resolved against the working
// directory.
#define DW_ART_DIR "assets/objects"
#endif

namespace dw {

namespace {

// Shared by setFolder, folder and instance. The shared library reads it once, so a later change
// shows in folder() but loads nothing.
std::string folderSetting = DW_ART_DIR;

// A missing attribute and an empty one both come back as an empty string, so callers can't tell
// them apart. xmlGetProp hands over an allocated copy, which has to be freed here.
std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

// Splits at runs of whitespace; empty or blank text gives no words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Reads "#ff8000" as 0xff8000. Empty text succeeds with an empty list, so a caller that needs
// colours has to check the count as well; after a failure `out` holds the words read before the
// bad one.
bool colours(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    for (const std::string& w : words(text)) {
        if (w.size() != 7 || w[0] != '#') return false;
        char* end = nullptr;
        unsigned long v = std::strtoul(w.c_str() + 1, &end, 16);
        // strtoul stops at the first character that is no hex digit, so "#12g456" ends early and
        // is refused here.
        if (*end != '\0') return false;
        out.push_back(uint32_t(v));
    }
    return true;
}

bool zoneOfText(const std::string& text, Zone& zone) {
    static const std::pair<const char*, Zone> names[] = {
        {"sky", Zone::Sky},   {"ground", Zone::Ground}, {"water", Zone::Water}, {"sea", Zone::Sea},
        {"road", Zone::Road}, {"shelf", Zone::Shelf},   {"wall", Zone::Wall}};
    for (const auto& [name, z] : names) {
        if (text == name) {
            zone = z;
            return true;
        }
    }
    return false;
}

// Steps on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// What one recursive pass over a drawing gathers. Parts go straight into `kind`, while `pieces`
// waits as pairs because an element may name a part that comes later in the document. The first
// error ends the pass.
struct Walk {
    ArtKind& kind;
    std::set<std::string> ids;
    std::string error;
    std::vector<std::pair<std::string, std::string>> pieces;  // (element id, part id)
    std::set<std::string> shades;
};

// Whether `name` is a shade class: an optional "line-", a colour class, and optionally
// "-dN" or "-lN" with N the percentage towards black or white.
bool shadeClass(const std::string& name) {
    // Both prefixes are five characters long, hence the single substr(5). "line-main-d30" leaves
    // "main-d30", then the tail "-d30".
    std::string rest = name.rfind("line-", 0) == 0 || name.rfind("stop-", 0) == 0 ? name.substr(5) : name;
    for (const char* slot : {"main", "second", "accent"}) {
        std::string s = slot;
        if (rest.rfind(s, 0) != 0) continue;
        std::string tail = rest.substr(s.size());
        // A bare "main" is the colour class itself and no shade; "line-main" has lost a prefix, so
        // it counts.
        if (tail.empty()) return rest != name;
        if (tail.size() < 3 || tail[0] != '-' || (tail[1] != 'd' && tail[1] != 'l')) return false;
        // One or two digits may follow the letter: "-d5" and "-d30" pass, "-d100" is too long.
        return tail.find_first_not_of("0123456789", 2) == std::string::npos && tail.size() <= 4;
    }
    return false;
}

// Visits `node`, its later siblings and all they contain in document order, so a part comes before
// the parts nested in it. A set error stops the loop at each level as the recursion unwinds.
void walk(xmlNode* node, Walk& w) {
    for (xmlNode* n = node; n && w.error.empty(); n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        std::string id = attribute(n, "id");
        std::string name = reinterpret_cast<const char*>(n->name);
        if (name == "image" || name == "text" || name == "script" || name == "foreignObject") {
            w.error = "<" + name + "> is not allowed: drawings are shapes only";
            return;
        }
        // Parts, pieces and faces are looked up by id, so an id has to mean one element. Elements
        // without an id are not entered.
        if (!id.empty() && !w.ids.insert(id).second) {
            w.error = "id \"" + id + "\" used twice";
            return;
        }
        for (const std::string& c : words(attribute(n, "class"))) {
            if (shadeClass(c)) w.shades.insert(c);
        }
        std::string with = attribute(n, "data-with");
        if (!with.empty()) {
            // A piece follows its owner, so it can't be a part itself, and without an id the owner
            // could not refer to it.
            if (id.empty() || !attribute(n, "data-part").empty()) {
                w.error = "a data-with element needs an id and no data-part of its own";
                return;
            }
            w.pieces.emplace_back(id, with);
        }
        std::string role = attribute(n, "data-part");
        if (!role.empty()) {
            ArtPart part;
            part.id = id;
            if (id.empty()) {
                w.error = "a data-part element has no id";
                return;
            }
            if (role == "remove") {
                part.role = PartRole::Remove;
                std::string often = attribute(n, "data-often");
                if (!often.empty()) part.often = std::atof(often.c_str());
                // Written as a negated range so that NaN fails too. Text that is no number reads
                // as 0 and is refused as well.
                if (!(part.often > 0 && part.often <= 1)) {
                    w.error = "part " + id + ": data-often is a chance above 0 and at most 1";
                    return;
                }
                part.always = words(attribute(n, "data-always"));
            } else if (role == "recolour") {
                part.role = PartRole::Recolour;
                // With fewer than two colours there would be none to change to.
                if (!colours(attribute(n, "data-colours"), part.colours) || part.colours.size() < 2) {
                    w.error = "part " + id + ": data-colours needs two or more #rrggbb colours";
                    return;
                }
            } else if (role == "rotate") {
                part.role = PartRole::Rotate;
                std::vector<std::string> p = words(attribute(n, "data-pivot"));
                // turned() writes a transform attribute into the element's tag; a second one there
                // would make the document ill-formed XML.
                if (p.size() != 2 || !attribute(n, "transform").empty()) {
                    w.error = "part " + id + ": a turning part needs data-pivot=\"x y\" and no transform of its own";
                    return;
                }
                part.pivotX = std::atof(p[0].c_str());
                part.pivotY = std::atof(p[1].c_str());
                // A part with a symmetry (four sails) names the turns that still show.
                part.turnsOver = attribute(n, "data-over") == "yes";
                std::vector<std::string> turn = words(attribute(n, "data-turn"));
                // Without exactly two words the defaults of ArtPart stay, 70 to 140 degrees.
                if (turn.size() == 2) {
                    part.turnMin = std::atof(turn[0].c_str());
                    part.turnMax = std::atof(turn[1].c_str());
                }
            } else if (role == "member") {
                part.role = PartRole::Member;
                // Splits at the last dash, so "left-window-2" belongs to row "left-window". A dash
                // in first place would leave the row without a name.
                size_t dash = id.rfind('-');
                if (dash == std::string::npos || dash == 0) {
                    w.error = "part " + id + ": a row member is named ROW-N";
                    return;
                }
                part.row = id.substr(0, dash);
            } else if (role == "face") {
                part.role = PartRole::Face;
                // Only its presence is checked here; the element it names may come later, so
                // parseKind looks for it after the walk.
                part.alternate = attribute(n, "data-alt");
                if (part.alternate.empty()) {
                    w.error = "part " + id + ": a face needs data-alt naming the other face";
                    return;
                }
            } else {
                w.error = "part " + id + ": unknown data-part \"" + role + "\"";
                return;
            }
            part.restsOn = attribute(n, "data-on");
            w.kind.parts.push_back(part);
        }
        walk(n->children, w);
    }
}

}  // namespace

// The index doubles as the part's bit number in withRiders. Returns -1 when no part has the id.
int ArtKind::partIndex(const std::string& id) const {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].id == id) return int(i);
    }
    return -1;
}

// Edits the text rather than a parsed tree: for id "sail", pivot 50 20 and turn 70 it yields
// id="sail" transform="rotate(70.0 50.00 20.00)". The first match is the one changed, which is why
// parseKind insists on exactly one for rotating parts. Text without a match comes back unchanged.
std::string ArtKind::turned(const std::string& text, const ArtPart& part, double turn) {
    std::string id = "id=\"" + part.id + "\"";
    char transform[96];
    std::snprintf(transform, sizeof transform, " transform=\"rotate(%.1f %.2f %.2f)\"", turn, part.pivotX, part.pivotY);
    std::string out = text;
    size_t at = out.find(id);
    if (at != std::string::npos) out.insert(at + id.size(), transform);
    return out;
}

bool ArtKind::allowsTurn(size_t part, double turn) const {
    if (part >= parts.size()) return false;
    for (double t : parts[part].turns) {
        // Half of the one decimal that turned() writes, so angles that differ only by rounding
        // count as the same turn. Parts of other roles have no turns and so allow none.
        if (std::abs(t - turn) < 0.05) return true;
    }
    return false;
}

uint32_t ArtKind::withRiders(size_t part) const {
    // `part` must be below 32, the number of bits in the set; the loop below likewise looks at the
    // first 32 parts only. With cake 0, cherry 1 on the cake and stalk 2 on the cherry, part 0
    // gives binary 111, which is 7.
    uint32_t set = 1u << part;
    // Riders of riders too: a pass adds every part resting on one already in the set, until
    // a pass adds nothing (a loop of data-on ends there as well).
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < parts.size() && i < 32; ++i) {
            if ((set >> i) & 1u || parts[i].restsOn.empty()) continue;
            int host = partIndex(parts[i].restsOn);
            if (host >= 0 && host < 32 && ((set >> host) & 1u)) {
                set |= 1u << i;
                grew = true;
            }
        }
    }
    return set;
}

// Call it before the first instance(); the shared library is not read again afterwards.
void ArtLibrary::setFolder(const std::string& folder) { folderSetting = folder; }

std::string ArtLibrary::folder() { return folderSetting; }

bool ArtLibrary::zoneNamed(const std::string& text, Zone& zone) { return zoneOfText(text, zone); }

std::string ArtLibrary::defaultFolder() { return DW_ART_DIR; }

// The first caller loads while others arriving at the same time wait in call_once. Faults go to
// stderr and do not stop the program: the drawings that passed are still there, possibly none.
const ArtLibrary& ArtLibrary::instance() {
    static ArtLibrary library;
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<std::string> faults;
        library.load(folderSetting, faults);
        for (const std::string& f : faults) std::fprintf(stderr, "art: %s\n", f.c_str());
    });
    return library;
}

// Expects the plain name with spaces, as parseKind makes it, and returns an index for kind(), or
// -1.
int ArtLibrary::find(const std::string& name) const {
    for (size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i].name == name) return int(i);
    }
    return -1;
}

namespace {

// The ink box of one element, in the drawing's units; empty when librsvg finds no ink.
bool inkBox(RsvgHandle* handle, const ArtKind& kind, const std::string& id, RsvgRectangle& ink) {
    // A viewport of the same size as the viewBox makes the scale 1, so the box comes back in
    // drawing units.
    RsvgRectangle viewport{0, 0, kind.viewWidth, kind.viewHeight};
    RsvgRectangle logical;
    GError* error = nullptr;
    std::string ref = "#" + id;
    bool ok = rsvg_handle_get_geometry_for_layer(handle, ref.c_str(), &viewport, &ink, &logical, &error);
    if (error) g_error_free(error);
    return ok && ink.width > 0 && ink.height > 0;
}

// Where a drawing has ink, as a mask of `width` x `height` pixels with the drawing's own
// box `margin` pixels in from each edge: the whole document, or the element `layer` alone
// when it is not empty.
std::vector<bool> inkMask(const std::string& text, const std::string& layer, int width, int height, int margin) {
    // One entry per pixel, row after row. If the text can't be read or drawn the mask stays all
    // false, which looks the same as a drawing without ink.
    std::vector<bool> mask(size_t(width) * size_t(height), false);
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), nullptr);
    if (!handle) return mask;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{double(margin), double(margin), double(width - 2 * margin), double(height - 2 * margin)};
    std::string ref = "#" + layer;
    bool drawn = layer.empty() ? rsvg_handle_render_document(handle, cr, &viewport, nullptr)
                               : rsvg_handle_render_layer(handle, cr, ref.c_str(), &viewport, nullptr);
    cairo_destroy(cr);
    // Cairo may still hold pending drawing; the flush completes it before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    if (drawn) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < height; ++row) {
            // ARGB32 keeps each pixel in one native 32-bit word with alpha in the top byte. Above
            // 96 of 255, about 38 percent opaque, counts as ink, so the faint edge of
            // anti-aliasing does not. Rows are found by stride, which may exceed the width.
            const uint32_t* line = reinterpret_cast<const uint32_t*>(data + size_t(row) * size_t(stride));
            for (int col = 0; col < width; ++col)
                mask[size_t(row) * size_t(width) + size_t(col)] = (line[col] >> 24) > 96;
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return mask;
}

// Pixels of `part` over `others` that the part at rest does not already cover.
long newlyCovered(const std::vector<bool>& part, const std::vector<bool>& others, const std::vector<bool>& rest) {
    // The three masks must have the same size, since they are compared index by index.
    long n = 0;
    for (size_t i = 0; i < part.size(); ++i) n += part[i] && others[i] && !rest[i];
    return n;
}

// Depth first in document order. The result belongs to the document and dies with it; null means
// no such element.
xmlNode* elementWithId(xmlNode* node, const std::string& id) {
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (attribute(n, "id") == id) return n;
        if (xmlNode* found = elementWithId(n->children, id)) return found;
    }
    return nullptr;
}

// The drawing as far as it lies beneath the element `id`: everything drawn before it, with
// it and everything drawn after it (over it) left out.
std::string beneath(const std::string& text, const std::string& id) {
    // Falls back to the full text when it can't be parsed or has no such id.
    xmlDoc* doc = xmlReadMemory(text.data(), int(text.size()), "drawing.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return text;
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* part = elementWithId(root ? root->children : nullptr, id);
    std::string out = text;
    if (part) {
        // Climbs from the part to the root and drops the later siblings at each level. With a,
        // g(b, part, c), d under the root, c and d go while a, b and the group g stay, so the
        // group's own transform still applies to b.
        for (xmlNode* n = part; n && n != root; n = n->parent) {
            while (n->next) {
                xmlNode* later = n->next;
                // xmlFreeNode does not take a node out of its tree, so it has to be unlinked first
                // or its neighbours would point at freed memory.
                xmlUnlinkNode(later);
                xmlFreeNode(later);
            }
        }
        // The part goes last because the climb starts from it and needs its parent link.
        xmlUnlinkNode(part);
        xmlFreeNode(part);
        xmlChar* dumped = nullptr;
        int size = 0;
        xmlDocDumpMemory(doc, &dumped, &size);
        if (dumped) out.assign(reinterpret_cast<const char*>(dumped), size_t(size));
        xmlFree(dumped);
    }
    xmlFreeDoc(doc);
    return out;
}

// A turning part keeps to its own room: at each candidate turn it may lie over nothing of
// the drawing beneath it that it does not lie over at rest (a little for anti-aliasing), so
// a paddle turns in its rowlock and never through the hull. Passing behind what is drawn
// over it is fine: that is how a thing looks when it turns behind another.
void findTurns(const std::string& text, const ArtKind& kind, ArtPart& part) {
    part.turns.clear();
    // Scales the longer side to 160 pixels. A 100 x 50 drawing gets 1.6 pixels per unit, so with
    // margins the mask is 280 x 200.
    const double unitPixels = 160.0 / std::max(kind.viewWidth, kind.viewHeight);
    // Room around the drawing, to see a turn that would carry the part out of its box (where
    // the picture clips it).
    const int margin = 60;
    int width = int(std::ceil(kind.viewWidth * unitPixels)) + 2 * margin;
    int height = int(std::ceil(kind.viewHeight * unitPixels)) + 2 * margin;
    // Counts the ink that lies in the margin, beyond the drawing's own box.
    auto outside = [&](const std::vector<bool>& mask) {
        long n = 0;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                bool in = col >= margin && col < width - margin && row >= margin && row < height - margin;
                n += !in && mask[size_t(row) * size_t(width) + size_t(col)];
            }
        }
        return n;
    };
    // A part that may turn over the drawing skips the overlap test below, so its two masks are
    // left empty and must not be read.
    std::vector<bool> others =
        part.turnsOver ? std::vector<bool>() : inkMask(beneath(text, part.id), "", width, height, margin);
    std::vector<bool> atRest = part.turnsOver ? std::vector<bool>() : inkMask(text, part.id, width, height, margin);
    for (int sign : {-1, 1}) {
        // The small allowance keeps turnMax itself in the range despite rounding. The default 70
        // to 140 gives 15 candidates in each direction, the negative ones first.
        for (double turn = part.turnMin; turn <= part.turnMax + 1e-9; turn += 5) {
            double angle = sign * turn;
            std::vector<bool> turned = inkMask(ArtKind::turned(text, part, angle), part.id, width, height, margin);
            // Both limits are shares of the part's own ink at this turn: 1 percent outside the box
            // and 3 percent newly over the drawing. A part of 2000 pixels may have 20 outside and
            // 60 over.
            long own = std::count(turned.begin(), turned.end(), true);
            if (outside(turned) > long(0.01 * double(own))) continue;
            if (!part.turnsOver && newlyCovered(turned, others, atRest) > long(0.03 * double(own))) continue;
            part.turns.push_back(angle);
        }
    }
}

// Fills in each part's box and, for rotating parts, its turns. Expects `error` to be empty on
// entry, since the result is read from it, and stops at the first part that fails.
bool measureParts(const std::string& text, ArtKind& kind, std::string& error) {
    if (kind.parts.empty()) return true;
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &gerror);
    if (!handle) {
        error = std::string("librsvg cannot read it: ") + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        return false;
    }
    for (ArtPart& part : kind.parts) {
        RsvgRectangle ink{};
        if (!inkBox(handle, kind, part.id, ink)) {
            error = "part " + part.id + ": draws nothing";
            break;
        }
        // Right and bottom edges are kept instead of sizes, so that boxes join by min and max. Ink
        // from 10 to 30 joined with a piece from 25 to 40 gives boxX 10 and boxWidth 30.
        double right = ink.x + ink.width;
        double bottom = ink.y + ink.height;
        for (const std::string& piece : part.pieces) {
            RsvgRectangle more{};
            // A piece without ink is passed over, while a part without ink is an error.
            if (!inkBox(handle, kind, piece, more)) continue;
            ink.x = std::min(ink.x, more.x);
            ink.y = std::min(ink.y, more.y);
            right = std::max(right, more.x + more.width);
            bottom = std::max(bottom, more.y + more.height);
        }
        RsvgRectangle other{};
        // The other face is hidden in the file, so its box is the sad face drawn alone.
        if (part.role == PartRole::Face) {
            std::string shown = text;
            std::string hide = "id=\"" + part.alternate + "\" display=\"none\"";
            size_t at = shown.find(hide);
            // The match is literal: display="none" has to follow the id directly with one space
            // between. Otherwise the text is drawn as it stands, and a face that is still hidden
            // adds nothing to the box.
            if (at != std::string::npos) shown.replace(at, hide.size(), "id=\"" + part.alternate + "\"");
            RsvgHandle* alt =
                rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(shown.data()), shown.size(), nullptr);
            if (alt && inkBox(alt, kind, part.alternate, other)) {
                ink.x = std::min(ink.x, other.x);
                ink.y = std::min(ink.y, other.y);
                right = std::max(right, other.x + other.width);
                bottom = std::max(bottom, other.y + other.height);
            }
            if (alt) g_object_unref(alt);
        }
        part.boxX = ink.x;
        part.boxY = ink.y;
        part.boxWidth = right - ink.x;
        part.boxHeight = bottom - ink.y;
        if (part.role == PartRole::Rotate) {
            findTurns(text, kind, part);
            if (part.turns.empty()) {
                error = "part " + part.id +
                        ": every turn in its range runs it through the rest of the drawing or out of its box";
                break;
            }
        }
    }
    g_object_unref(handle);
    return error.empty();
}

}  // namespace

// `error` must come in empty, because later steps take any text in it as a failure. When the
// result is false, `out` may be partly filled and should be dropped.
bool ArtLibrary::parseKind(const std::string& file, const std::string& text, ArtKind& out, std::string& error) {
    out = ArtKind();
    out.file = file;
    out.text = text;
    std::string stem = std::filesystem::path(file).stem().string();
    out.name = stem;
    std::replace(out.name.begin(), out.name.end(), '-', ' ');
    xmlDoc* doc = xmlReadMemory(text.data(), int(text.size()), file.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        error = "not well-formed XML";
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    bool ok = false;
    // A block that runs once, so that each failed check can break out and still reach xmlFreeDoc.
    do {
        if (!root || std::string(reinterpret_cast<const char*>(root->name)) != "svg") {
            error = "the root element is not <svg>";
            break;
        }
        std::vector<std::string> box = words(attribute(root, "viewBox"));
        // The origin has to be 0 0 because the ink boxes are measured in a viewport that starts
        // there. Words split at whitespace only, so a viewBox written with commas is refused.
        if (box.size() != 4 || std::atof(box[0].c_str()) != 0 || std::atof(box[1].c_str()) != 0) {
            error = "viewBox must be \"0 0 W H\"";
            break;
        }
        out.viewWidth = std::atof(box[2].c_str());
        out.viewHeight = std::atof(box[3].c_str());
        if (out.viewWidth <= 0 || out.viewHeight <= 0) {
            error = "viewBox has no area";
            break;
        }
        if (!zoneOfText(attribute(root, "data-zone"), out.zone)) {
            error = "data-zone must be sky, ground, water, sea, road, shelf or wall";
            break;
        }
        out.themes = words(attribute(root, "data-themes"));
        // What stands on the ground, the road or the sea is drawn to its height in
        // heights.json and its depth, so only what floats or hangs needs a width.
        bool standing = out.zone == Zone::Ground || out.zone == Zone::Road || out.zone == Zone::Sea;
        std::vector<std::string> size = words(attribute(root, "data-size"));
        // A standing kind may leave data-size out and keeps the default widths 60 and 80, but one
        // that gives it must still give two numbers.
        if (size.size() != 2 && !(standing && size.empty())) {
            error = "data-size needs \"min max\" widths in picture pixels";
            break;
        }
        if (size.size() == 2) {
            out.minWidth = std::atof(size[0].c_str());
            out.maxWidth = std::atof(size[1].c_str());
        }
        std::string weight = attribute(root, "data-weight");
        std::string most = attribute(root, "data-max");
        if (!weight.empty()) out.weight = std::atof(weight.c_str());
        if (!most.empty()) out.maxCount = std::atoi(most.c_str());
        out.mirrorable = attribute(root, "data-mirror") == "yes";
        out.celestial = attribute(root, "data-celestial") == "yes";
        out.filler = attribute(root, "data-filler") == "yes";
        // Only the main colour is required; a missing data-second or data-accent reads as an empty
        // list and passes.
        if (!colours(attribute(root, "data-main"), out.mains) || out.mains.empty() ||
            !colours(attribute(root, "data-second"), out.seconds) ||
            !colours(attribute(root, "data-accent"), out.accents)) {
            error = "data-main (one or more), data-second and data-accent are lists of #rrggbb";
            break;
        }
        // Also catches values that are no numbers, since atof and atoi read those as 0. The
        // defaults pass.
        if (out.minWidth < 20 || out.maxWidth < out.minWidth || out.weight <= 0 || out.maxCount < 1) {
            error = "data-size, data-weight or data-max out of range";
            break;
        }
        Walk w{out, {}, {}, {}, {}};
        walk(root->children, w);
        if (!w.error.empty()) {
            error = w.error;
            break;
        }
        // The set has already removed duplicates and sorted the names, so the order does not
        // depend on the drawing.
        out.shades.assign(w.shades.begin(), w.shades.end());
        for (const auto& [piece, owner] : w.pieces) {
            int part = out.partIndex(owner);
            // turned() changes one element only, so pieces of a rotating part would stay behind.
            if (part < 0 || out.parts[size_t(part)].role == PartRole::Rotate) {
                error = "element " + piece + ": data-with names no part that can have pieces (" + owner + ")";
                break;
            }
            out.parts[size_t(part)].pieces.push_back(piece);
        }
        // The break above leaves just the inner loop; this one leaves the checks.
        if (!error.empty()) break;
        for (const ArtPart& p : out.parts) {
            // Counts the literal text that turned() searches for. An id in single quotes gives 0,
            // and a match inside another attribute such as data-id gives one too many.
            if (p.role == PartRole::Rotate && occurrences(text, "id=\"" + p.id + "\"") != 1) {
                error = "part " + p.id + ": write its id as id=\"" + p.id + "\" exactly once";
                break;
            }
            // Rules out a part resting on itself. A loop over several parts gets through, and
            // withRiders ends on it.
            if (!p.restsOn.empty() && (out.partIndex(p.restsOn) < 0 || p.restsOn == p.id)) {
                error = "part " + p.id + ": data-on names no other part (" + p.restsOn + ")";
                break;
            }
            if (p.role == PartRole::Face && !w.ids.count(p.alternate)) {
                error = "part " + p.id + ": no element has the id " + p.alternate;
                break;
            }
        }
        // Measuring comes last because it draws the document many times for rotating parts and
        // relies on the ids checked above.
        ok = error.empty() && measureParts(text, out, error);
    } while (false);
    xmlFreeDoc(doc);
    return ok;
}

// A file that fails adds a line to `faults` and no kind, and the rest still load. The result is
// true only if `faults` is empty at the end, so pass an empty list. An unreadable folder leaves
// the library empty, as the old kinds go first.
bool ArtLibrary::load(const std::string& folder, std::vector<std::string>& faults) {
    kinds_.clear();
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // Looks at this folder only, not below it, and the extension must be in lower case.
        if (entry.path().extension() == ".svg") files.push_back(entry.path().string());
    }
    if (ec) {
        faults.push_back(folder + ": " + ec.message());
        return false;
    }
    // Directory order is unspecified; sorting gives the same indices on each run over the same
    // files.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        // A file that can't be opened reads as empty text, which parseKind reports as a fault.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ArtKind kind;
        std::string error;
        if (!parseKind(file, text, kind, error)) {
            faults.push_back(file + ": " + error);
            continue;
        }
        kinds_.push_back(std::move(kind));
    }
    return faults.empty();
}

}  // namespace dw

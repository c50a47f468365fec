#include "tools/levelgen/ArtPainter.hpp"

#include "tools/levelgen/ArtLibrary.hpp"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace dw {

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// Parsed documents of this thread, by their text: the objects a difference leaves alone
// are drawn again for every altered picture, and parsing is most of a drawing's cost.
RsvgHandle* parsed(const std::string& text) {
    thread_local std::unordered_map<std::string, Handle> cache;
    auto found = cache.find(text);
    if (found != cache.end()) return found->second.get();
    // Emptying the cache frees the handles given out earlier, so a caller must be done with one
    // before it asks for the next. The cache owns them, and a document that failed to parse is not
    // kept.
    if (cache.size() > 600) cache.clear();
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (!handle) {
        std::fprintf(stderr, "art: cannot read a drawing: %s\n", error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return nullptr;
    }
    return cache.emplace(text, Handle(handle)).first->second.get();
}

// The colour a shade class of the drawing stands for (see ArtKind::shades).
Colour shadeColour(const std::string& name, const SceneObject& o) {
    std::string rest = name.rfind("line-", 0) == 0 || name.rfind("stop-", 0) == 0 ? name.substr(5) : name;
    const std::pair<const char*, const Colour*> slots[] = {
        {"main", &o.main}, {"second", &o.second}, {"accent", &o.accent}};
    for (const auto& [slot, colour] : slots) {
        std::string s = slot;
        if (rest.rfind(s, 0) != 0) continue;
        std::string tail = rest.substr(s.size());
        if (tail.empty()) return *colour;
        double amount = std::atoi(tail.c_str() + 2) / 100.0;
        return tail[1] == 'd' ? colour->darker(amount) : colour->lighter(amount);
    }
    return o.main;
}

}  // namespace

std::string ArtPainter::document(const SceneObject& o) {
    const ArtKind& kind = ArtLibrary::instance().kind(o.art);
    std::string text = kind.text;
    if (o.turnPart >= 0 && o.turn != 0) text = ArtKind::turned(text, kind.parts[size_t(o.turnPart)], o.turn);
    // Ids beat classes, so a part's own colour wins over the object's class colours.
    std::string style =
        ".main{fill:" + o.main.css() + "}.second{fill:" + o.second.css() + "}.accent{fill:" + o.accent.css() + "}";
    for (const std::string& shade : kind.shades) {
        const char* property = shade.rfind("line-", 0) == 0   ? "{stroke:"
                               : shade.rfind("stop-", 0) == 0 ? "{stop-color:"
                                                              : "{fill:";
        style += "." + shade + property + shadeColour(shade, o).css() + "}";
    }
    // A part's pieces go and take colour with it.
    auto forPart = [&](const ArtPart& part, const std::string& rule) {
        style += "#" + part.id + rule;
        for (const std::string& piece : part.pieces) style += "#" + piece + rule;
    };
    for (size_t i = 0; i < kind.parts.size() && i < 32; ++i) {
        if ((o.hiddenParts >> i) & 1u) forPart(kind.parts[i], "{display:none}");
    }
    if (o.tintPart >= 0) forPart(kind.parts[size_t(o.tintPart)], "{fill:" + o.tint.css() + "}");
    if (o.otherFace) {
        for (const ArtPart& p : kind.parts) {
            if (p.role == PartRole::Face) style += "#" + p.id + "{display:none}#" + p.alternate + "{display:inline}";
        }
    }
    size_t end = text.rfind("</svg>");
    if (end != std::string::npos) text.insert(end, "<style>" + style + "</style>");
    return text;
}

void ArtPainter::draw(cairo_t* cr, const SceneObject& o) {
    if (o.hidden) return;
    RsvgHandle* handle = parsed(document(o));
    if (!handle) return;
    cairo_save(cr);
    // Nothing a drawing does may reach past its box: the markers are fitted to the box.
    cairo_rectangle(cr, o.cx - o.w / 2 - 2, o.cy - o.h / 2 - 2, o.w + 4, o.h + 4);
    cairo_clip(cr);
    if (o.mirrored) {
        cairo_translate(cr, o.cx, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, -o.cx, 0);
    }
    RsvgRectangle viewport{o.cx - o.w / 2, o.cy - o.h / 2, o.w, o.h};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        std::fprintf(stderr, "art: cannot draw %s: %s\n", ArtLibrary::instance().kind(o.art).name.c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    cairo_restore(cr);
}

PixelBox ArtPainter::bounds(const SceneObject& o) {
    // Drawings are clipped to their box plus two pixels of anti-aliasing.
    return {int(std::floor(o.cx - o.w / 2 - 3)), int(std::floor(o.cy - o.h / 2 - 3)),
            int(std::ceil(o.cx + o.w / 2 + 3)), int(std::ceil(o.cy + o.h / 2 + 3))};
}

}  // namespace dw

/*
 * Copies the art library's drawings into a table built on first use, in library order, so a
 * drawing's number indexes both.
 */
#include "tools/levelgen/ObjectCatalogue.hpp"

#include "tools/levelgen/ArtLibrary.hpp"

namespace dw {

const KindInfo& ObjectCatalogue::info(int art) {
    static const std::vector<KindInfo> drawn = [] {
        std::vector<KindInfo> out;
        for (const ArtKind& a : ArtLibrary::instance().kinds()) {
            // The name pointer borrows the library's string, which must outlive this table.
            KindInfo i{a.name.c_str(), a.aspect(), a.grounded(), a.mirrorable, a.mains, a.seconds, a.accents};
            // Empty lists fall back to the first main colour, so mains needs at least one entry.
            if (i.seconds.empty()) i.seconds = {a.mains.front()};
            if (i.accents.empty()) i.accents = {a.mains.front()};
            i.celestial = a.celestial;
            i.filler = a.filler;
            out.push_back(std::move(i));
        }
        return out;
    }();
    return drawn[size_t(art)];
}

const KindInfo* ObjectCatalogue::byName(const std::string& name) {
    int art = ArtLibrary::instance().find(name);
    // Number 0 is a valid drawing; only a negative one means not found.
    return art >= 0 ? &info(art) : nullptr;
}

const ArtKind* ObjectCatalogue::drawingByName(const std::string& name) {
    int art = ArtLibrary::instance().find(name);
    return art >= 0 ? &ArtLibrary::instance().kind(art) : nullptr;
}

}  // namespace dw

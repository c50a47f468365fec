#pragma once
#include "tools/common/RgbaImage.hpp"

#include <string>

// Cairo's own name for its surfaces, declared here so that the header needs no Cairo.
typedef struct _cairo_surface cairo_surface_t;

namespace dw {

// PNG reading and writing through libspng. Lossless by nature, which the level pack relies
// on: any encoder noise would be an unmarked difference.
class PngFile {
public:
    // Compression level 1..9 (zlib). 6 is a good size/time balance for flat cartoon art.
    static bool writeRgb(const std::string& path, int width, int height, const uint8_t* rgb, int level,
                         std::string& error);
    static bool writeRgba(const std::string& path, int width, int height, const uint8_t* rgba, int level,
                          std::string& error);
    // Writes an ARGB32 Cairo surface, un-premultiplying; RGB when `keepAlpha` is false.
    static bool writeSurface(const std::string& path, cairo_surface_t* surface, bool keepAlpha, int level,
                             std::string& error);

    // Decodes to RGBA8. Refuses pictures larger than maxSide x maxSide and oversized chunks,
    // so a broken or hostile file cannot make us allocate gigabytes.
    static bool read(const std::string& path, RgbaImage& image, std::string& error, int maxSide = 8192);
};

}  // namespace dw

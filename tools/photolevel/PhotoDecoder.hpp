#pragma once
#include "tools/common/RgbaImage.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// Turns the bytes of a player's photo (JPEG, PNG or WebP) into pixels the right way up: the
// orientation a phone's camera writes in the EXIF data is applied, so a portrait shot is not
// lying on its side. A JPEG much larger than needed decodes at a reduced scale straight away,
// which keeps a 48-megapixel shot to a fraction of the time and memory.
class PhotoDecoder {
public:
    // Larger photos are refused before anything is allocated for their pixels.
    static constexpr long maxPixels = 120L * 1000 * 1000;

    // `needWidth` x `needHeight` is the smallest size the caller will scale down to: a JPEG may
    // decode at a reduced scale as long as it still covers it (0: at full size). False, with a reason a player
    // can read, for anything that is not a photo we can decode.
    static bool decode(const std::vector<uint8_t>& bytes, RgbaImage& out, std::string& error, int needWidth = 0,
                       int needHeight = 0);
    static bool decodeFile(const std::string& path, RgbaImage& out, std::string& error, int needWidth = 0,
                           int needHeight = 0);

    // The EXIF orientation (1-8) in an EXIF block (with or without its "Exif\0\0" head); 1 when
    // there is none or it cannot be read.
    static int orientationOf(const uint8_t* exif, size_t size);
    // Applies an EXIF orientation: 2-4 mirror or turn half round, 5-8 swap the sides.
    static RgbaImage orient(const RgbaImage& image, int orientation);
};

}  // namespace dw

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Picture.hpp"

namespace dw {

// PNG decoding with limits, safe on broken input: a file that is not a PNG, is cut short or
// claims an absurd size gives nullptr (or false) and an error text. Pixels come in RGBA byte
// order, or BGRA when asked: red and blue trade places row by row as each row is decoded,
// while it is still in the cache.
class PngDecoder {
public:
    // The game's largest picture is a 1080 x 1920 screen; the level pictures are 1042 x 763
    // and thumbnails smaller. Anything beyond this margin is refused: three 8192 x 8192
    // pictures would not fit the picture cache and would be decoded again every frame.
    static constexpr int maxSide = 2048;
    // A PNG of the largest picture, stored without compression, with room for its chunks.
    static constexpr size_t maxFileBytes = 32u << 20;
    static std::shared_ptr<Picture> decodeFile(const std::string& path, std::string& error, bool bgra = false);
    static std::shared_ptr<Picture> decodeMemory(const uint8_t* data, size_t size, std::string& error,
                                                 bool bgra = false);
    // Into rows the caller holds (a texture's): the file must be `width` x `height`.
    static bool decodeFileInto(const std::string& path, uint8_t* rows, int pitch, int width, int height, bool bgra,
                               std::string& error);
    // Width and height from the header alone.
    static bool readSize(const std::string& path, int& width, int& height);
};

}  // namespace dw

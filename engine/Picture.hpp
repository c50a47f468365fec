#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dw {

// Decoded RGBA8 pixels, rows top to bottom, straight (not premultiplied) alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    size_t bytes() const { return rgba.size(); }
};

// PNG decoding with limits, safe on broken input: a file that is not a PNG, is cut short or
// claims an absurd size gives nullptr and an error text.
class PngDecoder {
public:
    static constexpr int maxSide = 8192;
    static std::shared_ptr<Picture> decodeFile(const std::string& path, std::string& error);
    static std::shared_ptr<Picture> decodeMemory(const uint8_t* data, size_t size, std::string& error);
    // Width and height from the header alone.
    static bool readSize(const std::string& path, int& width, int& height);
};

}  // namespace dw

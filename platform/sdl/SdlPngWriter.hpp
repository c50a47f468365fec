#pragma once
#include <string>

#include "engine/Picture.hpp"

namespace dw {

// Writes RGBA8 pixels as a PNG file (screenshots of the desktop and headless renderers).
class SdlPngWriter {
public:
    // False, with the reason logged, when the picture is empty or the file cannot be written.
    static bool write(const Picture& picture, const std::string& path);
};

}  // namespace dw

#pragma once
#include <string>

namespace dw {

// The picture a player shares of a photo level: its two pictures one above the other, as one
// PNG, saved beside the saves.
class PhotoShare {
public:
    // From the photo level's pack folder to `target`; false with the reason in `error`.
    static bool write(const std::string& packFolder, const std::string& target, std::string& error);
};

}  // namespace dw

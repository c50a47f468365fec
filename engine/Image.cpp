/*
 * Copies a valid sprite's pixel size to its node; otherwise changes nothing.
 */
#include "engine/Image.hpp"

#include "engine/Node.hpp"

namespace dw {

void Image::setNativeSize() {
    if (!sprite.valid()) return;
    node().setSizeDelta({static_cast<float>(sprite.width), static_cast<float>(sprite.height)});
}

}  // namespace dw

/*
 * Flips pixels between RGBA and BGRA in place; a second call restores them.
 */
#include "engine/Picture.hpp"

#include <utility>

namespace dw {

void Picture::swapRedAndBlue() {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    bgra = !bgra;
}

}  // namespace dw

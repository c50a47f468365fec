/*
 * Fits the canvas into the screen and maps points between pixels and world units, whose origin is
 * the viewport's centre.
 */
#include "engine/Camera.hpp"

#include "engine/Run.hpp"

namespace dw {

Camera& Camera::main() { return Run::current().part<Camera>(); }

void Camera::setScreenSize(int width, int height) {
    // At least 1 keeps the scale above zero, since screenToWorld() divides by it.
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
    // A 1080 x 2400 screen gives min(1, 1.25) = 1 and 240-pixel bars below and above.
    float scale = std::min(screenWidth_ / referenceWidth, screenHeight_ / referenceHeight);
    float w = referenceWidth * scale;
    float h = referenceHeight * scale;
    viewport_ = {(screenWidth_ - w) / 2, (screenHeight_ - h) / 2, w, h};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    float perPixel = 1.0f / pixelsPerWorldUnit();
    float cx = viewport_.x + viewport_.w / 2;
    float cy = viewport_.y + viewport_.h / 2;
    return {(screen.x - cx) * perPixel, (screen.y - cy) * perPixel, screen.z};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    float ppu = pixelsPerWorldUnit();
    return {viewport_.x + viewport_.w / 2 + world.x * ppu, viewport_.y + viewport_.h / 2 + world.y * ppu};
}

}  // namespace dw

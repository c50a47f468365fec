#pragma once
#include <algorithm>

#include "engine/Math.hpp"

namespace dw {

// The orthographic main camera and the screen it draws to. The game's canvas is a portrait
// reference of 1080 x 1920 units fitted into the screen with letterboxing; the camera shows
// 2 * orthographicSize world units from bottom to top of that fitted area.
class Camera {
public:
    static constexpr float referenceWidth = 1080;
    static constexpr float referenceHeight = 1920;
    static constexpr float orthographicSize = 5;

    // The current run's camera; the platform gives it the screen as the run starts.
    static Camera& main();

    // The whole screen (window) in pixels; the fitted viewport follows.
    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // The letterboxed game area, in screen pixels from the bottom-left.
    Rect viewport() const { return viewport_; }
    float pixelsPerWorldUnit() const { return viewport_.h / (2 * orthographicSize); }
    float pixelsPerCanvasUnit() const { return viewport_.h / referenceHeight; }
    // World units per canvas unit: the canvas root's scale.
    static constexpr float canvasScale() { return 2 * orthographicSize / referenceHeight; }

    // Screen pixels (bottom-left origin, y up) to world units; z passes through.
    Vec3 screenToWorld(Vec3 screen) const;
    Vec2 worldToScreen(Vec2 world) const;

private:
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    Rect viewport_{0, 0, 1080, 1920};
};

}  // namespace dw

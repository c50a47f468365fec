#pragma once
#include <string>

#include "engine/DrawList.hpp"

namespace dw {

// Draws a frame's list on a screen or into memory; the platform owns it.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace dw

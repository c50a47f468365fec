#pragma once
#include <memory>

#include "engine/Renderer.hpp"

namespace dw {

// A renderer that draws into memory, for screenshots of headless runs.
std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height);

}  // namespace dw

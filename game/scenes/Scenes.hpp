#pragma once

namespace dw {

// Registers the four scenes with their layouts and the templates they instantiate.
void registerScenes();

}  // namespace dw

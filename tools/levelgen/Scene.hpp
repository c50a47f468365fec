/*
 * Holds one generated picture as plain data; SceneBuilder::build returns its objects sorted by
 * depth, so list order is drawing order.
 */
#pragma once
#include "tools/levelgen/SceneObject.hpp"
#include "tools/levelgen/ThemeCatalogue.hpp"

#include <cstdint>
#include <vector>

namespace dw {

struct Scene {
    ThemeId theme = ThemeId::Town;
    uint64_t backgroundSeed = 0;
    int stage = 0;  // ThemeCatalogue::stage: horizon, light and backdrop
    int width = 0;
    int height = 0;
    std::vector<SceneObject> objects;
};

}  // namespace dw

#pragma once

namespace dw {

// One difference marker as the LevelInfo line stores it: integer picture pixels from the
// picture centre, y up. w = h = 0 is a circle marker (its radius comes from the game's
// circle template); anything else is a w x h box centred on (x, y).
struct Marker {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool isCircle() const { return w == 0 && h == 0; }
    bool operator==(const Marker&) const = default;
};

}  // namespace dw

#pragma once
#include "engine/Component.hpp"

namespace dw {

// Turns its node as a spinner: 2 degrees a frame, so its speed follows the frame rate.
class CircleRotat : public Component {
public:
    void update() override;
};

}  // namespace dw

#pragma once
#include "engine/Component.hpp"

namespace dw {

// Clips everything drawn below its node to the node's rect (the zoomed pictures stay in
// their frames).
class RectMask : public Component {};

}  // namespace dw

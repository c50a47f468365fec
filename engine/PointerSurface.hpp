#pragma once
#include "engine/Component.hpp"

namespace dw {

// Marks a node and everything below it as a surface whose presses belong to the game's own
// touch handling (a board), not to the UI. Its pointer targets still stop the raycast, so
// what lies beneath (a background that takes presses) does not take them either; the event
// system neither takes nor clicks a press or release that lands on it.
class PointerSurface : public Component {};

}  // namespace dw

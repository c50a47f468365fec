#pragma once
#include "engine/Math.hpp"

namespace dw {

// A pointer gesture as the UI sees it. Positions are screen pixels, bottom-left origin.
struct PointerEvent {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the previous event
};

// Components that follow drags on their node (a scroll area, a pager) implement this.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace dw

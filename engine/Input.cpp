/*
 * Keeps the input of one frame in a single shared InputFrame and answers the static queries from
 * it. setFrame replaces it whole, including the taken marks, so the event system has to mark a
 * press or release after setFrame and before game code asks.
 */
#include "engine/Input.hpp"

namespace dw {

namespace {
InputFrame& current() {
    static InputFrame f;
    return f;
}
}  // namespace

void Input::setFrame(InputFrame frame) { current() = std::move(frame); }
const InputFrame& Input::frame() { return current(); }

bool Input::getMouseButtonDown(int button) { return button == 0 && current().pointerPressed; }
bool Input::getMouseButtonUp(int button) { return button == 0 && current().pointerReleased; }
bool Input::getMouseButton(int button) { return button == 0 && current().pointerHeld; }

Vec2 Input::mousePosition() {
    const InputFrame& f = current();
    if (!f.touches.empty()) return f.touches.back().position;
    return f.pointerPosition;
}

int Input::touchCount() { return static_cast<int>(current().touches.size()); }

// An index out of range gives a default Touch. A reference to a real touch lasts only until the
// next setFrame.
const Touch& Input::getTouch(int index) {
    static const Touch none{};
    const InputFrame& f = current();
    if (index < 0 || index >= static_cast<int>(f.touches.size())) return none;
    return f.touches[static_cast<size_t>(index)];
}

// Copies the press flag, so taking in a frame without a press marks nothing.
void Input::takePress() { current().pressTaken = current().pointerPressed; }
void Input::takeRelease() { current().releaseTaken = current().pointerReleased; }
bool Input::pressTaken() { return current().pressTaken; }
bool Input::releaseTaken() { return current().releaseTaken; }

bool Input::getKey(const std::string& key) { return current().keysHeld.count(key) > 0; }

}  // namespace dw

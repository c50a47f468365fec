/*
 * Shows a timed notice on a node that stays hidden between notices. Each show takes a new number,
 * and its coroutine hides the node only if that number is still the latest.
 */
#include "game/progress/Toast.hpp"

#include "engine/Engine.hpp"
#include "engine/Node.hpp"
#include "engine/Run.hpp"
#include "engine/Text.hpp"

namespace dw {

Toast*& Toast::current() {
    struct One {
        Toast* toast = nullptr;
    };
    return Run::current().part<One>().toast;
}

void Toast::awake() {
    current() = this;
    node().setActive(false);
}

void Toast::onDestroy() {
    if (current() == this) current() = nullptr;
}

void Toast::show(const std::string& message, double seconds) {
    if (ToastText) ToastText->text = message;
    node().setActive(true);
    // With two quick notices numbered 1 and 2, the first wait ends with 1 against 2 and hides
    // nothing.
    startCoroutine(hideLater(seconds, ++shows_), "hideLater");
}

// Only the latest notice hides the toast: a second notice restarts the time.
Task Toast::hideLater(double seconds, int shownAt) {
    co_await waitSeconds(seconds);
    if (shownAt == shows_) node().setActive(false);
}

}  // namespace dw

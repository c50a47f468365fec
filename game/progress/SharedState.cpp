/*
 * Moves the board's flags through the steps of play, on the current run's state. levelStarts
 * clears all four and leaves the selected level and photoLevel alone.
 */
#include "game/progress/SharedState.hpp"

namespace dw {

void SharedState::levelStarts() {
    SharedState& s = current();
    s.isnotanyclick = false;
    s.isStop = false;
    s.ishitsingle = false;
    s.isShowHintZoom = false;
}

void SharedState::panelOverBoard() {
    SharedState& s = current();
    s.isnotanyclick = true;
    s.ishitsingle = false;
}

// ishitsingle is not restored, so a tap dropped when the panel opened stays dropped.
void SharedState::panelClosed() { current().isnotanyclick = false; }

void SharedState::levelEnds() { current().isStop = true; }

void SharedState::tapWaits() { current().ishitsingle = true; }

void SharedState::tapHandled() { current().ishitsingle = false; }

void SharedState::hintShown() { current().isShowHintZoom = true; }

void SharedState::hintSettled() { current().isShowHintZoom = false; }

}  // namespace dw

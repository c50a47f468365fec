#include "game/progress/SharedState.hpp"

namespace dw {

void SharedState::reset() {
    lvlselect = 0;
    TotalLvlCount = 0;
    GameUrl.clear();
    ishitsingle = false;
    isStop = false;
    showAdCount = 0;
    ischeckshowad = true;
    isnotanyclick = false;
    isShowHintZoom = false;
    // photoPath is the command line's, set before the run starts; the level list takes it.
    photoLevel = false;
}

void SharedState::levelStarts() {
    isnotanyclick = false;
    isStop = false;
    ishitsingle = false;
    isShowHintZoom = false;
}

void SharedState::panelOverBoard() {
    isnotanyclick = true;
    ishitsingle = false;
}

void SharedState::panelClosed() { isnotanyclick = false; }

void SharedState::levelEnds() { isStop = true; }

void SharedState::tapWaits() { ishitsingle = true; }

void SharedState::tapHandled() { ishitsingle = false; }

void SharedState::hintShown() { isShowHintZoom = true; }

void SharedState::hintSettled() { isShowHintZoom = false; }

}  // namespace dw

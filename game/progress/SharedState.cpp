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

}  // namespace dw

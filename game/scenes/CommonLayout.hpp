#pragma once

namespace dw {

// Nodes every scene's layout holds, so any scene can be started on its own: the sound
// manager (the first one made survives, later copies remove themselves).
void addSoundManager();

}  // namespace dw

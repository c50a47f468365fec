#pragma once

namespace dw {

// Registers the node templates the game instantiates by name: the markers "CircleImg" and
// "SquareImg", the miss mark "WrongImg" and the level card "Lvl".
void registerTemplates();

}  // namespace dw

#pragma once

namespace dw {

// Registers the template "Lvl": one level card of the level-selection pager.
void registerLvlTemplate();

}  // namespace dw

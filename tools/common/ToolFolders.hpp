#pragma once
#include <string>

namespace dw {

// Where the tools find what they read when no option names it. Installed, beside them: the
// object drawings of their own package (bin/../share/dapplewick-tools/objects) and the game's
// installed level pack. Run from the build tree they were built in, the source tree's drawings
// and the build's pack. An installed tool never reaches into the tree it was built from.
// Empty when neither exists.
std::string defaultArtFolder();
std::string defaultPackFolder();

}  // namespace dw

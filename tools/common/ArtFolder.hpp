#pragma once
#include <string>

namespace dw {

// Where the tools find the object drawings when no --art names them: installed, the folder
// the tools' package puts beside them (bin/../share/dapplewick-tools/objects); run from the
// build tree it was built in, the source tree's drawings. An installed tool never reaches
// into the tree it was built from. Empty when neither exists.
std::string defaultArtFolder();

}  // namespace dw

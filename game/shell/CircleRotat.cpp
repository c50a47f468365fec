/*
 * Advances the node's local rotation by two degrees on every update.
 */
#include "game/shell/CircleRotat.hpp"

#include "engine/Node.hpp"

namespace dw {

void CircleRotat::update() { node().setLocalRotation(node().localRotation() + 2); }

}  // namespace dw

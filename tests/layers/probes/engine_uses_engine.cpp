// An engine file that stays in its layer: it must compile, so the failures of the other
// probes come from the layer rule and nothing else.
#include "engine/Node.hpp"

int probe() { return dw::Node("probe").childCount(); }

#pragma once
#include "engine/Node.hpp"

namespace dw {

// The two magnifiers of a hint, one over each picture's copy of the hinted marker.
class Magnifiers {
public:
    // Both over `picked`, the graphic mirrored by the quadrant the marker lies in.
    static void placeOver(const Node& picked, Node* first, Node* second);
    static void hide(Node* first, Node* second);
    static bool shown(const Node* first);
};

}  // namespace dw

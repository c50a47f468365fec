#pragma once
#include "engine/Node.hpp"

namespace dw {

// What a lost level shows the player before the lose panel: every difference still unfound,
// outlined on both pictures with a marker of its own (a pulsing dashed ring, never the found
// ring), so a loss teaches where to look next time. The outlines live in an overlay above each
// picture, one per marker and named "MissedImg" with the marker's index, hidden until a loss.
class MissedDifferences {
public:
    // One hidden outline per marker of `picture`, fitted to its tap area, put in `overlay`.
    static void build(Node* picture, Node* overlay);
    // Shows both outlines of every difference not found; twin markers share their found
    // state, so the original picture's markers say which.
    static void reveal(Node* original, Node* originalOverlay, Node* differentOverlay);
};

}  // namespace dw

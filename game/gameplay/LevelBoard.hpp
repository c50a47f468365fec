#pragma once
#include <string>
#include <vector>

#include "engine/Image.hpp"
#include "engine/Node.hpp"

namespace dw {

// The two pictures of a level and their twin markers: marker i of the original picture and
// marker i of the altered one stand for the same difference.
class LevelBoard {
public:
    // Puts the level's pictures into both picture nodes and builds a marker pair for every
    // entry of the level data (GameData::levelData, already read for `level`).
    static void build(Node* original, Node* different, int level);
    // A marker's found state lives in its ring: its own image for a circle marker, its first
    // child's for a square one.
    static Image* fillImageOf(Node* marker);
    // The collider of every marker (every child but the last, the magnifier) in both pictures.
    static void setMarkerColliders(Node* original, Node* different, bool enabled);
    // The first marker of the original picture not found yet, or -1.
    static int firstUnfound(Node* original);

private:
    static void buildMarker(Node* picture, int index, int x, int y, int w, int h);
};

}  // namespace dw

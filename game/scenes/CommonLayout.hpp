#pragma once

namespace dw {

// Nodes every scene's layout holds, so any scene can be started on its own: the sound
// manager (the first one made survives, later copies remove themselves).
void addSoundManager();

// The level cards made ahead for the level list, kept for the whole run (the home screen and
// the levels hold one; the list itself takes the cards).
void addLevelCardStock();

class Node;

// The short notice at the bottom of the screen ("Link copied to the clipboard", "No video
// available right now"), made last so it draws over the scene's panels.
void addToast(Node& canvas);

}  // namespace dw

#pragma once
#include <string>
#include <vector>

namespace dw {

// How tall each kind of thing is in the world, in metres, as its figure is drawn (a tent to
// its ridge, a dog to its ears), from heights.json beside the drawings. Standing things are
// drawn at a size that follows it, so a hut is taller than an ice cream however the scene
// falls; an illustrator who adds a kind gives its height there and nothing else about size.
class KindHeights {
public:
    // The height of the kind with this plain name, or 0 when the file gives none.
    static double metres(const std::string& name);
    // What is wrong with heights.json (read on first use), one line each; empty when sound.
    static std::vector<std::string> faults();
    // Reads the file's text: every value a height above zero. False with `error` otherwise.
    static bool parse(const std::string& text, std::vector<std::pair<std::string, double>>& out, std::string& error);
};

}  // namespace dw

#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace dw {

enum class TextAlign { Left, Center, Right };

// A text label drawn inside its node's rect; "\n" breaks lines, long lines wrap.
class Text : public Component {
public:
    std::string text;
    float fontSize = 48;  // canvas units
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;
};

}  // namespace dw

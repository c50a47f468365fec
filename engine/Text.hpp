#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace dw {

enum class TextAlign { Left, Center, Right };

// A text label drawn inside its node's rect; "\n" breaks lines, long lines wrap.
// A label made from a term shows the term's translation in the language current when the
// label first appears, so a language chosen while a screen is built still applies to it.
class Text : public Component {
public:
    std::string text;
    std::string term;
    float fontSize = 48;  // canvas units
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;

    void start() override;
    // Every label made from a term, in every scene node, shows its term again in the current
    // language: for a language switch that changes the whole screen at once.
    static void retranslateAll();
};

}  // namespace dw

#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dw {

// Line breaking for labels: "\n" always breaks; a line wider than the box breaks at the last
// space that fits, or between two Chinese characters (which need no spaces), and a word too
// long for the box on its own is cut between characters. Closing punctuation stays with what
// it closes, so no line starts with "，" or "。". The width of a piece of text comes from the
// caller (the font), so this can be checked with any measure.
class TextLayout {
public:
    using Measure = std::function<int(const std::string&)>;

    // maxWidth <= 0: break only at "\n".
    static std::vector<std::string> breakLines(const std::string& text, int maxWidth, const Measure& width);

    // The code point starting at text[pos] and its length in bytes; a broken byte reads as
    // U+FFFD of length 1.
    static char32_t decode(const std::string& text, size_t pos, size_t& length);
    static bool isIdeographic(char32_t c);
    static bool isClosingPunctuation(char32_t c);

private:
    struct Unit {
        std::string spaces;  // what separated it from the unit before
        std::string text;
    };
    static std::vector<Unit> split(const std::string& paragraph);
    static void breakParagraph(const std::string& paragraph, int maxWidth, const Measure& width,
                               std::vector<std::string>& lines);
    static void cutToFit(const std::string& text, int maxWidth, const Measure& width, std::vector<std::string>& lines,
                         std::string& rest);
};

}  // namespace dw

/*
 * Breaks text into lines in stages: breakLines cuts it at newlines, split turns a paragraph into
 * units that stay whole where they can, and breakParagraph fills lines with them, passing a unit
 * wider than the box to cutToFit. Text advances by the length decode reports, so a cut falls
 * between code points and a broken byte still moves the loop on.
 */
#include "platform/sdl/TextLayout.hpp"

namespace dw {

char32_t TextLayout::decode(const std::string& text, size_t pos, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    // Stays 1 on the failure paths below, so callers step over one bad byte and try again at the
    // next.
    length = 1;
    if (b0 < 0x80) return b0;
    size_t need = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        need = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        need = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        need = 3;
        c = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    // pos + need is the index of the last continuation byte, so it must lie inside the text.
    if (pos + need >= text.size()) return 0xFFFD;  // cut short
    for (size_t i = 1; i <= need; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
        c = (c << 6) | (b & 0x3F);
    }
    length = need + 1;
    return c;
}

bool TextLayout::isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // radicals, CJK punctuation, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)  // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

bool TextLayout::isClosingPunctuation(char32_t c) {
    switch (c) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x3009:
        case 0x300B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x201D:
        case 0x2019:
        case 0x2026:
            return true;
        default:
            return false;
    }
}

// "你好。ab cd" gives the units 你, 好。, ab and cd, the last with one space before it. Spaces at the
// end are dropped, so a blank paragraph gives no units.
std::vector<TextLayout::Unit> TextLayout::split(const std::string& paragraph) {
    std::vector<Unit> units;
    std::string spaces;
    std::string word;
    auto flush = [&] {
        if (word.empty()) return;
        units.push_back({spaces, word});
        spaces.clear();
        word.clear();
    };
    for (size_t pos = 0; pos < paragraph.size();) {
        size_t length = 1;
        char32_t c = decode(paragraph, pos, length);
        std::string piece = paragraph.substr(pos, length);
        pos += length;
        // The ideographic space 0x3000 has to be caught here first, because isIdeographic covers
        // it too.
        if (c == U' ' || c == U'\t' || c == 0x3000) {
            flush();
            spaces += piece;
        } else if (isClosingPunctuation(c) && word.empty() && spaces.empty() && !units.empty()) {
            units.back().text += piece;
        } else if (isIdeographic(c) && !isClosingPunctuation(c)) {
            flush();
            units.push_back({spaces, piece});
            spaces.clear();
        } else {
            word += piece;
        }
    }
    flush();
    return units;
}

// With maxWidth 3 and one per character, "abcdefg" adds abc and def to lines and leaves g in rest,
// which the caller goes on filling.
void TextLayout::cutToFit(const std::string& text, int maxWidth, const Measure& width, std::vector<std::string>& lines,
                          std::string& rest) {
    // Character by character; a single character wider than the box still takes a line.
    std::string line;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        decode(text, pos, length);
        std::string candidate = line + text.substr(pos, length);
        if (!line.empty() && width(candidate) > maxWidth) {
            lines.push_back(line);
            line = text.substr(pos, length);
        } else {
            line = candidate;
        }
        pos += length;
    }
    rest = line;
}

void TextLayout::breakParagraph(const std::string& paragraph, int maxWidth, const Measure& width,
                                std::vector<std::string>& lines) {
    std::vector<Unit> units = split(paragraph);
    if (units.empty()) {
        lines.push_back("");
        return;
    }
    std::string line = units.front().spaces;  // a paragraph's own indent stays
    bool lineHasUnit = false;
    for (const Unit& unit : units) {
        // The first unit's spaces are already in line, so they are not added again.
        std::string candidate = lineHasUnit ? line + unit.spaces + unit.text : line + unit.text;
        if (maxWidth <= 0 || width(candidate) <= maxWidth) {
            line = candidate;
            lineHasUnit = true;
            continue;
        }
        if (lineHasUnit) {
            // The spaces before the unit are dropped at the break: at width 5, "ab cd ef" gives
            // "ab cd" and "ef".
            lines.push_back(line);
            line.clear();
        }
        if (width(line + unit.text) <= maxWidth) {
            line += unit.text;
        } else {
            // line is also the output here; that works because the text passed is a temporary and
            // rest is written last.
            cutToFit(line + unit.text, maxWidth, width, lines, line);
        }
        lineHasUnit = true;
    }
    lines.push_back(line);
}

// Text ending in a newline yields a last empty line, and empty text yields one empty line.
std::vector<std::string> TextLayout::breakLines(const std::string& text, int maxWidth, const Measure& width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        breakParagraph(paragraph, maxWidth, width, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace dw

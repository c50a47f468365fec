/*
 * Checks the conversion between UTF-8 and UTF-16 both ways: well-formed text must survive
 * unchanged, and malformed input must give U+FFFD in place of the bad units.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/java/JniStrings.hpp"

namespace dw {
namespace {

TEST(JniStringsTest, ConvertsBetweenUtf8AndUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The entry with a NUL passes its length, since a string built from the bare literal would end
    // at the NUL.
    const Case cases[] = {
        {"", u""},
        {"AdsNode", u"AdsNode"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // JNI's own UTF would mangle the NUL
        {"Kn\xC3\xB6pfe", u"Kn\u00F6pfe"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x8E\x88", u"\U0001F388"},  // outside the BMP: a surrogate pair in Java
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(JniStrings::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(JniStrings::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(JniStringsTest, MalformedTextBecomesReplacementCharacters) {
    // The literal is split because b is a hex digit: written in one piece, the escape would
    // swallow it.
    EXPECT_EQ(JniStrings::utf8ToUtf16("a\xFF"
                                      "b"),
              u"a\uFFFDb");
    EXPECT_EQ(JniStrings::utf8ToUtf16("\xC3"), u"\uFFFD");                             // cut short
    // One replacement for each rejected byte, not one for the whole sequence: two bytes give two.
    EXPECT_EQ(JniStrings::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");                   // overlong '/'
    EXPECT_EQ(JniStrings::utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");         // a surrogate
    EXPECT_EQ(JniStrings::utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
    EXPECT_EQ(JniStrings::utf16ToUtf8(u"\xDC00x"), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace dw

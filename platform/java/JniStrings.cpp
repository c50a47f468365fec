/*
 * Converts text between UTF-8 and UTF-16 one character at a time, and moves it across JNI as plain
 * UTF-16 units. toJava and toUtf8 wrap the two conversions and check for a Java exception after
 * their JNI calls. Malformed text never makes a conversion fail.
 */
#include "platform/java/JniStrings.hpp"

#include "platform/java/JavaExceptionReader.hpp"

namespace dw {

namespace {
constexpr char32_t replacement = 0xFFFD;

// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which gives D83D and
        // DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// Decodes one character at `i`, moving `i` past it; a malformed sequence costs one byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        ++i;
        return replacement;
    }
    // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) >> 6) != 0x2) {
            ++i;
            return replacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length: the lowest character that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, so this overlong form is refused.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = c >= smallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!valid) {
        ++i;
        return replacement;
    }
    i += length;
    return c;
}
}  // namespace

std::u16string JniStrings::utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no character takes more UTF-16 units than it has UTF-8 bytes.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) appendUtf16(out, decodeUtf8(utf8, i));
    return out;
}

std::string JniStrings::utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The extra step of `i`
            // skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (high || low) {
            c = replacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring JniStrings::toJava(JNIEnv* env, std::string_view utf8) {
    std::u16string utf16 = utf8ToUtf16(utf8);
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    JavaExceptionReader::throwIfPending(env, "making a Java string");
    return text;
}

std::string JniStrings::toUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    JavaExceptionReader::throwIfPending(env, "reading a Java string");
    return utf16ToUtf8(utf16);
}

}  // namespace dw

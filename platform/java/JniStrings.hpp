#pragma once
#include <jni.h>

#include <string>
#include <string_view>

namespace dw {

// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" functions speak a
// modified UTF-8 that differs for NUL and for characters outside the BMP (emoji in a
// player-chosen name), so the bridge converts through UTF-16 itself.
class JniStrings {
public:
    // A new local reference; throws JavaException when Java could not make the string.
    static jstring toJava(JNIEnv* env, std::string_view utf8);
    // Empty for a Java null; throws JavaException when Java could not read it.
    static std::string toUtf8(JNIEnv* env, jstring text);

    // The conversions themselves; malformed input becomes U+FFFD.
    static std::u16string utf8ToUtf16(std::string_view utf8);
    static std::string utf16ToUtf8(std::u16string_view utf16);
};

}  // namespace dw

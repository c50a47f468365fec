#pragma once
#include <cctype>
#include <string_view>

namespace dw {

// Whether a word is a plain decimal number: an optional sign, digits with at most one point,
// and an optional decimal exponent. The C library's readers also take hexadecimal ("0x10"
// would wait 16 s), "inf" and leading spaces, none of which a script means as a number.
inline bool isDecimalNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent = 0;
        for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) ++exponent;
        if (exponent == 0) return false;
    }
    return i == s.size();
}

}  // namespace dw

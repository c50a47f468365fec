#pragma once
#include <string>
#include <vector>

namespace dw {

// The player's language as the saved key "Selectlang" holds it: 0 English, 1 Chinese. The
// choice made once (by the system's locales on the first run, or in the settings panel) is
// applied to every text of every later run.
class LanguageChoice {
public:
    // The table's language for each value of "Selectlang".
    static inline const std::vector<std::string> names = {"en", "zh-CN"};
    // The system's preferred locales, most preferred first ("zh_CN", "en_GB"), as the
    // platform reports them at start.
    static std::vector<std::string>& systemLocales();

    // 1 when the most preferred locale is a Chinese one, else 0.
    static int fromSystem();
    // At the start of a run: a saved 0 or 1 becomes the table's current language.
    static void applySaved();
    // The settings panel's switch: saves the value, makes it current and shows every text
    // on screen in it at once.
    static void choose(int value);
};

}  // namespace dw

/*
 * Turns the system's locale list or a saved number into the current language of the localisation
 * table. fromSystem() only reports a value and changes nothing. choose() saves the value and
 * switches the table before it retranslates the texts, which would otherwise be redone in the old
 * language.
 */
#include "game/shell/LanguageChoice.hpp"

#include "engine/Localization.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Run.hpp"
#include "engine/Text.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

std::vector<std::string>& LanguageChoice::systemLocales() {
    struct Locales {
        std::vector<std::string> preferred;
    };
    return Run::current().part<Locales>().preferred;
}

int LanguageChoice::fromSystem() {
    if (systemLocales().empty()) return 0;
    const std::string& first = systemLocales().front();
    // The code must end after two letters or be followed by a separator: "zh", "zh_CN" and "ZH-TW"
    // give 1, while "zha" and "en_GB" give 0.
    return first.size() >= 2 && (first[0] == 'z' || first[0] == 'Z') && (first[1] == 'h' || first[1] == 'H') &&
                   (first.size() == 2 || first[2] == '_' || first[2] == '-')
               ? 1
               : 0;
}

void LanguageChoice::applySaved() {
    if (!PlayerPrefs::hasKey(SavedKeys::Selectlang)) return;
    int value = PlayerPrefs::getInt(SavedKeys::Selectlang);
    if (value == 0 || value == 1) Localization::instance().setCurrentLanguage(names[size_t(value)], true);
}

void LanguageChoice::choose(int value) {
    if (value != 0 && value != 1) return;
    PlayerPrefs::setInt(SavedKeys::Selectlang, value);
    Localization::instance().setCurrentLanguage(names[size_t(value)], true);
    Text::retranslateAll();
}

}  // namespace dw

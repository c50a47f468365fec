#include "game/shell/HomeManagerScript.hpp"

#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Localization.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

namespace {
void writeIfAbsent(const char* key, int value) {
    if (!PlayerPrefs::hasKey(key)) PlayerPrefs::setInt(key, value);
}

void show(Node* node, bool shown) {
    if (node) node->setActive(shown);
}
}  // namespace

void HomeManagerScript::awake() {
    TotalLvlCount = TotalLevels;
    if (!PlayerPrefs::hasKey(SavedKeys::Selectlang)) {
        PlayerPrefs::setInt(SavedKeys::Selectlang, language);
        int stored = PlayerPrefs::getInt(SavedKeys::Selectlang);
        bool known = language >= 0 && static_cast<size_t>(language) < SelectLang.size();
        if ((stored == 0 || stored == 1) && known) {
            Localization& l = Localization::instance();
            const std::string& name = SelectLang[static_cast<size_t>(language)];
            if (l.hasLanguage(name, true)) l.setCurrentLanguage(name, true);
        }
    }
    writeIfAbsent(SavedKeys::HideStore, hideStore);
    writeIfAbsent(SavedKeys::LvlCount, 309);
    writeIfAbsent(SavedKeys::TipsCount, 16777215);
    writeIfAbsent(SavedKeys::StarCount, 0);
    writeIfAbsent(SavedKeys::SelectPage, 0);
    writeIfAbsent(SavedKeys::Help, 0);
    writeIfAbsent(SavedKeys::RateUs, 20);
    writeIfAbsent(SavedKeys::PlayGameLog, 0);
}

Button* HomeManagerScript::volumeToggle() const {
    return PlayerPrefs::getInt(SavedKeys::HideStore) != 0 ? VolumeBtn1 : VolumeBtn;
}
Button* HomeManagerScript::musicToggle() const {
    return PlayerPrefs::getInt(SavedKeys::HideStore) != 0 ? MusicBtn1 : MusincBtn;
}
Button* HomeManagerScript::vibrateToggle() const {
    return PlayerPrefs::getInt(SavedKeys::HideStore) != 0 ? VibrateBtn1 : VibrateBtn;
}

// A toggle shows its state in the image of its first child.
void HomeManagerScript::setToggleImage(Button* toggle, const Sprite& sprite) {
    if (!toggle) return;
    Node* face = toggle->node().child(0);
    if (auto* image = face ? face->getComponent<Image>() : nullptr) image->sprite = sprite;
}

void HomeManagerScript::start() {
    bool alternativeTitle = PlayerPrefs::getInt(SavedKeys::Selectlang) != 0;
    show(TitleDefault, !alternativeTitle);
    show(TitleChina, alternativeTitle);

    bool storeHidden = PlayerPrefs::getInt(SavedKeys::HideStore) != 0;
    show(ButtomButton1, !storeHidden);
    show(ButtomButton2, storeHidden);

    Glob::isvolume = PlayerPrefs::getInt(SavedKeys::IsVolume) == 0;
    setToggleImage(volumeToggle(), Glob::isvolume ? VolumeOn : VolumeOff);
    Glob::ismusic = PlayerPrefs::getInt(SavedKeys::IsMusic) == 0;
    setToggleImage(musicToggle(), Glob::ismusic ? MusicOn : MusicOff);
    writeIfAbsent(SavedKeys::IsVibrate, 0);
    Glob::isvibrate = PlayerPrefs::getInt(SavedKeys::IsVibrate) == 0;
    setToggleImage(vibrateToggle(), Glob::isvibrate ? VibrateOn : VibrateOff);
}

void HomeManagerScript::update() {
    // Erasing everything on a keypress is a developer's tool; a player's keyboard never
    // wipes their progress.
    if (GameSettings::developerMode && Input::getKey("Delete")) PlayerPrefs::deleteAll();
    if (PlayerPrefs::getInt(SavedKeys::PlayGameLog) == 2) show(settingplaygooglebtn, false);
}

}  // namespace dw

/*
 * Runs the home screen: it seeds the saved settings on a first run, draws the screen from them,
 * and answers button presses by showing or hiding panels, changing scene or calling the device
 * service. awake() has to come before start(), which reads keys that awake() seeds. The sound,
 * music and vibration switches live twice, as flags in Glob where true is on and as saved integers
 * where 0 is on, and the handlers change both together. The saved HideStore value decides which of
 * two sets of buttons is shown and updated.
 */
#include "game/shell/HomeManagerScript.hpp"

#include "engine/Device.hpp"
#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/ads/ConnectivityProbe.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"
#include "game/shell/LanguageChoice.hpp"

namespace dw {

namespace {
// Tests for the key and not for its value, so a 0 that the player's choices have saved is kept on
// later runs.
void writeIfAbsent(const char* key, int value) {
    if (!PlayerPrefs::hasKey(key)) PlayerPrefs::setInt(key, value);
}
}  // namespace

void HomeManagerScript::awake() {
    SharedState::current().TotalLvlCount = TotalLevels;
    // The presence of the key marks the language as already chosen, so this block has no effect on
    // later runs.
    if (!PlayerPrefs::hasKey(SavedKeys::Selectlang)) {
        int first = language == languageFromSystem ? LanguageChoice::fromSystem() : language;
        PlayerPrefs::setInt(SavedKeys::Selectlang, first);
        int stored = PlayerPrefs::getInt(SavedKeys::Selectlang);
        bool known = first >= 0 && static_cast<size_t>(first) < SelectLang.size();
        // The value is saved either way, but the table switches only for a stored 0 or 1 that also
        // indexes SelectLang. With two names, 1 picks the second; with an empty list, the current
        // language stays as it was.
        if ((stored == 0 || stored == 1) && known) {
            Localization& l = Localization::instance();
            const std::string& name = SelectLang[static_cast<size_t>(first)];
            if (l.hasLanguage(name, true)) l.setCurrentLanguage(name, true);
        }
    }
    // The hideStore field counts only while the key is absent. After that the saved value decides,
    // which is why the rest of the class reads the key and not the field.
    writeIfAbsent(SavedKeys::HideStore, hideStore);
    writeIfAbsent(SavedKeys::LvlCount, 309);
    writeIfAbsent(SavedKeys::TipsCount, 16777215);
    writeIfAbsent(SavedKeys::StarCount, 0);
    writeIfAbsent(SavedKeys::SelectPage, 0);
    writeIfAbsent(SavedKeys::Help, 0);
    writeIfAbsent(SavedKeys::RateUs, 20);
    writeIfAbsent(SavedKeys::PlayGameLog, 0);
}

// This and the next two methods pick the button that belongs to the visible layout: the set ending
// in 1 when HideStore is nonzero, the other set when it is 0. The result may be null, which
// setToggleImage() accepts.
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
    // A null toggle, a null first child or a child without an Image leaves the picture unchanged.
    if (!toggle) return;
    Node* face = toggle->node().child(0);
    if (auto* image = face ? face->getComponent<Image>() : nullptr) image->sprite = sprite;
}

// Redraws from the saved key, not from an argument. A 0 shows TitleDefault and lights the English
// button, and a 1 shows TitleChina and lights the Chinese one; another value shows TitleChina with
// neither button lit.
void HomeManagerScript::showLanguage() {
    int value = PlayerPrefs::getInt(SavedKeys::Selectlang);
    show(TitleDefault, value == 0);
    show(TitleChina, value != 0);
    if (auto* image = LangEnglishBtn ? LangEnglishBtn->node().getComponent<Image>() : nullptr)
        image->sprite = value == 0 ? LangOnSprite : LangOffSprite;
    if (auto* image = LangChinaBtn ? LangChinaBtn->node().getComponent<Image>() : nullptr)
        image->sprite = value == 1 ? LangOnSprite : LangOffSprite;
}

void HomeManagerScript::start() {
    showLanguage();

    bool storeHidden = PlayerPrefs::getInt(SavedKeys::HideStore) != 0;
    show(ButtomButton1, !storeHidden);
    show(ButtomButton2, storeHidden);
    // The settings panel shows the toggle set that this layout updates.
    if (VolumeBtn) show(VolumeBtn->node().parent(), !storeHidden);
    // The parent is switched, not the button, so whatever else shares that parent is shown or
    // hidden along with it.
    if (VolumeBtn1) show(VolumeBtn1->node().parent(), storeHidden);

    // The Glob flag is set first because the image is then chosen from it. A saved 0 becomes true
    // and the On image, and a saved 1 becomes false and the Off image.
    Glob::current().isvolume = PlayerPrefs::getInt(SavedKeys::IsVolume) == 0;
    setToggleImage(volumeToggle(), Glob::current().isvolume ? VolumeOn : VolumeOff);
    Glob::current().ismusic = PlayerPrefs::getInt(SavedKeys::IsMusic) == 0;
    setToggleImage(musicToggle(), Glob::current().ismusic ? MusicOn : MusicOff);
    // An absent vibration key is stored as 0, so vibration starts switched on.
    writeIfAbsent(SavedKeys::IsVibrate, 0);
    Glob::current().isvibrate = PlayerPrefs::getInt(SavedKeys::IsVibrate) == 0;
    setToggleImage(vibrateToggle(), Glob::current().isvibrate ? VibrateOn : VibrateOff);
}

// The switch changes the title and every text on screen together, and the choice holds for
// every later run.
void HomeManagerScript::chooseLanguage(int value) {
    SoundManager::click();
    // The choice has to be saved before showLanguage() runs, since that reads the saved key to
    // pick the title and the lit button.
    LanguageChoice::choose(value);
    showLanguage();
}

void HomeManagerScript::SettingEnglishBtnClick() { chooseLanguage(0); }

void HomeManagerScript::SettingChineseBtnClick() { chooseLanguage(1); }

void HomeManagerScript::playBtnClick() {
    SoundManager::click();
    // Until the help panel has been closed once, playing goes through it, and
    // HelpCloseButtonClick() then loads the level selection.
    if (PlayerPrefs::getInt(SavedKeys::Help) != 0)
        Engine::instance().loadScene(SceneIndex::LevelSelect);
    else
        show(HelpCan, true);
}

void HomeManagerScript::SettingBtnClick() {
    SoundManager::click();
    show(SettingCan, true);
    // ads() can be null, in which case the panel opens without touching the banner.
    if (ads()) ads()->HideBannerAd();
}

void HomeManagerScript::SettingCloseBtnClick() {
    SoundManager::click();
    show(SettingCan, false);
    if (ads()) ads()->ShowBannerAd();
}

// The hint shop opens only when a real request gets through.
void HomeManagerScript::ShopBtnClick() {
    // The request is started only if the probe helper agrees; otherwise the press ends here.
    if (ConnectivityProbe::startOrRefuseShop(shopbtn, ShopNotInternet))
        startCoroutine(GetRequest1(GameSettings::current().probeUrl), "GetRequest1");
}

// Not a coroutine itself: it returns the task made by runForShop(), which gets the shop button and
// both panels to work with.
Task HomeManagerScript::GetRequest1(std::string url) {
    return ConnectivityProbe::runForShop(std::move(url), shopbtn, ShopCan, ShopNotInternet);
}

void HomeManagerScript::ShopNotInternetOkBtn() { ConnectivityProbe::closeNotice(ShopNotInternet, shopbtn); }

// Each toggle flips its switch, then the image and the saved key follow (0 = on).
void HomeManagerScript::SettingVibrateBtnClick() {
    SoundManager::click();
    Glob::current().isvibrate = !Glob::current().isvibrate;
    if (Glob::current().isvibrate) {
        // Switching vibration on also vibrates the device at once; switching it off does not.
        if (Services::current().device) Services::current().device->vibrate();
        setToggleImage(vibrateToggle(), VibrateOn);
        PlayerPrefs::setInt(SavedKeys::IsVibrate, 0);
    } else {
        setToggleImage(vibrateToggle(), VibrateOff);
        PlayerPrefs::setInt(SavedKeys::IsVibrate, 1);
    }
}

void HomeManagerScript::SettingVolumeBtnClick() {
    SoundManager::click();
    Glob::current().isvolume = !Glob::current().isvolume;
    setToggleImage(volumeToggle(), Glob::current().isvolume ? VolumeOn : VolumeOff);
    // The flag is stored inverted: if the sound was on (flag true, saved 0), a press makes the
    // flag false and saves 1, which start() reads back as off.
    PlayerPrefs::setInt(SavedKeys::IsVolume, Glob::current().isvolume ? 0 : 1);
}

void HomeManagerScript::SettingMusicBtnClick() {
    SoundManager::click();
    Glob::current().ismusic = !Glob::current().ismusic;
    setToggleImage(musicToggle(), Glob::current().ismusic ? MusicOn : MusicOff);
    PlayerPrefs::setInt(SavedKeys::IsMusic, Glob::current().ismusic ? 0 : 1);
}

void HomeManagerScript::SettingHelpBtnClick() {
    SoundManager::click();
    // Tells HelpCloseButtonClick() that the panel was opened from the settings, so closing it
    // stays on the home screen.
    cls = "HelpBtn";
    show(HelpCan, true);
    show(SettingCan, false);
}

void HomeManagerScript::HelpCloseButtonClick() {
    SoundManager::click();
    // Saved on both paths, so a help panel read from the settings also lets the next press of play
    // go straight to the level selection.
    PlayerPrefs::setInt(SavedKeys::Help, 1);
    if (cls == "HelpBtn")
        show(HelpCan, false);
    else
        Engine::instance().loadScene(SceneIndex::LevelSelect);
}

void HomeManagerScript::RateBtnClick() {
    SoundManager::click();
    show(RatusCan, true);
    Log::line("Rate Button Click");
}

void HomeManagerScript::RatUsLaterBtnClick() {
    SoundManager::click();
    show(RatusCan, false);
}

// Has the same effect as the later button: the panel closes and no answer is saved here.
void HomeManagerScript::RateUsNothanksBtnclick() {
    SoundManager::click();
    show(RatusCan, false);
}

void HomeManagerScript::RateusRateNowBtnClick() {
    SoundManager::click();
    if (Services::current().device) Services::current().device->openUrl(SharedState::current().GameUrl);
    // The panel closes even when there is no device to open the page.
    show(RatusCan, false);
}

void HomeManagerScript::ExitBtnClick() {
    SoundManager::click();
    show(ExitCan, true);
}

void HomeManagerScript::ExitYasBtnClick() {
    SoundManager::click();
    if (Services::current().device) Services::current().device->quit();
}

void HomeManagerScript::ExitNoButtonClick() {
    SoundManager::click();
    show(ExitCan, false);
}

void HomeManagerScript::ShareBtnClick() {
    SoundManager::click();
    startCoroutine(ShareSimpleText(SharedState::current().GameUrl), "ShareSimpleText");
}

// The message is taken by value because the coroutine resumes after the caller has returned, and
// its own copy must still be there.
Task HomeManagerScript::ShareSimpleText(std::string msg) {
    co_await endOfFrame();
    // The device is looked up again after each wait instead of being held in a variable, since it
    // may have gone while the task was suspended.
    if (!Services::current().device) co_return;
    Services::current().device->share("Dapplewick", msg);
    // Without a share sheet the text goes to the clipboard: the note says whether it got there
    // (a browser answers a little later, or may refuse).
    co_await waitUntil([] {
        // A missing device also ends the wait; the check after it then leaves before the result is
        // read.
        return !Services::current().device || Services::current().device->lastShare() != Device::ShareResult::Waiting;
    });
    if (!Services::current().device || !Toast::current()) co_return;
    switch (Services::current().device->lastShare()) {
        case Device::ShareResult::Copied:
            Toast::current()->show(Localization::instance().translate("Link copied to the clipboard"));
            break;
        case Device::ShareResult::NotCopied:
            Toast::current()->show(Localization::instance().translate("The link could not be copied"));
            break;
        // Other results show no note.
        default:
            break;
    }
}

// Joined as it stands, without escaping: the parts are the build's own settings.
std::string HomeManagerScript::supportAddress() {
    // The fallback name keeps the subject filled when the address is asked for without a device.
    std::string product = Services::current().device ? Services::current().device->productName() : "Dapplewick";
    return "mailto:" + GameSettings::current().supportAddress + "?subject=" + product + "&body=" + "";
}

void HomeManagerScript::SettingSupportBtnClick() {
    SoundManager::click();
    if (Services::current().device) Services::current().device->openUrl(supportAddress());
}

void HomeManagerScript::update() {
    // Erasing everything on a keypress is a developer's tool; a player's keyboard never
    // wipes their progress.
    if (GameSettings::current().developerMode && Input::getKey("Delete")) PlayerPrefs::deleteAll();
    // Checked on each update, so the button disappears soon after the saved value becomes 2,
    // whenever that happens. Nothing in this class shows it again.
    if (PlayerPrefs::getInt(SavedKeys::PlayGameLog) == 2) show(settingplaygooglebtn, false);
}

}  // namespace dw

#pragma once
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/Component.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

// The home screen. At its creation it writes the first-run defaults and publishes the
// number of levels and the store page address; before its first frame it shows the title,
// the bottom bar and the toggle states that the saved settings select.
class HomeManagerScript : public Component {
public:
    Node* ExitCan = nullptr;
    Node* SettingCan = nullptr;
    Node* HelpCan = nullptr;
    Node* RatusCan = nullptr;
    Node* settingplaygooglebtn = nullptr;
    Node* ShopNotInternet = nullptr;
    Node* ShopCan = nullptr;
    Node* ButtomButton1 = nullptr;
    Node* ButtomButton2 = nullptr;
    Node* TitleDefault = nullptr;
    Node* TitleChina = nullptr;
    // The levels the home screen offers: the layout sets TotalLevels to it, and the command
    // line checks a level shortcut against it before anything starts.
    static constexpr int packLevels = 310;
    int TotalLevels = packLevels;
    // The value "Selectlang" gets on the first run; languageFromSystem picks 1 (Chinese) when
    // the system's preferred locales start with Chinese, else 0 (English).
    static constexpr int languageFromSystem = -1;
    int language = 0;
    int hideStore = 0;
    std::vector<std::string> SelectLang;
    Button* VibrateBtn = nullptr;
    Button* VolumeBtn = nullptr;
    Button* MusincBtn = nullptr;
    Button* VolumeBtn1 = nullptr;
    Button* VibrateBtn1 = nullptr;
    Button* MusicBtn1 = nullptr;
    Sprite VibrateOn, VibrateOff, VolumeOn, VolumeOff, MusicOn, MusicOff;
    Button* shopbtn = nullptr;
    // The settings panel's language switch; the one that shows the current language wears
    // LangOnSprite, the other LangOffSprite.
    Button* LangEnglishBtn = nullptr;
    Button* LangChinaBtn = nullptr;
    Sprite LangOnSprite, LangOffSprite;

    void playBtnClick();
    void SettingBtnClick();
    void SettingCloseBtnClick();
    void SettingVibrateBtnClick();
    void SettingVolumeBtnClick();
    void SettingMusicBtnClick();
    void SettingHelpBtnClick();
    void HelpCloseButtonClick();
    void RateBtnClick();
    void RatUsLaterBtnClick();
    void RateUsNothanksBtnclick();
    void RateusRateNowBtnClick();
    void ExitBtnClick();
    void ExitYasBtnClick();
    void ExitNoButtonClick();
    void ShopBtnClick();
    void ShopNotInternetOkBtn();
    void ShareBtnClick();
    void SettingSupportBtnClick();
    void SettingEnglishBtnClick();
    void SettingChineseBtnClick();

    // The share request, at the end of the frame it was asked in.
    static Task ShareSimpleText(std::string msg);
    // The e-mail address the support button opens.
    static std::string supportAddress();

    void awake() override;
    void start() override;
    void update() override;

private:
    Task GetRequest1(std::string url);
    Button* volumeToggle() const;
    Button* musicToggle() const;
    Button* vibrateToggle() const;
    static void setToggleImage(Button* toggle, const Sprite& sprite);
    void showLanguage();
    void chooseLanguage(int value);

    std::string cls;
};

}  // namespace dw

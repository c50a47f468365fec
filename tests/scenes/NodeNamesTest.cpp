// Nodes a controller field refers to are named after that field, in every scene layout, so a
// scenario can name them as the code does. Each controller's public node fields are read from
// its header too: a field added there without a row here fails, so the rule cannot drift.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/Text.hpp"
#include "game/ads/ShopScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "game/shell/SplashScript.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {
namespace {

// These two overloads let a field of either kind be read the same way: a Node pointer passes
// through as it is, null included, and any component pointer converts to Component* and yields the
// node it sits on.
Node* nodeOf(Node* n) { return n; }
// The null check comes first because node() is called through the pointer; an unset component
// field must come out as null, just like an unset node field.
Node* nodeOf(Component* c) { return c ? &c->node() : nullptr; }

// One controller: its header, and each public field that holds a node (or a component on one).
struct Field {
    // Spelled exactly as in the header: it is compared both with the name parsed from there and
    // with the name of the node the field holds.
    std::string name;
    // Casts its argument to the controller's own class without a check, so pass only a component
    // that the same row's `find` returned.
    std::function<Node*(Component&)> node;
    bool everSet = true;  // false: no layout uses it (it is there for a layout that might)
};
// A row's parts belong together: `find` must look for the class that `header` declares and whose
// members `fields` reads.
struct Controller {
    // Relative to DW_TEST_SOURCE_DIR. It also prefixes the field name in the `seen` keys, which
    // keeps apart fields of one name in several controllers, such as ShopCan.
    std::string header;
    std::function<Component*(Node&)> find;
    std::vector<Field> fields;
};

// C and T are deduced from the member pointer, so a row gives only the name and the member.
template <class C, class T>
Field field(const std::string& name, T* C::*member) {
    // The lambda keeps the member pointer, not the field's value, so each call reads what the
    // controller holds in the scene loaded at that moment. everSet is left at its default, true.
    return {name, [member](Component& c) { return nodeOf(static_cast<C&>(c).*member); }};
}

// The level list has no row of page dots: a pager for 3,000 levels would not fit them.
Field unused(Field f) {
    f.everSet = false;
    return f;
}

// C appears in no parameter, so it has to be named at the call, as in finder<G>().
template <class C>
std::function<Component*(Node&)> finder() {
    // The stated return type turns the C pointer into a Component pointer, which fits every row's
    // `find`; null means the node has no such component.
    return [](Node& n) -> Component* { return n.getComponent<C>(); };
}

// Builds the table anew on each call. It holds only names and accessors, no nodes, so it can be
// called with no scene loaded.
std::vector<Controller> controllers() {
    using G = GamePlayScript;
    using H = HomeManagerScript;
    using L = LevelSelectionManager;
    using S = ScrollSnapRect;
    return {
        {"game/gameplay/GamePlayScript.hpp",
         finder<G>(),
         {field("MainOriginalImg", &G::MainOriginalImg),
          field("MainDifferentImg", &G::MainDifferentImg),
          field("WinCan", &G::WinCan),
          field("LoseCan", &G::LoseCan),
          field("NotEnoughCan", &G::NotEnoughCan),
          field("NotInternetCan", &G::NotInternetCan),
          field("VideoHintCan", &G::VideoHintCan),
          field("ShopCan", &G::ShopCan),
          field("MagnifierImg", &G::MagnifierImg),
          field("MagnifierImg2", &G::MagnifierImg2),
          field("RateUsCan", &G::RateUsCan),
          field("ShopNotInternet", &G::ShopNotInternet),
          field("TopLvlText", &G::TopLvlText),
          field("TopTipsText", &G::TopTipsText),
          field("WinLvlText", &G::WinLvlText),
          field("WinStars", &G::WinStars),
          field("NotEnoughMsgText", &G::NotEnoughMsgText),
          field("TopHeartObj", &G::TopHeartObj),
          field("MainDotObj", &G::MainDotObj),
          field("Showhinbutton", &G::Showhinbutton),
          field("shopPlusBtn", &G::shopPlusBtn),
          field("MissedOriginalImg", &G::MissedOriginalImg),
          field("MissedDifferentImg", &G::MissedDifferentImg)}},
        {"game/shell/HomeManagerScript.hpp",
         finder<H>(),
         {field("ExitCan", &H::ExitCan),
          field("SettingCan", &H::SettingCan),
          field("HelpCan", &H::HelpCan),
          field("RatusCan", &H::RatusCan),
          field("settingplaygooglebtn", &H::settingplaygooglebtn),
          field("ShopNotInternet", &H::ShopNotInternet),
          field("ShopCan", &H::ShopCan),
          field("ButtomButton1", &H::ButtomButton1),
          field("ButtomButton2", &H::ButtomButton2),
          field("TitleDefault", &H::TitleDefault),
          field("TitleChina", &H::TitleChina),
          field("VibrateBtn", &H::VibrateBtn),
          field("VolumeBtn", &H::VolumeBtn),
          field("MusincBtn", &H::MusincBtn),
          field("VolumeBtn1", &H::VolumeBtn1),
          field("VibrateBtn1", &H::VibrateBtn1),
          field("MusicBtn1", &H::MusicBtn1),
          field("shopbtn", &H::shopbtn),
          field("LangEnglishBtn", &H::LangEnglishBtn),
          field("LangChinaBtn", &H::LangChinaBtn)}},
        {"game/levelselect/LevelSelectionManager.hpp",
         finder<L>(),
         {field("TopTipsText", &L::TopTipsText), field("TopStarText", &L::TopStarText),
          field("ButtomCoinText", &L::ButtomCoinText), field("container", &L::container),
          field("ShopPlushBtn", &L::ShopPlushBtn), field("NotEnoughText", &L::NotEnoughText),
          field("NotEnoughCan", &L::NotEnoughCan), field("NotInternetCan", &L::NotInternetCan),
          field("VideoHintCan", &L::VideoHintCan), field("VideoBtn", &L::VideoBtn), field("ShopCan", &L::ShopCan),
          field("ShopNotInternet", &L::ShopNotInternet), field("videoyesbtn", &L::videoyesbtn)}},
        {"game/levelselect/ScrollSnapRect.hpp",
         finder<S>(),
         {field("prevButton", &S::prevButton), field("nextButton", &S::nextButton),
          unused(field("pageSelectionIcons", &S::pageSelectionIcons)), field("LvlText", &S::LvlText)}},
        {"game/ads/ShopScript.hpp", finder<ShopScript>(), {field("tophinttext", &ShopScript::tophinttext)}},
        {"game/progress/SoundManager.hpp",
         finder<SoundManager>(),
         {field("As1", &SoundManager::As1), field("As2", &SoundManager::As2),
          field("BGMusic", &SoundManager::BGMusic)}},
        {"game/shell/SplashScript.hpp",
         finder<SplashScript>(),
         {field("AS", &SplashScript::AS), field("Splash", &SplashScript::Splash)}},
        {"game/progress/Toast.hpp", finder<Toast>(), {field("ToastText", &Toast::ToastText)}},
    };
}

// The public fields of a header's class that hold a node or a component on one: lines of the
// form "    Type* name = nullptr;".
std::set<std::string> nodeFieldsDeclaredIn(const std::string& header) {
    // A file that does not open makes the first getline fail, and the empty set that results is
    // what the caller's ASSERT_FALSE catches.
    std::ifstream in(std::string(DW_TEST_SOURCE_DIR) + "/" + header);
    std::set<std::string> names;
    // False at the start, as a class's members are private until a label says otherwise.
    bool inPublic = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("public:") != std::string::npos) inPublic = true;
        if (line.find("private:") != std::string::npos || line.find("protected:") != std::string::npos)
            inPublic = false;
        if (!inPublic) continue;
        // Splits at whitespace: "    Node* ShopCan = nullptr;" gives "Node*", "ShopCan", "=" and
        // "nullptr;". The star must stand next to the type, or the line is not taken for a node
        // field.
        std::istringstream words(line);
        std::string type, name, equals, value;
        words >> type >> name >> equals >> value;
        // The match is exact. A row for a field of another component type makes the two sets
        // differ until that type is added here.
        bool nodeType =
            type == "Node*" || type == "Button*" || type == "Text*" || type == "Image*" || type == "AudioSource*";
        if (nodeType && equals == "=" && value.rfind("nullptr;", 0) == 0) names.insert(name);
    }
    return names;
}

// Appends the node, then its subtree, parents before children; `out` is not cleared, so several
// roots can be gathered into one list.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i), out);
}

// Needs no engine or scene: it compares the header's text with the table, and fails both for a
// field without a row and for a row without a field.
TEST(NodeNamesTest, EveryControllersNodeFieldsAreAllCheckedHere) {
    for (const Controller& c : controllers()) {
        std::set<std::string> declared = nodeFieldsDeclaredIn(c.header);
        ASSERT_FALSE(declared.empty()) << c.header << " could not be read, or declares no node fields";
        std::set<std::string> checked;
        for (const Field& f : c.fields) checked.insert(f.name);
        EXPECT_EQ(declared, checked) << c.header;
    }
}

TEST(NodeNamesTest, NodesThatFieldsReferToAreNamedAfterTheFieldInEveryScene) {
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.ready()) << platform.error();
    MainLoop loop(platform);
    // Comes after the MainLoop is made, because a new loop puts the game's settings back to their
    // defaults.
    Game::configure(Game::optionsFromArguments({}));
    // Filled across all the scenes, since a field may be set in one layout and null in another.
    std::set<std::string> seen;
    for (int scene = 0; scene <= 3; ++scene) {
        Engine::instance().loadSceneNow(scene);
        loop.step();
        // Made afresh for each scene, and after the step, so it holds no pointers from the scene
        // before.
        std::vector<Node*> nodes;
        for (auto& root : Engine::instance().roots()) collect(root.get(), nodes);
        for (const Controller& c : controllers())
            for (Node* n : nodes) {
                Component* controller = c.find(*n);
                if (!controller) continue;
                for (const Field& f : c.fields) {
                    Node* held = f.node(*controller);
                    // Null is no failure here; whether the field is set in at least one scene is
                    // judged after the loop.
                    if (!held) continue;
                    // Recorded before the name is compared, so a misnamed node is reported once as
                    // misnamed and not also as never set.
                    seen.insert(c.header + " " + f.name);
                    // A node has one name, so two differently named fields cannot share a node.
                    EXPECT_EQ(held->name(), f.name) << c.header << " in scene " << scene;
                }
            }
    }
    // Every field is set by some layout, so each of them was checked.
    for (const Controller& c : controllers())
        for (const Field& f : c.fields)
            EXPECT_EQ(seen.count(c.header + " " + f.name) > 0, f.everSet)
                << c.header << " " << f.name << (f.everSet ? " is never set" : " is set now");
}

}  // namespace
}  // namespace dw

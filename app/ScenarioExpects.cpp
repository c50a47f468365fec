// The scenario runner's expectations: each reads one thing a player could see or hear (or
// the store could hold) and fails the run with what it found instead.
#include <cmath>

#include "app/ScenarioRunner.hpp"
#include "app/ScenarioWords.hpp"
#include "engine/Animator.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Text.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

using namespace scenario;

namespace {
constexpr float tolerance = 0.01f;

// A marker's found state lives in its ring: its own image for a circle marker, its first
// child's for a square one.
Image* fillImage(Node* marker) {
    Node* target = marker->childCount() > 0 ? marker->child(0) : marker;
    return target->getComponent<Image>();
}

bool parseBool(const std::string& word, bool& out) {
    if (word != "true" && word != "false") return false;
    out = word == "true";
    return true;
}

const char* word(bool b) { return b ? "true" : "false"; }
}  // namespace

bool ScenarioRunner::needNode(const ScenarioCommand& c, const std::string& path, Node*& out) {
    out = node(path);
    if (!out) fail(c, "a node " + path, "none");
    return out != nullptr;
}

bool ScenarioRunner::expectActive(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (!n->activeSelf()) return fail(c, a[0] + " active", "inactive");
    return true;
}

bool ScenarioRunner::expectInactive(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (n->activeSelf()) return fail(c, a[0] + " inactive", "active");
    return true;
}

bool ScenarioRunner::expectVisible(const ScenarioCommand& c, const Args& a) {
    bool want = false;
    if (!parseBool(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (n->activeInHierarchy() == want) return true;
    if (want)
        for (Node* up = n; up; up = up->parent())
            if (!up->activeSelf()) return fail(c, a[0] + " visible", "hidden by inactive " + up->name());
    return fail(c, a[0] + " visible " + a[1], word(!want));
}

bool ScenarioRunner::expectInteractable(const ScenarioCommand& c, const Args& a) {
    bool want = false;
    if (!parseBool(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* b = n->getComponent<Button>();
    if (!b) return fail(c, "a button on " + a[0], "none");
    if (b->interactable() != want) return fail(c, a[0] + " interactable " + a[1], word(b->interactable()));
    return true;
}

// The rule of `click`, to the letter: true exactly when `click HANDLER` would press a button.
bool ScenarioRunner::expectClickable(const ScenarioCommand& c, const Args& a) {
    bool want = false;
    if (!parseBool(a[1], want)) return usage(c);
    // A handler no button binds would never be clickable: a misspelt name must not pass as
    // a button that is rightly out of reach.
    if (!boundHandler(a[0])) return fail(c, "a handler bound to a button of this scene", quote(a[0]));
    Node* n = clickableButton(a[0]);
    bool got = n && n->getComponent<Button>()->interactable();
    if (got == want) return true;
    if (!n)
        return fail(c, a[0] + " clickable " + a[1],
                    "no button bound to it shown, on screen and top-most at its centre");
    return fail(c, a[0] + " clickable " + a[1], got ? "true" : n->name() + " shown but not interactable");
}

bool ScenarioRunner::expectChildren(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (n->childCount() != want) return fail(c, a[0] + " with " + a[1] + " children", std::to_string(n->childCount()));
    return true;
}

bool ScenarioRunner::expectSprite(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* image = n->getComponent<Image>();
    if (!image) return fail(c, "an image on " + a[0], "none");
    std::string got = shortName(image->sprite.name);
    if (got != a[1]) return fail(c, a[0] + " showing " + a[1], got.empty() ? "no sprite" : got);
    // A name alone draws nothing: the picture behind it must have loaded.
    if (!image->sprite.valid())
        return fail(c, a[0] + " showing a loaded " + a[1], "a sprite whose picture did not load");
    return true;
}

bool ScenarioRunner::expectFill(const ScenarioCommand& c, const Args& a) {
    float want = 0, tol = tolerance;
    if (!parseFloat(a[1], want) || (a.size() == 3 && (!parseFloat(a[2], tol) || tol < 0))) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* image = n->getComponent<Image>();
    if (!image) return fail(c, "an image on " + a[0], "none");
    if (std::fabs(image->fillAmount - want) > tol) return fail(c, a[0] + " filled " + a[1], fmt(image->fillAmount));
    return true;
}

bool ScenarioRunner::expectScale(const ScenarioCommand& c, const Args& a) {
    // One value for both axes, or x and y apart (a mirrored node).
    float sx = 0, sy = 0;
    if (!parseFloat(a[1], sx) || (a.size() == 3 && !parseFloat(a[2], sy))) return usage(c);
    if (a.size() == 2) sy = sx;
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    Vec3 got = n->localScale();
    if (std::fabs(got.x - sx) > tolerance || std::fabs(got.y - sy) > tolerance)
        return fail(c, a[0] + " at scale " + fmt(sx) + " " + fmt(sy), fmt(got.x) + " " + fmt(got.y));
    return true;
}

bool ScenarioRunner::expectRotation(const ScenarioCommand& c, const Args& a) {
    float want = 0;
    if (!parseFloat(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    float got = n->localRotation();
    if (std::fabs(got - want) > tolerance) return fail(c, a[0] + " rotated " + a[1] + " degrees", fmt(got));
    return true;
}

bool ScenarioRunner::expectTrigger(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* animator = n->getComponent<Animator>();
    if (!animator) return fail(c, "an animator on " + a[0], "none");
    if (animator->lastTrigger() != a[1])
        return fail(c, a[0] + " last triggered " + a[1], quote(animator->lastTrigger()));
    return true;
}

bool ScenarioRunner::expectPosition(const ScenarioCommand& c, const Args& a) {
    float want[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis)
        if (a[1 + axis] != "*" && !parseFloat(a[1 + axis], want[axis])) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    Vec2 got = n->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        if (a[1 + axis] == "*") continue;
        float value = axis == 0 ? got.x : got.y;
        if (std::fabs(value - want[axis]) > tolerance)
            return fail(c, a[0] + " at " + a[1] + " " + a[2], fmt(got.x) + " " + fmt(got.y));
    }
    return true;
}

bool ScenarioRunner::expectFound(const ScenarioCommand& c, const Args& a) { return expectMarker(c, a, true); }

bool ScenarioRunner::expectUnfound(const ScenarioCommand& c, const Args& a) { return expectMarker(c, a, false); }

bool ScenarioRunner::expectMarker(const ScenarioCommand& c, const Args& a, bool wantFound) {
    int i = 0;
    if (!parseInt(a[0], i)) return usage(c);
    for (bool original : {true, false}) {
        Node* m = marker(i, original);
        if (!m) return fail(c, "marker " + a[0], "none");
        Image* image = fillImage(m);
        float fill = image ? image->fillAmount : 0;
        if ((fill > 0) != wantFound)
            return fail(c,
                        "marker " + a[0] + (wantFound ? " found" : " unfound") +
                            (original ? " in the original" : " in the changed picture"),
                        "fill " + fmt(fill));
    }
    return true;
}

bool ScenarioRunner::expectKey(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[1], want)) return usage(c);
    if (!PlayerPrefs::hasKey(a[0])) return fail(c, "key " + a[0] + " = " + a[1], "no such key");
    int got = PlayerPrefs::getInt(a[0]);
    if (got != want) return fail(c, "key " + a[0] + " = " + a[1], std::to_string(got));
    return true;
}

bool ScenarioRunner::expectNoKey(const ScenarioCommand& c, const Args& a) {
    if (PlayerPrefs::hasKey(a[0])) return fail(c, "no key " + a[0], std::to_string(PlayerPrefs::getInt(a[0])));
    return true;
}

bool ScenarioRunner::expectText(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* t = n->getComponent<Text>();
    if (!t) return fail(c, "a text on " + a[0], "none");
    if (t->text != a[1]) return fail(c, a[0] + " reading " + quote(a[1]), quote(t->text));
    return true;
}

// Whole lines only, level word included: "x" never matches "warning: x".
bool ScenarioRunner::expectLog(const ScenarioCommand& c, const Args& a) {
    size_t first = logCursor_;
    auto lines = Log::linesFrom(first);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != a[0]) continue;
        logCursor_ = first + i + 1;
        return true;
    }
    return fail(c, "a log line " + quote(a[0]) + " after the previous match", "none");
}

bool ScenarioRunner::expectNoLog(const ScenarioCommand& c, const Args& a) {
    size_t first = logCursor_;
    auto lines = Log::linesFrom(first);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == a[0])
            return fail(c, "no log line " + quote(a[0]), "it at line " + std::to_string(first + i + 1) + " of the log");
    return true;
}

bool ScenarioRunner::expectSounds(const ScenarioCommand& c, const Args& a) {
    std::string got = clipsSinceLastCheck();
    if (got != a[0]) return fail(c, "sounds " + quote(a[0]), quote(got));
    return true;
}

bool ScenarioRunner::expectMusic(const ScenarioCommand& c, const Args& a) {
    AudioSource* music = SoundManager::instance ? SoundManager::instance->BGMusic : nullptr;
    std::string got = "none";
    if (music && platform_->audio().playing(music->voice())) got = shortName(platform_->audio().clip(music->voice()));
    if (got != a[0]) return fail(c, "music " + a[0], got);
    return true;
}

// What the speakers were told, not what a component holds: the volume a player hears.
bool ScenarioRunner::expectVolume(const ScenarioCommand& c, const Args& a) {
    float want = 0;
    if ((a[0] != "sfx" && a[0] != "music") || !parseFloat(a[1], want)) return usage(c);
    SoundManager* sound = SoundManager::instance;
    AudioSource* source = sound ? (a[0] == "sfx" ? sound->As1 : sound->BGMusic) : nullptr;
    if (!source) return fail(c, "a " + a[0] + " channel", "none");
    float got = platform_->audio().volume(source->voice());
    if (std::fabs(got - want) > tolerance) return fail(c, a[0] + " volume " + a[1], fmt(got));
    return true;
}

bool ScenarioRunner::expectVibrations(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[0], want)) return usage(c);
    int got = platform_->device().vibrations() - vibrationsSeen_;
    vibrationsSeen_ = platform_->device().vibrations();
    if (got != want) return fail(c, a[0] + " vibrations", std::to_string(got));
    return true;
}

bool ScenarioRunner::expectOpened(const ScenarioCommand& c, const Args& a) {
    if (platform_->device().lastOpened() != a[0])
        return fail(c, "opened " + quote(a[0]), quote(platform_->device().lastOpened()));
    return true;
}

bool ScenarioRunner::expectShared(const ScenarioCommand& c, const Args& a) {
    const HeadlessDevice& d = platform_->device();
    if (d.lastShareSubject() != a[0] || d.lastShareText() != a[1])
        return fail(c, "shared " + quote(a[0]) + " " + quote(a[1]),
                    quote(d.lastShareSubject()) + " " + quote(d.lastShareText()));
    return true;
}

bool ScenarioRunner::expectScene(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[0], want)) return usage(c);
    int got = Engine::instance().activeSceneIndex();
    if (got != want) return fail(c, "scene " + a[0], std::to_string(got));
    return true;
}

bool ScenarioRunner::expectLevel(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[0], want)) return usage(c);
    int got = ScrollSnapRect::lvlselect;
    if (got != want) return fail(c, "level " + a[0], std::to_string(got));
    return true;
}

bool ScenarioRunner::expectQuit(const ScenarioCommand& c, const Args&) {
    if (!platform_->device().quitRequested()) return fail(c, "the game to have asked to quit", "no request");
    return true;
}

}  // namespace dw

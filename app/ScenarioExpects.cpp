/*
 * Compares the state of a running scenario with what its script says it should be. Each check
 * first reads its words, handing malformed ones to the runner's usage report, then looks up a
 * node, marker, setting or device record and hands any mismatch to the runner as a pair of
 * expected and got. Words are indexed without a count check, so the caller must have matched their
 * number beforehand. Most checks only look, but the log and vibration checks remember how far they
 * have read, so their order in a script matters.
 */
#include "app/ScenarioExpects.hpp"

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
// An absolute margin, whatever the unit: a rotation of 90.005 degrees passes for 90 and one of
// 90.02 does not. It serves scale, rotation, position and volume, and is the default for fill.
constexpr float tolerance = 0.01f;

// A marker's found state lives in its ring: its own image for a circle marker, its first
// child's for a square one.
Image* fillImage(Node* marker) {
    // The marker must not be null. The result can be: a node without an image gives null, which
    // markerState has to handle.
    Node* target = marker->childCount() > 0 ? marker->child(0) : marker;
    return target->getComponent<Image>();
}

// Accepts just the two exact words, so "True" or "1" is malformed. On failure out keeps its value.
bool parseBool(const std::string& word, bool& out) {
    if (word != "true" && word != "false") return false;
    out = word == "true";
    return true;
}

// The reverse of parseBool, so a message shows a state in the word the script would use for it.
const char* word(bool b) { return b ? "true" : "false"; }
}  // namespace

bool ScenarioExpects::fail(const ScenarioCommand& c, const std::string& expected, const std::string& got) {
    return runner_.fail(c, expected, got);
}

bool ScenarioExpects::usage(const ScenarioCommand& c) { return runner_.usage(c); }

// Dereferenced unchecked: the runner must have its platform before any check that asks for sound
// or device state.
HeadlessPlatform& ScenarioExpects::platform() { return *runner_.platform_; }

// Reports a missing node itself and leaves out null, so a caller just returns false and adds no
// second message.
bool ScenarioExpects::needNode(const ScenarioCommand& c, const std::string& path, Node*& out) {
    out = runner_.node(path);
    if (!out) fail(c, "a node " + path, "none");
    return out != nullptr;
}

// Looks at the node's own flag only. An active node under an inactive parent passes here and fails
// "visible true".
bool ScenarioExpects::active(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (!n->activeSelf()) return fail(c, a[0] + " active", "inactive");
    return true;
}

// A node hidden only through its parent fails this check, and so does a node that does not exist:
// absence does not count as inactive.
bool ScenarioExpects::inactive(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (n->activeSelf()) return fail(c, a[0] + " inactive", "active");
    return true;
}

bool ScenarioExpects::visible(const ScenarioCommand& c, const Args& a) {
    bool want = false;
    if (!parseBool(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (n->activeInHierarchy() == want) return true;
    // Starts at the node itself and climbs, so the message names the nearest inactive node, the
    // one that explains why the wanted node is not shown. The general message below serves the
    // opposite case, a node shown against expectation.
    if (want)
        for (Node* up = n; up; up = up->parent())
            if (!up->activeSelf()) return fail(c, a[0] + " visible", "hidden by inactive " + up->name());
    return fail(c, a[0] + " visible " + a[1], word(!want));
}

// Asks the button alone. Whether it is on screen and uncovered is the business of clickable.
bool ScenarioExpects::interactable(const ScenarioCommand& c, const Args& a) {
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
bool ScenarioExpects::clickable(const ScenarioCommand& c, const Args& a) {
    bool want = false;
    if (!parseBool(a[1], want)) return usage(c);
    // A handler no button binds would never be clickable: a misspelt name must not pass as
    // a button that is rightly out of reach.
    if (!runner_.boundHandler(a[0])) return fail(c, "a handler bound to a button of this scene", quote(a[0]));
    Node* n = runner_.clickableButton(a[0]);
    // A missing node and a disabled button both count as not clickable, so "clickable false"
    // accepts either. The button is used unchecked, which relies on clickableButton returning only
    // nodes that carry one.
    bool got = n && n->getComponent<Button>()->interactable();
    if (got == want) return true;
    // From here got and want differ. Without a node got is false, so the script asked for true and
    // the message can say why nothing was found.
    if (!n)
        return fail(c, a[0] + " clickable " + a[1],
                    "no button bound to it shown, on screen and top-most at its centre");
    return fail(c, a[0] + " clickable " + a[1], got ? "true" : n->name() + " shown but not interactable");
}

// Zero is a valid count for a node without children, but a missing node fails before the count is
// compared.
bool ScenarioExpects::children(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    if (n->childCount() != want) return fail(c, a[0] + " with " + a[1] + " children", std::to_string(n->childCount()));
    return true;
}

bool ScenarioExpects::sprite(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* image = n->getComponent<Image>();
    if (!image) return fail(c, "an image on " + a[0], "none");
    // The script must give the name in the form shortName leaves it, since the full name is never
    // compared.
    std::string got = shortName(image->sprite.name);
    if (got != a[1]) return fail(c, a[0] + " showing " + a[1], got.empty() ? "no sprite" : got);
    // A name alone draws nothing: the picture behind it must have loaded.
    if (!image->sprite.valid())
        return fail(c, a[0] + " showing a loaded " + a[1], "a sprite whose picture did not load");
    return true;
}

bool ScenarioExpects::fill(const ScenarioCommand& c, const Args& a) {
    float want = 0, tol = tolerance;
    // The optional third word replaces the default tolerance: 0.5 with 0.1 accepts a fill of 0.58
    // and refuses 0.62. A negative tolerance counts as malformed, because no difference could ever
    // meet it.
    if (!parseFloat(a[1], want) || (a.size() == 3 && (!parseFloat(a[2], tol) || tol < 0))) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* image = n->getComponent<Image>();
    if (!image) return fail(c, "an image on " + a[0], "none");
    if (std::fabs(image->fillAmount - want) > tol) return fail(c, a[0] + " filled " + a[1], fmt(image->fillAmount));
    return true;
}

bool ScenarioExpects::scale(const ScenarioCommand& c, const Args& a) {
    // One value for both axes, or x and y apart (a mirrored node).
    float sx = 0, sy = 0;
    // The second number is read only when three words are given; otherwise the first is copied to
    // y. So "2" means 2 by 2, and "-1 1" a node mirrored left to right.
    if (!parseFloat(a[1], sx) || (a.size() == 3 && !parseFloat(a[2], sy))) return usage(c);
    if (a.size() == 2) sy = sx;
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    // The z scale is not compared.
    Vec3 got = n->localScale();
    if (std::fabs(got.x - sx) > tolerance || std::fabs(got.y - sy) > tolerance)
        return fail(c, a[0] + " at scale " + fmt(sx) + " " + fmt(sy), fmt(got.x) + " " + fmt(got.y));
    return true;
}

bool ScenarioExpects::rotation(const ScenarioCommand& c, const Args& a) {
    float want = 0;
    if (!parseFloat(a[1], want)) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    // Compared as plain numbers with no wrapping, so a node at 360 does not match an expected 0,
    // nor one at -90 an expected 270.
    float got = n->localRotation();
    if (std::fabs(got - want) > tolerance) return fail(c, a[0] + " rotated " + a[1] + " degrees", fmt(got));
    return true;
}

bool ScenarioExpects::trigger(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* animator = n->getComponent<Animator>();
    if (!animator) return fail(c, "an animator on " + a[0], "none");
    // Only the latest trigger counts; an earlier one that has since been replaced cannot be
    // matched.
    if (animator->lastTrigger() != a[1])
        return fail(c, a[0] + " last triggered " + a[1], quote(animator->lastTrigger()));
    return true;
}

// Either coordinate may be "*", which accepts any value on that axis: "* 40" checks y alone.
bool ScenarioExpects::position(const ScenarioCommand& c, const Args& a) {
    float want[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis)
        if (a[1 + axis] != "*" && !parseFloat(a[1 + axis], want[axis])) return usage(c);
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    Vec2 got = n->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        // The wanted value of a skipped axis is still the initial 0, so it must not reach the
        // comparison.
        if (a[1 + axis] == "*") continue;
        float value = axis == 0 ? got.x : got.y;
        if (std::fabs(value - want[axis]) > tolerance)
            return fail(c, a[0] + " at " + a[1] + " " + a[2], fmt(got.x) + " " + fmt(got.y));
    }
    return true;
}

bool ScenarioExpects::found(const ScenarioCommand& c, const Args& a) { return markerState(c, a, true); }

bool ScenarioExpects::unfound(const ScenarioCommand& c, const Args& a) { return markerState(c, a, false); }

bool ScenarioExpects::markerState(const ScenarioCommand& c, const Args& a, bool wantFound) {
    int i = 0;
    if (!parseInt(a[0], i)) return usage(c);
    // A marker has a node in each picture, and both must agree with the script. The first that
    // does not is reported, with the picture it belongs to.
    for (bool original : {true, false}) {
        Node* m = runner_.marker(i, original);
        if (!m) return fail(c, "marker " + a[0], "none");
        Image* image = fillImage(m);
        // A marker without an image reads as empty, so it passes as unfound.
        float fill = image ? image->fillAmount : 0;
        // Any fill above zero counts as found, with no tolerance: a ring at 0.05 is found already.
        if ((fill > 0) != wantFound)
            return fail(c,
                        "marker " + a[0] + (wantFound ? " found" : " unfound") +
                            (original ? " in the original" : " in the changed picture"),
                        "fill " + fmt(fill));
    }
    return true;
}

bool ScenarioExpects::key(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[1], want)) return usage(c);
    // Asked first so that a missing key gets its own message, instead of being compared through
    // whatever getInt returns for it.
    if (!PlayerPrefs::hasKey(a[0])) return fail(c, "key " + a[0] + " = " + a[1], "no such key");
    int got = PlayerPrefs::getInt(a[0]);
    if (got != want) return fail(c, "key " + a[0] + " = " + a[1], std::to_string(got));
    return true;
}

bool ScenarioExpects::noKey(const ScenarioCommand& c, const Args& a) {
    if (PlayerPrefs::hasKey(a[0])) return fail(c, "no key " + a[0], std::to_string(PlayerPrefs::getInt(a[0])));
    return true;
}

bool ScenarioExpects::text(const ScenarioCommand& c, const Args& a) {
    Node* n = nullptr;
    if (!needNode(c, a[0], n)) return false;
    auto* t = n->getComponent<Text>();
    if (!t) return fail(c, "a text on " + a[0], "none");
    // The match is exact, including case, spaces and line breaks.
    if (t->text != a[1]) return fail(c, a[0] + " reading " + quote(a[1]), quote(t->text));
    return true;
}

// Whole lines only, level word included: "x" never matches "warning: x".
bool ScenarioExpects::logged(const ScenarioCommand& c, const Args& a) {
    size_t first = logCursor_;
    auto lines = Log::linesFrom(first);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != a[0]) continue;
        // The search resumes just past the match: with first at 10 and a match at i = 2, the
        // cursor becomes 13. Expected lines must therefore be listed in the order they were
        // logged, and one line cannot satisfy two checks. A failed search leaves the cursor where
        // it was.
        logCursor_ = first + i + 1;
        return true;
    }
    return fail(c, "a log line " + quote(a[0]) + " after the previous match", "none");
}

// Searches from the last line matched by logged to the end of the log and never moves the cursor,
// so several of these can cover the same stretch. The message counts lines from 1, hence the added
// one.
bool ScenarioExpects::notLogged(const ScenarioCommand& c, const Args& a) {
    size_t first = logCursor_;
    auto lines = Log::linesFrom(first);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == a[0])
            return fail(c, "no log line " + quote(a[0]), "it at line " + std::to_string(first + i + 1) + " of the log");
    return true;
}

bool ScenarioExpects::sounds(const ScenarioCommand& c, const Args& a) {
    // The runner's answer is compared as one string, so an unexpected extra clip fails the check
    // just as a missing one does.
    std::string got = runner_.clipsSinceLastCheck();
    if (got != a[0]) return fail(c, "sounds " + quote(a[0]), quote(got));
    return true;
}

bool ScenarioExpects::music(const ScenarioCommand& c, const Args& a) {
    AudioSource* music = SoundManager::instance() ? SoundManager::instance()->BGMusic : nullptr;
    // Stays "none" when there is no sound manager, no music source or no playing voice, so "music
    // none" accepts all three.
    std::string got = "none";
    if (music && platform().audio().playing(music->voice())) got = shortName(platform().audio().clip(music->voice()));
    if (got != a[0]) return fail(c, "music " + a[0], got);
    return true;
}

// What the speakers were told, not what a component holds: the volume a player hears.
bool ScenarioExpects::volume(const ScenarioCommand& c, const Args& a) {
    float want = 0;
    if ((a[0] != "sfx" && a[0] != "music") || !parseFloat(a[1], want)) return usage(c);
    SoundManager* sound = SoundManager::instance();
    // A missing sound manager and a missing source both end as null and share one message.
    AudioSource* source = sound ? (a[0] == "sfx" ? sound->As1 : sound->BGMusic) : nullptr;
    if (!source) return fail(c, "a " + a[0] + " channel", "none");
    float got = platform().audio().volume(source->voice());
    if (std::fabs(got - want) > tolerance) return fail(c, a[0] + " volume " + a[1], fmt(got));
    return true;
}

bool ScenarioExpects::vibrations(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[0], want)) return usage(c);
    int got = platform().device().vibrations() - vibrationsSeen_;
    // Moved on before the comparison, so a failed check uses up its vibrations too. With 3 seen
    // and a total of 5, got is 2 and the next check counts from 5. A malformed number returns
    // earlier and uses up nothing.
    vibrationsSeen_ = platform().device().vibrations();
    if (got != want) return fail(c, a[0] + " vibrations", std::to_string(got));
    return true;
}

// Only the latest address opened is compared, and nothing is reset here, so the same one can
// satisfy a later check again.
bool ScenarioExpects::opened(const ScenarioCommand& c, const Args& a) {
    if (platform().device().lastOpened() != a[0])
        return fail(c, "opened " + quote(a[0]), quote(platform().device().lastOpened()));
    return true;
}

bool ScenarioExpects::shared(const ScenarioCommand& c, const Args& a) {
    const HeadlessDevice& d = platform().device();
    // Subject and text must both match; the message shows both pairs, whichever of them differs.
    if (d.lastShareSubject() != a[0] || d.lastShareText() != a[1])
        return fail(c, "shared " + quote(a[0]) + " " + quote(a[1]),
                    quote(d.lastShareSubject()) + " " + quote(d.lastShareText()));
    return true;
}

bool ScenarioExpects::scene(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[0], want)) return usage(c);
    int got = Engine::instance().activeSceneIndex();
    if (got != want) return fail(c, "scene " + a[0], std::to_string(got));
    return true;
}

bool ScenarioExpects::level(const ScenarioCommand& c, const Args& a) {
    int want = 0;
    if (!parseInt(a[0], want)) return usage(c);
    // The number is 0-based, as with --level, so the second level is 1. It is the selected level,
    // read from shared state whatever scene is open.
    int got = SharedState::current().lvlselect;
    if (got != want) return fail(c, "level " + a[0], std::to_string(got));
    return true;
}

// Passes on the request alone; this check neither clears it nor ends the run.
bool ScenarioExpects::quit(const ScenarioCommand& c, const Args&) {
    if (!platform().device().quitRequested()) return fail(c, "the game to have asked to quit", "no request");
    return true;
}

}  // namespace dw

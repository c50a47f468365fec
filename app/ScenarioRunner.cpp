/*
 * Plays a scenario script against a headless game and turns the outcome into an exit code. run()
 * reads the script and its options first, then builds the platform and main loop from them, and
 * passes the commands one by one to execute() until one fails. execute() finds the command's row
 * in a static table, checks its argument count and whether the game has started, then calls a
 * runner action or a check in the expectations object. Actions queue input or change state and
 * step the loop on a virtual clock bounded by the time-out. A handler reports trouble by returning
 * false through fail() or usage(), which ends the run.
 */
#include "app/ScenarioRunner.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/BoardPoints.hpp"
#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "app/OffscreenRenderer.hpp"
#include "app/ScenarioWords.hpp"
#include "engine/BoundedFile.hpp"
#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"
#include "platform/headless/HeadlessWebClient.hpp"
#include "platform/net/ScriptedReachability.hpp"

namespace dw {

using namespace scenario;

namespace {
// Point flipping, the on-screen test for buttons and the screenshot size all take the platform's
// own dimensions, so they agree with each other.
constexpr int screenW = HeadlessPlatform::screenWidth;
constexpr int screenH = HeadlessPlatform::screenHeight;

// The "fixtures" folder beside the script, or beside one of the folders it is in; "" when
// there is none.
std::string fixturesFor(const std::string& scriptPath) {
    // The error codes are only there to keep the filesystem calls from throwing; a folder that
    // cannot be examined counts as having no fixtures.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(scriptPath, ec).parent_path();
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::is_directory(at / "fixtures", ec)) return (at / "fixtures").string();
        // The root is its own parent, so without this stop the loop would never end for a script
        // with no fixtures folder.
        if (at == at.parent_path()) break;
    }
    return {};
}

// The words of a "#! ARGS" first line; @FIXTURES@ stands for the script's fixtures folder.
// A first line that cannot be read is an error: its arguments would be dropped unseen and
// the script would run as another one.
bool scriptArguments(const std::string& text, const std::string& scriptPath, std::vector<std::string>& words,
                     std::string& error) {
    // Cleared first, so a script without a "#!" line succeeds with no words rather than keeping
    // what the caller had.
    words.clear();
    if (text.rfind("#!", 0) != 0) return true;
    // The length leaves out the two characters of "#!". With no newline in the text, npos - 2 is
    // still longer than any text, so substr takes everything to the end.
    std::string line = text.substr(2, text.find('\n') - 2);
    if (line.find("@FIXTURES@") != std::string::npos) {
        std::string fixtures = fixturesFor(scriptPath);
        if (fixtures.empty()) {
            error = "a fixtures folder beside the script or above it for @FIXTURES@";
            return false;
        }
        // 10 is the length of "@FIXTURES@"; the two must change together. The loop replaces every
        // occurrence, not just the first.
        for (size_t at; (at = line.find("@FIXTURES@")) != std::string::npos;) line.replace(at, 10, fixtures);
    }
    std::vector<ScenarioCommand> parsed;
    std::string problem;
    // The script's own parser splits the line, so words in it are separated the same way as those
    // of a command.
    if (!ScenarioScript::parse(line, parsed, problem)) {
        // The words are read as one line of their own: its number says nothing here.
        if (problem.rfind("line 1: ", 0) == 0) problem.erase(0, 8);
        error = "a first line '#! ARGS' that reads (" + problem + ")";
        return false;
    }
    if (parsed.empty()) {
        error = "arguments after '#!'";
        return false;
    }
    words = parsed[0].words;
    return true;
}
}  // namespace

// A row holds the name, the least and most arguments after it, the form shown in help and usage
// errors, whether it may run before 'start', and then a runner handler or, after a nullptr, an
// expectation check. execute() calls the check whenever the handler is null, so a row needs one of
// the two. Handlers read a[0], a[1] and so on without testing the size, relying on the minimum
// given here; lower it only together with the handler.
const std::vector<ScenarioRunner::Command>& ScenarioRunner::commands() {
    using R = ScenarioRunner;
    using E = ScenarioExpects;
    // Add rows, never rename them: scripts outside this repository use these words.
    static const std::vector<Command> table = {
        {"start", 0, 1, "start [SCENE]", true, &R::doStart},
        {"scene", 1, 1, "scene N", false, &R::doScene},
        {"level", 1, 1, "level N", false, &R::doLevel},
        {"wait", 1, 1, "wait SECONDS", true, &R::doWait},
        {"frames", 1, 1, "frames N", true, &R::doFrames},
        {"tap", 1, 2, "tap POINT [N]", false, &R::doTap},
        {"drag", 3, 3, "drag POINT POINT SECONDS", false, &R::doDrag},
        {"pinch", 4, 4, "pinch POINT FROM TO SECONDS", false, &R::doPinch},
        {"lift", 1, 1, "lift FINGER", true, &R::doLift},
        {"click", 1, 1, "click HANDLER", false, &R::doClick},
        {"tap-diff", 1, 2, "tap-diff I [original|different]", false, &R::doTapDiff},
        {"tap-miss", 0, 0, "tap-miss", false, &R::doTapMiss},
        {"key", 2, 2, "key NAME down|up", false, &R::doKey},
        {"set key", 2, 2, "set key NAME VALUE", true, &R::doSetKey},
        {"erase store", 0, 0, "erase store", true, &R::doEraseStore},
        {"web", 1, 1, "web real|ok|error|silent", true, &R::doWeb},
        {"reachability", 1, 1, "reachability none|carrier|lan", true, &R::doReachability},
        {"sdk-callback", 1, 1, "sdk-callback NAME", false, &R::doSdkCallback},
        {"screenshot", 1, 1, "screenshot FILE", false, &R::doScreenshot},
        {"pause", 0, 0, "pause", false, &R::doPause},
        {"resume", 0, 0, "resume", false, &R::doResume},
        {"expect active", 1, 1, "expect active NODE", false, nullptr, &E::active},
        {"expect inactive", 1, 1, "expect inactive NODE", false, nullptr, &E::inactive},
        {"expect visible", 2, 2, "expect visible NODE true|false", false, nullptr, &E::visible},
        {"expect interactable", 2, 2, "expect interactable NODE true|false", false, nullptr, &E::interactable},
        {"expect clickable", 2, 2, "expect clickable HANDLER true|false", false, nullptr, &E::clickable},
        {"expect children", 2, 2, "expect children NODE N", false, nullptr, &E::children},
        {"expect sprite", 2, 2, "expect sprite NODE NAME", false, nullptr, &E::sprite},
        {"expect fill", 2, 3, "expect fill NODE F [TOL]", false, nullptr, &E::fill},
        {"expect scale", 2, 3, "expect scale NODE S [SY]", false, nullptr, &E::scale},
        {"expect rotation", 2, 2, "expect rotation NODE DEG", false, nullptr, &E::rotation},
        {"expect trigger", 2, 2, "expect trigger NODE NAME", false, nullptr, &E::trigger},
        {"expect position", 3, 3, "expect position NODE X Y", false, nullptr, &E::position},
        {"expect found", 1, 1, "expect found I", false, nullptr, &E::found},
        {"expect unfound", 1, 1, "expect unfound I", false, nullptr, &E::unfound},
        {"expect key", 2, 2, "expect key NAME VALUE", true, nullptr, &E::key},
        {"expect nokey", 1, 1, "expect nokey NAME", true, nullptr, &E::noKey},
        {"expect text", 2, 2, "expect text NODE \"TEXT\"", false, nullptr, &E::text},
        {"expect log", 1, 1, "expect log \"LINE\"", true, nullptr, &E::logged},
        {"expect nolog", 1, 1, "expect nolog \"LINE\"", true, nullptr, &E::notLogged},
        {"expect sounds", 1, 1, "expect sounds \"A,B\"", false, nullptr, &E::sounds},
        {"expect music", 1, 1, "expect music CLIP|none", false, nullptr, &E::music},
        {"expect volume", 2, 2, "expect volume sfx|music V", false, nullptr, &E::volume},
        {"expect vibrations", 1, 1, "expect vibrations N", false, nullptr, &E::vibrations},
        {"expect opened", 1, 1, "expect opened \"ADDRESS\"", false, nullptr, &E::opened},
        {"expect shared", 2, 2, "expect shared \"SUBJECT\" \"TEXT\"", false, nullptr, &E::shared},
        {"expect scene", 1, 1, "expect scene N", false, nullptr, &E::scene},
        {"expect level", 1, 1, "expect level N", false, nullptr, &E::level},
        {"expect quit", 0, 0, "expect quit", false, nullptr, &E::quit},
    };
    return table;
}

// Returns a pointer into the static table, which stays valid for the whole program, so execute()
// can keep it in current_. nameWords is set only on a match. "set key coins 5" matches at two
// words, leaving "coins" and "5" as arguments; "key Escape down" finds no row "key Escape", then
// matches "key" with one word.
const ScenarioRunner::Command* ScenarioRunner::lookUp(const std::vector<std::string>& words, size_t& nameWords) {
    // Two-word names ("expect fill", "set key") before one-word ones.
    for (size_t n : {size_t(2), size_t(1)}) {
        if (words.size() < n) continue;
        std::string name = words[0];
        for (size_t i = 1; i < n; ++i) name += " " + words[i];
        for (const Command& command : commands())
            if (name == command.name) {
                nameWords = n;
                return &command;
            }
    }
    return nullptr;
}

// Printed from the same table that execute() searches, so a new row shows up in the help by
// itself.
void ScenarioRunner::printCommands(std::ostream& out) {
    out << "scenario commands (one a line, # starts a comment; POINT is X,Y or @NODE[:DX,DY]):\n";
    for (const Command& command : commands()) out << "  " << command.form << "\n";
}

// Copies the parsed values only once the whole list has parsed, so a failure leaves the options,
// script path included, as they were and readScript() can still name the script in its message. On
// success all five fields are overwritten, so a value has to be in the argument list to survive.
// gameArguments is left to the caller.
bool ScenarioRunner::readArguments(const std::vector<std::string>& args, Options& o, std::string& error) {
    CommandLine line;
    if (!CommandLine::parse(args, line, error)) return false;
    o.scriptPath = line.scriptPath;
    o.dataDir = line.dataDir;
    o.seed = line.seed;
    o.android = line.android;
    o.timeoutSeconds = line.timeoutSeconds;
    return true;
}

ScenarioRunner::ScenarioRunner(Options options) : options_(std::move(options)) {}

ScenarioRunner::~ScenarioRunner() = default;

// Leaves the commands in out and the final options in options_. The commands are parsed before the
// first line's arguments, so a script that does not parse is reported before any trouble in its
// "#!" line. Each failure prints its own message, and run() only has to turn it into an exit code.
bool ScenarioRunner::readScript(std::vector<ScenarioCommand>& out) {
    const std::string& path = options_.scriptPath;
    std::error_code ec;
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::cerr << path << ": not a script file\n";
        return false;
    }
    // Scripts are a few kilobytes; the cap keeps a huge file out of memory.
    constexpr size_t maxScriptBytes = 4u << 20;
    std::string text, error;
    if (!readBoundedFile(path, maxScriptBytes, text, error)) {
        std::cerr << path << ": cannot read the script (" << error << ")\n";
        return false;
    }
    if (!ScenarioScript::parse(text, out, error)) {
        std::cerr << path << ": " << error << "\n";
        return false;
    }
    if (out.empty()) {
        std::cerr << path << ": the script has no commands\n";
        return false;
    }
    // The first line's arguments come first, so the command line overrides them.
    std::vector<std::string> args;
    if (!scriptArguments(text, path, args, error)) {
        std::cerr << path << ":1: expected " << error << ", got " << quote(text.substr(0, text.find('\n'))) << "\n";
        return false;
    }
    args.insert(args.end(), options_.gameArguments.begin(), options_.gameArguments.end());
    if (!readArguments(args, options_, error)) {
        std::cerr << path << ": " << error << "\n";
        return false;
    }
    // The merged list is kept because run() builds the game's options from it; otherwise arguments
    // from the script's first line would reach the runner but not the game.
    options_.gameArguments = args;
    return true;
}

// Returns 2 when the script or the platform cannot be set up, 1 when assets are missing or a
// command fails, and 0 when every command succeeded. readScript() must come first, because the
// script's first line can change the data folder, seed and platform choice that the next lines
// copy.
int ScenarioRunner::run() {
    std::vector<ScenarioCommand> script;
    if (!readScript(script)) return 2;

    HeadlessPlatform::Options platform;
    platform.dataDir = options_.dataDir;
    platform.seed = options_.seed;
    platform.android = options_.android;
    platform_ = std::make_unique<HeadlessPlatform>(platform);
    if (!platform_->ready()) {
        std::cerr << platform_->error() << "\n";
        return 2;
    }
    loop_ = std::make_unique<MainLoop>(*platform_);
    Game::configure(Game::optionsFromArguments(options_.gameArguments));
    if (std::string missing = Game::missingAssets(); !missing.empty()) {
        std::cerr << "dapplewick: " << missing << "\n";
        return 1;
    }

    // The first failed command ends the run, since later ones would act on a state the script did
    // not intend.
    for (const ScenarioCommand& c : script)
        if (!execute(c)) return 1;
    return 0;
}

// Returns false in every case, so a handler can report and stop in one statement, "return
// fail(...)". The expected text has to read on from the word "expected". The flush pushes out
// whatever is still buffered on std::cout.
bool ScenarioRunner::fail(const ScenarioCommand& c, const std::string& expected, const std::string& got) {
    std::cerr << options_.scriptPath << ":" << c.line << ": expected " << expected << ", got " << got << "\n";
    std::cout.flush();
    return false;
}

// Relies on current_, which execute() sets before it counts arguments or calls a handler, so the
// form shown belongs to the command being run. The words are joined again with single spaces, so
// the message may not match the script's spacing.
bool ScenarioRunner::usage(const ScenarioCommand& c) {
    std::string line;
    for (const std::string& w : c.words) line += (line.empty() ? "" : " ") + w;
    return fail(c, "a command of the form '" + std::string(current_ ? current_->form : "?") + "'", quote(line));
}

// The command must have at least one word, as the name for the error message is taken from
// words[0]. The argument count is tested before the started state, so a malformed command ahead of
// 'start' is reported as malformed.
bool ScenarioRunner::execute(const ScenarioCommand& c) {
    size_t nameWords = 0;
    const Command* command = lookUp(c.words, nameWords);
    if (!command) {
        // For an unknown expectation both words are quoted, since "expect" alone would not show
        // which one was misspelt.
        std::string name = c.words[0] == "expect" && c.words.size() > 1 ? "expect " + c.words[1] : c.words[0];
        return fail(c, "a known command (dapplewick --headless --help lists them)", quote(name));
    }
    current_ = command;
    // Handlers see only what follows the name: "expect fill Bar 0.5" has two name words, so the
    // arguments are "Bar" and "0.5", within that row's two to three.
    Args args(c.words.begin() + static_cast<long>(nameWords), c.words.end());
    if (static_cast<int>(args.size()) < command->minArgs || static_cast<int>(args.size()) > command->maxArgs)
        return usage(c);
    if (!started_ && !command->beforeStart)
        return fail(c, "'start' before '" + std::string(command->name) + "'", "a game that has not started");
    if (command->handler) return (this->*command->handler)(c, args);
    return (expects_.*command->check)(c, args);
}

// --- the clock ----------------------------------------------------------------------------

bool ScenarioRunner::withinTimeout(const ScenarioCommand& c, double seconds) {
    // Time is counted in frames the platform has run, not read from a real clock, so the same
    // script reaches the limit at the same point on a slow or a fast machine. The margin below is
    // half a frame: at 9 s with a time-out of 10 s, a command of 1 s passes, and one that is a
    // whole frame longer is refused.
    double now = static_cast<double>(platform_->frameCount()) * ScriptedInput::frameSeconds;
    // A frame's worth of slack: rounding to whole frames never trips it.
    if (now + seconds <= options_.timeoutSeconds + ScriptedInput::frameSeconds / 2) return true;
    return fail(c,
                "the scenario to finish within its --timeout of " + fmt(static_cast<float>(options_.timeoutSeconds)) +
                    " s of virtual time",
                "a command that runs the clock from " + fmt(static_cast<float>(now)) + " s to " +
                    fmt(static_cast<float>(now + seconds)) + " s");
}

// The whole count is checked before the first step, so a refused command runs no frame. frames is
// a double so that a huge number can be compared with the time-out before it is cast to long.
bool ScenarioRunner::advance(const ScenarioCommand& c, double frames) {
    if (!withinTimeout(c, frames * ScriptedInput::frameSeconds)) return false;
    for (long i = 0; i < static_cast<long>(frames); ++i) loop_->step();
    return true;
}

// Steps one frame at a time until the platform has no input left to play, testing the time-out
// before each. When it returns true the gesture is over, so the next command sees its result.
bool ScenarioRunner::playQueuedInput(const ScenarioCommand& c) {
    while (platform_->input().busy()) {
        if (!advance(c, 1)) return false;
    }
    return true;
}

// Zero is accepted. A NaN fails the comparison and is refused like a negative number. doFrames()
// also uses this to read its count.
bool ScenarioRunner::parseSeconds(const std::string& text, double& seconds) const {
    return parseDouble(text, seconds) && seconds >= 0;
}

// --- points and nodes ---------------------------------------------------------------------

Node* ScenarioRunner::node(const std::string& path) const { return Engine::instance().find(path); }

// Both pictures name their markers the same way, so the search starts from the chosen picture
// instead of the whole scene. Null means that the picture or the marker was not found; the index
// itself is not checked.
Node* ScenarioRunner::marker(int index, bool original) const {
    Node* picture = node(original ? "MainOriginalImg" : "MainDifferentImg");
    return picture ? picture->findChild("CircleImg" + std::to_string(index)) : nullptr;
}

// Turns a script's point, in pixels with y down, into screen coordinates with y up. "10,20"
// becomes x 10 and y screenH - 20. For "@Play:5,8", with Play at x 100, y 200, 40 wide and 20
// high, the centre is 120,210 and the result 125,202. On failure, error holds the text that the
// callers pass to fail() as what was expected.
bool ScenarioRunner::parsePoint(const std::string& text, Vec2& out, std::string& error) const {
    if (!text.empty() && text[0] == '@') {
        size_t colon = text.find(':');
        // The count leaves out the '@': in "@Play:5,8" the colon is at index 5, so four characters
        // are taken. The first colon ends the name, so a node with a colon in its name cannot be
        // addressed this way.
        std::string name = text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        Vec2 offset;
        if (colon != std::string::npos) {
            std::string delta = text.substr(colon + 1);
            size_t comma = delta.find(',');
            if (comma == std::string::npos || !parseFloat(delta.substr(0, comma), offset.x) ||
                !parseFloat(delta.substr(comma + 1), offset.y)) {
                error = "an offset DX,DY after ':'";
                return false;
            }
        }
        Node* n = node(name);
        if (!n) {
            error = "no node named " + name;
            return false;
        }
        Rect r = EventSystem::screenRect(*n);
        // Offsets are screen pixels with y down, like the point itself.
        out = {r.x + r.w / 2 + offset.x, r.y + r.h / 2 - offset.y};
        return true;
    }
    size_t comma = text.find(',');
    Vec2 p;
    if (comma == std::string::npos || !parseFloat(text.substr(0, comma), p.x) ||
        !parseFloat(text.substr(comma + 1), p.y)) {
        error = "a point X,Y or @NODE";
        return false;
    }
    out = {p.x, static_cast<float>(screenH) - p.y};
    return true;
}

// The button bound to a handler that a finger could press: shown with all its ancestors,
// its centre on screen, and nothing drawn over that centre.
Node* ScenarioRunner::clickableButton(const std::string& handler) const {
    // Several buttons may share a handler, for instance one on a hidden panel, so a button that
    // fails a test is passed over and the search goes on. Whether the button is interactable is
    // not tested here; doClick() does that, to give a message of its own.
    for (Node* n : allNodes()) {
        auto* b = n->getComponent<Button>();
        if (!b || !b->hasHandler(handler) || !n->activeInHierarchy()) continue;
        Rect r = EventSystem::screenRect(*n);
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (centre.x < 0 || centre.y < 0 || centre.x > screenW || centre.y > screenH) continue;
        Node* top = EventSystem::raycast(centre);
        // The node hit may be a child of the button, such as its label, so the button also counts
        // when it is an ancestor of the hit.
        for (Node* t = top; t; t = t->parent())
            if (t == n) return n;
    }
    return nullptr;
}

// Asks only whether some button has the handler, without the tests of clickableButton() for being
// shown, on screen and uncovered.
bool ScenarioRunner::boundHandler(const std::string& handler) {
    for (Node* n : allNodes())
        if (auto* b = n->getComponent<Button>(); b && b->hasHandler(handler)) return true;
    return false;
}

// Lists the clips started on the voice of As1 since the previous call, in order and joined by
// commas. Calling it has an effect: the cursor moves on, so a clip is reported once. If "tap" and
// "win" start on that voice with a music clip between them, the result is "tap,win", and a second
// call straight after gives an empty string.
std::string ScenarioRunner::clipsSinceLastCheck() {
    int effects =
        SoundManager::instance() && SoundManager::instance()->As1 ? SoundManager::instance()->As1->voice() : -1;
    std::string list;
    const auto& starts = platform_->audio().starts();
    for (size_t i = soundCursor_; i < starts.size(); ++i) {
        if (starts[i].voice != effects) continue;
        if (!list.empty()) list += ",";
        list += shortName(starts[i].clip);
    }
    // Moves past the starts of other voices too, so they are not looked at again.
    soundCursor_ = starts.size();
    return list;
}

// The point is in screen coordinates with y up, as parsePoint() and EventSystem::screenRect() give
// it. Frames run until the tap has been played out, and false means the time-out came first.
bool ScenarioRunner::tapAt(const ScenarioCommand& c, Vec2 point, int tapCount) {
    platform_->input().tap(point, tapCount);
    return playQueuedInput(c);
}

// --- commands -------------------------------------------------------------------------------

bool ScenarioRunner::doStart(const ScenarioCommand& c, const Args& a) {
    // A bare "start" loads scene 0.
    int scene = 0;
    if (!a.empty() && !parseInt(a[0], scene)) return usage(c);
    // A scene that does not exist would leave the run on nothing, and every later expect
    // about it would fail somewhere else.
    if (!Engine::instance().hasScene(scene)) return fail(c, "a scene index that exists", a[0]);
    // Opens the commands whose row does not allow them before the start. 'start' itself stays
    // allowed, so a script may use it again to load another scene.
    started_ = true;
    Engine::instance().loadSceneNow(scene);
    return true;
}

bool ScenarioRunner::doScene(const ScenarioCommand& c, const Args& a) {
    int n = 0;
    if (!parseInt(a[0], n)) return usage(c);
    if (!Engine::instance().hasScene(n)) return fail(c, "a scene index that exists", a[0]);
    // The frame after the request lets the loop act on it before the next command runs.
    Engine::instance().loadScene(n);
    return advance(c, 1);
}

bool ScenarioRunner::doLevel(const ScenarioCommand& c, const Args& a) {
    int n = 0;
    if (!parseInt(a[0], n)) return usage(c);
    // Loaded at once, between frames: the level list, still up for one more frame, would
    // otherwise write its own page over the selection.
    SharedState::current().lvlselect = n;
    // The pack's level N, even right after a photo level.
    SharedState::current().photoLevel = false;
    // Both selections above have to be in place before this call, because it loads the scene at
    // once.
    Engine::instance().loadSceneNow(SceneIndex::GamePlay);
    return advance(c, 1);
}

bool ScenarioRunner::doWait(const ScenarioCommand& c, const Args& a) {
    double s = 0;
    if (!parseSeconds(a[0], s)) return usage(c);
    if (!withinTimeout(c, s)) return false;
    // Rounds to the nearest whole frame, so 2.4 frames' worth of seconds runs 2 and 2.5 runs 3.
    // Rounding adds at most half a frame, which is why the slack in withinTimeout() lets a wait
    // that ends exactly on the limit pass the second check in advance().
    return advance(c, std::round(s / ScriptedInput::frameSeconds));
}

// The platform reports the app paused or back, and the loop takes the news at its next step,
// as it does from a window: pausing runs no frame; the step that resumes runs one.
bool ScenarioRunner::doPause(const ScenarioCommand& c, const Args&) {
    platform_->setPaused(true);
    return advance(c, 1);
}

bool ScenarioRunner::doResume(const ScenarioCommand& c, const Args&) {
    platform_->setPaused(false);
    return advance(c, 1);
}

bool ScenarioRunner::doFrames(const ScenarioCommand& c, const Args& a) {
    double n = 0;
    // Read as a number of any size and then required to be whole: "2.5" is a usage error, while a
    // very large count gets as far as the time-out check and is refused there.
    if (!parseSeconds(a[0], n) || n != std::floor(n)) return usage(c);
    return advance(c, n);
}

bool ScenarioRunner::doTap(const ScenarioCommand& c, const Args& a) {
    Vec2 p;
    std::string error;
    int taps = 1;
    // The count is checked before the point is resolved, so a malformed command is reported as
    // such even when its node is missing too.
    if (a.size() == 2 && (!parseInt(a[1], taps) || taps < 1)) return usage(c);
    if (!parsePoint(a[0], p, error)) return fail(c, error, quote(a[0]));
    return tapAt(c, p, taps);
}

bool ScenarioRunner::doDrag(const ScenarioCommand& c, const Args& a) {
    Vec2 from, to;
    double s = 0;
    std::string error;
    if (!parseSeconds(a[2], s)) return usage(c);
    // Both ends are resolved before any frame runs, so a node that moves during the drag does not
    // shift the target. The second point is not read when the first is bad, so error describes the
    // first problem.
    if (!parsePoint(a[0], from, error) || !parsePoint(a[1], to, error)) return fail(c, error, quote(a[0] + " " + a[1]));
    // The gesture is queued a frame at a time: one longer than the time-out is refused first.
    if (!withinTimeout(c, s)) return false;
    platform_->input().drag(from, to, s);
    return playQueuedInput(c);
}

bool ScenarioRunner::doPinch(const ScenarioCommand& c, const Args& a) {
    Vec2 p;
    float from = 0, to = 0;
    double s = 0;
    std::string error;
    if (!parseFloat(a[1], from) || !parseFloat(a[2], to) || from < 0 || to < 0 || !parseSeconds(a[3], s))
        return usage(c);
    if (!parsePoint(a[0], p, error)) return fail(c, error, quote(a[0]));
    if (!withinTimeout(c, s)) return false;
    platform_->input().pinch(p, from, to, s, liftFirst_);
    // A 'lift' applies to one pinch only; -1 stands for no choice. Taps and drags in between leave
    // the choice waiting for the next pinch.
    liftFirst_ = -1;
    return playQueuedInput(c);
}

bool ScenarioRunner::doLift(const ScenarioCommand& c, const Args& a) {
    // The next two-finger gesture ends with this finger (0 or 1) lifted a frame before the other.
    int finger = 0;
    if (!parseInt(a[0], finger) || finger < 0 || finger > 1) return usage(c);
    // Only recorded here, with no frame run; a second 'lift' before the pinch replaces the first.
    liftFirst_ = finger;
    return true;
}

// Presses the button with a tap at its centre instead of calling the handler, so the click goes
// through the same input path as a finger. That centre is the point clickableButton() found
// uncovered.
bool ScenarioRunner::doClick(const ScenarioCommand& c, const Args& a) {
    Node* b = clickableButton(a[0]);
    if (!b) return fail(c, "a shown button bound to " + a[0] + ", top-most at its centre", "none");
    if (!b->getComponent<Button>()->interactable())
        return fail(c, "an interactable button bound to " + a[0], b->name() + " not interactable");
    Rect r = EventSystem::screenRect(*b);
    return tapAt(c, {r.x + r.w / 2, r.y + r.h / 2});
}

bool ScenarioRunner::doTapDiff(const ScenarioCommand& c, const Args& a) {
    int i = 0;
    if (!parseInt(a[0], i)) return usage(c);
    if (a.size() == 2 && a[1] != "original" && a[1] != "different") return usage(c);
    // The original picture is the default when the second word is left out.
    bool original = a.size() == 1 || a[1] == "original";
    Node* m = marker(i, original);
    if (!m) return fail(c, "marker " + std::to_string(i), "none");
    // The marker's position is in world space, so it goes through the main camera to become the
    // screen point that tapAt() expects.
    return tapAt(c, Camera::main().worldToScreen(m->worldPosition().xy()));
}

bool ScenarioRunner::doTapMiss(const ScenarioCommand& c, const Args&) {
    Vec2 p;
    if (!BoardPoints::missPoint(p)) return fail(c, "a point of the original picture away from every marker", "none");
    return tapAt(c, p);
}

namespace {
// The names the window gives the game's keys (the desktop's own key names).
bool knownKeyName(const std::string& name) {
    static const std::vector<std::string> names = {"Escape", "Return", "Delete", "Backspace", "Tab",
                                                   "Space",  "Left",   "Right",  "Up",        "Down",
                                                   "Home",   "End",    "PageUp", "PageDown",  "Insert"};
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    // Letters and digits, and F1 to F12.
    if (name.size() == 1)
        return std::isupper(static_cast<unsigned char>(name[0])) || std::isdigit(static_cast<unsigned char>(name[0]));
    int f = 0;
    // Takes F1 to F12. The length limit and the '0' test keep out spellings such as "F01", which
    // would otherwise read as 1. A lone "F" has already been accepted above as a letter, so
    // name[1] exists here.
    return name.size() <= 3 && name[0] == 'F' && parseInt(name.substr(1), f) && f >= 1 && f <= 12 && name[1] != '0';
}
}  // namespace

bool ScenarioRunner::doKey(const ScenarioCommand& c, const Args& a) {
    if (a[1] != "down" && a[1] != "up") return usage(c);
    // A misspelt name is refused here, as otherwise the script would go on as if the key had been
    // pressed.
    if (!knownKeyName(a[0]))
        return fail(c, "a key name (Escape, Return, Delete, Left, Right, Space, A to Z, 0 to 9, F1 to F12, ...)",
                    quote(a[0]));
    platform_->input().key(a[0], a[1] == "down");
    // Down and up are separate commands with a step after each, so the game gets a frame with the
    // key held before the release.
    return advance(c, 1);
}

// Allowed before 'start', so a script can prepare the store before the first scene loads. Only
// whole numbers can be stored, and no frame runs, so the game has not reacted yet when the next
// command begins.
bool ScenarioRunner::doSetKey(const ScenarioCommand& c, const Args& a) {
    int v = 0;
    if (!parseInt(a[1], v)) return usage(c);
    PlayerPrefs::setInt(a[0], v);
    return true;
}

bool ScenarioRunner::doEraseStore(const ScenarioCommand&, const Args&) {
    PlayerPrefs::deleteAll();
    return true;
}

bool ScenarioRunner::doWeb(const ScenarioCommand& c, const Args& a) {
    // An unknown mode name gives false, and usage() then reports it and supplies the false result.
    // No frame runs, so a script can choose the mode before 'start'.
    return platform_->web().setModeByName(a[0]) || usage(c);
}

bool ScenarioRunner::doReachability(const ScenarioCommand& c, const Args& a) {
    return platform_->reachability().setByName(a[0]) || usage(c);
}

bool ScenarioRunner::doSdkCallback(const ScenarioCommand& c, const Args& a) {
    // The message name is passed on as written, with no check here that anything handles it; the
    // frame that follows lets its effects show.
    Engine::instance().sendMessage("Nimbadeck", a[0]);
    return advance(c, 1);
}

bool ScenarioRunner::doScreenshot(const ScenarioCommand& c, const Args& a) {
    // Created at the first screenshot and kept for later ones, so a script that takes none also
    // runs where no offscreen renderer can be made.
    if (!renderer_) renderer_ = makeOffscreenRenderer(screenW, screenH);
    if (!renderer_) return fail(c, "an offscreen renderer", "none in this build");
    // Draws the scene as the last command left it; no frame is stepped, so taking a screenshot
    // does not change the timing of the script.
    renderer_->render(DrawListBuilder::build());
    if (!renderer_->saveScreenshot(a[0])) return fail(c, "a screenshot written to " + a[0], "a write error");
    return true;
}

}  // namespace dw

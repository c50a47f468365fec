#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/ScenarioExpects.hpp"
#include "app/ScenarioScript.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Math.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {

class Node;
class Renderer;

// Drives the game without a window: a 1080 x 1920 screen, frames of 1/60 s on a virtual
// clock, scripted input, recorded sound, the network conditions the script sets.
// Exits 0 when every expect holds; the first that fails prints FILE:LINE and ends the run.
class ScenarioRunner {
public:
    struct Options {
        std::string scriptPath;
        std::string dataDir;  // empty: a fresh temporary store
        unsigned seed = 1;
        bool android = false;
        double timeoutSeconds = 600;  // of virtual time
        std::vector<std::string> gameArguments;
    };

    // Reads the runner's own options out of command-line words (the rest are the game's and
    // stay in gameArguments). False with a message on a malformed value.
    static bool readArguments(const std::vector<std::string>& args, Options& options, std::string& error);
    // Every command a script may use, one a line, for --help.
    static void printCommands(std::ostream& out);

    explicit ScenarioRunner(Options options);
    ~ScenarioRunner();
    int run();

    // One row of the command table: the words that name it ("tap", "expect fill"), how many
    // words may follow, its form for messages and --help, and whether it runs before start.
    struct Command {
        const char* name;
        int minArgs;
        int maxArgs;
        const char* form;
        bool beforeStart;
        // An action of the runner, or else an expectation.
        bool (ScenarioRunner::*handler)(const ScenarioCommand&, const std::vector<std::string>& args);
        bool (ScenarioExpects::*check)(const ScenarioCommand&, const std::vector<std::string>& args) = nullptr;
    };

private:
    friend class ScenarioExpects;
    using Args = std::vector<std::string>;
    static const std::vector<Command>& commands();
    static const Command* lookUp(const std::vector<std::string>& words, size_t& nameWords);

    bool readScript(std::vector<ScenarioCommand>& out);
    bool execute(const ScenarioCommand& c);
    bool fail(const ScenarioCommand& c, const std::string& expected, const std::string& got);
    bool usage(const ScenarioCommand& c);

    // The clock: every frame passes through here, so none runs past the time-out.
    bool advance(const ScenarioCommand& c, double frames);
    bool playQueuedInput(const ScenarioCommand& c);
    bool withinTimeout(const ScenarioCommand& c, double seconds);
    bool parsePoint(const std::string& text, Vec2& screenBottomLeft, std::string& error) const;
    bool parseSeconds(const std::string& text, double& seconds) const;
    Node* node(const std::string& path) const;
    Node* marker(int index, bool original) const;
    Node* clickableButton(const std::string& handler) const;
    // Whether any button of the scene, shown or not, is bound to the handler.
    static bool boundHandler(const std::string& handler);
    std::string clipsSinceLastCheck();
    bool tapAt(const ScenarioCommand& c, Vec2 point, int tapCount = 1);

    // Commands.
    bool doStart(const ScenarioCommand& c, const Args& a);
    bool doScene(const ScenarioCommand& c, const Args& a);
    bool doLevel(const ScenarioCommand& c, const Args& a);
    bool doWait(const ScenarioCommand& c, const Args& a);
    bool doFrames(const ScenarioCommand& c, const Args& a);
    bool doTap(const ScenarioCommand& c, const Args& a);
    bool doDrag(const ScenarioCommand& c, const Args& a);
    bool doPinch(const ScenarioCommand& c, const Args& a);
    bool doLift(const ScenarioCommand& c, const Args& a);
    bool doClick(const ScenarioCommand& c, const Args& a);
    bool doTapDiff(const ScenarioCommand& c, const Args& a);
    bool doTapMiss(const ScenarioCommand& c, const Args& a);
    bool doKey(const ScenarioCommand& c, const Args& a);
    bool doSetKey(const ScenarioCommand& c, const Args& a);
    bool doEraseStore(const ScenarioCommand& c, const Args& a);
    bool doWeb(const ScenarioCommand& c, const Args& a);
    bool doReachability(const ScenarioCommand& c, const Args& a);
    bool doPause(const ScenarioCommand& c, const Args& a);
    bool doResume(const ScenarioCommand& c, const Args& a);
    bool doSdkCallback(const ScenarioCommand& c, const Args& a);
    bool doScreenshot(const ScenarioCommand& c, const Args& a);

    Options options_;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<MainLoop> loop_;
    std::unique_ptr<Renderer> renderer_;
    const Command* current_ = nullptr;
    ScenarioExpects expects_{*this};
    size_t soundCursor_ = 0;
    int liftFirst_ = -1;  // the finger the next pinch lifts first, or -1 for both at once
    bool started_ = false;
};

}  // namespace dw

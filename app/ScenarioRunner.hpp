#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessSession.hpp"
#include "app/ScenarioScript.hpp"
#include "engine/Math.hpp"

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
        std::vector<std::string> gameArguments;
    };

    explicit ScenarioRunner(Options options);
    ~ScenarioRunner();
    int run();

private:
    bool execute(const ScenarioCommand& c);
    bool expect(const ScenarioCommand& c);
    bool fail(const ScenarioCommand& c, const std::string& expected, const std::string& got);
    bool usage(const ScenarioCommand& c, const std::string& form);

    void frame() { session_->frame(); }
    void frames(int n) { session_->frames(n); }
    void runQueuedInput() { session_->playQueuedInput(); }
    bool parsePoint(const std::string& text, Vec2& screenBottomLeft, std::string& error) const;
    Node* node(const std::string& path) const;
    Node* marker(int index, bool original) const;
    Node* clickableButton(const std::string& handler) const;
    std::string clipsSinceLastCheck();

    Options options_;
    std::unique_ptr<HeadlessSession> session_;
    std::unique_ptr<Renderer> renderer_;
    size_t logCursor_ = 0;
    size_t soundCursor_ = 0;
    int vibrationsSeen_ = 0;
    bool started_ = false;
};

}  // namespace dw

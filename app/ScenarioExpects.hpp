#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dw {

class HeadlessPlatform;
class Node;
class ScenarioRunner;
struct ScenarioCommand;

// A scenario's expectations: each reads one thing a player could see or hear (or the store
// could hold) and fails the run with what it found instead. The runner's command table
// names these as it names its actions; they read the game through the runner's platform
// and scene lookups, and keep where the last log and vibration checks left off.
class ScenarioExpects {
public:
    using Args = std::vector<std::string>;
    explicit ScenarioExpects(ScenarioRunner& runner) : runner_(runner) {}

    bool active(const ScenarioCommand& c, const Args& a);
    bool inactive(const ScenarioCommand& c, const Args& a);
    bool visible(const ScenarioCommand& c, const Args& a);
    bool interactable(const ScenarioCommand& c, const Args& a);
    bool clickable(const ScenarioCommand& c, const Args& a);
    bool children(const ScenarioCommand& c, const Args& a);
    bool sprite(const ScenarioCommand& c, const Args& a);
    bool fill(const ScenarioCommand& c, const Args& a);
    bool scale(const ScenarioCommand& c, const Args& a);
    bool rotation(const ScenarioCommand& c, const Args& a);
    bool trigger(const ScenarioCommand& c, const Args& a);
    bool position(const ScenarioCommand& c, const Args& a);
    bool found(const ScenarioCommand& c, const Args& a);
    bool unfound(const ScenarioCommand& c, const Args& a);
    bool key(const ScenarioCommand& c, const Args& a);
    bool noKey(const ScenarioCommand& c, const Args& a);
    bool text(const ScenarioCommand& c, const Args& a);
    bool logged(const ScenarioCommand& c, const Args& a);
    bool notLogged(const ScenarioCommand& c, const Args& a);
    bool sounds(const ScenarioCommand& c, const Args& a);
    bool music(const ScenarioCommand& c, const Args& a);
    bool volume(const ScenarioCommand& c, const Args& a);
    bool vibrations(const ScenarioCommand& c, const Args& a);
    bool opened(const ScenarioCommand& c, const Args& a);
    bool shared(const ScenarioCommand& c, const Args& a);
    bool scene(const ScenarioCommand& c, const Args& a);
    bool level(const ScenarioCommand& c, const Args& a);
    bool quit(const ScenarioCommand& c, const Args& a);

private:
    bool markerState(const ScenarioCommand& c, const Args& a, bool wantFound);
    bool needNode(const ScenarioCommand& c, const std::string& path, Node*& out);
    bool fail(const ScenarioCommand& c, const std::string& expected, const std::string& got);
    bool usage(const ScenarioCommand& c);
    HeadlessPlatform& platform();

    ScenarioRunner& runner_;
    size_t logCursor_ = 0;
    int vibrationsSeen_ = 0;
};

}  // namespace dw

#pragma once
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace dw {

enum class AnimatedProperty { FillAmount, Scale, Alpha, Rotation, Position };

struct Keyframe {
    float time = 0;
    Vec2 value;  // scalar properties use x
};

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Scale;
    std::string target;  // a child path below the animator's node; "" for the node itself
    std::vector<Keyframe> keys;
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    float length() const;
};

// Plays small keyframe clips on its node: a named trigger starts its clip from the first
// key at once, so the first frame already shows it. A clip already playing keeps the tracks
// the new one does not animate, so a pop started during a fill lets the fill finish. A
// looping default clip plays until a trigger takes over. Disabled, it holds the pose it has.
class Animator : public Component {
public:
    void addClip(const std::string& trigger, AnimationClip clip);
    void setDefaultClip(AnimationClip clip);
    void setTrigger(const std::string& trigger);
    // The clip started last, while it or an older one still plays.
    const std::string& playing() const { return playing_; }
    // The trigger fired last, for tests and scenarios.
    const std::string& lastTrigger() const { return lastTrigger_; }

    void start() override;
    void update() override;

private:
    // A clip under way, and which of its tracks a later clip has taken over.
    struct Playing {
        const AnimationClip* clip = nullptr;
        float time = 0;
        std::vector<bool> taken;
    };
    void play(const AnimationClip& clip);
    void sample(const Playing& p, float t);

    std::vector<std::pair<std::string, AnimationClip>> clips_;
    AnimationClip default_;
    bool hasDefault_ = false;
    std::vector<Playing> running_;
    std::string playing_;
    std::string lastTrigger_;
};

// Small builders for the clips the game uses.
namespace Clips {
AnimationClip fill(const std::string& name, float from, float to, float seconds, const std::string& target = "");
AnimationClip pulse(const std::string& name, float peak, float seconds, const std::string& target = "");
AnimationClip fade(const std::string& name, float from, float to, float seconds, const std::string& target = "");
AnimationClip wobble(const std::string& name, float degrees, float seconds);
}  // namespace Clips

}  // namespace dw

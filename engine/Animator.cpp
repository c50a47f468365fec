/*
 * Advances keyframe clips each frame and writes the eased values onto nodes. A trigger or start()
 * leads to play(), which takes tracks over from older clips and applies the first frame; update()
 * then moves each running entry's clock forward and samples it. Entries in running_ hold pointers
 * to clips in clips_ or default_, so add clips before any plays: growing clips_ would move them.
 */
#include "engine/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Node.hpp"

namespace dw {

float AnimationClip::length() const {
    float end = 0;
    for (auto& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

namespace {
// Keys must be in ascending time order, since the scan stops at the first key at or after t. Times
// outside the keys give the nearest end value.
Vec2 valueAt(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        float span = keys[i].time - keys[i - 1].time;
        float k = span > 0 ? (t - keys[i - 1].time) / span : 1;
        // Ease in and out between keys: motion starts and settles softly.
        k = k * k * (3 - 2 * k);
        // With keys 0 at time 0 and 10 at time 1, t = 0.25 gives k = 0.15625 after easing, so the
        // value is 1.5625.
        return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * k;
    }
    return keys.back().value;
}
}  // namespace

void Animator::addClip(const std::string& trigger, AnimationClip clip) {
    clips_.emplace_back(trigger, std::move(clip));
}

void Animator::setDefaultClip(AnimationClip clip) {
    default_ = std::move(clip);
    hasDefault_ = true;
}

// The first clip added under a name wins. An unknown trigger is still recorded but leaves the
// running clips alone.
void Animator::setTrigger(const std::string& trigger) {
    lastTrigger_ = trigger;
    for (auto& [name, clip] : clips_)
        if (name == trigger) {
            play(clip);
            return;
        }
}

void Animator::play(const AnimationClip& clip) {
    // The default loop gives way to any trigger; other clips give up only the tracks the new
    // clip animates (the same property of the same node).
    std::erase_if(running_, [this](const Playing& p) { return p.clip == &default_; });
    for (Playing& p : running_)
        for (size_t i = 0; i < p.clip->tracks.size(); ++i)
            for (const AnimationTrack& track : clip.tracks)
                if (track.property == p.clip->tracks[i].property && track.target == p.clip->tracks[i].target)
                    p.taken[i] = true;
    // An entry with every track taken has nothing left to drive. Firing the same clip again
    // therefore drops its old run and starts over at 0.
    std::erase_if(running_,
                  [](const Playing& p) { return std::find(p.taken.begin(), p.taken.end(), false) == p.taken.end(); });
    running_.push_back({&clip, 0, std::vector<bool>(clip.tracks.size(), false)});
    playing_ = clip.name;
    sample(running_.back(), 0);
}

// A clip triggered before start() is already in running_, so the default does not replace it.
void Animator::start() {
    if (running_.empty() && hasDefault_) play(default_);
}

void Animator::update() {
    for (Playing& p : running_) {
        p.time += Time::deltaTime();
        float length = p.clip->length();
        float t = p.time;
        // The clock itself is not wrapped: 5 seconds into a 2 second loop samples at 1. A zero
        // length skips fmod, which would give NaN.
        if (p.clip->loop && length > 0) t = std::fmod(p.time, length);
        sample(p, std::min(t, length));
    }
    // A finished clip has shown its last key; it holds that pose without playing on.
    std::erase_if(running_, [](const Playing& p) { return !p.clip->loop && p.time >= p.clip->length(); });
}

void Animator::sample(const Playing& p, float t) {
    for (size_t i = 0; i < p.clip->tracks.size(); ++i) {
        if (p.taken[i]) continue;
        const AnimationTrack& track = p.clip->tracks[i];
        // The path is looked up on each sample, so a missing child is skipped for now and driven
        // once it can be found.
        Node* target = track.target.empty() ? &node() : node().findPath(track.target);
        if (!target) continue;
        Vec2 v = valueAt(track, t);
        switch (track.property) {
            case AnimatedProperty::FillAmount:
                if (auto* image = target->getComponent<Image>()) image->fillAmount = v.x;
                break;
            case AnimatedProperty::Scale:
                target->setLocalScale({v.x, v.y, target->localScale().z});
                break;
            case AnimatedProperty::Alpha:
                target->setAlpha(v.x);
                break;
            case AnimatedProperty::Rotation:
                target->setLocalRotation(v.x);
                break;
            case AnimatedProperty::Position:
                target->setAnchoredPosition(v);
                break;
        }
    }
}

namespace Clips {
AnimationClip fill(const std::string& name, float from, float to, float seconds, const std::string& target) {
    return {name, false, {{AnimatedProperty::FillAmount, target, {{0, {from, 0}}, {seconds, {to, 0}}}}}};
}

AnimationClip pulse(const std::string& name, float peak, float seconds, const std::string& target) {
    return {name,
            false,
            {{AnimatedProperty::Scale, target, {{0, {1, 1}}, {seconds / 2, {peak, peak}}, {seconds, {1, 1}}}}}};
}

AnimationClip fade(const std::string& name, float from, float to, float seconds, const std::string& target) {
    return {name, false, {{AnimatedProperty::Alpha, target, {{0, {from, 0}}, {seconds, {to, 0}}}}}};
}

AnimationClip wobble(const std::string& name, float degrees, float seconds) {
    // The first and last keys are both 0, so the loop closes without a jump. For 10 degrees over 2
    // seconds: 10 at 0.5, -10 at 1.5, 0 at 2.
    return {name,
            true,
            {{AnimatedProperty::Rotation,
              "",
              {{0, {0, 0}}, {seconds / 4, {degrees, 0}}, {seconds * 3 / 4, {-degrees, 0}}, {seconds, {0, 0}}}}}};
}
}  // namespace Clips

}  // namespace dw

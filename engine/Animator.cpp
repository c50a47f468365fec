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
        return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * k;
    }
    return keys.back().value;
}
}  // namespace

void Animator::addClip(const std::string& trigger, AnimationClip clip) { clips_.emplace_back(trigger, std::move(clip)); }

void Animator::setDefaultClip(AnimationClip clip) {
    default_ = std::move(clip);
    hasDefault_ = true;
}

void Animator::setTrigger(const std::string& trigger) {
    lastTrigger_ = trigger;
    for (auto& [name, clip] : clips_)
        if (name == trigger) {
            play(clip);
            return;
        }
}

void Animator::play(const AnimationClip& clip) {
    current_ = &clip;
    time_ = 0;
    playing_ = clip.name;
    sample(clip, 0);
}

void Animator::start() {
    if (!current_ && hasDefault_) play(default_);
}

void Animator::update() {
    if (!current_) return;
    time_ += Time::deltaTime();
    float length = current_->length();
    float t = time_;
    if (current_->loop && length > 0) t = std::fmod(time_, length);
    sample(*current_, std::min(t, length));
}

void Animator::sample(const AnimationClip& clip, float t) {
    for (auto& track : clip.tracks) {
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
    return {name,
            true,
            {{AnimatedProperty::Rotation,
              "",
              {{0, {0, 0}}, {seconds / 4, {degrees, 0}}, {seconds * 3 / 4, {-degrees, 0}}, {seconds, {0, 0}}}}}};
}
}  // namespace Clips

}  // namespace dw

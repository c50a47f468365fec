/*
 * Sets up and steps a small engine for the ad tests. The constructor points the global services at
 * this object's own members, so only one world may be alive at a time. Frames advance a computed
 * clock instead of the wall clock, and the take methods keep cursors into the recorded sounds and
 * the log, so that each call returns just what is new.
 */
#include "tests/ads/AdsTestWorld.hpp"

#include <functional>

#include "engine/Engine.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Log.hpp"
#include "engine/Services.hpp"
#include "engine/WebClient.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/scenes/CommonLayout.hpp"

namespace dw::test {

AdsTestWorld::AdsTestWorld(RuntimePlatform platform) : device(1, platform) {
    Engine::reset();
    Services::store = &store;
    Services::audio = &audio;
    Services::device = &device;
    Services::reachability = &reachability;
    addSoundManager();
    // Taken last, so lines logged by earlier tests or during this set-up never show up in
    // takeLog().
    logSeen_ = Log::lineCount();
}

AdsTestWorld::~AdsTestWorld() {
    // The engine is emptied while the services are still set, so code that runs as the nodes go
    // can still reach them.
    Engine::reset();
    Services::store = nullptr;
    Services::audio = nullptr;
    Services::device = nullptr;
    Services::reachability = nullptr;
}

void AdsTestWorld::frame() {
    ++frame_;
    // Time is the frame count times the step, not a running sum, so rounding errors do not pile
    // up: frame 120 is at 2 s.
    Engine::instance().runFrame(frameSeconds, static_cast<double>(frame_) * frameSeconds);
    if (Services::web) Services::web->poll();
}

void AdsTestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void AdsTestWorld::deliverJavaMessages() {
    if (!Services::java) return;
    for (const JavaMessage& m : Services::java->takeMessages()) Engine::instance().sendMessage(m.target, m.method);
}

std::vector<std::string> AdsTestWorld::takeSounds() {
    std::vector<std::string> clips;
    int effects = SoundManager::instance && SoundManager::instance->As1 ? SoundManager::instance->As1->voice() : -2;
    const auto& starts = audio.starts();
    // Starts on other voices are left out but still counted as seen, so a later call does not
    // return to them.
    for (; soundsSeen_ < starts.size(); ++soundsSeen_)
        if (starts[soundsSeen_].voice == effects) clips.push_back(starts[soundsSeen_].clip);
    return clips;
}

std::vector<std::string> AdsTestWorld::takeLog() {
    std::vector<std::string> lines;
    for (size_t count = Log::lineCount(); logSeen_ < count; ++logSeen_) lines.push_back(Log::lineAt(logSeen_));
    return lines;
}

Button* AdsTestWorld::buttonFor(const std::string& handler, Node* root) {
    // Searches depth first, a node before its children and the children in index order, so the
    // first match in that order wins. A hidden or locked button is passed over and the search goes
    // on below it.
    std::function<Button*(Node*)> search = [&](Node* n) -> Button* {
        if (auto* b = n->getComponent<Button>();
            b && b->hasHandler(handler) && b->interactable() && n->activeInHierarchy())
            return b;
        for (int i = 0; i < n->childCount(); ++i)
            if (Button* found = search(n->child(i))) return found;
        return nullptr;
    };
    if (root) return search(root);
    for (auto& r : Engine::instance().roots())
        if (Button* found = search(r.get())) return found;
    return nullptr;
}

bool AdsTestWorld::click(const std::string& handler, Node* root) {
    Button* b = buttonFor(handler, root);
    if (!b) return false;
    b->click();
    return true;
}

}  // namespace dw::test

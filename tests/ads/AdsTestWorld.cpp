/*
 * Finds buttons by handler name, depth first through the node tree, and reads the audio device's
 * growing list of starts through a cursor, so each start is looked at once.
 */
#include "tests/ads/AdsTestWorld.hpp"

#include <functional>

#include "engine/Engine.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/scenes/CommonLayout.hpp"

namespace dw::test {

AdsTestWorld::AdsTestWorld(Options options) : TestWorld(options) {
    addSoundManager();
    // Drops the lines logged during set-up, so a test's first takeLog() doesn't return them.
    takeLog();
}

std::vector<std::string> AdsTestWorld::takeSounds() {
    std::vector<std::string> clips;
    int effects =
        SoundManager::instance() && SoundManager::instance()->As1 ? SoundManager::instance()->As1->voice() : -2;
    const auto& starts = audio().starts();
    // The cursor also passes starts on other voices: with 3 seen and 5 started, entries 3 and 4
    // are checked and it ends at 5.
    for (; soundsSeen_ < starts.size(); ++soundsSeen_)
        if (starts[soundsSeen_].voice == effects) clips.push_back(starts[soundsSeen_].clip);
    return clips;
}

Button* AdsTestWorld::buttonFor(const std::string& handler, Node* root) {
    // A hidden or locked match doesn't end the search; its children and later siblings are still
    // tried.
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

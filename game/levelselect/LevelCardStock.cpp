#include "game/levelselect/LevelCardStock.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/FirstInstance.hpp"
#include "engine/Image.hpp"
#include "engine/Resources.hpp"
#include "engine/Run.hpp"
#include "game/levelselect/LevelLockUnlockScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

LevelCardStock*& LevelCardStock::instance() {
    struct One {
        LevelCardStock* stock = nullptr;
    };
    return Run::current().part<One>().stock;
}

std::unique_ptr<Node> LevelCardStock::makeCard(int level) {
    std::unique_ptr<Node> card = Resources::instance().instantiateAside("Lvl");
    if (!card) return nullptr;
    card->setLocalScale({1, 1, 1});
    card->setLocalPosition({0, 0, 0});
    card->setName("Lvl" + std::to_string(level));
    // The name only: the picture is decoded when the card comes near the selected level.
    if (auto* image = card->getComponent<Image>()) image->sprite = Sprite{LevelLockUnlockScript::thumbnailName(level)};
    if (auto* script = card->getComponent<LevelLockUnlockScript>()) script->lvlno = level;
    // The pager is the one on the parent of the card's container, looked up at the click: a
    // card made ahead is made before its screen.
    if (auto* button = card->getComponent<Button>()) {
        Handle<Node> self = card->handle();
        button->onClick("StartBtnClick", [self] {
            Node* node = self.get();
            Node* container = node ? node->parent() : nullptr;
            Node* pagerNode = container ? container->parent() : nullptr;
            if (auto* pager = pagerNode ? pagerNode->getComponent<ScrollSnapRect>() : nullptr) pager->StartBtnClick();
        });
    }
    return card;
}

std::vector<std::unique_ptr<Node>> LevelCardStock::takeAll() { return std::exchange(cards_, {}); }

void LevelCardStock::awake() { keepFirstInstance(instance(), *this); }

void LevelCardStock::update() {
    if (instance() != this) return;
    Engine& engine = Engine::instance();
    if (engine.sceneLoads() != sceneLoadsSeen_) {
        sceneLoadsSeen_ = engine.sceneLoads();
        makeFrom_ = Time::frameCount() + settleFrames;
    }
    if (failed_ || engine.activeSceneIndex() == SceneIndex::LevelSelect || Time::frameCount() < makeFrom_) return;
    makeSome(cardsPerFrame);
}

void LevelCardStock::makeSome(int count) {
    int total = SharedState::current().TotalLvlCount;
    // A smaller pack (a test's) leaves the cards beyond it unused.
    if (cardsMade() > total) cards_.resize(static_cast<size_t>(std::max(0, total)));
    int until = std::min(total, cardsMade() + count);
    if (cardsMade() >= until) return;
    cards_.reserve(static_cast<size_t>(total));
    for (int level = cardsMade(); level < until; ++level) {
        std::unique_ptr<Node> card = makeCard(level);
        if (!card) {
            // The template is missing (logged once): the list makes and logs its own.
            failed_ = true;
            return;
        }
        cards_.push_back(std::move(card));
    }
}

void LevelCardStock::onDestroy() {
    if (instance() == this) instance() = nullptr;
}

}  // namespace dw

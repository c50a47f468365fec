#pragma once
#include <memory>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Node.hpp"

namespace dw {

// Level cards made ahead, a slice a frame while the home screen or a level runs, so that the
// level list opens without making one card per level then: for a pack of 3,000 levels that
// was most of the opening. The cards wait outside every scene, unknown to the engine (nothing
// runs on them), until the level list takes them under its container; they start there as if
// made that moment. One stock lives for the whole run, like the sound manager.
class LevelCardStock : public Component {
public:
    static LevelCardStock*& instance();
    // About half a millisecond of a frame.
    static constexpr int cardsPerFrame = 256;
    // A screen runs this many frames after it loads before cards are made, so that none is
    // made while it starts (a level's pictures, the window's first frames).
    static constexpr long settleFrames = 10;

    // Level `level`'s card from the "Lvl" template, made aside: named "Lvl" + level, its
    // thumbnail's name set (not decoded), its script's level set, and its button starting the
    // pager's current page. Empty when the template is missing (logged by Resources).
    static std::unique_ptr<Node> makeCard(int level);

    // The cards made so far, card i for level i; the stock starts again from the first level
    // once the level list has gone.
    std::vector<std::unique_ptr<Node>> takeAll();
    int cardsMade() const { return static_cast<int>(cards_.size()); }

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void makeSome(int count);

    std::vector<std::unique_ptr<Node>> cards_;
    long sceneLoadsSeen_ = -1;
    long makeFrom_ = 0;  // the first frame that may make cards
    bool failed_ = false;
};

}  // namespace dw

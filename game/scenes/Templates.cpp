#include "game/scenes/Templates.hpp"

#include "engine/Animator.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "game/scenes/LvlTemplate.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

namespace {
// Templates are made at the canvas's scale, so putting one under a canvas node while
// keeping its world placement leaves it at its own size in canvas units.
std::unique_ptr<Node> templateRoot(const std::string& name, Vec2 size) {
    auto n = std::make_unique<Node>(name);
    n->setSizeDelta(size);
    n->setLocalScale({Camera::canvasScale(), Camera::canvasScale(), 1});
    return n;
}

// The found ring: invisible until found, then it fills clockwise and pops.
std::unique_ptr<Node> circleImg() {
    auto n = templateRoot("CircleImg", {120, 120});
    Image& ring = n->addComponent<Image>();
    ring.sprite = ui::sprite("CircleRing");
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0;
    ring.raycastTarget = false;
    Animator& anim = n->addComponent<Animator>();
    AnimationClip fill = Clips::fill("Found", 0.08f, 1.0f, 0.35f);
    fill.tracks.push_back({AnimatedProperty::Scale, "", {{0, {0.6f, 0.6f}}, {0.25f, {1.15f, 1.15f}}, {0.4f, {1, 1}}}});
    anim.addClip("IsFill", fill);
    anim.addClip("IsGo", Clips::pulse("AlreadyFound", 1.25f, 0.3f));
    n->addComponent<CircleCollider2D>().radius = 50;
    return n;
}

// A tap area the size of its difference; the ring inside is added by the board.
std::unique_ptr<Node> squareImg() {
    auto n = templateRoot("SquareImg", {100, 100});
    n->addComponent<BoxCollider2D>();
    return n;
}

// The mark of a miss: a red cross that pops in and fades.
std::unique_ptr<Node> wrongImg() {
    auto n = templateRoot("WrongImg", {96, 96});
    Image& cross = n->addComponent<Image>();
    cross.sprite = ui::sprite("WrongCross");
    cross.raycastTarget = false;
    AnimationClip fade = Clips::fade("Miss", 1.0f, 0.0f, 1.8f);
    fade.tracks[0].keys.insert(fade.tracks[0].keys.begin() + 1, Keyframe{0.9f, {1, 0}});
    fade.tracks.push_back({AnimatedProperty::Scale, "", {{0, {0.4f, 0.4f}}, {0.15f, {1.2f, 1.2f}}, {0.3f, {1, 1}}}});
    n->addComponent<Animator>().setDefaultClip(fade);
    return n;
}
}  // namespace

void registerTemplates() {
    Resources& r = Resources::instance();
    r.registerTemplate("CircleImg", circleImg);
    r.registerTemplate("SquareImg", squareImg);
    r.registerTemplate("WrongImg", wrongImg);
    registerLvlTemplate();
}

}  // namespace dw

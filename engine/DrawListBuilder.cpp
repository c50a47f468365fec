/*
 * Turns the node tree into one frame's flat list of images and texts. build() reads the screen
 * size and viewport from the main camera, then a depth-first walk hands alpha and the clip rect
 * down by value, so siblings do not affect each other. A visible node adds its image, then its
 * text, and its children follow, which makes list order the drawing order. Corners go from the
 * local rect through the world matrix and the camera, and are flipped to y down on the way.
 */
#include "engine/DrawListBuilder.hpp"

#include <algorithm>

#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Node.hpp"
#include "engine/RectMask.hpp"

namespace dw {

namespace {
struct Walk {
    const Camera& camera;
    DrawList& list;

    // The camera's y grows upwards, so it is taken from the screen height: on a screen 1920 high,
    // y = 1900 becomes 20, near the top.
    Vec2 toScreen(Vec2 world) const {
        Vec2 s = camera.worldToScreen(world);
        return {s.x, static_cast<float>(camera.screenHeight()) - s.y};
    }

    void corners(const Node& node, Vec2 out[4]) const {
        Rect r = node.localRect();
        Affine2 m = node.worldMatrix();
        Vec2 local[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        for (int i = 0; i < 4; ++i) out[i] = toScreen(m.apply(local[i]));
    }

    // All four corners are compared, because in a rotated or mirrored node a different corner may
    // be the leftmost or topmost.
    static Rect bounds(const Vec2 c[4]) {
        float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, c[i].x);
            maxX = std::max(maxX, c[i].x);
            minY = std::min(minY, c[i].y);
            maxY = std::max(maxY, c[i].y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    // Boxes that do not meet give a size of zero, not a negative one: x spans 0 to 10 and 20 to 30
    // give x0 = 20, x1 = 10 and a width of 0.
    static Rect intersect(Rect a, Rect b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    // Whether two boxes share some area: an item that only touches its mask's edge shows nothing.
    static bool overlaps(Rect a, Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    // A button that is not interactable is tested first, so it looks dimmed even while pressed is
    // set. The tint reaches only the image on the button's own node, not those of its children.
    static Color buttonTint(const Node& node) {
        auto* button = node.getComponent<Button>();
        if (!button || !button->enabled()) return {};
        if (!button->interactable()) return {0.75f, 0.75f, 0.75f, 0.55f};
        if (button->pressed) return {0.85f, 0.85f, 0.85f, 1};
        return {};
    }

    void visit(const Node& node, float alpha, bool clipped, Rect clip) {
        if (!node.activeSelf()) return;
        // Alpha multiplies down the tree: 0.5 under a parent at 0.5 gives 0.25. At 0.001 or less
        // the whole subtree is left out.
        alpha *= node.alpha();
        if (alpha <= 0.001f) return;
        Vec2 c[4];
        corners(node, c);
        // Nothing off the screen or outside its mask is listed (a pager of 3,000 cards draws
        // only the one or two in its view); children are still visited, they may lie elsewhere.
        Rect box = bounds(c);
        bool onScreen = box.x < static_cast<float>(list.width) && box.y < static_cast<float>(list.height) &&
                        box.x + box.w > 0 && box.y + box.h > 0;
        if (!onScreen || (clipped && !overlaps(box, clip))) {
            visitChildren(node, alpha, clipped, clip, c);
            return;
        }
        if (auto* image = node.getComponent<Image>(); image && image->enabled()) {
            DrawItem item;
            item.kind = DrawItem::Kind::Image;
            std::copy(c, c + 4, item.corners);
            Color tint = buttonTint(node);
            item.color = image->color * tint;
            item.color.a *= alpha;
            item.sprite = image->sprite.valid() ? image->sprite.name : "";
            // An image whose sprite failed to load draws nothing, not a coloured block.
            bool missing = !image->sprite.name.empty() && !image->sprite.valid();
            item.fill = image->fillMethod;
            item.fillAmount = image->fillAmount;
            item.clipped = clipped;
            item.clip = clip;
            // The group alpha passed its test above, but the image's own colour or tint can still
            // make it invisible, so the final alpha is tested too.
            if (!missing && item.color.a > 0.001f) list.items.push_back(std::move(item));
        }
        if (auto* text = node.getComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            DrawItem item;
            item.kind = DrawItem::Kind::Text;
            std::copy(c, c + 4, item.corners);
            item.color = text->color;
            item.color.a *= alpha;
            item.text = text->text;
            // Dividing by the canvas scale leaves the scale relative to the canvas: font size 40
            // at a relative scale of 1.5 and 2 pixels per canvas unit gives 120 pixels. fabs keeps
            // the size positive on a node mirrored vertically.
            float scale = std::fabs(node.worldScale().y) / Camera::canvasScale();
            item.fontPixels = text->fontSize * scale * camera.pixelsPerCanvasUnit();
            item.align = text->align;
            item.bold = text->bold;
            item.clipped = clipped;
            item.clip = clip;
            list.items.push_back(std::move(item));
        }
        visitChildren(node, alpha, clipped, clip, c);
    }

    // A mask clips only what lies below its node; the node's own image and text were listed with
    // the clip it inherited. Nested masks intersect, so an inner one can narrow the area but not
    // widen it.
    void visitChildren(const Node& node, float alpha, bool clipped, Rect clip, const Vec2 c[4]) {
        if (node.getComponent<RectMask>()) {
            Rect own = bounds(c);
            clip = clipped ? intersect(clip, own) : own;
            clipped = true;
        }
        for (int i = 0; i < node.childCount(); ++i) visit(*node.child(i), alpha, clipped, clip);
    }
};
}  // namespace

DrawList DrawListBuilder::build() {
    const Camera& camera = Camera::main();
    DrawList list;
    list.width = camera.screenWidth();
    list.height = camera.screenHeight();
    Rect vp = camera.viewport();
    // The camera gives the bottom edge measured from the bottom; the list wants the top edge
    // measured from the top. With a screen 1000 high, y = 100 and h = 700, that is 200.
    list.viewport = {vp.x, camera.screenHeight() - vp.y - vp.h, vp.w, vp.h};
    Walk walk{camera, list};
    for (auto& root : Engine::instance().roots()) walk.visit(*root, 1, false, {});
    return list;
}

}  // namespace dw

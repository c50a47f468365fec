/*
 * Builds UI nodes in layers: node() makes a placed child, image(), colorBox() and text() each add
 * one component to such a child, and button(), labelButton() and panel() are composed from those.
 * Each builder returns a reference into the tree, so a layout can go on to adjust the component or
 * hang more children under it. The parent has to exist first, and canvas() supplies the root.
 */
#include "game/scenes/Ui.hpp"

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Localization.hpp"
#include "engine/Resources.hpp"
#include "game/scenes/Palette.hpp"

namespace dw::ui {

Sprite sprite(const std::string& name) { return Resources::instance().loadSpriteAhead("Sprites/" + name); }

Node& canvas(const std::string& name) {
    Node& root = Engine::instance().createRoot(name);
    root.setLocalScale({Camera::canvasScale(), Camera::canvasScale(), 1});
    root.setSizeDelta({Camera::referenceWidth, Camera::referenceHeight});
    return root;
}

Node& node(Node& parent, const std::string& name, Vec2 position, Vec2 size) {
    Node& n = parent.createChild(name);
    n.setSizeDelta(size);
    n.setAnchoredPosition(position);
    return n;
}

Image& image(Node& parent, const std::string& name, const std::string& spriteName, Vec2 position, Vec2 size) {
    Node& n = node(parent, name, position, size);
    Image& img = n.addComponent<Image>();
    img.sprite = sprite(spriteName);
    // Both sides must be zero for the sprite's own size to apply; {200, 0} is kept as given.
    if (size.x == 0 && size.y == 0) img.setNativeSize();
    return img;
}

Image& colorBox(Node& parent, const std::string& name, Color color, Vec2 position, Vec2 size) {
    Node& n = node(parent, name, position, size);
    Image& img = n.addComponent<Image>();
    img.color = color;
    return img;
}

Text& text(Node& parent, const std::string& name, const std::string& content, Vec2 position, Vec2 size, float fontSize,
           Color color, TextAlign align) {
    Node& n = node(parent, name, position, size);
    Text& t = n.addComponent<Text>();
    // The term keeps the content as passed in, while the text holds its translation in the
    // language that is current at build time.
    t.term = content;
    t.text = Localization::instance().translate(content);
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

Button& button(Node& parent, const std::string& name, const std::string& spriteName, Vec2 position, Vec2 size,
               const std::string& handlerName, std::function<void()> handler, const std::string& iconName) {
    Image& img = image(parent, name, spriteName, position, size);
    Button& b = img.node().addComponent<Button>();
    // With an empty handler name nothing is bound, even if a handler was passed.
    if (!handlerName.empty()) b.onClick(handlerName, std::move(handler));
    if (!iconName.empty()) {
        Sprite icon = sprite(iconName);
        Vec2 iconSize = icon.valid() ? Vec2(float(icon.width), float(icon.height)) : Vec2(96, 96);
        // The icon's longer side is held to 70% of the button's shorter side and is never
        // enlarged. For a 200 x 100 button and a 128 x 128 icon, 70 / 128 gives about 0.55, so the
        // icon is 70 x 70; a 50 x 50 icon keeps its size.
        float fit = std::min(1.0f, std::min(size.x, size.y) * 0.7f / std::max(iconSize.x, iconSize.y));
        Image& i = image(img.node(), name + "Icon", iconName, {0, 0}, iconSize * fit);
        // The icon lies over the button's centre and must not take the presses meant for it.
        i.raycastTarget = false;
    }
    return b;
}

Button& labelButton(Node& parent, const std::string& name, const std::string& spriteName, Vec2 position, Vec2 size,
                    const std::string& label, const std::string& handlerName, std::function<void()> handler) {
    Button& b = button(parent, name, spriteName, position, size, handlerName, std::move(handler));
    Text& t = text(b.node(), name + "Label", label, {0, 4}, size - Vec2(30, 20), 52, Palette::white);
    t.bold = true;
    return b;
}

Node& panel(Node& parent, const std::string& name, const std::string& title, bool large) {
    Node& p = node(parent, name, {0, 0}, {Camera::referenceWidth, Camera::referenceHeight});
    Image& backdrop = image(p, "Backdrop", "Backdrop", {0, 0}, {Camera::referenceWidth, Camera::referenceHeight});
    backdrop.color = Palette::dim;
    Vec2 cardSize = large ? Vec2(940, 1180) : Vec2(900, 640);
    Image& c = image(p, "Card", large ? "Panel" : "PanelSmall", {0, 0}, cardSize);
    c.color = Palette::white;
    // The title's centre is 110 units below the card's top edge: y is 590 - 110 = 480 on a large
    // card and 320 - 110 = 210 on a small one.
    Text& t = text(c.node(), "Title", title, {0, cardSize.y / 2 - 110}, {cardSize.x - 120, 120}, 72, Palette::navy);
    t.bold = true;
    p.setActive(false);
    return p;
}

// The node must have a "Card" child, as panel() gives it: the lookup result is dereferenced
// unchecked.
Node& card(Node& panelNode) { return *panelNode.findChild("Card"); }

Button& closesPanel(Button& button) {
    button.key = "Escape";
    button.alsoKey = "Return";
    return button;
}

}  // namespace dw::ui

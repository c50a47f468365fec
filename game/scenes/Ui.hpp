#pragma once
#include <functional>
#include <string>

#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Math.hpp"
#include "engine/Node.hpp"
#include "engine/Text.hpp"

// Small builders the scene layouts are written with. Positions and sizes are canvas units
// (1080 x 1920, origin at the centre, y up).
namespace dw::ui {

// The game's sprites by their short name ("HeartRed" -> "Sprites/HeartRed").
Sprite sprite(const std::string& name);

// A scene root holding the UI, scaled so one canvas unit maps onto the camera's view.
Node& canvas(const std::string& name = "Canvas");

Node& node(Node& parent, const std::string& name, Vec2 position, Vec2 size);
// An image; a zero size takes the sprite's own.
Image& image(Node& parent, const std::string& name, const std::string& spriteName, Vec2 position, Vec2 size = {});
Image& colorBox(Node& parent, const std::string& name, Color color, Vec2 position, Vec2 size);
// A text label showing a term of the localisation table (or a plain text, which reads as
// itself); controllers may overwrite it.
Text& text(Node& parent, const std::string& name, const std::string& content, Vec2 position, Vec2 size, float fontSize,
           Color color, TextAlign align = TextAlign::Center);
// A button bound to its handler by name; an icon name adds a centred icon child.
Button& button(Node& parent, const std::string& name, const std::string& spriteName, Vec2 position, Vec2 size,
               const std::string& handlerName, std::function<void()> handler, const std::string& iconName = "");
// The close or OK button of a panel that offers nothing else: Escape presses it, and so does
// Return, the key that presses the main button of a screen or a panel.
Button& closesPanel(Button& button);
// A button with a text label on it (the label is its first child).
Button& labelButton(Node& parent, const std::string& name, const std::string& spriteName, Vec2 position, Vec2 size,
                    const std::string& label, const std::string& handlerName, std::function<void()> handler);
// A hidden full-screen panel: a dimmed backdrop that swallows presses behind it, a rounded
// card, and a title. Content goes under the returned panel's "Card" child.
Node& panel(Node& parent, const std::string& name, const std::string& title, bool large);
// The card of a panel made by panel().
Node& card(Node& panelNode);

}  // namespace dw::ui

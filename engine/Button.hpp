#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace dw {

// A pressable control. Listeners are bound with their handler's name, so a scenario can find
// the button that runs "ShowHintBtnClick". A non-interactable button swallows presses and is
// drawn dimmed.
class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    void onClick(std::string handlerName, std::function<void()> handler);
    bool hasHandler(const std::string& handlerName) const;
    const std::vector<std::pair<std::string, std::function<void()>>>& listeners() const { return listeners_; }
    // Runs every listener in the order they were added, when interactable.
    void click();

    // Pressed state, for the pressed look.
    bool pressed = false;
    // A key that presses this button when a tap at its centre would reach it: "Escape" (and
    // Android's back key) for the screen's or its panel's way back (a back, close, OK or No
    // button), "Left" and "Right" for a pager's arrows, "Return" for a screen's main action.
    std::string key;
    // A second key for it: "Return" on a panel whose own main button is its close or OK
    // button, so that the key that opened the panel closes it too.
    std::string alsoKey;

private:
    bool interactable_ = true;
    std::vector<std::pair<std::string, std::function<void()>>> listeners_;
};

// Turns a button that a layout may have left unwired (null) on or off for taps.
inline void setInteractable(Button* button, bool interactable) {
    if (button) button->setInteractable(interactable);
}

}  // namespace dw

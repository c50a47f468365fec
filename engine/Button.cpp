#include "engine/Button.hpp"

#include "engine/Engine.hpp"

namespace dw {

void Button::onClick(std::string handlerName, std::function<void()> handler) {
    listeners_.emplace_back(std::move(handlerName), std::move(handler));
}

bool Button::hasHandler(const std::string& handlerName) const {
    for (auto& [name, fn] : listeners_)
        if (name == handlerName) return true;
    return false;
}

void Button::click() {
    if (!interactable_) return;
    // A listener may change the scene; copy so a listener that adds listeners is safe.
    auto listeners = listeners_;
    for (auto& [name, fn] : listeners) Engine::guard(name, fn);
}

}  // namespace dw

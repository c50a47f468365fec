/*
 * Turns a label's term into text, once in start() and again for every label under the scene roots
 * when retranslateAll() walks them.
 */
#include "engine/Text.hpp"

#include "engine/Engine.hpp"
#include "engine/Localization.hpp"
#include "engine/Node.hpp"

namespace dw {

void Text::start() {
    if (!term.empty()) text = Localization::instance().translate(term);
}

namespace {
// Parents before children; labels without a term keep their text.
void retranslate(Node& node) {
    for (auto& component : node.components())
        if (auto* label = dynamic_cast<Text*>(component.get()); label && !label->term.empty())
            label->text = Localization::instance().translate(label->term);
    for (int i = 0; i < node.childCount(); ++i) retranslate(*node.child(i));
}
}  // namespace

void Text::retranslateAll() {
    for (auto& root : Engine::instance().roots()) retranslate(*root);
}

}  // namespace dw

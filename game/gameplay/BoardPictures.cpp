/*
 * Reduces the load state of both pictures to one answer for the board: one unavailable picture
 * outranks one still coming, and a null node or an unnamed sprite counts as here.
 */
#include "game/gameplay/BoardPictures.hpp"

#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"

namespace dw {

BoardPictures::State BoardPictures::of(const Node* original, const Node* different) {
    State state = State::Here;
    for (const Node* picture : {original, different}) {
        const auto* image = picture ? picture->getComponent<Image>() : nullptr;
        if (!image || image->sprite.name.empty()) continue;
        if (Resources::instance().unavailable(image->sprite.name)) return State::Unavailable;
        // No return here, since the second picture may still prove unavailable.
        if (Resources::instance().arriving(image->sprite.name)) state = State::Coming;
    }
    return state;
}

}  // namespace dw

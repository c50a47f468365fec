#include "engine/Text.hpp"

#include "engine/Localization.hpp"

namespace dw {

void Text::start() {
    if (!term.empty()) text = Localization::instance().translate(term);
}

}  // namespace dw

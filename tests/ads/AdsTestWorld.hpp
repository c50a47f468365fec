#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/Node.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw::test {

// The test world with the game's sound manager, as every scene has one, and the ads tests'
// ways of reading it: the clips of the effects channel and the buttons bound to a handler.
class AdsTestWorld : public TestWorld {
public:
    explicit AdsTestWorld(Options options = {});
    explicit AdsTestWorld(RuntimePlatform runtime) : AdsTestWorld(Options{runtime, nullptr, nullptr}) {}

    // Clips started on the effects channel since the last call.
    std::vector<std::string> takeSounds();

    // The shown, interactable button bound to a handler below `root` (every root if null).
    static Button* buttonFor(const std::string& handler, Node* root = nullptr);
    // Presses that button; false when there is none to press.
    static bool click(const std::string& handler, Node* root = nullptr);

private:
    std::size_t soundsSeen_ = 0;
};

}  // namespace dw::test

#include "engine/Run.hpp"

namespace dw {

namespace {
Run* running = nullptr;
}  // namespace

Run::Run() : previous_(running) { running = this; }

Run::~Run() {
    // Newest first: a part made later may refer to one made before it. A part that asks for
    // another as it goes (a node's last words to its engine) finds it, or a new one that
    // goes in the next round.
    while (!parts_.empty()) {
        std::vector<Held> going = std::move(parts_);
        parts_.clear();
        while (!going.empty()) going.pop_back();
    }
    running = previous_;
}

Run& Run::current() {
    if (running) return *running;
    // Never freed: what is left in it at exit (nodes a test made outside a loop) would call
    // back into a run already half gone.
    static Run* outsideEveryLoop = new Run();
    return *outsideEveryLoop;
}

}  // namespace dw

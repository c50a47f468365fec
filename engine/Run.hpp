#pragma once
#include <memory>
#include <typeindex>
#include <vector>

namespace dw {

// One run of the game, from MainLoop's start to its end: what lives for that run alone hangs
// from it. The game keeps its run-wide state (the selected level, the board's flags, the
// one sound manager, ...) as parts of the run, each made the first time it is asked for and
// destroyed with the run, so a new run starts from each part's defaults with nothing to put
// back and no list of what to reset.
class Run {
public:
    // Made, a run is the current one; destroyed, there is none until the next.
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The run under way. Code that runs outside any loop (a test of one controller, a tool)
    // gets a run of its own, made at this call and replaced by the next loop's.
    static Run& current();

    // The run's one object of this kind, made (value-initialised) at the first call.
    template <class Part>
    Part& part() {
        for (Held& held : parts_)
            if (held.kind == typeid(Part)) return *static_cast<Part*>(held.object.get());
        Part* made = new Part();
        parts_.push_back({typeid(Part), Owned(made, [](void* p) { delete static_cast<Part*>(p); })});
        return *made;
    }

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Held {
        std::type_index kind;
        Owned object;
    };
    std::vector<Held> parts_;  // destroyed newest first
};

}  // namespace dw

#pragma once
#include <memory>
#include <vector>

namespace dw {

// One run of the game, from MainLoop's start to its end: what lives for that run alone hangs
// from it. The engine's own (its scene, component lists and scheduler, the UI's event state,
// the camera, the language table) and the game's run-wide state (the selected level, the
// board's flags, the one sound manager, ...) are parts of the run, each made the first time
// it is asked for and destroyed with the run, so a new run starts from each part's defaults
// with nothing to put back and no list of what to reset. Parts are the main thread's: a
// background thread is handed what it needs and never asks the run.
class Run {
public:
    // Made, a run is the current one; destroyed, the one before it is current again.
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The run under way. Code outside every loop (a test of one controller, a tool) shares
    // one run of its own, made at the first such call and kept for the process.
    static Run& current();

    // The run's one object of this kind, made (value-initialised) at the first call.
    template <class Part>
    Part& part() {
        const void* kind = kindOf<Part>();
        for (Held& held : parts_)
            if (held.kind == kind) return *static_cast<Part*>(held.object.get());
        Part* made = new Part();
        parts_.push_back({kind, Owned(made, [](void* p) { delete static_cast<Part*>(p); })});
        return *made;
    }

private:
    // One address per kind: parts are looked up every frame, a pointer compares at once.
    template <class Part>
    static const void* kindOf() {
        static const char kind = 0;
        return &kind;
    }
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Held {
        const void* kind;
        Owned object;
    };
    std::vector<Held> parts_;  // destroyed newest first
    Run* previous_ = nullptr;
};

}  // namespace dw

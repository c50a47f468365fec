#pragma once
#include <functional>
#include <string>

namespace dw {

// The game's own statics that must not leak from one run into the next in one process (a
// level chosen, a flag left set). Each is registered once, by name, with the step that puts
// it back; MainLoop runs every step when a run starts.
class RunResets {
public:
    // Registering a name again replaces its step.
    static void add(const std::string& name, std::function<void()> reset);
    static void runAll();
};

}  // namespace dw

#pragma once
#include <atomic>

namespace dw {

// Counts the game's own work running on threads of its own (a level made from a photo), so a
// run on a virtual clock can let its frames take real time while any is under way: a wait in a
// scenario then lasts long enough for the work to finish, on any machine.
class BackgroundWork {
public:
    static int running() { return count().load(std::memory_order_acquire); }

    // Held by the thread for as long as its work lasts.
    class Scope {
    public:
        Scope() { count().fetch_add(1, std::memory_order_acq_rel); }
        ~Scope() { count().fetch_sub(1, std::memory_order_acq_rel); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    static std::atomic<int>& count() {
        static std::atomic<int> value{0};
        return value;
    }
};

}  // namespace dw

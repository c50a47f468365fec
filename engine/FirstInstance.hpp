#pragma once
#include "engine/Node.hpp"

namespace dw {

// A component of which one lives for the whole run and outlives scene loads. Every scene
// layout makes one, so that any scene can be started on its own; the first to wake keeps the
// place (and what it holds: music that plays on, pending grants, a set-up SDK) and marks its
// node as surviving, and any later one takes its node away. True for the one that stays.
template <class T>
bool keepFirstInstance(T*& instance, T& self) {
    if (!instance) {
        instance = &self;
        self.node().dontDestroyOnLoad();
        return true;
    }
    if (instance == &self) return true;
    self.node().destroy();
    return false;
}

}  // namespace dw

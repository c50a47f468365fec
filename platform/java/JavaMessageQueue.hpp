#pragma once
#include <mutex>
#include <vector>

#include "engine/JavaBridge.hpp"

namespace dw {

// The messages Java sent, waiting for the main thread. Java sends from any of its threads;
// the game takes them all at once between frames.
class JavaMessageQueue {
public:
    // The one queue of the process: the native method Java calls has no way to carry a
    // pointer, and the VM (so the method) exists once per process. Never destroyed, as
    // Java threads may still send while the process exits.
    static JavaMessageQueue& instance();

    void push(JavaMessage message);
    std::vector<JavaMessage> takeAll();

private:
    std::mutex mutex_;
    std::vector<JavaMessage> messages_;
};

}  // namespace dw

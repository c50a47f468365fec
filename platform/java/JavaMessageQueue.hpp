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

    // Far more than an SDK sends between two frames; a Java side that floods the queue loses
    // the newest messages, counted, instead of the game's memory.
    static constexpr size_t maxMessages = 4096;

    void push(JavaMessage message);
    // Everything waiting, oldest first; logs how many were dropped since the last call.
    std::vector<JavaMessage> takeAll();

private:
    std::mutex mutex_;
    std::vector<JavaMessage> messages_;
    size_t dropped_ = 0;
};

}  // namespace dw

/*
 * Collects messages pushed by Java threads in a bounded list under one mutex and hands the whole
 * list to the game in one exchange. Once the list is full, a push only raises a count, which
 * takeAll reports and resets.
 */
#include "platform/java/JavaMessageQueue.hpp"

#include <string>
#include <utility>

#include "engine/Log.hpp"

namespace dw {

JavaMessageQueue& JavaMessageQueue::instance() {
    static JavaMessageQueue* queue = new JavaMessageQueue();
    return *queue;
}

void JavaMessageQueue::push(JavaMessage message) {
    std::lock_guard lock(mutex_);
    if (messages_.size() >= maxMessages) {
        ++dropped_;
        return;
    }
    messages_.push_back(std::move(message));
}

std::vector<JavaMessage> JavaMessageQueue::takeAll() {
    size_t dropped = 0;
    std::vector<JavaMessage> taken;
    {
        std::lock_guard lock(mutex_);
        // Leaving an empty list behind keeps the lock short; the logging below runs without it.
        taken = std::exchange(messages_, {});
        dropped = std::exchange(dropped_, 0);
    }
    // Logged here, on the game's thread, once per frame at most: never from the flooding side.
    if (dropped > 0) {
        Log::warning("Java bridge: dropped " + std::to_string(dropped) + " messages from Java; at most " +
                     std::to_string(maxMessages) + " wait between two frames");
    }
    return taken;
}

}  // namespace dw

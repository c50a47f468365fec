#include "platform/java/JavaMessageQueue.hpp"

#include <utility>

namespace dw {

JavaMessageQueue& JavaMessageQueue::instance() {
    static JavaMessageQueue* queue = new JavaMessageQueue();
    return *queue;
}

void JavaMessageQueue::push(JavaMessage message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<JavaMessage> JavaMessageQueue::takeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

}  // namespace dw

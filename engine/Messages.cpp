#include "engine/Messages.hpp"

#include <string_view>

#include "engine/Component.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"

namespace dw {

namespace {
Node* findActiveByName(Node* node, std::string_view name) {
    if (!node->activeSelf() || node->isDestroyed()) return nullptr;
    if (node->name() == name) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (Node* found = findActiveByName(node->child(i), name)) return found;
    return nullptr;
}
}  // namespace

bool Messages::send(const std::vector<std::unique_ptr<Node>>& roots, const std::string& nodeName,
                    const std::string& message) {
    for (auto& r : roots) {
        Node* target = findActiveByName(r.get(), nodeName);
        if (!target) continue;
        for (auto& c : target->components())
            if (c->answers(message)) return c->receive(message);
    }
    // Said once per name: a sender that repeats a wrong name must not fill the log. The names
    // remembered are bounded too, for a sender that makes up a new one every time.
    const std::string name = nodeName + "\n" + message;
    if (unansweredNames_.count(name) == 0 && unansweredNames_.size() < maxUnansweredNames) {
        unansweredNames_.insert(name);
        Log::warning("message " + Log::escape(message) + " found no receiver on " + Log::escape(nodeName));
    } else if (++unansweredOthers_ % 10000 == 1) {
        Log::warning("messages without a receiver: " + std::to_string(unansweredOthers_) + " not logged one by one");
    }
    return false;
}

}  // namespace dw

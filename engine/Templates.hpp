#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace dw {

class Node;

// Node trees made by name from a registered factory: a prefab of the game (a level card, a
// marker) built the same way wherever it is needed.
class Templates {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    // Registering a name again replaces its factory.
    void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
    // A new scene root made from the template; its components wake when it is complete.
    // Null, with a log line, when the name is not registered.
    Node* instantiate(const std::string& name) const;
    // The same tree made aside, outside every scene: nothing of it is known to the engine
    // until it is added under a node or as a root (Engine::beginAside). Empty when the
    // template is not registered.
    std::unique_ptr<Node> instantiateAside(const std::string& name) const;

private:
    const Factory* find(const std::string& name) const;
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace dw

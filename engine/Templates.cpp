/*
 * Looks up a registered factory by name and runs it between a begin and an end call on the engine,
 * which are paired even when the factory throws. One path hands the tree to the engine as a root,
 * the other gives it to the caller.
 */
#include "engine/Templates.hpp"

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"

namespace dw {

const Templates::Factory* Templates::find(const std::string& name) const {
    auto it = factories_.find(name);
    if (it != factories_.end()) return &it->second;
    Log::error("template " + name + " is not registered");
    return nullptr;
}

Node* Templates::instantiate(const std::string& name) const {
    const Factory* factory = find(name);
    if (!factory) return nullptr;
    Engine& engine = Engine::instance();
    engine.beginBuild();
    std::unique_ptr<Node> node;
    try {
        node = (*factory)();
    } catch (...) {
        // The build ends whatever happened, or no awake() would ever run again.
        engine.endBuild();
        throw;
    }
    // Taken before the move below empties node; the engine then owns the tree.
    Node* raw = node.get();
    engine.addRoot(std::move(node));
    engine.endBuild();
    return raw;
}

std::unique_ptr<Node> Templates::instantiateAside(const std::string& name) const {
    const Factory* factory = find(name);
    if (!factory) return nullptr;
    Engine& engine = Engine::instance();
    engine.beginAside();
    std::unique_ptr<Node> node;
    try {
        node = (*factory)();
    } catch (...) {
        engine.endAside();
        throw;
    }
    // The handles collected during the build travel with the tree's root; a factory that returned
    // null drops them.
    std::vector<Handle<Component>> held = engine.endAside();
    if (node) node->markMadeAside(std::move(held));
    return node;
}

}  // namespace dw

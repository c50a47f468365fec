#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

class Node;

// The registered scenes, which one is loaded, and the roots of the nodes in play. A node is
// in play when the top of its tree is one of these roots; a tree taken out, or never added,
// belongs to whoever holds it. Roots refused a place (marked for destruction before they
// joined) are kept until the engine's next sweep frees them.
class SceneTree {
public:
    using Builder = std::function<void()>;
    struct Scene {
        int index;
        std::string name;
        Builder builder;
    };

    // Registering an index again replaces its scene.
    void registerScene(int index, std::string name, Builder builder);
    const Scene* scene(int index) const;
    int activeIndex() const { return active_; }
    std::string activeName() const;
    // Scene loads since the tree was made: a change tells a new scene from the same one.
    long loads() const { return loads_; }
    void activate(int index);
    // A load asked for during a frame, carried out at its end; the last request wins.
    void requestLoad(int index) { requested_ = index; }
    bool loadRequested() const { return requested_ >= 0; }
    // The requested index, or -1, and the request forgotten.
    int takeRequest();

    Node& createRoot(std::string name);
    // The node as a root, or refused when it was marked for destruction before it joined
    // (null then).
    Node* add(std::unique_ptr<Node> node);
    // Marks the tree for destruction and keeps it until takeRefused(). Returns it.
    Node& refuse(std::unique_ptr<Node> node);
    std::unique_ptr<Node> take(const Node* node);
    int indexOf(const Node* node) const;
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    // The first node with this name (depth first over all roots), or a path below it
    // ("TopHeartObj/2"). Inactive nodes are found too.
    Node* find(std::string_view path) const;

    // The roots that go with the scene (every one not kept across loads), out of the tree.
    std::vector<std::unique_ptr<Node>> takeLeaving();
    std::vector<std::unique_ptr<Node>> takeAll();
    std::vector<std::unique_ptr<Node>> takeRefused();

    // Marked for destruction or in no scene: nothing of the node may run.
    static bool outOfPlay(const Node* node);
    // Active in the hierarchy, not marked for destruction and in a scene, in one walk up.
    static bool shownAndAlive(const Node* node);

private:
    std::vector<Scene> scenes_;
    int active_ = -1;
    long loads_ = 0;
    int requested_ = -1;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::unique_ptr<Node>> refused_;
};

}  // namespace dw

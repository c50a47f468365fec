#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

namespace dw {

// A scene node: name, tag, active flag, a transform and a UI rect, ordered children and
// components. Positions are in the parent's units; UI nodes measure in canvas units.
//
// The UI rect follows the usual anchor model: the node's rect is sizeDelta plus the part of
// the parent's rect between anchorMin and anchorMax; anchoredPosition is the pivot's offset
// from the anchor reference point. With the default centred anchors and pivot the anchored
// position is simply the local position.
class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    Handle<Node> handle() { return Handle<Node>(this, life_); }

    // Hierarchy.
    Node* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;
    Node* findChild(std::string_view name) const;  // a direct child by name
    // A path of names and child indexes below this node: "TopHeartObj/2".
    Node* findPath(std::string_view path) const;
    void setAsLastSibling();
    void setSiblingIndex(int index);
    // Adds a tree under this node. A tree that holds this node (an ancestor of it, or the
    // node itself) is refused, as is one already marked for destruction: the refusal is
    // logged and the engine keeps the tree, inert, until the frame's sweep frees it, so the
    // node handed back stays valid until then.
    Node& addChild(std::unique_ptr<Node> child);
    Node& createChild(std::string name);
    // Moves this node under another (nullptr: a scene root); keepWorld keeps its world
    // position, rotation and scale.
    void setParent(Node* newParent, bool keepWorld = true);
    std::unique_ptr<Node> detach();

    // Active state.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Transform.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Affine2 localMatrix() const;
    Affine2 worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec2 worldScale() const;
    float worldRotation() const;

    // UI rect.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max);
    Vec2 rectSize() const;
    Rect localRect() const;  // in own units, relative to the pivot

    // A group alpha multiplied into everything drawn below this node.
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component), Component::declaredCalls<T>());
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lifetime: destruction is only marked here and carried out at the frame's sweep.
    void destroy(double delaySeconds = 0);
    bool isDestroyed() const { return destroyed_; }
    void dontDestroyOnLoad();
    bool persistent() const { return persistent_; }
    // Under one of the scene's roots, or one itself: only then does anything of it run.
    bool inScene() const;

    // A tree made aside (Engine::beginAside) waits outside every scene with its components
    // unknown to the engine; adding it under a node or as a root registers the ones its
    // build held (Engine::endAside), without looking through the tree for them.
    void markMadeAside(std::vector<Handle<Component>> held) { heldWaiting_ = std::move(held); }

private:
    friend class Engine;
    friend class SceneTree;
    friend class ComponentLists;
    void attach(std::unique_ptr<Component> component, Component::Calls calls);
    Vec2 anchorReference() const;

    std::string name_;
    std::string tag_ = "Untagged";
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool sceneRoot_ = false;                      // held by the engine's list of scene roots
    std::vector<Handle<Component>> heldWaiting_;  // made aside in this tree, still to join
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    float alpha_ = 1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Shows or hides a node that a layout may have left unwired (null): nothing happens then.
inline void show(Node* node, bool shown) {
    if (node) node->setActive(shown);
}

}  // namespace dw

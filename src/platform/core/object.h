// Game objects: name, tag, layer, active flag, hierarchy, transform and attached components.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class World;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activating runs the pending onCreate of components that have not had it yet.
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents; with keepWorldPlacement the world position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorldPlacement = true);
    // Names from the root, joined by "/".
    std::string path() const;

    // Transform. Local values are relative to the parent; world values are computed.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& r) { localRotation_ = r; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    glm::mat4 localToWorld() const;

    template <class T, class... Args>
    T& add(Args&&... args);
    // First component of type T on this object (removed ones excluded).
    template <class T>
    T* get() const;
    // First component of type T on this object or its descendants, depth first, active objects only
    // below this one.
    template <class T>
    T* getInChildren() const;
    // First component of type T on this object or its nearest ancestor that has one.
    template <class T>
    T* getInParent() const;
    // The component gets no further callback from now on; it is freed at the end of the frame.
    void removeComponent(Component& component);
    template <class T>
    void removeComponent() {
        if (T* c = get<T>()) removeComponent(*c);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool survivesSceneLoads() const;
    World& world() const { return *world_; }
    Handle handle() const { return handle_; }

private:
    friend class World;
    friend Handle detail::handleOf(const GameObject&);
    explicit GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    void attach(std::unique_ptr<Component> component);
    GameObject* root();

    World* world_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool survives_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
}

template <class T>
T* GameObject::get() const {
    for (const auto& c : components_)
        if (!c->isRemoved())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getInChildren() const {
    if (T* t = get<T>()) return t;
    for (GameObject* child : children_) {
        if (child->destroyed_ || !child->activeSelf_) continue;
        if (T* t = child->getInChildren<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::getInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->get<T>()) return t;
    return nullptr;
}

}  // namespace engine

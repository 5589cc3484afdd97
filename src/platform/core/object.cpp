// Object hierarchy, transforms and component attachment.
#include "platform/core/object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/world.h"

namespace engine {

GameObject::~GameObject() = default;

// Nothing is cached: each call walks up to the root, so a change on an ancestor counts at once for
// the whole subtree.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive or destroyed ancestor only the flag changes, and the world is not told.
    // Switching off makes no call to the world either.
    if (active && activeInHierarchy()) world_->objectActivated(*this);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
    assert(parent != this);
    // Read before the links change, because these three are computed through parent_ and would
    // otherwise give the placement under the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Without this the local values stay untouched, so the object takes the same offset relative
    // to its new parent.
    if (keepWorldPlacement) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // Divides per axis: a world scale of 2 under a parent scaled by 4 gives a local scale of
        // 0.5.
        localScale_ = worldScale / parentScale;
    }
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

glm::mat4 GameObject::localToWorld() const {
    // A point is scaled first, then rotated, then moved; the parent's matrix applies after that,
    // recursively up to the root.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // The w of 1 makes the parent's translation count; the object's own rotation and scale do not
    // affect where its origin lies.
    return Vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// A per-axis product that leaves out rotations, so it cannot express the skew that a rotated child
// gets under an unevenly scaled parent.
Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void GameObject::setPosition(const Vec3& world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
}

void GameObject::setRotation(const Quat& world) {
    // Solves world = parent * local for local, hence the inverse on the left.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Taken before the move below; it stays valid because moving the unique_ptr does not move the
    // component itself.
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // Comes last, so that the component already knows its object and is in components_ when the
    // world receives it.
    world_->registerComponent(c);
}

void GameObject::removeComponent(Component& component) {
    assert(&component.object() == this);
    // Removing the same component again does nothing.
    if (component.removed_) return;
    world_->componentRemoved(component);
}

bool GameObject::survivesSceneLoads() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    // Only the root's flag decides; one set on a child has no effect while it has a parent.
    return o->survives_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool Component::isLive() const { return enabled && !removed_ && object_->activeInHierarchy(); }

namespace detail {
Handle handleOf(const GameObject& object) { return object.handle_; }
Handle handleOf(const Component& component) { return component.handle_; }
void* resolveHandle(Handle h) {
    // Checked before World::current(), so a Ref that is empty or outlives the world reads as null.
    if (h.slot == 0 || !World::exists()) return nullptr;
    return World::current().resolve(h);
}
}  // namespace detail

}  // namespace engine

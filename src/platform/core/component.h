// Components: the game's behaviour, attached to objects and called at the engine's fixed moments.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace engine {

class GameObject;
class World;

// Which callbacks a component type defines; only those are put on the world's lists.
enum Callback : std::uint32_t {
    kOnCreate = 1u << 0,
    kOnStart = 1u << 1,
    kOnFixedStep = 1u << 2,
    kOnFrame = 1u << 3,
    kOnCollisionEnter = 1u << 4,
    kOnTriggerEnter = 1u << 5,
    kOnPause = 1u << 6,
    kOnAnimate = 1u << 7,
};

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& object() const { return *object_; }
    bool enabled = true;

    virtual const char* typeName() const = 0;
    virtual std::uint32_t callbacks() const = 0;
    // Public fields, each once, by the game's names.
    virtual void listFields(Fields&) const {}
    // Public operations callable by name (buttons, scripts).
    virtual void listOperations(Operations&) {}

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFixedStep() {}
    virtual void onFrame() {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onPause(bool /*paused*/) {}
    // Engine components that advance with the animators (after every onFrame).
    virtual void onAnimate(float /*dt*/) {}

    bool isCreated() const { return created_; }
    bool isStarted() const { return started_; }
    bool isRemoved() const { return removed_; }
    // Enabled, not removed, and on an object that is active in the hierarchy.
    bool isLive() const;

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend Handle detail::handleOf(const Component&);
    GameObject* object_ = nullptr;
    Handle handle_;
    bool created_ = false;
    bool started_ = false;
    bool removed_ = false;
};

namespace detail {
// A callback counts as defined when the derived type declares its own override.
template <class T>
constexpr std::uint32_t callbackMask() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onCreate), void (Component::*)()>) m |= kOnCreate;
    if constexpr (!std::is_same_v<decltype(&T::onStart), void (Component::*)()>) m |= kOnStart;
    if constexpr (!std::is_same_v<decltype(&T::onFixedStep), void (Component::*)()>) m |= kOnFixedStep;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) m |= kOnFrame;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(GameObject&)>)
        m |= kOnCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(GameObject&)>) m |= kOnTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onPause), void (Component::*)(bool)>) m |= kOnPause;
    if constexpr (!std::is_same_v<decltype(&T::onAnimate), void (Component::*)(float)>) m |= kOnAnimate;
    return m;
}
}  // namespace detail

// Base of every concrete component: Derived names itself with `static constexpr const char* kTypeName`.
template <class Derived>
class ComponentOf : public Component {
public:
    const char* typeName() const override { return Derived::kTypeName; }
    std::uint32_t callbacks() const override { return detail::callbackMask<Derived>(); }
};

}  // namespace engine

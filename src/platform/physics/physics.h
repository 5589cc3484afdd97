// 3D physics on Bullet: bodies, box/sphere/capsule colliders with a trigger flag, enter events.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A physics body on its object. Dynamic bodies are moved by the simulation (and may still be placed
// by code: a placement made between two steps is taken over at the next step); kinematic bodies follow
// their object's transform and push dynamic bodies away.
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    static constexpr const char* kTypeName = "Rigidbody";

    float mass = 1.0f;
    float drag = 0.0f;  // each step velocity /= 1 + drag * step
    bool isKinematic = false;
    bool useGravity = true;

    void addImpulse(const Vec3& impulse);
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);

    void listFields(Fields& f) const override;
    void onCreate() override;
    ~Rigidbody() override;

    // The physics system keeps its own state behind this; impulses and velocities set by code wait in the
    // pending fields for the next step.
    struct Internal;
    Internal* internal = nullptr;
    Vec3 pendingImpulse{0.0f};
    Vec3 pendingVelocity{0.0f};
    bool hasPendingVelocity = false;
};

// Base of the collider shapes. A collider belongs to the body on its object or nearest ancestor; one
// without a body is static (it still follows its object's transform). The solid colliders on a body's own
// object are its shape; triggers, and colliders on objects below the body, follow their object and count
// as on that body for enter events. Events go to the objects that hold the two colliders. Size, radius,
// height and center are scaled by the object's world scale.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};

    ~Collider() override;
    struct Internal;
    Internal* internal = nullptr;

protected:
    void listColliderFields(Fields& f) const;
    void registerWithPhysics();
};

class BoxCollider : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    const char* typeName() const override { return kTypeName; }
    std::uint32_t callbacks() const override { return detail::callbackMask<BoxCollider>(); }
    Vec3 size{1.0f};
    void listFields(Fields& f) const override;
    void onCreate() override;
};

class SphereCollider : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    const char* typeName() const override { return kTypeName; }
    std::uint32_t callbacks() const override { return detail::callbackMask<SphereCollider>(); }
    float radius = 0.5f;
    void listFields(Fields& f) const override;
    void onCreate() override;
};

// A capsule along the object's y axis.
class CapsuleCollider : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    const char* typeName() const override { return kTypeName; }
    std::uint32_t callbacks() const override { return detail::callbackMask<CapsuleCollider>(); }
    float radius = 0.5f;
    float height = 2.0f;  // total, caps included
    void listFields(Fields& f) const override;
    void onCreate() override;
};

namespace physics {
Vec3 gravity();
void setGravity(const Vec3& g);
}  // namespace physics

}  // namespace engine

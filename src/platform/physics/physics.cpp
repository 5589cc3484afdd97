// Bodies and colliders as components: their fields, and handing themselves to the world's physics system.
#include "platform/physics/physics.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace engine {

namespace {

Vec3 worldGravity{0.0f, -9.81f, 0.0f};

// At shutdown the world frees its physics system before the objects, and the system clears every
// component's link on its way out; this only checks that the link still leads somewhere.
bool systemStillThere(const void* internal, const PhysicsSystem* system) {
    return internal && World::exists() && World::current().physics() == system;
}

}  // namespace

namespace physics {
Vec3 gravity() { return worldGravity; }
void setGravity(const Vec3& g) { worldGravity = g; }
}  // namespace physics

// --- Rigidbody -----------------------------------------------------------------------------

void Rigidbody::onCreate() {
    if (PhysicsSystem* system = PhysicsSystem::of(object().world())) system->add(*this);
}

Rigidbody::~Rigidbody() {
    if (internal && systemStillThere(internal, internal->system)) internal->system->remove(internal);
}

// Impulses and velocities wait for the next step, which is also when a new body enters the simulation.
void Rigidbody::addImpulse(const Vec3& impulse) { pendingImpulse += impulse; }

void Rigidbody::setVelocity(const Vec3& velocity) {
    pendingVelocity = velocity;
    hasPendingVelocity = true;
}

Vec3 Rigidbody::velocity() const {
    if (hasPendingVelocity) return pendingVelocity;
    if (!internal || !internal->entry.inWorld) return Vec3(0.0f);
    const btVector3& v = internal->entry.collisionObject->getLinearVelocity();
    return Vec3(v.x(), v.y(), v.z());
}

void Rigidbody::listFields(Fields& f) const {
    f.add("drag", drag);
    f.add("kinematic", isKinematic);
    f.add("mass", mass);
    f.add("useGravity", useGravity);
}

// --- colliders -----------------------------------------------------------------------------

Collider::~Collider() {
    if (internal && systemStillThere(internal, internal->system)) internal->system->remove(internal);
}

void Collider::listColliderFields(Fields& f) const {
    f.add("trigger", isTrigger);
    f.add("center", center);
}

void Collider::registerWithPhysics() {
    ShapeKey::Kind kind = ShapeKey::Kind::Box;
    if (dynamic_cast<const SphereCollider*>(this)) kind = ShapeKey::Kind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(this)) kind = ShapeKey::Kind::Capsule;
    if (PhysicsSystem* system = PhysicsSystem::of(object().world())) system->add(*this, kind);
}

void BoxCollider::listFields(Fields& f) const {
    listColliderFields(f);
    f.add("size", size);
}
void BoxCollider::onCreate() { registerWithPhysics(); }

void SphereCollider::listFields(Fields& f) const {
    listColliderFields(f);
    f.add("radius", radius);
}
void SphereCollider::onCreate() { registerWithPhysics(); }

void CapsuleCollider::listFields(Fields& f) const {
    listColliderFields(f);
    f.add("radius", radius);
    f.add("height", height);
}
void CapsuleCollider::onCreate() { registerWithPhysics(); }

}  // namespace engine

// The fixed step of physics: objects into Bullet, one simulation step, transforms back, enter events out.
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_memory.h"

namespace engine {

namespace {

// A contact point this close (or penetrating) counts as touching; Bullet keeps points a little apart too.
constexpr btScalar kTouchingDistance = 0.01f;
// Room made at the start for touching pairs and their events, and for the colliders of one body.
constexpr std::size_t kPairsRoom = 256;
constexpr std::size_t kPartsRoom = 4;
// Bullet makes a body of mass 0 static; a dynamic body keeps at least this much.
constexpr float kSmallestMass = 1e-7f;

btVector3 toBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion toBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 fromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat fromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

PhysicsEntry* entryOf(const btCollisionObject* object) { return static_cast<PhysicsEntry*>(object->getUserPointer()); }

ShapeKey keyOf(const Collider& collider, ShapeKey::Kind kind) {
    const Vec3 scale = collider.object().lossyScale();
    const Vec3 size = glm::abs(scale);
    ShapeKey key;
    key.kind = kind;
    key.center = collider.center * scale;
    switch (kind) {
        case ShapeKey::Kind::Box: key.dimensions = static_cast<const BoxCollider&>(collider).size * size; break;
        case ShapeKey::Kind::Sphere:
            key.dimensions.x = static_cast<const SphereCollider&>(collider).radius * std::max({size.x, size.y, size.z});
            break;
        case ShapeKey::Kind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            key.dimensions.x = capsule.radius * std::max(size.x, size.z);
            key.dimensions.y = capsule.height * size.y;
            break;
        }
    }
    return key;
}

bool sameShape(const ShapeKey& a, const ShapeKey& b) { return a.kind == b.kind && a.dimensions == b.dimensions; }

std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key) {
    switch (key.kind) {
        case ShapeKey::Kind::Box:
            // btBoxShape shrinks its margin for thin boxes by itself.
            return std::make_unique<btBoxShape>(toBullet(glm::abs(key.dimensions) * 0.5f));
        case ShapeKey::Kind::Sphere: return std::make_unique<btSphereShape>(std::abs(key.dimensions.x));
        case ShapeKey::Kind::Capsule: {
            const float radius = std::abs(key.dimensions.x);
            // Our height counts the caps; Bullet's is the straight part between them.
            const float straight = std::max(0.0f, std::abs(key.dimensions.y) - 2.0f * radius);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return nullptr;
}

std::unique_ptr<btRigidBody> makeCollisionObject(PhysicsEntry& entry, btCollisionShape* shape) {
    auto object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape));
    object->setUserPointer(&entry);
    // A sleeping pair stops producing contacts, and then an enter could be missed.
    object->forceActivationState(DISABLE_DEACTIVATION);
    // Each body gets its own gravity every step (useGravity), so the world's must not overwrite it.
    object->setFlags(object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    return object;
}

void setFlag(btCollisionObject& object, int flag, bool on) {
    const int flags = object.getCollisionFlags();
    object.setCollisionFlags(on ? (flags | flag) : (flags & ~flag));
}

// The nearest body on the object or an ancestor, if it takes part in the simulation.
Rigidbody::Internal* owningBody(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (Rigidbody* body = o->get<Rigidbody>()) return body->internal && body->isLive() ? body->internal : nullptr;
    }
    return nullptr;
}

}  // namespace

// Every pair the enter rules can need, and nothing else: not two bodiless colliders (static scenery never
// reports), not two parts of the same body, not a body that has no solid collider to touch with.
bool PhysicsSystem::EnterRulesFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                              btBroadphaseProxy* proxy1) const {
    const PhysicsEntry* a = entryOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsEntry* b = entryOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a->hasShape || !b->hasShape) return false;
    if (!a->owner && !b->owner) return false;
    return a->owner != b->owner;
}

PhysicsSystem::RecycledMemory::RecycledMemory() { physics_memory::install(); }

// Bullet's pools of contact manifolds and pair algorithms, made (and every page of them written) when
// the system is. Its defaults hold 4096 of each, over 4 MB; a scene of ours has a few dozen pairs at a
// time. Past a pool's size Bullet takes further ones from the recycler.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

PhysicsSystem::PhysicsSystem(World& world)
    : configuration_(poolSizes()),
      dispatcher_(&configuration_),
      world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
      owningWorld_(world) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(toBullet(physics::gravity()));
    // Room for a busy scene's touching pairs and events, so that steps do not grow the lists.
    pairs_.reserve(kPairsRoom);
    previousKeys_.reserve(kPairsRoom);
    currentKeys_.reserve(kPairsRoom);
    events_.reserve(kPairsRoom);
    sending_.reserve(kPairsRoom);
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& body : bodies_) {
        removeFromWorld(body->entry);
        body->component->internal = nullptr;
    }
    for (auto& collider : colliders_) {
        removeFromWorld(collider->entry);
        collider->component->internal = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::of(World& world) {
    if (FixedStepSystem* installed = world.physics()) {
        auto* system = dynamic_cast<PhysicsSystem*>(installed);
        if (!system) log::error("physics: the world steps another system; this body or collider is not simulated");
        return system;
    }
    auto owned = std::make_unique<PhysicsSystem>(world);
    PhysicsSystem* system = owned.get();
    world.setPhysics(std::move(owned));
    return system;
}

// --- registration --------------------------------------------------------------------------

void PhysicsSystem::add(Rigidbody& body) {
    auto record = std::make_unique<Rigidbody::Internal>();
    record->system = this;
    record->component = &body;
    record->entry.id = nextId();
    record->entry.object = &body.object();
    // A body's first step in the simulation (a pooled copy's first trip) builds its compound in these.
    record->parts.reserve(kPartsRoom);
    record->builtParts.reserve(kPartsRoom);
    record->childShapes.reserve(kPartsRoom);
    record->spareChildShapes.reserve(kPartsRoom);
    body.internal = record.get();
    bodies_.push_back(std::move(record));
}

void PhysicsSystem::add(Collider& collider, ShapeKey::Kind kind) {
    auto record = std::make_unique<Collider::Internal>();
    record->system = this;
    record->component = &collider;
    record->kind = kind;
    record->entry.id = nextId();
    record->entry.object = &collider.object();
    collider.internal = record.get();
    colliders_.push_back(std::move(record));
}

void PhysicsSystem::remove(Rigidbody::Internal* body) {
    removeFromWorld(body->entry);
    forgetPairsOf(body->entry);
    // Colliders that belonged to it must be filtered again against their new owner.
    for (auto& collider : colliders_) {
        if (collider->entry.owner != body) continue;
        removeFromWorld(collider->entry);
        collider->entry.owner = nullptr;
    }
    body->component->internal = nullptr;
    std::erase_if(bodies_, [&](const auto& b) { return b.get() == body; });
}

void PhysicsSystem::remove(Collider::Internal* collider) {
    removeFromWorld(collider->entry);
    forgetPairsOf(collider->entry);
    collider->component->internal = nullptr;
    std::erase_if(colliders_, [&](const auto& c) { return c.get() == collider; });
}

void PhysicsSystem::forget(GameObject& object) {
    for (std::size_t i = bodies_.size(); i-- > 0;)
        if (bodies_[i]->entry.object == &object) remove(bodies_[i].get());
    for (std::size_t i = colliders_.size(); i-- > 0;)
        if (colliders_[i]->entry.object == &object) remove(colliders_[i].get());
}

void PhysicsSystem::forgetPairsOf(const PhysicsEntry& entry) {
    const std::uint64_t id = entry.id;
    std::erase_if(previousKeys_, [id](std::uint64_t key) { return (key >> 32) == id || (key & 0xffffffffu) == id; });
}

void PhysicsSystem::addToWorld(PhysicsEntry& entry) {
    if (entry.inWorld) return;
    world_.addRigidBody(entry.collisionObject.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    entry.inWorld = true;
}

void PhysicsSystem::removeFromWorld(PhysicsEntry& entry) {
    if (!entry.inWorld) return;
    world_.removeRigidBody(entry.collisionObject.get());
    entry.inWorld = false;
}

// --- the step ------------------------------------------------------------------------------

void PhysicsSystem::step(float seconds) {
    syncColliders();
    syncBodies(seconds);
    for (auto& body : bodies_) body->parts.clear();
    world_.stepSimulation(seconds, 0);
    writeBack();
    collectPairs();
    sendEvents();
}

void PhysicsSystem::syncColliders() {
    for (auto& record : colliders_) {
        Collider::Internal& c = *record;
        const Collider& collider = *c.component;
        c.body = nullptr;
        c.partOfBody = false;
        if (collider.isLive()) {
            c.body = owningBody(collider.object());
            c.key = keyOf(collider, c.kind);
            c.partOfBody = c.body && &c.body->component->object() == &collider.object() && !collider.isTrigger;
            if (c.partOfBody) c.body->parts.push_back(&c);
        }
        syncFreeCollider(c);
    }
}

// A collider with a collision object of its own: a trigger, a collider below its body, or a bodiless
// one. It is kinematic, so Bullet derives its velocity from how far we moved it.
void PhysicsSystem::syncFreeCollider(Collider::Internal& c) {
    PhysicsEntry& e = c.entry;
    const Collider& collider = *c.component;
    if (!collider.isLive() || c.partOfBody) {
        removeFromWorld(e);
        return;
    }
    const bool shapeChanged = !c.hasBuiltShape || !sameShape(c.builtKey, c.key);
    if (shapeChanged || e.owner != c.body) removeFromWorld(e);
    if (shapeChanged) {
        auto shape = makeShape(c.key);
        if (!e.collisionObject) {
            e.collisionObject = makeCollisionObject(e, shape.get());
            setFlag(*e.collisionObject, btCollisionObject::CF_KINEMATIC_OBJECT, true);
        } else {
            e.collisionObject->setCollisionShape(shape.get());
        }
        e.shape = std::move(shape);
        c.builtKey = c.key;
        c.hasBuiltShape = true;
    }
    e.owner = c.body;
    e.ownerIsDynamic = c.body && !c.body->component->isKinematic;
    e.isTrigger = collider.isTrigger;
    e.hasShape = true;
    setFlag(*e.collisionObject, btCollisionObject::CF_NO_CONTACT_RESPONSE, collider.isTrigger);

    const GameObject& object = collider.object();
    const Quat rotation = object.rotation();
    const btTransform placement(toBullet(rotation), toBullet(object.position() + rotation * c.key.center));
    e.collisionObject->setWorldTransform(placement);
    if (!e.inWorld) {
        // Just arrived (or rebuilt): no made-up velocity from where it was before.
        e.collisionObject->setInterpolationWorldTransform(placement);
        addToWorld(e);
    }
}

void PhysicsSystem::syncBodies(float seconds) {
    for (auto& body : bodies_) syncBody(*body, seconds);
}

void PhysicsSystem::rebuildCompound(Rigidbody::Internal& b) {
    PhysicsEntry& e = b.entry;
    std::vector<std::unique_ptr<btCollisionShape>>& children = b.spareChildShapes;
    children.clear();
    std::unique_ptr<btCollisionShape> shape;
    b.builtParts.clear();
    if (b.parts.empty()) {
        // Bullet needs a shape; the filter keeps this one from touching anything.
        shape = std::make_unique<btSphereShape>(0.5f);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (const Collider::Internal* part : b.parts) {
            auto child = makeShape(part->key);
            btTransform local;
            local.setIdentity();
            local.setOrigin(toBullet(part->key.center));
            compound->addChildShape(local, child.get());
            children.push_back(std::move(child));
            b.builtParts.push_back(part->key);
        }
        shape = std::move(compound);
    }
    if (!e.collisionObject) {
        e.collisionObject = makeCollisionObject(e, shape.get());
    } else {
        e.collisionObject->setCollisionShape(shape.get());
    }
    e.shape = std::move(shape);
    // The old children go once nothing uses them; both lists keep their room.
    b.childShapes.swap(children);
    children.clear();
    e.hasShape = !b.parts.empty();
}

void PhysicsSystem::syncBody(Rigidbody::Internal& b, float seconds) {
    PhysicsEntry& e = b.entry;
    Rigidbody& body = *b.component;
    if (!body.isLive()) {
        removeFromWorld(e);
        b.simulating = false;
        return;
    }
    const bool kinematic = body.isKinematic;
    const float mass = std::max(body.mass, kSmallestMass);
    bool partsChanged = !e.collisionObject || b.parts.size() != b.builtParts.size();
    for (std::size_t i = 0; !partsChanged && i < b.parts.size(); ++i)
        partsChanged = !(b.parts[i]->key == b.builtParts[i]);
    const bool modeChanged = e.collisionObject && kinematic != b.builtKinematic;
    if (partsChanged || modeChanged) removeFromWorld(e);
    if (partsChanged) rebuildCompound(b);

    btRigidBody& rb = *e.collisionObject;
    if (partsChanged || modeChanged || mass != b.builtMass) {
        if (kinematic) {
            rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        } else {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
            rb.setMassProps(mass, inertia);
        }
        setFlag(rb, btCollisionObject::CF_KINEMATIC_OBJECT, kinematic);
        rb.updateInertiaTensor();
        b.builtKinematic = kinematic;
        b.builtMass = mass;
    }
    if (modeChanged) {
        // Our kinematic bodies are moved by placing their object, which gives them no velocity to keep.
        rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    e.owner = &b;
    e.ownerIsDynamic = !kinematic;
    e.isTrigger = false;

    const GameObject& object = body.object();
    const Vec3 position = object.position();
    const Quat rotation = object.rotation();
    const btTransform placement(toBullet(rotation), toBullet(position));
    if (!e.inWorld) {
        rb.setWorldTransform(placement);
        rb.setInterpolationWorldTransform(placement);
        if (!b.simulating) {
            rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        addToWorld(e);
    } else if (kinematic) {
        rb.setWorldTransform(placement);
    } else if (position != b.writtenPosition || rotation != b.writtenRotation) {
        // Code placed the object since the last step: the placement wins over the simulation.
        rb.setWorldTransform(placement);
        rb.setInterpolationWorldTransform(placement);
    }
    b.simulating = true;
    b.writtenPosition = position;
    b.writtenRotation = rotation;

    if (kinematic) {
        // Code moves kinematic bodies by placing them; pushes and set velocities have nothing to act on.
        body.hasPendingVelocity = false;
        body.pendingImpulse = Vec3(0.0f);
        return;
    }
    if (body.hasPendingVelocity) {
        rb.setLinearVelocity(toBullet(body.pendingVelocity));
        body.hasPendingVelocity = false;
    }
    if (body.pendingImpulse != Vec3(0.0f)) {
        rb.applyCentralImpulse(toBullet(body.pendingImpulse));
        body.pendingImpulse = Vec3(0.0f);
    }
    rb.setGravity(body.useGravity ? toBullet(physics::gravity()) : btVector3(0.0f, 0.0f, 0.0f));
    // Drag the way game engines usually mean it: v /= 1 + drag * dt every step. Bullet's own damping
    // is a fraction per second capped at 1, which cannot express a drag of 3.
    if (body.drag > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + body.drag * seconds));
}

void PhysicsSystem::writeBack() {
    for (auto& record : bodies_) {
        Rigidbody::Internal& b = *record;
        if (!b.entry.inWorld || b.builtKinematic) continue;
        const btTransform& t = b.entry.collisionObject->getWorldTransform();
        GameObject& object = *b.entry.object;
        object.setPosition(fromBullet(t.getOrigin()));
        object.setRotation(fromBullet(t.getRotation()));
        // Read back what the object holds, so that rounding through a parent is not taken for a placement.
        b.writtenPosition = object.position();
        b.writtenRotation = object.rotation();
    }
}

void PhysicsSystem::collectPairs() {
    pairs_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int j = 0; j < manifold->getNumContacts() && !touching; ++j)
            touching = manifold->getContactPoint(j).getDistance() <= kTouchingDistance;
        if (!touching) continue;
        const PhysicsEntry* a = entryOf(manifold->getBody0());
        const PhysicsEntry* b = entryOf(manifold->getBody1());
        if (a->id > b->id) std::swap(a, b);
        pairs_.push_back({(static_cast<std::uint64_t>(a->id) << 32) | b->id, a, b});
    }
    std::sort(pairs_.begin(), pairs_.end());

    currentKeys_.clear();
    for (const Pair& pair : pairs_) {
        // A compound body has a manifold per child shape touched.
        if (!currentKeys_.empty() && currentKeys_.back() == pair.key) continue;
        currentKeys_.push_back(pair.key);
        if (std::binary_search(previousKeys_.begin(), previousKeys_.end(), pair.key)) continue;
        const PhysicsEntry& a = *pair.a;
        const PhysicsEntry& b = *pair.b;
        if (a.isTrigger || b.isTrigger) {
            if (a.owner || b.owner) events_.push_back({a.object->handle(), b.object->handle(), true});
        } else if (a.ownerIsDynamic || b.ownerIsDynamic) {
            events_.push_back({a.object->handle(), b.object->handle(), false});
        }
    }
    previousKeys_.swap(currentKeys_);
}

void PhysicsSystem::sendEvents() {
    if (events_.empty()) return;
    sending_.swap(events_);
    for (const Event& event : sending_) {
        // A handler of an earlier event may have destroyed either object.
        auto* a = static_cast<GameObject*>(owningWorld_.resolve(event.a));
        auto* b = static_cast<GameObject*>(owningWorld_.resolve(event.b));
        if (!a || !b) continue;
        if (event.trigger) {
            owningWorld_.sendTriggerEnter(*a, *b);
        } else {
            owningWorld_.sendCollisionEnter(*a, *b);
        }
    }
    sending_.clear();
}

}  // namespace engine

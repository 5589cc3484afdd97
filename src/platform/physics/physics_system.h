// The Bullet side of physics: one collision object per body or free collider, synced every fixed step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace engine {

class PhysicsSystem;

// What a collider's shape is, already scaled by its object's world scale; compared every step so that
// a shape is only rebuilt when a size, a scale or the centre really changed.
struct ShapeKey {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 dimensions{0.0f};  // box: full size; sphere: radius in x; capsule: radius in x, total height in y
    Vec3 center{0.0f};      // offset from the object's origin, in the object's rotated frame
    bool operator==(const ShapeKey&) const = default;
};

// One Bullet collision object and what the enter rules need to know about it. A Rigidbody has one (its
// solid colliders on the same object form its compound shape); any other collider that is not part of a
// body's compound (a trigger, a collider on a child of a body, a bodiless collider) has its own and is
// placed from its object's transform every step.
struct PhysicsEntry {
    std::uint32_t id = 0;
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> collisionObject;
    std::unique_ptr<btCollisionShape> shape;
    bool inWorld = false;
    // Decided at each sync, read by the broadphase filter and the enter rules.
    const Rigidbody::Internal* owner = nullptr;  // the body it belongs to; none for a bodiless collider
    bool ownerIsDynamic = false;
    bool isTrigger = false;
    bool hasShape = true;  // a body without solid colliders keeps a placeholder that touches nothing
};

struct Rigidbody::Internal {
    PhysicsSystem* system = nullptr;
    Rigidbody* component = nullptr;
    PhysicsEntry entry;
    // The solid colliders of this object making up the compound, rebuilt when their keys change.
    std::vector<const Collider::Internal*> parts;
    std::vector<ShapeKey> builtParts;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<std::unique_ptr<btCollisionShape>> spareChildShapes;  // where the next rebuild is made
    bool builtKinematic = false;
    // False while the body is out of the simulation; coming back it starts at rest where its object is.
    bool simulating = false;
    float builtMass = 0.0f;
    // The placement this system last wrote to a dynamic body's object, to tell code placements apart.
    Vec3 writtenPosition{0.0f};
    Quat writtenRotation = identityRotation();
};

struct Collider::Internal {
    PhysicsSystem* system = nullptr;
    Collider* component = nullptr;
    ShapeKey::Kind kind = ShapeKey::Kind::Box;
    // Its own collision object, used unless it is part of a body's compound.
    PhysicsEntry entry;
    ShapeKey builtKey;
    bool hasBuiltShape = false;
    // Decided at each sync.
    ShapeKey key;
    Rigidbody::Internal* body = nullptr;  // the live body it belongs to
    bool partOfBody = false;
};

class PhysicsSystem : public FixedStepSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    void step(float seconds) override;
    void forget(GameObject& object) override;

    // The system of this world, installed the first time a body or collider asks for it; none when the
    // world already has a fixed-step system of another kind.
    static PhysicsSystem* of(World& world);

    void add(Rigidbody& body);
    void add(Collider& collider, ShapeKey::Kind kind);
    void remove(Rigidbody::Internal* body);
    void remove(Collider::Internal* collider);

private:
    struct Pair {
        std::uint64_t key;
        const PhysicsEntry* a;
        const PhysicsEntry* b;
        bool operator<(const Pair& other) const { return key < other.key; }
    };
    struct Event {
        Handle a;
        Handle b;
        bool trigger;
    };

    void syncColliders();
    void syncBodies(float seconds);
    void syncFreeCollider(Collider::Internal& c);
    void syncBody(Rigidbody::Internal& b, float seconds);
    void rebuildCompound(Rigidbody::Internal& b);
    void addToWorld(PhysicsEntry& entry);
    void removeFromWorld(PhysicsEntry& entry);
    void writeBack();
    void collectPairs();
    void sendEvents();
    void forgetPairsOf(const PhysicsEntry& entry);
    std::uint32_t nextId() { return nextEntryId_++; }

    // First of all: Bullet's allocations go to the recycler before any Bullet object is made.
    struct RecycledMemory {
        RecycledMemory();
    };
    RecycledMemory recycledMemory_;
    // Declared before the Bullet objects so that it outlives the pair cache that calls it.
    struct EnterRulesFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };
    EnterRulesFilter filter_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;

    World& owningWorld_;
    std::vector<std::unique_ptr<Rigidbody::Internal>> bodies_;
    std::vector<std::unique_ptr<Collider::Internal>> colliders_;
    std::uint32_t nextEntryId_ = 1;

    // Touching pairs, sorted by key: this step's and the previous step's.
    std::vector<Pair> pairs_;
    std::vector<std::uint64_t> previousKeys_;
    std::vector<std::uint64_t> currentKeys_;
    std::vector<Event> events_;
    std::vector<Event> sending_;
};

}  // namespace engine

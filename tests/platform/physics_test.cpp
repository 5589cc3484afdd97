// Physics: bodies falling and resting, code-driven movers, and when trigger and collision enters are sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

// Points at the running test's list. Components are added by type without arguments, so they reach
// the list through this global. It is null outside SetUp and TearDown, and a handler that records
// then would dereference null.
std::vector<std::string>* enters = nullptr;

// Records every enter it receives as "self trigger other" or "self collision other".
class EnterProbe : public ComponentOf<EnterProbe> {
public:
    static constexpr const char* kTypeName = "EnterProbe";
    void onTriggerEnter(GameObject& other) override { record("trigger", other); }
    void onCollisionEnter(GameObject& other) override { record("collision", other); }

private:
    // Each side writes the contact from its own view, so one contact between two probes gives two
    // lines. The tests that compare whole lists sort them first, which leaves the order of
    // delivery open.
    void record(const char* kind, GameObject& other) {
        enters->push_back(object().name() + " " + kind + " " + other.name());
    }
};

// Places its object a little further along x every fixed step, as the game moves runners and defenders.
class Mover : public ComponentOf<Mover> {
public:
    static constexpr const char* kTypeName = "Mover";
    float stepX = 0.1f;
    // An upper limit on x, so the mover only works towards larger x: an object that starts beyond
    // stopX is put back to it on the first step.
    float stopX = 0.0f;
    // Starts from the current position, so a push from physics is kept and built upon until stopX
    // caps it.
    void onFixedStep() override {
        Vec3 p = object().position();
        p.x = std::min(p.x + stepX, stopX);
        object().setPosition(p);
    }
};

// Destroys its own object at the first enter it receives.
class DestroyOnEnter : public ComponentOf<DestroyOnEnter> {
public:
    static constexpr const char* kTypeName = "DestroyOnEnter";
    void onTriggerEnter(GameObject&) override { destroySelf(); }
    void onCollisionEnter(GameObject&) override { destroySelf(); }

private:
    void destroySelf() {
        // A second enter can arrive in the same step, after the object was marked destroyed. This
        // check keeps the line and the destroy call to one each.
        if (object().isDestroyed()) return;
        enters->push_back(object().name() + " destroyed");
        scene::destroy(object());
    }
};

// Each call hands over exactly one fixed step of time, so the step counts in the tests convert
// directly to simulated time: 50 steps are one second.
void runSteps(World& world, int steps) {
    for (int i = 0; i < steps; ++i) world.runFrame(time::kFixedStep);
}

// Adds no body: the result is a bodiless collider until addBody is called on it. The reference is
// to an object owned by the world and must not be used after that world is gone.
GameObject& makeBox(World& world, const char* name, const Vec3& position, const Vec3& size, bool trigger) {
    GameObject& o = world.create(name);
    o.setPosition(position);
    auto& box = o.add<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    o.add<EnterProbe>();
    return o;
}

Rigidbody& addBody(GameObject& o, bool kinematic, bool useGravity = true) {
    auto& body = o.add<Rigidbody>();
    body.isKinematic = kinematic;
    body.useGravity = useGravity;
    return body;
}

class PhysicsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so seen starts empty. Each World is a local
    // of the test body and is gone before TearDown clears the pointer.
    void SetUp() override {
        log::setEchoToStandardError(false);
        enters = &seen;
    }
    void TearDown() override { enters = nullptr; }
    std::vector<std::string> seen;
};

TEST_F(PhysicsTest, FallingBoxRestsOnScaledStaticBoxAndReportsOneCollision) {
    World world;
    // A unit box scaled to a slab two high; its centre offset is scaled too, so the top is at y = 0.5.
    GameObject& ground = world.create("ground");
    ground.setLocalScale(Vec3(10.0f, 2.0f, 10.0f));
    auto& slab = ground.add<BoxCollider>();
    // Scaled by 2, the offset puts the centre at y = -0.5; the slab's half height of 1 then brings
    // the top to 0.5.
    slab.center = Vec3(0.0f, -0.25f, 0.0f);
    ground.add<EnterProbe>();
    GameObject& box = makeBox(world, "box", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), false);
    Rigidbody& body = addBody(box, false);

    // Ten steps are 0.2 s, a fall of about 0.2. The gap from the box's underside at 2.5 to the
    // slab at 0.5 is 2, so no contact is possible yet.
    runSteps(world, 10);
    EXPECT_LT(box.position().y, 3.0f) << "gravity moves a dynamic body";
    EXPECT_TRUE(seen.empty());

    // Falling 2 units takes about 0.64 s, or 32 steps, so the rest of the 150 steps is time to
    // settle. The box's half height of 0.5 on a top at 0.5 gives the resting y of 1.
    runSteps(world, 140);
    EXPECT_NEAR(box.position().y, 1.0f, 0.05f);
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.05f);
    std::sort(seen.begin(), seen.end());
    // One line per side for the whole run: neither lying on the slab nor settling may send a
    // second enter.
    EXPECT_EQ(seen, (std::vector<std::string>{"box collision ground", "ground collision box"}));
}

TEST_F(PhysicsTest, GravityOnlyPullsBodiesThatUseIt) {
    struct Case {
        bool useGravity;
        bool kinematic;
        bool falls;
    };
    // The last case shows that kinematic wins over useGravity.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "useGravity " << c.useGravity << " kinematic " << c.kinematic);
        World world;
        GameObject& o = world.create("body");
        o.setPosition(Vec3(1.0f, 5.0f, 2.0f));
        o.add<SphereCollider>();
        addBody(o, c.kinematic, c.useGravity);
        runSteps(world, 50);
        // The tolerance of 0.2 leaves room for stepwise integration: updating speed before
        // position gives about 5.0 after 50 steps instead of 4.9.
        if (c.falls) {
            // One second of free fall: about 4.9 down.
            EXPECT_NEAR(o.position().y, 5.0f - 4.9f, 0.2f);
        } else {
            // Compared exactly, since a body that nothing pulls must not drift even by rounding.
            EXPECT_EQ(o.position(), Vec3(1.0f, 5.0f, 2.0f));
        }
        EXPECT_FLOAT_EQ(o.position().x, 1.0f);
    }
}

// One object moved along x by code into another at rest; which enters reach which object.
TEST_F(PhysicsTest, EnterRulesForMoverAndTarget) {
    enum class Body { None, Kinematic, Dynamic };
    struct Side {
        Body body;
        bool trigger;
        // Puts the collider and the probe on a child while the body stays on the root. The child
        // gets the root's name, so the expected lines read the same either way.
        bool colliderOnChild = false;
    };
    struct Case {
        const char* name;
        Side mover;
        Side target;
        std::vector<std::string> expected;  // sorted
    };
    // The pattern behind the table: a pair reports only if at least one side has a body, and then
    // only if one side is a trigger or one body is dynamic. A trigger on either side makes it a
    // trigger enter for both, never a collision.
    const std::vector<Case> cases = {
        {"runner hits defender",
         {Body::Kinematic, false},
         {Body::Dynamic, false},
         {"mover collision target", "target collision mover"}},
        {"defender walks into bodiless trigger",
         {Body::Dynamic, false},
         {Body::None, true},
         {"mover trigger target", "target trigger mover"}},
        {"trigger child of kinematic body meets dynamic body",
         {Body::Kinematic, true, true},
         {Body::Dynamic, false},
         {"mover trigger target", "target trigger mover"}},
        {"kinematic trigger enters bodiless trigger volume",
         {Body::Kinematic, true},
         {Body::None, true},
         {"mover trigger target", "target trigger mover"}},
        {"kinematic solid enters bodiless trigger",
         {Body::Kinematic, false},
         {Body::None, true},
         {"mover trigger target", "target trigger mover"}},
        {"kinematic trigger meets kinematic solid",
         {Body::Kinematic, true},
         {Body::Kinematic, false},
         {"mover trigger target", "target trigger mover"}},
        {"kinematic solid meets bodiless solid", {Body::Kinematic, false}, {Body::None, false}, {}},
        {"bodiless trigger meets bodiless solid", {Body::None, true}, {Body::None, false}, {}},
        {"bodiless solids overlap", {Body::None, false}, {Body::None, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the list has to be emptied by hand; the world is new for
        // each case.
        seen.clear();
        World world;
        auto build = [&](const char* name, const Side& side, float x) -> GameObject& {
            GameObject& root = world.create(name);
            root.setPosition(Vec3(x, 0.0f, 0.0f));
            // Gravity is off so that a dynamic side does not fall away before the two meet.
            if (side.body != Body::None) addBody(root, side.body == Body::Kinematic, false);
            GameObject& holder = side.colliderOnChild ? world.create(name, &root) : root;
            holder.add<BoxCollider>().isTrigger = side.trigger;
            holder.add<EnterProbe>();
            // The root is returned even when the collider sits on the child, so Mover moves the
            // parent and the child has to follow it.
            return root;
        };
        GameObject& mover = build("mover", c.mover, -3.0f);
        auto& move = mover.add<Mover>();
        // Unit boxes touch when their centres are 1 apart, so the mover coming from -3 makes
        // contact at about -1, after 20 steps, and would stop with an overlap of 0.7.
        move.stopX = -0.3f;
        build("target", c.target, 0.0f);
        // About 27 steps to reach the target, then they stay overlapping (or pushed apart) for a while.
        runSteps(world, 60);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(PhysicsTest, InactiveColliderReportsNothingUntilActivated) {
    World world;
    GameObject& runner = makeBox(world, "runner", Vec3(0.0f), Vec3(1.0f), false);
    addBody(runner, true);
    // Created inactive, as pooled obstacles are: never registered until it first becomes active.
    GameObject& pooled = world.create("pooled");
    pooled.setActive(false);
    pooled.add<BoxCollider>().isTrigger = true;
    pooled.add<EnterProbe>();
    // Registered, then deactivated while overlapping.
    GameObject& parked = makeBox(world, "parked", Vec3(0.0f, 0.0f, 0.3f), Vec3(1.0f), true);
    parked.setActive(false);

    // Both inactive boxes lie within the runner's volume all this time, so only their being
    // inactive keeps the list empty.
    runSteps(world, 5);
    EXPECT_TRUE(seen.empty());

    pooled.setActive(true);
    parked.setActive(true);
    runSteps(world, 5);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"parked trigger runner", "pooled trigger runner", "runner trigger parked",
                                              "runner trigger pooled"}));

    // Leaving and coming back is a new enter.
    seen.clear();
    // pooled stays active and overlapping, so its absence from the list below also shows that a
    // continuing overlap is not reported again.
    parked.setActive(false);
    runSteps(world, 2);
    parked.setActive(true);
    runSteps(world, 2);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"parked trigger runner", "runner trigger parked"}));
}

TEST_F(PhysicsTest, RemovedColliderStopsTakingPartAndANewOneReportsAgain) {
    World world;
    GameObject& runner = makeBox(world, "runner", Vec3(0.0f), Vec3(1.0f), false);
    addBody(runner, true);
    GameObject& gate = makeBox(world, "gate", Vec3(0.0f), Vec3(1.0f), true);
    runSteps(world, 2);
    EXPECT_EQ(seen.size(), 2u);

    seen.clear();
    // Only the collider goes; the gate keeps its probe, so the silence that follows comes from the
    // missing shape.
    gate.removeComponent<BoxCollider>();
    runSteps(world, 3);
    EXPECT_TRUE(seen.empty());
    gate.add<SphereCollider>().isTrigger = true;
    runSteps(world, 3);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"gate trigger runner", "runner trigger gate"}));
}

TEST_F(PhysicsTest, KinematicTriggerBallTurnedIntoDynamicSolidFliesAlongImpulseAndSlows) {
    World world;
    GameObject& ground = world.create("ground");
    ground.setPosition(Vec3(0.0f, -0.5f, 0.0f));
    // The top is at y = 0, and the length of 200 keeps the ball over the ground for its whole
    // flight.
    ground.add<BoxCollider>().size = Vec3(200.0f, 1.0f, 10.0f);
    GameObject& ball = world.create("ball");
    ball.setPosition(Vec3(0.0f, 0.3f, 0.0f));
    auto& sphere = ball.add<SphereCollider>();
    sphere.radius = 0.25f;
    sphere.isTrigger = true;
    // Gravity is left on by default, so the check after five steps shows a kinematic body ignoring
    // it.
    Rigidbody& body = addBody(ball, true);
    runSteps(world, 5);
    EXPECT_EQ(ball.position(), Vec3(0.0f, 0.3f, 0.0f)) << "a kinematic body stays where code puts it";

    // What the game does when the runner carrying the ball falls.
    body.isKinematic = false;
    sphere.isTrigger = false;
    body.drag = 3.0f;
    // Applied last, once the body is dynamic. With a mass of 1 it gives a speed of 30, and drag 3
    // over a 0.02 s step takes about 6 percent, leaving roughly 28.
    body.addImpulse(Vec3(30.0f, 0.0f, 0.0f));
    runSteps(world, 1);
    const float firstSpeed = body.velocity().x;
    EXPECT_GT(firstSpeed, 20.0f);
    EXPECT_LT(firstSpeed, 30.0f) << "drag already takes some off in the first step";
    EXPECT_GT(ball.position().x, 0.3f);

    // Another 0.6 s at drag 3 leaves about a sixth of the speed, well under the 0.3 allowed, after
    // a distance of nearly 8.
    runSteps(world, 30);
    EXPECT_GT(ball.position().x, 5.0f);
    EXPECT_LT(body.velocity().x, firstSpeed * 0.3f);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.05f) << "now solid, it rolls on the ground";
    EXPECT_NEAR(ball.position().z, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, DestroyingAnObjectInsideAnEnterHandlerSkipsItsLaterEvents) {
    World world;
    // The runner meets two gates in the same step and is destroyed by the first enter.
    GameObject& runner = world.create("runner");
    runner.add<SphereCollider>().radius = 0.5f;
    addBody(runner, true);
    // Added before the probe, so a probe line following "runner destroyed" would show that events
    // still went to an object already destroyed.
    runner.add<DestroyOnEnter>();
    runner.add<EnterProbe>();
    // The gates span 0.15 to 0.65 on either side of the origin: both overlap the runner's radius
    // of 0.5 but not each other.
    makeBox(world, "gateA", Vec3(0.4f, 0.0f, 0.0f), Vec3(0.5f), true);
    makeBox(world, "gateB", Vec3(-0.4f, 0.0f, 0.0f), Vec3(0.5f), true);
    // A Ref turns false once its target is gone. The plain reference runner dangles after the step
    // and must not be used again.
    Ref<GameObject> runnerRef = runner;
    Ref<Rigidbody> bodyRef = runner.get<Rigidbody>();

    runSteps(world, 1);
    EXPECT_FALSE(runnerRef);
    EXPECT_FALSE(bodyRef);
    // Lines before this one may name the runner, since a gate can be told first; only later ones
    // are checked.
    const auto destroyed = std::find(seen.begin(), seen.end(), "runner destroyed");
    ASSERT_NE(destroyed, seen.end());
    for (auto it = destroyed + 1; it != seen.end(); ++it)
        EXPECT_EQ(it->find("runner"), std::string::npos) << "event after the runner was gone: " << *it;

    // The freed runner is forgotten by physics; the gates go on without it.
    seen.clear();
    // Left at the origin, where the runner was, so it meets both gates, and each must report a
    // newcomer as a fresh enter.
    GameObject& next = world.create("next");
    next.add<SphereCollider>();
    addBody(next, true);
    next.add<EnterProbe>();
    runSteps(world, 3);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"gateA trigger next", "gateB trigger next", "next trigger gateA",
                                              "next trigger gateB"}));
}

}  // namespace

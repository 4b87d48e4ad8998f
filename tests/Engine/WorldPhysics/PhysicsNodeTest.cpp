// The steps of the rigid-body, point and static nodes on real objects: falling, drag, sleep,
// forces through the object hierarchy, frictions, clips and the corrections of values out of
// range.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "Engine/WorldPhysics/PhysicsMath.h"
#include "Engine/WorldPhysics/PhysicsWorld.h"

using namespace physics_world;

namespace {

// Thirty steps make one second, the period within which a node writes at most one line to the
// channel.
constexpr float kStep = 1.0f / 30.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Bodies are made in world and stepped through its node manager, while the messages of the nodes
// collect in channel. A test can therefore check both the motion and the exact text written.
class PhysicsNodes : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&channel);
        crate = world.objectTemplate("Crate");
    }
    // The stream belongs to the fixture and dies with it, so it must be detached first.
    void TearDown() override { setChannelStream(nullptr); }

    void steps(int count, IPhysicsNode* only = nullptr) {
        for (int i = 0; i < count; ++i) world.nodes.update(kStep, 0, only);
    }
    // Taking the text also empties the stream, so each check sees only what was written since the
    // last one.
    std::string takeChannel() {
        std::string text = channel.str();
        channel.str("");
        return text;
    }
    static bool finite(const Pos3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

    std::ostringstream channel;
    World world;
    // Set in SetUp and shared by the bodies of a test. Its name is the one that appears in the
    // expected messages.
    standin::Template* crate = nullptr;
};

// A tolerance of 0 asks for exact equality, and a NaN on any axis fails whatever the tolerance.
void expectVec(const Vec3& got, const Vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A step first turns the stored acceleration into speed and moves the body, and only then adds
// gravity for the next step. The first step therefore moves nothing, and every result lags one
// step behind.
TEST_F(PhysicsNodes, FreeFallAddsGravityAfterIntegratingAndFollowsTheStepSum) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(0, 100, 0));
    PhysicsNode* node = World::rigid(body);
    node->setDrag(0.0f);
    steps(1);
    EXPECT_EQ(node->getPositionalSpeed().y, 0.0f);
    EXPECT_EQ(body->getAbsolutePosition().y, 100.0f);
    steps(1);
    // One step of gravity: 14.73 / 30 = 0.491.
    EXPECT_NEAR(node->getPositionalSpeed().y, -0.491f, 1e-6f);
    steps(28);
    // y = y0 + g dt^2 n (n - 1) / 2 after n steps.
    EXPECT_NEAR(body->getAbsolutePosition().y, 100.0f - 7.1195f, 1e-3f);
    // Only 29 of the 30 steps have had gravity to integrate: 29 * 0.491 = 14.239.
    EXPECT_NEAR(node->getPositionalSpeed().y, -14.239f, 1e-3f);
    EXPECT_EQ(body->getAbsolutePosition().x, 0.0f);
    EXPECT_EQ(takeChannel(), "");
}

TEST_F(PhysicsNodes, DragGivesTheTerminalSpeedInAirAndWater) {
    ICompositeObject* air = world.body(crate, Vec3(1, 1, 1), Pos3(0, 0, 0));
    ICompositeObject* water = world.body(crate, Vec3(1, 1, 1), Pos3(10, 0, 0));
    World::rigid(water)->setUnderWater(1.0f);  // fully submerged: 25 times the density
    // Thirty seconds of falling, long enough for both bodies to settle at their terminal speeds.
    steps(900);
    // The speed at which drag balances gravity: 14.73 / 0.0785 is about 187.6, whose root is
    // 13.70. In water a twenty-fifth of it is expected, about 0.55.
    const float terminal = std::sqrt(14.73f / (0.1f * 0.785f));
    EXPECT_NEAR(World::rigid(air)->getPositionalSpeed().y, -terminal, 0.01f);
    EXPECT_NEAR(terminal, 13.70f, 0.01f);
    EXPECT_NEAR(World::rigid(water)->getPositionalSpeed().y, -terminal / 25.0f, 0.001f);
    EXPECT_EQ(World::rigid(air)->getPositionalSpeed().x, 0.0f);

    // The configured wind is not the current wind: a body at rest feels no drag from it.
    world.system.setWind(Vec3(5, 0, 0));
    ICompositeObject* still = world.body(crate, Vec3(1, 1, 1), Pos3(0, 0, 0));
    // Without gravity, any speed found afterwards could come only from the wind. Several steps are
    // run because a force added in one step shows in the speed at the next.
    World::rigid(still)->setGravityModifier(0.0f);
    steps(3);
    EXPECT_EQ(World::rigid(still)->getPositionalSpeed(), Vec3(0, 0, 0));
}

// The counter falls by one for each quiet step, from 100 to 0. Gravity and drag are off, so
// nothing but the speeds set here can disturb it.
TEST_F(PhysicsNodes, ARootSleepsAfterAHundredQuietStepsAndWakesOnlyAboveTheThresholds) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(5, 0, 0));
    PhysicsNode* node = World::rigid(body);
    node->setGravityModifier(0.0f);
    node->setDrag(0.0f);
    steps(99);
    EXPECT_FALSE(node->isSleeping());
    EXPECT_EQ(node->getSleepiness(), 1);
    steps(1);
    EXPECT_TRUE(node->isSleeping());

    // A smaller speed change is dropped by the sleeping node's next step.
    node->addPositionalSpeed(Vec3(0.4f, 0, 0));
    steps(1);
    EXPECT_EQ(node->getPositionalSpeed().x, 0.0f);
    EXPECT_EQ(body->getAbsolutePosition().x, 5.0f);
    // One of squared length 0.25 wakes it, and the same step moves it.
    node->addPositionalSpeed(Vec3(0.5f, 0, 0));
    steps(1);
    // The full 100, not 99: the step that wakes the node does not count as a quiet one.
    EXPECT_EQ(node->getSleepiness(), 100);
    EXPECT_EQ(body->getAbsolutePosition().x, 5.0f + 0.5f * kStep);

    // Each row raises one quantity alone, just above or below its limit: 1.59 squared is 2.53
    // against 2.5, 1.5 squared is 2.25, 0.49 squared is 0.24 against 0.25, and a rotation of 0.5
    // reaches 0.25 exactly, which is enough.
    const struct {
        Vec3 acceleration, speed, rotation;
        bool wakes;
    } thresholds[] = {
        {Vec3(1.59f, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0), true},  // 1.59^2 >= 2.5
        {Vec3(1.5f, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0), false},
        {Vec3(0, 0, 0), Vec3(0, 0.49f, 0), Vec3(0, 0, 0), false},
        {Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 0, 0.5f), true},
    };
    for (const auto& t : thresholds) {
        // Puts the node back to sleep after a row that woke it. All three vectors are then
        // overwritten, so nothing is carried over from the row before.
        node->setIsSleeping();
        node->setPositionalAcceleration(t.acceleration);
        node->setPositionalSpeed(t.speed);
        node->setRotationalSpeed(t.rotation);
        steps(1);
        EXPECT_EQ(node->isSleeping(), !t.wakes) << t.acceleration.x << " " << t.speed.y << " " << t.rotation.z;
    }

    // Held asleep: the motion test is skipped.
    node->setSleepiness(-1);
    node->setPositionalSpeed(Vec3(10, 0, 0));
    steps(1);
    EXPECT_EQ(node->getSleepiness(), -1);
    EXPECT_EQ(node->getPositionalSpeed().x, 0.0f);
}

// 150 quiet steps are more than the hundred that put a crate to sleep, and the counter has not
// moved at all.
TEST_F(PhysicsNodes, ASoldierNeverCountsDown) {
    ICompositeObject* soldier = world.body(world.objectTemplate("Soldier", 38035), Vec3(1, 2, 1), Pos3(0, 0, 0));
    PhysicsNode* node = World::rigid(soldier);
    node->setGravityModifier(0.0f);
    steps(150);
    EXPECT_EQ(node->getSleepiness(), 100);
}

// A fixed child keeps no motion of its own. Whatever is applied to it goes to the root, with the
// distance from the root as the lever that turns it.
TEST_F(PhysicsNodes, ForcesOnAFixedChildLandOnTheRootWhichTurnsAboutThePoint) {
    ICompositeObject* root = world.body(crate, Vec3(2, 2, 2), Pos3(0, 0, 0));
    ICompositeObject* part = world.child(root, crate, Vec3(1, 0, 0));
    PhysicsNode* rootNode = World::rigid(root);
    PhysicsNode* partNode = World::rigid(part);
    EXPECT_EQ(partNode->getParent(), rootNode);
    EXPECT_EQ(partNode->getRootNode(), rootNode);
    EXPECT_EQ(partNode->getTopFixParent(), rootNode);
    EXPECT_EQ(rootNode->getTopFixParent(), rootNode);
    partNode->setParent(nullptr);  // the hierarchy is that of the objects
    EXPECT_EQ(partNode->getParent(), rootNode);

    partNode->addAccelerationAtAbsolutePosition(Pos3(1, 0, 0), Vec3(0, 3, 0));
    partNode->addSpeedAtRelativePosition(Vec3(0, 0, 1), Vec3(1, 0, 0));
    // The child must read zero here; if it kept a share as well, the same force would count twice.
    EXPECT_EQ(partNode->getPositionalAcceleration(), Vec3(0, 0, 0));
    EXPECT_EQ(partNode->getRotationalAcceleration(), Vec3(0, 0, 0));
    EXPECT_EQ(rootNode->getPositionalAcceleration(), Vec3(0, 3, 0));
    EXPECT_EQ(rootNode->getRotationalAcceleration(), Vec3(0, 0, 3));  // (1,0,0) x (0,3,0)
    EXPECT_EQ(rootNode->getRotationalSpeed(), Vec3(0, 1, 0));         // (0,0,1) x (1,0,0)
    // A child's speeds read as zero; it has a friction only through its root.
    partNode->addPositionalSpeed(Vec3(7, 0, 0));
    EXPECT_EQ(partNode->getPositionalSpeed(), Vec3(0, 0, 0));
    partNode->addFrictionAtAbsolutePosition(Pos3(1, 0, 0), Vec3(1, 0, 0));
    // Friction is the exception to the passing on: on a child it is refused with a message, and
    // the root's friction stays zero.
    EXPECT_EQ(takeChannel(), "\nSTREAM_ERROR: addFriction only works on rootParents.");
    EXPECT_EQ(rootNode->getPositionalFriction(), Vec3(0, 0, 0));

    // With gravity and drag off, the turn after the step comes only from the speed and
    // acceleration applied through the child.
    rootNode->setGravityModifier(0.0f);
    rootNode->setDrag(0.0f);
    steps(1);
    const Mat4& m = root->getAbsoluteTransformation();
    EXPECT_GT(rootNode->getRotationalSpeed().z, 0.0f);
    EXPECT_GT(m.m[1], 0.0f);  // the x axis turned towards y
    // The child answers with the counter of its root, so the two cannot disagree about sleeping.
    EXPECT_EQ(partNode->getSleepiness(), rootNode->getSleepiness());
}

TEST_F(PhysicsNodes, FrictionsAreAveragedAndAccelerationsClippedOrDropped) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(0, 0, 0));
    PhysicsNode* node = World::rigid(body);
    node->setGravityModifier(0.0f);
    node->setDrag(0.0f);
    node->addFrictionAtAbsolutePosition(Pos3(0, 0, 0), Vec3(2, 0, 0));
    node->addFrictionAtAbsolutePosition(Pos3(0, 1, 0), Vec3(4, 0, 0));
    // (2 + 4) / 2 = 3. The sum is divided by the number of contacts, so more contact points do not
    // mean more friction.
    EXPECT_EQ(node->getPositionalFriction(), Vec3(3, 0, 0));
    EXPECT_EQ(node->getRotationalFriction(), Vec3(0, 0, -2));  // ((0,1,0) x (4,0,0)) / 2
    // The turning part is removed so that the step below shows the linear friction alone: 3 / 30 =
    // 0.1.
    node->setRotationalFriction(Vec3(0, 0, 0));
    steps(1);
    EXPECT_NEAR(node->getPositionalSpeed().x, 3 * kStep, 1e-7f);

    // Too large an acceleration is shortened to 1000 and still acts, giving 1000 / 30 = 33.3. Too
    // large a friction is dropped whole, and so is an acceleration with a NaN on one axis, its
    // finite y of 1 included. An infinite one turns into NaN while being clipped, as its message
    // shows, and ends as zero.
    const struct {
        const char* what;
        void (IPhysicsNode::*set)(const Vec3&);
        Vec3 given;
        Vec3 speedAfter;
        const char* message;
    } cases[] = {
        {"acceleration", &IPhysicsNode::setPositionalAcceleration, Vec3(2000, 0, 0), Vec3(1000 * kStep, 0, 0),
         "\nSTREAM_WARNING: Acceleration too big for (clipped): Crate: 1000/0/0"},
        {"friction", &IPhysicsNode::setPositionalFriction, Vec3(0, 300, 0), Vec3(0, 0, 0),
         "\nSTREAM_DEBUG: Friction too big for: Crate: 0/300/0"},
        {"NaN acceleration", &IPhysicsNode::setPositionalAcceleration, Vec3(kNaN, 1, 0), Vec3(0, 0, 0),
         "\nSTREAM_DEBUG: mPositionalAcceleration nan corrected"},
        // Two findings in one step: a node writes one line a second.
        {"infinite acceleration", &IPhysicsNode::setPositionalAcceleration, Vec3(kInf, 0, 0), Vec3(0, 0, 0),
         "\nSTREAM_WARNING: Acceleration too big for (clipped): Crate: -nan/0/0"},
    };
    for (const auto& c : cases) {
        // Reset clears the motion of the previous case and also lets the node write again at once;
        // without it the one-line-a-second limit would swallow the next message.
        node->reset();
        takeChannel();
        (node->*c.set)(c.given);
        steps(1);
        // The whole text is compared, so a second line from the same step would fail too.
        EXPECT_EQ(takeChannel(), c.message) << c.what;
        expectVec(node->getPositionalSpeed(), c.speedAfter, 1e-5f);
        EXPECT_TRUE(finite(body->getAbsolutePosition())) << c.what;
    }
}

// The value 250 is above the limit and has no effect at all, while 150 is below it and acts in
// full.
TEST_F(PhysicsNodes, RotationalFrictionAboveItsLimitIsDroppedForTheStep) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(0, 0, 0));
    PhysicsNode* node = World::rigid(body);
    node->setGravityModifier(0.0f);
    node->setRotationalFriction(Vec3(0, 250, 0));
    steps(1);
    EXPECT_EQ(takeChannel(), "\nSTREAM_DEBUG: Rotational Friction too big for: Crate: 0/250/0");
    EXPECT_EQ(node->getRotationalSpeed(), Vec3(0, 0, 0));
    // Below the limit it turns the body by dt / inertia (2/3 per unit mass for a unit cube).
    node->setRotationalFriction(Vec3(0, 150, 0));
    steps(1);
    // 150 / 30 = 5, divided by an inertia of 2/3, gives 7.5.
    EXPECT_NEAR(node->getRotationalSpeed().y, 150 * kStep / (2.0f / 3.0f), 1e-3f);
}

// An empty box gives the body no geometry. Its drag is left at the default here, yet the speed
// stays at exactly 3.
TEST_F(PhysicsNodes, WithoutGeometryABodyIntegratesWithoutDragAndTheFixedInertia) {
    ICompositeObject* body = world.body(crate, Vec3(0, 0, 0), Pos3(0, 0, 0));
    PhysicsNode* node = World::rigid(body);
    node->setGravityModifier(0.0f);
    node->setPositionalSpeed(Vec3(3, 0, 0));
    node->setRotationalAcceleration(Vec3(0, 0, 1));
    steps(1);
    EXPECT_EQ(takeChannel(), "\nSTREAM_DEBUG: No Geometry for physicsNode.Crate");
    EXPECT_EQ(node->getPositionalSpeed().x, 3.0f);
    // 1 / 30 / 0.0314 is about 1.06, so the body turns by about 0.035 in this step.
    EXPECT_NEAR(node->getRotationalSpeed().z, kStep / 0.0314f, 1e-6f);
    // The rotation about z turns the x axis towards y by dt * omega.
    const float angle = kStep * node->getRotationalSpeed().z;
    // The x axis is in elements 0 to 2, the y axis starts at 4 and the position at 12, so a turn
    // about z shows in 0, 1 and 4 and leaves 10 at one.
    const Mat4& m = body->getAbsoluteTransformation();
    EXPECT_NEAR(m.m[0], std::cos(angle), 1e-6f);
    EXPECT_NEAR(m.m[1], std::sin(angle), 1e-6f);
    EXPECT_NEAR(m.m[4], -std::sin(angle), 1e-6f);
    EXPECT_NEAR(m.m[10], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[12], 3 * kStep, 1e-6f);

    // With simple physics the drag is that of a small sphere, linear in speed.
    body->updateFlags(OFHasSimplePhysics, 0);
    node->setRotationalSpeed(Vec3(0, 0, 0));
    node->setPositionalSpeed(Vec3(10, 0, 0));
    // A mass other than 1 makes the division by mass visible: the loss is 10 * 3.14 * 0.01 * 0.1 /
    // 0.5 / 30, about 0.002.
    node->setMass(0.5f);
    steps(1);
    EXPECT_NEAR(node->getPositionalSpeed().x, 10 - kStep * 10 * 3.14f * 0.01f * 0.1f / 0.5f, 1e-5f);
    EXPECT_EQ(takeChannel(), "");
}

TEST_F(PhysicsNodes, ValuesOutOfRangeNeverReachTheObject) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(1, 2, 3));
    PhysicsNode* node = World::rigid(body);
    Mat4 bad = body->getAbsoluteTransformation();
    // One bad element is enough for the whole matrix to be refused, and the object keeps the one
    // it had.
    bad.m[5] = kInf;
    node->setAbsoluteTransformation(bad);
    EXPECT_EQ(takeChannel(), "\nSTREAM_DEBUG: checkMat4ForNAN\nSTREAM_DEBUG: Mat4 nan for: Crate");
    EXPECT_EQ(body->getAbsoluteTransformation().m[5], 1.0f);
    node->setAbsolutePosition(Pos3(kNaN, 0, 0));
    node->setAbsolutePosition(Pos3(0, -kInf, 0));
    EXPECT_EQ(body->getAbsolutePosition(), Pos3(1, 2, 3));
    EXPECT_EQ(takeChannel(), "");  // refused too, within the second of the node's last line
    // Reset ends the quiet period, so the same refused call now writes its line.
    node->reset();
    node->setAbsolutePosition(Pos3(kNaN, 0, 0));
    EXPECT_EQ(takeChannel(), "\nSTREAM_DEBUG:  NaN in physicsNode->setAbsolutePosition()");

    // Hostile settings: every step keeps the object where finite values put it.
    const struct {
        // Some rows are bad from the start, others only become so on the way: 1e30 is finite, but
        // its square overflows a float, and the flat box leaves no inertia to divide by.
        float mass, drag;
        Vec3 speed, rotation, box;
    } hostile[] = {
        {0.0f, 0.1f, Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(1, 1, 1)},
        {kNaN, 0.1f, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 1)},
        {1.0f, kInf, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(1, 1, 1)},
        {1.0f, 0.1f, Vec3(kInf, 0, 0), Vec3(kNaN, 0, 0), Vec3(1, 1, 1)},
        {1.0f, 0.1f, Vec3(1e30f, 1e30f, 0), Vec3(1e30f, 0, 0), Vec3(1, 1, 1)},
        {1.0f, 0.1f, Vec3(1, 0, 0), Vec3(0, 5, 0), Vec3(0, 0, 1)},  // a flat box without inertia
        {-1.0f, 0.1f, Vec3(1, 0, 0), Vec3(0, 5, 0), Vec3(1, 1, 1)},
    };
    for (const auto& h : hostile) {
        // A new body for each row, so that the damage of one row cannot hide or cause that of the
        // next.
        ICompositeObject* other = world.body(crate, h.box, Pos3(0, 0, 0));
        PhysicsNode* n = World::rigid(other);
        n->setMass(h.mass);
        n->setDrag(h.drag);
        n->setPositionalSpeed(h.speed);
        n->setRotationalSpeed(h.rotation);
        // Half submerged, so that the drag is worked out with water in it as well.
        n->setUnderWater(0.5f);
        // The node is stepped directly, which leaves the bodies of the earlier rows alone. Several
        // steps are needed because a bad result of one step may only reach the position in the
        // next.
        for (int i = 0; i < 5; ++i) n->updatePhysics(kStep);
        EXPECT_TRUE(finite(other->getAbsolutePosition())) << h.mass << " " << h.drag;
        const Mat4& m = other->getAbsoluteTransformation();
        for (float e : m.m) EXPECT_TRUE(std::isfinite(e));
        EXPECT_TRUE(allFinite(n->getPositionalSpeed()));
        EXPECT_TRUE(allFinite(n->getRotationalSpeed()));
    }
    // The messages of these rows are dropped without being compared.
    takeChannel();
}

// The tangent speed is the linear speed plus the rotation crossed with the arm from the root. For
// the first point the arm is (1, 0, 0), and (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
TEST_F(PhysicsNodes, TangentSpeedIsThatOfAPointMovingWithTheRoot) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(4, 0, 0));
    PhysicsNode* node = World::rigid(body);
    node->setRotationalSpeed(Vec3(0, 0, 1));
    expectVec(node->getTangentSpeed(Pos3(5, 0, 0)), Vec3(0, 1, 0), 0);
    node->setPositionalSpeed(Vec3(0, 0, 2));
    ICompositeObject* part = world.child(body, crate, Vec3(0, 1, 0));
    // The arm runs from the root at (4, 0, 0), not from the child: (0, 0, 1) x (0, 1, 0) = (-1, 0,
    // 0), plus the root's (0, 0, 2). Measured from the child, which sits on the point itself, the
    // turning part would be zero.
    expectVec(World::rigid(part)->getTangentSpeed(Pos3(4, 1, 0)), Vec3(-1, 0, 2), 0);
}

TEST_F(PhysicsNodes, ResetZeroesTheMotionAndKeepsTheParameters) {
    PhysicsNode* node = World::rigid(world.body(crate, Vec3(1, 1, 1), Pos3(0, 0, 0)));
    node->setDragOffset(Vec3(1, 2, 3));
    node->setMass(4.0f);
    // These three calls together give all six motion vectors or their counters something to clear,
    // the lever of 1 along y supplying the turning parts.
    node->addSpeedAtAbsolutePosition(Pos3(0, 1, 0), Vec3(1, 0, 0));
    node->addAccelerationAtRelativePosition(Vec3(0, 1, 0), Vec3(1, 0, 0));
    node->addFrictionAtAbsolutePosition(Pos3(0, 0, 0), Vec3(1, 0, 0));
    node->reset();
    for (const Vec3* v :
         {&node->getPositionalSpeed(), &node->getRotationalSpeed(), &node->getPositionalAcceleration(),
          &node->getRotationalAcceleration(), &node->getPositionalFriction(), &node->getRotationalFriction()})
        EXPECT_EQ(*v, Vec3(0, 0, 0));
    EXPECT_EQ(node->getDragOffset(), Vec3(1, 2, 3));
    EXPECT_EQ(node->getMass(), 4.0f);
    // The friction count was reset too: the next friction is not averaged with an old one.
    node->addFrictionAtAbsolutePosition(Pos3(0, 0, 0), Vec3(4, 0, 0));
    // With the old contact still counted this would read 4 / 2 = 2.
    EXPECT_EQ(node->getPositionalFriction(), Vec3(4, 0, 0));
}

TEST_F(PhysicsNodes, PointNodeIntegratesInFourSubStepsWithItsOwnDrag) {
    ICompositeObject* ball = world.body(crate, Vec3(0, 0, 0), Pos3(0, 0, 0), NodeKind::Point);
    IPhysicsNode* node = ball->getPhysicsNode();
    EXPECT_TRUE(node->getIsPoint());
    static_cast<PointPhysicsNode*>(node)->setGravityModifier(0.0f);
    node->setPositionalAcceleration(Vec3(6, 0, 0));
    steps(1);
    // With sub-steps of dt / 4 the speed grows by a * dt / 4 each time, so the distances add up as
    // (1 + 2 + 3 + 4) / 16 = 0.625 of a * dt^2. One single step would give 1.
    EXPECT_NEAR(ball->getAbsolutePosition().x, 0.625f * 6 * kStep * kStep, 1e-7f);
    EXPECT_NEAR(node->getPositionalSpeed().x, 6 * kStep, 1e-7f);
    // The acceleration is used up by the step and has to be applied again for the next one.
    EXPECT_EQ(node->getPositionalAcceleration(), Vec3(0, 0, 0));

    // Drag 0.5, mass 1, radius 1, speed 10 in still air: -5 pi; half submerged: 13 times that.
    for (float depth : {0.0f, 0.5f}) {
        ICompositeObject* dragged = world.body(crate, Vec3(1, 1, 1), Pos3(0, 0, 0), NodeKind::Point);
        auto* p = static_cast<PointPhysicsNode*>(dragged->getPhysicsNode());
        // The expected numbers hold only for this radius, so the test stops here if the box gives
        // another.
        ASSERT_EQ(dragged->getBoundingRadius(), 1.0f);
        p->setGravityModifier(0.0f);
        p->setDrag(0.5f);
        p->setUnderWater(depth);
        p->setPositionalSpeed(Vec3(10, 0, 0));
        p->updatePhysics(kStep);
        // Recovers the acceleration from the change of speed. The expected value fits a drag taken
        // once from the starting speed of 10; worked out anew in each sub-step it would come out
        // smaller.
        const float acceleration = (p->getPositionalSpeed().x - 10) / kStep;
        EXPECT_NEAR(acceleration, depth == 0 ? -15.708f : -15.708f * 13, depth == 0 ? 1e-3f : 1e-2f);
    }

    // Speeds at a point change only the linear speed; the point has no parent, rotation or sleep test.
    node->setPositionalSpeed(Vec3(0, 0, 0));
    node->addSpeedAtAbsolutePosition(Pos3(9, 9, 9), Vec3(0, 1, 0));
    node->addRotationalSpeed(Vec3(1, 1, 1));
    EXPECT_EQ(node->getPositionalSpeed(), Vec3(0, 1, 0));
    EXPECT_EQ(node->getRotationalSpeed(), Vec3(0, 0, 0));
    EXPECT_EQ(node->getTangentSpeed(Pos3(5, 5, 5)), Vec3(0, 1, 0));
    // A point node accepts the sleep setting, but its step does not look at it, so a speed of 1
    // still moves it by kStep.
    node->setIsSleeping();
    node->updatePhysics(kStep);
    EXPECT_NEAR(ball->getAbsolutePosition().y, kStep, 1e-6f);  // still integrated
    node->setMass(0.0f);
    node->setDrag(1.0f);
    // Empties the channel so that the text checked below comes from the thirty steps alone.
    takeChannel();
    // A second of steps in trouble writes one line, not one a step.
    for (int i = 0; i < 30; ++i) node->updatePhysics(kStep);
    EXPECT_TRUE(finite(ball->getAbsolutePosition()));
    EXPECT_EQ(takeChannel(), "\nSTREAM_ERROR: Mass 0 when calculating drag.");
    node->reset();
    EXPECT_EQ(node->getPositionalSpeed(), Vec3(0, 0, 0));
}

// A static node is not entered in the manager's list, so the manager does not step it. Speeds
// given to it are dropped, and a direct update leaves the object where it is.
TEST_F(PhysicsNodes, StaticNodeNeverMovesAndIsNeverListed) {
    ICompositeObject* rock = world.body(crate, Vec3(1, 1, 1), Pos3(1, 1, 1), NodeKind::Static);
    IPhysicsNode* node = rock->getPhysicsNode();
    EXPECT_TRUE(world.nodes.getNodes().empty());
    EXPECT_EQ(node->getMass(), 999999995904.0f);
    EXPECT_EQ(node->getSleepiness(), -1);
    EXPECT_FALSE(node->isSleeping());
    node->addSpeedAtAbsolutePosition(Pos3(0, 0, 0), Vec3(5, 5, 5));
    node->setRotationalSpeed(Vec3(1, 0, 0));
    EXPECT_EQ(node->getTangentSpeed(Pos3(3, 0, 0)), Vec3(0, 0, 0));
    node->updatePhysics(kStep);
    EXPECT_EQ(rock->getAbsolutePosition(), Pos3(1, 1, 1));
    EXPECT_EQ(static_cast<StaticPhysicsNode*>(node)->getTopFixParent(), node);
    // Not moving by physics does not mean fixed in place: a position set from outside still
    // reaches the object.
    node->setAbsolutePosition(Pos3(2, 2, 2));  // passed on
    EXPECT_EQ(rock->getAbsolutePosition(), Pos3(2, 2, 2));
}

}  // namespace

// A body whose state is not finite (a speed or its transformation) is not stepped: it is put to
// rest where its last step left it finite, with one line, and stays quiet afterwards.
TEST_F(PhysicsNodes, AStateThatIsNotFiniteIsRefusedAtTheStepAndTheBodyRests) {
    ICompositeObject* body = world.body(crate, Vec3(1, 1, 1), Pos3(1, 2, 3));
    PhysicsNode* node = World::rigid(body);
    node->setGravityModifier(0.0f);
    node->setPositionalSpeed(Vec3(3, 0, 0));
    steps(1);
    // Taken after a good step, since this is the finite place to which the body must be held.
    const Pos3 before = body->getAbsolutePosition();
    takeChannel();
    for (const Vec3& bad : {Vec3(kNaN, 0, 0), Vec3(0, kInf, 0)}) {
        // Clears the motion and lets the node write again, so that the second bad value is
        // reported like the first.
        node->reset();
        // The first pass leaves the node asleep, so it is woken before the second value is tried.
        node->setIsAwake();
        node->setRotationalSpeed(bad);
        // A full second of steps: the message must appear once, at the first of them, and not be
        // repeated by the others.
        steps(30);
        EXPECT_EQ(takeChannel(),
                  "\nSTREAM_WARNING: Physics: the state of Crate is not finite; its motion is cleared "
                  "and it is put to rest");
        EXPECT_TRUE(node->isSleeping());
        EXPECT_EQ(node->getRotationalSpeed(), Vec3(0, 0, 0));
        // Exact equality: the refused step may not move the body even by rounding.
        EXPECT_EQ(body->getAbsolutePosition(), before);
    }
}

// The finiteness test of speeds and transformations: every float class, at every place of a
// transformation's sixteen and as the last of every shorter count (the four-at-a-time part and the
// rest alike).
TEST(PhysicsMath, AllFiniteFloatsFindsEveryInfinityAndNaN) {
    // The finite rows sit at the edges of the range, both zeros, a denormal and the largest
    // values, where a test of the exponent could go wrong. The last row is a NaN with every
    // fraction bit set.
    const struct {
        float value;
        bool finite;
    } cases[] = {{0.0f, true},
                 {-0.0f, true},
                 {std::numeric_limits<float>::denorm_min(), true},
                 {-std::numeric_limits<float>::min(), true},
                 {std::numeric_limits<float>::max(), true},
                 {-std::numeric_limits<float>::max(), true},
                 {kInf, false},
                 {-kInf, false},
                 {kNaN, false},
                 {-kNaN, false},
                 {std::numeric_limits<float>::signaling_NaN(), false},
                 {std::bit_cast<float>(0x7FFFFFFFu), false}};
    for (const auto& c : cases)
        for (int at = 0; at < 16; ++at) {
            // The other elements are finite and of mixed sign and size, so the value put in at one
            // place alone decides the answer.
            float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, -7, 9, 1};
            m[at] = c.value;
            EXPECT_EQ(physics_math::allFiniteFloats(m, 16), c.finite) << c.value << " at " << at;
            // The bad value lies just past the count and must not be read into the result. At
            // place 0 the count is zero, and an empty range counts as finite.
            EXPECT_EQ(physics_math::allFiniteFloats(m, at), true) << "only the first " << at;
            // Here the value is the last one counted. At place 6, for example, the count is 7: one
            // group of four and three left over, with the value among those three.
            EXPECT_EQ(physics_math::allFiniteFloats(m, at + 1), c.finite) << "the last of the first " << at + 1;
        }
}

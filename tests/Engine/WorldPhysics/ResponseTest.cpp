// The rigid-body collision response: recording contacts, the terrain and water test, the object
// test with its shares, applying the contacts, friction with its grips and limits, and the
// physical sanity of bodies coming to rest on the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "CollisionWorld.h"
#include "ExpectVec.h"
#include "SpringCar.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

using namespace collision_world;

namespace {

constexpr float kFps = 30.0f;

Vec3 times(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }

// A vertex collision of a few points and no faces, for the vertex rules of the terrain test.
class PointsGeometry final : public physics_world::QuietGeometry, public geom::ICollisionMesh {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit PointsGeometry(std::vector<Vec3> points)
        : QuietGeometry(LocalBoundingBox(Vec3(-1, -1, -1), Vec3(1, 1, 1))) {
        for (const Vec3& p : points) {
            geom::CollisionVertex v;
            v.setPosition(p);
            v.material = 7;
            mVertices.push_back(v);
        }
    }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == geom::IID_ICollisionMesh)
            return static_cast<geom::ICollisionMesh*>(const_cast<PointsGeometry*>(this));
        return QuietGeometry::queryInterface(iid);
    }
    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 0; }
    uint32_t getVertexCount() const override { return uint32_t(mVertices.size()); }
    const geom::CollisionVertex* getVertices() const override { return mVertices.data(); }
    uint32_t getFaceCount() const override { return 0; }
    const geom::CollisionFace* getFaces() const override { return nullptr; }

private:
    std::vector<geom::CollisionVertex> mVertices;
};

// An engine node whose ratio, revolutions, brake and clutch the test sets; it records the load.
class FakeEngine final : public PhysicsNode, public IEngineFeedback {
public:
    float getCurrentRatio() const override { return ratio; }
    float getCurrentDifferentialRPM(float) const override { return rpm; }
    float feedbackLoop(Vec3 force, const Vec3&) override {
        load = force;
        ++loads;
        return 0.5f;
    }
    bool getBreak() const override { return brake; }
    float getClutch() const override { return 1.0f; }
    IEngineFeedback* getEngineFeedback() override { return this; }
    float ratio = 1.0f, rpm = 0.0f;
    bool brake = false;
    Vec3 load{0, 0, 0};
    int loads = 0;
};

TEST(ResponseTest, ContactsCombinePerAxisAndAverageTheirNormals) {
    const struct {
        float firstDepth;
        Vec3 secondNormal;
        float secondDepth;
        float adjust;
    } cases[] = {
        {-0.2f, Vec3(0, 1, 0), -0.5f, 0.5f},  // same way: the larger
        {-0.5f, Vec3(0, 1, 0), -0.2f, 0.5f},
        {-0.2f, Vec3(0, -1, 0), -0.5f, -0.3f},  // opposite: the sum
        {0.0f, Vec3(0, 1, 0), -0.4f, 0.4f},     // nothing yet: the new one
    };
    for (const auto& c : cases) {
        auto* r = new ResponsePhysics();
        r->impulseOn(Vec3(1, 0, 0), Vec3(0, -2, 0), Vec3(0, 1, 0), c.firstDepth, 0, 0);
        r->impulseOn(Vec3(-1, 0, 0), Vec3(0, 0, 0), c.secondNormal, c.secondDepth, 0, 0);
        EXPECT_FLOAT_EQ(r->getPositionalAdjusts().y, c.adjust) << c.firstDepth << " " << c.secondDepth;
        EXPECT_FLOAT_EQ(r->getSpeedChange().y, 2.0f);  // cancels the first contact's speed into the surface
        EXPECT_EQ(r->getNoCollisions(), 2.0f);
        EXPECT_FLOAT_EQ(r->getCollisionNormal().y, (1.0f + c.secondNormal.y) / 2.0f);
        EXPECT_FLOAT_EQ(r->getContactOffset().x, 0.0f);
        EXPECT_FLOAT_EQ(r->getCollisionNormalPositionalSpeed().y, -1.0f);
        r->reset();
        EXPECT_EQ(r->getNoCollisions(), 0.0f);
        EXPECT_EQ(r->getPositionalAdjusts().y, 0.0f);
        r->release();
    }
    // A zero normal changes no speed.
    auto* r = new ResponsePhysics();
    r->impulseOn(Vec3(0, 0, 0), Vec3(0, -2, 0), Vec3(0, 0, 0), -1.0f, 0, 0);
    EXPECT_EQ(r->getSpeedChange().y, 0.0f);
    r->release();
}

TEST(ResponseTest, TerrainContactsPushOutByTheDepthBelowTheGround) {
    const struct {
        float height;  // of the unit box's centre over the ground at 0
        float contacts, push;
    } cases[] = {{0.5f, 4, 0.0f}, {0.4f, 4, 0.1f}, {0.6f, 0, 0.0f}};
    for (const auto& c : cases) {
        CollisionWorld world;
        Body* box = world.make(world.objectTemplate("box"), Vec3(1, 1, 1), Pos3(3, c.height, 4));
        ResponsePhysics* r = CollisionWorld::rigidResponse(box);
        r->checkVsTerrain(CollisionWorld::kStep);
        EXPECT_EQ(r->getNoCollisions(), c.contacts) << c.height;
        EXPECT_NEAR(r->getPositionalAdjusts().y, c.push, 1e-5f) << c.height;
        Vec3 where;
        EXPECT_EQ(r->getIsIntersectingTerrain(where), c.contacts > 0);
        if (c.contacts > 0) expectNearVec(where, Vec3(3, 0, 4), 1e-5f, "mean contact");
        EXPECT_TRUE(box->reports.empty());  // at rest: no collision report
    }
}

TEST(ResponseTest, ABodyThatStaysPutAnswersToTheGroundAsItIsNow) {
    // A body at rest keeps the ground's answers for its places between steps: the ground raised
    // under it (a change the terrain counts) and another terrain put in its place push it out by
    // the depth below the ground as it is now, the kept places (the first vertices) and the others
    // alike.
    CollisionWorld world;
    Body* box = world.make(world.objectTemplate("box"), Vec3(1, 1, 1), Pos3(3, 0.4f, 4));
    ResponsePhysics* r = CollisionWorld::rigidResponse(box);
    const auto pushOut = [&] {
        r->reset();
        r->checkVsTerrain(CollisionWorld::kStep);
        EXPECT_EQ(r->getNoCollisions(), 4.0f);
        return r->getPositionalAdjusts().y;
    };
    EXPECT_NEAR(pushOut(), 0.1f, 1e-5f);
    EXPECT_NEAR(pushOut(), 0.1f, 1e-5f);
    world.ground.base = 0.2f;
    ++geom::groundChanges;
    EXPECT_NEAR(pushOut(), 0.3f, 1e-5f);

    Ground other;
    other.base = 0.05f;
    geom::ITerrain* const installed = geom::terrainBase;
    geom::terrainBase = &other;
    EXPECT_NEAR(pushOut(), 0.15f, 1e-5f);
    geom::terrainBase = installed;
    EXPECT_NEAR(pushOut(), 0.3f, 1e-5f);
}

TEST(ResponseTest, SmallMeshesTestTheirFirstVertexAndSoldiersFive) {
    // Vertex 0 stays above the ground at 0; every other vertex is below it.
    std::vector<Vec3> points{Vec3(0, 1, 0)};
    for (int i = 1; i < 8; ++i) points.push_back(Vec3(float(i) * 0.1f, -1, 0));
    const struct {
        size_t count;
        uint32_t templateClass;
        float contacts;
    } cases[] = {{1, 38014, 0},
                 {2, 38014, 0},
                 {3, 38014, 0},
                 {4, 38014, 3},
                 {8, 38014, 7},
                 {8, CID_QVSoldierTemplate, 4},
                 {3, CID_QVSoldierTemplate, 2}};
    for (const auto& c : cases) {
        CollisionWorld world;
        Body* o = world.make(world.objectTemplate("o", c.templateClass), Vec3(0, 0, 0), Pos3(0, 2, 0));
        auto* g = new PointsGeometry(std::vector<Vec3>(points.begin(), points.begin() + long(c.count)));
        o->setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(g));
        g->release();
        o->setAbsolutePosition(Pos3(0, 0.5f, 0));
        ResponsePhysics* r = CollisionWorld::rigidResponse(o);
        r->checkVsTerrain(CollisionWorld::kStep);
        EXPECT_EQ(r->getNoCollisions(), c.contacts) << c.count << " vertices, class " << c.templateClass;
    }
}

TEST(ResponseTest, WaterBelowTheLowestVertexSetsTheDepthAndReportsWater) {
    const struct {
        float height, water;
        uint32_t groups;
        float underWater;
        bool reported;
    } cases[] = {
        {1.5f, 2.0f, 0, 1.0f, true},   // lowest vertex at 1, water at 2
        {3.5f, 2.0f, 0, 0.0f, false},  // above the water
        {1.5f, 2.0f, 1, 5.0f, false},  // group bit 1: no test, the depth stays
        {1.5f, 2.0f, 2, 1.0f, true},   // other group bits do not matter
    };
    for (const auto& c : cases) {
        CollisionWorld world;
        world.ground.water = c.water;
        Body* box = world.make(world.objectTemplate("box"), Vec3(1, 1, 1), Pos3(0, c.height, 0), Kind::Rigid, 5);
        box->getPhysicsNode()->setUnderWater(5.0f);
        ResponsePhysics* r = CollisionWorld::rigidResponse(box);
        r->addToCollisionGroup(c.groups);
        r->checkVsTerrain(CollisionWorld::kStep);
        EXPECT_FLOAT_EQ(box->getPhysicsNode()->getUnderWater(), c.underWater) << c.height << " " << c.groups;
        ASSERT_EQ(box->reports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(box->reports[0].other, nullptr);
            expectNearVec(box->reports[0].normal, Vec3(0, 1, 0), 0, "water normal");
            expectNearVec(box->reports[0].relativePosition, Vec3(0, c.water - c.height, 0), 1e-6f, "water relPos");
            EXPECT_EQ(box->reports[0].ownMaterial, 5);
            EXPECT_EQ(box->reports[0].otherMaterial, 1);
        }
    }
}

TEST(ResponseTest, SoldiersCloserThanOneArePushedApartHorizontally) {
    const struct {
        bool seatedSecond;
        float firstX, secondX;
    } cases[] = {{false, -0.2f, 0.8f}, {true, -0.4f, 0.6f}};
    for (const auto& c : cases) {
        CollisionWorld world;
        world.ground.base = -100.0f;
        const auto* soldier = world.objectTemplate("soldier", CID_QVSoldierTemplate);
        auto* v = world.make<SoldierBody>(soldier, Vec3(0.6f, 1.8f, 0.6f), Pos3(0, 0, 0));
        SoldierBody* f;
        if (c.seatedSecond) {
            Body* seat = world.make(world.objectTemplate("seat"), Vec3(0, 0, 0), Pos3(0.6f, 0, 0));
            f = world.part<SoldierBody>(seat, soldier, Vec3(0.6f, 1.8f, 0.6f), Vec3(0, 0, 0));
        } else {
            f = world.make<SoldierBody>(soldier, Vec3(0.6f, 1.8f, 0.6f), Pos3(0.6f, 0, 0));
        }
        v->getResponsePhysics()->checkObjectVsObject(v, f, CollisionWorld::kStep, 1.0f);
        EXPECT_NEAR(v->getAbsolutePosition().x, c.firstX, 1e-5f) << c.seatedSecond;
        EXPECT_NEAR(f->getAbsolutePosition().x, c.secondX, 1e-5f) << c.seatedSecond;
        EXPECT_EQ(CollisionWorld::rigidResponse(v)->getNoCollisions(), 0.0f);
    }
    // Apart by more than 1, or one above the other: nothing moves.
    CollisionWorld world;
    const auto* soldier = world.objectTemplate("soldier", CID_QVSoldierTemplate);
    auto* v = world.make<SoldierBody>(soldier, Vec3(0.6f, 1.8f, 0.6f), Pos3(0, 0, 0));
    auto* far = world.make<SoldierBody>(soldier, Vec3(0.6f, 1.8f, 0.6f), Pos3(1.1f, 0, 0));
    auto* above = world.make<SoldierBody>(soldier, Vec3(0.6f, 1.8f, 0.6f), Pos3(0.2f, 2.0f, 0));
    v->getResponsePhysics()->checkObjectVsObject(v, far, CollisionWorld::kStep, 1.0f);
    v->getResponsePhysics()->checkObjectVsObject(v, above, CollisionWorld::kStep, 1.0f);
    EXPECT_EQ(v->getAbsolutePosition().x, 0.0f);
    EXPECT_EQ(far->getAbsolutePosition().x, 1.1f);
    EXPECT_EQ(above->getAbsolutePosition().x, 0.2f);
}

// A unit box whose bottom corners lie 0.1 inside the top face of a 2 m box below it.
struct StackedPair {
    CollisionWorld world;
    Body* top;
    Body* bottom;
    StackedPair(float topMass, float bottomMass, uint32_t topClass = 38014, uint16_t bottomMaterial = 0) {
        world.ground.base = -100.0f;
        top = world.make(world.objectTemplate("top", topClass), Vec3(1, 1, 1), Pos3(0, 1.4f, 0));
        bottom = world.make(world.objectTemplate("bottom"), Vec3(2, 2, 2), Pos3(0, 0, 0), Kind::Rigid, bottomMaterial);
        top->getPhysicsNode()->setMass(topMass);
        bottom->getPhysicsNode()->setMass(bottomMass);
    }
    void test(float scale = 1.0f) {
        top->getResponsePhysics()->checkObjectVsObject(top, bottom, CollisionWorld::kStep, scale);
    }
};

TEST(ResponseTest, ObjectContactsAreSharedByTheMassRatio) {
    const struct {
        float topMass, bottomMass, scale;
        float topPush, bottomPush;  // along y
    } cases[] = {
        {1.0f, 32.33f, 1.0f, 0.1f, 0.0f},   // s = 0.97: only the vertex object responds
        {49.0f, 1.0f, 1.0f, 0.0f, -0.1f},   // s = 0.02: only the face object
        {1.0f, 1.0f, 1.0f, 0.05f, -0.05f},  // in between: s and -(1 - s)
        {3.0f, 1.0f, 0.5f, 0.0125f, -0.0375f},
    };
    for (const auto& c : cases) {
        StackedPair pair(c.topMass, c.bottomMass);
        pair.test(c.scale);
        ResponsePhysics* top = CollisionWorld::rigidResponse(pair.top);
        ResponsePhysics* bottom = CollisionWorld::rigidResponse(pair.bottom);
        EXPECT_EQ(top->getNoCollisions(), c.topPush != 0.0f ? 4.0f : 0.0f) << c.topMass << "/" << c.bottomMass;
        EXPECT_EQ(bottom->getNoCollisions(), c.bottomPush != 0.0f ? 4.0f : 0.0f) << c.topMass << "/" << c.bottomMass;
        EXPECT_NEAR(top->getPositionalAdjusts().y, c.topPush, 1e-5f) << c.topMass << "/" << c.bottomMass;
        EXPECT_NEAR(bottom->getPositionalAdjusts().y, c.bottomPush, 1e-5f) << c.topMass << "/" << c.bottomMass;
        if (c.topPush != 0.0f) expectNearVec(top->getCollisionNormal(), Vec3(0, 1, 0), 1e-5f, "face normal");
        EXPECT_GE(statCheckVectors, 8);
    }
}

TEST(ResponseTest, MaterialNinetyLetsProjectilesThrough) {
    const struct {
        uint32_t topClass;
        uint16_t faceMaterial;
        float contacts;
    } cases[] = {{CID_ProjectileTemplate, 90, 0}, {CID_ProjectileTemplate, 4, 4}, {38014, 90, 4}};
    for (const auto& c : cases) {
        StackedPair pair(1.0f, 1000.0f, c.topClass, c.faceMaterial);
        pair.test();
        EXPECT_EQ(CollisionWorld::rigidResponse(pair.top)->getNoCollisions(), c.contacts)
            << c.topClass << " " << c.faceMaterial;
    }
}

TEST(ResponseTest, FastContactsAskBothObjectsAndEitherMayRefuse) {
    const struct {
        bool topAnswer, bottomAnswer;
        size_t topReports, bottomReports;
        float contacts;
    } cases[] = {{true, true, 4, 4, 4}, {false, true, 4, 0, 0}, {true, false, 4, 4, 0}};
    for (const auto& c : cases) {
        StackedPair pair(1.0f, 1000.0f);
        pair.top->answer = c.topAnswer;
        pair.bottom->answer = c.bottomAnswer;
        pair.top->getPhysicsNode()->setPositionalSpeed(Vec3(0, -3, 0));
        pair.top->setAbsolutePosition(Pos3(0, 1.4f, 0));
        pair.test();
        EXPECT_EQ(pair.top->reports.size(), c.topReports);
        EXPECT_EQ(pair.bottom->reports.size(), c.bottomReports);
        EXPECT_EQ(CollisionWorld::rigidResponse(pair.top)->getNoCollisions(), c.contacts);
        if (!pair.bottom->reports.empty()) {
            EXPECT_EQ(pair.bottom->reports[0].other, pair.top);
            EXPECT_FLOAT_EQ(pair.bottom->reports[0].speed.y, 3.0f);  // the other's view of the speed
        }
    }
}

TEST(ResponseTest, SolvingAppliesPushAndImpulseOnlyWithAnAdjust) {
    const struct {
        float depth;
        float moved, acceleration;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {-0.25f, 0.25f, 3.0f * kFps}};  // elasticity 1: (1 + 1) * 0.5
    for (const auto& c : cases) {
        CollisionWorld world;
        world.ground.base = -100.0f;
        Body* box = world.make(world.objectTemplate("box"), Vec3(1, 1, 1), Pos3(0, 5, 0));
        ResponsePhysics* r = CollisionWorld::rigidResponse(box);
        r->impulseOn(Vec3(0, -0.5f, 0), Vec3(0, -3, 0), Vec3(0, 1, 0), c.depth, 0, 0);
        r->solveImpulse(box->getPhysicsNode());
        EXPECT_FLOAT_EQ(box->getAbsolutePosition().y, 5.0f + c.moved) << c.depth;
        EXPECT_FLOAT_EQ(box->getPhysicsNode()->getPositionalAcceleration().y, c.acceleration) << c.depth;
        EXPECT_EQ(r->getPositionalAdjusts().y, 0.0f);
        EXPECT_EQ(r->getSpeedChange().y, 0.0f);
        EXPECT_EQ(r->getNoCollisions(), 1.0f);  // the means stay for the friction
    }
}

TEST(ResponseTest, ASpringMovesOnlyAlongTheNormalAtMostOnePerStep) {
    const struct { float depth, moved; } cases[] = {{-3.0f, 1.0f}, {-0.4f, 0.4f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        CollisionWorld world;
        world.ground.base = -100.0f;
        Body* car = world.make(world.objectTemplate("car"), Vec3(2, 1, 4), Pos3(0, 5, 0));
        Body* wheel =
            world.part(car, world.objectTemplate("wheel", CID_SpringTemplate), Vec3(0.6f, 0.6f, 0.6f), Vec3(1, -1, 1));
        ResponsePhysics* r = CollisionWorld::rigidResponse(wheel);
        r->impulseOn(Vec3(0, 0, 0), Vec3(0.5f, -2, 0), Vec3(0, 1, 0), c.depth, 0, 0);
        r->solveImpulse(wheel->getPhysicsNode());
        expectNearVec(Vec3(wheel->getAbsolutePosition()), Vec3(1, 4 + c.moved, 1), 1e-5f, "wheel");
        EXPECT_FLOAT_EQ(car->getAbsolutePosition().y, 5.0f);
        EXPECT_EQ(World::rigid(car)->getPositionalAcceleration().y, 0.0f);
    }
}

// A vehicle with an engine part and a wheel below the engine; the wheel's grip is the test's.
struct Wheel {
    CollisionWorld world;
    Body* car;
    Body* engine;
    FakeEngine* engineNode;
    Body* wheel;
    explicit Wheel(uint8_t grip) {
        world.ground.base = -100.0f;
        car = world.make(world.objectTemplate("car"), Vec3(2, 1, 4), Pos3(0, 5, 0));
        engine = new Body(world.objectTemplate("engine", CID_EngineTemplate));
        engine->init();
        engineNode = new FakeEngine();
        engineNode->setCompositeObject(engine);
        engine->setComponent(IID_IPhysicsNode, static_cast<IPhysicsNode*>(engineNode));
        engineNode->release();
        car->addChild(engine);
        wheel = world.part(engine, world.objectTemplate("wheel"), Vec3(0.6f, 0.6f, 0.6f), Vec3(1, -1, 1));
        CollisionWorld::rigidResponse(wheel)->setPermanentGrip(grip);
    }
    // One contact with the ground at the wheel's speed, then the friction.
    Vec3 friction(const Vec3& speed, uint8_t presentGrip = 0) {
        ResponsePhysics* r = CollisionWorld::rigidResponse(wheel);
        r->setPresentGrip(presentGrip);
        r->impulseOn(Vec3(0, -0.3f, 0), speed, Vec3(0, 1, 0), 0.0f, 0, 0);
        r->addFriction(wheel->getPhysicsNode(), 0.45f, 0.9f, 0.45f, 2.0f, 0, 0);
        return World::rigid(car)->getPositionalFriction();
    }
};

TEST(ResponseTest, GripDecidesWhichSlidingTheFrictionResists) {
    const Vec3 slide(0.3f, 0, 0.3f);  // sideways (x) and along the forward axis (z)
    const struct {
        uint8_t grip;
        bool brake;
        Vec3 friction;
        int loads;
    } cases[] = {
        {1, false, times(Vec3(-0.3f, 0, -0.3f), kFps), 1},   // contact grip: all sliding
        {2, false, times(Vec3(-0.3f, 0, 0), kFps), 1},       // roll grip: rolls freely, resists sideways
        {4, false, times(Vec3(-0.3f, 0, -0.15f), kFps), 1},  // engine grip, clutch in, engine still
        {4, true, times(Vec3(-0.3f, 0, -0.3f), kFps), 1},    // engine grip with the brake: all sliding
        {0, false, Vec3(0, 0, 0), 0},                        // no grip
        {36, false, Vec3(0, 0, 0), 0},                       // the wheel only spins with the engine
    };
    for (const auto& c : cases) {
        Wheel w(c.grip);
        w.engineNode->brake = c.brake;
        const Vec3 friction = w.friction(slide);
        expectNearVec(friction, c.friction, 1e-4f, "grip " + std::to_string(c.grip) + (c.brake ? " braked" : ""));
        EXPECT_EQ(w.engineNode->loads, c.loads) << int(c.grip);
        ResponsePhysics* r = CollisionWorld::rigidResponse(w.wheel);
        EXPECT_EQ(r->getNoCollisions(), 0.0f) << int(c.grip);  // the contact data is emptied in every case
        EXPECT_EQ(r->getPresentGrip() & 0x7f, c.grip) << int(c.grip);
    }
}

TEST(ResponseTest, FrictionSwitchesBetweenStaticAndKineticLimits) {
    // Friction 1: static limit 2.25 * 9.82 / 30, kinetic limit 1.5 * 9.82 / 30.
    const float staticLimit = 2.25f * 9.82f / kFps, kineticLimit = 1.5f * 9.82f / kFps;
    const struct {
        bool holding;
        float slide;
        float friction;
        bool holdingAfter;
    } cases[] = {
        {false, 0.4f, 0.4f, true},           // sliding, within the kinetic limit: holds again
        {false, 0.6f, kineticLimit, false},  // sliding beyond it: kinetic friction
        {true, 0.6f, 0.6f, true},            // holding within the static limit
        {true, 1.0f, kineticLimit, false},   // holding beyond it: breaks loose
        {true, 0.0005f, 0.0005f, true},
    };
    ASSERT_LT(0.6f, staticLimit);
    for (const auto& c : cases) {
        Wheel w(1);
        const Vec3 friction = w.friction(Vec3(c.slide, 0, 0), c.holding ? 0x80 : 0);
        EXPECT_NEAR(-friction.x / kFps, c.friction, 1e-5f) << c.holding << " " << c.slide;
        EXPECT_EQ((CollisionWorld::rigidResponse(w.wheel)->getPresentGrip() & 0x80) != 0, c.holdingAfter)
            << c.holding << " " << c.slide;
    }
}

// A soldier's kinetic friction limit falls with the fifth power of its contact normal's height:
// one body sliding fast over ground of changing steepness (the same steepness twice, then flat
// again) is held back by the limit of each contact's own steepness.
TEST(ResponseTest, ASoldiersFrictionLimitFollowsTheSteepnessOfEachContact) {
    CollisionWorld world;
    world.ground.base = -100.0f;
    auto* soldier = world.make<SoldierBody>(world.objectTemplate("soldier", CID_QVSoldierTemplate),
                                            Vec3(0.6f, 1.8f, 0.6f), Pos3(0, 5, 0));
    ResponsePhysics* r = CollisionWorld::rigidResponse(soldier);
    r->setPermanentGrip(1);
    for (const float up : {1.0f, 0.8f, 0.8f, 0.6f, 1.0f}) {
        World::rigid(soldier)->reset();
        r->setPresentGrip(0);
        r->impulseOn(Vec3(0, 0, 0), Vec3(0, 0, 5), Vec3(std::sqrt(1.0f - up * up), up, 0), 0.0f, 0, 0);
        r->addFriction(soldier->getPhysicsNode(), 0, 0, 0, 0, 0, 0);
        const float held = World::rigid(soldier)->getPositionalFriction().getMagnitude();
        EXPECT_NEAR(held, 4.8f * 9.82f * std::pow(up, 5.0f), 1e-3f) << up;
    }
}

TEST(ResponseTest, FastContactsWakeTheRootAndWheelsSpinWhenRolling) {
    Wheel w(2);
    World::rigid(w.car)->setSleepiness(0);
    w.friction(Vec3(0, 0, 0.2f));
    EXPECT_EQ(World::rigid(w.car)->getSleepiness(), 0);
    w.friction(Vec3(0, 0, 0.5f));
    EXPECT_GT(World::rigid(w.car)->getSleepiness(), 0);
    // A contact at the speed a resting body keeps into the ground (every material answers an
    // elasticity of 1 here: the speed of one step's gravity, 14.73 / 30) does not wake the root;
    // the same speed away from the ground, or a little more into it, does.
    const struct {
        float speed;
        bool wakes;
    } rest[] = {{-14.73f / 30.0f, false}, {14.73f / 30.0f, true}, {-14.73f / 30.0f - 0.35f, true}};
    for (const auto& c : rest) {
        World::rigid(w.car)->setSleepiness(0);
        w.friction(Vec3(0, c.speed, 0));
        EXPECT_EQ(World::rigid(w.car)->getSleepiness() > 0, c.wakes) << c.speed;
    }
    // Spinning: only with roll or engine grip; the angle wraps within -360..360.
    ResponsePhysics* r = CollisionWorld::rigidResponse(w.wheel);
    r->SpinWheel(0.3f * 370.0f);  // radius 0.3: 370 degrees
    EXPECT_NEAR(r->getWheelAngle(), 10.0f, 1e-3f);
    const Mat4& m = w.wheel->getRelativeTransformation();
    EXPECT_NEAR(m.m[5], std::cos(10.0f * 0.017453292f), 1e-5f);  // turned about its own x axis
    EXPECT_NEAR(m.m[6], std::sin(10.0f * 0.017453292f), 1e-5f);
    EXPECT_EQ(m.m[0], 1.0f);
    r->SpinWheel(20000.0f);  // out of range: no further angle
    EXPECT_NEAR(r->getWheelAngle(), 10.0f, 1e-3f);
    r->setPermanentGrip(1);
    r->SpinWheel(30.0f);
    EXPECT_NEAR(r->getWheelAngle(), 10.0f, 1e-3f);
}

// ---- Physical sanity -----------------------------------------------------------------------------

TEST(ResponseSanityTest, ABoxDroppedOnFlatGroundComesToRestAsleepOnIt) {
    // The elasticity of the contact decides the speed a resting box keeps into the ground (2 |g| dt
    // / (1 + e)): 0.28 with the sample's ground (2.5), 0.41 with the ground and the jeep's metal
    // (a mean of 1.4, the parked plane's box), 0.49 with 1; the box rests asleep with each.
    const struct {
        Vec3 extents;
        float height, ground, elasticity;
    } cases[] = {{Vec3(1, 1, 1), 3.0f, 0.0f, 2.5f},
                 {Vec3(1.2f, 1, 1.2f), 5.0f, 12.5f, 2.5f},
                 {Vec3(2, 0.5f, 1), 2.0f, -3.0f, 2.5f},
                 {Vec3(8, 1.5f, 7), 0.8f, 6.0f, 1.4f},
                 {Vec3(1, 1, 1), 3.0f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        CollisionWorld world;
        world.useMaterial(0.8f, c.elasticity, 0.0f);
        world.ground.base = c.ground;
        Body* box = world.make(world.objectTemplate("crate"), c.extents, Pos3(10, c.ground + c.height, 20));
        World::rigid(box)->setMass(30.0f);
        CollisionWorld::rigidResponse(box)->setPermanentGrip(1);
        world.step(300);
        EXPECT_TRUE(box->getPhysicsNode()->isSleeping()) << c.extents.x << " " << c.elasticity;
        // The lowest corners lie on the ground.
        float lowest = 1e9f;
        const Mat4& m = box->getAbsoluteTransformation();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const Vec3 corner = Vec3(m.m[12], m.m[13], m.m[14]) +
                                        times(Vec3(m.m[0], m.m[1], m.m[2]), x * c.extents.x) +
                                        times(Vec3(m.m[4], m.m[5], m.m[6]), y * c.extents.y) +
                                        times(Vec3(m.m[8], m.m[9], m.m[10]), z * c.extents.z);
                    lowest = std::min(lowest, corner.y);
                }
        EXPECT_NEAR(lowest, c.ground, 0.05f) << c.extents.x;
        EXPECT_NEAR(m.m[5], 1.0f, 0.01f) << "upright";
        EXPECT_NEAR(box->getAbsolutePosition().x, 10.0f, 0.2f);
    }
}

TEST(ResponseSanityTest, ABoxDroppedOnAnotherComesToRestOnTop) {
    CollisionWorld world;
    world.useMaterial(0.8f, 2.5f, 0.0f);
    Body* below = world.make(world.objectTemplate("crate"), Vec3(2, 1, 2), Pos3(0, 0.5f, 0));
    Body* above = world.make(world.objectTemplate("crate"), Vec3(1, 1, 1), Pos3(0, 3, 0));
    for (Body* b : {below, above}) {
        World::rigid(b)->setMass(30.0f);
        CollisionWorld::rigidResponse(b)->setPermanentGrip(1);
    }
    world.step(300);
    // Boxes of similar size share each push half and half, so the upper one stays a little inside
    // the lower one's top face, held there.
    const float y = above->getAbsolutePosition().y;
    world.step(30);
    EXPECT_GT(y, 1.25f);
    EXPECT_LT(y, 1.51f);
    EXPECT_NEAR(above->getAbsolutePosition().y, y, 0.01f);
    EXPECT_NEAR(above->getAbsolutePosition().x, 0.0f, 0.05f);
    EXPECT_NEAR(below->getAbsolutePosition().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

TEST(ResponseSanityTest, ACarSettlesOnItsSpringsCompressedByGravityOverTheirStrength) {
    const struct {
        float strength;
        std::vector<Vec3> wheels;
    } cases[] = {
        {8.0f, fourWheels()},
        {10.0f, fourWheels()},
        {6.0f,
         {Vec3(-0.9f, -0.6f, 1.3f), Vec3(0.9f, -0.6f, 1.3f), Vec3(-0.9f, -0.6f, 0), Vec3(0.9f, -0.6f, 0),
          Vec3(-0.9f, -0.6f, -1.3f), Vec3(0.9f, -0.6f, -1.3f)}},
    };
    for (const auto& c : cases) {
        auto* springs = new SpringTemplate();
        springs->setStrength(c.strength);
        {
            CollisionWorld world;
            world.ground.base = 2.0f;
            SpringCar car(world, springs, Pos3(5, 3.5f, 5), c.wheels);
            world.step(600);
            const float n = float(c.wheels.size());
            const float compression = 9.82f / (n * c.strength);
            for (Body* wheel : car.wheels) {
                auto* node = static_cast<PhysicsSpring*>(wheel->getPhysicsNode());
                EXPECT_NEAR(-node->getDisplacement().y, compression, compression * 0.05f) << c.strength << " " << n;
                EXPECT_NEAR(wheel->getAbsolutePosition().y, 2.3f, 0.02f);  // the wheel stands on the ground
            }
            // The body rides above the ground, level.
            EXPECT_NEAR(car.body->getAbsolutePosition().y, 2.0f + 0.9f - compression, compression * 0.05f);
            EXPECT_GT(car.body->getAbsolutePosition().y - 0.5f, 2.0f);
            EXPECT_NEAR(car.body->getAbsoluteTransformation().m[5], 1.0f, 0.001f);
        }
        springs->release();
    }
}

}  // namespace

// Engines and gearboxes: the gear ratios and torque curve, the gearbox over many updates, the
// always-on kinds, the propeller push with its water and speed rules, the feedback of wheels and
// tracks, and the defined results of zero content values.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/WorldObjTemplLod/LodSelectorTemplates.h"
#include "Engine/WorldObjTemplLod/ObjTemplLodModule.h"
#include "VehicleWorld.h"

using namespace vehicle_world;

namespace {

// A vehicle body with an engine of the kind; the engine's roll lever goes from -1 to 1 and is set
// by the test (no roll speed), its yaw lever from -30 to 30.
class EngineRig {
public:
    explicit EngineRig(const char* kind, std::initializer_list<const char*> extra = {}) {
        v.runAll({"ObjectTemplate.create Bundle body", "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.mass 10",
                  "ObjectTemplate.addTemplate motor", "ObjectTemplate.create Engine motor"});
        v.run(std::string("ObjectTemplate.setEngineType ") + kind);
        v.runAll({"ObjectTemplate.setMinRotation -30/0/-1", "ObjectTemplate.setMaxRotation 30/0/1",
                  "ObjectTemplate.setMaxSpeed 0/0/0"});
        for (const char* line : extra) v.run(line);
        body = v.place("body", Pos3(0, 0, 0));
        engine = VehicleWorld::childOfClass<Engine>(body, CID_EngineTemplate);
        node = engine->getPhysicsEngine();
        root = static_cast<PhysicsNode*>(body->getPhysicsNode());
    }
    void throttle(float lever) { engine->setCurrentRotation(Vec3(0, 0, lever)); }

    VehicleWorld v;
    IObject* body = nullptr;
    Engine* engine = nullptr;
    PhysicsEngine* node = nullptr;
    PhysicsNode* root = nullptr;
};

TEST(Engine, GearRatiosFollowTheCurveAndClampPastTheLastGear) {
    {
        EngineRig rig("c_ETCar", {"ObjectTemplate.numberOfGears 5"});
        const float expected[] = {10.0f, 15.909f, 23.333f, 31.818f, 37.234f};
        for (int gear = 1; gear <= 5; ++gear) {
            rig.node->currentGear = gear;
            EXPECT_NEAR(rig.node->getCurrentRatio(), expected[gear - 1], 0.01f) << gear;
        }
        // A gear above the count reads the last sample instead of past the curve.
        rig.node->currentGear = 9;
        EXPECT_NEAR(rig.node->getCurrentRatio(), 37.234f, 0.01f);
    }
    EngineRig single("c_ETCar");
    EXPECT_NEAR(single.node->getCurrentRatio(), 10.0f * 3.5f / 0.94f, 0.001f);
}

TEST(Engine, TorqueCurveOverTheRevolutions) {
    EngineRig rig("c_ETCar");
    const struct {
        float rpm, torque;
    } cases[] = {{0.0f, 42.0f},  {0.05f, 45.0f}, {0.2f, 51.0f}, {0.6f, 60.0f},
                 {-0.6f, 60.0f}, {0.85f, 51.0f}, {1.2f, 42.0f}};
    for (const auto& c : cases) {
        rig.node->partOfMaxRPM = c.rpm;
        EXPECT_NEAR(rig.node->getCurrentTorque(), c.torque, 0.001f) << c.rpm;
    }
}

TEST(Engine, ShiftsUpOneGearPerUpdateOnceTheClutchClosed) {
    EngineRig rig("c_ETCar", {"ObjectTemplate.numberOfGears 5", "ObjectTemplate.gearChangeTime 0.5"});
    rig.engine->handleMessage(MessageStartEngine, nullptr);
    rig.throttle(1.0f);
    std::vector<int> gears;
    std::vector<float> clutch;
    for (int i = 0; i < 40; ++i) {
        rig.engine->handleUpdate(0.125f, 0);
        gears.push_back(rig.node->getCurrentGear());
        clutch.push_back(rig.node->getClutch());
    }
    // The clutch closes after four updates; the revolutions pass 0.7 at the eighteenth.
    EXPECT_GT(clutch[2], 0.0f);
    EXPECT_EQ(clutch[3], 0.0f);
    const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 5};
    EXPECT_EQ(std::vector<int>(gears.begin(), gears.begin() + 22), expected);
    EXPECT_NEAR(rig.node->getPartOfMaxRPM(), 1.2f, 0.0001f);
    EXPECT_FALSE(rig.node->getBreak());

    // Off, the revolutions drop to 0 and the gearbox shifts down once per update.
    rig.engine->handleMessage(MessageStopEngine, nullptr);
    std::vector<int> down;
    for (int i = 0; i < 5; ++i) {
        rig.engine->handleUpdate(0.1f, 0);
        down.push_back(rig.node->getCurrentGear());
    }
    EXPECT_EQ(down, (std::vector<int>{4, 3, 2, 1, 1}));
    EXPECT_EQ(rig.node->getPartOfMaxRPM(), 0.0f);
}

TEST(Engine, RevolutionsSteeringAndBrake) {
    EngineRig rig("c_ETCar");
    rig.engine->handleMessage(MessageStartEngine, nullptr);
    rig.engine->setCurrentRotation(Vec3(15, 0, 1));
    rig.engine->handleUpdate(kStep, 0);
    EXPECT_NEAR(rig.node->getPartOfMaxRPM(), 0.05f, 1e-6f);
    EXPECT_NEAR(rig.node->getTurn(), 0.5f, 1e-6f);
    // Pulling the lever back while running forward brakes.
    rig.engine->setInput(Vec3(0, 0, -1));
    rig.engine->handleUpdate(kStep, 0);
    EXPECT_TRUE(rig.node->getBreak());
    // Player input moves the levers only while the engine runs.
    io::PlayerInput input;
    input.set(io::PIThrottle, 0.75f);
    rig.v.templateNamed<EngineTemplate>("motor")->setInputToRoll(io::PIThrottle);
    rig.engine->handlePlayerInput(nullptr, input, 0.0f);
    EXPECT_EQ(rig.engine->getInput().z, 0.75f);
    rig.engine->handleMessage(MessageStopEngine, nullptr);
    rig.engine->handlePlayerInput(nullptr, input, 0.0f);
    EXPECT_EQ(rig.engine->getInput().z, 0.0f);
}

TEST(Engine, AlwaysOnKindsStartAtCreationWithFullThrottleInput) {
    for (const char* kind : {"c_ETRocket", "c_ETTorpedo"}) {
        SCOPED_TRACE(kind);
        EngineRig rig(kind);
        EXPECT_TRUE(rig.engine->getEngineOn());
        rig.engine->handlePlayerInput(nullptr, io::PlayerInput(), 0.0f);
        rig.engine->handleUpdate(kStep, 0);
        EXPECT_EQ(rig.engine->getInput().z, 1.0f);
    }
    EngineRig plane("c_ETPlane");
    EXPECT_FALSE(plane.engine->getEngineOn());
}

// The push of one physics update of the engine node: its revolutions after it and the
// acceleration the body received.
struct Push {
    const char* kind;
    float waterLevel, height, forwardSpeed, rpm;
    float rpmAfter, acceleration;
};

TEST(Engine, PropellerPushByKindWaterAndSpeed) {
    // Ratio of one gear: 37.234; thrust |r| 0.1 + |e| e with e = r - (1 - a) v / 100.
    const float ratio = 35.0f / 0.94f;
    const Push cases[] = {
        {"c_ETShip", -100, 0, 0, 0.5f, 1.0f, 0.0f},                          // in air: races, no thrust
        {"c_ETShip", -100, 0, 0, 0.02f, 0.02f, ratio * (0.002f + 0.0004f)},  // idling in air still pushes
        {"c_ETPlane", 100, 0, 0, 0.8f, 0.0f, 0.0f},                          // under water: stalls
        {"c_ETShip", 100, 0, 0, 0.5f, 0.5f, ratio * 0.3f},                   // under water: pushes
        {"c_ETPlane", -100, 0, 100, 1.0f, 1.0f, ratio * 0.1f},               // speed term cancels the throttle
        {"c_ETPlane", -100, 0, 50, 1.0f, 1.0f, ratio * 0.35f},
        {"c_ETPlane", -100, 500, 100, 1.0f, 1.0f, ratio * 0.35f},  // half the air: half the term
        {"c_ETPlane", -100, 2000, 100, 1.0f, 1.0f, ratio * 1.1f},  // no air: no speed term
        {"c_ETCar", -100, 0, 0, 1.0f, 1.0f, 0.0f},                 // wheels do not push
    };
    for (const Push& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " water " + std::to_string(c.waterLevel) + " y " + std::to_string(c.height) +
                     " v " + std::to_string(c.forwardSpeed));
        EngineRig rig(c.kind);
        VehicleWorld::setWaterLevel(c.waterLevel);
        rig.body->setAbsolutePosition(Pos3(0, c.height, 0));
        rig.root->setPositionalSpeed(Vec3(0, 0, c.forwardSpeed));
        rig.node->partOfMaxRPM = c.rpm;
        rig.node->updatePhysics(kStep);
        EXPECT_NEAR(rig.node->getPartOfMaxRPM(), c.rpmAfter, 1e-6f);
        const Vec3& a = rig.root->getPositionalAcceleration();
        EXPECT_NEAR(a.z, c.acceleration, 1e-3f);
        EXPECT_EQ(a.x, 0.0f);
        EXPECT_EQ(a.y, 0.0f);
    }
}

TEST(Engine, FeedbackOfWheelsAndTracks) {
    // Ratio 37.234 over torque 42 at standstill.
    const float scale = (35.0f / 0.94f) / 42.0f;
    {
        EngineRig car("c_ETCar");
        EXPECT_NEAR(car.node->feedbackLoop(Vec3(0, 0, 0.5f), Vec3(0, 0, 1)), 0.5f * scale, 1e-5f);
        // Wheels keep the feedback within -1..1; the mean shrinks by 0.99 at each sample.
        EXPECT_EQ(car.node->feedbackLoop(Vec3(0, 0, 10), Vec3(0, 0, 1)), 1.0f);
        const float first = 0.5f * scale * 0.99f;
        EXPECT_NEAR(car.node->getFeedbackPartOfMaxRPM(), (first + 1.0f) * 0.99f / 2.0f, 1e-5f);
    }
    {
        EngineRig tank("c_ETTank");
        tank.node->feedbackLoop(Vec3(0, 0, 0.2f), Vec3(0, 0, 1));
        tank.node->feedbackLoop(Vec3(0, 0, 0.6f), Vec3(0, 0, 1));
        tank.node->feedbackLoop(Vec3(0, 0, 0.1f), Vec3(0, 0, 1));
        EXPECT_NEAR(tank.node->getFeedbackPartOfMaxRPM(), 0.6f * scale, 1e-5f);
    }

    // Propellers are not limited.
    EngineRig plane("c_ETPlane");
    EXPECT_NEAR(plane.node->feedbackLoop(Vec3(0, 0, 10), Vec3(0, 0, 1)), 10.0f * scale, 1e-4f);
}

// A driven wheel (a spring with engine grip below the engine) sliding on its contact: the
// collision response's friction loads the engine, which the response finds up the wheel's parents,
// and hands the engine's answer to the wheel's spring.
TEST(Engine, AWheelsFrictionLoadsTheEngineAndTheSpringTakesItsFeedback) {
    EngineRig car("c_ETCar", {"ObjectTemplate.addTemplate wheel", "ObjectTemplate.create Spring wheel",
                              "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.grip 4"});
    auto* wheel = VehicleWorld::childOfClass<Spring>(car.engine, CID_SpringTemplate);
    ASSERT_NE(wheel, nullptr);
    auto* spring = static_cast<PhysicsSpring*>(wheel->getPhysicsNode());
    IResponsePhysics* response = wheel->getResponsePhysics();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(car.node->getFeedbackPartOfMaxRPM(), 0.0f);
    EXPECT_EQ(spring->getFeedback(), 0.0f);
    response->impulseOn(Vec3(0, 0, 0), Vec3(0, 0, 0.5f), Vec3(0, 1, 0), -0.01f, 0, 0);
    response->addFriction(spring, 0, 0, 0, 0, 0, 0);
    EXPECT_NE(car.node->getFeedbackPartOfMaxRPM(), 0.0f);
    EXPECT_NE(spring->getFeedback(), 0.0f);
    EXPECT_LE(std::fabs(spring->getFeedback()), 1.0f);  // a wheel's feedback stays within -1..1
}

TEST(Engine, DifferentialRevolutionsPerSide) {
    const struct {
        const char* kind;
        float rpm, turn, side, expected;
    } cases[] = {
        {"c_ETTank", 0.8f, 0.5f, -1, 1.0f},   {"c_ETTank", 0.8f, 0.5f, 1, 0.2f}, {"c_ETTank", 1.2f, 0.5f, 0, 1.2f},
        {"c_ETTank", -0.8f, 0.5f, -1, -1.0f}, {"c_ETCar", 0.8f, 0.5f, -1, 0.8f}, {"c_ETCar", 1.2f, 0.0f, 1, 1.2f},
    };
    for (const auto& c : cases) {
        EngineRig rig(c.kind);
        rig.node->partOfMaxRPM = c.rpm;
        rig.node->turn = c.turn;
        EXPECT_NEAR(rig.node->getCurrentDifferentialRPM(c.side), c.expected, 1e-6f) << c.kind << " " << c.side;
    }
}

TEST(Engine, ZeroContentValuesGiveDefinedResultsAndOneWarning) {
    EngineRig rig("c_ETPlane", {"ObjectTemplate.setMaxRotation 30/0/0", "ObjectTemplate.torque 0",
                                "ObjectTemplate.noPropellerEffectAtSpeed 0"});
    rig.engine->handleMessage(MessageStartEngine, nullptr);
    rig.throttle(1.0f);
    rig.v.world.takeChannel();
    rig.engine->handleUpdate(kStep, 0);
    rig.engine->handleUpdate(kStep, 0);
    // No roll rotation: no throttle.
    EXPECT_EQ(rig.node->getPartOfMaxRPM(), 0.0f);
    rig.node->partOfMaxRPM = 1.0f;
    rig.root->setPositionalSpeed(Vec3(0, 0, 100));
    rig.node->updatePhysics(kStep);
    rig.node->updatePhysics(kStep);
    // No torque: no feedback; no speed for no propeller effect: the full throttle pushes.
    EXPECT_EQ(rig.node->getFeedbackPartOfMaxRPM(), 0.0f);
    EXPECT_NEAR(rig.root->getPositionalAcceleration().z, 2 * 1.1f * 35.0f / 0.94f, 1e-3f);
    const std::string out = rig.v.world.takeChannel();
    for (const char* warning : {"has no roll rotation", "has no torque", "has noPropellerEffectAtSpeed 0"}) {
        const size_t at = out.find(warning);
        EXPECT_NE(at, std::string::npos) << warning;
        EXPECT_EQ(out.find(warning, at + 1), std::string::npos) << warning;
    }
    for (float nan : {rig.node->getPartOfMaxRPM(), rig.node->getFeedbackPartOfMaxRPM()}) EXPECT_FALSE(std::isnan(nan));
}

TEST(Engine, KindNamesAndNodeMessages) {
    const struct {
        int type;
        const char* name;
    } names[] = {{1, "c_ETPlane"},   {2, "c_ETCar"},      {6, "c_ETTank"}, {9, "c_ETShip"},
                 {17, "c_ETRocket"}, {25, "c_ETTorpedo"}, {3, ""}};
    {
        VehicleWorld v;
        for (const auto& n : names) {
            std::ostringstream out;
            out << static_cast<EngineType>(n.type);
            EXPECT_EQ(out.str(), n.name);
            EXPECT_EQ(v.world.takeChannel(), n.name[0] ? "" : "\nSTREAM_WARNING: Error: Unknown EngineType");
        }
    }
    // An engine whose node was taken away reports it and changes nothing.
    EngineRig rig("c_ETCar");
    auto* t = rig.v.templateNamed<EngineTemplate>("motor");
    t->removePhysicsNodeComponent(rig.engine);
    rig.v.world.takeChannel();
    rig.engine->handleUpdate(kStep, 0);
    EXPECT_EQ(rig.v.world.takeChannel(), "\nSTREAM_ERROR: No physicsNodeComp!");
}

}  // namespace

namespace {

// The level-of-detail module on top of the vehicle world: a propeller shown by a level-of-detail
// object below the engine, whose compare selector learns the revolutions.
class PropellerRig {
public:
    PropellerRig() {
        mLod = new ObjTemplLodModule();
        classManager->registerServer(mLod);
        lodSelectorTemplateManager = static_cast<ILodSelectorTemplateManager*>(
            LodSelectorTemplateManager::create(IID_ILodSelectorTemplateManager, nullptr));
        mLod->init();
        v.runAll({"LodSelectorTemplate.create CompareSelector spin", "LodSelectorTemplate.addLodComparison 0.5",
                  "ObjectTemplate.create SimpleObject blade", "ObjectTemplate.create SimpleObject blur",
                  "ObjectTemplate.create LodObject prop", "ObjectTemplate.addTemplate blade",
                  "ObjectTemplate.addTemplate blur", "ObjectTemplate.lodSelector spin",
                  "ObjectTemplate.create Bundle body", "ObjectTemplate.hasMobilePhysics 1",
                  "ObjectTemplate.addTemplate motor", "ObjectTemplate.create Engine motor",
                  "ObjectTemplate.setEngineType c_ETPlane", "ObjectTemplate.addTemplate prop"});
        body = v.place("body", Pos3(0, 0, 0));
        node = VehicleWorld::childOfClass<Engine>(body, CID_EngineTemplate)->getPhysicsEngine();
        lod = static_cast<ILodObject*>(node->getCompositeObject()->getChild()->queryInterface(IID_ILodObject));
    }
    ~PropellerRig() {
        v.world.manager->deleteAllRegisteredObjects();
        lodSelectorTemplateManager->release();
        lodSelectorTemplateManager = nullptr;
        mLod->close();
        mLod->release();
    }

    VehicleWorld v;
    IObject* body = nullptr;
    PhysicsEngine* node = nullptr;
    ILodObject* lod = nullptr;

private:
    ObjTemplLodModule* mLod = nullptr;
};

TEST(Engine, PropellerSpinShownThroughTheLevelOfDetail) {
    PropellerRig rig;
    ASSERT_NE(rig.lod, nullptr);
    ASSERT_NE(rig.lod->getLodSelector(), nullptr);
    ICompositeObject* blade = rig.lod->getLodChilds().front();
    const struct { float rpm, degrees; } cases[] = {{0.05f, 20.0f}, {0.5f, 10.0f}, {-0.9f, -18.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rpm);
        blade->setRelativeTransformation(Mat4::getIdentity());
        rig.node->partOfMaxRPM = c.rpm;
        rig.node->updatePhysics(kStep);
        EXPECT_NEAR(rig.lod->getLodSelector()->getLodSelectorCompareValue(), std::fabs(c.rpm), 1e-6f);
        // The blade turns about its forward axis (z) by the angle, in one sense or the other.
        const Mat4& m = blade->getRelativeTransformation();
        const float radians = c.degrees * 0.017453292f;
        EXPECT_NEAR(m.m[0], std::cos(radians), 1e-5f);
        EXPECT_NEAR(std::fabs(m.m[1]), std::fabs(std::sin(radians)), 1e-5f);
        EXPECT_NEAR(m.m[10], 1.0f, 1e-6f);
        EXPECT_NEAR(m.m[2], 0.0f, 1e-6f);
    }
}

}  // namespace

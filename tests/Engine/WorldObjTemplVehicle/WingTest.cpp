// Wings: the lift function over the angle of attack, the wing node's push with its gravity, water,
// air-density and limit rules, the flap share of the pitch, the regulator and the damage shares.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleWorld.h"

using namespace vehicle_world;

namespace {

constexpr float kRadians = 0.017453292f;

// Airflow of speed s at `degrees` of attack against the plane with normal y and chord z.
Vec3 airflow(float s, float degrees) {
    return Vec3(0.0f, s * std::sin(degrees * kRadians), s * std::cos(degrees * kRadians));
}

TEST(Wing, LiftOverTheAngleOfAttack) {
    const Vec3 chord(0, 0, 1), normal(0, 1, 0);
    const float sin225 = std::sin(22.5f * kRadians);
    const struct {
        Vec3 flow;
        float factor, lift;
    } cases[] = {
        {Vec3(0, 0, 0), 1.0f, 0.0f},
        {airflow(50, 0), 1.0f, 0.0f},  // along the plane
        {airflow(50, 22.5f), 1.0f, 5.285f},
        {airflow(100, 22.5f), 1.0f, 21.14f},
        {airflow(100, 22.5f), 1.5f, 31.71f},
        {airflow(50, -22.5f), 1.0f, -5.285f},
        {airflow(50, 45), 1.0f, 0.25f * std::sin(45 * kRadians) * 2500 * 0.0025f},  // only the 0.25 y term
        {airflow(50, 60), 1.0f, 0.25f * std::sin(60 * kRadians) * 2500 * 0.0025f},
        {airflow(50, 90), 1.0f, 0.25f * 2500 * 0.0025f},
        {airflow(50, 10), 1.0f, (0.75f * 10 * 35 / 506.25f + 0.25f * std::sin(10 * kRadians)) * 2500 * 0.0025f},
    };
    EXPECT_NEAR((0.75f + 0.25f * sin225) * 2500 * 0.0025f, 5.285f, 0.001f);
    int index = 0;
    for (const auto& c : cases)
        EXPECT_NEAR(calculateLift(c.flow, chord, c.factor > 0 ? normal : normal, c.factor), c.lift, 0.01f) << index++;
}

// A body with one wing; the wing's node pushes the body.
class WingRig {
public:
    explicit WingRig(std::initializer_list<const char*> extra = {}) {
        v.runAll({"ObjectTemplate.create Bundle plane", "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.mass 10",
                  "ObjectTemplate.hasArmor 1", "ObjectTemplate.maxHitPoints 100", "ObjectTemplate.hitPoints 100",
                  "ObjectTemplate.criticalDamage 50", "ObjectTemplate.addTemplate wing",
                  "ObjectTemplate.create Wing wing", "ObjectTemplate.setMinRotation 0/-30/0",
                  "ObjectTemplate.setMaxRotation 0/30/0"});
        for (const char* line : extra) v.run(line);
        body = v.place("plane", Pos3(0, 0, 0));
        wing = VehicleWorld::childOfClass<Wing>(body, CID_WingTemplate);
        node = static_cast<PhysicsWing*>(wing->getPhysicsNode());
        root = static_cast<PhysicsNode*>(body->getPhysicsNode());
    }
    // The vertical push of one node update with the body moving at `flow`.
    float push(const Vec3& flow) {
        root->setPositionalSpeed(flow);
        root->setPositionalAcceleration(Vec3(0, 0, 0));
        wing->handleUpdate(kStep, 0);
        node->updatePhysics(kStep);
        return root->getPositionalAcceleration().y;
    }

    VehicleWorld v;
    IObject* body = nullptr;
    Wing* wing = nullptr;
    PhysicsWing* node = nullptr;
    PhysicsNode* root = nullptr;
};

TEST(Wing, NodePushesByGravityWaterAndAir) {
    // Moving at 22.5 degrees into the plane: the air meets the wing from below.
    const float lift100 = 21.14f;
    const struct {
        float gravity, water, height;
        Vec3 wind;
        float speed, push;
    } cases[] = {
        {-9.82f, -100, 0, Vec3(0, 0, 0), 100, -1.1f * lift100},         // k = wing + flap lift
        {-14.73f, -100, 0, Vec3(0, 0, 0), 100, -1.65f * lift100},       // 1.5 times at the default gravity
        {-9.82f, -100, 500, Vec3(0, 0, 0), 100, -0.55f * lift100},      // half the air
        {-9.82f, -100, 1000, Vec3(0, 0, 0), 100, 0.0f},                 // no air
        {-9.82f, 100, 0, Vec3(0, 0, 0), 20, -11.0f * lift100 * 0.04f},  // ten times under water
        {-9.82f, -100, 0, Vec3(0, 0, 0), 400, -200.0f},                 // limited to 200
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index++);
        WingRig rig;
        rig.v.system.setGravity(c.gravity);
        rig.v.system.setWind(c.wind);
        VehicleWorld::setWaterLevel(c.water);
        rig.body->setAbsolutePosition(Pos3(0, c.height, 0));
        EXPECT_NEAR(rig.push(airflow(c.speed, 22.5f)), c.push, 0.02f);
    }
}

TEST(Wing, FlapShareTiltsTheLiftingPlaneAndTheWingShowsTheWholeAngle) {
    WingRig rig({"ObjectTemplate.setPitchOffset 2"});
    rig.wing->setCurrentRotation(Vec3(0, 22, 0));
    rig.wing->handleUpdate(kStep, 0);
    // 22 x 0.1 / 1.1 - 2 = 0 degrees: the plane stays level.
    const Mat4& plane = rig.node->getLiftingPlane();
    EXPECT_NEAR(plane.m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(plane.m[6], 0.0f, 1e-6f);
    EXPECT_EQ(plane.m[12], 0.0f);
    const Mat4& shown = rig.wing->getRelativeTransformation();
    EXPECT_NEAR(shown.m[6], std::sin(22 * kRadians), 1e-5f);
}

TEST(Wing, SharesOfZeroLeaveTheFlapStill) {
    // Shares of 0: the flap does not turn, once warned.
    WingRig none({"ObjectTemplate.setWingLift 0", "ObjectTemplate.setFlapLift 0"});
    none.wing->setCurrentRotation(Vec3(0, 22, 0));
    none.v.world.takeChannel();
    none.wing->handleUpdate(kStep, 0);
    none.wing->handleUpdate(kStep, 0);
    EXPECT_NEAR(none.node->getLiftingPlane().m[5], 1.0f, 1e-6f);
    const std::string out = none.v.world.takeChannel();
    EXPECT_NE(out.find("has wing plus flap lift 0"), std::string::npos);
    EXPECT_EQ(out.find("has wing plus flap lift 0", out.find("has wing") + 1), std::string::npos);
}

TEST(Wing, RegulatorFeedsThePitchInputBack) {
    const struct {
        float target, gravity, input;
    } cases[] = {{4.91f, -14.73f, -1.0f}, {-0.2f, -14.73f, 0.3f}, {-0.2f, -9.82f, 0.2f}, {0.5f, -9.82f, -0.5f}};
    for (const auto& c : cases) {
        WingRig rig({("ObjectTemplate.setRegulateToLift " + std::to_string(c.target)).c_str()});
        rig.v.system.setGravity(c.gravity);
        // At rest neither the wing nor the neutral wing lifts: only the target speaks.
        rig.push(Vec3(0, 0, 0));
        EXPECT_NEAR(rig.wing->getLiftRegulatedInput(), c.input, 1e-5f) << c.target;
        rig.wing->handleUpdate(kStep, 0);
        EXPECT_NEAR(rig.wing->getInput().y, c.input, 1e-5f);
    }
}

TEST(Wing, DamageScalesTheSharesByThePlaceAcrossTheVehicle) {
    WingRig rig;
    IArmor* armor = static_cast<SimpleObject*>(rig.body)->findArmor();
    ASSERT_NE(armor, nullptr);
    auto* box = new BoxGeometry(Vec3(-3, -1, -4), Vec3(3, 1, 4));
    rig.body->setComponent(geom::IID_IGeometry, box);
    box->release();
    const float radius = rig.body->getBoundingRadius();
    ASSERT_GT(radius, 0.0f);
    // The share is clamped first and then turned round for a hit on the left (x < 0).
    const struct {
        float x, hitX, share;
    } cases[] = {{0.0f, 0.0f, 0.5f},        {radius, 0.0f, 1.0f},       {-radius, 0.0f, 0.1f},
                 {radius / 2, 0.0f, 0.75f}, {radius / 2, -1.0f, 0.25f}, {radius, -1.0f, 0.0f},
                 {-radius, -1.0f, 0.9f},    {0.0f, -1.0f, 0.5f},        {radius / 2, 2.0f, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " hit at " + std::to_string(c.hitX));
        rig.wing->setRelativePosition(Vec3(c.x, 0, 0));
        armor->setLastHitPlace(Vec3(c.hitX, 0, 0));
        armor->setHitPoints(40);  // critical: message 19
        EXPECT_TRUE(rig.wing->getCriticalState());
        EXPECT_NEAR(rig.wing->getWingLift(), c.share, 1e-5f);
        EXPECT_NEAR(rig.wing->getFlapLift(), 0.1f * c.share, 1e-5f);
        armor->setHitPoints(100);  // repaired: message 18
        EXPECT_FALSE(rig.wing->getCriticalState());
        EXPECT_EQ(rig.wing->getWingLift(), 1.0f);
        EXPECT_EQ(rig.wing->getFlapLift(), 0.1f);
    }
    // A message not sent by the armour changes nothing.
    rig.wing->handleMessage(MessageDamaged, nullptr);
    EXPECT_FALSE(rig.wing->getCriticalState());
}

}  // namespace

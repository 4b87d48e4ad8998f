// Springs, floating hulls and landing gear: the spring force with its stiffness and damping terms,
// grip and effects by contact material, destruction; buoyancy and damping of a hull by its depth,
// the wanted depth and sinking; the landing gear's states by height and revolutions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/ObjTemplFxModule.h"
#include "VehicleWorld.h"

using namespace vehicle_world;

namespace {

// A body at height 20 with one spring below it, at its rest place 1/-0.5/2.
class SpringRig {
public:
    explicit SpringRig(std::initializer_list<const char*> extra = {}) {
        v.runAll({"ObjectTemplate.create Bundle car", "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.mass 10",
                  "ObjectTemplate.hasArmor 1", "ObjectTemplate.maxHitPoints 100", "ObjectTemplate.hitPoints 100",
                  "ObjectTemplate.addTemplate wheel", "ObjectTemplate.setPosition 1/-0.5/2",
                  "ObjectTemplate.create Spring wheel"});
        for (const char* line : extra) v.run(line);
        body = v.place("car", Pos3(0, 20, 0));
        spring = VehicleWorld::childOfClass<Spring>(body, CID_SpringTemplate);
        node = static_cast<PhysicsSpring*>(spring->getPhysicsNode());
        root = static_cast<PhysicsNode*>(body->getPhysicsNode());
    }
    // The body's acceleration from one spring update with the wheel `offset` from its rest place.
    Vec3 push(const Vec3& offset, float dt) {
        spring->setRelativePosition(Vec3(1, -0.5f, 2) + offset);
        root->setPositionalAcceleration(Vec3(0, 0, 0));
        node->updatePhysics(dt);
        return root->getPositionalAcceleration();
    }

    VehicleWorld v;
    IObject* body = nullptr;
    Spring* spring = nullptr;
    PhysicsSpring* node = nullptr;
    PhysicsNode* root = nullptr;
};

TEST(Spring, ForceOfStiffnessAndDamping) {
    SpringRig rig({"ObjectTemplate.strength 2", "ObjectTemplate.damping 0.5"});
    EXPECT_EQ(rig.node->getRelationToParentPosition().y, -0.5f);
    EXPECT_FALSE(rig.node->getIsFixedToParent());
    // At rest: nothing.
    const Vec3 rest = rig.push(Vec3(0, 0, 0), kStep);
    EXPECT_EQ(rest.getMagnitudeSqr(), 0.0f);
    // Pressed up by 0.2: the stiffness term d g (-0.101833) strength and, as the displacement
    // changed from 0, the damping term d / dt x damping, both pushing the body up.
    const float g = -14.73f;
    const float stiffness = -0.2f * g * -0.101833f * 2.0f;
    Vec3 a = rig.push(Vec3(0, 0.2f, 0), kStep);
    EXPECT_NEAR(a.y, -(stiffness + -0.2f / kStep * 0.5f), 1e-3f);
    EXPECT_EQ(a.x, 0.0f);
    // The same displacement again: the stiffness term alone.
    a = rig.push(Vec3(0, 0.2f, 0), kStep);
    EXPECT_NEAR(a.y, -stiffness, 1e-4f);
    // The spring is put back at its rest place by the update.
    EXPECT_NEAR(rig.spring->getRelativePosition().y, -0.5f, 1e-6f);
    // Halving the step doubles the damping term for the same change.
    rig.push(Vec3(0, 0, 0), kStep);
    const float full = rig.push(Vec3(0, 0.2f, 0), kStep).y + stiffness;
    rig.push(Vec3(0, 0, 0), kStep);
    const float half = rig.push(Vec3(0, 0.2f, 0), kStep / 2).y + stiffness;
    EXPECT_NEAR(half, 2 * full, 1e-3f);
    EXPECT_NEAR(full, 0.2f / kStep * 0.5f, 1e-3f);
}

TEST(Spring, DestructionWeakensAndSeatsSetTheGrip) {
    SpringRig rig({"ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.grip 8"});
    IResponsePhysics* response = rig.spring->getResponsePhysics();
    ASSERT_NE(response, nullptr);
    rig.push(Vec3(0, 0, 0), kStep);
    EXPECT_EQ(response->getPermanentGrip(), 9);
    rig.body->handleMessage(MessageEntered, nullptr);
    EXPECT_TRUE(rig.spring->getIsOccupied());
    rig.push(Vec3(0, 0, 0), kStep);
    EXPECT_EQ(response->getPermanentGrip(), 10);
    rig.body->handleMessage(MessageLeft, nullptr);
    EXPECT_FALSE(rig.spring->getIsOccupied());

    // Destroyed by its armour: a quarter of the strength and damping, once per message.
    rig.spring->handleMessage(MessageDestroyed, nullptr);
    EXPECT_EQ(rig.node->getStrength(), 1.0f);
    static_cast<SimpleObject*>(rig.body)->findArmor()->setHitPoints(0);
    EXPECT_EQ(rig.node->getStrength(), 0.25f);
    EXPECT_EQ(rig.node->getDamping(), 0.125f);
    EXPECT_TRUE(rig.spring->getDestroyedState());
}

// The effect bundle kind, which the effects module does not list.
class EffectKinds final : public ObjTemplFxModule {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({CID_EffectBundleTemplate, "test.EffectBundle", &EffectBundleTemplate::create});
    }
};

TEST(Spring, EffectsFollowTheContactMaterial) {
    VehicleWorld v;
    auto* fx = new EffectKinds();
    classManager->registerServer(fx);
    fx->init();
    objectTemplateManager->registerTemplateClass(CID_EffectBundleTemplate, "EffectBundle");
    v.runAll({"ObjectTemplate.create Bundle car", "ObjectTemplate.hasMobilePhysics 1",
              "ObjectTemplate.addTemplate wheel", "ObjectTemplate.create Spring wheel",
              "ObjectTemplate.addTemplate dust", "ObjectTemplate.addTemplate splash",
              "ObjectTemplate.create EffectBundle dust", "ObjectTemplate.create EffectBundle splash"});
    v.templateNamed<EffectBundleTemplate>("dust")->addWorkOnMaterial(3);
    v.templateNamed<EffectBundleTemplate>("dust")->addWorkOnMaterial(4);
    v.templateNamed<EffectBundleTemplate>("splash")->addWorkOnMaterial(7);
    IObject* car = v.place("car", Pos3(0, 20, 0));
    auto* wheel = VehicleWorld::childOfClass<Spring>(car, CID_SpringTemplate);
    // Which effects a material switches on, contact by contact.
    const struct {
        int material;  // -2: no contact in this update
        int current;
    } steps[] = {{3, 3}, {4, 4}, {7, 7}, {9, 9}, {-2, -1}, {7, 7}, {-1, 7}};
    for (const auto& s : steps) {
        if (s.material != -2)
            wheel->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 0, s.material);
        wheel->handleUpdate(kStep, 0);
        EXPECT_EQ(wheel->getCurrentEffectMaterial(), s.current) << s.material;
    }
    v.world.manager->deleteAllRegisteredObjects();
    fx->close();
    fx->release();
}

// A boat body with a hull part; the hull node lifts the body.
class HullRig {
public:
    explicit HullRig(std::initializer_list<const char*> extra = {}) {
        v.runAll({"ObjectTemplate.create Bundle boat", "ObjectTemplate.hasMobilePhysics 1", "ObjectTemplate.mass 10",
                  "ObjectTemplate.drag 0.5", "ObjectTemplate.hasArmor 1", "ObjectTemplate.maxHitPoints 100",
                  "ObjectTemplate.hitPoints 100", "ObjectTemplate.criticalDamage 50", "ObjectTemplate.addTemplate hull",
                  "ObjectTemplate.create FloatingBundle hull", "ObjectTemplate.setHullHeight 2"});
        for (const char* line : extra) v.run(line);
        body = v.place("boat", Pos3(0, 0, 0));
        // A 4 x 1 x 5 box for the hull's damping area.
        auto* box = new BoxGeometry(Vec3(-2, -0.5f, -2.5f), Vec3(2, 0.5f, 2.5f));
        body->setComponent(geom::IID_IGeometry, box);
        box->release();
        hull = VehicleWorld::childOfClass<FloatingBundle>(body, CID_FloatingBundleTemplate);
        node = static_cast<PhysicsFloatingBundle*>(hull->getPhysicsNode());
        root = static_cast<PhysicsNode*>(body->getPhysicsNode());
        VehicleWorld::setWaterLevel(0.0f);
    }
    float lift(float height, float verticalSpeed) {
        body->setAbsolutePosition(Pos3(0, height, 0));
        root->setPositionalSpeed(Vec3(0, verticalSpeed, 0));
        root->setPositionalAcceleration(Vec3(0, 0, 0));
        root->setIsAwake();
        node->updatePhysics(kStep);
        return root->getPositionalAcceleration().y;
    }

    VehicleWorld v;
    IObject* body = nullptr;
    FloatingBundle* hull = nullptr;
    PhysicsFloatingBundle* node = nullptr;
    PhysicsNode* root = nullptr;
};

TEST(FloatingBundle, BuoyancyAndDampingByDepth) {
    HullRig rig;
    const float scale = -14.73f / -9.82f;
    // Hull height 2 over the water line at 0: e = y - 2; area 20, drag 0.5 / mass 10.
    const struct {
        float y, vy, lift;
    } cases[] = {
        {2.0f, 0.0f, 0.0f},                                            // at the water line
        {3.0f, -5.0f, 0.0f},                                           // above
        {1.0f, 0.0f, 0.5f * 10 * scale},                               // half under
        {0.0f, 0.0f, 10 * scale},                                      // fully under
        {-5.0f, 0.0f, 10 * scale},                                     // deeper: no more
        {-5.0f, 2.0f, 10 * scale + -23.0f * 100 * 20 * 0.05f * 2.0f},  // damping factor -23
        {1.0f, 2.0f, 0.5f * 10 * scale + -11.0f * 100 * 20 * 0.05f * 2.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(rig.lift(c.y, c.vy), c.lift, 0.01f) << c.y << " " << c.vy;
}

TEST(FloatingBundle, WantedDepthSinkingAndZeroHull) {
    HullRig rig({"ObjectTemplate.setFloatMaxLift 20", "ObjectTemplate.setFloatMinLift 4",
                 "ObjectTemplate.setMaxRotation 0/3/0"});
    const float scale = -14.73f / -9.82f;
    // Wanted depth 0 at the hull half under (e = -1): t = 1, the maximum lift.
    EXPECT_NEAR(rig.lift(1.0f, 0.0f), 0.5f * 20 * scale, 0.01f);
    // The pitch angle sets the wanted depth: -3 (well above) gives the minimum lift.
    rig.hull->setCurrentRotation(Vec3(0, 3, 0));
    rig.hull->handleUpdate(kStep, 0);
    EXPECT_EQ(rig.hull->getWantedDepth(), -3.0f);
    EXPECT_NEAR(rig.lift(1.0f, 0.0f), 0.5f * 4 * scale, 0.01f);

    // Damage starts sinking at a constant rate per update; repair does not stop it.
    rig.hull->setCurrentRotation(Vec3(0, 0, 0));
    rig.hull->handleUpdate(kStep, 0);
    IArmor* armor = static_cast<SimpleObject*>(rig.body)->findArmor();
    armor->setHitPoints(40);
    EXPECT_NEAR(rig.node->getSinkingSpeed(), 0.6f * 0.05f, 1e-6f);
    armor->setHitPoints(100);
    rig.lift(10.0f, 0.0f);
    rig.lift(10.0f, 0.0f);
    EXPECT_NEAR(rig.node->getSunkDepth(), 2 * 0.03f, 1e-6f);
}

TEST(FloatingBundle, HullHeightZeroGivesNoBuoyancy) {
    HullRig flat({"ObjectTemplate.setHullHeight 0"});
    flat.v.world.takeChannel();
    EXPECT_EQ(flat.lift(-5.0f, 1.0f), 0.0f);
    EXPECT_NE(flat.v.world.takeChannel().find("has hull height 0: no buoyancy"), std::string::npos);
}

// A plane with landing gear and an engine; the gear's state after one update.
TEST(LandingGear, RaisedByHeightAndRevolutions) {
    const struct {
        float altitude, rpm;
        bool before, after;
    } cases[] = {
        {50, 0.9f, false, true},  {50, 0.8f, false, false}, {10, 0.9f, true, true},  {10, 0.6f, true, false},
        {25, 0.7f, false, false}, {25, 0.7f, true, true},   {25, 0.9f, false, true}, {25, 0.5f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.altitude) + " " + std::to_string(c.rpm) + " " + std::to_string(c.before));
        VehicleWorld v;
        v.runAll({"ObjectTemplate.create Bundle plane", "ObjectTemplate.hasMobilePhysics 1",
                  "ObjectTemplate.addTemplate motor", "ObjectTemplate.create Engine motor",
                  "ObjectTemplate.setEngineType c_ETPlane", "ObjectTemplate.addTemplate gear",
                  "ObjectTemplate.create LandingGear gear", "ObjectTemplate.setMinRotation 0/0/0",
                  "ObjectTemplate.setMaxRotation 0/90/0"});
        // The null terrain's ground lies at 10.
        IObject* plane = v.place("plane", Pos3(0, 10 + c.altitude, 0));
        // The gear hangs below the engine, whose revolutions it reads.
        auto* engine = VehicleWorld::childOfClass<Engine>(plane, CID_EngineTemplate);
        auto* gear = VehicleWorld::childOfClass<LandingGear>(engine, CID_LandingGearTemplate);
        engine->getPhysicsEngine()->partOfMaxRPM = c.rpm;
        gear->setGearRaised(c.before);
        gear->handleUpdate(kStep, 0);
        EXPECT_EQ(gear->getGearRaised(), c.after);
        EXPECT_EQ(gear->getInput().y, c.after ? 1.0f : -1.0f);
    }
}

TEST(LandingGear, WaterCountsAsGround) {
    VehicleWorld v;
    v.runAll({"ObjectTemplate.create Bundle plane", "ObjectTemplate.addTemplate gear",
              "ObjectTemplate.create LandingGear gear"});
    VehicleWorld::setWaterLevel(40.0f);
    IObject* plane = v.place("plane", Pos3(0, 55, 0));
    auto* gear = VehicleWorld::childOfClass<LandingGear>(plane, CID_LandingGearTemplate);
    // Without an engine the revolutions count as the lowering input: 15 above the water lowers it.
    gear->setGearRaised(true);
    gear->handleUpdate(kStep, 0);
    EXPECT_FALSE(gear->getGearRaised());
}

}  // namespace

// The AI's knowledge of objects as bodies and movers: what a template learns from its first object,
// health and its modifier, the footprint circles, physics switched by the own side only, ground
// contact, the live and the known records, the vehicle number, the last valid position, the sound
// sphere, portal passings and the known position estimate. World objects are stand-ins carrying a
// real armour, a real physics node and a box geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AI/Module/AISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "../AI/Armoury.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "QVMaterialSystem/Module/Armor.h"

namespace bodies_test {

namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using vosk::zarn::LocalBoundingBox;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kOwn = 1;
constexpr int kOther = 2;

class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 0.0f;
};

// Maps of `vehicles` vehicles on which every cell can be stood on but those forbidden to a
// vehicle; the test's grid has cells of one unit.
class Maps final : public ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int&) override {}
    int getNVehicles() const override { return vehicles; }
    unsigned int getDebugLevel() const override { return debugLevel; }
    bool isValidPosition(int vehicle, int x, int z, unsigned) const override {
        return forbidden.count({vehicle, x, z}) == 0;
    }
    int vehicles = 2;
    unsigned int debugLevel = 0;
    std::set<std::tuple<int, int, int>> forbidden;
};

// The portal component of a passing object: the sector it is in.
class Passing final : public world::IPortalPassing {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    world::IObject* getSector() override { return sector; }
    void setSector(world::IObject* s) override { sector = s; }
    const Vec3& getPortalPassingCoordinate() override { return coordinate; }
    world::IObject* sector = nullptr;
    Vec3 coordinate{0.0f, 0.0f, 0.0f};
};

// Keeps the callbacks subscribed for passing objects, by event type.
class Portals final : public world::IPortalManager {
public:
    Portals() { world::portalManager = this; }
    ~Portals() override { world::portalManager = nullptr; }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    void registerPortalPassingObject(world::IObject*, const Vec3&) override {}
    void unRegisterPortalPassingObject(world::IObject*) override {}
    void registerSectorObject(world::IObject*) override {}
    void unRegisterSectorObject(world::IObject*) override {}
    bool subscribeGlobalEvents(world::PortalEventType, world::IPortalEventCallback*) override { return false; }
    void unSubscribeGlobalEvents(world::PortalEventType, world::IPortalEventCallback*) override {}
    bool subscribePortalPassingObjectEvents(world::PortalEventType type, world::IObject* object,
                                            world::IPortalEventCallback* callback) override {
        subscribed.insert({type, object, callback});
        return true;
    }
    bool unSubscribePortalPassingObjectEvents(world::PortalEventType type, world::IObject* object,
                                              world::IPortalEventCallback* callback) override {
        return subscribed.erase({type, object, callback}) != 0;
    }
    bool subscribeSectorEvents(world::PortalEventType, world::IObject*, world::IPortalEventCallback*) override {
        return false;
    }
    bool unSubscribeSectorEvents(world::PortalEventType, world::IObject*, world::IPortalEventCallback*) override {
        return false;
    }
    void update(float) override {}
    void renderStats() override {}
    // Tells every callback of the object of the type.
    void pass(world::PortalEventType type, world::IObject* object, uint32_t portal) {
        world::PortalEvent event(type, object, nullptr, portal);
        for (const auto& [t, o, callback] : subscribed)
            if (t == type && o == object) callback->handleEvent(&event);
    }
    std::set<std::tuple<world::PortalEventType, world::IObject*, world::IPortalEventCallback*>> subscribed;
};

// A world object with a box geometry, a physics node, and, when the test gives them, an armour and
// a portal component.
class Body final : public standin::ObjectStandIn {
public:
    Body(const std::string& templateName, const Vec3& low, const Vec3& high) : objectTemplate(templateName) {
        mTemplate = &objectTemplate;
        shape.mBox = LocalBoundingBox(low, high);
        shape.mRadius = 2.5f;
        mGeometryComp = &shape;
        mPhysicsNodeComp = &node;
        node.setIsAwake();
        mName = "Thing";
    }
    ~Body() override {
        if (armour != nullptr) armour->release();
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    vosk::zarn::IBase* queryComponent(uint32_t component, uint32_t) const override {
        if (component == world::IID_IArmor) return armour;
        if (component == world::IID_IPortalPassing) return passing;
        return nullptr;
    }
    void giveArmour(float hitPoints, float maxHitPoints) {
        armour = new world::Armor(damageLevels);
        armour->setMaxHitPoints(maxHitPoints);
        armour->setHitPoints(hitPoints);
    }
    world::DamageEffectsMap damageLevels;
    standin::Template objectTemplate;
    standin::Geometry shape;
    world::PhysicsNode node;
    world::Armor* armour = nullptr;
    Passing* passing = nullptr;
};

struct Bodies : ::testing::Test {
    Bodies() {
        world::Armor::initMemory();
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
        ai::informationManager = &table;
        settings.setNSides(2);
    }
    ~Bodies() override {
        for (ai::AIObject* object : objects) object->release();
        bodies.clear();
        ai::MapPos::setScale(scale.x, scale.y, scale.z);
        ai::informationManager = nullptr;
        world::Armor::closeMemory();
    }
    // A template with a physical plug-in (and a mobile one of the vehicle number, unless it is
    // below -1).
    std::shared_ptr<ai::AITemplate> kind(const std::string& name, int vehicle = -2, float maxSpeed = 12.0f) {
        auto t = std::make_shared<ai::AITemplate>(name);
        t->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (vehicle >= -1) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->vehicleNumber = vehicle;
            mobile->maxSpeed = maxSpeed;
            t->addPlugIn(mobile);
        }
        return t;
    }
    Body& body(const Vec3& low = Vec3(-1, 0, -2), const Vec3& high = Vec3(1, 1.2f, 2), const Pos3& at = Pos3(5, 1, 7)) {
        bodies.push_back(std::make_unique<Body>("Crate", low, high));
        bodies.back()->setAbsolutePosition(at);
        return *bodies.back();
    }
    // The AI object of the template for the body, initialised as the world does.
    ai::AIObject* object(const std::shared_ptr<ai::AITemplate>& t, Body& b, int side = kOwn) {
        auto* made = static_cast<ai::AIObject*>(t->createObject(side, &b));
        b.mAIObjectComp = made;
        objects.push_back(made);
        made->init();
        return made;
    }
    static ai::AITemplatePhysical& physicalOf(const std::shared_ptr<ai::AITemplate>& t) {
        return *static_cast<ai::AITemplatePhysical*>(t->getPlugIn(ai::AOKPhysical));
    }
    static ai::AIObjectPhysical& physicalOf(ai::AIObject* o) {
        return *static_cast<ai::AIObjectPhysical*>(o->getPlugIn(ai::AOKPhysical));
    }
    static ai::AIObjectMobile& mobileOf(ai::AIObject* o) {
        return *static_cast<ai::AIObjectMobile*>(o->getPlugIn(ai::AOKMobile));
    }
    static ai::IPIPhysical& physicalRecord(ai::AIObject* o, int side) {
        return *static_cast<ai::IPIPhysical*>(ai::informationOf(o->getInformation(side))->getPlugIn(ai::IPTPhysical));
    }
    static ai::IPIMobile& mobileRecord(ai::AIObject* o, int side) {
        return *static_cast<ai::IPIMobile*>(ai::informationOf(o->getInformation(side))->getPlugIn(ai::IPTMobile));
    }

    const Vec3 scale{ai::MapPos::getScaleX(), ai::MapPos::getScaleY(), ai::MapPos::getScaleZ()};
    korrin_test::AssertCapture capture;
    korrin_test::Armoury armoury;  // the class manager the armours' pool comes from
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Maps maps;
    Portals portals;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<ai::AIObject*> objects;
};

// ---- The physical capability -------------------------------------------------------------------

// The first object fills the template (its armour's hit points, its node's mass, its geometry's box
// volume and radius); a later one, whatever its state, shares what the first gave.
TEST_F(Bodies, TheTemplateLearnsFromItsFirstObjectOnly) {
    auto t = kind("Jeep");
    Body& first = body();
    first.giveArmour(100.0f, 100.0f);
    first.node.setMass(1200.0f);
    ai::AIObject* a = object(t, first);
    const ai::AITemplatePhysical& learnt = physicalOf(t);
    EXPECT_TRUE(learnt.isInitiatedFromObject());
    EXPECT_FLOAT_EQ(learnt.getMaxHealth(), 100.0f);
    EXPECT_FLOAT_EQ(learnt.getMass(), 1200.0f);
    EXPECT_FLOAT_EQ(learnt.getVolume(), 9.6f);
    EXPECT_FLOAT_EQ(learnt.getRadius(), 2.5f);

    first.armour->setHitPoints(40.0f);
    Body& second = body(Vec3(0, 0, 0), Vec3(1, 1, 1));
    second.giveArmour(80.0f, 80.0f);
    second.node.setMass(5.0f);
    ai::AIObject* b = object(t, second);
    EXPECT_FLOAT_EQ(learnt.getMaxHealth(), 100.0f);
    EXPECT_FLOAT_EQ(learnt.getMass(), 1200.0f);
    EXPECT_FLOAT_EQ(learnt.getVolume(), 9.6f);
    EXPECT_FLOAT_EQ(physicalRecord(a, kOwn).getHealth(), 0.4f);
    EXPECT_FLOAT_EQ(physicalRecord(b, kOwn).getHealth(), 0.8f);
    EXPECT_FLOAT_EQ(physicalRecord(b, kOwn).getMaxHealth(), 100.0f);
    EXPECT_EQ(capture.expressions(), "");
    EXPECT_EQ(capture.output(), "");
}

// Without a physics node the mass stays and a warning names the template; without any geometry the
// template is initiated all the same, keeps its volume and radius, and both plug-ins report.
TEST_F(Bodies, AMissingNodeOrGeometryIsReportedAndTheTemplateStillLearnsOnce) {
    auto t = kind("Hut");
    Body& bare = body();
    bare.mPhysicsNodeComp = nullptr;
    bare.mGeometryComp = nullptr;
    object(t, bare);
    EXPECT_EQ(capture.output(), "\nSTREAM_WARNING: IPhysicsNode not available for object of template: Crate");
    EXPECT_EQ(
        capture.expressions(),
        "pGeometry != __null|No valid geometry found in: Hut.\nThis is NOT, I repeat NOT,\n an AI problem. It "
        "is you who has buggered up the freaking collision mesh,\nand/or made headless changes in .con-files "
        "without respecting the AI,\nDon't come buggering me about it.;"
        "IAIEnvironment::getInstance()->getFirstGeometry(mpObject->getObject())|Crate does not have a geometry.;");
    const ai::AITemplatePhysical& learnt = physicalOf(t);
    EXPECT_TRUE(learnt.isInitiatedFromObject());
    EXPECT_EQ(learnt.getMass(), 0.0f);
    EXPECT_EQ(learnt.getVolume(), 0.0f);
    EXPECT_EQ(learnt.getRadius(), 0.0f);
    EXPECT_EQ(learnt.getMaxHealth(), 1000000.0f);  // no armour either
}

// Health is a fraction of the template's maximum and the modifier 0.5 + 0.5 S(health): without
// armour 0 of 1000000, with an armour that starts empty 0 of 0, which is no division.
TEST_F(Bodies, HealthAndItsModifierWithAndWithoutArmour) {
    const struct {
        bool armoured;
        float hitPoints, later;
        float max, health;
    } cases[] = {
        {false, 0, 0, 1000000.0f, 0.0f},
        {true, 0, 0, 0.0f, 0.0f},
        {true, 100, 50, 100.0f, 0.5f},
        {true, 100, 100, 100.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.later);
        Body& b = body();
        if (c.armoured) b.giveArmour(c.hitPoints, c.hitPoints);
        ai::AIObject* o = object(kind("Kind"), b);
        if (c.armoured) b.armour->setHitPoints(c.later);
        ai::IPIPhysical& live = physicalRecord(o, kOwn);
        EXPECT_EQ(live.getMaxHealth(), c.max);
        EXPECT_FLOAT_EQ(live.getHealth(), c.health);
        EXPECT_FLOAT_EQ(live.getMod(), 0.5f + 0.5f * ai::SCurve::calculate(c.health));
    }
}

// A row of circles along the longer side when it is at least twice the shorter; else one circle at
// the centre with half the box's diagonal. The list given is appended to.
TEST_F(Bodies, TheFootprintIsCoveredByARowOfCircles) {
    const struct {
        Vec3 low, high;
        std::vector<Pos2> centres;
        float radius;
    } cases[] = {
        {Vec3(0, 0, 0), Vec3(2, 1, 8), {{1, 1.6f}, {1, 3.2f}, {1, 4.8f}, {1, 6.4f}}, 1.6f},
        {Vec3(-4, 0, -1), Vec3(4, 1, 1), {{-2.4f, 0}, {-0.8f, 0}, {0.8f, 0}, {2.4f, 0}}, 1.6f},
        {Vec3(0, 0, 0), Vec3(2, 1, 2), {{1, 1}}, 1.5f},                     // square
        {Vec3(0, 0, 0), Vec3(2, 2, 3), {{1, 1.5f}}, std::sqrt(17.0f) / 2},  // less than twice as long
        {Vec3(0, 0, 0), Vec3(0, 1, 4), {{0, 2}}, std::sqrt(17.0f) / 2},     // no width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.high.z);
        ai::AIObject* o = object(kind("Kind"), body(c.low, c.high));
        std::vector<Pos2> centres{{-9, -9}};
        EXPECT_FLOAT_EQ(physicalRecord(o, kOwn).getSubSpheres2d(centres), c.radius);
        ASSERT_EQ(centres.size(), c.centres.size() + 1);
        EXPECT_EQ(centres.front(), Pos2(-9, -9));
        for (size_t i = 0; i < c.centres.size(); ++i) {
            EXPECT_NEAR(centres[i + 1].x, c.centres[i].x, 1e-5f) << i;
            EXPECT_NEAR(centres[i + 1].y, c.centres[i].y, 1e-5f) << i;
        }
        const ai::AIObjectPhysical& p = physicalOf(o);
        const Vec3 sum = c.low + c.high;
        EXPECT_EQ(p.getSphereLocalOffset(), Vec3(sum.x / 2, sum.y / 2, sum.z / 2));
    }
}

// Only the object's own side switches its physics; a body held asleep is woken when its AI object
// goes.
TEST_F(Bodies, PhysicsIsSwitchedOnlyForTheOwnSideAndWokenWhenTheAIObjectGoes) {
    Body& b = body();
    ai::AIObject* o = object(kind("Kind"), b);
    ai::AIObjectPhysical& p = physicalOf(o);
    EXPECT_FALSE(p.disablePhysics(kOther));
    EXPECT_TRUE(p.hasPhysicsEnabled());
    EXPECT_FALSE(b.node.isSleeping());
    EXPECT_TRUE(p.disablePhysics(kOwn));
    EXPECT_EQ(b.node.getSleepiness(), -1);
    EXPECT_FALSE(p.hasPhysicsEnabled());
    p.enablePhysics(kOther);
    EXPECT_TRUE(b.node.isSleeping());
    p.enablePhysics(kOwn);
    EXPECT_TRUE(p.hasPhysicsEnabled());

    EXPECT_TRUE(p.disablePhysics(kOwn));
    objects.pop_back();
    b.mAIObjectComp = nullptr;
    o->release();
    EXPECT_FALSE(b.node.isSleeping());
}

// Running physics asks the response (none here: no contact); asleep, a body without a mobile
// capability always touches land, and a mover where its vehicle may not stand does (a beached boat).
TEST_F(Bodies, GroundContactDependsOnThePhysicsAndTheMoversVehicle) {
    maps.forbidden = {{1, 5, 7}};
    const struct {
        int vehicle;  // -2: no mobile capability
        bool asleep;
        Pos3 at;
        bool touching;
    } cases[] = {
        {-2, false, Pos3(5, 1, 7), false}, {-2, true, Pos3(5, 1, 7), true}, {1, true, Pos3(5, 1, 7), true},
        {1, true, Pos3(6, 1, 7), false},   {0, true, Pos3(5, 1, 7), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle * 100 + int(c.at.x));
        Body& b = body(Vec3(-1, 0, -1), Vec3(1, 1, 1), c.at);
        ai::AIObject* o = object(kind("Kind", c.vehicle), b);
        if (c.asleep) physicalOf(o).disablePhysics(kOwn);
        Vec3 normal(7, 7, 7);
        EXPECT_EQ(physicalRecord(o, kOwn).isTouchingLand(normal), c.touching);
        EXPECT_EQ(normal, Vec3(7, 7, 7));
    }
}

// The own side's record reads the live object; another side's keeps the health, modifier and
// contact of its last refresh.
TEST_F(Bodies, AKnownHealthStaysAtItsLastRefresh) {
    Body& b = body();
    b.giveArmour(100.0f, 100.0f);
    ai::AIObject* o = object(kind("Kind"), b);
    ai::IPIPhysical& live = physicalRecord(o, kOwn);
    ai::IPIPhysical& known = physicalRecord(o, kOther);
    known.setTime(1.0f);
    b.armour->setHitPoints(25.0f);
    EXPECT_FLOAT_EQ(live.getHealth(), 0.25f);
    EXPECT_FLOAT_EQ(known.getHealth(), 1.0f);
    EXPECT_FLOAT_EQ(known.getMod(), 0.5f + 0.5f * ai::SCurve::calculate(1.0f));
    ai::informationOf(o->getInformation(kOther))->setTime(2.0f);
    EXPECT_FLOAT_EQ(known.getHealth(), 0.25f);
    EXPECT_FLOAT_EQ(known.getMod(), 0.5f + 0.5f * ai::SCurve::calculate(0.25f));
}

// A dummy answers only what it was made with; a handle registered to nothing makes no plug-in.
TEST_F(Bodies, ADummyAnswersItsOwnValuesAndAnUnregisteredHandleMakesNoPlugIn) {
    ai::InformationDummy place(Pos3(1, 2, 3), kOwn, 0);
    vosk::zarn::BoundingBox box;
    const LocalBoundingBox local(Vec3(0, 0, 0), Vec3(2, 2, 1));
    box.initWithLocalBoundingBox(local);
    ai::IPIPhysicalDummy dummy(&place, 0.5f, box, local, 3.0f, 0.7f, 0.9f, ai::CSTAir, 4.0f, 6.0f, true, 42);
    dummy.setTime(1.0f);
    std::vector<Pos2> centres;
    EXPECT_EQ(dummy.getSubSpheres2d(centres), 0.0f);
    EXPECT_TRUE(centres.empty());
    Vec3 normal(7, 7, 7);
    EXPECT_TRUE(dummy.isTouchingLand(normal));
    EXPECT_EQ(normal, Vec3(7, 7, 7));
    EXPECT_FLOAT_EQ(dummy.getMod(), 0.5f + 0.5f * ai::SCurve::calculate(0.5f));
    EXPECT_EQ(dummy.getSphereLocalOffset(), Vec3(1, 1, 0.5f));
    EXPECT_FLOAT_EQ(dummy.getSmallestRadius(), 1.5f);
    EXPECT_EQ(dummy.getArmour(Pos3(0, 0, 0)), 0.7f);
    EXPECT_EQ(dummy.getMaterial(), 42);
    EXPECT_EQ(dummy.getStrengthType(), ai::CSTAir);

    ai::AIObject* o = object(kind("Kind"), body());
    EXPECT_EQ(o->getPlugIn(ai::AOKPhysical)->createInformationPlugIn(uint32_t(12345), true), nullptr);
    EXPECT_EQ(capture.expressions(), "pInfo|Information isn't registered. Handle: 12345;");
    EXPECT_EQ(capture.get().back().path, "AIKnowledge/AIObjectPhysical");
}

// ---- The mobile capability ---------------------------------------------------------------------

TEST_F(Bodies, TheMobileTemplatesTwoConstructors) {
    const ai::AITemplateMobile plain;
    const ai::AITemplateMobile given(3, 12.0f, 6.0f, 40.0f);
    for (const ai::AITemplateMobile* t : {&plain, &given}) {
        EXPECT_EQ(t->getLodHeight(), 0.75f);
        EXPECT_EQ(t->getSoundSphereRadiusMax(), 100.0f);
        EXPECT_EQ(t->getHearingProbabilityMin(), 0.01f);
        EXPECT_EQ(t->getHearingProbabilityMax(), 0.1f);
        EXPECT_EQ(t->getAvoidCollisionLookAhead(), 5.0f);
        EXPECT_FALSE(t->getIsTurnable());
    }
    EXPECT_EQ(plain.getVehicleNumber(), -1);
    EXPECT_EQ(plain.getSoundSphereRadiusMin(), 10.0f);
    EXPECT_EQ(given.getSoundSphereRadiusMin(), 0.0f);
    EXPECT_EQ(given.getVehicleNumber(), 3);
    EXPECT_EQ(given.getCoverSearchRadius(), 40.0f);
}

// A number outside the declared vehicles is reported when the object plug-in is made, which is made
// all the same; before any vehicle is declared there is nothing to check against.
TEST_F(Bodies, AVehicleNumberOutsideTheDeclaredVehiclesIsReportedAtCreation) {
    const struct {
        int vehicles, number;
        const char* report;
    } cases[] = {
        {2, -1, "Crate has invalid vehicle number -1"},
        {2, 2, "Crate has invalid vehicle number 2"},
        {2, 1, nullptr},
        {0, 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        maps.vehicles = c.vehicles;
        const size_t before = capture.get().size();
        ai::AIObject* o = object(kind("Kind", c.number), body());
        EXPECT_NE(o->getPlugIn(ai::AOKMobile), nullptr);
        ASSERT_EQ(capture.get().size(), before + (c.report != nullptr ? 1 : 0));
        if (c.report == nullptr) continue;
        EXPECT_EQ(capture.get().back().message, c.report);
        EXPECT_EQ(capture.get().back().expression,
                  "miVehicleNumber >= 0 && miVehicleNumber < IAIPathfinding::getInstance()->getNVehicles()");
    }
}

// Only a position path finding accepts is remembered. An object that never stood on one answers
// false, and a known record of it keeps -1, -1, -1; its spawn is told on the debug channel (and
// reported with path finding's debug level on).
TEST_F(Bodies, OnlyAPositionPathFindingAcceptsIsRemembered) {
    maps.forbidden = {{0, 5, 7}};
    maps.debugLevel = 1;
    Body& b = body();
    ai::AIObject* o = object(kind("Walker", 0), b);
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Thing(Walker) is spawn on a invalid pathfinding position 5/1/7");
    EXPECT_EQ(capture.expressions(),
              "IAIPathfinding::getInstance()->getDebugLevel() == 0|Thing(Walker) is spawn on a "
              "invalid pathfinding position 5/1/7;");
    Pos3 out(9, 9, 9);
    EXPECT_FALSE(mobileOf(o).getValidPosition(out));
    ai::IPIMobile& known = mobileRecord(o, kOther);
    known.setTime(1.0f);
    EXPECT_FALSE(known.getValidPosition(out));
    EXPECT_EQ(out, Pos3(9, 9, 9));

    b.setAbsolutePosition(Pos3(6, 2, 7));
    o->positionChanged();
    b.setAbsolutePosition(Pos3(5, 3, 7));  // refused: the last accepted stays
    o->positionChanged();
    EXPECT_TRUE(mobileRecord(o, kOwn).getValidPosition(out));
    EXPECT_EQ(out, Pos3(6, 2, 7));
    EXPECT_FALSE(known.getValidPosition(out));
    known.setTime(2.0f);
    out = Pos3(9, 9, 9);
    EXPECT_TRUE(known.getValidPosition(out));
    EXPECT_EQ(out, Pos3(6, 2, 7));
}

// From the minimum at standstill to the maximum at the maximum speed; the minimum without a node.
TEST_F(Bodies, TheSoundSphereGrowsWithTheSpeed) {
    const struct {
        float speed;
        bool node;
        float radius;
    } cases[] = {{0, true, 10}, {6, true, 55}, {12, true, 100}, {20, true, 100}, {6, false, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Body& b = body();
        b.node.setPositionalSpeed(Vec3(0, 0, c.speed));
        if (!c.node) b.mPhysicsNodeComp = nullptr;
        ai::AIObject* o = object(kind("Kind", 0, 12.0f), b);
        EXPECT_FLOAT_EQ(mobileRecord(o, kOwn).getSoundSphereRadius(), c.radius);
        EXPECT_FLOAT_EQ(mobileRecord(o, kOther).getSoundSphereRadius(), c.radius);
        EXPECT_EQ(mobileRecord(o, kOwn).getSpeedMagnitude(), c.node ? c.speed : 0.0f);
    }
}

// Entering a sector keeps the portal, leaving it forgets it; the sector's handle is the side's record
// of the sector's AI object; the destructor lets go of both subscriptions.
TEST_F(Bodies, PortalPassingsAndTheSector) {
    Passing passing;
    Body& b = body();
    b.passing = &passing;
    ai::AIObject* o = object(kind("Walker", 0), b);
    EXPECT_EQ(portals.subscribed.size(), 2u);
    Body& house = body();
    ai::AIObject* sector = object(kind("House"), house);

    ai::IPIMobile& live = mobileRecord(o, kOwn);
    ai::IPIMobile& known = mobileRecord(o, kOther);
    EXPECT_EQ(live.getSector(), ai::kNoInformation);
    portals.pass(world::PETEnter, &b, 3);
    passing.sector = &house;
    EXPECT_EQ(live.getLastPassedPortal(), 3);
    EXPECT_EQ(live.getSector(), sector->getInformation(kOwn));
    known.setTime(1.0f);
    EXPECT_EQ(known.getSector(), sector->getInformation(kOther));
    EXPECT_EQ(known.getLastPassedPortal(), 3);
    portals.pass(world::PETExit, &b, 3);
    passing.sector = nullptr;
    EXPECT_EQ(live.getLastPassedPortal(), -1);
    EXPECT_EQ(live.getSector(), ai::kNoInformation);
    EXPECT_EQ(known.getLastPassedPortal(), 3);  // until its next refresh

    world::PortalEvent odd(static_cast<world::PortalEventType>(7), &b, nullptr, 1);
    for (const auto& [type, object, callback] : portals.subscribed) callback->handleEvent(&odd);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_ERROR: Unwanted event sent to callback\nSTREAM_ERROR: Unwanted event sent to callback");

    objects.erase(std::find(objects.begin(), objects.end(), o));
    b.mAIObjectComp = nullptr;
    o->release();
    EXPECT_TRUE(portals.subscribed.empty());
}

// A known record extrapolates from its refresh at the speed then seen, faded by its security: with
// security 0.5 four seconds on at a speed of 2 along x, 4 further along x.
TEST_F(Bodies, AKnownRecordEstimatesItsPositionFromItsRefresh) {
    Body& b = body();
    b.node.setPositionalSpeed(Vec3(2, 0, 0));
    auto t = kind("Walker", 0);
    t->degeneration = 8.0f;
    ai::AIObject* o = object(t, b);
    ai::Information* record = ai::informationOf(o->getInformation(kOther));
    record->setTime(10.0f);
    b.node.setPositionalSpeed(Vec3(0, 0, 5));  // seen later by nobody
    b.setAbsolutePosition(Pos3(50, 1, 50));
    ASSERT_FLOAT_EQ(record->getSecurity(14.0f), 0.5f);
    Pos3 out;
    const auto& known = static_cast<const ai::IPIMobile&>(*record->getPlugIn(ai::IPTMobile));
    known.getPositionEstimate(14.0f, out);
    EXPECT_EQ(out, Pos3(9, 1, 7));
    known.getPositionEstimate(10.0f, out);
    EXPECT_EQ(out, Pos3(5, 1, 7));
    clock.now = 14.0f;
    known.getPositionEstimate(out);
    EXPECT_EQ(out, Pos3(9, 1, 7));
    // The live record moves on from the object's place at its live speed.
    mobileRecord(o, kOwn).getPositionEstimate(16.0f, out);
    EXPECT_EQ(out, Pos3(50, 1, 60));
    // The physical information answers the mobile speed of its record.
    EXPECT_EQ(physicalRecord(o, kOther).getVelocity(), Vec3(2, 0, 0));
    EXPECT_EQ(physicalRecord(o, kOwn).getVelocity(), Vec3(0, 0, 5));
}

}  // namespace bodies_test

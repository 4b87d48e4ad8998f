// The conditions a plan asks about the world: an object as the bot's side knows it (known, near,
// behind, moved, occupied, fast) and the passing of game time; the directions the look and turn
// actions point the bot in; and the labels of firing and taking cover.
// Records come from a real information table over stand-in world objects; the bot is a real one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/Actions/BAPALookAhead.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPALookInDir.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsObject.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectBehind.h"
#include "AIBotActionPlan/Wrappers/BAPIWFire.h"
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistanceToPoint.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInFront.h"
#include "AIBotActionPlan/Conditions/BAPConObjectEnemyOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConObjectExists.h"
#include "AIBotActionPlan/Conditions/BAPConObjectHealth.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInLandingZone.h"
#include "AIBotActionPlan/Conditions/BAPConObjectInsideFrustum.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConObjectSpeed.h"
#include "AIBotActionPlan/Conditions/BAPConObjectTouchingLand.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidPosition.h"
#include "AIBotActionPlan/Conditions/BAPConObjectVisible.h"
#include "AIBot/SpottedObject.h"
#include "AIBot/SensingStandIns.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "support/TestPlayerRecord.h"
#include "AI/IAIPathfinding.h"
#include "AIPathFinding/MapPos.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/Conditions/BAPConGeneric1arg.h"
#include "AIBotActionPlan/Conditions/BAPConGeneric2arg.h"
#include "AIBotActionPlan/Conditions/BAPConInsideBattleZone.h"
#include "AIBotActionPlan/Conditions/BAPConIteration.h"
#include "AIBotActionPlan/Conditions/BAPConLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConPointAt.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AI/Module/AISettings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace {

namespace ai = vosk::qv::ai;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

// Time stands still until a test writes to `now`, so a timed condition can be stepped to an exact
// instant. It starts at 100, which makes an interval of 2 due at 102.
struct ConditionClock final : ai::IAITimer {
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

// A world object that may be a vehicle position somebody sits in.
class SeatThing final : public standin::ObjectStandIn, public korrin_test::PlayerControlStandIn {
public:
    // References are not counted here. The fixture's list owns the things, so a release through an
    // interface must not destroy one.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        // The query is const but hands out a mutable interface, hence the const_cast. The
        // static_cast picks the right base of the two, and their addresses may differ.
        if (iid == vosk::zarn::world::IID_IObject)
            return static_cast<vosk::zarn::world::IObject*>(const_cast<SeatThing*>(this));
        // Only a thing marked as a seat answers as a player control object. With the flag off the
        // query gives null, as for a plain object that nobody can sit in.
        if (seat && iid == vosk::zarn::world::IID_IPlayerControlObject)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(const_cast<SeatThing*>(this));
        return nullptr;
    }
    bool isOccupied() const override { return occupied; }
    // The armour query is answered from the field alone, so a null field means "no armour" and
    // does not fall back to the base class. Other components still come from the base.
    vosk::zarn::IBase* queryComponent(uint32_t iid, uint32_t wanted) const override {
        return iid == vosk::zarn::world::IID_IArmor ? armour : standin::ObjectStandIn::queryComponent(iid, wanted);
    }
    bool seat = false, occupied = false;
    vosk::zarn::world::IArmor* armour = nullptr;
};

// Each test gets its own table, clock and bot. Member initialisers run before the constructor's
// body, so the bot is already built when the global table pointer is set.
struct Conditions : ::testing::Test {
    Conditions() { ai::informationManager = &table; }
    ~Conditions() override {
        // The order matters: the bot goes first, then the AI objects, and both still find the
        // global table in place. The things and templates are members, so they outlive this body
        // and the objects released in it.
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
    }
    // A thing of the side at the position; `mobile` gives it the mobile capability, `secondary`
    // makes it a part of the thing made before it.
    SeatThing& thing(int side, const Pos3& at, bool mobile = false, bool secondary = false, bool physical = false) {
        // A std::list does not move its elements, so the reference returned here, and the address
        // given to the AI object below, stay good while further things are added.
        SeatThing& made = things.emplace_back();
        made.setAbsolutePosition(at);
        // Each thing gets a template of its own, so the capabilities added below belong to that
        // one thing and do not leak to others of its side.
        auto aiTemplate = std::make_shared<ai::AITemplate>(secondary ? "Part" : "Whole");
        aiTemplate->types = 1u << ai::ITSoldier;
        aiTemplate->secondary = secondary;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        if (mobile) {
            auto moving = std::make_shared<ai::AITemplateMobile>();
            // The number is copied when the thing is made. A test must set `vehicleNumber` before
            // the call; changing it later leaves existing things as they are.
            moving->vehicleNumber = vehicleNumber;
            aiTemplate->addPlugIn(moving);
        }
        if (physical) aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto* object = static_cast<ai::AIObject*>(aiTemplate->createObject(side, &made));
        // The link back from the thing to its AI object is what `handle` goes through. A test that
        // releases the object early has to clear it.
        made.mAIObjectComp = object;
        // Whatever is on this list is released by the fixture's destructor, so a test that
        // releases an object itself must take it off the list first.
        objects.push_back(object);
        templates.push_back(aiTemplate);
        return made;
    }
    // The handle names what the given side knows of the thing, not the thing itself. By default
    // that is side 1, the bot's side, even for a thing that belongs to side 2.
    static unsigned handle(SeatThing& t, int side = 1) { return t.mAIObjectComp->getInformation(side); }
    // The thing moves and side 1 sees it there: its knowledge of it is refreshed.
    void move(SeatThing& t, const Pos3& at) {
        t.setAbsolutePosition(at);
        // The clock is advanced before the record is stamped, so each refresh is newer than the
        // last one. Tests that count time must allow for the one second that every move costs.
        clock.now += 1.0f;
        if (ai::Information* known = ai::informationOf(handle(t))) known->setTime(clock.now);
    }
    // The bot drives the thing as its vehicle, on side 1.
    void drive(SeatThing& vehicle) {
        // The vehicle is given as a handle of side 1, matching the side set next. Calling this
        // again puts the bot in another vehicle.
        bot->setCurrentEquipment(handle(vehicle));
        bot->setSide(1);
    }

    int vehicleNumber = -1;  // of the mobile things made next
    ConditionClock clock;
    korrin_test::AssertCapture capture;
    // Declared before the things and the bot, so it is destroyed after them.
    ai::InformationManager table;
    std::list<SeatThing> things;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::unique_ptr<ai::BotMain> bot{new ai::BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr,
                                                     nullptr, nullptr, nullptr, 1, nullptr, nullptr)};
};

TEST_F(Conditions, DistanceAndBehindMeasureFromTheBotsVehicle) {
    // The bot's vehicle stands at the origin, so a target's position is also its offset from the
    // bot and its length is the distance tested.
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    drive(mine);
    SeatThing& target = thing(2, Pos3(0.0f, 0.0f, 10.0f));
    const unsigned h = handle(target);
    // Both limits are inclusive. The point (3, 0, 4) is exactly 5 away, since 9 + 16 = 25, and
    // still satisfies a lower limit of 5. On the plane the height is dropped, so 100 straight up
    // counts as 0.
    const struct {
        Pos3 at;
        float minimum, maximum;
        bool flat, holds;
    } cases[] = {
        {Pos3(0.0f, 0.0f, 10.0f), 0.0f, 10.0f, false, true},  // the edge is inside
        {Pos3(0.0f, 0.0f, 10.1f), 0.0f, 10.0f, false, false},
        {Pos3(0.0f, 100.0f, 0.0f), 0.0f, 10.0f, true, true},  // straight above, on the plane 0 away
        {Pos3(0.0f, 100.0f, 0.0f), 0.0f, 10.0f, false, false},
        {Pos3(0.0f, 0.0f, 4.0f), 5.0f, 10.0f, false, false},  // nearer than the lower limit
        {Pos3(3.0f, 0.0f, 4.0f), 5.0f, 10.0f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "/" + std::to_string(c.at.y) + "/" + std::to_string(c.at.z));
        move(target, c.at);
        ai::BAPConObjectDistance both(h, c.minimum, c.maximum, true, c.flat);
        EXPECT_EQ(both.evaluate(bot.get()), c.holds);
        EXPECT_EQ(both.getConditionType(), 14);
    }
    ai::BAPConObjectDistance upTo(h, 10.0f, false, false);
    // The target is put on top of the bot. A distance of 0 would fail any lower limit above zero.
    move(target, Pos3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(upTo.evaluate(bot.get())) << "the one-limit form has no lower limit";

    // The target faces +z (identity); the bot at the origin is behind it at z 10, ahead at z -10.
    ai::BAPConObjectBehind behind(h, 0.0f, false);
    // The same condition object is used for both places, which shows that it reads the positions
    // at each evaluation and not when it is made.
    move(target, Pos3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(behind.evaluate(bot.get()));
    move(target, Pos3(0.0f, 0.0f, -10.0f));
    EXPECT_FALSE(behind.evaluate(bot.get()));
    EXPECT_EQ(behind.getConditionType(), 13);

    // Without a vehicle both are reported and hold, as for an object that is gone.
    bot->setCurrentEquipment(ai::kNoInformation);
    capture.get();
    // The target is 10 away and the limit is 1, so with a vehicle this would be false. The true
    // answer can only come from the missing vehicle.
    EXPECT_TRUE(ai::BAPConObjectDistance(h, 1.0f, false, false).evaluate(bot.get()));
    // At z -10 the condition was false while the bot had a vehicle, so a true answer now must come
    // from the branch without one.
    target.setAbsolutePosition(Pos3(0.0f, 0.0f, -10.0f));
    EXPECT_TRUE(behind.evaluate(bot.get()));
    // One report from each condition, in the order they were evaluated: the distance first, then
    // behind.
    ASSERT_EQ(capture.get().size(), 2u);
    EXPECT_EQ(capture.get()[0].message, "Bot has no equipment");
    EXPECT_EQ(capture.get()[1].path, "AIBotActionPlan/BAPConObjectBehind");
}

TEST_F(Conditions, InFrontAndDistanceToAPointPlaceTheObject) {
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));  // faces +z
    SeatThing& target = thing(2, Pos3(0.0f, 0.0f, 0.0f));
    const unsigned h = handle(target);
    ai::BAPConObjectInFront inPlane(h, 0.0f), beyond5(h, 5.0f);
    // Unlike distance and behind, this condition fails when the bot has no vehicle.
    EXPECT_FALSE(inPlane.evaluate(bot.get())) << "without a vehicle";
    drive(mine);
    // Only the depth along the vehicle's facing counts, so the 7 to the side changes nothing. The
    // bound is exclusive: z 0 fails against 0 and z 5 fails against 5, while 5.1 passes.
    const struct {
        float z;
        bool inPlane, beyond5;
    } cases[] = {
        {0.0f, false, false}, {0.1f, true, false}, {5.0f, true, false}, {5.1f, true, true}, {-3.0f, false, false}};
    for (const auto& c : cases) {
        move(target, Pos3(7.0f, 0.0f, c.z));
        EXPECT_EQ(inPlane.evaluate(bot.get()), c.inPlane) << c.z;
        EXPECT_EQ(beyond5.evaluate(bot.get()), c.beyond5) << c.z;
    }
    EXPECT_EQ(inPlane.getConditionType(), 19);

    // The point's distance needs no vehicle.
    bot->setCurrentEquipment(ai::kNoInformation);
    // The last argument chooses the plane. `near` measures without height up to 5, whereas `ring`
    // measures in space and accepts from 2 to 5.
    ai::BAPConObjectDistanceToPoint near(Vec3(10.0f, 0.0f, 0.0f), h, 5.0f, false, true);
    ai::BAPConObjectDistanceToPoint ring(Vec3(10.0f, 0.0f, 0.0f), h, 2.0f, 5.0f, false, false);
    // On the plane the object is exactly 5 from the point, which is still near. In space the
    // height of 30 makes it about 30.4, far outside the ring.
    move(target, Pos3(10.0f, 30.0f, 5.0f));
    EXPECT_TRUE(near.evaluate(bot.get()));
    EXPECT_FALSE(ring.evaluate(bot.get()));
    move(target, Pos3(10.0f, 0.0f, 1.0f));
    EXPECT_TRUE(near.evaluate(bot.get()));
    EXPECT_FALSE(ring.evaluate(bot.get())) << "nearer than its lower limit";
    // Now it is 3 from the point, between the ring's limits of 2 and 5.
    move(target, Pos3(13.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ring.evaluate(bot.get()));
    EXPECT_EQ(ring.getConditionType(), 15);
}

TEST_F(Conditions, HealthHoldsAtOrBelowTheThresholdOfTheArmoursShare) {
    simple_world::SimpleWorld world;  // the class manager the armours' pool comes from
    // The pool must be opened before the first armour is made, and it is closed again at the end
    // of the test, after the armour in the inner block has been released.
    vosk::zarn::world::Armor::initMemory();
    vosk::zarn::world::DamageEffectsMap levels;
    {
        auto* armour = new vosk::zarn::world::Armor(levels);
        ASSERT_NE(armour, nullptr);
        // The first two things have the physical capability and the third does not. Health is only
        // asked of a physical object, so the third fails even at a threshold of 1, which any share
        // of full health would meet.
        SeatThing& hurt = thing(2, Pos3(0.0f, 0.0f, 0.0f), false, false, true);
        SeatThing& unarmoured = thing(2, Pos3(0.0f, 0.0f, 0.0f), false, false, true);
        SeatThing& bodiless = thing(2, Pos3(0.0f, 0.0f, 0.0f));
        unarmoured.armour = nullptr;
        // A physical object without armour counts as having no health left, and 0 is at or below a
        // threshold of 0.
        EXPECT_TRUE(ai::BAPConObjectHealth(handle(unarmoured), 0.0f).evaluate(bot.get())) << "no armour: health 0";
        EXPECT_FALSE(ai::BAPConObjectHealth(handle(bodiless), 1.0f).evaluate(bot.get()));
        hurt.armour = armour;
        // The share is 50 / 100 = 0.5. It meets a threshold of 0.5 because the comparison includes
        // equality, and misses 0.49.
        armour->setMaxHitPoints(100.0f);
        armour->setHitPoints(50.0f);
        ai::BAPConObjectHealth half(handle(hurt), 0.5f), less(handle(hurt), 0.49f);
        EXPECT_TRUE(half.evaluate(bot.get())) << "at the threshold";
        EXPECT_FALSE(less.evaluate(bot.get()));
        std::ostringstream out;
        // The debug channel writes into a local stream for this one evaluation. Pending text is
        // flushed before the channel is detached, or it could be missing from the comparison
        // below.
        vosk::zarn::setChannelStream(&out);
        EXPECT_FALSE(ai::BAPConObjectHealth(ai::kNoInformation, 1.0f).evaluate(bot.get()));
        vosk::zarn::Debug::flushPending();
        vosk::zarn::setChannelStream(nullptr);
        EXPECT_EQ(out.str(), "\nSTREAM_DEBUG: No target");
        EXPECT_EQ(half.getConditionType(), 18);
        // The thing lives until the fixture ends, longer than the armour, so its pointer is
        // cleared before the armour is released.
        hurt.armour = nullptr;
        armour->release();
    }
    vosk::zarn::world::Armor::closeMemory();
}

// When the handle no longer resolves, the distance, behind and valid position conditions hold,
// while the others tested here fail. A plan that relies on one of these answers has to know which
// way it falls.
TEST_F(Conditions, AForgottenObjectAnswersEachConditionsOwnWay) {
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    drive(mine);
    SeatThing& gone = thing(2, Pos3(50.0f, 0.0f, 0.0f), true);
    const unsigned h = handle(gone);
    ai::BAPConObjectExists exists(h);
    EXPECT_TRUE(exists.evaluate(bot.get()));
    // The object goes: its handle no longer resolves (its slot's generation moves on).
    objects.erase(std::find(objects.begin(), objects.end(), static_cast<ai::AIObject*>(gone.mAIObjectComp)));
    // The object has just been taken off the fixture's list, so this is its only release. The
    // erase has to come first because it looks the object up through the pointer cleared next.
    gone.mAIObjectComp->release();
    gone.mAIObjectComp = nullptr;
    // The rest of the test depends on this: a handle that still resolved would have the conditions
    // measure a real object.
    ASSERT_EQ(table.getInformation(h), nullptr);
    EXPECT_FALSE(exists.evaluate(bot.get()));
    // The thing stood 50 away and the limit is 1, so the condition holds because the object is
    // gone and not because it is near.
    EXPECT_TRUE(ai::BAPConObjectDistance(h, 1.0f, false, false).evaluate(bot.get()));
    EXPECT_TRUE(ai::BAPConObjectBehind(h, -2.0f, false).evaluate(bot.get()));
    EXPECT_TRUE(ai::BAPConObjectDistanceToPoint(Vec3(0.0f, 0.0f, 0.0f), h, 1.0f, false, false).evaluate(bot.get()));
    // A depth of 0 would beat -100, so a known object at this place would be in front. The false
    // answer comes from the lost handle.
    EXPECT_FALSE(ai::BAPConObjectInFront(h, -100.0f).evaluate(bot.get()));
    EXPECT_FALSE(ai::BAPConObjectMoved(h, 1.0f).evaluate(bot.get()));
    EXPECT_FALSE(ai::BAPConObjectOccupied(h).evaluate(bot.get()));
    EXPECT_FALSE(ai::BAPConObjectEnemyOccupied(h).evaluate(bot.get()));
    // A threshold of 100 would accept an object at rest, so this too fails only because the object
    // is gone.
    EXPECT_FALSE(ai::BAPConObjectSpeed(h, 100.0f).evaluate(bot.get()));
    EXPECT_TRUE(ai::BAPConObjectValidPosition(h, 0).evaluate(bot.get()));
    EXPECT_FALSE(ai::BAPConObjectTouchingLand(h).evaluate(bot.get()));
    EXPECT_FALSE(ai::BAPConObjectInLandingZone(h).evaluate(bot.get()));
    EXPECT_EQ(exists.getConditionType(), 17);
}

TEST_F(Conditions, MovedHoldsOnceForEachMoveBeyondTheDistance) {
    SeatThing& walker = thing(2, Pos3(0.0f, 0.0f, 0.0f));
    ai::BAPConObjectMoved moved(handle(walker), 2.0f);
    // The place compared against changes only when the condition holds. After firing at 2.1, x 4.0
    // is 1.9 away and fails without becoming the new reference, so 4.3 is 2.2 away and fires. Had
    // 4.0 been taken over, 4.3 would be a mere 0.3 away. A move of exactly 2 is not enough.
    const struct {
        float x;
        bool holds;
    } steps[] = {{2.0f, false}, {2.1f, true}, {2.1f, false}, {4.0f, false}, {4.3f, true}, {0.0f, true}};
    for (const auto& s : steps) {
        move(walker, Pos3(s.x, 0.0f, 0.0f));
        EXPECT_EQ(moved.evaluate(bot.get()), s.holds) << s.x;
    }
    EXPECT_EQ(moved.getConditionType(), 23);
}

// A map on which a vehicle of type 3 may stand only west of x 100.
struct WestOnly final : ai::IAIPathfinding {
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int&) override {}
    bool isValidPosition(int vehicle, int x, int, unsigned) const override {
        // Each question is noted before it is answered, so a test can tell a refusal by the map
        // from a map that was not asked at all.
        asked.push_back(vehicle);
        return vehicle == 3 && x < 100;
    }
    // Mutable because the question is a const method and still has to leave its trace.
    mutable std::vector<int> asked;
};

TEST_F(Conditions, AUnitsPlaceAnswersForTheLandingZoneTheMapAndTheGround) {
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    drive(mine);
    // Set before the boat is made, since the number is copied into its template at that moment.
    vehicleNumber = 3;
    SeatThing& boat = thing(2, Pos3(50.0f, 0.0f, 50.0f), true);
    const unsigned h = handle(boat);

    // Made from handles that name no unit or no mobile object: reported, built all the same.
    capture.get();
    // This handle resolves to nothing, while the handle of `mine` below resolves to a unit that
    // lacks the mobile capability. Both kinds of wrong handle are reported by the constructor, in
    // the order the conditions are built.
    ai::BAPConObjectInLandingZone noUnit(0x00050001u);
    ai::BAPConObjectTouchingLand noUnitEither(0x00050001u);
    ai::BAPConObjectValidPosition noMobile(handle(mine));
    ASSERT_EQ(capture.get().size(), 3u);
    EXPECT_EQ(capture.get()[0].expression, "info != __null && info->isUnit()");
    EXPECT_EQ(capture.get()[0].message, std::to_string(0x00050001u) + " is an improper handle");
    EXPECT_EQ(capture.get()[1].path, "AIBotActionPlan/BAPConObjectTouchingLand");
    EXPECT_EQ(capture.get()[2].expression, "info != __null && info->isMobile()");
    EXPECT_EQ(capture.get()[2].message, std::to_string(handle(mine)) + " is an inproper handle");
    // Without a mobile object there is no vehicle type to take over, and the condition keeps -1.
    EXPECT_EQ(noMobile.getVehicleNumber(), -1);

    // The landing zone: only while the bot makes for one, borders included.
    ai::BAPConObjectInLandingZone landing(h);
    EXPECT_EQ(landing.getConditionType(), 20);
    EXPECT_FALSE(landing.evaluate(bot.get())) << "no zone";
    // The zone spans x 0 to 50 and z 0 to 40. The boat at (50, 50) is outside. Moved to z 40 it
    // lies on both upper borders and counts as inside, and its height of 9 plays no part.
    ai::AILandingZone zone("Beach", 0, vosk::zarn::Pos2(0.0f, 0.0f), vosk::zarn::Pos2(50.0f, 40.0f), ai::LZXMin);
    bot->setLandingZone(&zone);
    EXPECT_FALSE(landing.evaluate(bot.get()));
    move(boat, Pos3(50.0f, 9.0f, 40.0f));
    EXPECT_TRUE(landing.evaluate(bot.get()));
    // The zone is a local that dies before the bot does, so the bot must let go of it.
    bot->setLandingZone(nullptr);

    // The map answers for the object's own vehicle type, on the ground plane.
    WestOnly map;
    // The global points at a local map, and it is cleared before the test ends so that no later
    // test reaches a dead object.
    ai::IAIPathfinding::instance = &map;
    // The one-argument form takes the type from the object, here 3. An explicit type replaces it,
    // so the same boat asked about as type 7 is refused by the map.
    ai::BAPConObjectValidPosition valid(h), asTruck(h, 7);
    EXPECT_EQ(valid.getVehicleNumber(), 3);
    EXPECT_EQ(valid.getConditionType(), 28);
    EXPECT_TRUE(valid.evaluate(bot.get()));
    EXPECT_FALSE(asTruck.evaluate(bot.get()));
    // The map is asked in its own grid, not in world units. Dividing 100 by the scale gives the
    // world x that falls on grid column 100, the first one refused, and the extra 1 keeps rounding
    // from landing on 99.
    move(boat, Pos3(100.0f / ai::MapPos::mInvScaleX + 1.0f, 0.0f, 40.0f));
    EXPECT_FALSE(valid.evaluate(bot.get()));
    // Cleared so that an empty list below proves that the condition decided without the map.
    map.asked.clear();
    EXPECT_TRUE(noMobile.evaluate(bot.get())) << "an improper handle holds";
    EXPECT_TRUE(map.asked.empty()) << "without asking the map";
    ai::IAIPathfinding::instance = nullptr;

    // Without a body nothing rests on land.
    EXPECT_FALSE(ai::BAPConObjectTouchingLand(h).evaluate(bot.get()));
    EXPECT_EQ(ai::BAPConObjectTouchingLand(h).getConditionType(), 26);
}

TEST_F(Conditions, ARememberedObjectIsVisibleButOutOfTheLineOfFire) {
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    drive(mine);
    SeatThing& enemy = thing(2, Pos3(30.0f, 0.0f, 0.0f));
    const unsigned h = handle(enemy);
    ai::BAPConObjectVisible visible(h);
    ai::BAPConObjectLineOfFire inSight(h, false);
    // Side 1 has a record of the enemy, but this bot has not spotted it. Visibility follows the
    // bot's own sightings and not the knowledge of its side.
    EXPECT_FALSE(visible.evaluate(bot.get()));
    EXPECT_FALSE(inSight.evaluate(bot.get()));
    bot->event_SpottedEnemyObject(h, Vec3(0.0f, 1.0f, 0.0f), ai::Bot::SpottedObject::kNoSensePoint,
                                  table.getInformation(h));
    ai::Bot::SpottedObject* seen = bot->getSpottedObjectFromHandle(h);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(visible.evaluate(bot.get()));
    EXPECT_TRUE(inSight.evaluate(bot.get()));
    // This changes the bot's own entry in place. The entry stays, so the object is still visible,
    // but the line of fire also needs it not to be lost.
    seen->lost = true;
    EXPECT_TRUE(visible.evaluate(bot.get())) << "remembered";
    EXPECT_FALSE(inSight.evaluate(bot.get())) << "not seen now";
    EXPECT_EQ(visible.getConditionType(), 29);
    EXPECT_EQ(inSight.getConditionType(), 22);
    // Only a view of transform type 0 is known.
    EXPECT_FALSE(ai::BAPConObjectInsideFrustum(h, ai::BAPConObjectInsideFrustum::TransformType(1)).evaluate(bot.get()));
}

// The view: a bot's camera 5 above the origin looking north (+z), 100 far, of a soldier's width.
TEST_F(Conditions, AnObjectIsInTheViewWhenItsSphereReachesIntoTheFrustum) {
    // The record, camera and view are declared before the watcher that uses them, so they are
    // destroyed after it.
    korrin_test::PlayerRecord record{0};
    sensing_standins::Eye eye;
    standin::RenderView view;
    // The distance has to be in place before the first evaluation, because the frustum takes it
    // then and keeps it.
    view.mViewDistance = 100.0f;
    record.setCamera(&eye);
    record.setRenderView(&view);
    eye.look(Pos3(0.0f, 5.0f, 0.0f), 0.0f, 1.0f);
    ai::BotMain watcher(new ai::AIPlayer(&record), 7, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr,
                        1, nullptr, nullptr);
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    watcher.setCurrentEquipment(handle(mine));
    SeatThing& seen = thing(2, Pos3(0.0f, 5.0f, 50.0f));
    const unsigned h = handle(seen);
    ai::BAPConObjectInsideFrustum inView(h, ai::BAPConObjectInsideFrustum::TTCamera);
    // A third of a turn wide: the side planes stand 60 degrees off the axis (a point at z 10 is
    // inside up to x 17.32).
    const struct {
        Pos3 at;
        float radius;
        bool inside;
    } cases[] = {
        {Pos3(0.0f, 5.0f, 50.0f), 0.0f, true},   {Pos3(18.32f, 5.0f, 10.0f), 0.0f, false},  // beside the view
        {Pos3(18.32f, 5.0f, 10.0f), 1.0f, true},  // its sphere reaches in through the side plane
        {Pos3(0.0f, 5.0f, -1.0f), 0.5f, false},   // behind the camera
        {Pos3(0.0f, 5.0f, 100.5f), 1.0f, true},   // across the far plane
        {Pos3(0.0f, 5.0f, 102.0f), 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "/" + std::to_string(c.at.z));
        // The radius is set on the live object just before each evaluation, since the same
        // condition serves all the cases.
        seen.mRadius = c.radius;
        move(seen, c.at);
        EXPECT_EQ(inView.evaluate(&watcher), c.inside);
    }
    // Set up once: a later view distance is not taken; the camera's place is, every time.
    view.mViewDistance = 10.0f;
    // With the new distance of 10 an object at z 50 would be out of view. It stays inside because
    // the frustum still reaches 100.
    move(seen, Pos3(0.0f, 5.0f, 50.0f));
    seen.mRadius = 0.0f;
    EXPECT_TRUE(inView.evaluate(&watcher));
    // The object is now 90 degrees off the axis, beyond the side plane at 60.
    eye.look(Pos3(0.0f, 5.0f, 0.0f), 1.0f, 0.0f);
    EXPECT_FALSE(inView.evaluate(&watcher)) << "looking east";
    EXPECT_EQ(inView.getConditionType(), 21);
}

TEST_F(Conditions, OccupiedAndEnemyOccupiedFollowTheSeats) {
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    drive(mine);
    SeatThing& tank = thing(2, Pos3(20.0f, 0.0f, 0.0f));
    SeatThing& turret = thing(2, Pos3(20.0f, 2.0f, 0.0f), false, true);
    // The turret is attached before the tank's init runs, so that init sees the finished tree. The
    // link between part and whole is what the seat checks below depend on.
    tank.addChild(&turret);
    tank.mAIObjectComp->init();
    // Both become seats but start out empty, so a seat that exists and a seat that is taken can be
    // told apart.
    tank.seat = turret.seat = true;
    const unsigned h = handle(tank), part = handle(turret);
    ai::BAPConObjectOccupied occupied(h);
    ai::BAPConObjectEnemyOccupied enemy(h);
    EXPECT_FALSE(occupied.evaluate(bot.get()));
    EXPECT_FALSE(enemy.evaluate(bot.get()));
    EXPECT_FALSE(ai::vehicleOccupied(h, 1));
    // Somebody in the turret: the tank counts as manned, though its own seat is free.
    turret.occupied = true;
    EXPECT_TRUE(ai::vehicleOccupied(h, 1));
    EXPECT_TRUE(ai::vehicleOccupied(part, 1)) << "a part stands for its whole";
    // `occupied` asks only for the tank's own seat, while the enemy condition asks for the whole
    // vehicle with its parts. A lone gunner therefore satisfies the second and not the first.
    EXPECT_FALSE(occupied.evaluate(bot.get()));
    EXPECT_TRUE(enemy.evaluate(bot.get()));
    turret.occupied = false;
    tank.occupied = true;
    EXPECT_TRUE(occupied.evaluate(bot.get()));
    EXPECT_TRUE(enemy.evaluate(bot.get()));
    // A manned vehicle of the bot's own side is no enemy's.
    bot->setSide(2);
    EXPECT_FALSE(enemy.evaluate(bot.get()));
    EXPECT_FALSE(ai::vehicleOccupied(ai::kNoInformation, 1));
    EXPECT_EQ(occupied.getConditionType(), 24);
    EXPECT_EQ(enemy.getConditionType(), 16);
}

TEST_F(Conditions, SpeedHoldsBelowTheThresholdAndAlwaysForWhatCannotMove) {
    SeatThing& building = thing(2, Pos3(0.0f, 0.0f, 0.0f));
    SeatThing& car = thing(2, Pos3(5.0f, 0.0f, 0.0f), true);
    vosk::zarn::world::PhysicsNode motion;
    car.mPhysicsNodeComp = &motion;
    // The speed is the length of the vector: the root of 9 + 16 is 5.
    motion.setPositionalSpeed(Vec3(3.0f, 0.0f, 4.0f));  // 5
    std::ostringstream out;
    vosk::zarn::setChannelStream(&out);
    // Even a speed of 0 is not below a threshold of 0, so the condition holds here because the
    // building has no mobile capability, without measuring anything.
    EXPECT_TRUE(ai::BAPConObjectSpeed(handle(building), 0.0f).evaluate(bot.get()));
    EXPECT_FALSE(ai::BAPConObjectSpeed(handle(car), 5.0f).evaluate(bot.get())) << "at the threshold";
    EXPECT_TRUE(ai::BAPConObjectSpeed(handle(car), 5.5f).evaluate(bot.get()));
    vosk::zarn::Debug::flushPending();
    vosk::zarn::setChannelStream(nullptr);
    // Two lines for the two questions about the car. The building leaves none, which confirms that
    // its speed is not read.
    EXPECT_EQ(out.str(), "\nSTREAM_DEBUG: Speed: 5\nSTREAM_DEBUG: Speed: 5");
    // The node is a local of this test while the car lives on in the fixture, so the pointer is
    // cleared before the node goes.
    car.mPhysicsNodeComp = nullptr;
    EXPECT_EQ(ai::BAPConObjectSpeed(handle(car), 1.0f).getConditionType(), 25);
}

TEST_F(Conditions, TimeHoldsOncePerIntervalOnItsGridOrFromEachFiring) {
    // The second argument keeps the condition to a fixed grid instead of counting from each
    // firing. The third starts the interval when the condition is made, with the clock at 100,
    // instead of at the first evaluation.
    ai::BAPConTime rhythm(2.0f, true, true);     // due at 102
    ai::BAPConTime restart(2.0f, false, true);   // due at 102
    ai::BAPConTime waiting(2.0f, false, false);  // counts from its first evaluation
    // A condition is due when the time reaches its mark, the mark included, as `waiting` shows at
    // 103. At 107 the rhythm makes up for missed intervals one evaluation at a time, so it fires
    // twice at the same instant: its mark goes from 104 to 106 and then to 108. The other two
    // count on from 107 to 109 and drop what was missed.
    const struct {
        float now;
        bool rhythm, restart, waiting;
    } steps[] = {
        {101.0f, false, false, false},  // waiting now due at 103
        {102.5f, true, true, false},    // rhythm next at 104, restart at 104.5
        {103.0f, false, false, true},   // waiting next at 105
        {107.0f, true, true, true},     // rhythm behind: next at 106
        {107.0f, true, false, false},   // rhythm catches up: next at 108
        {107.0f, false, false, false},
    };
    for (const auto& s : steps) {
        clock.now = s.now;
        SCOPED_TRACE(s.now);
        EXPECT_EQ(rhythm.evaluate(bot.get()), s.rhythm);
        EXPECT_EQ(restart.evaluate(bot.get()), s.restart);
        EXPECT_EQ(waiting.evaluate(bot.get()), s.waiting);
    }
    EXPECT_EQ(rhythm.getConditionType(), 34);
}

TEST_F(Conditions, IterationsCountDownAndTheBotsPlaceDecidesPositionAndBattleZone) {
    ai::BAPConIteration third(3), atOnce(0);
    std::string counted;
    for (int i = 0; i < 4; ++i)
        counted += std::string(third.evaluate(nullptr) ? "+" : "-") + (atOnce.evaluate(nullptr) ? "+" : "-");
    // Each pair of signs is one round, `third` before `atOnce`. A count of 3 fails twice, holds on
    // the third evaluation and goes on holding; a count of 0 holds from the start. The bot is null
    // throughout, so the count does not depend on it.
    EXPECT_EQ(counted, "-+-+++++");
    EXPECT_EQ(third.getConditionType(), 10);

    SeatThing& mine = thing(1, Pos3(10.0f, 7.0f, 512.0f));
    ai::BAPConPosition near(Pos3(10.0f, 3.0f, 515.0f), 5.0f);
    ai::BAPConPosition flat(vosk::zarn::Pos2(10.0f, 515.0f), 3.0f);
    ai::AISettings settings;
    settings.setWorldMapSize(1024.0f, 1024.0f);
    // A margin of 10 on a map of 1024 leaves 10 up to, but not including, 1014 on each axis.
    ai::BAPConInsideBattleZone zone(10.0f);
    EXPECT_TRUE(near.evaluate(bot.get())) << "no vehicle: it holds";
    capture.get();
    // The missing vehicle is reported here and the answer is no, whereas the position condition
    // above treats it as fulfilled.
    EXPECT_FALSE(zone.evaluate(bot.get())) << "no vehicle: not inside";
    EXPECT_EQ(capture.get().back().expression, "botInfo");
    EXPECT_FALSE(ai::BAPConLineOfFire(Pos3(0.0f, 0.0f, 0.0f), false).evaluate(bot.get())) << "no vehicle, free line";
    drive(mine);
    // At (10, 7, 512) the offset from the point is 4 in height and 3 in depth, so 5 in space. At
    // height 7.1 that becomes about 5.08 and `near` fails, while on the plane it remains 3. The
    // last case has z exactly on the lower bound, which is inside.
    const struct {
        Pos3 at;
        bool near, flat, zone;
    } cases[] = {
        {Pos3(10.0f, 7.0f, 512.0f), true, true, true},       // exactly 5 away in space, 3 on the plane
        {Pos3(10.0f, 7.1f, 512.0f), false, true, true},      // the height counts only in space
        {Pos3(9.99f, 7.0f, 512.0f), false, false, false},    // below the margin
        {Pos3(1014.0f, 3.0f, 512.0f), false, false, false},  // the upper bound is outside
        {Pos3(1013.9f, 3.0f, 10.0f), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "/" + std::to_string(c.at.y) + "/" + std::to_string(c.at.z));
        // The vehicle is moved without refreshing the side's record, and the answers still follow:
        // the bot's own place is read as it is now.
        mine.setAbsolutePosition(c.at);
        EXPECT_EQ(near.evaluate(bot.get()), c.near);
        EXPECT_EQ(flat.evaluate(bot.get()), c.flat);
        EXPECT_EQ(zone.evaluate(bot.get()), c.zone);
    }
    EXPECT_EQ(near.getPoint().y, 3.0f);
    // The second coordinate of a flat point is z and not y.
    EXPECT_EQ(flat.getPoint().z, 515.0f);
    EXPECT_EQ(near.getConditionType(), 32);
    EXPECT_EQ(zone.getConditionType(), 9);
}

TEST_F(Conditions, PointingComparesTheFacingWithTheOffsetObjectsPlace) {
    SeatThing& mine = thing(1, Pos3(0.0f, 0.0f, 0.0f));  // faces +z
    SeatThing& mark = thing(2, Pos3(0.0f, 0.0f, 10.0f));
    // The offsets are added to the mark's place at (0, 0, 10). `beside` gives (10, 0, 10), which
    // is 45 degrees off the facing, and `aside` gives (10, 0, 0), which is 90 degrees off.
    Vec3 none(0.0f, 0.0f, 0.0f), aside(10.0f, 0.0f, -10.0f), beside(10.0f, 0.0f, 0.0f);
    // The angle is in radians and is kept as its cosine. An angle of 0 becomes 1, so only an exact
    // facing passes.
    ai::BAPConPointAt exact(handle(mark), none, 0.0f), wide(handle(mark), beside, 0.7853982f);
    ai::BAPConPointAt sideways(handle(mark), aside, 0.1f), anyway(handle(mark), aside, 5000.0f);
    // With a vehicle the same condition fails further down, so this answer comes from having none.
    EXPECT_TRUE(sideways.evaluate(bot.get())) << "no vehicle: it holds";
    drive(mine);
    EXPECT_TRUE(exact.evaluate(bot.get()));
    EXPECT_TRUE(wide.evaluate(bot.get())) << "45 degrees off, at the bound";
    EXPECT_FALSE(sideways.evaluate(bot.get())) << "(10, 0, 0) is a right angle off";
    EXPECT_FLOAT_EQ(anyway.getCosine(), std::cos(1000.0f)) << "the angle is clamped to 1000";
    // A shift of 0.1 over a depth of 10 lowers the cosine to about 0.99995, already too little for
    // an allowed angle of 0.
    move(mark, Pos3(0.1f, 0.0f, 10.0f));
    EXPECT_FALSE(exact.evaluate(bot.get()));
    EXPECT_TRUE(ai::BAPConPointAt(0x00090001u, none, 0.0f).evaluate(bot.get())) << "an object that is gone";
    EXPECT_EQ(exact.getConditionType(), 31);
}

// The user data of the generic tests: a plain block whose counters the update and test advance.
struct Counters {
    int updates = 0, tests = 0;
    // Both callbacks write to one string, which shows the order of their calls. It is held by
    // pointer because the block around it is freed as raw memory, without running a destructor.
    std::string* order;
};

TEST_F(Conditions, GenericConditionsUpdateOnceBeforeEachTestAndReleaseTheirData) {
    std::string order;
    // The condition takes over this block and frees it, so it comes from plain operator new. No
    // constructor runs, which is why the counters are set by hand next.
    auto* data = static_cast<Counters*>(::operator new(sizeof(Counters)));
    data->updates = data->tests = 0;
    data->order = &order;
    // The callbacks capture nothing. All they need reaches them through the data block, which the
    // condition passes to each of them.
    const auto update = [](void* d, ai::Bot*) {
        auto* c = static_cast<Counters*>(d);
        ++c->updates;
        *c->order += "u";
    };
    // The test holds only while exactly two updates have been made. The second evaluation passes
    // because its own update has already run, and the third fails at a count of three.
    const auto test = [](void* d, ai::Bot*) {
        auto* c = static_cast<Counters*>(d);
        ++c->tests;
        *c->order += "t";
        return c->updates == 2;
    };
    auto* both = new ai::BAPConGeneric2arg(data, update, test);
    EXPECT_FALSE(both->evaluate(bot.get()));
    EXPECT_TRUE(both->evaluate(bot.get()));
    EXPECT_FALSE(both->evaluate(bot.get()));
    EXPECT_EQ(order, "ututut");
    EXPECT_EQ(both->getConditionType(), 8);
    delete both;  // ASan: the block is released, once

    auto* flag = static_cast<bool*>(::operator new(sizeof(bool)));
    *flag = true;
    // The condition owns the flag's block and releases it when it goes out of scope. The bot is
    // handed on as it is, even when null.
    ai::BAPConGeneric1arg one(flag, [](void* d, ai::Bot* b) { return *static_cast<bool*>(d) && b != nullptr; });
    EXPECT_TRUE(one.evaluate(bot.get()));
    EXPECT_FALSE(one.evaluate(nullptr));
    EXPECT_EQ(one.getConditionType(), 7);
}

// Made with new, each condition comes from its class's pool and goes back to it.
TEST_F(Conditions, EachConditionLivesInItsOwnPool) {
    // The conditions are held by their common base, as a plan would hold them. Handle 1 need not
    // resolve, since none of them is evaluated.
    std::vector<ai::BAPCondition*> made = {
        new ai::BAPConObjectExists(1),
        new ai::BAPConObjectDistance(1, 1.0f, false, false),
        new ai::BAPConObjectBehind(1, 0.0f, false),
        new ai::BAPConObjectMoved(1, 1.0f),
        new ai::BAPConObjectOccupied(1),
        new ai::BAPConObjectEnemyOccupied(1),
        new ai::BAPConObjectSpeed(1, 1.0f),
        new ai::BAPConTime(1.0f, false, false),
        new ai::BAPConIteration(1),
        new ai::BAPConObjectValidPosition(1, 0),
    };
    for (ai::BAPCondition* c : made) ASSERT_NE(c, nullptr);
    const auto& pool = ai::BAPConObjectBehind::s_pool;
    // One chunk must be there before its blocks are counted. It holds five, and the single
    // condition of this class made above takes one, leaving four free.
    ASSERT_EQ(pool.getChunkCount(), 1u);
    EXPECT_EQ(pool.getBlocksPerChunk(), 5u);
    EXPECT_EQ(pool.countFree(), 4u);
    EXPECT_EQ(ai::BAPConTime::s_pool.getBlocksPerChunk(), 10u);
    EXPECT_EQ(ai::BAPConIteration::s_pool.getBlocksPerChunk(), 5u);
    EXPECT_EQ(ai::BAPConPointAt::s_pool.getBlocksPerChunk(), 5u);
    EXPECT_EQ(ai::BAPConGeneric2arg::s_pool.getBlocksPerChunk(), 5u);
    // Each delete goes through the base pointer and still has to reach the pool of the actual
    // class. Afterwards all five blocks are free again.
    for (ai::BAPCondition* c : made) delete c;
    EXPECT_EQ(pool.countFree(), 5u);
}

// ---- pointing ----

std::string text(const Vec3& v) { return std::to_string(v.x) + "/" + std::to_string(v.y) + "/" + std::to_string(v.z); }

TEST_F(Conditions, LookAndTurnActionsPointFromTheBotsVehicleOrWhereItFaces) {
    SeatThing& first = thing(1, Pos3(4.0f, 0.0f, 1.0f));
    drive(first);
    SeatThing& target = thing(2, Pos3(10.0f, 0.0f, 5.0f));
    const unsigned h = handle(target);
    // These are made while the vehicle still faces +z. It is turned only afterwards, so the
    // answers show what is read at the call and what was fixed at creation.
    ai::BAPALookInDir inDir(Vec3(0.0f, 0.0f, 2.0f), 0.1f, new ai::BAPConFalse(), 0, 3);
    ai::BAPATurnTowardsDirection turnDir(Vec3(-1.0f, 0.0f, 0.0f), 0.1f, new ai::BAPConFalse(), 0, 3);
    ai::BAPALookAtObject lookAt(bot.get(), h, 0.1f, new ai::BAPConFalse(), 0, 3);
    ai::BAPATurnTowardsObject turnAt(bot.get(), h, 0.1f, new ai::BAPConFalse(), 0, 3);
    ai::BAPALookAhead ahead(bot.get(), 0.087f, new ai::BAPConFalse(), 0, 3);
    Mat4 east = Mat4::getIdentity();  // forward along +x
    // Elements 8 to 10 hold the forward axis. Identity has its 1 in element 10, so moving that to
    // element 8 turns the facing from +z to +x.
    east[8] = 1.0f;
    east[10] = 0.0f;
    first.setAbsoluteTransformation(east);
    // Setting the whole transformation also overwrote the position with that of the identity, so
    // the vehicle is put back in its place.
    first.setAbsolutePosition(Pos3(4.0f, 0.0f, 1.0f));

    bool valid = false;
    // A given direction comes back as it was, with its length of 2 kept. Towards an object it is
    // the plain difference, (10, 0, 5) - (4, 0, 1) = (6, 0, 4), also not normalised.
    const struct {
        const char* name;
        std::function<Vec3(bool&)> direction;
        std::string expected;
    } cases[] = {
        {"in a direction", [&](bool& v) { return inDir.getLookDirection(v); }, text(Vec3(0, 0, 2))},
        {"turn to a direction", [&](bool& v) { return turnDir.getDirection(v); }, text(Vec3(-1, 0, 0))},
        {"at the object", [&](bool& v) { return lookAt.getLookDirection(v); }, text(Vec3(6, 0, 4))},
        {"turn to the object", [&](bool& v) { return turnAt.getDirection(v); }, text(Vec3(6, 0, 4))},
        {"ahead", [&](bool& v) { return ahead.getLookDirection(v); }, text(Vec3(1, 0, 0))},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a true left over from the one before cannot pass for this one.
        valid = false;
        EXPECT_EQ(text(c.direction(valid)), c.expected) << c.name;
        EXPECT_TRUE(valid) << c.name;
    }
    // Another vehicle: the look ahead keeps to the one it was made for; the others measure anew.
    SeatThing& second = thing(1, Pos3(0.0f, 0.0f, 5.0f));
    drive(second);
    EXPECT_EQ(text(ahead.getLookDirection(valid)), text(Vec3(1, 0, 0)));
    // Measured from the second vehicle at (0, 0, 5) to the target at (10, 0, 5).
    EXPECT_EQ(text(lookAt.getLookDirection(valid)), text(Vec3(10, 0, 0)));
    // Gone: the fixed answers, not valid.
    for (SeatThing* gone : {&target, &first}) {
        objects.erase(std::find(objects.begin(), objects.end(), static_cast<ai::AIObject*>(gone->mAIObjectComp)));
        gone->mAIObjectComp->release();
        gone->mAIObjectComp = nullptr;
    }
    EXPECT_EQ(text(lookAt.getLookDirection(valid)), text(Vec3(1, 0, 0)));
    EXPECT_FALSE(valid);
    EXPECT_EQ(text(turnAt.getDirection(valid)), text(Vec3(1, 0, 0)));
    EXPECT_FALSE(valid);
    // The bot still has a vehicle, the second one, but looking ahead is bound to the first, which
    // is gone. Its fixed answer is the zero vector, whereas the object actions fall back to (1, 0,
    // 0). Callers must check the flag, because that fallback looks like a real direction.
    EXPECT_EQ(text(ahead.getLookDirection(valid)), text(Vec3(0, 0, 0)));
    EXPECT_FALSE(valid);
}

TEST_F(Conditions, PointingActionsRunOnlyThroughAnEntryAndOwnTheirBreakConditions) {
    SeatThing& tank = thing(1, Pos3(0.0f, 0.0f, 0.0f));
    SeatThing& turret = thing(1, Pos3(0.0f, 2.0f, 0.0f), false, true);
    tank.addChild(&turret);
    tank.mAIObjectComp->init();
    drive(tank);
    auto* stop = new ai::BAPConFalse();
    // The arguments are the direction, the allowed deviation, the break condition, the controls
    // and the creator's id. From here on the action owns the condition, so the test must not
    // delete `stop` itself.
    auto* look = new ai::BAPALookInDir(Vec3(1.0f, 0.0f, 0.0f), 0.2f, stop, 1ull << 8, 4);
    EXPECT_EQ(stop->getOwner(), look);
    EXPECT_EQ(look->getBreakCondition(), stop);
    EXPECT_EQ(look->getAllowedDeviation(), 0.2f);
    EXPECT_EQ(look->getLastRollAngle(), 0.0f);
    EXPECT_EQ(look->getLastPitchAngle(), 0.0f);
    EXPECT_EQ(look->getId(), ai::BAPSTLookAt);
    EXPECT_FALSE(look->hasDefault());
    EXPECT_EQ(look->getControls(), 1ull << 8);
    EXPECT_EQ(look->getCreatorId(), 4);
    bool success = true, finished = false;
    // Run directly, the action ends at once as a failure: it reports itself finished and not
    // successful, whatever the flags held before.
    EXPECT_FALSE(look->execute(bot.get(), success, finished));
    EXPECT_FALSE(success);
    EXPECT_TRUE(finished);
    // Counted just before the action is destroyed, so the difference of one below is the block of
    // its break condition. Neither `look` nor `stop` may be used after that.
    const unsigned freeBefore = ai::BAPConFalse::s_pool.countFree();
    look->destroyByOwner(nullptr);
    EXPECT_EQ(ai::BAPConFalse::s_pool.countFree(), freeBefore + 1) << "the break condition went with it";

    ai::BAPATurnTowardsObject away(bot.get(), handle(thing(2, Pos3(9.0f, 0.0f, 0.0f))), 0.1f, new ai::BAPConFalse(), 0,
                                   4);
    EXPECT_EQ(away.getId(), ai::BAPSTTurn);
    // (the stand-in units are no player-control objects: that report is not this test's)
    const char* const standIn = "getPlayerControlObject(mpObject->getObject()) != __null";
    EXPECT_EQ(capture.expressionsBut({standIn}), "");
    // The turret is part of the tank the bot drives and leads to the same world object, so the
    // tank would be turning towards itself. The constructor reports this but still builds the
    // action.
    ai::BAPATurnTowardsObject self(bot.get(), handle(turret), 0.1f, new ai::BAPConFalse(), 0, 4);
    EXPECT_EQ(capture.expressionsBut({standIn}), "botInfo->getObject() != targetInfo->getObject()|;");
    EXPECT_FALSE(self.execute(bot.get(), success, finished));
}

// ---- labels ----

TEST_F(Conditions, FireAndCoverLabelsKeepWhatThePlanWasMadeFor) {
    SeatThing& danger = thing(2, Pos3(3.0f, 0.0f, 7.0f));
    const unsigned h = handle(danger);
    auto* inner = new ai::BAPALookInDir(Vec3(1.0f, 0.0f, 0.0f), 0.1f, new ai::BAPConFalse(), 1ull << 8, 5);
    // The arguments are the target, whether it was unoccupied, whether it moves away, the primary
    // and secondary weapon ids, the wrapped action and the creator's id. The label becomes the
    // owner of the wrapped action.
    ai::BAPIWFire fire(h, true, false, 2, -1, inner, 5);
    EXPECT_EQ(inner->getOwner(), &fire);
    EXPECT_EQ(fire.getInfoType(), 0);
    EXPECT_EQ(fire.getId(), ai::BAPSTInfoWrapper);
    EXPECT_EQ(fire.getTarget(), h);
    EXPECT_EQ(fire.getPrimaryChoosenWeaponId(), 2);
    EXPECT_EQ(fire.getSecondaryChoosenWeaponId(), -1);
    EXPECT_TRUE(fire.targetUnoccupiedAtCreation());
    EXPECT_FALSE(fire.isMovingAway());
    // The state is -1 until somebody sets it, and the setter returns the value it has just stored.
    EXPECT_EQ(fire.getFireState(), -1);
    EXPECT_EQ(fire.setFireState(3), 3);
    EXPECT_EQ(fire.getFireState(), 3);

    ai::BAPIWTakeCover fromObject(h, nullptr, 5);
    EXPECT_EQ(fromObject.getInfoType(), 6);
    EXPECT_TRUE(fromObject.hasInfoHandle());
    EXPECT_EQ(fromObject.getDangerObject(), h);
    // The object moves after the label was made. The label copied the position at creation, so
    // cover is still taken from the old place.
    danger.setAbsolutePosition(Pos3(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(text(Vec3(fromObject.getDangerPosition())), text(Vec3(3, 0, 7))) << "where it was when made";
    ai::BAPIWTakeCover fromPlace(Pos3(1.0f, 2.0f, 3.0f), nullptr, 5);
    EXPECT_FALSE(fromPlace.hasInfoHandle());
    EXPECT_EQ(text(Vec3(fromPlace.getDangerPosition())), text(Vec3(1, 2, 3)));
    ai::BAPIWTakeCover unknown(ai::kNoInformation, nullptr, 5);
    // The flag tells that the label was made from a handle, not that the handle names anything.
    // With an unknown object the position is the origin, so a caller cannot take the flag as proof
    // of a real place.
    EXPECT_TRUE(unknown.hasInfoHandle());
    EXPECT_EQ(text(Vec3(unknown.getDangerPosition())), text(Vec3(0, 0, 0)));
}

}  // namespace

// Strategic objects: per-side status, registries, vehicle groups and random points, and the
// landing zones' draws.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "../AI/StrategicKnowledge.h"

namespace {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::PlainObject;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos2;
using vosk::zarn::Vec2;

// The shared generator's state after n further draws from the state it has now.
std::int32_t stateAfterDraws(int n) {
    // Works on a private generator set to the shared one's state, so predicting the draws does not
    // use any up. Call it before the code under test, because it reads the shared state at that
    // moment.
    vosk::zarn::Random copy;
    copy.setState(std::uint32_t(vosk::zarn::Rand.getState()));
    for (int i = 0; i < n; ++i) copy.getUniform();
    return copy.getState();
}

// A fresh object carries an allowed-group mask of -1, which has all bits set, and the same
// temperature for both sides. The statistics are separate objects per side, and a side's battle
// statistics are not its strategic ones.
TEST(StrategicObject, ANewObjectIsNeutralAttackedAndOpenToEveryGroup) {
    const PlainObject object(7.5f);
    EXPECT_EQ(object.getType(), 3);
    EXPECT_EQ(object.getSide(), 0);
    EXPECT_EQ(object.getObjectTypeFlags(), 1 << 27);
    EXPECT_FALSE(object.hasObjectTypeFlag(ai::AIStrategicObject::Flank));
    EXPECT_EQ(object.getCategory(), -1);
    EXPECT_EQ(object.getAllowedVehicleGroups(), -1);
    for (int side : {1, 2}) {
        EXPECT_EQ(object.getStatus(side), ai::StatusMap::Neutral);
        EXPECT_EQ(object.getStartStatus(side), ai::StatusMap::Neutral);
        EXPECT_TRUE(object.isAttack(side));
        EXPECT_EQ(object.getTemperature(side), 7.5f);
        EXPECT_EQ(object.getStaticTemperature(side), 7.5f);
        ASSERT_NE(object.getBattleStatistics(side), nullptr);
        EXPECT_NE(object.getBattleStatistics(side), object.getStrategicStatistics(side));
        EXPECT_EQ(object.getBattleStatistics(side)->getWeight(), 1.0f);
    }
    EXPECT_NE(object.getBattleStatistics(1), object.getBattleStatistics(2));
    // 32 and -1 lie outside the bit numbers of a 32-bit mask, yet get the same answers as 0, 3 and
    // 31: allowed and not expelled.
    for (int n : {0, 3, 31, 32, -1}) {
        EXPECT_TRUE(object.isAllowedVehicleGroup(n)) << n;
        EXPECT_FALSE(object.isExpelledUnit(n)) << n;
    }
}

// Current and start status are held apart. Naming side 1 or 2 writes both, while setSide(0) clears
// only the start status and leaves the current one until resetStatus copies the start over it.
TEST(StrategicObject, StatusFollowsTheSideUntilTheNextReset) {
    PlainObject object;
    // Each step, then the statuses of sides 1 and 2 and the side the object answers.
    struct Step {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*apply)(PlainObject&);
        ai::StatusMap::Status now1, now2, start1, start2;
        int side;
    };
    // The rows build on each other, so their order matters. After setSide(2), setSide(7) acts like
    // 0: the current statuses stay Hostile and Owned while the start turns Neutral. setStatus(1,
    // Owned) then touches side 1 only, which leaves both sides Owned until the reset. In each row
    // the side answered is the one whose start status is Owned, or 0 if there is none.
    const Step steps[] = {
        {"setSide(1)", [](PlainObject& o) { o.setSide(1); }, ai::StatusMap::Owned, ai::StatusMap::Hostile,
         ai::StatusMap::Owned, ai::StatusMap::Hostile, 1},
        {"setSide(0)", [](PlainObject& o) { o.setSide(0); }, ai::StatusMap::Owned, ai::StatusMap::Hostile,
         ai::StatusMap::Neutral, ai::StatusMap::Neutral, 0},
        {"resetStatus", [](PlainObject& o) { o.resetStatus(); }, ai::StatusMap::Neutral, ai::StatusMap::Neutral,
         ai::StatusMap::Neutral, ai::StatusMap::Neutral, 0},
        {"setSide(2)", [](PlainObject& o) { o.setSide(2); }, ai::StatusMap::Hostile, ai::StatusMap::Owned,
         ai::StatusMap::Hostile, ai::StatusMap::Owned, 2},
        {"setSide(7)", [](PlainObject& o) { o.setSide(7); }, ai::StatusMap::Hostile, ai::StatusMap::Owned,
         ai::StatusMap::Neutral, ai::StatusMap::Neutral, 0},
        {"setStatus(1, Owned)", [](PlainObject& o) { o.setStatus(1, ai::StatusMap::Owned); }, ai::StatusMap::Owned,
         ai::StatusMap::Owned, ai::StatusMap::Owned, ai::StatusMap::Neutral, 1},
        {"resetStatus", [](PlainObject& o) { o.resetStatus(); }, ai::StatusMap::Owned, ai::StatusMap::Neutral,
         ai::StatusMap::Owned, ai::StatusMap::Neutral, 1},
    };
    for (const Step& step : steps) {
        step.apply(object);
        EXPECT_EQ(object.getStatus(1), step.now1) << step.what;
        EXPECT_EQ(object.getStatus(2), step.now2) << step.what;
        EXPECT_EQ(object.getStartStatus(1), step.start1) << step.what;
        EXPECT_EQ(object.getStartStatus(2), step.start2) << step.what;
        EXPECT_EQ(object.getSide(), step.side) << step.what;
    }
    // The manager's area reset returns every object to its start status.
    ai::AIStrategicObjectManager manager;
    // The manager takes ownership; the raw pointer it returns is good only while the manager
    // lives.
    auto* area = manager.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Ridge", 0, vosk::zarn::Pos3(), 5.0f));
    // Side 2 and then 0 leaves the current statuses at Hostile and Owned with a Neutral start, so
    // the Neutral results below can only come from resetAreas.
    area->setSide(2);
    area->setSide(0);
    EXPECT_TRUE(manager.resetAreas());
    EXPECT_EQ(area->getStatus(1), ai::StatusMap::Neutral);
    EXPECT_EQ(area->getStatus(2), ai::StatusMap::Neutral);
    // A side other than 1 and 2 has a slot of its own: it changes neither side.
    object.setStatus(0, ai::StatusMap::Hostile);
    object.setAttack(false, 3);
    EXPECT_EQ(object.getStatus(1), ai::StatusMap::Owned);
    EXPECT_TRUE(object.isAttack(1) && object.isAttack(2));
}

// The registries are sets of bot ids, one per side and role. Bot 5 can be an attacker and a
// defender of side 1 at once, and bot 9 an attacker for both sides.
TEST(StrategicObject, RegistriesKeepOneEntryPerBotAndSide) {
    korrin_test::AssertCapture capture;
    PlainObject object;
    EXPECT_TRUE(object.registerAvailableAttacker(5, 1));
    EXPECT_TRUE(object.registerAvailableAttacker(5, 1));
    EXPECT_TRUE(object.registerAvailableDefender(5, 1));
    EXPECT_TRUE(object.registerAvailableDefender(5, 1));
    // A repeated registration still returns true, so the result does not tell a new bot from a
    // known one. Only the report does, and the count of 2 further down shows that 5 was stored
    // once.
    EXPECT_EQ(capture.expressions(), "res|5 is an already registred attacker;res|5 is an already registred defender;");
    EXPECT_TRUE(object.registerAvailableAttacker(9, 1));
    EXPECT_TRUE(object.registerAvailableAttacker(9, 2));
    EXPECT_EQ(object.getNumberOfAvailableAttackers(1), 2);
    EXPECT_EQ(object.getNumberOfAvailableAttackers(2), 1);
    // The first argument picks the list: true for attackers, false for defenders.
    EXPECT_EQ(object.getNumberOfAvailableBots(true, 1), 2);
    EXPECT_EQ(object.getNumberOfAvailableBots(false, 1), 1);
    // Comparing addresses shows that both getters return the same set by reference and not a copy.
    EXPECT_EQ(&object.getAvailableBots(false, 1), &object.getAvailableDefenders(1));

    EXPECT_FALSE(object.unregisterAvailableAttacker(4, 1));
    EXPECT_TRUE(object.unregisterAvailableDefender(5, 1));
    EXPECT_FALSE(object.unregisterAvailableDefender(5, 1));

    // The iterator forms take the entry and move on; at the set's end they refuse.
    auto& attackers = object.getAvailableAttackers(1);
    // The set holds 5 and 9. The call takes the iterator by reference and steps it past the erased
    // entry, so the first removal leaves it on 9 and the second at the end.
    auto it = attackers.begin();
    EXPECT_TRUE(object.unregisterAvailableAttacker(it, 1));
    // This has to stop the test, because the next line dereferences the iterator.
    ASSERT_NE(it, attackers.end());
    EXPECT_EQ(*it, 9);
    EXPECT_TRUE(object.unregisterAvailableAttacker(it, 1));
    EXPECT_EQ(it, attackers.end());
    EXPECT_FALSE(object.unregisterAvailableAttacker(it, 1));
    EXPECT_EQ(it, attackers.end());
    auto none = object.getAvailableDefenders(1).end();
    EXPECT_FALSE(object.unregisterAvailableDefender(none, 1));

    object.registerAvailableDefender(1, 2);
    object.registerAvailableDefender(2, 2);
    // The result is the number of entries removed, so clearing the attackers a second time gives
    // 0.
    EXPECT_EQ(object.unregisterAllAvailableDefenders(2), 2);
    EXPECT_EQ(object.unregisterAllAvailableAttackers(2), 1);
    EXPECT_EQ(object.unregisterAllAvailableAttackers(2), 0);

    // Present bots: the insertion tells whether the id is new; removal answers the entry after it.
    EXPECT_TRUE(object.setAsPresentUnit(3, 1).second);
    EXPECT_FALSE(object.setAsPresentUnit(3, 1).second);
    object.setAsPresentUnit(8, 1);
    EXPECT_TRUE(object.isPresentUnit(3, 1));
    EXPECT_FALSE(object.isPresentUnit(3, 2));
    // Ids are kept in ascending order, so removing 3 from {3, 8} answers the entry for 8. Removing
    // 3 again finds nothing and answers the end, with 8 still present.
    EXPECT_EQ(*object.removeAsPresentUnit(3, 1), 8);
    EXPECT_EQ(object.removeAsPresentUnit(3, 1), object.getPresentUnits(1).end());
    auto present = object.getPresentUnits(1).begin();
    object.removeAsPresentUnit(present, 1);
    EXPECT_EQ(present, object.getPresentUnits(1).end());
    // The iterator is already at the end here, and the call leaves the set as it is.
    object.removeAsPresentUnit(present, 1);
    EXPECT_EQ(object.getNumberOfPresentUnits(1), 0);
    // The two reports are those of the duplicate registrations; none of the refused removals adds
    // one.
    EXPECT_EQ(capture.get().size(), 2u);
}

// Registering a bot checks nothing about its equipment, so all four ids get in; the checks come
// with booking. Only bot 1 has a live handle to something that counts as a unit.
TEST(StrategicObject, BookingABotChecksItsEquipmentAndTheList) {
    StrategicKnowledge world;
    korrin_test::AssertCapture capture;
    PlainObject object;
    const unsigned int tank = world.unit(1, UnitKind{})->getInformation(1);
    const unsigned int crate = world.unit(1, UnitKind{.unit = false})->getInformation(1);
    world.bot(1, 1, tank);
    world.bot(2, 1, crate);
    world.bot(3, 1, tank + 0x10000u);  // the slot's next generation: stale
    for (int id : {1, 2, 3, 4}) object.registerAvailableAttacker(id, 1);
    object.registerAvailableDefender(1, 1);

    // Bot 4 is not in the bot manager.
    const struct {
        int id;
        bool booked;
    } bookings[] = {{1, true}, {2, false}, {3, false}, {4, false}};
    for (const auto& b : bookings) {
        auto it = object.getAvailableAttackers(1).find(b.id);
        EXPECT_EQ(object.bookBot(true, 1, it), b.booked) << b.id;
        // Booking neither erases the entry nor moves the iterator, whether it succeeds or not,
        // which is why four attackers are still counted below.
        EXPECT_EQ(*it, b.id);
    }
    auto defender = object.getAvailableDefenders(1).begin();
    // Bot 1 was already booked as an attacker, and that does not keep it from being booked as a
    // defender too.
    EXPECT_TRUE(object.bookBot(false, 1, defender));
    EXPECT_EQ(object.getNumberOfAvailableAttackers(1), 4);
    EXPECT_TRUE(capture.get().empty());

    // An iterator of another list names a bot this list does not hold, or another entry.
    std::set<int> other{2, 7};
    auto seven = other.find(7);
    // 7 is not among side 1's attackers and is reported as removed. 2 is among them, but the
    // iterator passed for it is not the list's own entry, which gives the second report. The
    // defender list has its own wording, without the side number.
    object.bookBot(true, 1, seven);
    auto two = other.find(2);
    object.bookBot(true, 1, two);
    auto gone = other.find(7);
    object.bookBot(false, 1, gone);
    EXPECT_EQ(capture.expressions(),
              "otherIter != m_availableAttackers[side - 1].end()|7 already removed. 1;"
              "otherIter == bookedBot|Inconsitent attacker list.;"
              "otherIter != m_availableDefenders[side - 1].end()|7 already removed.;");
    EXPECT_EQ(capture.get()[0].path, "AIStrategicEntity/AIStrategicObject");
}

TEST(StrategicObject, ReleasesGoThroughTheSidesCommander) {
    StrategicKnowledge world;
    korrin_test::AssertCapture capture;
    ai::AIStrategicObjectManager manager;
    auto* object =
        manager.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Hill", 4, vosk::zarn::Pos3(), 10.0f));
    // The ids go straight into the set that the getter exposes, so no commander is needed to
    // assign them.
    for (int id : {1, 2, 3}) object->getAssignedUnits(1).insert(id);

    // Without a commander nothing is released.
    EXPECT_EQ(object->releaseAssignedResources(1), 0);
    EXPECT_FALSE(object->releaseAssignedUnit(2, 1));
    EXPECT_EQ(object->getNumberOfAssignedUnits(1), 3);

    ai::SAI commander(1, 4, 4, Vec2(0, 0), Vec2(100, 100));
    // Commanders are stored at side - 1, so index 0 serves side 1.
    world.commanders.sai[0] = &commander;
    // Bot 2 is the only one given positions with the commander. Its release must turn the ordered
    // position to -1, while bots 1 and 3 stay without a record for the bulk release further down.
    commander.setBotPositions(2, 4, 4);
    // This time appears at the end of the expected log line, and 12.5 has an exact float value.
    world.clock.now = 12.5f;
    // Bot 9 is not in the assigned set, so there is nothing to release even with a commander in
    // place.
    EXPECT_FALSE(object->releaseAssignedUnit(9, 1));
    EXPECT_TRUE(object->releaseAssignedUnit(2, 1));
    EXPECT_EQ(object->getAssignedUnits(1), (std::set<int>{1, 3}));
    EXPECT_EQ(commander.getBotOrderedPos(2), -1);
    // The only report is the commander's: the knowledge base has no bot behaviours.
    EXPECT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].message, "Behaviour missing");  // and the last line is complete
    EXPECT_NE(capture.output().find("4 Hill dropped  bot: 2 @ 12.5"), std::string::npos) << capture.output();
    // Ids without a record leave the set uncounted.
    EXPECT_EQ(object->releaseAssignedResources(1), 0);
    EXPECT_EQ(object->getNumberOfAssignedUnits(1), 0);
    // Side 2 has no commander.
    object->getAssignedUnits(2).insert(6);
    // The result is 0 here as well as for side 1 above, but there the set was emptied and here bot
    // 6 stays. The return value alone does not tell the two cases apart.
    EXPECT_EQ(object->releaseAssignedResources(2), 0);
    EXPECT_EQ(object->getNumberOfAssignedUnits(2), 1);
}

// The mask starts with all bits set, and adding a bit to that would change nothing. The first
// group therefore replaces the mask, and later ones are added to it.
TEST(StrategicObject, VehicleGroupsNarrowOnTheFirstAndWidenAfter) {
    PlainObject object;
    object.addAllowedVehicleGroup(3);
    EXPECT_EQ(object.getAllowedVehicleGroups(), 1 << 3);
    EXPECT_TRUE(object.isAllowedVehicleGroup(3));
    EXPECT_FALSE(object.isAllowedVehicleGroup(5));
    object.addAllowedVehicleGroup(5);
    EXPECT_EQ(object.getAllowedVehicleGroups(), (1 << 3) | (1 << 5));
    object.addAllowedVehicleGroup(36);  // bit 36 mod 32
    EXPECT_EQ(object.getAllowedVehicleGroups(), (1 << 3) | (1 << 4) | (1 << 5));
    // The argument is a mask and not a group number; one shared bit is enough. Bits 3, 4 and 5 are
    // allowed by now, so 1 << 4 matches and 1 << 6 does not.
    EXPECT_TRUE(object.allowsSomeVehicleGroups(1 << 4));
    EXPECT_FALSE(object.allowsSomeVehicleGroups(1 << 6));
    // Expelled units wrap in the same way: 33 mod 32 is 1, so expelling 33 also expels 1.
    object.addExpelledUnit(33);
    EXPECT_EQ(object.getExpelledVehicleTypes(), 1 << 1);
    EXPECT_TRUE(object.isExpelledUnit(1));
    EXPECT_FALSE(object.isExpelledUnit(3));

    EXPECT_TRUE(object.addGrouping(4));
    EXPECT_FALSE(object.addGrouping(4));
    EXPECT_TRUE(object.isMemberOfGrouping(4) && object.hasGrouping());
    EXPECT_TRUE(object.removeGrouping(4));
    EXPECT_FALSE(object.removeGrouping(4));
    EXPECT_FALSE(object.hasGrouping());
}

// The division is done on integers before the result becomes a float: 2 of 3 gives 0, 5 of 2 gives
// 2, and 5 of -2 is cut toward zero to -2. A wanted strength of 0 answers 1 and so avoids a
// division by zero.
TEST(StrategicObject, AssignedPartOfTheWantedStrengthIsAnIntegerQuotient) {
    const struct {
        int wanted, assigned;
        float part;
    } cases[] = {{0, 0, 1.0f}, {0, 9, 1.0f}, {3, 2, 0.0f}, {2, 5, 2.0f}, {-2, 5, -2.0f}, {4, 4, 1.0f}};
    for (const auto& c : cases) {
        PlainObject object;
        object.setStrengths(c.wanted, c.assigned, 2);
        EXPECT_EQ(object.getAssignedPartOfWantedStrength(2), c.part) << c.wanted << " " << c.assigned;
        // Only side 2 was given strengths; side 1 must keep answering 1.
        EXPECT_EQ(object.getAssignedPartOfWantedStrength(1), 1.0f);
    }
}

TEST(StrategicObject, RandomPointsLieInTheExtentOffCentreWithTwoSharedDraws) {
    PlainObject object;
    object.place(1, Pos2(10, 20), 4.0f);
    Vec2 out;
    for (int i = 0; i < 10000; ++i) {
        // The factor shrinks the span from the low corner and not around the centre. With centre
        // 10, extent 4 and factor 0.8, x runs from 10 - 4 = 6 up to 6 + 0.8 * 8 = 12.4, and y
        // likewise from 16 to 22.4.
        object.randomizePos(1, 0.8f, out);
        ASSERT_GT(out.x, 6.0f);
        ASSERT_LE(out.x, 12.4f);
        ASSERT_GT(out.y, 16.0f);
        ASSERT_LE(out.y, 22.4f);
    }
    for (int i = 0; i < 100; ++i) {
        // Taken before the call, since the call itself moves the shared state. A factor of 0 pins
        // the point to the low corner but must still use both draws, so the random sequence does
        // not depend on the factor.
        const std::int32_t expected = stateAfterDraws(2);
        object.randomizePos(1, 0.0f, out);
        ASSERT_EQ(out.x, 6.0f);
        ASSERT_EQ(out.y, 16.0f);
        ASSERT_EQ(vosk::zarn::Rand.getState(), expected);
    }
    // The side's own centre and extent.
    object.randomizePos(2, 0.0f, out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
}

// A path finder that accepts a position only from its nth test on (never for 0).
class PickyPathfinder final : public ai::IAIPathfinding {
public:
    explicit PickyPathfinder(int acceptFrom) : mAcceptFrom(acceptFrom) {}
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
    bool isValidPosition(int vehicleId, int, int, unsigned) const override {
        // The id is recorded before the verdict, so the size is the number of the current test,
        // counted from 1. With mAcceptFrom at 3, tests 1 and 2 fail and the third passes.
        vehicles.push_back(vehicleId);
        return mAcceptFrom > 0 && int(vehicles.size()) >= mAcceptFrom;
    }
    // Mutable because the const isValidPosition appends to it; the tests read both the ids and the
    // number of calls from it.
    mutable std::vector<int> vehicles;

private:
    int mAcceptFrom;
};

TEST(LandingZoneDraws, EveryPositionTakesTwoSharedDrawsAndSettersKeepTheCorners) {
    ai::AILandingZone zone("z", 0, Pos2(0, 0), Pos2(10, 10), ai::LZXMin);
    // The minimum is set above the maximum on both axes on purpose: the setters must store the
    // corners as given, without swapping or clamping.
    zone.setMinCorner(Pos2(10, 50));
    zone.setMaxCorner(Pos2(0, 20));
    EXPECT_EQ(zone.getMinCorner().x, 10.0f);
    EXPECT_EQ(zone.getMinCorner().y, 50.0f);
    EXPECT_EQ(zone.getMaxCorner().x, 0.0f);
    // Puts an ordered 10 by 10 zone back, which the inset checked in the loop relies on.
    zone.setMinCorner(Pos2(0, 0));
    zone.setMaxCorner(Pos2(10, 10));
    for (ai::LandingZoneDirection side : {ai::LZXMin, ai::LZZMin, ai::LZXMax, ai::LZZMax, ai::LZUndefined}) {
        const std::int32_t expected = stateAfterDraws(2);
        // Starts outside the zone, so the (0, 0) expected for LZUndefined shows that the call
        // wrote the position.
        Pos2 out(-1, -1);
        zone.getRandomPosOnSide(side, 0, out, 1.0f);
        EXPECT_EQ(vosk::zarn::Rand.getState(), expected) << int(side);
        if (side == ai::LZUndefined) {
            EXPECT_TRUE(out.x == 0.0f && out.y == 0.0f);
        }
        if (side == ai::LZZMax) {
            // The inset of 1 is taken off the maximum: 10 - 1 = 9. The zone's Z axis is held in y.
            EXPECT_EQ(out.y, 9.0f);
        }
    }
}

TEST(LandingZoneDraws, TheApproachIsTestedAtMostTwentyTimes) {
    const ai::AILandingZone zone("z", 0, Pos2(0, 0), Pos2(10, 10), ai::LZZMin);
    {
        // The zone is never handed this object; constructing it is enough for the zone to consult
        // it. The block ends its life before the next path finder is made.
        PickyPathfinder nothing(0);
        // 21 positions are drawn; the last is not tested.
        vosk::zarn::Random copy;
        copy.setState(std::uint32_t(vosk::zarn::Rand.getState()));
        // Each position takes two draws, so the 20 tested ones use 40. The next draw gives the x
        // of the 21st position, which is what out holds although the call returns false.
        for (int i = 0; i < 40; ++i) copy.getUniform();
        const float lastX = 0.0f + copy.getUniform() * 10.0f;
        Pos2 out;
        EXPECT_FALSE(zone.getApproachPosition(3, out, 2.0f));
        EXPECT_EQ(nothing.vehicles, std::vector<int>(20, 3));
        EXPECT_EQ(out.x, lastX);
        EXPECT_EQ(out.y, 8.0f);  // the side opposite the beach (ZMax), 2 inside
    }
    {
        PickyPathfinder third(3);
        // Three positions at two draws each make 6; after the accepted one nothing more is drawn.
        const std::int32_t expected = stateAfterDraws(6);
        Pos2 out;
        EXPECT_TRUE(zone.getApproachPosition(1, out, 0.0f));
        EXPECT_EQ(third.vehicles.size(), 3u);
        EXPECT_EQ(vosk::zarn::Rand.getState(), expected);
    }
}

}  // namespace

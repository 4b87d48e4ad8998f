// Strategic areas: geometry, marks and control points, landing zones, the per-side update (heat,
// forces, ownership, wanted strength), the ratings, the temperature under a strategy, gravity,
// the routes between areas and the empty vehicles around an area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Io/AssertCapture.h"
#include "../AI/StrategicKnowledge.h"

namespace {

namespace ai = vosk::qv::ai;
using korrin_test::AssertCapture;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using vosk::zarn::Vec3;
using AreaStatus = ai::StatusMap::Status;
constexpr AreaStatus kOwned = ai::StatusMap::Owned, kHostile = ai::StatusMap::Hostile,
                     kNeutral = ai::StatusMap::Neutral;

// A path finder with two search maps.
struct TwoMaps final : ai::IAIPathfinding {
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int&) override {}
    int getNSearchMaps() const override { return 2; }
};

// An area whose corner lies `half` below its centre on both axes.
std::unique_ptr<ai::AIStrategicArea> square(const char* name, Pos2 centre, float half, float temperature = 0.0f) {
    return std::make_unique<ai::AIStrategicArea>(name, Pos2(centre.x - half, centre.y - half), centre, temperature);
}

TEST(StrategicAreaGeometry, ConstructionBordersOrderPositionsAndAMovedCentre) {
    ai::AIStrategicArea area("Hill", Pos2(-3, -4), Pos2(0, 0), 7.0f);
    for (int side : {1, 2}) {
        EXPECT_EQ(area.getRadius(side), 5.0f);
        EXPECT_EQ(area.getXExtent(side), 6.0f);
        EXPECT_EQ(area.getYExtent(side), 8.0f);
        EXPECT_EQ(area.getTacticalStatus(side), 25);
        EXPECT_TRUE(area.isTakeable(side));
        EXPECT_EQ(area.getTemperature(side), 7.0f);
    }
    EXPECT_EQ(area.getType(), 0);
    EXPECT_EQ(area.getVehicleSearchRadius(), 5.0f);
    EXPECT_EQ(area.getControlPointId(), -1.0f);
    EXPECT_EQ(area.getObjectTypeFlags(), 0);
    EXPECT_FALSE(area.getShowNeighbours());
    EXPECT_TRUE(area.getImportantObjects().empty());

    // Borders are inside; a unit beyond the opposite corner is not.
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c :
         {Case{{-3, -4}, true}, {{3, 4}, true}, {{0, 4}, true}, {{4, 4}, false}, {{3, 5}, false}, {{-4, 0}, false}}) {
        EXPECT_EQ(area.isInside(c.p), c.inside) << c.p.x << "/" << c.p.y;
        EXPECT_EQ(area.isInside(Vec3(c.p.x, 99.0f, c.p.y)), c.inside) << c.p.x << "/" << c.p.y;
    }

    // Without a path finder there are no order positions: the side's centre answers.
    EXPECT_FALSE(area.setOrderPos(0, Pos2(1, 1)));
    EXPECT_EQ(area.getOrderPos(0, 1).x, 0.0f);
    {
        TwoMaps paths;
        ai::AIStrategicArea mapped("Mapped", Pos2(0, 0), Pos2(10, 10), 0.0f);
        struct Order {
            int vehicle;
            bool stored;
        };
        for (const Order& o : {Order{-1, false}, {0, true}, {1, true}, {2, false}})
            EXPECT_EQ(mapped.setOrderPos(o.vehicle, Pos2(3, float(o.vehicle))), o.stored) << o.vehicle;
        EXPECT_EQ(mapped.getOrderPos(1, 1).y, 1.0f);
        mapped.setPosition(2, Pos2(50, 60));
        EXPECT_EQ(mapped.getOrderPos(2, 2).x, 50.0f);  // beyond the maps: the side's centre
        EXPECT_EQ(mapped.getOrderPos(-1, 1).x, 10.0f);
        EXPECT_TRUE(mapped.isInside(Vec2(20, 20)));  // the side-1 centre decides
    }

    // A new centre is written to the debug channel; the radius stays, the extents follow.
    AssertCapture capture;
    EXPECT_TRUE(area.setPosition(Pos2(7, 8)));
    EXPECT_NE(capture.output().find("pos:7 8"), std::string::npos) << capture.output();
    EXPECT_EQ(area.getPosition(2).x, 7.0f);
    EXPECT_EQ(area.getRadius(1), 5.0f);
    EXPECT_EQ(area.getXExtent(1), 20.0f);
    EXPECT_TRUE(area.setTopLeftCorner(Pos2(6, 8)));
    EXPECT_EQ(area.getYExtent(2), 0.0f);
    EXPECT_EQ(area.getRadius(2), 5.0f);
}

TEST(StrategicAreaMarks, ControlPointLookUpTogglingAndNeighbours) {
    StrategicKnowledge world;
    world.environment.points = {{Vec2(100, 100), 0}, {Vec2(4, 4), 2}};
    ai::IAIEnvironment::instance = nullptr;
    auto area = square("Flag", Pos2(0, 0), 5);
    // Without an environment the point stays unknown; the update looks again.
    area->addObjectTypeFlag(ai::AIStrategicObject::ControlPoint);
    EXPECT_EQ(area->getControlPointId(), -1.0f);
    ai::IAIEnvironment::instance = &world.environment;
    bool changed = false;
    area->update(1, nullptr, nullptr, changed);
    EXPECT_EQ(area->getControlPointId(), 1.0f);
    EXPECT_EQ(area->getStatus(1), kHostile);  // the point is side 2's

    // A word with the control point's bit looks it up; one without it keeps the point found.
    auto other = square("Far", Pos2(100, 100), 1);
    EXPECT_EQ(other->setObjectTypeFlags((1 << ai::AIStrategicObject::ControlPoint) | 2), (1 << 16) | 2);
    EXPECT_EQ(other->getControlPointId(), 0.0f);
    other->setObjectTypeFlags(0);
    EXPECT_EQ(other->getControlPointId(), 0.0f);

    // Removing a mark flips it: one that was not set gets set.
    EXPECT_EQ(other->removeObjectTypeFlag(ai::AIStrategicObject::Bridge), 1 << 12);
    EXPECT_EQ(other->removeObjectTypeFlag(ai::AIStrategicObject::Bridge), 0);
    other->addObjectTypeFlag(ai::AIStrategicObject::Base);
    other->addObjectTypeFlag(ai::AIStrategicObject::Route);
    EXPECT_TRUE(other->hasObjectTypeFlags((1 << 3) | (1 << 15)));
    EXPECT_FALSE(other->hasObjectTypeFlags((1 << 3) | (1 << 4)));
    EXPECT_EQ(other->removeAllObjectTypeFlags(), 0);

    // Neighbours are listed as given, twice when named twice.
    area->addNeighbour(other.get());
    area->addNeighbour(other.get());
    other->addNeighbouringObject(area.get());
    EXPECT_EQ(area->getNeighbours().size(), 2u);
    EXPECT_TRUE(area->isNeighbour(other.get()));
    EXPECT_FALSE(other->isNeighbour(area.get()));
    EXPECT_TRUE(other->isNeighbouringObject(area.get()));
    other->setStatus(1, kHostile);
    EXPECT_TRUE(area->hasNeighbourWithStatus(kHostile, 1));
    EXPECT_FALSE(area->hasNeighbourWithStatus(kHostile, 2));
    EXPECT_TRUE(other->hasNeighbouringObjectWithStatus(kHostile, 1));
    EXPECT_FALSE(other->hasNeighbouringObjectWithStatus(kNeutral, 1));
}

TEST(StrategicAreaLandingZones, AttachListAndTheClosestZone) {
    ai::AILandingZoneManager zones;
    ai::AILandingZoneManager* before = ai::AILandingZoneManager::m_instance;
    ai::AILandingZoneManager::m_instance = &zones;
    zones.createLandingZone("West", Pos2(-20, 0), Pos2(-10, 10), ai::LandingZoneDirection(0));
    zones.createLandingZone("East", Pos2(10, 0), Pos2(20, 10), ai::LandingZoneDirection(0));
    auto area = square("Beach", Pos2(0, 5), 5);
    EXPECT_EQ(area->getClosestLandingZone(Pos2(0, 0)), nullptr);  // no zones, no closest zone

    AssertCapture capture;
    EXPECT_EQ(area->attachLandingZone("North"), "No zone by that name found");
    EXPECT_EQ(capture.expressions(), "landingZone != __null|North is an unknown landing zone.;");
    EXPECT_TRUE(area->getLandingZones().empty());
    EXPECT_EQ(area->attachLandingZone("East"), "East");
    EXPECT_EQ(area->attachLandingZone("West"), "West");
    EXPECT_EQ(area->listLandingZones(), "East\nWest\n");
    int index = 7;
    EXPECT_EQ(area->getLandingZone(0, index)->getName(), "West");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(area->getLandingZone(5, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(area->getLandingZone(2), nullptr);

    // Equally far: the zone attached first; otherwise the nearer.
    EXPECT_EQ(area->getClosestLandingZone(Pos2(0, 5))->getName(), "East");
    EXPECT_EQ(area->getClosestLandingZone(Pos3(-12, 0, 5))->getName(), "West");
    EXPECT_EQ(area->getClosestLandingZone(Pos2(1e6f, 0)), nullptr);  // beyond 1e9 squared

    area->addToLandingZoneUsers(3);
    EXPECT_TRUE(area->isLandingZoneUser(3));
    EXPECT_FALSE(area->isLandingZoneUser(2));
    ai::AILandingZoneManager::m_instance = before;
}

// One knowledge base (its services are the process's one instance each) with side 1's commander
// and an area of 20 x 20 around (50, 50).
struct AreaWorld {
    ai::SAI commander{1, 4, 4, Vec2(0, 0), Vec2(100, 100)};
    StrategicKnowledge world;
    std::unique_ptr<ai::AIStrategicArea> area = square("Field", Pos2(50, 50), 10, 3.0f);

    // A unit of the side standing at (x, z), filed in the grid of units of `gridSide`.
    ai::AIObject* unit(int side, UnitKind kind, float x = 50, float z = 50, int gridSide = 1) {
        ai::AIObject* made = world.unit(side, kind, Pos3(x, 0, z));
        world.file(gridSide, made);
        return made;
    }
    bool update(int side = 1, ai::ISAI* sai = nullptr) {
        bool changed = false;
        area->update(side, nullptr, sai != nullptr ? sai : &commander, changed);
        return changed;
    }
};
struct AreaUpdate : ::testing::Test, AreaWorld {};

TEST(StrategicAreaOwnership, ByUnitsAndByTheControlPoint) {
    const UnitKind soldier{.battle = {1, 1}, .types = 1u << ai::ITSoldier};
    struct Case {
        const char* name;
        int unitSide;  // 0: no unit
        UnitKind kind;
        float x;
        AreaStatus before;
        bool takeable, otherTakeable;
        int pointOwner;  // -1: no control point
        AreaStatus after;
        bool changed;
    };
    const Case cases[] = {
        {"friendly soldier takes a takeable area", 1, soldier, 50, kNeutral, true, true, -1, kOwned, true},
        {"not with takeable off", 1, soldier, 50, kNeutral, false, true, -1, kNeutral, false},
        {"an owned area stays owned", 1, soldier, 50, kOwned, true, true, -1, kOwned, false},
        {"one unit outside takes nothing", 1, soldier, 61, kNeutral, true, true, -1, kNeutral, false},
        {"the border is inside", 1, soldier, 60, kNeutral, true, true, -1, kOwned, true},
        {"a lone aircraft takes nothing",
         1,
         {.battle = {4}, .types = 1u << ai::ITAir},
         50,
         kNeutral,
         true,
         true,
         -1,
         kNeutral,
         false},
        {"an empty unit takes nothing",
         2,
         {.battle = {4}, .occupied = false},
         50,
         kOwned,
         true,
         true,
         -1,
         kOwned,
         false},
        {"an enemy soldier turns it hostile", 2, soldier, 50, kOwned, true, true, -1, kHostile, true},
        {"unless the enemy cannot take it", 2, soldier, 50, kOwned, true, false, -1, kOwned, false},
        {"an unowned point keeps neutral", 1, soldier, 50, kNeutral, true, true, 0, kNeutral, false},
        {"and turns owned hostile", 1, soldier, 50, kOwned, true, true, 0, kHostile, true},
        {"the side's point is owned", 0, {}, 50, kHostile, true, true, 1, kOwned, true},
        {"the enemy's point is hostile", 1, soldier, 50, kNeutral, true, true, 2, kHostile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaWorld fresh;
        fresh.area->setStatus(1, c.before);
        fresh.area->setTakeable(1, c.takeable);
        fresh.area->setTakeable(2, c.otherTakeable);
        if (c.pointOwner >= 0) {
            fresh.world.environment.points = {{Vec2(50, 50), c.pointOwner}};
            fresh.area->addObjectTypeFlag(ai::AIStrategicObject::ControlPoint);
        }
        if (c.unitSide != 0) fresh.unit(c.unitSide, c.kind, c.x, 50);
        EXPECT_EQ(fresh.update(), c.changed);
        EXPECT_EQ(fresh.area->getStatus(1), c.after);
        EXPECT_EQ(fresh.area->getStartStatus(1), c.before);
    }
}

TEST_F(AreaUpdate, HeatForcesControlStatisticsAndAssignedStrength) {
    // Friendly: an occupied tank (heat 4) with an occupied seat and an empty one; a lone aircraft
    // adds its force. Enemy: an occupied soldier of the air type and a unit of the type "all"
    // (counted in no type). Static: a crate of heat 2 in the grid of side 0's other objects.
    ai::AIObject* tank = unit(1, {.strengthType = ai::CSTLightArmour, .battle = {1, 2, 3}});
    ai::informationOf(tank->getInformation(1))->addTemperature(4.0f);
    ai::AIObject* seat = world.unit(1, {.battle = {0, 0, 0, 4}, .secondary = true}, Pos3(50, 0, 50));
    ai::AIObject* empty = world.unit(1, {.battle = {100}, .occupied = false, .secondary = true}, Pos3(50, 0, 50));
    for (ai::AIObject* part : {seat, empty}) StrategicKnowledge::attach(tank, part);
    unit(1, {.battle = {2}, .types = 1u << ai::ITAir}, 45, 45, 0);
    unit(2, {.strengthType = ai::CSTAir, .battle = {0, 0, 0, 0, 0, 5}, .strategic = {3, 7}});
    unit(2, {.strengthType = ai::CSTNumberOfTypes, .battle = {1}, .strategic = {1, 1}});
    ai::AIObject* crate = world.unit(0, {.unit = false}, Pos3(55, 0, 55));
    world.file(0, crate, false);
    ai::informationOf(crate->getInformation(0))->addTemperature(2.0f);
    // A unit beyond the area counts nothing.
    unit(2, {.battle = {50}}, 90, 90);

    // Assigned: a bot in a unit of strategic strengths (4, 9); an id without a bot.
    world.bot(11, 1, world.unit(1, {.strategic = {4, 9}})->getInformation(1));
    area->getAssignedUnits(1) = {11, 12};

    update();
    EXPECT_EQ(area->getTemperature(1), 4.0f + 2.0f + 3.0f);
    EXPECT_EQ(area->getStaticTemperature(1), 2.0f + 3.0f);
    EXPECT_EQ(area->getFriendlyForce(1), 6.0f + 4.0f + 2.0f);
    EXPECT_EQ(area->getHostileForce(1), 6.0f);
    EXPECT_EQ(area->getControl(1), 12.0f / 18.0f);
    EXPECT_EQ(area->getStatus(1), kNeutral);  // friends and enemies both there
    EXPECT_EQ(area->getAssignedStrength(1), 4);
    const float* battle = area->getBattleStatistics(1)->getStrengths();
    const float* types = area->getBattleStatistics(1)->getTypes();
    EXPECT_EQ(battle[0], 1.0f);
    EXPECT_EQ(battle[5], 5.0f);
    EXPECT_EQ(types[ai::CSTAir], 1.0f);
    EXPECT_EQ(types[0] + types[1] + types[2] + types[3] + types[4] + types[5], 1.0f);
    // Not owned: the strategic counts go to entry 1 and the attack strengths are wanted.
    const float* strategic = area->getStrategicStatistics(1)->getStrengths();
    EXPECT_EQ(strategic[0], 4.0f);
    EXPECT_EQ(strategic[1], 8.0f);
    EXPECT_EQ(area->getStrategicStatistics(1)->getTypes()[1], 2.0f);
    EXPECT_EQ(area->getWantedStrength(1), int(4.0f * 1.25f * (2.0f - ai::SCurve::calculate(12.0f / 18.0f))));

    // Defending, the assigned bot counts its defence; an owned area wants the defence strengths.
    area->setAttack(false, 1);
    area->setStatus(1, kOwned);
    update();
    EXPECT_EQ(area->getAssignedStrength(1), 9);
    EXPECT_EQ(area->getWantedStrength(1), 8 * 2);
    EXPECT_EQ(area->getStrategicStatistics(1)->getTypes()[0], 2.0f);
    // Side 2 reads side 0's grid (the aircraft, its enemy, and the crate) and its own, empty one.
    ai::SAI second(2, 4, 4, Vec2(0, 0), Vec2(100, 100));
    update(2, &second);
    EXPECT_EQ(area->getFriendlyForce(2), 0.0f);
    EXPECT_EQ(area->getHostileForce(2), 2.0f);
    EXPECT_EQ(area->getTemperature(2), 2.0f + 3.0f);
    EXPECT_EQ(area->getFriendlyForce(1), 12.0f);
}

TEST_F(AreaUpdate, WantedStrengthAndRatingsWithSecurityZero) {
    // An owned area without enemies wants 2, a neutral one with control 0 wants 2.
    area->setStatus(1, kOwned);
    update();
    EXPECT_EQ(area->getWantedStrength(1), 2);
    area->setStatus(1, kNeutral);
    update();
    EXPECT_EQ(area->getWantedStrength(1), 2);

    // A hostile area of temperature 10 holding four occupied enemy soldiers of strategic
    // strengths (1, 1), next to an owned area and nothing else.
    auto hostile = square("Fort", Pos2(50, 50), 10, 10.0f);
    hostile->setStatus(1, kHostile);
    for (int i = 0; i < 4; ++i) unit(2, {.strategic = {1, 1}, .types = 1u << ai::ITSoldier});
    auto owned = square("Camp", Pos2(70, 50), 10, 10.0f);
    owned->setStatus(1, kOwned);
    hostile->addNeighbour(owned.get());
    bool changed = true;
    hostile->update(1, nullptr, &commander, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(hostile->getWantedStrength(1), 10);
    EXPECT_EQ(hostile->calculateAttackCost(1), 6.0f);
    EXPECT_EQ(hostile->calculateAttackValue(1), 6.5f);
    EXPECT_EQ(hostile->calculateDefenseNeed(1), 0.0f);  // not owned
    EXPECT_EQ(owned->calculateAttackValue(1), 0.0f - owned->calculateAttackCost(1));

    // An owned area of temperature 10: its need by its neighbours' statuses.
    auto next = square("Next", Pos2(0, 0), 1);
    owned->addNeighbour(next.get());
    struct Case {
        AreaStatus neighbour;
        float need;
    };
    for (const Case& c : {Case{kOwned, 20.0f}, {kNeutral, 25.0f}, {kHostile, 30.0f}}) {
        next->setStatus(1, c.neighbour);
        EXPECT_EQ(owned->calculateDefenseNeed(1), c.need) << c.neighbour;
    }
    // A neutral neighbour beside the owned one raises the attack value by half instead.
    hostile->addNeighbour(next.get());
    next->setStatus(1, kNeutral);
    EXPECT_EQ(hostile->calculateAttackValue(1), 10.0f * 1.5f - 6.0f);
    next->setStatus(1, kHostile);
    EXPECT_EQ(hostile->calculateAttackValue(1), 10.0f - 6.0f);
}

TEST(StrategicAreaTemperature, StrategyWeightsByMarksStatusAndIdWithTheTrace) {
    ai::AIStrategicObjectManager manager;
    auto area = square("Ridge", Pos2(0, 0), 5, 2.0f);
    area->setId(3);
    area->addObjectTypeFlag(ai::AIStrategicObject::Flank);
    area->addObjectTypeFlag(ai::AIStrategicObject::North);
    auto next = square("Next", Pos2(20, 0), 5);
    area->addNeighbour(next.get());
    ai::Strategy strategy("Push");
    for (int status = 0; status < 3; ++status) {
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Flank, 2.0f, status);
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::North, 3.0f, status);
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Front, 5.0f, status);
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Safe, 7.0f, status);
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Enemy, 11.0f, status);
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Neutral, 13.0f, status);
    }
    strategy.setSpecificStrategicObjectModifier(3, 2.0f);
    {
        // An unknown type or status is reported and changes no weight.
        AssertCapture capture;
        strategy.setStrategicObjectsModifier(27, 0.0f, 0);
        strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Flank, 0.0f, 3);
        EXPECT_EQ(capture.expressions(),
                  "type < AIStrategicObject::Unknown|Type 27 is unknown.;"
                  "status < StatusMap::Unknown|Status 3 is unknown for strategy Push;");
        // An unknown status weighs every type 1.0.
        const float* unknownRow = strategy.getStrategicObjectsModifiers(3);
        ASSERT_NE(unknownRow, nullptr);
        for (int type = 0; type < ai::Strategy::kObjectTypes; ++type) EXPECT_EQ(unknownRow[type], 1.0f) << type;
    }
    struct Case {
        AreaStatus own, neighbour;
        float factor;
    };
    for (const Case& c :
         {Case{kOwned, kHostile, 5}, {kOwned, kNeutral, 7}, {kHostile, kOwned, 11}, {kNeutral, kOwned, 13}}) {
        auto fresh = square("Ridge", Pos2(0, 0), 5, 2.0f);
        fresh->setId(3);
        fresh->setObjectTypeFlags(area->getObjectTypeFlags());
        fresh->addNeighbour(next.get());
        fresh->setStatus(1, c.own);
        next->setStatus(1, c.neighbour);
        EXPECT_EQ(fresh->updateTemperature(&strategy, 1), 2.0f * 2 * 3 * c.factor * 2) << c.factor;
        EXPECT_EQ(fresh->getStaticTemperature(1), 2.0f * 2 * 3 * c.factor * 2) << c.factor;
        EXPECT_EQ(fresh->getTemperature(2), 2.0f);
    }
    // The trace only with the manager's debug switch on.
    AssertCapture quiet;
    area->updateTemperature(&strategy, 2);
    EXPECT_EQ(quiet.output().find("Strategic area"), std::string::npos);
    manager.enableDebug(true);
    AssertCapture traced;
    area->setStatus(2, kHostile);
    area->updateTemperature(&strategy, 2);
    EXPECT_NE(traced.output().find("Strategic area Ridge started on 312 got temperature 41184 and static temperature "
                                   "41184 for side 2."),
              std::string::npos)
        << traced.output();
}

TEST(StrategicAreaGravity, RadiusOverTheSquaredDistanceBeyondOne) {
    ai::AIStrategicArea area("Pull", Pos2(-6, -8), Pos2(0, 0), 0.0f);  // radius 10
    struct Case {
        float distance, gravity;
    };
    for (const Case& c : {Case{0.5f, 10.0f}, {0.0f, 10.0f}, {1.0f, 10.0f}, {2.0f, 2.5f}, {10.0f, 0.1f}})
        EXPECT_FLOAT_EQ(area.gravity(c.distance, 1), c.gravity) << c.distance;
    EXPECT_FLOAT_EQ(area.gravity(Vec2(0, 2), 1), 2.5f);
    EXPECT_FLOAT_EQ(area.gravity(Vec3(2, 50, 0), 2), 2.5f);
}

// Areas on a line, each named as the neighbour of the next and the one before.
struct Routes : ::testing::Test {
    ai::AIStrategicArea* add(const char* name, Pos2 centre, AreaStatus status) {
        areas.push_back(square(name, centre, 5));
        areas.back()->setStatus(1, status);
        return areas.back().get();
    }
    static void link(ai::AIStrategicArea* a, ai::AIStrategicArea* b) {
        a->addNeighbour(b), b->addNeighbouringObject(a);
        b->addNeighbour(a), a->addNeighbouringObject(b);
    }
    static std::string text(const ai::AIStrategicArea::DistanceList& list) {
        std::string out;
        for (const auto& [d, object] : list)
            out += "(" + std::to_string(int(d * 10)) + " " + static_cast<ai::AIStrategicArea*>(object)->getName() + ")";
        return out;
    }
    static std::string text(const std::list<ai::AIStrategicObject*>& route) {
        std::string out;
        for (const ai::AIStrategicObject* object : route)
            out += static_cast<const ai::AIStrategicArea*>(object)->getName();
        return out;
    }
    std::vector<std::unique_ptr<ai::AIStrategicArea>> areas;
};

TEST_F(Routes, TheChainCostsByStatusAndFollowsAChange) {
    ai::AIStrategicArea* a = add("A", Pos2(0, 0), kOwned);
    ai::AIStrategicArea* b = add("B", Pos2(10, 0), kNeutral);
    ai::AIStrategicArea* c = add("C", Pos2(20, 0), kHostile);
    link(a, b);
    link(b, c);
    a->validateDistances(1);
    EXPECT_EQ(text(a->getGroupDistances(1, 0)), "(0 A)(110 B)(610 C)");
    const auto& routes = a->getRoutes(1, 0);
    EXPECT_EQ(text(routes.at(a)), "A");
    EXPECT_EQ(text(routes.at(b)), "BA");
    EXPECT_EQ(text(routes.at(c)), "CBA");
    ASSERT_EQ(a->getDistances(1).size(), 3u);
    EXPECT_EQ(a->getDistances(1).back().groupMask, 1);
    EXPECT_FLOAT_EQ(a->getDistances(1).back().distance, 61.0f);

    // Cached until the area is marked dirty.
    c->setStatus(1, kNeutral);
    a->validateDistances(1);
    EXPECT_FLOAT_EQ(a->getGroupDistanceMap(1, 0).at(c), 61.0f);
    a->setAsDirty(1);
    a->validateDistances(1);
    EXPECT_FLOAT_EQ(a->getGroupDistanceMap(1, 0).at(c), 22.0f);
    EXPECT_EQ(a->getDistances(1).size(), 3u);
    // Side 2 sees every area neutral.
    a->validateDistances(2);
    EXPECT_FLOAT_EQ(a->getGroupDistanceMap(2, 0).at(b), 11.0f);
}

TEST_F(Routes, LoneAreasTiesAndAreasThatDoNotAllowTheGroup) {
    // A lone area reaches itself at 0, or nothing when it does not allow the group.
    ai::AIStrategicArea* lone = add("L", Pos2(100, 100), kOwned);
    ai::AIStrategicArea::DistanceList out;
    ai::AIStrategicArea::RouteMap routes;
    ai::AIStrategicArea::DistanceMap distances;
    lone->getDistances(1, out, routes, distances, 1);
    EXPECT_EQ(text(out), "(0 L)");
    EXPECT_EQ(routes.size(), 1u);
    lone->addAllowedVehicleGroup(3);
    out.clear(), routes.clear(), distances.clear();
    lone->getDistances(1, out, routes, distances, 1);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(routes.empty());

    // A diamond: D is as far through B as through C; the route found first stays. An area that
    // does not allow the group is never entered, so E behind it is not reached.
    ai::AIStrategicArea* a = add("A", Pos2(0, 0), kOwned);
    ai::AIStrategicArea* b = add("B", Pos2(10, 10), kOwned);
    ai::AIStrategicArea* c = add("C", Pos2(10, -10), kOwned);
    ai::AIStrategicArea* d = add("D", Pos2(20, 0), kOwned);
    ai::AIStrategicArea* x = add("X", Pos2(-10, 0), kOwned);
    ai::AIStrategicArea* e = add("E", Pos2(-20, 0), kOwned);
    link(a, b), link(a, c), link(c, d), link(b, d), link(a, x), link(x, e);
    x->addAllowedVehicleGroup(2);
    a->getDistances(1, out, routes, distances, 1);
    EXPECT_EQ(text(routes.at(d)), "DBA");
    EXPECT_FLOAT_EQ(distances.at(d), 2.0f * std::sqrt(200.0f));
    EXPECT_EQ(distances.count(x), 0u);
    EXPECT_EQ(distances.count(e), 0u);
    EXPECT_EQ(out.size(), 4u);
    // B and C stand at the same distance: by address.
    auto second = std::next(out.begin());
    EXPECT_TRUE(std::less<const ai::AIStrategicObject*>()(second->second, std::next(second)->second));
}

TEST(StrategicAreaRoutes, TwoGroupsMergeIntoOneTableAndCleanOut) {
    StrategicKnowledge world;
    world.settings.createVehicleGroup("Ground");
    world.settings.createVehicleGroup("Air");
    ai::AIStrategicArea home("Home", Pos2(-5, -5), Pos2(0, 0), 0.0f);
    ai::AIStrategicArea road("Road", Pos2(5, -5), Pos2(10, 0), 0.0f);
    ai::AIStrategicArea sky("Sky", Pos2(-15, -5), Pos2(-10, 0), 0.0f);
    for (ai::AIStrategicArea* area : {&home, &road, &sky}) area->setStatus(1, kOwned);
    road.addAllowedVehicleGroup(0);
    sky.addAllowedVehicleGroup(1);
    home.addNeighbour(&road);
    home.addNeighbour(&sky);
    home.validateDistances(1);
    // Home for both groups; Road and Sky at the same distance, each in its own entry.
    std::string merged;
    for (const ai::AreaDistanceInfo& entry : home.getDistances(1))
        merged += static_cast<ai::AIStrategicArea*>(entry.area)->getName() + ":" + std::to_string(entry.groupMask) +
                  "@" + std::to_string(int(entry.distance)) + " ";
    EXPECT_EQ(merged, "Home:3@0 Sky:2@10 Road:1@10 ");
    home.cleanUnitDistances(1, 1);
    merged.clear();
    for (const ai::AreaDistanceInfo& entry : home.getDistances(1))
        merged +=
            static_cast<ai::AIStrategicArea*>(entry.area)->getName() + ":" + std::to_string(entry.groupMask) + " ";
    EXPECT_EQ(merged, "Home:1 Road:1 ");
    // The next validation rebuilds the table from the groups' lists, which stay as they are until
    // the area is marked dirty: a Hostile road then costs five times its distance.
    const auto table = [&] {
        home.validateDistances(1);
        std::string t;
        for (const ai::AreaDistanceInfo& entry : home.getDistances(1))
            t += static_cast<ai::AIStrategicArea*>(entry.area)->getName() + ":" + std::to_string(entry.groupMask) +
                 "@" + std::to_string(int(entry.distance)) + " ";
        return t;
    };
    EXPECT_EQ(table(), "Home:3@0 Sky:2@10 Road:1@10 ");
    road.setStatus(1, kHostile);
    EXPECT_EQ(table(), "Home:3@0 Sky:2@10 Road:1@10 ");
    home.setAsDirty(1);
    EXPECT_EQ(table(), "Home:3@0 Sky:2@10 Road:1@50 ");
}

TEST(StrategicAreaVehicles, TheKnownEmptyVehiclesAroundTheCentre) {
    ai::AIStrategicArea area("Depot", Pos2(-10, -10), Pos2(0, 0), 0.0f);
    area.setVehicleSearchRadius(20.0f);
    const uint32_t naval = 1u << ai::ITNaval, soldier = 1u << ai::ITSoldier;
    struct Case {
        const char* name;
        UnitKind kind;
        float x;
        bool seatTaken;  // an occupied part (false: none); an empty one when the unit is occupied
        bool found;
    };
    const Case cases[] = {
        {"empty jeep", {.occupied = false, .mobile = true}, 5, false, true},
        {"occupied jeep with an empty seat", {.mobile = true}, 5, false, true},
        {"occupied jeep, seat taken", {.mobile = true}, 5, true, false},
        {"empty boat", {.occupied = false, .types = naval, .mobile = true}, 5, false, false},
        {"empty soldier", {.occupied = false, .types = soldier, .mobile = true}, 5, false, false},
        {"empty gun that does not move", {.occupied = false}, 5, false, false},
        {"empty jeep too far", {.occupied = false, .mobile = true}, 25, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrategicKnowledge fresh;
        ai::AIObject* vehicle = fresh.unit(1, c.kind, Pos3(c.x, 0, 0));
        if (c.kind.occupied) {
            ai::AIObject* seat = fresh.unit(1, {.occupied = c.seatTaken, .secondary = true}, Pos3(c.x, 0, 0));
            StrategicKnowledge::attach(vehicle, seat);
        }
        const unsigned int handle = fresh.list(1, vehicle);
        std::vector<unsigned int> out{77};
        area.getKnownEmptyVehicles(out, 1);
        EXPECT_EQ(out, c.found ? (std::vector<unsigned int>{77, handle}) : std::vector<unsigned int>{77});
    }
}

}  // namespace

// Strategic areas gathering bots for side 1's commander, sending them along their chains of
// areas, re-ordering bots inside and letting surplus bots go: three areas in a row on sloping
// ground, with a path finder that refuses a strip of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AIBot/Main/WaypointList.h"
#include "AIPathFinding/MapPos.h"
#include "AI/Module/SAI.h"
#include "Engine/Io/AssertCapture.h"
#include "../AI/StrategicKnowledge.h"

namespace {
namespace area_orders {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using Route = ai::AIStrategicArea::Route;

// Two search maps; cells with x in [from, to] are refused (all of them when `refuseAll`).
class StripPaths final : public ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
    int getNSearchMaps() const override { return 2; }
    bool isValidPosition(int, int x, int, unsigned) const override { return !refuseAll && (x < from || x > to); }
    int from = 1, to = 0;
    bool refuseAll = false;
};

// An area whose wanted and assigned strengths the test sets.
class WeighedArea final : public ai::AIStrategicArea {
public:
    using AIStrategicArea::AIStrategicArea;
    void setStrengths(int wanted, int assigned, int side) {
        m_wantedStrength[slot(side)] = wanted;
        m_assignedStrength[slot(side)] = assigned;
    }
};

// Vehicle types and groups of the settings.
enum : int { kSoldier = 0, kJeep = 1, kCraft = 2, kJet = 3 };
enum : int { kLand = 0, kSea = 1, kAir = 2 };

// West (0), Middle (1) and East (2), 80 wide around x = 50, 150, 250 and z = 50, linked both ways
// along the row; Middle takes land and air units only. Each area's order position for search map
// 1 is set. The ground rises by 0.5 along x and 0.25 along z.
struct AreaOrders : ::testing::Test {
    AreaOrders() {
        scaleBefore = {ai::MapPos::getScaleX(), ai::MapPos::getScaleY(), ai::MapPos::getScaleZ()};
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
        zonesBefore = ai::AILandingZoneManager::m_instance;
        ai::AILandingZoneManager::m_instance = &zones;
        world.settings.setMaxNBots(16);
        world.settings.setNBehaviours(4);
        const char* behaviourNames[] = {"Idle", "MoveTo", "Avoid", "Fire"};
        for (int id = 0; id < 4; ++id) behaviours.setBehaviourName(id, behaviourNames[id]);
        world.settings.setNVehiclesTypes(4);
        const char* vehicles[] = {"Soldier", "Jeep", "Craft", "Jet"};
        for (int type = 0; type < 4; ++type) world.settings.setVehicle(type, vehicles[type]);
        for (const char* group : {"Land", "Sea", "Air"}) world.settings.createVehicleGroup(group);
        for (int type : {kSoldier, kJeep}) world.settings.addVehicleToVehicleGroup(type, "Land");
        world.settings.addVehicleToVehicleGroup(kCraft, "Sea");
        world.settings.addVehicleToVehicleGroup(kJet, "Air");
        world.environment.slope = Vec2(0.5f, 0.25f);

        const char* names[] = {"West", "Middle", "East"};
        for (int id = 0; id < 3; ++id) {
            row[id] = static_cast<WeighedArea*>(areas.addStrategicArea(
                std::make_unique<WeighedArea>(names[id], id, Pos3(50.0f + 100.0f * float(id), 0, 50), 40.0f)));
            row[id]->setStatus(1, ai::StatusMap::Owned);
            row[id]->setOrderPos(1, Pos2(30.0f + 100.0f * float(id), 70.0f));
        }
        row[1]->addAllowedVehicleGroup(kLand);
        row[1]->addAllowedVehicleGroup(kAir);
        for (int id = 0; id < 2; ++id) link(row[id], row[id + 1]);

        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(300, 100));
        world.commanders.sai[0] = commander.get();
        capture.clear();
    }
    ~AreaOrders() override {
        ai::MapPos::setScale(scaleBefore[0], scaleBefore[1], scaleBefore[2]);
        ai::AILandingZoneManager::m_instance = zonesBefore;
    }
    static void link(ai::AIStrategicArea* a, ai::AIStrategicArea* b) {
        a->addNeighbour(b), b->addNeighbouringObject(a);
        b->addNeighbour(a), a->addNeighbouringObject(b);
    }

    // A soldier, a jeep (search map 1), a landing craft (map 0), a jet and a fixed gun, with their
    // strategic strengths (attack, defence).
    static UnitKind kind(int type, int attack, int defence, bool mobile = true) {
        UnitKind k;
        k.equipmentType = type;
        k.strategic = {attack, defence};
        k.mobile = mobile;
        k.vehicleNumber = type == kCraft ? 0 : 1;
        k.radius = 3.0f;
        if (type == kJet) k.types = 1u << ai::ITAir;
        return k;
    }
    // A bot of side 1 in a unit of the kind at the position, announced to the commander.
    korrin_test::strategic::StrategicBot& add(unsigned id, const UnitKind& k, const Pos3& at) {
        ai::AIObject* unit = world.unit(1, k, at);
        auto& bot = world.bot(id, 1, unit->getInformation(1));
        commander->addBot(&bot);
        return bot;
    }
    // The commander's bookkeeping pass: each new bot gets its record, free where it stands.
    void pass() {
        commander->reset();
        commander->update(1.0f);
    }
    // The free bot becomes an available attacker (or defender) of the area it stands in.
    void offer(int id, bool attack = true) { commander->getBotInfo(id)->assign(attack, commander.get()); }
    ai::WaypointList* listOf(unsigned id) { return world.botManager.getBotFromId(id)->getWaypoints(); }
    ai::Information& infoOf(unsigned id) {
        return *ai::informationOf(world.botManager.getBotFromId(id)->getCurrentEquipment());
    }
    float ground(float x, float z) const { return 0.5f * x + 0.25f * z; }
    // Every ground point of the list stands 25 above the ground and, when drawn, inside its area.
    void expectOnTheGround(const std::list<ai::AreaPoint>& points) {
        for (const ai::AreaPoint& p : points) EXPECT_FLOAT_EQ(p.first.y, ground(p.first.x, p.first.z) + 25.0f);
    }
    static std::vector<int> idsOf(const std::list<ai::AreaPoint>& points) {
        std::vector<int> ids;
        for (const ai::AreaPoint& p : points) ids.push_back(p.second);
        return ids;
    }

    std::array<float, 3> scaleBefore{};
    ai::AILandingZoneManager zones;
    ai::AILandingZoneManager* zonesBefore = nullptr;
    StripPaths paths;  // before the areas: they take one order position per search map
    StrategicKnowledge world;
    ai::BotBehaviourManager behaviours;
    ai::AIStrategicObjectManager areas;
    WeighedArea* row[3] = {};
    std::unique_ptr<ai::SAI> commander;
    korrin_test::AssertCapture capture;
};

// Entries by distance (the area itself first), bots by id within an area, the group test against
// the entry's mask, no new list for a bot last ordered here, the strength of the area's attack flag.
TEST_F(AreaOrders, CollectingBooksTheNearestBotsFirstUntilTheWantedStrengthIsMet) {
    add(7, kind(kJeep, 2, 9), Pos3(40, 0, 40));      // in West, last ordered there
    add(3, kind(kJeep, 2, 9), Pos3(160, 0, 50));     // in Middle
    add(2, kind(kSoldier, 5, 9), Pos3(260, 0, 50));  // in East
    add(1, kind(kCraft, 9, 9), Pos3(250, 0, 40));    // in East, but no sea route leads through Middle
    pass();
    ASSERT_EQ(commander->getBotCurrentPos(7), 0);
    ASSERT_EQ(commander->getBotCurrentPos(1), 2);
    for (int id : {7, 3, 2, 1}) offer(id);
    commander->getBotInfo(7)->setLastOrderedSquare(0);
    ai::WaypointList* kept = listOf(7);

    // Met at entry: nothing is looked at.
    row[0]->setStrengths(3, 3, 1);
    EXPECT_TRUE(row[0]->collectResources(1));
    EXPECT_TRUE(row[0]->getDistances(1).empty());
    EXPECT_EQ(row[0]->getAvailableAttackers(1), (std::set<int>{7}));

    // 7 here (strength 2), then 3 in Middle (2): 4 >= 3.
    row[0]->setStrengths(3, 0, 1);
    EXPECT_TRUE(row[0]->collectResources(1));
    EXPECT_EQ(row[0]->getAssignedStrength(1), 4);
    EXPECT_EQ(row[0]->getAssignedUnits(1), (std::set<int>{3, 7}));
    EXPECT_EQ(listOf(7), kept);
    auto* toWest = dynamic_cast<ai::WPMoveTo*>(listOf(3));
    ASSERT_NE(toWest, nullptr);
    EXPECT_EQ(idsOf(toWest->getRoute()), std::vector<int>({0}));
    EXPECT_EQ(commander->getBotOrderedPos(3), 0);
    EXPECT_EQ(commander->getBotCurrentPos(3), 1);  // present where it stands while it travels
    EXPECT_TRUE(row[1]->getAvailableAttackers(1).empty());

    // More than there is: 2 in East comes, the craft stays; false.
    row[0]->setStrengths(20, 4, 1);
    EXPECT_FALSE(row[0]->collectResources(1));
    EXPECT_EQ(row[0]->getAssignedStrength(1), 9);
    EXPECT_EQ(row[2]->getAvailableAttackers(1), (std::set<int>{1}));
    EXPECT_EQ(idsOf(dynamic_cast<ai::WPMoveTo&>(*listOf(2)).getRoute()), std::vector<int>({1, 0}));

    // A defending area walks the defenders and counts their defence.
    add(4, kind(kJeep, 1, 6), Pos3(60, 0, 60));
    pass();
    offer(4, false);
    row[0]->setAttack(false, 1);
    row[0]->setStrengths(5, 0, 1);
    EXPECT_TRUE(row[0]->collectResources(1));
    EXPECT_EQ(row[0]->getAssignedStrength(1), 6);
    EXPECT_EQ(commander->getBotOrderedPos(4), 0);
    EXPECT_EQ(capture.expressions(), "");
}

// The count is tested after each booking, every booked bot is ordered, and a bot without a
// record does not hold the walk.
TEST_F(AreaOrders, AdditionalCollectingOrdersEveryBotItBooksAndReturnsHowMany) {
    EXPECT_EQ(row[0]->collectAdditionalResources(0, 1), 0);
    add(5, kind(kJeep, 2, 2), Pos3(40, 0, 40));
    add(6, kind(kJeep, 3, 3), Pos3(60, 0, 40));
    add(8, kind(kJeep, 1, 1), Pos3(70, 0, 40));
    pass();
    for (int id : {5, 6, 8}) offer(id);
    for (int id : {5, 6}) commander->getBotInfo(id)->setLastOrderedSquare(0);
    EXPECT_EQ(row[0]->collectAdditionalResources(0, 1), 1);
    EXPECT_EQ(row[0]->getAssignedUnits(1), (std::set<int>{5}));
    ASSERT_NE(dynamic_cast<ai::WPMoveTo*>(listOf(5)), nullptr);  // a new list, though last ordered here
    EXPECT_EQ(row[0]->getAssignedStrength(1), 2);                // no wanted strength asked

    // An available bot without a commander's record: the walk books the rest and ends.
    row[0]->registerAvailableAttacker(9, 1);
    world.bot(9, 1, world.unit(1, kind(kJeep, 4, 4), Pos3(50, 0, 50))->getInformation(1));
    EXPECT_EQ(row[0]->collectAdditionalResources(10, 1), 3);
    EXPECT_EQ(row[0]->getAssignedUnits(1), (std::set<int>{5, 6, 8}));
    EXPECT_EQ(row[0]->getAvailableAttackers(1), (std::set<int>{9}));
    EXPECT_EQ(capture.expressions(), "m_bots[botId] != __null|9 is an unregistrered bot.;");
}

// Wanted 4: assigned 11 with a weakest bot of 3 gives a surplus of 8 and q = 2; 10 gives q = 1. A bot
// not yet present goes before a weaker one that is; ids without a bot leave the set.
TEST_F(AreaOrders, SurplusGoesFromTheWeakestBotNotYetPresentWhenTwiceTheWantedIsLeft) {
    add(1, kind(kJeep, 3, 0), Pos3(40, 0, 40));
    add(2, kind(kJeep, 5, 0), Pos3(60, 0, 40));
    add(6, kind(kJeep, 6, 0), Pos3(150, 0, 50));  // in Middle
    pass();
    for (int id : {1, 2, 6}) offer(id);
    world.clock.now = 61.0f;
    ASSERT_EQ(row[0]->collectAdditionalResources(2, 1), 2);
    struct Case {
        const char* what;
        int wanted, assigned;
        bool answer;
        int released;  // -1 none
        int assignedAfter;
    };
    const Case cases[] = {
        {"below the wanted", 4, 3, false, -1, 3},
        {"wanting nothing", 0, 11, true, -1, 11},
        {"q = 1", 4, 10, true, -1, 10},
        {"q = 2", 4, 11, true, 1, 8},
        {"not yet present first", 2, 14, true, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.released == 6) {
            ASSERT_EQ(row[0]->collectAdditionalResources(1, 1), 1);  // 6 comes from Middle
        }
        if (c.wanted == 0) row[0]->getAssignedUnits(1).insert(99);
        const std::set<int> before = row[0]->getAssignedUnits(1);
        row[0]->setStrengths(c.wanted, c.assigned, 1);
        const size_t from = capture.output().size();
        EXPECT_EQ(row[0]->releaseSurplus(1), c.answer);
        EXPECT_EQ(row[0]->getAssignedStrength(1), c.assignedAfter);
        std::set<int> expected = before;
        expected.erase(c.released);
        if (c.wanted == 0) expected.erase(99);
        EXPECT_EQ(row[0]->getAssignedUnits(1), expected);
        const std::string line =
            c.released < 0 ? "" : "\nSTREAM_DEBUG: 0 West dropped Bot : " + std::to_string(c.released) + " @ 61";
        EXPECT_EQ(capture.output().substr(from, line.size()), line);
        if (c.released >= 0) {
            EXPECT_TRUE(commander->isBotFree(c.released));
        }
    }
    EXPECT_EQ(capture.expressions(), "");
}

// Where the ground waypoints of a jeep ordered by West lie, for the routes and the path finder's
// answers; the fallback is the order position for the jeep's search map.
TEST_F(AreaOrders, GroundWaypointsLieInsideTheirAreasOrAtTheFallbacksOrderPosition) {
    add(4, kind(kJeep, 1, 1), Pos3(250, 0, 50));
    const std::string typeName = infoOf(4).getObjectTypeName();
    const float reach = 6.0f;  // twice the radius
    const float quarter = row[0]->getRadius(1) * 0.25f;
    struct Case {
        const char* what;
        Route route;
        int refuseFrom, refuseTo;
        bool refuseAll;
        std::vector<int> ids;
        std::vector<int> insideOf;  // the area each point is drawn in; -1 West's order position, -2 Middle's
        std::string assertions;
    };
    const std::string westFails =
        "IAIPathfinding::getInstance()->isValidPosition(vehicle, randomizedPos)|Area: West v 1 e 1 " + typeName;
    const Case cases[] = {
        {"no route", {}, 1, 0, false, {0}, {0}, ""},
        {"one element", {row[1]}, 1, 0, false, {0}, {1}, ""},
        {"three elements", {row[2], row[1], row[0]}, 1, 0, false, {1, 0}, {1, 0}, ""},
        {"Middle refused", {row[2], row[1], row[0]}, 100, 200, false, {1, 0}, {-1, 0}, ""},
        {"Middle and its order position refused", {row[1]}, 100, 200, false, {0}, {-2}, westFails + " @ 130/70;"},
        {"all refused",
         {row[2], row[1], row[0]},
         1,
         0,
         true,
         {1, 0},
         {-1, -1},
         westFails + " @ 30/70;" + westFails + " @ 30/70;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paths.from = c.refuseFrom, paths.to = c.refuseTo, paths.refuseAll = c.refuseAll;
        capture.clear();
        row[0]->orderBot(1, c.route, 4);
        auto* list = dynamic_cast<ai::WPMoveTo*>(listOf(4));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getValue(), 2u);
        EXPECT_EQ(idsOf(list->getRoute()), c.ids);
        expectOnTheGround(list->getRoute());
        auto point = list->getRoute().begin();
        for (int inside : c.insideOf) {
            const Pos3& at = (point++)->first;
            if (inside >= 0) {
                EXPECT_TRUE(row[inside]->isInside(at)) << at.x << '/' << at.z;
            } else {
                EXPECT_TRUE(at.x == (inside == -1 ? 30.0f : 130.0f) && at.z == 70.0f) << at.x << '/' << at.z;
            }
        }
        const float last = c.route.empty() ? quarter : c.route.back()->getRadius(1) * 0.25f;
        EXPECT_FLOAT_EQ(list->getWayPointRadius(), last + reach);
        EXPECT_EQ(capture.expressions(), c.assertions);
    }

    // A fixed gun: random points only, the path finder not asked, no landing, no reach.
    add(5, kind(kJeep, 1, 1, false), Pos3(250, 0, 50));
    row[0]->addToLandingZoneUsers(kJeep);
    capture.clear();
    for (const Route& route : {Route{}, Route{row[1]}, Route{row[2], row[1], row[0]}}) {
        row[0]->orderBot(1, route, 5);
        auto* list = dynamic_cast<ai::WPMoveTo*>(listOf(5));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(idsOf(list->getRoute()), (route.size() < 2 ? std::vector<int>{0} : std::vector<int>{1, 0}));
        expectOnTheGround(list->getRoute());
        const ai::AIStrategicArea& drawn = *(route.size() == 1 ? row[1] : row[0]);
        EXPECT_TRUE(drawn.isInside(list->getRoute().back().first));
        EXPECT_FLOAT_EQ(list->getWayPointRadius(), drawn.getRadius(1) * 0.25f);
    }
    EXPECT_EQ(capture.expressions(), "");
}

// A landing craft's route ends at the first area that lands its type, at that area's zone nearest
// the craft; an aircraft flies over the centres within at most 40.
TEST_F(AreaOrders, LandingCraftStopAtTheFirstLandingAreaAndAircraftFlyOverTheCentres) {
    zones.createLandingZone("FarWest", Pos2(0, 0), Pos2(10, 10), ai::LZXMin);
    zones.createLandingZone("NearWest", Pos2(80, 80), Pos2(90, 90), ai::LZXMin);
    zones.createLandingZone("Middle", Pos2(140, 0), Pos2(160, 10), ai::LZZMin);
    row[0]->attachLandingZone("FarWest");
    row[0]->attachLandingZone("NearWest");
    row[1]->attachLandingZone("Middle");
    row[0]->addToLandingZoneUsers(kCraft);
    add(2, kind(kCraft, 1, 1), Pos3(250, 0, 90));
    const std::string craft = " v 0 e 2 " + infoOf(2).getObjectTypeName();
    struct Case {
        const char* what;
        Route route;
        bool middleLands;
        int listId;  // 3 a landing, 4 a route ending in one
        std::vector<int> ids;
        const char* zone;
        std::string line;
    };
    const Case cases[] = {
        {"three elements", {row[2], row[1], row[0]}, false, 4, {1}, "NearWest", "Landing in 0  West" + craft},
        {"first lander in between", {row[2], row[1], row[0]}, true, 4, {}, "Middle", "Landing in 1  Middle" + craft},
        {"no route", {}, false, 3, {}, "NearWest", "Landing in 0  West" + craft},
        {"one element", {row[1]}, true, 3, {}, "Middle", "Landing in 0  West" + craft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.middleLands) row[1]->addToLandingZoneUsers(kCraft);
        const size_t from = capture.output().size();
        row[0]->orderBot(1, c.route, 2);
        ai::WaypointList* list = listOf(2);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getId(), c.listId);
        ASSERT_NE(list->getLandingZone(), nullptr);
        EXPECT_EQ(list->getLandingZone()->getName(), c.zone);
        if (auto* route = dynamic_cast<ai::WPMoveToBeachLanding*>(list)) {
            EXPECT_EQ(idsOf(route->getRoute()), c.ids);
            expectOnTheGround(route->getRoute());
        }
        EXPECT_EQ(capture.output().substr(from), "\nSTREAM_DEBUG: " + c.line);
    }
    // A unit without the unit plug-in has no vehicle type, and lands nowhere (bit 31 is set).
    UnitKind plain = kind(kJeep, 0, 0);
    plain.unit = false;
    add(3, plain, Pos3(40, 0, 40));
    row[0]->addToLandingZoneUsers(31);
    capture.clear();
    row[0]->orderBot(1, {}, 3);
    ASSERT_NE(listOf(3), nullptr);
    EXPECT_EQ(listOf(3)->getId(), 1);
    EXPECT_EQ(capture.expressions(), "info->isUnit()|3 bot has no unit plugin.;");

    add(6, kind(kJet, 1, 1), Pos3(250, 0, 50));
    struct Flight {
        Route route;
        float areaRadius;
        std::vector<int> over;  // the areas whose centres are flown over
    };
    for (const Flight& f :
         {Flight{{row[2], row[1], row[0]}, 100.0f, {1, 0}}, Flight{{}, 30.0f, {0}}, Flight{{row[1]}, 100.0f, {1}}}) {
        row[0]->setRadius(1, f.areaRadius);
        row[0]->orderBot(1, f.route, 6);
        auto* flight = dynamic_cast<ai::WPAltitudeMoveTo*>(listOf(6));
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->getWayPointRadius(), std::min(f.areaRadius, 40.0f));
        EXPECT_EQ(flight->getMinHeightDiff(), 120.0f);
        EXPECT_EQ(flight->getMinAltitude(), 50.0f);
        EXPECT_EQ(flight->getValue(), 2u);
        std::list<Pos3> points;
        flight->getCoords(points);
        ASSERT_EQ(points.size(), f.over.size());
        auto p = points.begin();
        for (int id : f.over) {
            EXPECT_EQ(p->x, 50.0f + 100.0f * float(id));
            EXPECT_EQ(p->z, 50.0f);
            EXPECT_FLOAT_EQ(p->y, ground(p->x, 50.0f) + 75.0f);
            ++p;
        }
    }
}

// Retaining orders a mobile unit to a place inside the area; one that is not present is reported
// and ordered all the same; a fixed unit or a bot that is gone is not.
TEST_F(AreaOrders, RetainingReordersAMobileUnitInsideTheArea) {
    add(1, kind(kJeep, 1, 1), Pos3(40, 0, 40));
    add(2, kind(kJeep, 1, 1, false), Pos3(60, 0, 40));
    add(3, kind(kJeep, 1, 1), Pos3(150, 0, 40));
    pass();
    ASSERT_EQ(row[0]->getPresentUnits(1), (std::set<int>{1, 2}));
    struct Case {
        int bot;
        bool answer;
        std::string assertions;
    };
    for (const Case& c :
         {Case{1, true, ""}, Case{2, false, ""},
          Case{3, true, "presentIter != m_presentUnits[side -1].end()|Bot 3 is not present in 0;"},
          Case{12, false, "presentIter != m_presentUnits[side -1].end()|Bot 12 is not present in 0;"}}) {
        SCOPED_TRACE(c.bot);
        capture.clear();
        ai::WaypointList* before = c.bot < 10 ? listOf(unsigned(c.bot)) : nullptr;
        EXPECT_EQ(row[0]->retainBot(1, c.bot), c.answer);
        EXPECT_EQ(capture.expressions(), c.assertions);
        if (c.bot > 10) continue;
        auto* list = dynamic_cast<ai::WPMoveTo*>(listOf(unsigned(c.bot)));
        if (!c.answer) {
            EXPECT_EQ(listOf(unsigned(c.bot)), before);
            continue;
        }
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(idsOf(list->getRoute()), std::vector<int>({0}));
        EXPECT_TRUE(row[0]->isInside(list->getRoute().front().first));
    }
    // A bot whose information is gone gets no list.
    world.botManager.getBotFromId(1)->setCurrentEquipment(0xFFFFu);
    ai::WaypointList* kept = listOf(1);
    capture.clear();
    row[0]->orderBot(1, {}, 1);
    EXPECT_EQ(listOf(1), kept);
    EXPECT_EQ(capture.expressions(), "info->isUnit()|1 bot has no unit plugin.;");
}

// Marking the side dirty recomputes every group's routes of that side, and no other side's.
TEST_F(AreaOrders, MarkingDirtyRecomputesEveryGroupOfTheSide) {
    for (int side : {1, 2}) row[0]->validateDistances(side);
    for (int side : {1, 2}) row[2]->setStatus(side, ai::StatusMap::Hostile);
    row[0]->validateDistances(1);
    EXPECT_FLOAT_EQ(row[0]->getGroupDistanceMap(1, kLand).at(row[2]), 200.0f);
    row[0]->setAsDirty(1);
    row[0]->validateDistances(1);
    for (int group : {kLand, kAir}) EXPECT_FLOAT_EQ(row[0]->getGroupDistanceMap(1, group).at(row[2]), 600.0f);
    EXPECT_EQ(row[0]->getGroupDistanceMap(1, kSea).count(row[2]), 0u);  // Middle takes no boats
    row[0]->validateDistances(2);
    EXPECT_FLOAT_EQ(row[0]->getGroupDistanceMap(2, kLand).at(row[2]), 220.0f);  // Neutral areas, as before
}

}  // namespace area_orders
}  // namespace

// The waypoint lists: how each kind rates the bot's position, advances its route and names its goal.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <list>
#include <memory>

#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/TraceUtils.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace {

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;

// A bot whose path positions are removed within a chosen distance.
class RouteBot final : public ai::BotMain {
public:
    RouteBot(float removal, int side)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr, side,
                  nullptr, nullptr),
          mRemoval(removal) {}
    float getMaxPathPosRemovalDistance() const override { return mRemoval; }

private:
    float mRemoval;
};

struct Waypoints : ::testing::Test {
    Waypoints() { ai::BotMain::setNBehaviours(4); }
    ~Waypoints() override { ai::BotMain::setNBehaviours(0); }
    RouteBot bot{0.0f, 0};
};

std::list<Pos3> route(std::initializer_list<Pos3> points) { return points; }

TEST_F(Waypoints, FlagsAndReportedRadii) {
    ai::WPMoveTo small(2.3f, 0, route({Pos3(0, 0, 0)}), -1);
    ai::WPPatrol patrol(1.0f, 0, route({Pos3(0, 0, 0)}));
    ai::WPCloseTo close(0, 3.0f);
    ai::WPAltitudeMoveTo flying(1.0f, 2.0f, 50.0f, 0, route({Pos3(0, 0, 0)}));
    ai::WPBeachLanding beach(static_cast<ai::AILandingZone*>(nullptr), 1.0f, 0, nullptr);
    ai::WPMoveToBeachLanding routeBeach(static_cast<ai::AILandingZone*>(nullptr), 1.0f, 0, 0, {}, nullptr);
    ai::WPEmpty empty(Pos3(1, 2, 3));
    struct Row {
        ai::WaypointList* list;
        int id;
        float radius;
    };
    const Row rows[] = {{&close, 0, 5.0f},      {&small, 1, 5.0f},  {&patrol, 2, 5.0f}, {&beach, 3, 10.0f},
                        {&routeBeach, 4, 5.0f}, {&flying, 6, 1.0f}, {&empty, 8, 0.0f}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.list->getId(), r.id);
        EXPECT_EQ(r.list->getWayPointRadius(), r.radius) << r.id;
        EXPECT_TRUE(r.list->getGoalChanged()) << r.id;
        EXPECT_FALSE(r.list->isFinished()) << r.id;
        EXPECT_FALSE(r.list->getWayPointError()) << r.id;
    }
    EXPECT_EQ(beach.getMinDist(), 1.0f);
    EXPECT_FALSE(beach.closeToZone(1e18f));
}

TEST_F(Waypoints, MoveToReachesWithinTheRoundedDistancePlusTheRemovalDistance) {
    RouteBot removal4(4.0f, 0);
    // 7.2 rounds up to 8; with 4 the reach is 12.
    ai::WPMoveTo moveTo(7.2f, 0, route({Pos3(0, 0, 0), Pos3(100, 0, 0)}), -1);
    EXPECT_EQ(moveTo.getUrgency(Pos3(12.01f, 50, 0), &removal4), 1.0f);
    Pos3 goal;
    ASSERT_TRUE(moveTo.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 0.0f);
    moveTo.setGoalChanged(false);
    EXPECT_EQ(moveTo.getUrgency(Pos3(11.9f, 50, 0), &removal4), 1.0f);
    EXPECT_TRUE(moveTo.getGoalChanged());
    ASSERT_TRUE(moveTo.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 100.0f);
    // The last point: reached within 12 too, finished with urgency 0.
    EXPECT_EQ(moveTo.getUrgency(Pos3(89, 0, 0), &removal4), 0.0f);
    EXPECT_TRUE(moveTo.isFinished());

    // The urgency of the last point: e / (4 reach), held to 0.1 to 1.
    ai::WPMoveTo last(2.3f, 0, route({Pos3(0, 0, 0)}), -1);
    EXPECT_FLOAT_EQ(last.getUrgency(Pos3(6, 0, 0), &bot), 0.36f);
    EXPECT_TRUE(last.isFinished());  // 2 × 25 > 36
    ai::WPMoveTo last2(2.3f, 0, route({Pos3(0, 0, 0)}), -1);
    EXPECT_FLOAT_EQ(last2.getUrgency(Pos3(8, 0, 0), &bot), 0.64f);
    EXPECT_FALSE(last2.isFinished());
    EXPECT_FLOAT_EQ(last2.getUrgency(Pos3(1000, 0, 0), &bot), 1.0f);

    ai::WPMoveTo none(5, 0, {}, -1);
    EXPECT_FALSE(none.getGoalPoint(goal));
    EXPECT_EQ(none.getUrgency(Pos3(0, 0, 0), &bot), 0.0f);
    EXPECT_TRUE(none.isFinished());
}

TEST_F(Waypoints, MoveToSkipsAnUnreachablePointButKeepsTheErrorAtTheLast) {
    ai::WPMoveTo moveTo(5, 0, route({Pos3(100, 0, 0), Pos3(200, 0, 0), Pos3(300, 0, 0)}), -1);
    moveTo.setWayPointError(true);
    moveTo.setGoalChanged(false);
    EXPECT_EQ(moveTo.getUrgency(Pos3(0, 0, 0), &bot), 1.0f);
    EXPECT_FALSE(moveTo.getWayPointError());
    EXPECT_TRUE(moveTo.getGoalChanged());
    std::list<Pos3> left{Pos3(1, 1, 1)};
    moveTo.getCoords(left);
    ASSERT_EQ(left.size(), 3u);  // appended
    EXPECT_EQ(left.back().x, 300.0f);

    ai::WPMoveTo last(5, 0, route({Pos3(100, 0, 0)}), -1);
    last.setWayPointError(true);
    EXPECT_EQ(last.getUrgency(Pos3(0, 0, 0), &bot), 0.0f);
    EXPECT_TRUE(last.getWayPointError());
    Pos3 goal;
    ASSERT_TRUE(last.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 100.0f);
}

TEST_F(Waypoints, TheLastPointsAreaDecides) {
    ai::AIStrategicObjectManager areas;
    ai::AIStrategicArea* owned = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(7, Pos3(0, 0, 0), 20));
    owned->setStatus(0, ai::StatusMap::Owned);
    ai::AIStrategicArea* hostile =
        areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(8, Pos3(500, 0, 0), 20));
    hostile->setStatus(0, ai::StatusMap::Hostile);

    // The point lies outside the reach but the bot is inside the owned area: done.
    ai::WPMoveTo home(5, 0, route({Pos3(0, 0, 0)}), 7);
    EXPECT_EQ(home.getUrgency(Pos3(15, 0, 0), &bot), 0.0f);
    EXPECT_TRUE(home.isFinished());
    // Outside the owned area the distance is counted from its border.
    ai::WPMoveTo towards(5, 0, route({Pos3(0, 0, 0)}), 7);
    EXPECT_FLOAT_EQ(towards.getUrgency(Pos3(30, 0, 0), &bot), (900.0f - 400.0f) / 100.0f > 1 ? 1.0f : 0.0f);
    // A hostile area doubles the urgency.
    ai::WPMoveTo attack(5, 0, route({Pos3(500, 0, 0)}), 8);
    EXPECT_FLOAT_EQ(attack.getUrgency(Pos3(500, 0, 16), &bot), 2.0f * (256.0f / 100.0f > 1 ? 1.0f : 2.56f));
    ai::WPMoveTo near(5, 0, route({Pos3(500, 0, 0)}), 8);
    EXPECT_FLOAT_EQ(near.getUrgency(Pos3(500, 0, 8), &bot), 2.0f * 0.64f);
    // While unreachable, the point moves to a random place of the area's extent (40 x 40 about
    // (500, 0)) with the spread 0.9: from half the extent below the centre to 0.4 of it above.
    ai::WPMoveTo moved(5, 0, route({Pos3(500, 0, 0)}), 8);
    moved.setWayPointError(true);
    moved.getUrgency(Pos3(0, 0, 0), &bot);
    EXPECT_FALSE(moved.getWayPointError());
    Pos3 goal;
    ASSERT_TRUE(moved.getGoalPoint(goal));
    EXPECT_GT(goal.x, 480.0f);
    EXPECT_LE(goal.x, 516.0f);
    EXPECT_GT(goal.z, -20.0f);
    EXPECT_LE(goal.z, 16.0f);
    // A point before the last is dropped once the bot stands in its area.
    ai::WPMoveTo through(5, 0, {{Pos3(0, 0, 0), 7}, {Pos3(900, 0, 0), -1}});
    through.getUrgency(Pos3(19, 0, 0), &bot);
    ASSERT_TRUE(through.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 900.0f);
}

TEST_F(Waypoints, PatrolsCycleForEver) {
    ai::WPPatrol patrol(5, 0, route({Pos3(0, 0, 0), Pos3(100, 0, 0), Pos3(200, 0, 0)}));
    const float order[] = {0, 100, 200, 0, 100, 200, 0};
    Pos3 goal;
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        ASSERT_TRUE(patrol.getGoalPoint(goal));
        EXPECT_EQ(goal.x, order[i]);
        patrol.setGoalChanged(false);
        EXPECT_EQ(patrol.getUrgency(Pos3(order[i] + 1, 0, 0), &bot), 1.0f);
        EXPECT_TRUE(patrol.getGoalChanged());
    }
    EXPECT_FALSE(patrol.isFinished());

    ai::WPAltitudePatrol high(5, 10, 50, 0, route({Pos3(0, 100, 0), Pos3(100, 100, 0)}));
    high.setGoalChanged(false);
    high.getUrgency(Pos3(0, 120, 0), &bot);  // above the height difference
    EXPECT_FALSE(high.getGoalChanged());
    high.getUrgency(Pos3(0, 95, 0), &bot);
    EXPECT_TRUE(high.getGoalChanged());
    ASSERT_TRUE(high.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 100.0f);

    ai::WPPatrol nowhere(5, 0, {});
    EXPECT_EQ(nowhere.getUrgency(Pos3(0, 0, 0), &bot), 0.0f);
    EXPECT_TRUE(nowhere.isFinished());
    EXPECT_FALSE(nowhere.getGoalPoint(goal));
}

// An altitude route drops a point once the bot draws away from it (the pass of an aircraft that
// cannot turn onto it) or reaches it; the next point's distance is measured afresh, so the first
// step towards it, farther than the point just passed, keeps it. The last point is never dropped.
TEST_F(Waypoints, AnAltitudeRouteDropsAPassedPointAndKeepsTheNext) {
    ai::WPAltitudeMoveTo flying(40, 120, 50, 2, route({Pos3(0, 100, 0), Pos3(1000, 100, 0), Pos3(2000, 100, 0)}));
    Pos3 goal;
    const struct {
        float x;      // the bot's place along the route, at 100 up and 100 off it
        float goalX;  // the goal after the step
    } steps[] = {{-300, 0}, {-100, 0}, {150, 1000}, {200, 1000}, {900, 1000}, {1150, 2000}, {2200, 2000}, {2400, 2000}};
    for (const auto& k : steps) {
        flying.getUrgency(Pos3(k.x, 100, 100), &bot);
        ASSERT_TRUE(flying.getGoalPoint(goal)) << k.x;
        EXPECT_EQ(goal.x, k.goalX) << k.x;
    }
    EXPECT_FALSE(flying.isFinished());
}

// A target object in the world, known through the information table.
struct Target {
    explicit Target(const Pos3& at) {
        ai::informationManager = &table;
        object.setAbsolutePosition(at);
        auto aiTemplate = std::make_shared<ai::AITemplate>("Target");
        aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(0, &object));
        information = std::make_unique<ai::InformationReal>(aiObject, 0, 1.0f, 0.0, 0.0f);
        handle = table.registerInformation(information.get());
    }
    ~Target() {
        table.unregisterInformation(handle);
        information.reset();
        aiObject->release();
        ai::informationManager = nullptr;
    }
    class Thing final : public standin::ObjectStandIn {
    public:
        int32_t addRef() override { return 1; }
        int32_t release() override { return 1; }
        vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    };
    ai::InformationManager table;
    Thing object;
    ai::AIObject* aiObject;
    std::unique_ptr<ai::Information> information;
    uint32_t handle;
};

TEST_F(Waypoints, CloseToRatesTheDistanceToItsTarget) {
    Target target(Pos3(0, 0, 0));
    ai::WPCloseTo close(target.handle, 10.0f);
    EXPECT_EQ(close.getUrgency(Pos3(500, 0, 0), &bot), 1.0f);
    EXPECT_EQ(close.getUrgency(Pos3(20, 0, 0), &bot), 1.0f);
    EXPECT_FLOAT_EQ(close.getUrgency(Pos3(0, 15, 0), &bot), 0.5625f);
    close.setGoalChanged(false);
    EXPECT_EQ(close.getUrgency(Pos3(0, 0, 9), &bot), 0.0f);
    EXPECT_TRUE(close.getGoalChanged());
    // The goal follows the target once it moved further than the radius.
    Pos3 goal;
    target.object.setAbsolutePosition(Pos3(50, 0, 0));
    close.setGoalChanged(false);
    close.getUrgency(Pos3(500, 0, 0), &bot);
    EXPECT_TRUE(close.getGoalChanged());
    ASSERT_TRUE(close.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 50.0f);

    ai::WPAltitudeCloseTo above(target.handle, 5, 10, 0);
    EXPECT_EQ(above.getUrgency(Pos3(50, 20, 0), &bot), 1.0f);
    EXPECT_EQ(above.getUrgency(Pos3(52, 5, 0), &bot), 0.0f);

    ai::WPCloseTo gone(target.handle + 1, 1.0f);
    EXPECT_EQ(gone.getUrgency(Pos3(0, 0, 0), &bot), 0.0f);
    EXPECT_TRUE(gone.isFinished());
    EXPECT_FALSE(gone.getGoalPoint(goal));
}

TEST_F(Waypoints, BeachLandingsTellWhenTheCraftEntersAndLeavesTheZone) {
    ai::AILandingZoneManager& zones = *ai::AILandingZoneManager::getInstance();
    ai::AILandingZone* zone = zones.createLandingZone("bay", Pos2(0, 0), Pos2(100, 50), ai::LZZMax);
    RouteBot craft(0.0f, 0);
    ai::WPBeachLanding beach(zone, 3.0f, 2, &craft);
    EXPECT_EQ(craft.getLandingZone(), zone);
    Pos3 goal;
    // Outside: the approach side, opposite the beach, 10 into the zone.
    beach.setGoalChanged(false);
    beach.getUrgency(Pos3(50, 0, -30), &craft);
    EXPECT_FALSE(beach.getGoalChanged());
    EXPECT_FALSE(beach.insideZone());
    EXPECT_TRUE(beach.closeToZone(30.0f));
    EXPECT_FALSE(beach.closeToZone(29.0f));
    ASSERT_TRUE(beach.getGoalPoint(goal));
    EXPECT_EQ(goal.z, 10.0f);
    EXPECT_EQ(goal.y, 0.0f);
    beach.getUrgency(Pos3(50, 0, 10), &craft);
    EXPECT_TRUE(beach.getGoalChanged());
    EXPECT_TRUE(beach.insideZone());
    ASSERT_TRUE(beach.getGoalPoint(goal));
    EXPECT_EQ(goal.z, 50.0f);
    beach.setGoalChanged(false);
    beach.getUrgency(Pos3(50, 0, 20), &craft);
    EXPECT_FALSE(beach.getGoalChanged());
    beach.getUrgency(Pos3(50, 0, 60), &craft);
    EXPECT_TRUE(beach.getGoalChanged());
    EXPECT_FALSE(beach.insideZone());

    // By index; inside from a squared distance below 10; one route point per call.
    RouteBot other(0.0f, 0);
    ai::WPMoveToBeachLanding routed(0, 1.0f, 2, 0, {{Pos3(50, 0, -500), -1}, {Pos3(50, 0, -300), -1}}, &other);
    EXPECT_EQ(other.getLandingZone(), zone);
    EXPECT_EQ(routed.getMinDist(), 5.0f);
    routed.setWayPointError(true);
    routed.getUrgency(Pos3(50, 0, -3), &other);  // skips the first point only
    ASSERT_TRUE(routed.getGoalPoint(goal));
    EXPECT_EQ(goal.z, -300.0f);
    routed.setGoalChanged(false);
    routed.getUrgency(Pos3(50, 0, -301), &other);  // reaches the last point; the zone is 3 away
    EXPECT_TRUE(routed.getGoalChanged());
    EXPECT_FALSE(routed.insideZone());
    routed.setGoalChanged(false);
    EXPECT_EQ(routed.getUrgency(Pos3(50, 0, -3), &other), 1.0f);
    EXPECT_TRUE(routed.insideZone());
    EXPECT_TRUE(routed.getGoalChanged());
    EXPECT_FALSE(routed.isFinished());
    zones.reset();
}

TEST_F(Waypoints, AMissingBeachOrApproachIsReported) {
    // A zone of no width has no valid approach only when the path finder says so; with a null
    // zone there is no goal at all.
    ai::WPMoveToBeachLanding lost(static_cast<ai::AILandingZone*>(nullptr), 5, 1, 0, {}, nullptr);
    Pos3 goal;
    EXPECT_FALSE(lost.getGoalPoint(goal));
    ai::WPEmpty empty(Pos3(1, 2, 3));
    EXPECT_EQ(empty.getUrgency(Pos3(7, 8, 9), &bot), 0.0f);
    ASSERT_TRUE(empty.getGoalPoint(goal));
    EXPECT_EQ(goal.x, 7.0f);
}

}  // namespace

namespace {

// A path-finding service whose map blocks the cells with x = 3.
class WalledPaths final : public ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int&) override {}
    bool isValidPosition(int, int x, int, unsigned) const override { return x != 3; }
};

TEST(Trace, TheLineStopsAtTheFirstBlockedCell) {
    WalledPaths paths;
    Pos2 last;
    EXPECT_TRUE(paths.trace(0, Pos2(0.5f, 0.5f), Pos2(2.9f, 1.2f), &last));
    EXPECT_EQ(last.x, 2.0f);
    EXPECT_EQ(last.y, 1.0f);
    EXPECT_FALSE(paths.trace(0, Pos2(0, 0), Pos2(6, 0), &last));
    EXPECT_EQ(last.x, 2.0f);
    EXPECT_FALSE(paths.trace(0, Pos2(3.5f, 7), Pos2(0, 0), &last));
    EXPECT_EQ(last.x, 3.5f);  // a blocked start is passed back
    EXPECT_TRUE(paths.trace(0, Pos2(1, 5), Pos2(1, 5), &last));
    EXPECT_EQ(last.y, 5.0f);

    // The point on the circle: the direction (1, 0) turned by a quarter turn, 4 from (1.5, 1.5).
    EXPECT_TRUE(ai::TraceUtils::tracePointOnCircle(vosk::zarn::Vec2(1, 0), vosk::zarn::Vec2(1.5f, 1.5f),
                                                   vosk::zarn::Vec2(1.5f, 1.5f), 0, float(M_PI / 2), 4.0f, last));
    EXPECT_EQ(last.x, 1.0f);
    EXPECT_EQ(last.y, 5.0f);
    EXPECT_FALSE(ai::TraceUtils::tracePointOnCircle(vosk::zarn::Vec2(1, 0), vosk::zarn::Vec2(1.5f, 1.5f),
                                                    vosk::zarn::Vec2(1.5f, 1.5f), 0, 0.0f, 4.0f, last));
    EXPECT_EQ(last.x, 2.0f);
}

}  // namespace

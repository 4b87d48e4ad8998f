// A bot's path following in a small world: a soldier with its AI object, a bot whose equipment
// it is, and a path-finding service that records the searches asked of it and walls off cells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/Module/AIRadio.h"
#include "AI/Module/AISettings.h"
#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/BAPIWMoveTo.h"
#include "AIBotActionPlan/BAPASoldierPose.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/BAPCombinerSerial.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPConObjectMoved.h"
#include "AIBotActionPlan/BAPConPosition.h"
#include "AIBotActionPlan/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviour/Behaviours.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/SAI.h"
#include "AIPlanInterpreter/Main/EntryInfanteryMoveTo.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace {

namespace ai = vosk::qv::ai;
using ai::MapPos;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
using Path = ai::BotMain::Path;

// Searches as the test sets them: the strategic route it is given, or the straight route of a
// leg; the cells in `walls` are impassable. Every call is recorded.
class RecordingPathfinding final : public ai::IAIPathfinding {
public:
    struct Search {
        MapPos from, to;
        float radius = 0.0f;
        bool resume = false;
        bool avoiding = false;
    };

    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        for (int i = 0; i < resources; ++i)
            if (held.count(i) == 0) {
                held.insert(i);
                handle = i;
                return true;
            }
        return false;
    }
    void releaseAStar(int& handle) override {
        if (held.erase(handle) == 0) ++invalidReleases;
        handle = -1;
    }
    bool strategicSearch(int, int, const MapPos& from, const MapPos& to, float tolerance, const double&,
                         ai::IPathBuffer& route, bool& notFinished, bool resume) override {
        strategic.push_back({from, to, tolerance, resume, false});
        notFinished = unfinished;
        if (unfinished || !succeed) return succeed;
        for (const MapPos& p : strategicRoute) route.push_back(p);
        return true;
    }
    bool localSearch(int, int, MapPos& from, const MapPos& to, float radius, const double&, ai::IPathBuffer& route,
                     bool& notFinished, bool resume, const AvoidCircles* avoid) override {
        local.push_back({from, to, radius, resume, avoid != nullptr});
        notFinished = unfinished;
        if (unfinished || !succeed) return succeed;
        route.push_back(from);
        route.push_back(to);
        return true;
    }
    bool isInSameStrategicArea(int, const MapPos&, const MapPos&) const override { return sameArea; }
    bool getEncodedMapPos(int vehicle, const MapPos& p, MapPos& encoded) const override {
        if (!IAIPathfinding::isValidPosition(vehicle, p)) return false;
        encoded = MapPos(p.getX(), 7, p.getZ());
        return true;
    }
    unsigned getSmoothing(int) const override { return smoothing; }
    unsigned int getDebugLevel() const override { return debugLevel; }
    bool isValidPosition(int, int x, int z, unsigned) const override {
        return x >= 0 && z >= 0 && x < 1024 && z < 1024 && walls.count({x, z}) == 0;
    }
    using IAIPathfinding::trace;
    bool trace(int vehicle, const Pos2& from, const Pos2& to, unsigned level, Pos2* lastValid) const override {
        ++traces;
        return IAIPathfinding::trace(vehicle, from, to, level, lastValid);
    }
    // A wall across z from z0 to z1 at x.
    void wallAtX(int x, int z0, int z1) {
        for (int z = z0; z <= z1; ++z) walls.insert({x, z});
    }

    int resources = 1;
    std::set<int> held;
    int invalidReleases = 0;
    bool sameArea = true, succeed = true, unfinished = false;
    std::vector<MapPos> strategicRoute;
    std::vector<Search> strategic, local;
    unsigned smoothing = 5;
    unsigned debugLevel = 0;
    std::set<std::pair<int, int>> walls;
    mutable int traces = 0;
};

class Body final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

bool same(const MapPos& a, const MapPos& b) { return a.getX() == b.getX() && a.getZ() == b.getZ(); }

std::string points(const std::deque<MapPos>& list) {
    std::ostringstream out;
    for (const MapPos& p : list) out << p.getX() << "/" << p.getZ() << " ";
    return out.str();
}

struct BotPaths : ::testing::Test {
    BotPaths() {
        ai::informationManager = &table;
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        soldier.mRadius = 0.6f;
        soldier.mPhysicsNodeComp = &motion;
        place(soldier, Pos3(100.0f, 0.0f, 100.0f));
        bot = std::make_unique<ai::BotMain>(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                            new ai::BotMemory(), nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(give(soldier));
    }
    ~BotPaths() override {
        bot.reset();
        for (ai::AIObject* object : objects) object->release();
        ai::informationManager = nullptr;
    }
    // The object's side-1 handle: a physical and mobile AI object of path-finding vehicle 0.
    unsigned give(Body& object) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->basicTemp = 1.0f;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        auto mobile = std::make_shared<ai::AITemplateMobile>();
        mobile->vehicleNumber = 0;
        aiTemplate->addPlugIn(mobile);
        // Turned by the horizontal look (a turn to the right looks right) and walked at full throttle.
        auto controls = std::make_shared<ai::AITemplateControlInfo>();
        controls->throttleSensitivity = 1.0f;
        controls->rollSensitivity = -1.0f;
        controls->rollScale = 1.0f;
        controls->lookHorizontalControl = vosk::zarn::io::PIMouseLookX;
        aiTemplate->addPlugIn(controls);
        lastMobile = mobile.get();
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &object));
        object.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        templates.push_back(aiTemplate);
        return aiObject->getInformation(1);
    }
    static void place(Body& object, const Pos3& at) { object.setAbsolutePosition(at); }
    bool update(double budget = 1.0) {
        notFinished = false;
        noResource = false;
        return bot->updatePathfinding(budget, notFinished, &noResource);
    }
    // A route in the record as a finished search leaves it: the given local points, complete.
    void route(int record, std::initializer_list<MapPos> local, Path::PathState state = Path::PSComplete) {
        Path& path = bot->getPath(record);
        path.mLocal.assign(local);
        path.mState = state;
        path.mAimingPos = 0;
        const MapPos& last = path.mLocal.back();
        path.mGoal = last;
        path.mEncodedGoal = MapPos(last.getX(), 7, last.getZ());
        path.mGoalXZ = Pos2(float(last.getX()), float(last.getZ()));
    }
    Path& active() { return bot->getPath(bot->getCurrentPathCacheUsed() == ai::PCSecondary ? 1 : 0); }

    korrin_test::AssertCapture capture;
    RecordingPathfinding service;
    ai::InformationManager table;
    Body soldier;
    vosk::zarn::world::PhysicsNode motion;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    ai::AITemplateMobile* lastMobile = nullptr;
    std::unique_ptr<ai::BotMain> bot;
    bool notFinished = false, noResource = false;
};

// ---- the searches ---------------------------------------------------------------------------------

TEST_F(BotPaths, InOneStrategicAreaTheOnlyLegRunsToTheGoalWithItsRadius) {
    ASSERT_TRUE(bot->initPathfinding(Pos3(160.0f, 0.0f, 100.0f), ai::PCPrimary, 2.5f));
    Path& path = bot->getPath(0);
    EXPECT_EQ(path.mState, Path::PSStrategic);
    EXPECT_EQ(points(path.mLocal), "100/100 ");
    EXPECT_EQ(path.mEncodedGoal.getY(), 7);
    EXPECT_TRUE(update());
    EXPECT_EQ(path.mState, Path::PSLocal);
    EXPECT_TRUE(service.strategic.empty());
    EXPECT_TRUE(update());
    ASSERT_EQ(service.local.size(), 1u);
    EXPECT_TRUE(same(service.local[0].to, MapPos(160, 0, 100)));
    EXPECT_EQ(service.local[0].radius, 2.5f);
    EXPECT_FALSE(service.local[0].resume);
    EXPECT_FALSE(service.local[0].avoiding);
    EXPECT_EQ(path.mState, Path::PSComplete);
    EXPECT_EQ(points(path.mLocal), "100/100 100/100 160/100 ");
    EXPECT_TRUE(service.held.empty());
    EXPECT_EQ(bot->getAStarHandle(), -1);
    // Complete: nothing more to search.
    EXPECT_TRUE(update());
    EXPECT_EQ(service.local.size(), 1u);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BotPaths, StrategicRoutesLoseTheStartsPointAndALoneGoalPoint) {
    service.sameArea = false;
    struct Case {
        std::vector<MapPos> found;
        std::string left;
    };
    const Case cases[] = {{{MapPos(100, 7, 100), MapPos(300, 7, 100)}, ""},
                          {{MapPos(100, 7, 100), MapPos(200, 7, 100), MapPos(300, 7, 100)}, "200/100 300/100 "},
                          {{MapPos(100, 7, 100)}, ""}};
    for (const Case& c : cases) {
        service.strategicRoute = c.found;
        ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
        EXPECT_TRUE(update());
        Path& path = bot->getPath(0);
        EXPECT_EQ(path.mState, Path::PSLocal);
        EXPECT_EQ(points(path.mStrategic), c.left);
        EXPECT_EQ(service.strategic.back().radius, 0.01f);  // the tolerance
        EXPECT_TRUE(service.held.empty());
        bot->resetPathfinding();
    }
    // With strategic points left the leg heads for the next one, ending 11 to 25 short of it.
    service.smoothing = 10;
    service.strategicRoute = cases[1].found;
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_TRUE(update());
    vosk::zarn::Random peek = vosk::zarn::Rand;
    const float u = peek.getUniform();
    EXPECT_TRUE(update());
    Path& path = bot->getPath(0);
    EXPECT_TRUE(same(service.local.back().to, MapPos(200, 0, 100)));
    EXPECT_FLOAT_EQ(service.local.back().radius, 10.0f + 14.0f * u + 1.0f);
    EXPECT_EQ(path.mState, Path::PSLocal);
    EXPECT_NE(path.mFlags & Path::PFPassedStrategic, 0u);
    EXPECT_TRUE(same(path.mLastStrategicPos, MapPos(200, 7, 100)));
    EXPECT_EQ(points(path.mStrategic), "300/100 ");
    // The goal's own strategic point is a leg of its own; the final leg goes to the goal, exactly.
    EXPECT_TRUE(update());
    EXPECT_TRUE(same(service.local.back().to, MapPos(300, 0, 100)));
    EXPECT_GE(service.local.back().radius, 11.0f);
    EXPECT_TRUE(path.mStrategic.empty());
    EXPECT_TRUE(update());
    EXPECT_TRUE(same(service.local.back().to, MapPos(300, 0, 100)));
    EXPECT_EQ(service.local.back().radius, 0.0f);
    EXPECT_EQ(path.mState, Path::PSComplete);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BotPaths, ALegAvoidsItsObstaclesAndEndsClearOfTheLargest) {
    service.sameArea = false;
    service.strategicRoute = {MapPos(100, 7, 100), MapPos(200, 7, 100), MapPos(300, 7, 100)};
    Body rock;
    rock.mRadius = 29.4f;
    place(rock, Pos3(150.0f, 0.0f, 130.0f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(rock)));
    ASSERT_EQ(bot->getAvoidObstacles().size(), 1u);
    EXPECT_FLOAT_EQ(bot->getAvoidObstacles().front().second, 30.0f);  // the rock's and the bot's radii
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_TRUE(update());
    EXPECT_TRUE(update());
    EXPECT_FLOAT_EQ(service.local.back().radius, 31.0f);
    EXPECT_TRUE(service.local.back().avoiding);
}

TEST_F(BotPaths, AFullBufferSearchesNothing) {
    service.smoothing = 3;
    route(0, {MapPos(100, 0, 100), MapPos(110, 0, 100), MapPos(120, 0, 100)}, Path::PSLocal);
    EXPECT_TRUE(update());
    EXPECT_FALSE(notFinished);
    EXPECT_FALSE(noResource);
    EXPECT_TRUE(service.local.empty());
    EXPECT_EQ(bot->getPath(0).mState, Path::PSLocal);
    // One point fewer, and the next leg is searched.
    bot->getPath(0).mLocal.pop_back();
    EXPECT_TRUE(update());
    EXPECT_EQ(service.local.size(), 1u);
}

TEST_F(BotPaths, WithoutAFreeResourceTheStateIsKeptAndTheNextCallRetries) {
    service.sameArea = false;
    service.resources = 0;
    service.strategicRoute = {MapPos(100, 7, 100), MapPos(300, 7, 100)};
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    for (Path::PathState state : {Path::PSStrategic, Path::PSLocal}) {
        EXPECT_TRUE(update());
        EXPECT_TRUE(noResource);
        EXPECT_FALSE(notFinished);
        EXPECT_EQ(bot->getPath(0).mState, state);
        // Without a flag to set the call still works.
        bool unfinished = true;
        EXPECT_TRUE(bot->updatePathfinding(1.0, unfinished, nullptr));
        EXPECT_FALSE(unfinished);
        service.resources = 1;
        EXPECT_TRUE(update());
        EXPECT_FALSE(noResource);
        service.resources = 0;
    }
    EXPECT_EQ(bot->getPath(0).mState, Path::PSComplete);
    EXPECT_EQ(service.strategic.size(), 1u);
    EXPECT_EQ(service.local.size(), 1u);
}

TEST_F(BotPaths, AnUnfinishedSearchKeepsItsResourceAndResumesAFailedOneEndsTheRoute) {
    service.sameArea = false;
    service.unfinished = true;
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_TRUE(update());
    EXPECT_TRUE(notFinished);
    EXPECT_EQ(bot->getAStarHandle(), 0);
    EXPECT_TRUE(update());
    ASSERT_EQ(service.strategic.size(), 2u);
    EXPECT_FALSE(service.strategic[0].resume);
    EXPECT_TRUE(service.strategic[1].resume);
    // Another cache abandons the search; the record starts it afresh when it is active again.
    bot->setActiveCache(ai::PCSecondary);
    EXPECT_EQ(bot->getAStarHandle(), -1);
    EXPECT_TRUE(service.held.empty());
    EXPECT_EQ(bot->getPath(0).mState, Path::PSStrategic);
    bot->setActiveCache(ai::PCPrimary);
    EXPECT_TRUE(update());
    EXPECT_FALSE(service.strategic[2].resume);
    // Failures: the route is gone and the resource given back.
    service.unfinished = false;
    service.succeed = false;
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getPath(0).mState, Path::PSNone);
    EXPECT_TRUE(service.held.empty());
    EXPECT_FALSE(update());
    route(0, {MapPos(100, 0, 100)}, Path::PSLocal);
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getPath(0).mState, Path::PSNone);
    EXPECT_TRUE(service.held.empty());
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Strategic search failed\nSTREAM_DEBUG: Local search really failed");
    EXPECT_EQ(service.invalidReleases, 0);
}

// ---- the points reached and the end -----------------------------------------------------------------

TEST_F(BotPaths, TheEndIsReachedOnlyOnTheLastPointOfACompleteRouteWhileNotBlocked) {
    route(0, {MapPos(100, 0, 100)});
    EXPECT_TRUE(bot->reachedEndOfPath());
    bot->getPath(0).mFlags |= Path::PFBlocked;
    EXPECT_FALSE(bot->reachedEndOfPath());
    bot->getPath(0).mFlags = 0;
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    EXPECT_FALSE(bot->reachedEndOfPath());
    route(0, {MapPos(100, 0, 100)}, Path::PSLocal);
    EXPECT_FALSE(bot->reachedEndOfPath());
}

TEST_F(BotPaths, PassedPointsAreDroppedButTheActiveRouteKeepsTheFirstItSteersAt) {
    // The bot is 3 past the first point on its way to the second: passed, not reached.
    place(soldier, Pos3(103.0f, 0.0f, 100.0f));
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    route(1, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    EXPECT_TRUE(bot->updatePath());
    EXPECT_EQ(points(bot->getPath(0).mLocal), "100/100 120/100 ");
    EXPECT_EQ(points(bot->getPath(1).mLocal), "120/100 ");
    // Steering at the second point, the active route drops the first too.
    bot->getPath(0).mAimingPos = 1;
    EXPECT_TRUE(bot->updatePath());
    EXPECT_EQ(points(bot->getPath(0).mLocal), "120/100 ");
    EXPECT_EQ(bot->getPath(0).mAimingPos, 0);
    // Standing on the last point drops nothing.
    place(soldier, Pos3(120.2f, 0.0f, 100.0f));
    EXPECT_TRUE(bot->updatePath());
    EXPECT_EQ(points(bot->getPath(0).mLocal), "120/100 ");
    EXPECT_EQ(points(bot->getPath(1).mLocal), "120/100 ");
    // Behind the first point nothing is dropped, and the call says so.
    place(soldier, Pos3(95.0f, 0.0f, 100.0f));
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    EXPECT_FALSE(bot->updatePath());
    EXPECT_EQ(bot->getPath(0).mLocal.size(), 2u);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BotPaths, TheRemovalDistanceComesFromTheContactSphereAndHasAFloor) {
    struct Case {
        float radius, removal;
    };
    for (const Case c : {Case{0.2f, 0.495f}, Case{0.0f, 0.495f}, Case{3.0f, 2.97f}}) {
        soldier.mRadius = c.radius;
        route(0, {MapPos(100, 0, 100)});
        bot->updatePath();
        EXPECT_FLOAT_EQ(bot->getMaxPathPosRemovalDistance(), c.removal) << c.radius;
    }
}

TEST_F(BotPaths, AResetForgetsEveryRoute) {
    service.unfinished = true;
    service.sameArea = false;
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCSecondary, 0.0f));
    EXPECT_TRUE(update());
    route(0, {MapPos(100, 0, 100)});
    route(2, {MapPos(100, 0, 100)});
    bot->resetPathfinding();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bot->getPath(i).mState, Path::PSNone) << i;
        EXPECT_TRUE(bot->getPath(i).mLocal.empty()) << i;
    }
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCPrimary);
    EXPECT_TRUE(service.held.empty());
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getLocalPathPosition(), -1);
    EXPECT_EQ(bot->getStrategicPathPosition(), -1);
}

TEST_F(BotPaths, TheAvoidanceRouteHandsBackToTheCacheItOverrode) {
    bot->setActiveCache(ai::PCSecondary);
    bot->setActiveCache(ai::PCAvoid);
    bot->setActiveCache(ai::PCAvoid);  // still remembers the secondary cache
    route(3, {MapPos(100, 0, 100)});
    EXPECT_TRUE(update());
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCSecondary);
    // An avoidance route that is gone hands back too, leaving the other route without one.
    route(1, {MapPos(100, 0, 100)});
    bot->setActiveCache(ai::PCAvoid);
    bot->getPath(3).mState = Path::PSNone;
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCSecondary);
    EXPECT_EQ(bot->getPath(1).mState, Path::PSNone);
    EXPECT_EQ(capture.expressions(), "false|;false|;false|;");
}

TEST_F(BotPaths, AccessorsReportIndexesOutsideTheirListsAndTheRetiredHeadingsAnswerZero) {
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 110)});
    EXPECT_EQ(bot->getLocalPathCoord(1).getZ(), 110);
    EXPECT_EQ(bot->getLocalPathCoord(2).getX(), 0);
    EXPECT_EQ(bot->getStrategicPathCoord(0).getX(), 0);
    bool found = false, second = true;
    const Pos3& a = bot->getFirstHeading(Pos3(1.0f, 2.0f, 3.0f), found);
    const Pos3& b = bot->getSecondHeading(Pos3(), Pos2(), Pos2(), found, second);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.x + a.y + a.z, 0.0f);
    EXPECT_FALSE(found);
    EXPECT_TRUE(second);
    EXPECT_EQ(capture.expressions(),
              "iPosition >= 0 && iPosition < getLocalPathLength()|;"
              "iPosition >= 0 && iPosition < getStrategicPathLength()|;false|Why use this????;false|Why use this????;");
}

// ---- starting a route and taking one up again --------------------------------------------------------

TEST_F(BotPaths, BothObjectCachesShareOneRecordAndItsSearch) {
    service.sameArea = false;
    service.unfinished = true;
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCObjectSecondary, 0.0f));
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCObjectPrimary);
    EXPECT_TRUE(update());
    EXPECT_EQ(bot->getAStarHandle(), 0);
    // The other object cache for a goal of the same area takes the search up where it is.
    service.sameArea = true;
    ASSERT_TRUE(bot->initPathfinding(Pos3(310.0f, 0.0f, 90.0f), ai::PCObjectPrimary, 1.0f));
    EXPECT_EQ(bot->getAStarHandle(), 0);
    EXPECT_EQ(bot->getPath(2).mState, Path::PSStrategic);
    EXPECT_EQ(bot->getPath(2).mGoalXZ.x, 310.0f);
    EXPECT_EQ(bot->getPath(2).mGoalRadius, 1.0f);
    EXPECT_TRUE(bot->getPath(0).mLocal.empty());
    EXPECT_EQ(service.strategic.size(), 1u);
    // Other values are refused.
    EXPECT_FALSE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCAvoid, 0.0f));
    EXPECT_EQ(capture.expressions(), "false|Invalid pathfindingcache is used: 4;");
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCObjectPrimary);
}

TEST_F(BotPaths, ACompleteRouteIsTakenUpWithinEightOfItsFirstPointOverAFreeLine) {
    struct Case {
        float x;
        bool wall, obstaclesChanged, reused;
    };
    const Case cases[] = {{108.0f, false, false, true},   // exactly 8 away
                          {108.01f, false, false, false}, // just beyond
                          {108.0f, true, false, false},   // a wall between
                          {100.0f, false, true, false}};  // the obstacles changed
    for (const Case& c : cases) {
        bot->resetPathfinding();
        service.walls.clear();
        if (c.wall) service.wallAtX(104, 90, 110);
        route(0, {MapPos(100, 0, 100), MapPos(200, 0, 100)});
        bot->getPath(0).mAimingPos = 1;
        if (c.obstaclesChanged) bot->getPath(0).mFlags |= Path::PFObstaclesChanged;
        place(soldier, Pos3(c.x, 0.0f, 100.0f));
        const int traces = service.traces;
        ASSERT_TRUE(bot->initPathfinding(Pos3(200.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f)) << c.x;
        const Path& path = bot->getPath(0);
        EXPECT_EQ(path.mState, c.reused ? Path::PSComplete : Path::PSStrategic) << c.x;
        EXPECT_EQ(path.mLocal.size(), c.reused ? 2u : 1u) << c.x;
        EXPECT_EQ(path.mAimingPos, 0) << c.x;
        // The line is traced only for a first point within reach.
        EXPECT_EQ(service.traces - traces, c.reused || c.wall ? 1 : 0) << c.x;
    }
    // Another goal, even of the same area, needs a new route once local points exist.
    route(0, {MapPos(100, 0, 100), MapPos(200, 0, 100)});
    place(soldier, Pos3(100.0f, 0.0f, 100.0f));
    ASSERT_TRUE(bot->initPathfinding(Pos3(200.0f, 0.0f, 150.0f), ai::PCPrimary, 0.0f));
    EXPECT_EQ(bot->getPath(0).mState, Path::PSStrategic);
}

TEST_F(BotPaths, GoalsAndStartsOffTheMapStartNoRoute) {
    route(0, {MapPos(100, 0, 100)});
    EXPECT_FALSE(bot->initPathfinding(Pos3(2000.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_EQ(bot->getPath(0).mState, Path::PSComplete);
    soldier.setName("Rifleman");
    place(soldier, Pos3(-5.5f, 1.25f, 3.0f));
    for (unsigned level : {0u, 2u}) {
        service.debugLevel = level;
        EXPECT_FALSE(bot->initPathfinding(Pos3(200.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    }
    const std::string line = "Bot:  with object Rifleman(Template) is spawn on a invalid pathfinding position -5.5/1.25/3";
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: " + line + "\nSTREAM_DEBUG: " + line);
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "IAIPathfinding::getInstance()->getDebugLevel() == 0");
    EXPECT_EQ(capture.get()[0].message, line);
    EXPECT_EQ(bot->getPath(0).mState, Path::PSComplete);
}

// ---- the point to steer at ----------------------------------------------------------------------------

TEST_F(BotPaths, TheBotSteersAtTheFarthestPointItCanSeeWithinItsSmoothing) {
    service.walls.clear();
    route(0, {MapPos(100, 0, 100), MapPos(100, 0, 110), MapPos(110, 0, 110), MapPos(110, 0, 120)});
    bool end = true;
    MapPos at;
    struct Case {
        unsigned smoothing;
        bool wall;
        int aim;
    };
    for (const Case c : {Case{5, false, 3}, Case{2, false, 1}, Case{1, false, 0}, Case{5, true, 2}}) {
        service.smoothing = c.smoothing;
        service.walls.clear();
        if (c.wall) service.wallAtX(104, 107, 115);  // hides the last point only
        ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at)) << c.smoothing;
        EXPECT_EQ(bot->getLocalPathPosition(), c.aim) << c.smoothing;
        EXPECT_TRUE(same(at, bot->getLocalPathCoord(c.aim)));
        EXPECT_FALSE(end);
    }
    // A bot at a reduced level of detail steers at the first point, blocked or not.
    service.wallAtX(100, 101, 200);
    bot->setLodLevel(ai::BLLMedium);
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getLocalPathPosition(), 0);
    EXPECT_EQ(bot->getPath(0).mFlags & Path::PFBlocked, 0u);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BotPaths, ABotThatSeesNoPointIsBlockedAndTriesAtMost32) {
    // Fifty-one points in a row beyond a wall that hides every one of them.
    route(0, {MapPos(100, 0, 130)});
    Path& path = bot->getPath(0);
    for (int i = 1; i <= 50; ++i) path.mLocal.emplace_back(100 + 2 * i, 0, 130);
    service.smoothing = 100;
    for (int x = 90; x <= 220; ++x) service.walls.insert({x, 110});
    bool end = true;
    MapPos at;
    const int traces = service.traces;
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(service.traces - traces, 32);
    EXPECT_EQ(bot->getLocalPathPosition(), 0);
    EXPECT_NE(path.mFlags & Path::PFBlocked, 0u);
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 1u);
    EXPECT_EQ(bot->getObstructionDetection().obstructionCount, 1u);
    // A bot whose search is still running is not counted.
    bot->setAStarHandle(0);
    service.held.insert(0);
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 1u);
    EXPECT_EQ(path.mFlags & Path::PFBlocked, 0u);
}

TEST_F(BotPaths, SmoothingZeroIsReportedAndCountsTheBotAsBlocked) {
    service.smoothing = 0;
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    bool end = true;
    MapPos at;
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_TRUE(same(at, MapPos(100, 0, 100)));
    EXPECT_EQ(capture.expressions(), "lookAhead >= 0|Smoothing error: 0;");
    EXPECT_NE(bot->getPath(0).mFlags & Path::PFBlocked, 0u);
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 1u);
}

TEST_F(BotPaths, APointBehindAnObstacleIsPassedOverUnlessItIsCloserThanOne) {
    route(0, {MapPos(100, 0, 100), MapPos(100, 0, 101), MapPos(100, 0, 140)});
    Body rock;
    rock.mRadius = 2.0f;
    place(rock, Pos3(100.0f, 0.0f, 120.0f));
    const unsigned onLine = give(rock);
    ASSERT_TRUE(bot->addPotentialObstacle(onLine));
    // A new obstacle would re-plan; this test looks at the choice alone.
    for (int i = 0; i < 3; ++i) bot->getPath(i).mFlags = 0;
    bool end = true;
    MapPos at;
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getLocalPathPosition(), 1);
    // Beside the line the far point is free. (The bot means to enter the first rock, which
    // drops it from the set.)
    Body stone;
    stone.mRadius = 2.0f;
    place(stone, Pos3(103.0f, 0.0f, 120.0f));
    bot->setChangeTarget(onLine);
    ASSERT_TRUE(bot->addPotentialObstacle(give(stone)));
    bot->updatePathfinding(0.0, notFinished, nullptr);
    for (int i = 0; i < 3; ++i) bot->getPath(i).mFlags = 0;
    ASSERT_EQ(bot->getAvoidObstacles().size(), 1u);
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getLocalPathPosition(), 2);
}

TEST_F(BotPaths, ChangedObstaclesReplanTheLegsFromFreshStartPoints) {
    route(0, {MapPos(100, 0, 100), MapPos(150, 0, 100)});
    Body rock;
    rock.mRadius = 1.0f;
    place(rock, Pos3(300.0f, 0.0f, 300.0f));
    place(soldier, Pos3(101.7f, 0.0f, 99.2f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(rock)));
    EXPECT_NE(bot->getPath(0).mFlags & Path::PFObstaclesChanged, 0u);
    EXPECT_NE(bot->getPath(2).mFlags & Path::PFObstaclesChanged, 0u);
    EXPECT_EQ(bot->getPath(3).mFlags & Path::PFObstaclesChanged, 0u);
    bot->setAStarHandle(0);
    service.held.insert(0);
    bool end = true;
    MapPos at;
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    const Path& path = bot->getPath(0);
    EXPECT_EQ(path.mState, Path::PSLocal);
    EXPECT_EQ(points(path.mLocal), "101/99 ");
    EXPECT_EQ(path.mFlags & Path::PFObstaclesChanged, 0u);
    EXPECT_TRUE(service.held.empty());
    // The legs in progress head for the strategic point of the leg again.
    route(0, {MapPos(100, 0, 100), MapPos(150, 0, 100)}, Path::PSLocal);
    bot->getPath(0).mFlags = Path::PFPassedStrategic | Path::PFObstaclesChanged;
    bot->getPath(0).mLastStrategicPos = MapPos(200, 7, 100);
    bot->getPath(0).mStrategic = {MapPos(300, 7, 100)};
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(points(bot->getPath(0).mStrategic), "200/100 300/100 ");
}

TEST_F(BotPaths, ABotRestingByItsGoalIsBlockedAfter151CallsAndGivesUpAfter401) {
    route(0, {MapPos(100, 0, 100)});
    bot->updatePath();
    bool end = false;
    MapPos at;
    for (int call = 1; call <= 150; ++call) ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at)) << call;
    EXPECT_TRUE(end);
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_FALSE(end);
    EXPECT_NE(bot->getPath(0).mFlags & Path::PFBlocked, 0u);
    // Moving and turning, it makes progress: the counters start again.
    motion.setPositionalSpeed(Vec3(2.0f, 0.0f, 0.0f));
    motion.setRotationalSpeed(Vec3(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_TRUE(end);
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 0u);
    motion.setPositionalSpeed(Vec3(0.5f, 0.0f, 0.0f));
    for (int call = 1; call <= 400; ++call) ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at)) << call;
    EXPECT_FALSE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getPath(0).mState, Path::PSNone);
    EXPECT_EQ(bot->getObstructionDetection().obstructionCount, 401u);
    EXPECT_FALSE(bot->getNewIntermediatePathPos(end, at));
}

// ---- walking the route ------------------------------------------------------------------------------

// The soldier of the walk below: it turns by the look input and walks 0.2 a step at full throttle.
void stepSoldier(Body& soldier, const vosk::zarn::io::PlayerInput& input, float& yaw) {
    using namespace vosk::zarn::io;
    yaw += 0.3f * input.mValues[PIMouseLookX];
    vosk::zarn::Mat4 m = vosk::zarn::Mat4::getIdentity();
    m[0] = std::cos(yaw), m[2] = -std::sin(yaw), m[8] = std::sin(yaw), m[10] = std::cos(yaw);
    const Pos3& at = soldier.getAbsolutePosition();
    const float stride = 0.2f * input.mValues[PIThrottle];
    m[12] = at.x + stride * m[8], m[13] = at.y, m[14] = at.z + stride * m[10];
    soldier.setAbsoluteTransformation(m);
}

// A bot that looks through its soldier's eyes.
struct ViewingBot final : ai::BotMain {
    ViewingBot(Body& body)
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr, 1,
                  nullptr, nullptr),
          body(body) {}
    vosk::zarn::Mat4 getCameraTransformation() override { return body.getAbsoluteTransformation(); }
    Body& body;
};

TEST_F(BotPaths, ASoldierOrderedToAPointWalksThereAndItsMoveBehaviourEnds) {
    bot = std::make_unique<ViewingBot>(soldier);
    bot->setCurrentEquipment(objects.front()->getInformation(1));
    lastMobile->maxSpeed = 6.0f;  // the wanted throttle: full
    ai::AISettings settings;
    settings.setMaxNBots(4);
    auto* generator = new ai::BBPGotoWaypointSoldier(1);
    ai::BBMoveTo moveTo(1, 0, generator, {}, nullptr, nullptr);
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    bot->setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1));
    EXPECT_GT(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_TRUE(generator->isInitiated(bot.get()));
    ai::BotScript* root = moveTo.generatePlan(bot.get());
    ASSERT_NE(root, nullptr);
    root->switchOwner(&moveTo, bot.get());
    bot->setPlan(root);
    // Standing up comes first; the entry carries out the walk after it.
    auto* serial = dynamic_cast<ai::BAPCombinerSerial*>(dynamic_cast<ai::BAPIWMoveTo&>(*root).getStatement());
    ASSERT_NE(serial, nullptr);
    ai::BotScript* plan = serial->getStatements().back();
    ASSERT_EQ(dynamic_cast<ai::BAPStatement*>(plan)->getId(), ai::BAPSTMoveTo);
    // The walk searches its route as the bot manager's path-finding stage does.
    EXPECT_EQ(bot->getPath(0).mState, Path::PSStrategic);
    EXPECT_EQ(bot->getPath(0).mGoalRadius, 5.0f);
    ai::EntryInfanteryMoveTo entry;
    float yaw = 0.0f;
    bool success = false, finished = false;
    int steps = 0;
    for (; steps < 2000 && !finished; ++steps) {
        bot->updatePathfinding(1.0, notFinished, nullptr);
        success = true;
        entry.execute(plan, bot.get(), success, finished);
        ASSERT_TRUE(success) << steps;
        if (steps == 5) {
            EXPECT_EQ(bot->getPlayerInput()->mValues[vosk::zarn::io::PIThrottle], 1.0f);
            EXPECT_GT(bot->getPlayerInput()->mValues[vosk::zarn::io::PIMouseLookX], 0.0f);  // the goal lies right
        }
        stepSoldier(soldier, *bot->getPlayerInput(), yaw);
    }
    EXPECT_TRUE(finished);
    EXPECT_LT(steps, 400);
    const Pos3& at = soldier.getAbsolutePosition();
    EXPECT_LT(std::hypot(at.x - goal.x, at.z - goal.z), 5.0f);
    EXPECT_EQ(bot->getPlayerInput()->mValues[vosk::zarn::io::PIThrottle], 0.0f);
    EXPECT_TRUE(bot->reachedEndOfPath());
    // There, the list is done and the behaviour gives way.
    EXPECT_EQ(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_FALSE(generator->isInitiated(bot.get()));
    EXPECT_EQ(capture.expressions(), "");
}


// ---- the soldier's waypoint plans ------------------------------------------------------------------

// A bot whose plan counts as valid while it holds one, as after its decision took it up.
struct PlanHoldingBot final : ai::BotMain {
    using BotMain::BotMain;
    bool hasPlan() override { return getPlan() != nullptr; }
};

// The generator's plans for the fixture's soldier, as the move-to behaviour asks for them.
struct SoldierPlans : BotPaths {
    SoldierPlans() {
        bot = std::make_unique<PlanHoldingBot>(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                               new ai::BotMemory(), nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(objects.front()->getInformation(1));
        generator.init(bot.get());
    }
    ~SoldierPlans() override {
        generator.unInit(bot.get());
        generator.createPlan(bot.get());
    }
    // The generator's plan becomes the bot's, still the generator's own.
    ai::BotScript* plan() {
        ai::BotScript* made = generator.createPlan(bot.get());
        bot->setPlan(made);
        return made;
    }
    ai::BotScript* moveTo(const Pos3& goal, float radius = 3.0f) {
        bot->setWaypoints(new ai::WPMoveTo(radius, 1, std::list<Pos3>{goal}, -1));
        return plan();
    }
    static ai::BAPStatement* under(ai::BotScript* root) {
        auto* wrapper = dynamic_cast<ai::BAPIWMoveTo*>(root);
        return wrapper != nullptr ? wrapper->getStatement() : nullptr;
    }
    // The statement after standing up, checking that standing up comes first.
    template <class Move>
    static Move* move(ai::BotScript* root) {
        auto* serial = dynamic_cast<ai::BAPCombinerSerial*>(under(root));
        if (serial == nullptr || serial->getStatements().size() != 2) return nullptr;
        auto* pose = dynamic_cast<ai::BAPASoldierPose*>(serial->getStatements().front());
        if (pose == nullptr || pose->getNormalPose() != ai::SPStanding ||
            dynamic_cast<ai::BAPConTrue*>(pose->getRunCondition()) == nullptr)
            return nullptr;
        return dynamic_cast<Move*>(serial->getStatements().back());
    }

    struct FourBots : ai::AISettings {
        FourBots() { setMaxNBots(4); }
    } settings;
    ai::BBPGotoWaypointSoldier generator{3};
};

TEST_F(SoldierPlans, AWalkStandsUpThenMovesToTheGoalWithinTheListRadiusAndIsKeptWhileTheListIsUnchanged) {
    lastMobile->maxSpeed = 2.5f;
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    ai::BotScript* first = moveTo(goal, 6.0f);
    auto* walk = move<ai::BAPAMoveToFinding>(first);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(first)->getTargetPos().x, 130.0f);
    EXPECT_EQ(walk->getRadius(), 6.0f);
    EXPECT_EQ(walk->getMaxSpeed(), 2.5f);
    EXPECT_EQ(walk->getMaxArriveSpeed(), 2.5f);
    EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(walk->getBreakCondition()), nullptr);
    EXPECT_EQ(walk->getCreatorId(), 3);
    EXPECT_EQ(first->getOwner(), &generator);
    // The first call after a fresh plan clears the list's flag; later ones build nothing.
    EXPECT_TRUE(bot->getWaypoints()->getGoalChanged());
    EXPECT_EQ(plan(), first);
    EXPECT_FALSE(bot->getWaypoints()->getGoalChanged());
    const int made = ai::BAPStatement::news;
    EXPECT_EQ(plan(), first);
    EXPECT_EQ(ai::BAPStatement::news, made);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(SoldierPlans, AMovedGoalKeepsThePlanWithinFourTopSpeedsInThePlaneAndRebuildsItBeyond) {
    struct Case {
        float speed;
        Vec3 by;
        bool kept;
    };
    const Case cases[] = {
        {2.5f, Vec3(10.0f, 0.0f, 0.0f), true},    {2.5f, Vec3(10.01f, 0.0f, 0.0f), false},
        {2.5f, Vec3(6.0f, 0.0f, 8.0f), true},     {2.5f, Vec3(0.0f, 50.0f, 0.0f), true},
        {0.0f, Vec3(0.0f, 0.0f, 0.0f), true},     {0.0f, Vec3(0.01f, 0.0f, 0.0f), false},
    };
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    for (const Case& c : cases) {
        lastMobile->maxSpeed = c.speed;
        ai::BotScript* first = moveTo(goal);
        ASSERT_EQ(plan(), first);
        const Pos3 moved(goal.x + c.by.x, goal.y + c.by.y, goal.z + c.by.z);
        ai::BotScript* next = moveTo(moved);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next == first, c.kept) << c.speed << " " << c.by.x << "/" << c.by.y << "/" << c.by.z;
        if (!c.kept) {
            EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(next)->getTargetPos().x, moved.x);
        }
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(SoldierPlans, APatrolBreaksWithinTheSmallerOfItsRadiusAnd50AndOnARebuildTheLarger) {
    struct Case {
        float radius, first, rebuilt;
    };
    lastMobile->maxSpeed = 1.0f;
    // The break condition of the walk, as (x, radius squared).
    auto stop = [](ai::BotScript* root) {
        auto* walk = move<ai::BAPAMoveToFinding>(root);
        auto* at = walk != nullptr ? dynamic_cast<ai::BAPConPosition*>(walk->getBreakCondition()) : nullptr;
        EXPECT_TRUE(at != nullptr && !at->isThreeDimensional());
        return at != nullptr ? std::pair(at->getPoint().x, at->getRadiusSquared()) : std::pair(0.0f, 0.0f);
    };
    for (const Case& c : {Case{30.0f, 30.0f, 50.0f}, Case{80.0f, 50.0f, 80.0f}}) {
        if (ai::BotScript* left = bot->getPlan()) left->destroyByOwner(&generator);
        bot->setPlan(nullptr);
        bot->setWaypoints(new ai::WPPatrol(c.radius, 1, std::list<Pos3>{Pos3(130.0f, 4.0f, 140.0f)}));
        ai::BotScript* first = plan();
        EXPECT_EQ(stop(first), std::pair(130.0f, c.first * c.first));
        EXPECT_EQ(move<ai::BAPAMoveToFinding>(first)->getRadius(), c.radius);
        ASSERT_EQ(plan(), first);
        bot->setWaypoints(new ai::WPPatrol(c.radius, 1, std::list<Pos3>{Pos3(160.0f, 4.0f, 140.0f)}));
        ai::BotScript* rebuilt = plan();
        ASSERT_NE(rebuilt, first);
        EXPECT_EQ(stop(rebuilt), std::pair(160.0f, c.rebuilt * c.rebuilt));
    }
}

TEST_F(SoldierPlans, FollowingKeepsFourRadiiAndTheTargetsOwnAndRebuildsOnlyWhenItMovedFartherInSpace) {
    struct Case {
        float radius, minimum;
    };
    lastMobile->maxSpeed = 2.5f;
    soldier.mRadius = 1.0f;
    Body target;
    target.mRadius = 3.0f;
    place(target, Pos3(120.0f, 0.0f, 120.0f));
    const unsigned handle = give(target);
    for (const Case& c : {Case{2.0f, 7.0f}, Case{10.0f, 10.0f}}) {
        place(target, Pos3(120.0f, 0.0f, 120.0f));
        bot->setWaypoints(new ai::WPCloseTo(handle, c.radius));
        ai::BotScript* first = plan();
        ASSERT_EQ(plan(), first);
        for (float up : {10.0f, 10.01f}) {
            place(target, Pos3(120.0f, up, 120.0f));
            bot->getWaypoints()->setGoalChanged(true);
            ai::BotScript* next = plan();
            EXPECT_EQ(next == first, up == 10.0f) << up;
            first = next;
        }
        auto* follow = move<ai::BAPAMoveToObjectFinding>(first);
        ASSERT_NE(follow, nullptr);
        EXPECT_EQ(dynamic_cast<ai::BAPIWMoveTo*>(first)->getTargetPos().y, 10.01f);
        EXPECT_EQ(follow->getObject(), handle);
        EXPECT_EQ(follow->getMinDistance(), c.minimum);
        EXPECT_EQ(follow->getRadius(), 0.0f);
        EXPECT_NE(dynamic_cast<ai::BAPConFalse*>(follow->getBreakCondition()), nullptr);
        auto* repath = dynamic_cast<ai::BAPConObjectMoved*>(follow->getReplanCondition());
        ASSERT_NE(repath, nullptr);
        EXPECT_EQ(repath->getDistanceSquared(), 49.0f);
    }
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(SoldierPlans, WhatEachReportLeavesOfTheRunningPlan) {
    const Pos3 goal(130.0f, 0.0f, 140.0f);
    struct Case {
        const char* name;
        std::function<ai::WaypointList*()> list;
        const char* report;
        bool keepsRunningPlan;  // on the update path
    };
    const Case cases[] = {
        {"lost target", [] { return new ai::WPCloseTo(0x7777u, 2.0f); }, "\nSTREAM_DEBUG: No target to follow.", false},
        {"no goal", [] { return new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{}, -1); },
         "\nSTREAM_DEBUG: Unable to extract coordinate.", true},
        {"aircraft list",
         [goal] { return new ai::WPAltitudeMoveTo(3.0f, 1.0f, 1.0f, 1, std::list<Pos3>{goal}); },
         "\nSTREAM_DEBUG: Unknown waypoint.", false},
        {"waypoint error",
         [goal] {
             auto* list = new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1);
             list->setWayPointError(true);
             return list;
         },
         "", true},
    };
    for (const Case& c : cases) {
        // The new-plan path: no plan, the report.
        if (ai::BotScript* left = bot->getPlan()) left->destroyByOwner(&generator);
        bot->setPlan(nullptr);
        bot->setWaypoints(c.list());
        size_t from = capture.output().size();
        EXPECT_EQ(plan(), nullptr) << c.name;
        EXPECT_EQ(capture.output().substr(from), c.report) << c.name;
        // The update path, with a running walk whose list then changes.
        ai::BotScript* running = moveTo(goal);
        ASSERT_NE(running, nullptr);
        bot->setWaypoints(c.list());
        bot->getWaypoints()->setGoalChanged(true);
        from = capture.output().size();
        ai::BotScript* answer = generator.createPlan(bot.get());
        EXPECT_EQ(capture.output().substr(from), c.report) << c.name;
        EXPECT_EQ(bot->getPlan() == running, c.keepsRunningPlan) << c.name;
        EXPECT_EQ(answer, std::string(c.name) == "waypoint error" ? running : nullptr) << c.name;
        // Only the update path clears the flag, and not for an error.
        EXPECT_EQ(bot->getWaypoints()->getGoalChanged(), std::string(c.name) == "waypoint error") << c.name;
    }
    EXPECT_EQ(capture.expressions(), "");
}


// ---- the move-to ratings ---------------------------------------------------------------------------

// A side's commander as the behaviours reach it through the AI.
class CommanderOnly final : public ai::IAIMain {
public:
    ai::SAI* getSAI(int) const override { return commander; }
    void updateAIObject(ai::IAIObject*) override {}
    ai::SAI* commander = nullptr;
};

TEST_F(SoldierPlans, TheMoveToRatingIsTheListsScaledByTheRadiosGoHoldAndWaitOrders) {
    ASSERT_NE(ai::AIRadio::m_instance, nullptr);  // the settings' radio
    ai::AIRadio& radio = *ai::AIRadio::m_instance;
    auto* own = new ai::BBPGotoWaypointSoldier(1);
    ai::BBMoveTo moveTo(1, 0, own, {}, nullptr, nullptr);
    const Pos3 goal(600.0f, 0.0f, 100.0f);
    ai::WPMoveTo twin(3.0f, 1, std::list<Pos3>{goal}, -1);
    const float u = twin.getUrgency(soldier.getAbsolutePosition(), bot.get());
    ASSERT_EQ(u, 1.0f);  // a far goal
    struct Case {
        const char* name;
        int message;  // -1: none
        float factor;
    };
    const Case cases[] = {{"none", -1, 1.0f},
                          {"go", vosk::qv::menu::RMLocalGo, 2.0f},
                          {"hold", vosk::qv::menu::RMLocalHoldPosition, 0.0f},
                          {"wait", vosk::qv::menu::RMLocalWait, 0.0f}};
    for (const Case& c : cases) {
        radio.reset();
        bot->setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1));
        ASSERT_EQ(moveTo.calculateUrgency(bot.get(), true, 0.5f), 0.5f * u) << c.name;
        ASSERT_TRUE(own->isInitiated(bot.get()));
        if (c.message >= 0) {
            const auto message = vosk::qv::menu::RadioMessage(c.message);
            radio.subscribeToMessage(message, 1.0f, 1.0f);
            radio.receiveBroadCast(message, int(bot->getBotId()));
            ASSERT_EQ(radio.getMessageStrength(message, int(bot->getBotId())), 1.0f);
        }
        const float before = bot->getMoveInclinationSum();
        const float rated = moveTo.calculateUrgency(bot.get(), true, 0.5f);
        EXPECT_EQ(rated, 0.5f * u * c.factor) << c.name;
        EXPECT_EQ(moveTo.getUrgency(bot.get()), rated) << c.name;
        EXPECT_EQ(own->isInitiated(bot.get()), rated > 0.0f) << c.name;
        // The flag is the list's while rated, else whether the bot was following the list.
        EXPECT_TRUE(moveTo.hasChangedTarget(bot.get())) << c.name;
        EXPECT_EQ(bot->getMoveInclinationSum() - before, rated) << c.name;
        // A short update keeps the rating only while the generator is initiated, and adds it.
        EXPECT_EQ(moveTo.calculateUrgency(bot.get(), false, 0.5f), rated) << c.name;
        EXPECT_FALSE(moveTo.hasChangedTarget(bot.get())) << c.name;
        EXPECT_EQ(bot->getMoveInclinationSum() - before, 2.0f * rated) << c.name;
    }
    // Equipment the handle does not find rates 0 and lets the generator go.
    radio.reset();
    ASSERT_GT(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    bot->setCurrentEquipment(0x7777u);
    EXPECT_EQ(moveTo.calculateUrgency(bot.get(), true, 1.0f), 0.0f);
    EXPECT_FALSE(own->isInitiated(bot.get()));
}

TEST_F(SoldierPlans, TheFixedMoveToFeedsTheWishToMoveAndShrinksWhileTheBotStandsWhereItWasOrdered) {
    ai::BBMoveToFixed fixed(2, 0);
    bot->setWaypoints(new ai::WPMoveTo(3.0f, 1, std::list<Pos3>{Pos3(600.0f, 0.0f, 100.0f)}, -1));
    // No commander (no AI, then an AI without one): the bot counts as ordered away and the list
    // rates it.
    EXPECT_EQ(fixed.calculateUrgency(bot.get(), true, 0.8f), 0.0f);
    EXPECT_EQ(fixed.getFixedUrgency(bot.get()), 0.8f);
    CommanderOnly main;
    EXPECT_EQ(fixed.calculateUrgency(bot.get(), true, 0.8f), 0.0f);
    EXPECT_EQ(fixed.getFixedUrgency(bot.get()), 0.8f);
    // At its ordered position the stored value is only scaled.
    ai::SAI commander(bot->getSide(), 4, 4, vosk::zarn::Vec2(0.0f, 0.0f), vosk::zarn::Vec2(1.0f, 1.0f));
    commander.setBotPositions(int(bot->getBotId()), 5, 5);
    main.commander = &commander;
    for (float expected : {0.4f, 0.2f, 0.1f}) {
        const float before = bot->getMoveInclinationSum();
        EXPECT_EQ(fixed.calculateUrgency(bot.get(), true, 0.5f), 0.0f);
        EXPECT_EQ(fixed.getFixedUrgency(bot.get()), expected);
        EXPECT_NEAR(bot->getMoveInclinationSum() - before, expected, 1e-6f);
        EXPECT_EQ(fixed.getUrgency(bot.get()), 0.0f);
    }
    const float before = bot->getMoveInclinationSum();
    EXPECT_EQ(fixed.calculateUrgency(bot.get(), false, 0.5f), 0.0f);
    EXPECT_NEAR(bot->getMoveInclinationSum() - before, 0.1f, 1e-6f);
    // Ordered elsewhere: rated from the list again.
    commander.setBotPositions(int(bot->getBotId()), 6, 5);
    fixed.calculateUrgency(bot.get(), true, 1.0f);
    EXPECT_EQ(fixed.getFixedUrgency(bot.get()), 1.0f);
    EXPECT_EQ(commander.getBotOrderedPos(99), -44);
    EXPECT_EQ(commander.getBotCurrentPos(99), -22);
}

}  // namespace

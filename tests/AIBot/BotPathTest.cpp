// A bot's path following in a small world: the searches, the points reached and the end, starting a
// route and taking one up again, and the point to steer at (the fixture: BotPathFixture.h).
#include <gtest/gtest.h>

#include "BotPathFixture.h"

namespace bot_path_test {

// ---- the searches ---------------------------------------------------------------------------------

TEST_F(BotPaths, InOneStrategicAreaTheOnlyLegRunsToTheGoalWithItsRadius) {
    // Starting a route does no searching: it stores the goal, puts the bot's own cell in as the
    // first local point and leaves the record in the strategic state.
    ASSERT_TRUE(bot->initPathfinding(Pos3(160.0f, 0.0f, 100.0f), ai::PCPrimary, 2.5f));
    Path& path = bot->getPath(0);
    EXPECT_EQ(path.mState, Path::PSStrategic);
    EXPECT_EQ(points(path.mLocal), "100/100 ");
    EXPECT_EQ(path.mEncodedGoal.getY(), 7);
    // Each update moves the record on by one stage. Start and goal share an area, so the strategic
    // stage passes without a search and the next update searches the leg.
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
    // The start appears twice: once from starting the route and once from the leg, which begins
    // with its own start.
    EXPECT_EQ(points(path.mLocal), "100/100 100/100 160/100 ");
    EXPECT_TRUE(service.held.empty());
    EXPECT_EQ(bot->getAStarHandle(), -1);
    // Complete: nothing more to search.
    EXPECT_TRUE(update());
    EXPECT_EQ(service.local.size(), 1u);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BotPaths, StrategicRoutesLoseTheStartsPointAndALoneGoalPoint) {
    // Different areas force a strategic search before the first leg.
    service.sameArea = false;
    struct Case {
        std::vector<MapPos> found;
        std::string left;
    };
    // Case one: the start is dropped, which leaves 300/100 alone, and a lone goal point is dropped
    // too. Case two: 200/100 and 300/100 remain once the start is gone. Case three holds just the
    // start, so nothing remains.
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
        // Each case must plan from scratch and not meet the record of the case before it.
        bot->resetPathfinding();
    }
    // With strategic points left the leg heads for the next one, ending 11 to 25 short of it.
    service.smoothing = 10;
    // Three legs follow. Before the last one the buffer holds five points, the start and two from
    // each earlier leg, and a buffer as long as the smoothing stops searching. The default
    // smoothing of 5 would therefore hold the final leg back; 10 does not.
    service.strategicRoute = cases[1].found;
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_TRUE(update());
    // Drawing from a copy leaves the global generator where it is, so the bot's own draw in the
    // next update yields the same u. The copy has to be taken right before that update, with no
    // other draw in between.
    vosk::zarn::Random peek = vosk::zarn::Rand;
    const float u = peek.getUniform();
    EXPECT_TRUE(update());
    Path& path = bot->getPath(0);
    EXPECT_TRUE(same(service.local.back().to, MapPos(200, 0, 100)));
    // For u = 0.5 the radius is 10 + 7 + 1 = 18.
    EXPECT_FLOAT_EQ(service.local.back().radius, 10.0f + 14.0f * u + 1.0f);
    EXPECT_EQ(path.mState, Path::PSLocal);
    EXPECT_NE(path.mFlags & Path::PFPassedStrategic, 0u);
    // The point now being headed for leaves the strategic list but is remembered, so that the leg
    // can be planned again if the obstacles change.
    EXPECT_TRUE(same(path.mLastStrategicPos, MapPos(200, 7, 100)));
    EXPECT_EQ(points(path.mStrategic), "300/100 ");
    // The goal's own strategic point is a leg of its own; the final leg goes to the goal, exactly.
    EXPECT_TRUE(update());
    EXPECT_TRUE(same(service.local.back().to, MapPos(300, 0, 100)));
    EXPECT_GE(service.local.back().radius, 11.0f);
    // An empty strategic list does not complete the route: this leg may stop 11 or more short, so
    // one more leg with the goal's own radius has to follow.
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
    // The rock's centre is 30 to the side of the straight line from 100/100 to 200/100, so its
    // circle of 30 just reaches that line.
    place(rock, Pos3(150.0f, 0.0f, 130.0f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(rock)));
    ASSERT_EQ(bot->getAvoidObstacles().size(), 1u);
    EXPECT_FLOAT_EQ(bot->getAvoidObstacles().front().second, 30.0f);  // the rock's and the bot's radii
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    // The first update does the strategic search, the second the leg.
    EXPECT_TRUE(update());
    EXPECT_TRUE(update());
    // The circle's 30 plus 1. The random part seen in the case above stays between 10 and 24,
    // below 30, so the result does not depend on the draw.
    EXPECT_FLOAT_EQ(service.local.back().radius, 31.0f);
    EXPECT_TRUE(service.local.back().avoiding);
}

TEST_F(BotPaths, AFullBufferSearchesNothing) {
    // The limit is the smoothing: three points held against a smoothing of 3 make the buffer full.
    service.smoothing = 3;
    route(0, {MapPos(100, 0, 100), MapPos(110, 0, 100), MapPos(120, 0, 100)}, Path::PSLocal);
    EXPECT_TRUE(update());
    // A full buffer counts as success. Neither flag is set, and the local state is kept so that a
    // later call goes on from here.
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
    // With no handles to give, every request for a search resource is refused.
    service.resources = 0;
    service.strategicRoute = {MapPos(100, 7, 100), MapPos(300, 7, 100)};
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    // Each turn refuses one stage twice, then lets it pass, which moves the record to the state
    // the next turn expects.
    for (Path::PathState state : {Path::PSStrategic, Path::PSLocal}) {
        EXPECT_TRUE(update());
        EXPECT_TRUE(noResource);
        EXPECT_FALSE(notFinished);
        EXPECT_EQ(bot->getPath(0).mState, state);
        // Without a flag to set the call still works.
        bool unfinished = true;
        // The flag starts out true, so reading false afterwards shows that the call cleared it.
        EXPECT_TRUE(bot->updatePathfinding(1.0, unfinished, nullptr));
        EXPECT_FALSE(unfinished);
        service.resources = 1;
        EXPECT_TRUE(update());
        EXPECT_FALSE(noResource);
        // The successful search has given its handle back, so taking the resource away makes the
        // next stage fail to get one as well.
        service.resources = 0;
    }
    EXPECT_EQ(bot->getPath(0).mState, Path::PSComplete);
    // Six calls in all, but just one search of each kind: a refused call does not reach the
    // search.
    EXPECT_EQ(service.strategic.size(), 1u);
    EXPECT_EQ(service.local.size(), 1u);
}

TEST_F(BotPaths, AnUnfinishedSearchKeepsItsResourceAndResumesAFailedOneEndsTheRoute) {
    service.sameArea = false;
    service.unfinished = true;
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_TRUE(update());
    EXPECT_TRUE(notFinished);
    // Handle 0 stays with the bot between calls, which is what allows the next call to resume.
    EXPECT_EQ(bot->getAStarHandle(), 0);
    EXPECT_TRUE(update());
    ASSERT_EQ(service.strategic.size(), 2u);
    EXPECT_FALSE(service.strategic[0].resume);
    EXPECT_TRUE(service.strategic[1].resume);
    // Another cache abandons the search; the record starts it afresh when it is active again.
    bot->setActiveCache(ai::PCSecondary);
    EXPECT_EQ(bot->getAStarHandle(), -1);
    EXPECT_TRUE(service.held.empty());
    // The stage survives losing the handle, so the work is repeated and not skipped.
    EXPECT_EQ(bot->getPath(0).mState, Path::PSStrategic);
    bot->setActiveCache(ai::PCPrimary);
    EXPECT_TRUE(update());
    // The old handle was released, so there is nothing to resume and the search begins anew.
    EXPECT_FALSE(service.strategic[2].resume);
    // Failures: the route is gone and the resource given back.
    service.unfinished = false;
    service.succeed = false;
    // The resumed search now fails, which ends the route instead of leaving it to be retried.
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getPath(0).mState, Path::PSNone);
    EXPECT_TRUE(service.held.empty());
    // Without a route the update returns false and logs nothing, so the output below holds just
    // two lines.
    EXPECT_FALSE(update());
    // A single point is below the smoothing of 5, so the leg is really searched and its failure is
    // reached.
    route(0, {MapPos(100, 0, 100)}, Path::PSLocal);
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getPath(0).mState, Path::PSNone);
    EXPECT_TRUE(service.held.empty());
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: Strategic search failed\nSTREAM_DEBUG: Local search really failed");
    EXPECT_EQ(service.invalidReleases, 0);
}

// ---- the points reached and the end -----------------------------------------------------------------

TEST_F(BotPaths, TheEndIsReachedOnlyOnTheLastPointOfACompleteRouteWhileNotBlocked) {
    // The fixture has placed the soldier at 100/100, on this point.
    route(0, {MapPos(100, 0, 100)});
    EXPECT_TRUE(bot->reachedEndOfPath());
    bot->getPath(0).mFlags |= Path::PFBlocked;
    EXPECT_FALSE(bot->reachedEndOfPath());
    // Filling the record again does not clear its flags, so the blocked flag must be removed by
    // hand.
    bot->getPath(0).mFlags = 0;
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    EXPECT_FALSE(bot->reachedEndOfPath());
    // A route still in the local state may gain more points, so its last point is not yet the end.
    route(0, {MapPos(100, 0, 100)}, Path::PSLocal);
    EXPECT_FALSE(bot->reachedEndOfPath());
}

TEST_F(BotPaths, PassedPointsAreDroppedButTheActiveRouteKeepsTheFirstItSteersAt) {
    // The bot is 3 past the first point on its way to the second: passed, not reached.
    place(soldier, Pos3(103.0f, 0.0f, 100.0f));
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    // The same points in an inactive record, which the bot is not steering by, for comparison.
    route(1, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    EXPECT_TRUE(bot->updatePath());
    EXPECT_EQ(points(bot->getPath(0).mLocal), "100/100 120/100 ");
    EXPECT_EQ(points(bot->getPath(1).mLocal), "120/100 ");
    // Steering at the second point, the active route drops the first too.
    bot->getPath(0).mAimingPos = 1;
    // Dropping the front shifts the list, so the aiming index goes from 1 to 0 and still names
    // 120/100.
    EXPECT_TRUE(bot->updatePath());
    EXPECT_EQ(points(bot->getPath(0).mLocal), "120/100 ");
    EXPECT_EQ(bot->getPath(0).mAimingPos, 0);
    // Standing on the last point drops nothing.
    place(soldier, Pos3(120.2f, 0.0f, 100.0f));
    // The last point stays although the bot is 0.2 from it; the test for the end of the route
    // relies on it being there.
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
    // The expected values are 0.99 times the radius, with the radius taken as at least 0.5: 3.0
    // gives 2.97, while 0.2 and 0.0 both give 0.495.
    for (const Case c : {Case{0.2f, 0.495f}, Case{0.0f, 0.495f}, Case{3.0f, 2.97f}}) {
        soldier.mRadius = c.radius;
        route(0, {MapPos(100, 0, 100)});
        // The distance is read after this call has run with the new radius; its result does not
        // matter here.
        bot->updatePath();
        EXPECT_FLOAT_EQ(bot->getMaxPathPosRemovalDistance(), c.removal) << c.radius;
    }
}

TEST_F(BotPaths, AResetForgetsEveryRoute) {
    service.unfinished = true;
    service.sameArea = false;
    // Gives the reset a running search and a cache other than the primary one to undo, besides the
    // two finished routes below.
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
    // With no route left an update has nothing to work on and fails.
    EXPECT_FALSE(update());
    // -1 means there is no position at all, as opposed to 0 for the first point.
    EXPECT_EQ(bot->getLocalPathPosition(), -1);
    EXPECT_EQ(bot->getStrategicPathPosition(), -1);
}

TEST_F(BotPaths, TheAvoidanceRouteHandsBackToTheCacheItOverrode) {
    bot->setActiveCache(ai::PCSecondary);
    bot->setActiveCache(ai::PCAvoid);
    bot->setActiveCache(ai::PCAvoid);  // still remembers the secondary cache
    // Record 3 holds the avoidance route. It is complete, and its one point is where the soldier
    // stands, so it has nothing left to do.
    route(3, {MapPos(100, 0, 100)});
    EXPECT_TRUE(update());
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCSecondary);
    // An avoidance route that is gone hands back too, leaving the other route without one.
    route(1, {MapPos(100, 0, 100)});
    bot->setActiveCache(ai::PCAvoid);
    bot->getPath(3).mState = Path::PSNone;
    // The result is false, and the secondary record loses its complete route too, so the caller
    // has to start a new one.
    EXPECT_FALSE(update());
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCSecondary);
    EXPECT_EQ(bot->getPath(1).mState, Path::PSNone);
    // Each reported assertion is listed as its expression, a bar, its message and a semicolon. The
    // messages are empty here.
    EXPECT_EQ(capture.expressions(), "false|;false|;false|;");
}

TEST_F(BotPaths, AccessorsReportIndexesOutsideTheirListsAndTheRetiredHeadingsAnswerZero) {
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 110)});
    EXPECT_EQ(bot->getLocalPathCoord(1).getZ(), 110);
    // An index one past the end is reported and answered with a zero position. The strategic list
    // is empty, so there even index 0 is outside.
    EXPECT_EQ(bot->getLocalPathCoord(2).getX(), 0);
    EXPECT_EQ(bot->getStrategicPathCoord(0).getX(), 0);
    // The flags start out different, so a call that wrote the same value to both would show up
    // below.
    bool found = false, second = true;
    const Pos3& a = bot->getFirstHeading(Pos3(1.0f, 2.0f, 3.0f), found);
    const Pos3& b = bot->getSecondHeading(Pos3(), Pos2(), Pos2(), found, second);
    // Both calls return a reference to one shared zero vector, so the addresses are equal.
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
    // The secondary object cache is asked for, but the active cache reads as the primary one
    // because both map to record 2.
    ASSERT_TRUE(bot->initPathfinding(Pos3(300.0f, 0.0f, 100.0f), ai::PCObjectSecondary, 0.0f));
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCObjectPrimary);
    EXPECT_TRUE(update());
    EXPECT_EQ(bot->getAStarHandle(), 0);
    // The other object cache for a goal of the same area takes the search up where it is.
    service.sameArea = true;
    // The record holds no more than its start point, so a new goal in the same area replaces
    // position and radius in place. The handle stays held and no second strategic search is made.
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
    // A refused request leaves the active cache as it was.
    EXPECT_EQ(bot->getCurrentPathCacheUsed(), ai::PCObjectPrimary);
}

TEST_F(BotPaths, ACompleteRouteIsTakenUpWithinEightOfItsFirstPointOverAFreeLine) {
    struct Case {
        float x;
        bool wall, obstaclesChanged, reused;
    };
    const Case cases[] = {{108.0f, false, false, true},    // exactly 8 away
                          {108.01f, false, false, false},  // just beyond
                          {108.0f, true, false, false},    // a wall between
                          {100.0f, false, true, false}};   // the obstacles changed
    for (const Case& c : cases) {
        bot->resetPathfinding();
        // Walls belong to the service, so resetting the bot does not remove those of an earlier
        // case.
        service.walls.clear();
        if (c.wall) service.wallAtX(104, 90, 110);
        route(0, {MapPos(100, 0, 100), MapPos(200, 0, 100)});
        // Starting at 1 makes the return to 0 visible, both for a route taken up and for a new
        // one.
        bot->getPath(0).mAimingPos = 1;
        if (c.obstaclesChanged) bot->getPath(0).mFlags |= Path::PFObstaclesChanged;
        place(soldier, Pos3(c.x, 0.0f, 100.0f));
        const int traces = service.traces;
        ASSERT_TRUE(bot->initPathfinding(Pos3(200.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f)) << c.x;
        const Path& path = bot->getPath(0);
        EXPECT_EQ(path.mState, c.reused ? Path::PSComplete : Path::PSStrategic) << c.x;
        // A route taken up keeps both its points; a new one holds just the start.
        EXPECT_EQ(path.mLocal.size(), c.reused ? 2u : 1u) << c.x;
        EXPECT_EQ(path.mAimingPos, 0) << c.x;
        // The line is traced only for a first point within reach.
        EXPECT_EQ(service.traces - traces, c.reused || c.wall ? 1 : 0) << c.x;
    }
    // Another goal, even of the same area, needs a new route once local points exist.
    route(0, {MapPos(100, 0, 100), MapPos(200, 0, 100)});
    place(soldier, Pos3(100.0f, 0.0f, 100.0f));
    // The goal moves from 200/100 to 200/150. The areas still count as the same, but that alone is
    // not enough.
    ASSERT_TRUE(bot->initPathfinding(Pos3(200.0f, 0.0f, 150.0f), ai::PCPrimary, 0.0f));
    EXPECT_EQ(bot->getPath(0).mState, Path::PSStrategic);
}

TEST_F(BotPaths, GoalsAndStartsOffTheMapStartNoRoute) {
    route(0, {MapPos(100, 0, 100)});
    // 2000 lies beyond the last cell, 1023. The request fails before the existing record is
    // touched and logs nothing.
    EXPECT_FALSE(bot->initPathfinding(Pos3(2000.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    EXPECT_EQ(bot->getPath(0).mState, Path::PSComplete);
    soldier.setName("Rifleman");
    place(soldier, Pos3(-5.5f, 1.25f, 3.0f));
    // The message is logged at both levels, but the assertion demands a debug level of 0 and so
    // fails at level 2 alone. Hence two lines of output and one captured assertion.
    for (unsigned level : {0u, 2u}) {
        service.debugLevel = level;
        EXPECT_FALSE(bot->initPathfinding(Pos3(200.0f, 0.0f, 100.0f), ai::PCPrimary, 0.0f));
    }
    const std::string line =
        "Bot:  with object Rifleman(Template) is spawn on a invalid pathfinding position -5.5/1.25/3";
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
    // Starts out true, so the false expected below must have been written by the call.
    bool end = true;
    MapPos at;
    struct Case {
        unsigned smoothing;
        bool wall;
        int aim;
    };
    // The last index considered is the smoothing minus one: 2 allows index 1 and 1 allows index 0,
    // while 5 reaches past the end and stops at the last point, 3. With the wall, the line to
    // 110/120 crosses x = 104 at z = 108, inside 107 to 115, and is blocked. The line to 110/110
    // crosses it at z = 104 and is free, so index 2 is chosen.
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
    // Taking the first point this way does not count as being blocked.
    EXPECT_EQ(bot->getPath(0).mFlags & Path::PFBlocked, 0u);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(BotPaths, ABotThatSeesNoPointIsBlockedAndTriesAtMost32) {
    // Fifty-one points in a row beyond a wall that hides every one of them.
    route(0, {MapPos(100, 0, 130)});
    Path& path = bot->getPath(0);
    for (int i = 1; i <= 50; ++i) path.mLocal.emplace_back(100 + 2 * i, 0, 130);
    // Larger than the 51 points, so the limit on the traces below is not the smoothing's doing.
    service.smoothing = 100;
    // Lines from 100/100 to points at z = 130 cross z = 110 between x = 100 and about 133, well
    // inside this wall.
    for (int x = 90; x <= 220; ++x) service.walls.insert({x, 110});
    bool end = true;
    MapPos at;
    const int traces = service.traces;
    // Being blocked is not a failure: the call still returns a point, the first one, and records
    // the trouble in the flag and the counters.
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(service.traces - traces, 32);
    EXPECT_EQ(bot->getLocalPathPosition(), 0);
    EXPECT_NE(path.mFlags & Path::PFBlocked, 0u);
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 1u);
    EXPECT_EQ(bot->getObstructionDetection().obstructionCount, 1u);
    // A bot whose search is still running is not counted.
    bot->setAStarHandle(0);
    // The service must know the handle as handed out, or a later release would count as invalid.
    service.held.insert(0);
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 1u);
    // The flag set by the previous call is cleared again, although the bot still sees no point.
    EXPECT_EQ(path.mFlags & Path::PFBlocked, 0u);
}

TEST_F(BotPaths, SmoothingZeroIsReportedAndCountsTheBotAsBlocked) {
    service.smoothing = 0;
    route(0, {MapPos(100, 0, 100), MapPos(120, 0, 100)});
    bool end = true;
    MapPos at;
    // The last index to consider would be 0 - 1 = -1, which the assertion reports. The call still
    // answers with the first point.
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
    // On the line to 100/140, with a circle of 2 + 0.6 = 2.6, so index 2 is hidden while index 1,
    // at 100/101, lies well before the circle.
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
    // The circle of 2.6 around x = 103 ends at 100.4, so the line along x = 100 passes it by 0.4.
    place(stone, Pos3(103.0f, 0.0f, 120.0f));
    bot->setChangeTarget(onLine);
    ASSERT_TRUE(bot->addPotentialObstacle(give(stone)));
    // The change of target takes effect on the set here. The route is complete, so a budget of
    // zero is enough and nothing is searched.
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
    // Far from the route on purpose: adding any obstacle to the set marks the records, whether or
    // not it is in the way.
    place(rock, Pos3(300.0f, 0.0f, 300.0f));
    place(soldier, Pos3(101.7f, 0.0f, 99.2f));
    ASSERT_TRUE(bot->addPotentialObstacle(give(rock)));
    EXPECT_NE(bot->getPath(0).mFlags & Path::PFObstaclesChanged, 0u);
    EXPECT_NE(bot->getPath(2).mFlags & Path::PFObstaclesChanged, 0u);
    // The avoidance record is left out of the marking.
    EXPECT_EQ(bot->getPath(3).mFlags & Path::PFObstaclesChanged, 0u);
    // Pretends that a search is running, so that the re-planning has one to abandon.
    bot->setAStarHandle(0);
    service.held.insert(0);
    bool end = true;
    MapPos at;
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    const Path& path = bot->getPath(0);
    EXPECT_EQ(path.mState, Path::PSLocal);
    // The old points are gone and the route begins again from the bot's present cell, with
    // 101.7/99.2 cut down to 101/99. The state goes back from complete to local, so the leg is
    // searched again.
    EXPECT_EQ(points(path.mLocal), "101/99 ");
    EXPECT_EQ(path.mFlags & Path::PFObstaclesChanged, 0u);
    EXPECT_TRUE(service.held.empty());
    // The legs in progress head for the strategic point of the leg again.
    route(0, {MapPos(100, 0, 100), MapPos(150, 0, 100)}, Path::PSLocal);
    // Set after filling the record and assigned whole, so no flag from the steps before remains.
    bot->getPath(0).mFlags = Path::PFPassedStrategic | Path::PFObstaclesChanged;
    bot->getPath(0).mLastStrategicPos = MapPos(200, 7, 100);
    bot->getPath(0).mStrategic = {MapPos(300, 7, 100)};
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    // The leg towards 200/100 was thrown away, so that point returns to the front, ahead of
    // 300/100. Without it the new leg would skip straight to the next point.
    EXPECT_EQ(points(bot->getPath(0).mStrategic), "200/100 300/100 ");
}

TEST_F(BotPaths, ABotRestingByItsGoalIsBlockedAfter151CallsAndGivesUpAfter401) {
    // The soldier already stands on the only point, so it is at the end from the first call and,
    // at rest, makes no progress.
    route(0, {MapPos(100, 0, 100)});
    bot->updatePath();
    bool end = false;
    MapPos at;
    for (int call = 1; call <= 150; ++call) ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at)) << call;
    EXPECT_TRUE(end);
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    // The 151st call sets the blocked flag, and a blocked bot does not count as having reached the
    // end, so end turns false although the bot has not moved.
    EXPECT_FALSE(end);
    EXPECT_NE(bot->getPath(0).mFlags & Path::PFBlocked, 0u);
    // Moving and turning, it makes progress: the counters start again.
    motion.setPositionalSpeed(Vec3(2.0f, 0.0f, 0.0f));
    motion.setRotationalSpeed(Vec3(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_TRUE(end);
    // The restart matters for the count below, which begins at zero and not at 151.
    EXPECT_EQ(bot->getObstructionDetection().pathStuckCount, 0u);
    // At this speed the calls count as being stuck again, even though the bot is still turning.
    motion.setPositionalSpeed(Vec3(0.5f, 0.0f, 0.0f));
    for (int call = 1; call <= 400; ++call) ASSERT_TRUE(bot->getNewIntermediatePathPos(end, at)) << call;
    // The 401st call since the restart drops the route and returns false. The record is then
    // empty, so the call after it fails as well.
    EXPECT_FALSE(bot->getNewIntermediatePathPos(end, at));
    EXPECT_EQ(bot->getPath(0).mState, Path::PSNone);
    EXPECT_EQ(bot->getObstructionDetection().obstructionCount, 401u);
    EXPECT_FALSE(bot->getNewIntermediatePathPos(end, at));
}

}  // namespace bot_path_test

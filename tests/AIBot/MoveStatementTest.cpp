// The ground move statements with a soldier, a bot whose path following the test answers, an
// object to go to and a path-finding service whose map the test walls off.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace {

namespace ai = vosk::qv::ai;
using ai::MapPos;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;

// A map of 1 x 1 cells where the cells in `walls` are closed; strategic positions as the test
// lists them. Box requests are recorded.
class OpenMap final : public ai::IAIPathfinding {
public:
    bool reset() override { return true; }
    // Hands out no search of its own. The searches these tests count are the ones recorded by the
    // bot below.
    bool requireAStar(int&) override { return false; }
    void releaseAStar(int& handle) override { handle = -1; }
    // The edge of 1024 matches the 10 bits for x and z that the fixture gives map positions. The
    // vehicle is ignored, so a wall is closed to each of them.
    bool isValidPosition(int, int x, int z, unsigned) const override {
        return x >= 0 && z >= 0 && x < 1024 && z < 1024 && walls.count({x, z}) == 0;
    }
    bool getBox(int vehicle, const Pos2& a, const Pos2& b, Pos2& c1, Pos2& c2, Pos2& third) const override {
        // Recorded before the answer is made up. The corners are the two points widened by 3 and
        // 4, numbers that let a test recognise them: for (7.5, -3) twice they are (4.5, -7) and
        // (10.5, 1).
        boxes.push_back({vehicle, a, b});
        c1 = Pos2(a.x - 3, a.y - 4);
        c2 = Pos2(b.x + 3, b.y + 4);
        third = a;
        return true;
    }
    bool getNearStrategicPosition(int, const MapPos&, MapPos& near) const override {
        // Without a position the output is left as it was, so the caller has to go by the return
        // value.
        if (!hasNear) return false;
        near = nearPosition;
        return true;
    }
    bool getStrategicPositionsWithInRadius(int, const MapPos&, float, std::vector<MapPos>& out) const override {
        // Adds the whole list whatever centre and radius were asked for. Which positions are then
        // dropped is therefore the doing of the move under test.
        out.insert(out.end(), strategic.begin(), strategic.end());
        return true;
    }
    // Both ends are included, so wall(100, 140, 100, 140) closes exactly one cell.
    void wall(int x0, int z0, int x1, int z1) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) walls.insert({x, z});
    }

    struct Box {
        int vehicle;
        Pos2 a, b;
    };
    // Mutable because getBox is const in the interface and still has to record.
    mutable std::vector<Box> boxes;
    std::set<std::pair<int, int>> walls;
    bool hasNear = false;
    MapPos nearPosition;
    std::vector<MapPos> strategic;
};

// A bot whose path following answers as the test sets it, recording the searches asked of it.
class AnsweringBot final : public ai::BotMain {
public:
    AnsweringBot()
        : BotMain(new ai::AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory(), nullptr,
                  1, nullptr, nullptr) {}
    struct Search {
        Pos3 goal;
        ai::PathCache cache;
        float radius;
    };
    bool initPathfinding(const Pos3& goal, ai::PathCache cache, float radius) override {
        // Recorded before the answer is given, so a refused search counts as well.
        searches.push_back({goal, cache, radius});
        return searchFound;
    }
    bool updatePath() override {
        ++steps;
        return stepResult;
    }
    bool getNewIntermediatePathPos(bool& end, MapPos& position) override {
        // Both outputs are filled even when the answer is false, so a move that reads them without
        // looking at the result would show a point it should not have.
        end = lastPoint;
        position = next;
        return hasNext;
    }
    // Differs from the 0.1 of a direct move, which lets the tests see that a finding move passes
    // on the bot's distance.
    float getMaxPathPosRemovalDistance() const override { return 0.75f; }
    bool reachedEndOfPath() const override { return atEnd; }
    const Pos2& getCurrDesiredGoalPos() const override { return desired; }

    std::vector<Search> searches;
    bool searchFound = true, stepResult = true, hasNext = true, lastPoint = false, atEnd = false;
    int steps = 0;
    // The point each fetch returns. On the ground plane it is (20, 30), since the y of a Pos2
    // holds the world's z.
    MapPos next{20, 0, 30};
    Pos2 desired{0.0f, 0.0f};
};

class MoveBody final : public standin::ObjectStandIn {
public:
    // Counts nothing: the bodies are members of the fixture and live exactly as long as it does,
    // whatever their users release.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

struct Moves : ::testing::Test {
    Moves() {
        ai::informationManager = &table;
        // 10 bits for x and z give cells 0 to 1023, and a scale of 1 makes cell numbers equal to
        // world coordinates. Set this before any position is converted, as the goals below are
        // stated on that footing.
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        soldier.mRadius = 0.6f;
        // The target's size limits the search radius of an object move: 2.0 * 1.1 = 2.2.
        target.mRadius = 2.0f;
        soldier.setAbsolutePosition(Pos3(100.0f, 0.0f, 100.0f));
        // 50 ahead of the soldier along z, and 3 up, so a test can tell whether the height of a
        // goal was kept.
        target.setAbsolutePosition(Pos3(100.0f, 3.0f, 150.0f));
        // Vehicle 4 for the soldier and 6 for the target: a box or search made for the wrong one
        // of the two can be told apart.
        bot.setCurrentEquipment(give(soldier, 4));
        object = give(target, 6);
    }
    ~Moves() override {
        // The AI objects go first, while the bodies and templates they were made from still exist,
        // and the global pointer is cleared last.
        for (ai::AIObject* o : objects) o->release();
        ai::informationManager = nullptr;
    }
    // The object's side-1 handle: a physical and mobile AI object of that path-finding vehicle.
    // A vehicle number below 0: no mobile part.
    unsigned give(MoveBody& body, int vehicle) {
        auto aiTemplate = std::make_shared<ai::AITemplate>("Template");
        aiTemplate->types = 1 << ai::ITSoldier;
        aiTemplate->basicTemp = 1.0f;
        aiTemplate->addPlugIn(std::make_shared<ai::AITemplatePhysical>());
        if (vehicle >= 0) {
            auto mobile = std::make_shared<ai::AITemplateMobile>();
            mobile->vehicleNumber = vehicle;
            aiTemplate->addPlugIn(mobile);
        }
        auto* aiObject = static_cast<ai::AIObject*>(aiTemplate->createObject(1, &body));
        // Links the body back to its AI object, so that the one can be found from the other in
        // both directions.
        body.mAIObjectComp = aiObject;
        objects.push_back(aiObject);
        // Keeps the template alive beyond this call; the object made from it is released in the
        // destructor.
        templates.push_back(aiTemplate);
        return aiObject->getInformation(1);
    }
    // The caller owns the result. The minimum distance comes first and the search radius last in
    // the constructor, and the whole search runs inside it, so set up the map and the bot before
    // calling this.
    ai::BAPAMoveToObjectFinding* toObject(float minDistance, float radius, ai::BAPCondition* replan = nullptr,
                                          bool cache = true) {
        return new ai::BAPAMoveToObjectFinding(&bot, object, minDistance, 4.0f, 2.0f, new ai::BAPConFalse, 0x30, 8,
                                               cache, replan, radius);
    }
    // Copies the point even when `valid` comes back false, so a move must return a readable point
    // in that case too.
    static Pos2 second(ai::BAPAMoveTo& move, bool& valid) { return *move.getSecondPoint(valid); }

    korrin_test::AssertCapture capture;
    OpenMap map;
    ai::InformationManager table;
    MoveBody soldier, target, still;
    std::vector<ai::AIObject*> objects;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    AnsweringBot bot;
    unsigned object = 0;
};

TEST_F(Moves, EveryMoveDrawsTheSharedGeneratorTwiceForItsFireThreshold) {
    // The shared generator is put at the start seed, where the default-built one below also
    // starts, so their states can be compared afterwards.
    vosk::zarn::Rand.setSeed(vosk::zarn::Random::StartSeed);
    vosk::zarn::Random expected;
    ai::BAPAMoveToDirect move(&bot, Pos3(1, 2, 3), 4, 2, new ai::BAPConFalse, 0, 1, false);
    EXPECT_FLOAT_EQ(expected.getUniform(), 0.40052795f);
    EXPECT_FLOAT_EQ(expected.getUniform(), 0.6135855f);
    // Equal states mean exactly two draws. One more or one fewer would shift the numbers of
    // everything that draws from the shared generator later.
    EXPECT_EQ(vosk::zarn::Rand.getState(), expected.getState());
    // The first factor is about 6.607 and the second 4.068, together 26.878. For draws between 0
    // and 1 the threshold runs from 1 to 90.
    EXPECT_NEAR(move.getFireObjectsThreshold(), (1 + 14 * 0.40052795f) * (1 + 5 * 0.6135855f), 1e-3f);
    EXPECT_NEAR(move.getFireObjectsThreshold(), 26.878f, 1e-3f);
    // The rest of the move defaults.
    EXPECT_EQ(move.getNormalPose(), ai::SPStanding);
    EXPECT_EQ(move.getIncommingFirePose(), ai::SPLying);
    EXPECT_EQ(move.getDangerPose(), ai::SPCrouching);
    EXPECT_EQ(move.getControlThreshold(), 0.0f);
    EXPECT_EQ(move.getTimeDuration(), 10.0f);
    EXPECT_EQ(move.getLastSpeed(), 0.0f);
    EXPECT_EQ(move.getLastDir()->x, 1.0f);
    EXPECT_EQ(move.getLastDir()->y, 0.0f);
    EXPECT_EQ(move.getStatus(), 0);
    // Each kind of move draws the same two.
    vosk::zarn::Random after = expected;
    // Advances a copy by two draws without using the values; the state of the shared generator
    // must then match it.
    after.getUniform();
    after.getUniform();
    ai::BAPAMoveToFinding walk(&bot, Pos3(1, 2, 3), 4, 2, new ai::BAPConFalse, 0, 1, true, 1);
    EXPECT_EQ(vosk::zarn::Rand.getState(), after.getState());
    after.getUniform();
    after.getUniform();
    delete toObject(5.0f, 5.0f);
    EXPECT_EQ(vosk::zarn::Rand.getState(), after.getState());
}

TEST_F(Moves, ADirectMoveHoldsItsTargetAndAsksForTheBoxAroundIt) {
    for (bool emergency : {false, true}) {
        // Built without a bot: a direct move starts no search, so it has nothing to ask one.
        ai::BAPAMoveToDirect move(nullptr, Pos3(7.5f, 2.0f, -3.0f), 4, 2, new ai::BAPConFalse, 0x11, 1, emergency);
        bool valid = false;
        const Pos2 p = second(move, valid);
        EXPECT_TRUE(valid);
        EXPECT_EQ(p.x, 7.5f);
        EXPECT_EQ(p.y, -3.0f);
        // The same pointer, not just equal values: a direct move has a single point.
        EXPECT_EQ(move.getFirstPoint(), move.getSecondPoint(valid));
        EXPECT_EQ(move.getMaxPointRemovalDistance(), 0.1f);
        EXPECT_FALSE(move.usesPathfinding());
        EXPECT_EQ(move.getIsEmergencyMove(), emergency);
        // There is no path to step along, so the update reports false although the point is valid.
        EXPECT_FALSE(move.update(&bot, 0));
        EXPECT_EQ(move.getControls(), 0x11u);
        // The height is missing from the two-dimensional point but is kept with the full
        // coordinate.
        EXPECT_EQ(move.getCoordinate()->y, 2.0f);
    }
    ai::BAPAMoveToDirect move(nullptr, Pos3(7.5f, 2.0f, -3.0f), 4, 2, new ai::BAPConFalse, 0, 1, false);
    Pos2 c1, c2;
    // Here the bot is needed, since the box is asked for with the vehicle of its body.
    EXPECT_EQ(move.getFirstPointAndBox(c1, c2, &bot), move.getFirstPoint());
    ASSERT_EQ(map.boxes.size(), 1u);
    EXPECT_EQ(map.boxes[0].vehicle, 4);  // the soldier's path-finding vehicle
    EXPECT_EQ(map.boxes[0].a.x, 7.5f);
    EXPECT_EQ(map.boxes[0].b.y, -3.0f);
    // The target serves as both ends of the box, so 7.5 - 3 = 4.5 is the one corner's x and -3 + 4
    // = 1 the other's y.
    EXPECT_EQ(c1.x, 4.5f);
    EXPECT_EQ(c2.y, 1.0f);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Moves, AFindingMoveStartsTheSearchAndTakesItsFirstPoint) {
    const struct {
        bool cache;
        float radius;
        ai::PathCache used;
        float stored;
        bool found, next, valid;
    } cases[] = {
        {true, 2.5f, ai::PCPrimary, 2.5f, true, true, true},
        {false, -2.5f, ai::PCSecondary, 2.5f, true, true, true},  // stored as its size, passed as given
        {true, 0.0f, ai::PCPrimary, 0.0f, false, true, false},    // no search, no point
        {true, 1.0f, ai::PCPrimary, 1.0f, true, false, false},    // no next point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        bot.searches.clear();
        // The answers are set before the move is built, because its constructor both starts the
        // search and fetches the first point.
        bot.searchFound = c.found;
        bot.hasNext = c.next;
        ai::BAPAMoveToFinding walk(&bot, Pos3(20, 1, 30), 4, 2, new ai::BAPConFalse, 0x3, 1, c.cache, c.radius);
        ASSERT_EQ(bot.searches.size(), 1u);
        EXPECT_EQ(bot.searches[0].cache, c.used);
        EXPECT_EQ(bot.searches[0].radius, c.radius);
        EXPECT_EQ(bot.searches[0].goal.y, 1.0f);
        EXPECT_EQ(walk.getRadius(), c.stored);
        // Starts opposite to the expected value, so the move has to write it in the valid and in
        // the invalid cases.
        bool valid = !c.valid;
        const Pos2 p = second(walk, valid);
        EXPECT_EQ(valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(p.x, 20.0f);
        }
        EXPECT_TRUE(walk.usesPathfinding());
        EXPECT_FALSE(walk.getIsEmergencyMove());
        EXPECT_EQ(walk.getMaxPointRemovalDistance(), 0.75f);
        // Filled with 9 so that the zeros below show the box being cleared; a finding move gives
        // no box around its first point.
        Pos2 c1(9, 9), c2(9, 9);
        const Pos2* first = walk.getFirstPointAndBox(c1, c2, &bot);
        EXPECT_EQ(first, walk.getFirstPoint());
        EXPECT_EQ(first->x, 0.0f);
        EXPECT_EQ(c1.x, 0.0f);
        EXPECT_EQ(c2.y, 0.0f);
    }
    // A bot with no known body is reported; the search is asked for all the same.
    bot.setCurrentEquipment(0xFFFFFFFFu);
    bot.searches.clear();
    ai::BAPAMoveToFinding walk(&bot, Pos3(20, 1, 30), 4, 2, new ai::BAPConFalse, 0, 1, true, 1);
    EXPECT_EQ(bot.searches.size(), 1u);
    EXPECT_EQ(capture.expressions(), "pInfo|;");
    // The line number recorded with the assertion is pinned as well, not only its text.
    EXPECT_EQ(capture.get()[0].line, 72);
}

TEST_F(Moves, AtTheEndOfAnExactRouteTheGoalItselfIsTheLastPoint) {
    // The goal replaces the last map point when the radius is 0, the path is at its end and the
    // goal lies near that point: 20.7 against 20 is accepted. 21.5 is 1.5 off, so the map point
    // stays and a warning is written. A radius of 1 keeps the map point without comparing.
    const struct {
        float radius;
        bool atEnd;
        Pos2 desired;
        float x, y;
        const char* warning;
    } cases[] = {
        {0.0f, true, Pos2(20.7f, 30.2f), 20.7f, 30.2f, ""},
        {0.0f, true, Pos2(21.5f, 30.2f), 20.0f, 30.0f,
         "\nSTREAM_WARNING: Internal desired goal pos error! 21.5/30.2 20/0/30"},
        {0.0f, false, Pos2(20.7f, 30.2f), 20.0f, 30.0f, ""},
        {1.0f, true, Pos2(20.7f, 30.2f), 20.0f, 30.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.desired.x);
        // A capture for this case alone, so that a warning from one case does not appear in the
        // next.
        korrin_test::AssertCapture output;
        bot.atEnd = c.atEnd;
        bot.desired = c.desired;
        bot.steps = 0;
        ai::BAPAMoveToFinding walk(&bot, Pos3(20, 1, 30), 4, 2, new ai::BAPConFalse, 0, 1, true, c.radius);
        // Set after the constructor, so it governs just the update below, which passes the bot's
        // answer on.
        bot.stepResult = c.atEnd;
        EXPECT_EQ(walk.update(&bot, 0), c.atEnd);
        EXPECT_EQ(bot.steps, 1);
        bool valid = false;
        const Pos2 p = second(walk, valid);
        // Valid in the third case too, where the step answered false: a failed step does not take
        // back the point already fetched.
        EXPECT_TRUE(valid);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(output.output(), c.warning);
    }
}

TEST_F(Moves, AnObjectWhosePlaceIsValidIsTheGoalHeightIncluded) {
    for (bool cache : {true, false}) {
        bot.searches.clear();
        std::unique_ptr<ai::BAPAMoveToObjectFinding> move(toObject(5.0f, 8.0f, nullptr, cache));
        EXPECT_EQ(move->getId(), ai::BAPSTMoveToObject);
        EXPECT_EQ(move->getObject(), object);
        EXPECT_EQ(move->getMinDistance(), 5.0f);
        EXPECT_EQ(move->getRadius(), 5.0f);  // no larger than the minimum distance
        ASSERT_EQ(bot.searches.size(), 1u);
        // Object moves use a pair of caches of their own, apart from the two that moves to a
        // position use.
        EXPECT_EQ(bot.searches[0].cache, cache ? ai::PCObjectPrimary : ai::PCObjectSecondary);
        EXPECT_EQ(bot.searches[0].goal.x, 100.0f);
        EXPECT_EQ(bot.searches[0].goal.y, 3.0f);
        EXPECT_EQ(bot.searches[0].goal.z, 150.0f);
        EXPECT_EQ(bot.searches[0].radius, 2.0f * 1.1f);  // the object's size bounds the search radius
        bool valid = false;
        // The point to walk to is the bot's next path point, z 30, and not the object itself at z
        // 150.
        EXPECT_EQ(second(*move, valid).y, 30.0f);
        EXPECT_TRUE(valid);
        EXPECT_EQ(move->getMaxPointRemovalDistance(), 0.75f);
    }
    EXPECT_EQ(capture.expressions(), "");
    // A bot whose body has no mobile part has no map to search on.
    still.setAbsolutePosition(Pos3(100.0f, 0.0f, 100.0f));
    bot.setCurrentEquipment(give(still, -1));
    bot.searches.clear();
    std::unique_ptr<ai::BAPAMoveToObjectFinding> stuck(toObject(5.0f, 8.0f));
    EXPECT_TRUE(bot.searches.empty());
    bool valid = true;
    second(*stuck, valid);
    EXPECT_FALSE(valid);
    // The missing part is reported by an assertion, and the move is left without a valid point.
    EXPECT_EQ(capture.expressions(), "botMobile|;");
    EXPECT_EQ(capture.get()[0].line, 171);
}

TEST_F(Moves, AnObjectOnClosedGroundIsApproachedAsNearAsTheMapAllows) {
    // Closed from z 146 to 160: the first open cell on the line towards the bot is z 145.
    map.wall(95, 146, 105, 160);
    std::unique_ptr<ai::BAPAMoveToObjectFinding> near(toObject(6.0f, 6.0f));
    ASSERT_EQ(bot.searches.size(), 1u);
    EXPECT_EQ(bot.searches[0].goal.x, 100.0f);
    // A goal taken from a map cell has height 0; the object's own height of 3 is kept only when
    // its place is open.
    EXPECT_EQ(bot.searches[0].goal.y, 0.0f);
    EXPECT_EQ(bot.searches[0].goal.z, 145.0f);
    bool valid = false;
    second(*near, valid);
    EXPECT_TRUE(valid);
    // Too far within the minimum distance, and no strategic position to trace from.
    std::unique_ptr<ai::BAPAMoveToObjectFinding> far(toObject(3.0f, 3.0f));
    // Still one: the open cell at z 145 is 5 from the object, which was within the 6 asked for
    // above but not within 3, so no search is started.
    EXPECT_EQ(bot.searches.size(), 1u);
    second(*far, valid);
    EXPECT_FALSE(valid);
    // From a strategic position beside the object the trace finds an open cell close enough.
    map.hasNear = true;
    // The line from (110, 152) to the object at (100, 150) drops 0.2 in z for each unit of x, so
    // at x 103 it is at 150.6, in the cell opened below. That is about 3.06 from the object,
    // within 4.9, while z 145 at 5 is too far.
    map.nearPosition = MapPos(110, 0, 152);
    map.walls.erase({103, 150});
    std::unique_ptr<ai::BAPAMoveToObjectFinding> beside(toObject(4.9f, 3.0f));
    ASSERT_EQ(bot.searches.size(), 2u);
    EXPECT_EQ(bot.searches[1].goal.x, 103.0f);
    EXPECT_FLOAT_EQ(bot.searches[1].goal.z, 150.6f);
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Moves, ABotTooCloseToTheObjectBacksOff) {
    // The bot faces +z (its transformation is the identity) and stands 4 from the object.
    soldier.setAbsolutePosition(Pos3(100.0f, 0.0f, 146.0f));
    std::unique_ptr<ai::BAPAMoveToObjectFinding> back(toObject(10.0f, 10.0f));
    // The bot is 4 away and has to keep 10, so it moves 10 back from where it stands, 146 - 10 =
    // 136, not merely until it is 10 from the object.
    ASSERT_EQ(bot.searches.size(), 1u);
    EXPECT_EQ(bot.searches[0].goal.x, 100.0f);
    EXPECT_EQ(bot.searches[0].goal.z, 136.0f);  // the minimum distance straight back
    // The way back is closed: the best strategic position within reach.
    map.wall(100, 140, 100, 140);
    map.strategic = {MapPos(100, 0, 150),   // within the arrival radius of the object: skipped
                     MapPos(106, 0, 140),   // off to the side: 0.272 x 1.707
                     MapPos(100, 0, 139),   // straight behind, 11 from the object: 0.242 x 2
                     MapPos(100, 0, 165)};  // beyond the object: 0.45 x 0
    std::unique_ptr<ai::BAPAMoveToObjectFinding> strategic(toObject(10.0f, 10.0f));
    // The notes above fit a score of 0.002 times the squared distance from the object, times one
    // plus the cosine to straight back. The side position gets 0.272 * 1.707 = 0.464 and the one
    // behind 0.242 * 2 = 0.484, so the latter wins. The farthest scores 0, as it lies ahead, past
    // the object.
    ASSERT_EQ(bot.searches.size(), 2u);
    EXPECT_EQ(bot.searches[1].goal.x, 100.0f);
    EXPECT_EQ(bot.searches[1].goal.z, 139.0f);
    // None outside the arrival radius: the move fails.
    map.strategic = {MapPos(100, 0, 150), MapPos(101, 0, 147)};
    std::unique_ptr<ai::BAPAMoveToObjectFinding> none(toObject(10.0f, 10.0f));
    EXPECT_EQ(bot.searches.size(), 2u);
    bool valid = true;
    second(*none, valid);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(none->update(&bot, 0));
    EXPECT_EQ(capture.expressions(), "");
}

// Holds while the test says so; counts its evaluations.
class ReplanSwitch final : public ai::BAPCondition {
public:
    // Keeps a reference to the test's flag, which must therefore outlive the move holding this
    // condition.
    explicit ReplanSwitch(const bool& on) : on(on) {}
    bool evaluate(ai::Bot*) override { return on; }
    int getConditionType() const override { return 35; }
    const bool& on;
};

TEST_F(Moves, AReplanConditionThatStaysTrueReplansOnlyAtThePathsEnd) {
    bool on = true;
    std::unique_ptr<ai::BAPAMoveToObjectFinding> move(toObject(5.0f, 5.0f, new ReplanSwitch(on)));
    ASSERT_EQ(bot.searches.size(), 1u);
    // true from the start (the memory starts true), true again: no new search until the end.
    const struct {
        bool on, atEnd;
        size_t searches;
    } ticks[] = {
        {true, false, 1},
        {true, false, 1},
        {true, true, 2},
        {true, false, 2},
        // false clears the memory, so the next true searches at once.
        {false, false, 2},
        {true, false, 3},
        {true, false, 3},
        {false, true, 3},
    };
    int n = 0;
    for (const auto& t : ticks) {
        SCOPED_TRACE(n++);
        on = t.on;
        bot.atEnd = t.atEnd;
        bot.steps = 0;
        EXPECT_TRUE(move->update(&bot, 0));
        // Exactly one step for each update, whether or not it searched again.
        EXPECT_EQ(bot.steps, 1);
        EXPECT_EQ(bot.searches.size(), t.searches);
    }
    // A search the bot refuses invalidates the path: no step is taken.
    bot.searchFound = false;
    on = false;
    // This update with a false condition clears the memory; without it the true that follows would
    // be no change and would not lead to the refused search.
    move->update(&bot, 0);
    on = true;
    bot.steps = 0;
    // The refused search makes the update return before the step, and the point fetched earlier is
    // no longer valid.
    EXPECT_FALSE(move->update(&bot, 0));
    EXPECT_EQ(bot.steps, 0);
    bool valid = true;
    second(*move, valid);
    EXPECT_FALSE(valid);
    // The object gone: no path.
    bot.searchFound = true;
    soldier.mAIObjectComp = nullptr;
    bot.setCurrentEquipment(0xFFFFFFFFu);
    EXPECT_FALSE(move->update(&bot, 0));
    EXPECT_EQ(capture.expressions(), "");
}

TEST_F(Moves, StatusesOutsideTheManoeuvresAreReportedAndStored) {
    ai::BAPAMoveToDirect move(nullptr, Pos3(0, 0, 0), 4, 2, new ai::BAPConFalse, 0, 1, false);
    // 0 and 12 are the ends of the allowed range, 13 and -1 lie just outside it, and 5 is inside.
    for (int status : {0, 12, 13, -1, 5}) {
        korrin_test::AssertCapture reports;
        move.setStatus(status);
        // The value is stored even when it is reported, so the assertion warns but does not
        // correct.
        EXPECT_EQ(move.getStatus(), status);
        EXPECT_EQ(reports.expressions(),
                  status < 0 || status > 12 ? "newStatus >= MTForward && newStatus <= MTSecondCircle|;" : "");
        if (!reports.get().empty()) {
            EXPECT_EQ(reports.get()[0].line, 106);
        }
    }
    move.setIsBehind(true);
    EXPECT_TRUE(move.isBehind());
    EXPECT_EQ(move.getStatus(), 1);
    // Starts from a status that is neither 0 nor 1, to show that clearing the flag goes back to 0
    // and not to the manoeuvre before it.
    move.setStatus(7);
    move.setIsBehind(false);
    EXPECT_EQ(move.getStatus(), 0);
    move.setLastSpeed(3.5f);
    move.setLastDir(vosk::zarn::Vec2(0.0f, -1.0f));
    EXPECT_EQ(move.getLastSpeed(), 3.5f);
    EXPECT_EQ(move.getLastDir()->y, -1.0f);
}

}  // namespace

// A side's commander: what it is made with, its strategies, and its update cycle in slices of the
// AI step on the test's AI clock (the frame's real time stands still or moves at every reading).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/Module/BotBehaviourManager.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AI/Module/SAI.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBot/Waypoints.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/AssertCapture.h"
#include "../AI/BotWorld.h"
#include "../AI/StrategicKnowledge.h"

namespace {
namespace commander_cycle {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::StrategicKnowledge;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;

// The last `n` checkpoints the AI passed, oldest first.
std::vector<std::string> lastCheckpoints(int n) {
    std::vector<std::string> out;
    for (int i = n - 1; i >= 0; --i)
        out.push_back(ai::codeCheckpointsStr[(ai::currentCheckpoint - i) & ai::kCheckpointMask]);
    return out;
}

// Side 1's commander over (0, 0)-(300, 300) with a table of 8 bots, the four behaviours named,
// and three areas, the first of them side 1's.
struct Commander : ::testing::Test {
    Commander() {
        world.settings.setMaxNBots(8);
        world.settings.setNBehaviours(4);
        const char* names[] = {"Idle", "MoveTo", "Avoid", "Fire"};
        for (int id = 0; id < 4; ++id) behaviours.setBehaviourName(id, names[id]);
        for (int id = 0; id < 3; ++id) {
            ai::AIStrategicArea* area = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(
                "Area" + std::to_string(id), id, Pos3(50.0f + 100.0f * float(id), 0, 50), 40.0f, 10.0f + float(id)));
            area->setStatus(1, id == 0 ? ai::StatusMap::Owned : ai::StatusMap::Neutral);
        }
        make();
    }
    void make() {
        commander = std::make_unique<ai::SAI>(1, 32, 16, Vec2(0, 0), Vec2(300, 300));
        commander->getMutableStrategicMap()->setClock(mapClock);
        world.commanders.sai[0] = commander.get();
    }
    // Update calls until the cycle is back at its start; the states after each call.
    std::vector<int> wholeCycle(float budget) {
        std::vector<int> states;
        do {
            commander->update(budget);
            states.push_back(commander->getUpdateState());
        } while (commander->getUpdateState() != 18 && states.size() < 1000);
        return states;
    }

    StrategicKnowledge world;
    ai::BotBehaviourManager behaviours;
    ai::AIStrategicObjectManager areas;
    vosk::zarn::ManualClock mapClock;  // stands still: a map budget of 0 is one unit of work a call
    std::unique_ptr<ai::SAI> commander;
};

TEST_F(Commander, IsMadeWithAOneSquareMapTheBehaviourIdsAndItsSidesMasks) {
    korrin_test::AssertCapture capture;
    make();
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: SAI being created.\nSTREAM_DEBUG: SAI created.");
    EXPECT_TRUE(capture.get().empty());
    const ai::SAIMap* map = commander->getStrategicMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapDimensionX(), 1);  // whatever the dimensions asked for
    EXPECT_EQ(map->getMapDimensionY(), 1);
    EXPECT_EQ(map->getMapMax().x, 300.0f);
    EXPECT_EQ(map->getTemperatureTreeModifiers(), &ai::SAIMap::defaultModifiers());
    EXPECT_EQ(commander->getIdleBehaviourId(), 0);
    EXPECT_EQ(commander->getFireBehaviourId(), 3);
    EXPECT_EQ(commander->getBotTableSize(), 8u);
    EXPECT_EQ(commander->getUpdateState(), 18);
    EXPECT_EQ(commander->getLastUpdateTime(), -1000.0f);
    EXPECT_TRUE(commander->isDistributionChanged());
    EXPECT_EQ(commander->getActiveStrategy(), nullptr);

    // Friends and enemies by side, for each side's commander.
    const ai::SAI two(2, 1, 1, Vec2(0, 0), Vec2(1, 1));
    for (int side : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(commander->isFriend(side), side == 1);
        EXPECT_EQ(commander->isEnemy(side), side == 2);
        EXPECT_EQ(two.isFriend(side), side == 2);
        EXPECT_EQ(two.isEnemy(side), side == 1);
    }

    // Without the behaviours it is reported, once.
    ai::BotBehaviourManager::m_instance = nullptr;
    make();
    ai::BotBehaviourManager::m_instance = &behaviours;
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.expressions(),
              "m_idleBehaviourId!=-1 && m_moveToBehaviourId!=-1 && m_avoidBehaviourId!=-1 && m_fireBehaviourId!=-1"
              "|Behaviour missing;");
    EXPECT_EQ(capture.get()[0].path, "AIStrategic/SAI");
    EXPECT_EQ(commander->getAvoidBehaviourId(), -1);
}

TEST_F(Commander, TakesStrategiesInOrderAndTheFirstIsActiveFromItsAddition) {
    korrin_test::AssertCapture capture;
    ai::Strategy hill("TakeTheHill"), hold("Hold");
    world.clock.now = 12.0f;
    commander->addStrategy(nullptr);
    commander->addStrategy(&hill);
    world.clock.now = 20.0f;
    commander->addStrategy(&hold);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_DEBUG: Added strategy TakeTheHill to side 1\nSTREAM_DEBUG: Added strategy Hold to side 1");
    EXPECT_EQ(commander->listStrategies(), "0 TakeTheHill\n1 Hold\n");
    EXPECT_EQ(commander->getActiveStrategy(), &hill);
    float previous = -1, score = -1, activatedAt = -1;
    EXPECT_EQ(commander->getActiveStrategy(previous, score, activatedAt), &hill);
    EXPECT_EQ(activatedAt, 12.0f);
    EXPECT_EQ(commander->getStrategies()[0].renewals, 1);
    EXPECT_EQ(commander->getStrategies()[1].activatedAt, 20.0f);

    const Vec2 heat = commander->getStrategyHeat(1);
    EXPECT_EQ(heat.x, 0.0f);
    EXPECT_EQ(heat.y, 0.0f);
    const Vec2 none = commander->getStrategyHeat(2);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Didn't find strategy with id: 2"), std::string::npos);
}

// A large budget: 18, 0, 2, 1, 3, 5 to 10 and then 11 to 13, or 14 for a side that owns no area,
// in one call; the next call begins the next cycle and waits at 3 for the next strategic pass.
TEST_F(Commander, ALargeBudgetRunsAWholeCycleInOneCall) {
    struct Case {
        bool ownsAnArea;
        std::vector<std::string> lastSteps;
    };
    const Case cases[] = {
        {true,
         {"SAI::distributeDefence Begin", "SAI::distributeDefence End", "SAI::distributeAttack Begin",
          "SAI::distributeAttack End", "SAI::distributeArtillery Begin", "SAI::distributeArtillery End",
          "SAIUpdate_6"}},
        {false,
         {"SAI::updateDistr Begin", "SAI::updateDistr End", "SAI::distributeResources Begin",
          "SAI::distributeResources End", "SAI::distributeWNA Begin", "SAI::distributeWNA End", "SAIUpdate_6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownsAnArea);
        areas.getStrategicObject(0)->setStatus(1, c.ownsAnArea ? ai::StatusMap::Owned : ai::StatusMap::Neutral);
        make();
        world.clock.now = 3.0f;
        commander->update(1.0f);
        EXPECT_EQ(commander->getUpdateState(), 18);
        EXPECT_TRUE(commander->isMapUpdated());
        EXPECT_EQ(commander->getStrategicMap()->getFriendlyStates()[23], c.ownsAnArea ? 1.0f : 0.0f);
        EXPECT_EQ(commander->getLastUpdateTime(), 3.0f);  // the strategic pass began
        for (int id = 0; id < 3; ++id) EXPECT_EQ(areas.getStrategicObject(id)->getTemperature(1), 10.0f + float(id));
        EXPECT_EQ(commander->getActiveStrategy(), nullptr);  // no strategy: nothing to choose or spread
        // The next call begins the next cycle: its map update ends at 3, as the pass must wait.
        commander->update(1.0f);
        EXPECT_EQ(commander->getUpdateState(), 3);
        EXPECT_EQ(commander->getLastUpdateTime(), 3.0f);
    }
    // The steps of one whole call, read right after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownsAnArea);
        areas.getStrategicObject(0)->setStatus(1, c.ownsAnArea ? ai::StatusMap::Owned : ai::StatusMap::Neutral);
        make();
        commander->update(1.0f);
        const std::vector<std::string> steps = lastCheckpoints(int(c.lastSteps.size()));
        EXPECT_EQ(steps, c.lastSteps);
    }
}

// With 1/30 s of game time a call, a strategic pass begins at 0 and then at the first call more
// than 35 s later; a map restart lets the next one begin at once.
TEST_F(Commander, StrategicPassesWaitForTheUpdateFrequency) {
    const float step = 1.0f / 30.0f;
    std::vector<float> passes;
    float now = 0.0f;
    for (int call = 0; call < 30 * 40; ++call, now += step) {
        world.clock.now = now;
        const float before = commander->getLastUpdateTime();
        commander->update(1.0f);
        if (commander->getLastUpdateTime() != before) passes.push_back(now);
    }
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0], 0.0f);
    EXPECT_GT(passes[1], 35.0f);
    EXPECT_LE(passes[1] - step, 35.0f);

    commander->reset();
    commander->update(1.0f);
    EXPECT_EQ(commander->getLastUpdateTime(), world.clock.now);
}

// A budget of 0 while real time passes: every call makes one step (18 and 0 together), the map one
// unit of work, the object pass one area, and the cycle still ends.
TEST_F(Commander, ABudgetOfZeroStillEndsItsCycle) {
    world.clock.perRead = 1e-6;
    for (float budget : {0.0f, -1.0f}) {
        SCOPED_TRACE(budget);
        make();
        const std::vector<int> states = wholeCycle(budget);
        EXPECT_LT(states.size(), 100u);
        std::vector<int> distinct;
        int objectCalls = 0;
        for (size_t i = 0; i < states.size(); ++i) {
            if (distinct.empty() || distinct.back() != states[i]) distinct.push_back(states[i]);
            objectCalls += states[i] == 5 || (i > 0 && states[i - 1] == 5) ? 1 : 0;
        }
        EXPECT_EQ(distinct, (std::vector<int>{2, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18}));
        EXPECT_EQ(objectCalls, 4);  // the bookkeeping's call, then one call per area
        for (int id = 0; id < 3; ++id) EXPECT_EQ(areas.getStrategicObject(id)->getTemperature(1), 10.0f + float(id));
    }
}

// Areas made while a pass is under way are taken in by the same pass.
TEST_F(Commander, TheObjectPassKeepsItsPlaceWhenAreasAreAdded) {
    world.clock.perRead = 1e-6;
    for (int calls = 0; commander->getUpdateState() != 5 || commander->getObjectCursor() != 1; ++calls) {
        ASSERT_LT(calls, 100);
        commander->update(0.0f);
    }
    areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Late", 3, Pos3(250, 0, 250), 40.0f, 30.0f));
    while (commander->getUpdateState() == 5) commander->update(0.0f);
    EXPECT_EQ(areas.getStrategicObject(3)->getTemperature(1), 30.0f);
    EXPECT_EQ(commander->getObjectCursor(), 4u);
}

// The bookkeeping takes the bots added since the last pass: a record each, the dead ones queued
// for a spawn group; the ids outside the table and bots that left get none. Reset keeps it all.
TEST_F(Commander, BookkeepingKeepsRecordsOfNewBotsAndResetKeepsThem) {
    korrin_test::AssertCapture capture;
    auto& alive = world.bot(1, 1, ai::kNoInformation);
    auto& dead = world.bot(2, 1, ai::kNoInformation);
    dead.dead = true;
    auto& stranger = world.bot(3, 2, ai::kNoInformation);
    auto& outside = world.bot(8, 1, ai::kNoInformation);
    auto& gone = world.bot(4, 1, ai::kNoInformation);
    for (ai::Bot* bot : std::vector<ai::Bot*>{&alive, &dead, &stranger, &outside, &gone}) commander->addBot(bot);
    commander->removeBot(&gone);
    world.clock.increase = 0.25f;
    commander->update(1.0f);
    EXPECT_EQ(capture.output(),
              "\nSTREAM_DEBUG: NEW BOT ADDED: 1  on side 1\nSTREAM_DEBUG: NEW BOT ADDED: 2  on side 1"
              "\nSTREAM_DEBUG: NEW BOT ADDED: 3  on side 1\nSTREAM_DEBUG: NEW BOT ADDED: 8  on side 1"
              "\nSTREAM_DEBUG: NEW BOT ADDED: 4  on side 1"
              "\nSTREAM_DEBUG: Alive.\nSTREAM_DEBUG: 1 Bot added, id = 1"
              "\nSTREAM_DEBUG: Dead.\nSTREAM_DEBUG: 1 Bot added, id = 2"
              "\nSTREAM_DEBUG: Alive.\nSTREAM_DEBUG: 1 Bot added, id = 3"
              "\nSTREAM_WARNING: SAI of side 1: bot id 8 is outside its table of 8 bots");
    // The bot that left before its record was made is not present; the dead one is sent to the
    // spawner, which finds no kits here.
    EXPECT_EQ(capture.expressions(),
              "m_bots[botId] != __null|Trying to remove bot that is not present.;"
              "bot->getSide() == m_side|Illegal bot 3 on side 2 used by side 1;"
              "!kitTemplates.empty()|No kits found.;");
    for (int id : {1, 2, 3}) EXPECT_NE(commander->getBotInfo(id), nullptr) << id;
    for (int id : {0, 4, 8, -1}) EXPECT_EQ(commander->getBotInfo(id), nullptr) << id;
    EXPECT_EQ(commander->getRespawnQueue(), (std::list<std::pair<int, int>>{{2, -1}}));
    EXPECT_TRUE(dead.isInTransitionPhase());
    EXPECT_FALSE(alive.isInTransitionPhase());
    EXPECT_EQ(commander->getBotInfo(1)->m_aliveTime, 0.0f);  // the record came after this call's share
    commander->update(1.0f);
    EXPECT_EQ(commander->getBotInfo(1)->m_aliveTime, 0.25f);

    // A bot that leaves loses its record; the queue drops it at the next pass.
    commander->removeBot(&dead);
    EXPECT_EQ(commander->getBotInfo(2), nullptr);
    commander->reset();
    commander->update(1.0f);
    EXPECT_TRUE(commander->getRespawnQueue().empty());

    commander->update(1.0f);  // a state within the cycle, to see that reset starts it again
    const auto snapshot = [&] {
        return std::vector<float>{float(commander->getUpdateState()),        commander->getLastUpdateTime(),
                                  float(commander->getAttackStrength()),     float(commander->getDefenceStrength()),
                                  float(commander->isDistributionChanged()), float(commander->isMapUpdated()),
                                  commander->getEnemyStrengths(1)[0],        float(commander->getObjectCursor())};
    };
    commander->reset();
    const std::vector<float> once = snapshot();
    commander->reset();
    EXPECT_EQ(snapshot(), once);
    EXPECT_EQ(once[0], 18.0f);
    EXPECT_EQ(once[1], -1000.0f);
    EXPECT_EQ(commander->getBotInfo(1)->m_bot, &alive);
    EXPECT_EQ(commander->getBots().size(), 3u);
}

// ---- Bot records ----------------------------------------------------------------------------

// A move-to list whose goal is reached.
class ReachedMoveTo final : public ai::WaypointList {
public:
    ReachedMoveTo() { mFinished = true; }
    float getUrgency(const Pos3&, ai::Bot*) override { return 0.0f; }
    bool getGoalPoint(Pos3&) override { return false; }
    int getId() override { return 1; }
};

struct CommanderRecords : Commander {
    // A living bot of side 1 whose unit stands at the position, announced to the commander.
    korrin_test::strategic::StrategicBot& addAt(unsigned id, const Pos3& at) {
        ai::AIObject* unit = world.unit(1, korrin_test::strategic::UnitKind{}, at);
        auto& bot = world.bot(id, 1, unit->getInformation(1));
        commander->addBot(&bot);
        return bot;
    }
    ai::AIStrategicObject& area(int id) { return *areas.getStrategicObject(id); }
    korrin_test::AssertCapture capture;
};

// A bot the game spawned before the bot manager gave it its equipment is recorded with nothing to
// place it by; it is placed, free at the closest area, by the first update that finds its
// equipment, and is no longer waited for once it died.
TEST_F(CommanderRecords, ABotAddedAliveBeforeItsEquipmentIsKnownIsPlacedOnceItIs) {
    auto& early = world.bot(3, 1, ai::kNoInformation);
    commander->addBot(&early);
    auto& dying = world.bot(4, 1, ai::kNoInformation);
    commander->addBot(&dying);
    commander->update(1.0f);
    EXPECT_NE(capture.output().find("1 Bot added, id = 3"), std::string::npos) << capture.output();
    for (int id : {3, 4}) EXPECT_FALSE(commander->isBotFree(id) || commander->isBotAssigned(id)) << id;

    early.setCurrentEquipment(world.unit(1, korrin_test::strategic::UnitKind{}, Pos3(150, 0, 50))->getInformation(1));
    dying.dead = true;
    commander->setBotIsDead(4);
    world.clock.now = 100.0f;  // past the wait before the next pass
    wholeCycle(1.0f);
    EXPECT_TRUE(commander->isBotFree(3));
    EXPECT_EQ(commander->getBotCurrentPos(3), 1);
    EXPECT_EQ(area(1).getPresentUnits(1), (std::set<int>{3}));
    EXPECT_EQ(commander->getRespawnQueue(), (std::list<std::pair<int, int>>{{4, -1}}));
    // The dead one is sent to the spawner, which finds no kits here.
    EXPECT_EQ(capture.expressions(), "!kitTemplates.empty()|No kits found.;");
}

// A bot's life in the records: arrival, an order, a release, a death, a return and removal.
TEST_F(CommanderRecords, FollowABotFromArrivalThroughOrdersAndReleasesToDeathAndRemoval) {
    addAt(1, Pos3(150, 0, 50));
    addAt(2, Pos3(160, 0, 50));
    EXPECT_NE(capture.output().find("NEW BOT ADDED: 1  on side 1"), std::string::npos) << capture.output();
    commander->update(1.0f);
    EXPECT_NE(capture.output().find("1 Bot added, id = 2"), std::string::npos);
    for (int id : {1, 2}) {
        EXPECT_TRUE(commander->isBotFree(id));
        EXPECT_EQ(commander->getBotCurrentPos(id), 1);  // the greatest gravity
        EXPECT_EQ(commander->getBotOrderedPos(id), -1);
    }
    EXPECT_EQ(area(1).getPresentUnits(1), (std::set<int>{1, 2}));
    EXPECT_EQ(commander->getBotCurrentPos(5), -22);
    EXPECT_EQ(commander->getBotOrderedPos(5), -44);
    EXPECT_EQ(commander->getBotLastOrderedPos(5), -1);
    EXPECT_FALSE(commander->isBotFree(5) || commander->isBotAssigned(5));

    // Free -> available attacker of the area it stands in -> ordered to area 2.
    world.clock.now = 40.0f;
    for (int id : {1, 2}) {
        commander->getBotInfo(id)->assign(true, commander.get());
        EXPECT_TRUE(commander->isBotAssigned(id) && !commander->isBotFree(id));
    }
    EXPECT_EQ(area(1).getAvailableAttackers(1), (std::set<int>{1, 2}));
    for (int id : {1, 2}) {
        auto it = area(1).getAvailableAttackers(1).find(id);
        EXPECT_EQ(commander->assignBot(it, 2, id, true), 1);
    }
    EXPECT_TRUE(area(1).getAvailableAttackers(1).empty());
    EXPECT_EQ(area(2).getAssignedUnits(1), (std::set<int>{1, 2}));
    const ai::SAI::BotInfo& first = *commander->getBotInfo(1);
    EXPECT_EQ(first.m_currentlyOrderedSquare, 2);
    EXPECT_EQ(first.m_lastOrderedSquare, 2);
    EXPECT_EQ(first.m_currentlyOccupiedSquare, 1);  // present where it stands while it travels
    EXPECT_EQ(first.m_orderTime, 40.0f);

    // The single release frees the first and names it.
    auto assigned = area(2).getAssignedUnits(1).begin();
    EXPECT_TRUE(commander->releaseUnitFromObject(2, assigned, 1));
    EXPECT_TRUE(commander->isBotFree(1));
    EXPECT_EQ(commander->getBotOrderedPos(1), -1);
    EXPECT_EQ(commander->getBotLastOrderedPos(1), 2);
    EXPECT_EQ(commander->getBotOrderedPos(2), 2);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: 2 Area2 dropped  bot: 1 @ 40"), std::string::npos);

    // A death while ordered to 2 queues (2, 2) and clears the three ids.
    commander->setBotIsDead(2);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Dead"), std::string::npos);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: Bot 2 registrered as dead @ 40 0"), std::string::npos);
    EXPECT_EQ(commander->getRespawnQueue(), (std::list<std::pair<int, int>>{{2, 2}}));
    const ai::SAI::BotInfo& dead = *commander->getBotInfo(2);
    EXPECT_EQ(
        std::vector<int>({dead.m_currentlyOrderedSquare, dead.m_lastOrderedSquare, dead.m_currentlyOccupiedSquare}),
        std::vector<int>({-1, -1, -1}));
    EXPECT_FALSE(commander->isBotFree(2) || commander->isBotAssigned(2));
    EXPECT_TRUE(area(2).getAssignedUnits(1).empty());
    EXPECT_EQ(area(1).getPresentUnits(1), (std::set<int>{1}));

    // Back alive: free at the closest area, its queue entry gone.
    commander->setBotIsAlive(2);
    EXPECT_NE(capture.output().find("Dead is alive"), std::string::npos);
    EXPECT_TRUE(commander->getRespawnQueue().empty());
    EXPECT_EQ(commander->getBotCurrentPos(2), 1);
    commander->setBotIsDead(2);

    // Removal: the dead bot only leaves the queue; the live one leaves its area; a second removal
    // is refused.
    EXPECT_EQ(capture.expressions(), "");  // every step so far held its checks
    commander->removeBot(world.botManager.getBotFromId(2));
    EXPECT_TRUE(commander->getRespawnQueue().empty());
    EXPECT_EQ(commander->getBotInfo(2), nullptr);
    commander->removeBot(world.botManager.getBotFromId(1));
    EXPECT_TRUE(area(1).getPresentUnits(1).empty());
    EXPECT_FALSE(commander->isBotFree(1));
    capture.clear();
    commander->removeBot(world.botManager.getBotFromId(1));
    EXPECT_EQ(capture.expressions(), "m_bots[botId] != __null|Trying to remove bot that is not present.;");
}

TEST_F(CommanderRecords, CountsSpawnsPerPointAndKnowsNoChangedOrFoundDeadBots) {
    commander->addSpawnToPoint(7);
    commander->addSpawnToPoint(7);
    EXPECT_EQ(commander->getSpawnsToPoint(7), 2);
    EXPECT_EQ(commander->getSpawnsToPoint(3), 0);
    commander->clearSpawnsToPoints();
    EXPECT_EQ(commander->getSpawnsToPoint(7), 0);
    commander->addSpawnToPoint(7);
    EXPECT_EQ(commander->getSpawnsToPoint(7), 1);  // the entry stayed
    for (int id : {-1, 0, 1, 7, 100}) {
        EXPECT_FALSE(commander->hasChangedEquipment(id));
        EXPECT_FALSE(commander->foundDeadBot(id));
    }
}

// A walk that books every available bot of an area ends and books the others when one of them
// has no record.
TEST_F(CommanderRecords, BookingAWalkOfAvailableBotsEndsPastAMissingRecord) {
    for (int id : {1, 3}) commander->setBotPositions(id, -1, 1);
    for (int id : {1, 2, 3}) area(1).registerAvailableAttacker(id, 1);
    ai::AIStrategicObject::BotSet& available = area(1).getAvailableAttackers(1);
    int steps = 0;
    for (auto it = available.begin(); it != available.end() && steps < 10; ++steps)
        commander->assignBot(it, 2, *it, true);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(area(2).getAssignedUnits(1), (std::set<int>{1, 3}));
    EXPECT_EQ(capture.expressions(), "m_bots[botId] != __null|2 is an unregistrered bot.;");
    // An unknown target orders nothing, and the walk still moves on.
    area(1).registerAvailableAttacker(4, 1);
    commander->setBotPositions(4, -1, 1);
    auto it = available.find(4);
    EXPECT_EQ(commander->assignBot(it, 9, 4, true), 1);
    EXPECT_EQ(it, available.end());
    EXPECT_EQ(commander->getBotOrderedPos(4), -1);
}

// Presence moves to a neighbouring area of strictly greater gravity that takes the unit.
TEST_F(CommanderRecords, PresenceMovesToTheNeighbourThatPullsHardestAndTakesTheUnit) {
    struct Case {
        const char* what;
        int neighbourTweak;  // 0 none, 1 expels the type, 2 lands the type, 3 another group only
        int expected;
    };
    const Case cases[] = {{"takes it", 0, 1}, {"expels it", 1, 0}, {"lands it", 2, 0}, {"other group", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai::AIStrategicObjectManager local;
        auto* home = local.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Home", 0, Pos3(50, 0, 50), 40.0f));
        auto* next = local.addStrategicArea(std::make_unique<ai::AIStrategicArea>("Next", 1, Pos3(150, 0, 50), 40.0f));
        home->addNeighbouringObject(next);
        ai::AIObject* unit = world.unit(1, korrin_test::strategic::UnitKind{}, Pos3(140, 0, 50));
        const int type =
            static_cast<const ai::IPIUnit*>(ai::informationOf(unit->getInformation(1))->getPlugIn(ai::IPTUnit))
                ->getEquipmentType();
        if (c.neighbourTweak == 1) next->addExpelledUnit(type);
        if (c.neighbourTweak == 2) next->addToLandingZoneUsers(type);
        if (c.neighbourTweak == 3) next->addAllowedVehicleGroup(world.settings.getVehicleGroup(type) + 1);
        make();
        world.bot(10 + unsigned(&c - cases), 1, unit->getInformation(1));
        const int id = 10 + int(&c - cases);
        commander->setBotPositions(id, -1, 0);
        home->setAsPresentUnit(id, 1);
        commander->updateBotPositions();
        EXPECT_EQ(commander->getBotCurrentPos(id), c.expected);
        EXPECT_EQ(next->isPresentUnit(id, 1), c.expected == 1);
        EXPECT_EQ(home->isPresentUnit(id, 1), c.expected == 0);
    }
}

// A bot in a vehicle at its move-to goal is re-ordered after more than 35 s, not while it sees two
// enemies.
TEST_F(CommanderRecords, ABotAtItsGoalIsRetainedAfterItsTimeoutUnlessItSeesEnemies) {
    auto& bot = addAt(1, Pos3(150, 0, 50));
    commander->update(1.0f);
    commander->getBotInfo(1)->assign(true, commander.get());
    auto it = area(1).getAvailableAttackers(1).begin();
    commander->assignBot(it, 1, 1, true);  // ordered to the area it stands in, at time 0
    bot.setWaypoints(new ReachedMoveTo());
    struct Case {
        float now;
        int enemies;
        bool retained;
    };
    for (const Case& c : {Case{35.0f, 0, false}, Case{35.5f, 2, false}, Case{35.5f, 1, true}}) {
        world.clock.now = c.now;
        for (int i = 0; i < c.enemies; ++i) bot.getSpottedEnemyObjects().push_back(nullptr);
        commander->updateBotPositions();
        bot.getSpottedEnemyObjects().clear();
        EXPECT_EQ(commander->getBotInfo(1)->m_orderTime, c.retained ? c.now : 0.0f) << c.now << ' ' << c.enemies;
    }
}

// On foot (its equipment is its player's soldier) the timeout is 20 s, and the area the bot stands in
// re-orders it to a place inside.
TEST_F(CommanderRecords, ABotOnFootAtItsGoalIsReorderedByItsAreaAfter20Seconds) {
    korrin_test::strategic::UnitKind legs;
    legs.mobile = true;
    ai::AIObject* soldier = world.unit(1, legs, Pos3(150, 0, 50));
    korrin_test::Thing body;  // the soldier as the player's record holds it
    body.mAIObjectComp = soldier;
    korrin_test::PlayerRecord record(1);
    record.setDefaultVehicle(&body);
    auto* player = new ai::AIPlayer(&record);  // the bot's
    auto& bot = world.bot(1, 1, soldier->getInformation(1), player);
    struct BotLeavesBeforeItsRecord {
        korrin_test::strategic::Bots& manager;
        ~BotLeavesBeforeItsRecord() { manager.bots.clear(); }
    } leaves{world.botManager};
    ASSERT_EQ(player->getSoldier(), soldier);
    commander->addBot(&bot);
    commander->update(1.0f);
    commander->getBotInfo(1)->assign(true, commander.get());
    auto it = area(1).getAvailableAttackers(1).begin();
    commander->assignBot(it, 1, 1, true);
    bot.setWaypoints(new ReachedMoveTo());
    for (float now : {20.0f, 20.5f}) {
        world.clock.now = now;
        commander->updateBotPositions();
        EXPECT_EQ(commander->getBotInfo(1)->m_orderTime, now == 20.5f ? now : 0.0f);
    }
    auto* inside = dynamic_cast<ai::WPMoveTo*>(bot.getWaypoints());
    ASSERT_NE(inside, nullptr);
    ASSERT_EQ(inside->getRoute().size(), 1u);
    EXPECT_EQ(inside->getRoute().front().second, 1);
    EXPECT_TRUE(areas.getStrategicArea(1)->isInside(inside->getRoute().front().first));
    EXPECT_EQ(capture.expressions(), "");
}

// A bot reported alive while it still holds a place is reported, and ends in one state: free
// where it stands, nowhere available or assigned.
TEST_F(CommanderRecords, ABotReportedAliveWhileItHoldsAPlaceEndsFreeWhereItStands) {
    addAt(1, Pos3(150, 0, 50));
    commander->update(1.0f);
    for (int orderTo : {-2, -1, 2}) {  // free, available, ordered there
        SCOPED_TRACE(orderTo);
        if (orderTo >= -1) commander->getBotInfo(1)->assign(true, commander.get());
        if (orderTo >= 0) {
            auto it = area(1).getAvailableAttackers(1).begin();
            commander->assignBot(it, orderTo, 1, true);
        }
        capture.clear();
        commander->setBotIsAlive(1);
        EXPECT_NE(capture.expressions().find("m_currentlyOccupiedSquare == -1|Bot 1  is occupying to 1;"),
                  std::string::npos);
        EXPECT_TRUE(commander->isBotFree(1));
        EXPECT_FALSE(commander->isBotAssigned(1));
        EXPECT_EQ(commander->getBotOrderedPos(1), -1);
        EXPECT_EQ(commander->getBotCurrentPos(1), 1);
        EXPECT_EQ(area(1).getPresentUnits(1), (std::set<int>{1}));
        EXPECT_TRUE(area(1).getAvailableAttackers(1).empty() && area(2).getAssignedUnits(1).empty());
    }
    // Added again while available: the new record replaces the old one, which leaves its places.
    commander->getBotInfo(1)->assign(true, commander.get());
    commander->addBot(world.botManager.getBotFromId(1));
    capture.clear();
    commander->reset();
    commander->update(1.0f);
    EXPECT_EQ(capture.expressions(), "assignedIter == m_assignedBots.end()|1 already assiged.;");
    EXPECT_TRUE(commander->isBotFree(1) && !commander->isBotAssigned(1));
    EXPECT_TRUE(area(1).getAvailableAttackers(1).empty());
    EXPECT_EQ(area(1).getPresentUnits(1), (std::set<int>{1}));
}

// A teleporting bot is handled as a death at the next pass, once the spawner has a spawn group.
TEST_F(CommanderRecords, ATeleportIsADeathOnlyWhenTheSpawnerHasAGroup) {
    auto& bot = addAt(1, Pos3(150, 0, 50));
    commander->update(1.0f);
    const auto before = ai::BotSpawner::sChooser;
    for (int group : {0, 5}) {
        ai::BotSpawner::sChooser = group == 0 ? +[](int) { return 0; } : +[](int) { return 5; };
        commander->registerTeleporter(1);
        commander->reset();
        commander->update(1.0f);
        EXPECT_EQ(bot.isInTransitionPhase(), group != 0);
        EXPECT_EQ(capture.output().find("Teleport Change.") != std::string::npos, group != 0);
        EXPECT_EQ(commander->getBotCurrentPos(1), group != 0 ? -1 : 1);
        EXPECT_TRUE(commander->getTeleporters().empty());
    }
    ai::BotSpawner::sChooser = before;
    EXPECT_EQ(commander->getRespawnQueue(), (std::list<std::pair<int, int>>{{1, -1}}));
}

// A vehicle change frees the bot, whatever it was doing, and names what that was.
TEST_F(CommanderRecords, AnEquipmentChangeFreesTheBotAndNamesWhatItWas) {
    addAt(1, Pos3(150, 0, 50));
    commander->update(1.0f);
    struct Case {
        int orderTo;  // -2 stays free, -1 available, else ordered there
        const char* label;
    };
    for (const Case& c : {Case{-2, "Free Changed 1 "}, Case{-1, "Not ordered 1 "}, Case{2, "Was ordered 1 "}}) {
        SCOPED_TRACE(c.label);
        if (c.orderTo >= -1) commander->getBotInfo(1)->assign(false, commander.get());
        if (c.orderTo >= 0) {
            auto it = area(1).getAvailableDefenders(1).begin();
            commander->assignBot(it, c.orderTo, 1, false);
        }
        const size_t from = capture.output().size();
        commander->setBotHasChangedEquipment(1);
        EXPECT_EQ(capture.output().substr(from), std::string("\nSTREAM_DEBUG: Change. 1\nSTREAM_DEBUG: ") + c.label +
                                                     "\nSTREAM_DEBUG: Bot 1 registrered as changed @ 0");
        EXPECT_TRUE(capture.get().empty()) << capture.expressions();
        EXPECT_TRUE(commander->isBotFree(1) && !commander->isBotAssigned(1));
        EXPECT_EQ(commander->getBotOrderedPos(1), -1);
        EXPECT_TRUE(area(1).getAvailableDefenders(1).empty() && area(2).getAssignedUnits(1).empty());
        EXPECT_EQ(commander->getBotCurrentPos(1), 1);
    }
}

}  // namespace commander_cycle
}  // namespace

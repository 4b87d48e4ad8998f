// The bot manager's frame with bots of the test's own and a clock the test moves: how the stages
// split the budget, which bots each stage serves and in what order, the dead bots' way back into
// play, the tuning values and statistics; and the level-of-detail manager's levels.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "support/StandInWeapon.h"
#include "AI/Module/AILODManager.h"
#include "AI/Module/BotManager.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "BotWorld.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

using namespace vosk::qv::ai;
using korrin_test::AssertCapture;
using korrin_test::BotPlayer;
using vosk::zarn::Pos3;

namespace {

// The AI's clock: the test sets the step and moves the frame time.
struct TestClock final : IAITimer {
    // The game time stays at 0 unless a test moves it. The step is what a frame adds to each bot's
    // wait, and the update time is what the stages measure their budgets with. The three are
    // independent, so a test can let bots wait ten seconds without spending budget.
    float getGameTime() const override { return game; }
    float getTimeIncrease() const override { return step; }
    double getUpdateTime() const override { return now; }
    float game = 0.0f;
    float step = 1.0f / 30.0f;
    double now = 0.0;
};

// A bot that says what it is asked and takes the clock's time it is told to.
class ScriptedBot final : public BotMain {
public:
    ScriptedBot(TestClock& clock, BotPlayer* player, unsigned int equipment, BotLodLevel level = BLLFull)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
          mClock(clock), mSeat(player), mEquipment(equipment) {
        setLodLevel(level);
    }
    bool isDead() override { return dead; }
    // Both the getter and the setter work on the bot's own field, so a test can see the manager
    // clear the equipment when the bot dies.
    unsigned int getCurrentEquipment() const override { return mEquipment; }
    void setCurrentEquipment(unsigned int handle) override { mEquipment = handle; }
    void reset() override { ++resets; }
    bool planExecution(const double&) override {
        ++plans;
        // Work costs nothing real. Moving the clock by planCost makes the manager see time pass,
        // so a budget runs out at the same bot on every run.
        mClock.now += planCost;
        return true;
    }
    bool hasPlan() override { return planned; }
    bool hasDefaultPlan() const override { return false; }
    // One entry per call, so comparing with a vector of one element checks the flag and also that
    // the bot was asked just once.
    void updatePlayerAction(bool outOfTime) override { actions.push_back(outOfTime); }
    int decisionMaking(const double& budget) override {
        decisions.push_back(budget);
        // A cost above the stage's budget moves the clock past its deadline, which then cuts off
        // the bots still to come.
        mClock.now += decisionCost;
        return 1;
    }
    bool updatePathfinding(const double& budget, bool& notFinished, bool* noResource) override {
        searches.push_back(budget);
        // The search stays open for as long as the test leaves searching set. Finding no resource
        // is never reported, and the pointer for it may be null.
        notFinished = searching;
        if (noResource != nullptr) *noResource = false;
        return true;
    }
    void event_soundEmitter(unsigned int handle) override { heard.push_back(handle); }
    void sense(const double& budget) override { senses.push_back(budget); }
    void updateMemory(const double& budget) override { memories.push_back(budget); }
    bool updateBotVehicle(bool*) override { return true; }
    bool updateBot() override { return true; }
    AIPlayer* getPlayer() override { return &mSeat; }

    bool dead = false, planned = false, searching = false;
    double planCost = 0.0, decisionCost = 0.0;
    int plans = 0, resets = 0;
    std::vector<bool> actions;
    std::vector<double> decisions, searches, senses, memories;
    std::vector<unsigned int> heard;

private:
    TestClock& mClock;
    AIPlayer mSeat;
    unsigned int mEquipment;
};

// The fixture owns the bots and the manager only points at them. A test that destroys bots before
// its end must therefore call manager.reset() first and clear the vector second.
struct Scheduling : ::testing::Test {
    // A bot standing in a soldier, in the manager's alive list.
    ScriptedBot& bot(BotLodLevel level = BLLFull, bool mobile = false) {
        // The list keeps the address of a player when more are added, which the bots rely on
        // because they hold a pointer to theirs. The size is read before the insertion, so the
        // first player gets id 0 and, one line on, the name B0.
        BotPlayer& player = players.emplace_back(int(players.size()));
        player.setName("B" + std::to_string(players.size() - 1));
        world.standIn(player, 1, Pos3(0.0f, 0.0f, 0.0f));
        auto* soldier = static_cast<AIObject*>(player.getVehicle()->getAIObject());
        if (mobile) {
            auto moving = std::make_shared<AITemplate>("Mover");
            moving->types = 1u << ITSoldier;
            moving->addPlugIn(std::make_shared<AITemplateUnit>());
            moving->addPlugIn(std::make_shared<AITemplateMobile>());
            korrin_test::Thing& thing = world.things.emplace_back();
            thing.mAIObjectComp = moving->createObject(1, &thing);
            world.objects.push_back(thing.mAIObjectComp);
            world.templates.push_back(moving);
            player.control(&thing);
            soldier = static_cast<AIObject*>(thing.mAIObjectComp);
        }
        // The equipment is side 1's handle of the bot's own soldier. Without a handle the manager
        // would take the bot for one without equipment and skip its update.
        ScriptedBot& made =
            *bots.emplace_back(std::make_unique<ScriptedBot>(clock, &player, soldier->getInformation(1), level));
        manager.adoptBot(&made, true);
        return made;
    }
    std::vector<int> alive() const { return {manager.getAliveBots().begin(), manager.getAliveBots().end()}; }
    std::vector<ScriptedBot*> selection() const {
        std::vector<ScriptedBot*> chosen;
        // The downcast holds because the bots given to this manager are made by bot() alone.
        for (const BotManager::BotInfo* info : manager.getSelection())
            chosen.push_back(static_cast<ScriptedBot*>(info->m_bot));
        return chosen;
    }

    // Members are destroyed in reverse order: the manager first, then the bots it points at, then
    // the players and the world, and last the clock that the bots refer to. Reordering these
    // declarations would leave pointers to things already gone.
    TestClock clock;
    korrin_test::SoldierWorld world;
    std::list<BotPlayer> players;
    std::vector<std::unique_ptr<ScriptedBot>> bots;
    BotManager manager;
};

// Neither planCost nor decisionCost is set, so the clock stands still during the frame and each
// stage receives its whole share. That is what makes the exact figures below possible.
TEST_F(Scheduling, EachStageGetsItsShareOfTheBudget) {
    ScriptedBot& b = bot(BLLFull, true);
    b.searching = true;
    clock.step = 1.0f;  // the bot becomes a decision candidate at once
    manager.action(1.0);
    EXPECT_EQ(b.plans, 1);
    ASSERT_EQ(b.decisions.size(), 1u);
    EXPECT_DOUBLE_EQ(b.decisions[0], 0.12);
    // The search starts with no time, then runs with what is left of its 0.24.
    ASSERT_EQ(b.searches.size(), 2u);
    EXPECT_DOUBLE_EQ(b.searches[0], 0.0);
    EXPECT_DOUBLE_EQ(b.searches[1], 0.24);
    EXPECT_TRUE(manager.isPathfinding(0));
    ASSERT_EQ(b.senses.size(), 1u);
    // The 0.216 left for this stage goes to the one bot there is, and the sensing quotient of 0.5
    // halves it: 0.108 for sensing and 0.108 for the memory.
    EXPECT_DOUBLE_EQ(b.senses[0], 0.216 * 0.5);
    EXPECT_DOUBLE_EQ(b.memories[0], 0.216 * 0.5);
    EXPECT_EQ(manager.getPlanExecutionUpdateCount(0), 1u);
    EXPECT_EQ(manager.getDecisionMakingUpdateCount(0), 1u);
    EXPECT_EQ(manager.getSensingUpdateCount(0), 1u);
    EXPECT_EQ(manager.getDecisionMakingBehaviourUpdateCount(0), 1u);
}

// With a budget of 0 no plan runs, but each bot still gets its player action, told that time is
// out, and still gains priority. If the early end skipped this, bots late in the list would never
// become due for the later stages.
TEST_F(Scheduling, APlanBudgetSpentAtTheFirstBotStillQueuesEveryBot) {
    ScriptedBot &x = bot(), &y = bot(BLLMedium), &z = bot(BLLLight);
    manager.actionExecutePlan(0.0);
    for (ScriptedBot* b : {&x, &y, &z}) {
        EXPECT_EQ(b->plans, 0);
        EXPECT_EQ(b->actions, std::vector<bool>{true});
    }
    // One frame adds 3 for a full, 2 for a medium and 1 for a light bot, to the decision and the
    // sensing priority alike.
    EXPECT_EQ(manager.getBotInfo(0)->m_priority, 3u);
    EXPECT_EQ(manager.getBotInfo(1)->m_priority, 2u);
    EXPECT_EQ(manager.getBotInfo(2)->m_sensingPriority, 1u);
    EXPECT_EQ(manager.getSensingQueue().size(), 3u);
    // No bot was served, so the order of the list stays as it was.
    EXPECT_EQ(alive(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Scheduling, ServedBotsGoToTheBackOfTheList) {
    ScriptedBot &x = bot(), &y = bot(), &z = bot();
    for (ScriptedBot* b : {&x, &y, &z}) b->planCost = 0.1;
    // The deadline is checked before each bot and not during its plan. The first ends at 0.1,
    // still below 0.15, so the second starts and ends at 0.2, and the third is out of time.
    manager.actionExecutePlan(0.15);  // time for two
    EXPECT_EQ(x.plans + y.plans + z.plans, 2);
    EXPECT_EQ(z.actions, std::vector<bool>{true});
    // The two bots served move behind the one that was not, so the next frame starts with bot 2
    // and a short budget cannot starve the same bot each time.
    EXPECT_EQ(alive(), (std::vector<int>{2, 0, 1}));
}

// The pairs enclose the waits a bot must exceed: 0.3 s for full and 2 s for light bots without a
// plan, 0.5 s and 3 s with one. A bot that has a plan can wait longer for its next decision.
TEST_F(Scheduling, DecisionCandidatesByLevelPlanAndTimeSinceDecision) {
    const struct {
        BotLodLevel level;
        bool planned;
        float waited;
        bool candidate;
    } cases[] = {
        {BLLFull, false, 0.29f, false}, {BLLFull, false, 0.31f, true},   {BLLFull, true, 0.49f, false},
        {BLLFull, true, 0.51f, true},   {BLLLight, false, 1.99f, false}, {BLLLight, false, 2.01f, true},
        {BLLLight, true, 2.99f, false}, {BLLLight, true, 3.01f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.planned ? " planned " : " unplanned ") + std::to_string(c.waited));
        // The manager forgets the bots of earlier cases, whose waits would otherwise add up over
        // the cases and put more than one candidate in a queue.
        manager.reset();
        ScriptedBot& b = bot(c.level);
        b.planned = c.planned;
        // A new bot has waited 0 s, so one frame with this step gives it exactly the wait of the
        // case.
        clock.step = c.waited;
        manager.actionExecutePlan(1.0);
        EXPECT_EQ(manager.getPlannedQueue().size(), c.planned && c.candidate ? 1u : 0u);
        EXPECT_EQ(manager.getUnplannedQueue().size(), !c.planned && c.candidate ? 1u : 0u);
    }
}

// Four bots are chosen per pass. With enough of both kinds, two come from the unplanned queue and
// then two from the planned one.
TEST_F(Scheduling, InterleavesChooseUnplannedThenPlannedBots) {
    std::vector<ScriptedBot*> planned, unplanned;
    for (int i = 0; i < 3; ++i) planned.push_back(&bot()), planned.back()->planned = true;
    for (int i = 0; i < 5; ++i) unplanned.push_back(&bot());
    // Ten seconds exceeds the wait asked of any level, with or without a plan, so all eight bots
    // are candidates after one frame.
    clock.step = 10.0f;
    manager.actionExecutePlan(1.0);
    manager.actionDecisionMaking(1.0);
    const std::vector<ScriptedBot*> chosen = selection();
    ASSERT_EQ(chosen.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chosen[size_t(i)]->planned, i >= 2) << i;
    // The four have the same level and so the same ticks, and each gets 1.0 / 4 of the budget.
    for (ScriptedBot* b : chosen) EXPECT_DOUBLE_EQ(b->decisions.at(0), 0.25);

    // Without planned candidates their slots go to unplanned bots.
    manager.reset();
    bots.clear();
    for (int i = 0; i < 6; ++i) bot();
    manager.actionExecutePlan(1.0);
    manager.actionDecisionMaking(1.0);
    EXPECT_EQ(selection().size(), 4u);
}

// A bot's share is its level's ticks over the ticks of all chosen bots. Full has 3 and light 1, so
// the budget of 1.0 splits into 3/4 and 1/4.
TEST_F(Scheduling, DecisionSharesFollowTheLevelsTicksAndTheDeadlineCutsOff) {
    ScriptedBot &full = bot(BLLFull), &light = bot(BLLLight);
    clock.step = 10.0f;
    manager.actionExecutePlan(1.0);
    manager.actionDecisionMaking(1.0);
    EXPECT_EQ(full.decisions, std::vector<double>{0.75});
    EXPECT_EQ(light.decisions, std::vector<double>{0.25});
    // Being served sets the decision priority back to 0, and the bot starts to collect it again.
    EXPECT_EQ(manager.getBotInfo(0)->m_priority, 0u);

    // The first chosen bot overruns the budget: the second keeps its priority and its wait.
    manager.reset();
    bots.clear();
    ScriptedBot &first = bot(), &second = bot();
    // Either bot alone uses up twice the budget of 1.0, so whichever is chosen first leaves no
    // time for the other.
    first.decisionCost = second.decisionCost = 2.0;
    manager.actionExecutePlan(1.0);
    manager.actionDecisionMaking(1.0);
    const std::vector<ScriptedBot*> chosen = selection();
    ASSERT_EQ(chosen.size(), 2u);
    // The two have equal priority, so the test does not rely on which comes first and looks up the
    // one that was cut off.
    ScriptedBot* cut = chosen[0] == &first ? &second : &first;
    EXPECT_TRUE(cut->decisions.empty());
    const BotManager::BotInfo* kept = manager.getBotInfo(cut == &first ? 0 : 1);
    // The bot cut off still has the 3 from its one frame as a full bot and the 10 s of that
    // frame's step, so it stays due for the next pass.
    EXPECT_EQ(kept->m_priority, 3u);
    EXPECT_FLOAT_EQ(float(kept->m_timeSinceDecision), 10.0f);
}

// After one frame the sensing priorities are 1, 3, 2, 3, 1, so the full bots at 1 and 3 are taken.
// Each gets half of 0.2, and half of that goes to sensing: 0.05.
TEST_F(Scheduling, SensingServesTheTwoMostOverdueWithHalfEach) {
    for (BotLodLevel level : {BLLLight, BLLFull, BLLMedium, BLLFull, BLLLight}) bot(level);
    manager.actionExecutePlan(1.0);
    manager.actionSensing(0.2);
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE(i);
        const bool served = i == 1 || i == 3;
        EXPECT_EQ(bots[i]->senses, served ? std::vector<double>{0.05} : std::vector<double>{});
        // Bots served drop to 0 while the others keep what they collected, so they move up in
        // later frames.
        EXPECT_EQ(manager.getBotInfo(unsigned(i))->m_sensingPriority,
                  served ? 0u : unsigned(3 - bots[i]->getLodLevel()));
    }
}

// The death state goes from 0 in play to 1 when the plan stage finds the bot dead, to 2 when the
// dead bots' stage has handled it, and back to 0 once it lives again. The second bot shows that
// the rest of the list stays untouched.
TEST_F(Scheduling, ADeadBotLeavesAndComesBackIntoPlay) {
    ScriptedBot& b = bot();
    bot();
    players.front().setSpawnGroup(4);
    AssertCapture capture;
    b.dead = true;
    manager.actionExecutePlan(1.0);
    EXPECT_EQ(alive(), std::vector<int>{1});
    EXPECT_EQ(manager.getBotInfo(0)->m_deathState, 1);
    EXPECT_EQ(b.resets, 1);
    EXPECT_EQ(b.getCurrentEquipment(), kNoInformation);
    manager.actionDeadBots();
    EXPECT_EQ(manager.getBotInfo(0)->m_deathState, 2);
    // The spawn group of 4 from the player's last life is cleared, so a new one has to be chosen.
    EXPECT_EQ(players.front().getSpawnGroup(), 0);
    EXPECT_EQ(alive(), std::vector<int>{1});
    b.dead = false;
    manager.getBotInfo(0);
    manager.actionDeadBots();
    // The bot comes back at the end of the list, behind the one that stayed, and with no priority
    // left from before its death.
    EXPECT_EQ(alive(), (std::vector<int>{1, 0}));
    EXPECT_TRUE(manager.getDeadBots().empty());
    EXPECT_EQ(manager.getBotInfo(0)->m_deathState, 0);
    EXPECT_EQ(manager.getBotInfo(0)->m_priority, 0u);
    const std::string out = capture.output();
    EXPECT_NE(out.find("Bot 0 dead 'B0'"), std::string::npos) << out;
    EXPECT_NE(out.find("Bot 0 alive 'B0'"), std::string::npos) << out;

    // A bot without equipment is warned of once, not every step.
    AssertCapture again;
    b.setCurrentEquipment(kNoInformation);
    for (int i = 0; i < 3; ++i) manager.actionExecutePlan(1.0);
    const std::string warned = again.output();
    const std::string line = "Bot is alive and has no equipment 'B0, skipping update.";
    EXPECT_NE(warned.find(line), std::string::npos) << warned;
    // The first and the last place of the text are the same, so it was written exactly once in
    // three steps.
    EXPECT_EQ(warned.find(line), warned.rfind(line));
}

TEST_F(Scheduling, TuningDefaultsSettersAndStatistics) {
    // Normalised by the sum; sensing is what decision making and path finding leave.
    const struct { unsigned decisions, paths, sensing; } quotients[] = {{2, 1, 1}, {1, 1, 2}};
    for (const auto& q : quotients) {
        manager.setSystemQuotient(q.decisions, q.paths, q.sensing);
        EXPECT_DOUBLE_EQ(manager.getSystemDecisionMakingQuotient(), q.decisions / 4.0);
        EXPECT_DOUBLE_EQ(manager.getSystemPathfindingQuotient(), q.paths / 4.0);
        EXPECT_DOUBLE_EQ(manager.getSystemSensingQuotient(), q.sensing / 4.0);
    }
    // Sets known quotients first, so that the check after the refused call can tell that they were
    // kept.
    manager.setSystemQuotient(2, 1, 1);
    {
        AssertCapture capture;
        // A sum of zero cannot be normalised. The call is refused with a message and the earlier
        // quotients stay, hence the 0.5 below.
        manager.setSystemQuotient(0, 0, 0);
        manager.setSensingQuotient(0, 0);
        EXPECT_NE(capture.output().find("Total quotient cant be zero"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(manager.getSystemDecisionMakingQuotient(), 0.5);
    manager.setSensingQuotient(3, 1);
    EXPECT_DOUBLE_EQ(manager.getSensingQuotient(), 0.75);
    EXPECT_DOUBLE_EQ(manager.getMemoryUpdateQuotient(), 0.25);
    // The sign is dropped, so -1 and -3 are stored as 1 and 3.
    manager.setPlannedDecisionMakingThreshold(-1.0, 2.0, -3.0);
    EXPECT_EQ(manager.getPlannedDecisionMakingThresholdFull(), 1.0);
    EXPECT_EQ(manager.getPlannedDecisionMakingThresholdLight(), 3.0);
    manager.setLodLevelTicks(7, 8, 9);
    // The reset brings back the defaults in place of the values just set: 3 ticks for full instead
    // of 7, and 0.5 s instead of 1.
    manager.reset();
    EXPECT_EQ(manager.getLodLevelFullTicks(), 3u);
    EXPECT_DOUBLE_EQ(manager.getSystemDecisionMakingQuotient(), 0.2);
    EXPECT_DOUBLE_EQ(manager.getSensingQuotient(), 0.5);
    EXPECT_EQ(manager.getPlannedDecisionMakingThresholdFull(), 0.5);

    ScriptedBot& b = bot(BLLFull, true);
    b.searching = true;
    manager.action(1.0);
    ASSERT_TRUE(manager.isPathfinding(0));
    manager.resetStatistics();
    EXPECT_EQ(manager.getPlanExecutionUpdateCount(0), 0u);
    EXPECT_EQ(manager.getSensingRunTime(0), 0.0);
    EXPECT_TRUE(manager.isPathfinding(0));  // the path-finding state stays
    AssertCapture capture;
    // There is one bot, so index 5 is out of range. The query raises the assertion and still
    // answers 0.
    EXPECT_EQ(manager.getSensingUpdateCount(5), 0u);
    EXPECT_EQ(capture.expressions(), "botIndex < m_bots.size()|;");
}

// The script debugger is switched for the bots in the list at the time; a bot added later has none.
TEST_F(Scheduling, TheScriptDebuggerSwitchReachesTheBotsInTheListNow) {
    ScriptedBot& first = bot();
    manager.enableBotScriptDebugger(true);
    ScriptedBot& later = bot();
    EXPECT_NE(first.getDebugger(), nullptr);
    EXPECT_EQ(later.getDebugger(), nullptr);
    manager.enableBotScriptDebugger(false);
    EXPECT_EQ(first.getDebugger(), nullptr);
}

// The heap is given the member it sorts by. The key 0xFFFFFFF0 must come out first; compared as a
// signed number it would be -16 and come last. The two nines show that equal keys are both kept.
TEST(BotHeap, TakesTheLargestKeysFirst) {
    std::vector<std::unique_ptr<BotManager::BotInfo>> infos;
    BotManager::BotHeap heap(&BotManager::BotInfo::m_priority);
    for (unsigned int key : {5u, 1u, 9u, 0xFFFFFFF0u, 3u, 9u, 7u, 2u}) {
        infos.push_back(std::make_unique<BotManager::BotInfo>(nullptr, false));
        infos.back()->m_priority = key;
        // The heap holds plain pointers. The vector owns the records through unique_ptr, so their
        // addresses stay valid while it grows.
        heap.push(infos.back().get());
    }
    std::vector<unsigned int> order;
    while (!heap.empty()) order.push_back(heap.pop()->m_priority);
    EXPECT_EQ(order, (std::vector<unsigned int>{0xFFFFFFF0u, 9, 9, 7, 5, 3, 2, 1}));
}

// The hearing query answers the handles it was given, through the stage's filter.
struct HeardWorld final : IAIEnvironment {
    // The position is ignored and the handles in near are answered whatever the radius. What the
    // tests check is the radius asked for, one entry in asked per query.
    void getObjectsWithinRadius(std::vector<unsigned int>& results, const Pos3&, float radius, int side, bool unit,
                                const IAIInformationGridPredicate* predicate) const override {
        asked.push_back(radius);
        EXPECT_TRUE(unit);
        EXPECT_EQ(side, 2);
        for (unsigned int handle : near)
            if (predicate == nullptr || predicate->includeInformation(informationManager->getInformation(handle)))
                results.push_back(handle);
    }
    std::vector<unsigned int> near;
    mutable std::vector<float> asked;
};

TEST_F(Scheduling, EnemyBotsNearAnArmedPlayerHearIt) {
    ScriptedBot& listener = bot(BLLFull, true);
    auto* heardObject = static_cast<AIObject*>(players.back().getVehicle()->getAIObject());
    // A human of side 2 whose soldier moves, armed or not.
    auto emitterOf = [&](bool armed) -> AIObject* {
        // Both emitters are built alike except for the armament part, so that part alone decides
        // which of them is heard.
        auto made = std::make_shared<AITemplate>(armed ? "Armed" : "Unarmed");
        made->types = 1u << ITSoldier;
        made->addPlugIn(std::make_shared<AITemplateUnit>());
        auto moving = std::make_shared<AITemplateMobile>();
        moving->soundSphereRadiusMin = 25.0f;
        moving->maxSpeed = 6.0f;
        made->addPlugIn(moving);
        if (armed) made->addPlugIn(std::make_shared<AITemplateArmament>());
        korrin_test::Thing& thing = world.things.emplace_back();
        thing.mAIObjectComp = made->createObject(2, &thing);
        world.objects.push_back(thing.mAIObjectComp);
        world.templates.push_back(made);
        BotPlayer& human = players.emplace_back(50 + int(players.size()));
        human.setIsAIPlayer(false);
        human.control(&thing);
        return static_cast<AIObject*>(thing.mAIObjectComp);
    };
    AIObject* unarmed = emitterOf(false);
    AIObject* armed = emitterOf(true);
    // The global player manager is replaced for this test and must be put back before this one is
    // released.
    auto* list = new vosk::zarn::world::PlayerManager();
    auto* before = vosk::zarn::world::playerManager;
    vosk::zarn::world::playerManager = list;
    list->addPlayer(&*std::prev(players.end(), 2));
    list->addPlayer(&players.back());
    HeardWorld environment;
    // The listener as its own side knows it, and a record of side 2 the filter refuses.
    environment.near = {heardObject->getInformation(1), unarmed->getInformation(2)};

    // The query answers handles of soldiers, not of bots, so the map is built once the listener
    // sits in its soldier and before the hearing stage looks for it.
    manager.buildObjectMap();
    manager.actionHearing(1.0);
    EXPECT_EQ(environment.asked, std::vector<float>{25.0f});  // only the armed player is heard
    // The listener is given the emitter under its own side's handle, side 1, and not the one that
    // side 2 has for its own soldier.
    EXPECT_EQ(listener.heard, std::vector<unsigned int>{armed->getInformation(1)});
    // Both players were passed in this call, the unarmed one without a query. Each later call asks
    // for the armed one again, so the pass starts anew after reaching the end.
    EXPECT_EQ(manager.getHearingPosition(), 2u);
    // A shot widens the radius to the weapon's for 3 s.
    auto rifle = std::make_shared<WeaponTemplate>(6);
    rifle->soundSphereRadius = 60.0f;
    auto* weapon = new korrin_test::StandInWeapon(rifle);
    const float now = IAITimer::instance->getGameTime();
    // The shot's age is compared strictly with 3 s: at 2.9 s the rifle's 60 still counts, at
    // exactly 3.0 s the radius is back at 25.
    armed->weaponFired(weapon, now - 2.9f);
    environment.asked.clear();
    manager.actionHearing(1.0);
    EXPECT_EQ(environment.asked, std::vector<float>{60.0f});
    armed->weaponFired(weapon, now - 3.0f);
    environment.asked.clear();
    manager.actionHearing(1.0);
    EXPECT_EQ(environment.asked, std::vector<float>{25.0f});
    // The soldier lets go of the weapon first, so no pointer to it is left when it is released.
    armed->weaponFired(nullptr, 0.0f);
    weapon->release();
    // Moving at half its top speed, it is heard halfway between its resting and its full sphere.
    vosk::zarn::world::PhysicsNode motion;
    // A speed of 3 against the maxSpeed of 6 gives the half. The template above sets only the
    // smaller radius, so the 100 is the default of the larger one.
    motion.setPositionalSpeed(vosk::zarn::Vec3(3.0f, 0.0f, 0.0f));
    static_cast<korrin_test::Thing*>(armed->getObject())->mPhysicsNodeComp = &motion;
    environment.asked.clear();
    manager.actionHearing(1.0);
    EXPECT_EQ(environment.asked, std::vector<float>{62.5f});  // 25 x 0.5 + 100 x 0.5
    // The node lives on this test's stack while the soldier lives on in the world, so the pointer
    // is taken out again.
    static_cast<korrin_test::Thing*>(armed->getObject())->mPhysicsNodeComp = nullptr;

    vosk::zarn::world::playerManager = before;
    // The players belong to the fixture's list, so they are taken out before the player manager is
    // released.
    list->removePlayer(&*std::prev(players.end(), 2));
    list->removePlayer(&players.back());
    list->release();
}

// ---- level of detail ----

struct LevelOfDetail : Scheduling {
    // A connected human on foot at the position, tracked by the manager.
    void human(float x) {
        BotPlayer& h = players.emplace_back(100 + int(players.size()));
        world.standIn(h, 2, Pos3(x, 0.0f, 0.0f));
        h.setIsAIPlayer(false);
        h.setIsConnected(true);
        EXPECT_TRUE(lod.updatePlayer(&h));
    }
    // A bot of side 1 at the position.
    ScriptedBot& botAt(float x, BotLodLevel level) {
        ScriptedBot& b = bot(level);
        // bot() added its player last, so players.back() is the player of the bot just made.
        players.back().getVehicle()->setAbsolutePosition(Pos3(x, 0.0f, 0.0f));
        return b;
    }
    // The first value is the distance that counts as 1, the second the speed factor. A level
    // follows from q = (distance - speed x 0.5) / 100.
    AILODManager lod{100.0f, 0.5f};
};

TEST_F(LevelOfDetail, BotsTakeTheirLevelFromTheNearestHuman) {
    // No human: light, and so are dead bots.
    ScriptedBot& far = botAt(50.0f, BLLFull);
    ScriptedBot& dead = botAt(0.0f, BLLFull);
    dead.dead = true;
    // The result tells a living bot from a dead one, though both end up light here.
    EXPECT_TRUE(lod.updateBot(&far));
    EXPECT_FALSE(lod.updateBot(&dead));
    EXPECT_EQ(far.getLodLevel(), BLLLight);
    EXPECT_EQ(dead.getLodLevel(), BLLLight);

    human(0.0f);
    // The level a bot already has decides near the limits, so it does not flicker between two. At
    // q = 1.02 a full bot stays full but a light one rises only to medium; at 1.5 a medium bot
    // stays medium but a full one drops to light.
    const struct {
        float x;
        BotLodLevel before, after;
    } cases[] = {
        {102.0f, BLLFull, BLLFull},  {102.0f, BLLLight, BLLMedium}, {150.0f, BLLMedium, BLLMedium},
        {150.0f, BLLFull, BLLLight}, {50.0f, BLLLight, BLLFull},    {200.0f, BLLMedium, BLLLight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " from " + std::to_string(c.before));
        ScriptedBot& b = botAt(c.x, c.before);
        EXPECT_TRUE(lod.updateBot(&b));
        EXPECT_EQ(b.getLodLevel(), c.after);
    }
}

// A moving bot counts as nearer by its speed times the speed factor (0.5).
TEST_F(LevelOfDetail, AMovingBotCountsAsNearerByItsSpeed) {
    human(0.0f);
    const struct {
        float x, speed;
        BotLodLevel before, after;
    } cases[] = {
        {110.0f, 0.0f, BLLFull, BLLMedium},    // q = 1.1
        {110.0f, 20.0f, BLLFull, BLLFull},     // q = 1.0
        {160.0f, 0.0f, BLLMedium, BLLLight},   // q = 1.6
        {160.0f, 8.0f, BLLMedium, BLLMedium},  // q = 1.56
    };
    // The soldiers keep pointers to these nodes, and a list does not move its elements when it
    // grows.
    std::list<vosk::zarn::world::PhysicsNode> motions;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " at " + std::to_string(c.speed));
        ScriptedBot& b = bot(c.before, true);
        vosk::zarn::world::IObject* soldier = players.back().getVehicle();
        soldier->setAbsolutePosition(Pos3(c.x, 0.0f, 0.0f));
        // The bot moves along z, across the line to the human on the x axis. The amount of speed
        // counts, not whether the bot comes closer: 110 - 20 x 0.5 = 100, so q = 1.0.
        motions.emplace_back().setPositionalSpeed(vosk::zarn::Vec3(0.0f, 0.0f, c.speed));
        static_cast<korrin_test::Thing*>(soldier)->mPhysicsNodeComp = &motions.back();
        EXPECT_TRUE(lod.updateBot(&b));
        EXPECT_EQ(b.getLodLevel(), c.after);
    }
}

TEST_F(LevelOfDetail, EachFrameUpdatesFourBotsOrSetsOneFullWhenDisabled) {
    for (int i = 0; i < 6; ++i) botAt(500.0f, BLLFull);
    lod.updateBots();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bots[size_t(i)]->getLodLevel(), i < 4 ? BLLLight : BLLFull) << i;
    EXPECT_EQ(lod.getNextBotIndex(), 4u);
    lod.updateBots();
    // The second frame handles bots 4 and 5 and stops at the end of the list. It does not go on
    // with bots 0 and 1 to make up four, so the index is 0 and not 2.
    EXPECT_EQ(lod.getNextBotIndex(), 0u);

    // Switched off, the manager raises one bot per frame whatever its distance, so after frame n
    // bots 0 to n are full and the rest still light.
    lod.lodEnable(false);
    for (int frame = 0; frame < 6; ++frame) {
        lod.updateBots();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(bots[size_t(i)]->getLodLevel(), i <= frame ? BLLFull : BLLLight);
    }
}

TEST_F(LevelOfDetail, PlayersAreForgottenAndRecordsSayWhenTheyGo) {
    human(0.0f);
    EXPECT_EQ(lod.getPlayerStats().size(), 1u);
    AssertCapture capture;
    lod.removePlayer(&players.back());
    EXPECT_TRUE(lod.getPlayerStats().empty());
    EXPECT_NE(capture.output().find("destroying lodStats"), std::string::npos);
    // A null player is accepted and there is nothing to remove.
    lod.removePlayer(nullptr);
    // A bot's player is not tracked.
    BotPlayer& other = players.emplace_back(200);
    // This player is connected as a human would be but was not marked as human, so being connected
    // alone is not enough to be tracked.
    other.setIsConnected(true);
    EXPECT_FALSE(lod.updatePlayer(&other));
}

}  // namespace

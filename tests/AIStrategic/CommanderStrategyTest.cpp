// A side's commander chooses its strategy and spreads its bots: the choice by the scores' band, the
// time limit and the draw, forced strategies and what a change frees; the split of free bots
// between attack and defence; the ranking of defences and attacks with what it releases; and the
// heap the areas collect from.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/StrategyManager.h"
#include "AIStrategic/CollectingHeap.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "../AI/StrategicKnowledge.h"

namespace {
namespace commander_strategy {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;

// A condition whose result the test sets, so that a strategy scores what the test says.
class FixedCondition final : public ai::StrategyCondition {
public:
    FixedCondition() : StrategyCondition("Fixed", Crisp, EqualGreater, Friendly, Carrier, 0.0f) {
        setConditionStrength(Advisory);
    }
    float compare(const float*, const float*, int) const override { return result; }
    float result = 0.0f;
};

// A strategy scored by one fixed condition of weight 1.
struct ScoredStrategy {
    explicit ScoredStrategy(const std::string& name) : strategy(name) {
        prerequisite.addCondition(&condition, 1.0f);
        strategy.setPrerequisite(&prerequisite);
    }
    ai::Strategy strategy;
    ai::StrategyPrerequisite prerequisite{"Fixed"};
    FixedCondition condition;
};

// An area whose ratings the test sets.
class RatedArea final : public ai::AIStrategicArea {
public:
    RatedArea(int id, float need, float value)
        : AIStrategicArea("Rated" + std::to_string(id), id, Pos3(50.0f + 100.0f * float(id), 0, 50), 40.0f), need(need),
          value(value) {}
    float calculateDefenseNeed(int) const override { return need; }
    float calculateAttackValue(int) const override { return value; }
    float need, value;
};

// A strategy registry of the test's own in place of the program's while it lives.
struct OwnRegistry {
    OwnRegistry() : before(ai::StrategyManager::m_instance) {
        ai::StrategyManager::m_instance = nullptr;
        own = std::make_unique<ai::StrategyManager>();
    }
    ~OwnRegistry() {
        own.reset();
        ai::StrategyManager::m_instance = before;
    }
    OwnRegistry(const OwnRegistry&) = delete;
    OwnRegistry& operator=(const OwnRegistry&) = delete;
    ai::StrategyManager* operator->() const { return own.get(); }
    ai::StrategyManager* before;
    std::unique_ptr<ai::StrategyManager> own;
};

// Side 1's commander over (0, 0)-(1000, 300) with a table of 32 bots and the four behaviours.
struct CommanderStrategy : ::testing::Test {
    CommanderStrategy() {
        world.settings.setMaxNBots(32);
        world.settings.setNBehaviours(4);
        const char* names[] = {"Idle", "MoveTo", "Avoid", "Fire"};
        for (int id = 0; id < 4; ++id) behaviours.setBehaviourName(id, names[id]);
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(1000, 300));
        commander->getMutableStrategicMap()->setClock(mapClock);
        world.commanders.sai[0] = commander.get();
        saved = vosk::zarn::Rand.getState();
    }
    ~CommanderStrategy() override { vosk::zarn::Rand.setState(uint32_t(saved)); }

    ScoredStrategy& strategy(const std::string& name) {
        strategies.push_back(std::make_unique<ScoredStrategy>(name));
        commander->addStrategy(&strategies.back()->strategy);
        return *strategies.back();
    }
    ai::AIStrategicArea& addArea(int id, ai::StatusMap::Status status) {
        ai::AIStrategicArea* area = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(
            "Area" + std::to_string(id), id, Pos3(50.0f + 100.0f * float(id), 0, 50), 40.0f));
        area->setStatus(1, status);
        return *area;
    }
    // A bot at rest in area `at`, neither free nor assigned yet: made available to attack or
    // defend there, or left free.
    void availableBot(int id, int at, bool attack) {
        commander->setBotPositions(id, -1, at);
        commander->getBotInfo(id)->assign(attack, commander.get());
    }
    // A live bot of side 1 whose soldier, of the strategic strengths, stands at x.
    korrin_test::strategic::StrategicBot& soldier(unsigned id, float x, int attack, int defence) {
        UnitKind kind;
        kind.strategic = {attack, defence};
        ai::AIObject* unit = world.unit(1, kind, Pos3(x, 0, 50));
        auto& bot = world.bot(id, 1, unit->getInformation(1));
        commander->addBot(&bot);
        return bot;
    }
    // The map's state vectors brought up to date with the areas' statuses.
    void updateMap() {
        for (int calls = 0; calls < 100 && !commander->getMutableStrategicMap()->update(*commander, 1.0f); ++calls) {
        }
    }
    std::string chosenLine(const std::string& from) const {
        const size_t at = from.find(" was chosen as active strategy.");
        if (at == std::string::npos) return "";
        return from.substr(from.rfind(' ', at - 1) + 1, at - from.rfind(' ', at - 1) - 1);
    }

    StrategicKnowledge world;
    ai::BotBehaviourManager behaviours;
    ai::AIStrategicObjectManager areas;
    OwnRegistry registry;
    vosk::zarn::ManualClock mapClock;
    std::unique_ptr<ai::SAI> commander;
    std::vector<std::unique_ptr<ScoredStrategy>> strategies;
    int32_t saved = 0;
};

// The scores of the last choice against the new ones: within 0.83 to 1.2 of each the active
// strategy stays and nothing is drawn; out of it, a draw sets the scores of the last choice.
TEST_F(CommanderStrategy, KeepsItsStrategyWhileTheScoresHoldAndDrawsWhenTheyMove) {
    struct Case {
        float first, then;
        bool drawn;
    };
    for (const Case& c :
         {Case{10, 9, false}, Case{10, 8, true}, Case{10, 12.5f, true}, Case{10, -3, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.then);
        strategies.clear();
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(1000, 300));
        world.commanders.sai[0] = commander.get();
        ScoredStrategy& only = strategy("Only");
        only.condition.result = c.first;
        commander->chooseStrategy();
        only.condition.result = c.then;
        commander->chooseStrategy();
        EXPECT_EQ(commander->getStrategyHeat(0).y, std::max(c.then, 0.0f));  // negatives count as 0
        EXPECT_EQ(commander->getStrategyHeat(0).x, c.drawn ? std::max(c.then, 0.0f) : c.first);
    }
}

// With T = 100 and stable scores a strategy is reconsidered 100 s after it became active, then
// after 150, 175 and 187.5 s; each reconsideration counts a renewal.
TEST_F(CommanderStrategy, ReconsidersWhenItsTimeLimitRunsOutWithAGrowingAllowance) {
    ScoredStrategy& only = strategy("Only");
    only.strategy.setTimeLimit(100.0f);
    only.condition.result = 5.0f;
    std::vector<float> renewedAt;
    for (float now = 0.0f; now <= 190.0f; now += 0.5f) {
        world.clock.now = now;
        const int before = commander->getStrategies()[0].renewals;
        commander->chooseStrategy();
        if (commander->getStrategies()[0].renewals != before) renewedAt.push_back(now);
    }
    EXPECT_EQ(renewedAt, (std::vector<float>{100.0f, 150.0f, 175.0f, 187.5f}));
    EXPECT_EQ(commander->getStrategies()[0].activatedAt, 0.0f);  // drawn again, it stays as it was
}

// The draw takes the first strategy whose running sum reaches u x sum, the first when all are 0.
TEST_F(CommanderStrategy, DrawsByTheScoresWithTheSharedGenerator) {
    struct Case {
        std::vector<float> scores;
        float u;
        const char* chosen;
    };
    const Case cases[] = {{{0, 0, 0}, 0.7f, "S0"},
                          {{1, 3}, 0.25f, "S0"},
                          {{1, 3}, 0.26f, "S1"},
                          {{1, 3}, 1.0f, "S1"},
                          {{0, 2, 0}, 0.01f, "S1"}};
    registry->setEnableDebug(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        strategies.clear();
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(1000, 300));
        world.commanders.sai[0] = commander.get();
        world.clock.now = 0.0f;
        for (size_t i = 0; i < c.scores.size(); ++i) strategy("S" + std::to_string(i)).condition.result = c.scores[i];
        // Out of the band for every case: drawn at once (all 0 is drawn when the time is up).
        world.clock.now = 2.0e9f;
        korrin_test::strategic::nextDrawIs(c.u);
        korrin_test::AssertCapture capture;
        commander->chooseStrategy();
        EXPECT_EQ(chosenLine(capture.output()), c.chosen) << capture.output();
        EXPECT_EQ(commander->getActiveStrategy()->getName(), c.chosen);
    }
    registry->setEnableDebug(false);
}

// A strategy forced on the side becomes active at the next pass, whatever the scores; one the side
// was not given is only reported.
TEST_F(CommanderStrategy, AForcedStrategyReplacesTheActiveOneAtTheNextPass) {
    addArea(0, ai::StatusMap::Owned);
    ScoredStrategy& hold = strategy("Hold");
    hold.condition.result = 100.0f;
    ASSERT_TRUE(registry->createStrategy("Rush") && registry->createStrategy("Elsewhere"));
    ai::Strategy* rush = registry->getStrategy("Rush");
    rush->setPrerequisite(&hold.prerequisite);
    registry->getStrategy("Elsewhere")->setPrerequisite(&hold.prerequisite);
    commander->addStrategy(rush);
    korrin_test::AssertCapture capture;
    world.clock.now = 7.0f;
    registry->forceStrategy("Rush", 1);
    commander->update(1.0f);
    EXPECT_EQ(commander->getActiveStrategy(), rush);
    EXPECT_NE(capture.output().find("\nSTREAM_DEBUG: STRATEGY CHANGED! Side: 1 New: Rush at 7"), std::string::npos);
    EXPECT_EQ(commander->getStrategies()[1].activatedAt, 7.0f);

    registry->forceStrategy("Elsewhere", 1);
    commander->reset();
    commander->update(1.0f);
    EXPECT_EQ(commander->getActiveStrategy(), rush);
    EXPECT_EQ(capture.expressions(), "member|Strategy Elsewhere does not belong to SAI 1.;");
}

// A change frees every available bot of every object and lets go of the assigned ones; drawing
// the active strategy again frees nothing.
TEST_F(CommanderStrategy, AChangeFreesEveryAvailableBotAndARedrawNone) {
    for (int id = 0; id < 3; ++id) addArea(id, ai::StatusMap::Owned);
    ScoredStrategy& first = strategy("First");
    ScoredStrategy& second = strategy("Second");
    const auto placeBots = [&] {
        availableBot(1, 0, true);
        availableBot(2, 0, false);
        availableBot(3, 1, true);
        commander->setBotPositions(4, 2, 1);
        areas.getStrategicObject(2)->getAssignedUnits(1).insert(4);
    };
    placeBots();
    first.condition.result = 0.0f;
    second.condition.result = 5.0f;
    korrin_test::AssertCapture capture;
    commander->chooseStrategy();
    ASSERT_EQ(commander->getActiveStrategy(), &second.strategy);
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(commander->isBotFree(id)) << id;
    for (int id = 0; id < 3; ++id) {
        ai::AIStrategicObject& area = *areas.getStrategicObject(id);
        EXPECT_TRUE(area.getAvailableAttackers(1).empty() && area.getAvailableDefenders(1).empty() &&
                    area.getAssignedUnits(1).empty());
    }
    EXPECT_EQ(commander->getStrategicMap()->getTemperatureTreeModifiers(), &second.strategy.getTreeModifiers());

    // Out of the band again, and the draw takes Second once more.
    for (int id = 1; id <= 3; ++id) commander->getBotInfo(id)->assign(id != 2, commander.get());
    second.condition.result = 10.0f;
    commander->chooseStrategy();
    EXPECT_EQ(commander->getStrategyHeat(1).x, 10.0f);
    EXPECT_EQ(areas.getStrategicObject(0)->getAvailableAttackers(1), (std::set<int>{1}));
    EXPECT_EQ(areas.getStrategicObject(0)->getAvailableDefenders(1), (std::set<int>{2}));
    EXPECT_EQ(areas.getStrategicObject(1)->getAvailableAttackers(1), (std::set<int>{3}));
    EXPECT_EQ(capture.expressions(), "");
}

// The areas weigh their temperatures by the active strategy at every pass.
TEST_F(CommanderStrategy, TheAreasWeighTheirTemperaturesByTheActiveStrategy) {
    ai::AIStrategicArea& owned = addArea(0, ai::StatusMap::Owned);
    owned.setBasicTemperature(10.0f);
    addArea(1, ai::StatusMap::Neutral).setBasicTemperature(20.0f);
    ScoredStrategy& only = strategy("Only");
    only.strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Safe, 3.0f, ai::StatusMap::Owned);
    only.strategy.setStrategicObjectsModifier(ai::AIStrategicObject::Neutral, 0.5f, ai::StatusMap::Neutral);
    commander->update(1.0f);
    EXPECT_EQ(owned.getTemperature(1), 30.0f);
    EXPECT_EQ(areas.getStrategicObject(1)->getTemperature(1), 10.0f);
}

// Each free bot goes to attack or defence: by the aggression when the side owns areas and sees
// others, to attack when it owns none, to defence when it sees none it does not own.
TEST_F(CommanderStrategy, FreeBotsGoToAttackOrDefenceByTheAggression) {
    struct Case {
        const char* what;
        float aggression;
        std::vector<ai::StatusMap::Status> statuses;
        int attackers, defenders;  // strength already available to attack and to defend
        bool attack;
    };
    using S = ai::StatusMap;
    const Case cases[] = {
        {"first bot, 0.5", 0.5f, {S::Owned, S::Neutral}, 0, 0, true},
        {"first bot, 0.49", 0.49f, {S::Owned, S::Neutral}, 0, 0, false},
        {"a = d = 10", 0.5f, {S::Owned, S::Hostile}, 10, 10, true},
        {"a = 11, d = 10", 0.5f, {S::Owned, S::Hostile}, 11, 10, false},
        {"nothing to take: A = 0", 0.9f, {S::Owned, S::Owned}, 0, 0, false},
        {"nothing owned: A = 1", 0.1f, {S::Neutral, S::Hostile}, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ai::AIStrategicObjectManager local;
        for (int id = 0; id < 2; ++id)
            local
                .addStrategicArea(std::make_unique<ai::AIStrategicArea>("A" + std::to_string(id), id,
                                                                        Pos3(50.0f + 100.0f * float(id), 0, 50), 40.0f))
                ->setStatus(1, c.statuses[size_t(id)]);
        // The bots standing there do not take it: the statuses stay as the case sets them.
        static_cast<ai::AIStrategicArea*>(local.getStrategicObject(0))->setTakeable(1, false);
        strategies.clear();
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(1000, 300));
        commander->getMutableStrategicMap()->setClock(mapClock);
        world.commanders.sai[0] = commander.get();
        const unsigned base = 3 * unsigned(&c - cases);
        soldier(base, 40, c.attackers, 0);
        soldier(base + 1, 45, 0, c.defenders);
        soldier(base + 2, 50, 1, 1);
        commander->update(1.0f);  // records: all three free in area 0
        strategy("Only").strategy.setAggression(c.aggression);
        commander->getBotInfo(int(base))->assign(true, commander.get());
        commander->getBotInfo(int(base) + 1)->assign(false, commander.get());
        updateMap();
        commander->updateDistribution();
        EXPECT_EQ(commander->getAttackStrength(), c.attackers);
        EXPECT_EQ(commander->getDefenceStrength(), c.defenders);
        commander->distributeResources();
        const int id = int(base) + 2;
        EXPECT_TRUE(commander->isBotAssigned(id));
        EXPECT_EQ(local.getStrategicObject(0)->getAvailableAttackers(1).count(id), c.attack ? 1u : 0u);
        EXPECT_EQ(local.getStrategicObject(0)->getAvailableDefenders(1).count(id), c.attack ? 0u : 1u);
        EXPECT_EQ(commander->getAttackStrength(), c.attackers + (c.attack ? 1 : 0));
    }
}

// The strengths of a distribution: each addition is truncated (two present bots of average 1.5
// count 2), unknown bots are reported; too much defence after a pass frees the defenders at the
// next.
TEST_F(CommanderStrategy, TheDistributionsStrengthsAndItsReleaseOfTooMuchDefence) {
    ai::AIStrategicArea& home = addArea(0, ai::StatusMap::Owned);
    addArea(1, ai::StatusMap::Neutral);
    soldier(1, 40, 1, 2);
    soldier(2, 45, 2, 1);
    soldier(3, 50, 4, 4);
    commander->update(1.0f);
    strategy("Only").strategy.setAggression(0.75f);
    updateMap();
    home.getPresentUnits(1).insert(9);
    korrin_test::AssertCapture capture;
    commander->updateDistribution();
    EXPECT_EQ(capture.expressions(), "bot != __null|9 is not a valid bot.;");
    EXPECT_EQ(commander->getFreeStrength(), 6);  // 1.5, 1.5 and 4, truncated at each step
    home.getPresentUnits(1).erase(9);

    // Bot 3 defends with 4, bots 1 and 2 attack with 3: the free strength 6 - (4 + 3) is -1. With
    // nothing free left the defence is over 1.2 x 0.25 of the whole.
    commander->getBotInfo(3)->assign(false, commander.get());
    for (int id : {1, 2}) {
        commander->getBotInfo(id)->assign(true, commander.get());
    }
    commander->updateDistribution();
    EXPECT_EQ(commander->getAttackStrength(), 3);
    EXPECT_EQ(commander->getDefenceStrength(), 4);
    EXPECT_EQ(commander->getFreeStrength(), -1);
    commander->distributeResources();
    EXPECT_TRUE(commander->releasesDefenders());
    EXPECT_FALSE(commander->releasesAttackers());
    EXPECT_TRUE(commander->isDistributionChanged());
    commander->updateDistribution();
    EXPECT_TRUE(commander->isBotFree(3));
    EXPECT_TRUE(home.getAvailableDefenders(1).empty());
    EXPECT_EQ(home.getAvailableAttackers(1), (std::set<int>{1, 2}));
    EXPECT_EQ(commander->getDefenceStrength(), 0);
    EXPECT_TRUE(commander->isDistributionChanged());
}

// The ranking: highest first with equal values reversed; how many candidates stay for n defences
// and n attacks (counted in 64 bits); which stay attacks.
TEST(CommanderRanking, KeepsTheCandidatesTheDefencesAndAttacksAllow) {
    using C = ai::SAI::Candidate;
    std::vector<C> ranked = {{0, 1.0f}, {1, 2.0f}, {2, 1.0f}, {3, 3.0f}};
    ai::SAI::rankCandidates(ranked);
    EXPECT_EQ(ranked, (std::vector<C>{{3, 3.0f}, {1, 2.0f}, {2, 1.0f}, {0, 1.0f}}));

    const auto values = [](std::vector<float> v) {
        std::vector<C> out;
        for (size_t i = 0; i < v.size(); ++i) out.push_back(C{int(i), v[i]});
        return out;
    };
    constexpr unsigned kWraps = (1u << 31) + 1;  // twice it is 2 in 32 bits
    struct Case {
        std::vector<float> values;
        unsigned n;
        size_t defences, attacks;
    };
    const Case cases[] = {
        {{5, 4, 3, 2.8f, 2.6f, 1}, 2, 5, 2},  // 2.6 >= 0.9 x 2.8 stays, 1 goes; attacks: 3 < 0.8 x 4
        {{5, 4, 3.5f, 3.4f}, 2, 4, 4},        // 3.4 >= 3.2, the fourth and last
        {{5, 4, 3.5f, 3.4f, 3.3f}, 2, 5, 4},  // never more than 2n attacks
        {{5, 4, 3.5f, 3.4f}, 1, 2, 2},
        {{5, 4, 3, 1}, 0, 4, 0},  // no defences keeps every candidate, no attacks none
        {{5, 4, 3, 2.8f, 2.6f, 1}, kWraps, 6, 6},
        {{5, 4, 3, 2.8f, 2.6f, 1}, std::numeric_limits<unsigned>::max(), 6, 6},
        {{2}, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ai::SAI::keptDefenceCandidates(values(c.values), c.n), c.defences);
        EXPECT_EQ(ai::SAI::keptAttackCandidates(values(c.values), c.n), c.attacks);
    }

    struct Choice {
        std::vector<bool> current;
        unsigned n;
        std::vector<size_t> chosen;
    };
    const Choice choices[] = {
        {{true, true}, 1, {0, 1}},               // two current attacks both stay (n + 1)
        {{false, true, true, true}, 1, {1, 2}},  // current attacks first
        {{true, false, false}, 1, {0, 1}},       // then the best of the others
        {{false, false, false}, 0, {0}},
        {{false, true, false, true}, 2, {1, 3, 0}},
    };
    for (const Choice& c : choices) EXPECT_EQ(ai::SAI::chosenAttacks(c.current, c.n), c.chosen);
}

// Defence: a need above 0.1 is a candidate, 0 or less releases an area that is no attack, 0.1
// itself neither; the candidates dropped let go of their bots, the first n become defences.
// Attack: values of 0.1 or less are left alone; attacks dropped from the candidates let go.
TEST_F(CommanderStrategy, RankingDefencesAndAttacksMarksTheBestAndReleasesWhatItDrops) {
    struct Row {
        float need, value;
        bool attackBefore;
        bool attackAfter, released;
    };
    // n = 1 defence: candidates 5, 0.2 and 0.15; 2n = 2 stay, 0.15 < 0.9 x 0.2 goes.
    const Row defence[] = {
        {5.0f, 0, true, false, false},  {0.2f, 0, true, true, false}, {0.15f, 0, false, false, true},
        {0.1f, 0, false, false, false}, {0.1f, 0, true, true, false}, {0.0f, 0, false, false, true},
        {-1.0f, 0, true, true, false},
    };
    // n = 1 attack: candidates 5, 3.9 and 3; only 5 stays (3.9 < 0.8 x 5); the dropped attacks go.
    const Row attack[] = {
        {0, 5.0f, false, true, false}, {0, 3.9f, true, true, true}, {0, 3.0f, false, false, false},
        {0, 0.1f, true, true, false},  {0, 3.0f, true, true, true},
    };
    struct Table {
        const Row* rows;
        size_t count;
        bool defence;
    };
    for (const Table& table : {Table{defence, std::size(defence), true}, Table{attack, std::size(attack), false}}) {
        SCOPED_TRACE(table.defence);
        ai::AIStrategicObjectManager local;
        strategies.clear();
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(1000, 300));
        world.commanders.sai[0] = commander.get();
        strategy("Only");  // one attack, one defence
        std::vector<ai::AIStrategicObject*> objects;
        for (size_t i = 0; i < table.count; ++i) {
            const Row& row = table.rows[i];
            const int id = int(i);
            objects.push_back(local.addStrategicArea(std::make_unique<RatedArea>(id, row.need, row.value)));
            objects.back()->setAttack(row.attackBefore, 1);
            commander->setBotPositions(id, id, id);  // one bot assigned to each area
            objects.back()->getAssignedUnits(1).insert(id);
        }
        korrin_test::AssertCapture capture;
        if (table.defence)
            commander->categoryDistributeDefence(objects);
        else
            commander->categoryDistributeAttack(objects);
        for (size_t i = 0; i < table.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(objects[i]->isAttack(1), table.rows[i].attackAfter);
            EXPECT_EQ(objects[i]->getAssignedUnits(1).empty(), table.rows[i].released);
            EXPECT_EQ(commander->isBotFree(int(i)), table.rows[i].released);
        }
        EXPECT_EQ(capture.expressions(), "");
    }
}

// A side that owns no area has every area collect its own available bots, ending as an attack;
// with no area at all it says so.
TEST_F(CommanderStrategy, WithoutAreasEveryAreaEndsAnAttackAndNoAreaSaysSo) {
    korrin_test::AssertCapture capture;
    commander->categoryDistributeWithNoAreas({nullptr, nullptr});
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: No attack!");
    ai::AIStrategicArea& one = addArea(0, ai::StatusMap::Neutral);
    one.setAttack(false, 1);
    commander->categoryDistributeWithNoAreas({nullptr, &one});
    EXPECT_TRUE(one.isAttack(1));
    EXPECT_EQ(capture.output(), "\nSTREAM_DEBUG: No attack!");
}

// Three areas in a row: North (side 1's, temperature 10), Hill (neutral, 20) and South (side 2's,
// held by four of its units); four side-1 soldiers of strengths 1 and 1 stand in North. One full
// pass with one attack and one defence splits them by the aggression: the attackers go to Hill,
// the defenders stay ordered to North.
TEST_F(CommanderStrategy, OnePassSendsTheAttackersToTheHillAndKeepsTheDefendersHome) {
    struct Case {
        float aggression;
        std::set<int> hill, north;
    };
    // The soldiers' vehicle type, in the one vehicle group the areas route.
    world.settings.setNVehiclesTypes(1);
    world.settings.setVehicle(0, "Soldier");
    world.settings.createVehicleGroup("Land");
    world.settings.addVehicleToVehicleGroup(0, "Land");
    for (const Case& c : {Case{0.75f, {0, 2, 3}, {1}}, Case{0.25f, {1}, {0, 2, 3}}}) {
        SCOPED_TRACE(c.aggression);
        ai::AIStrategicObjectManager local;
        const char* names[] = {"North", "Hill", "South"};
        const float temperatures[] = {10.0f, 20.0f, 10.0f};
        ai::AIStrategicArea* row[3];
        for (int id = 0; id < 3; ++id)
            row[id] = local.addStrategicArea(std::make_unique<ai::AIStrategicArea>(
                names[id], id, Pos3(50.0f + 100.0f * float(id), 0, 50), 40.0f, temperatures[id]));
        row[0]->setSide(1);
        row[2]->setSide(2);
        for (int id = 0; id < 2; ++id) {
            row[id]->addNeighbour(row[id + 1]), row[id + 1]->addNeighbouringObject(row[id]);
            row[id + 1]->addNeighbour(row[id]), row[id]->addNeighbouringObject(row[id + 1]);
        }
        strategies.clear();
        commander = std::make_unique<ai::SAI>(1, 1, 1, Vec2(0, 0), Vec2(1000, 300));
        commander->getMutableStrategicMap()->setClock(mapClock);
        world.commanders.sai[0] = commander.get();
        UnitKind kind;
        kind.strategic = {1, 1};
        kind.mobile = true;
        kind.equipmentType = 0;
        for (int i = 0; i < 4; ++i) {
            ai::AIObject* enemy = world.unit(2, kind, Pos3(240.0f + 5.0f * float(i), 0, 50));
            world.file(1, enemy);
        }
        const unsigned base = c.aggression > 0.5f ? 0 : 10;
        for (unsigned i = 0; i < 4; ++i) {
            ai::AIObject* unit = world.unit(1, kind, Pos3(40.0f + 5.0f * float(i), 0, 50));
            world.file(1, unit);
            commander->addBot(&world.bot(base + i, 1, unit->getInformation(1)));
        }
        ScoredStrategy& hill = strategy("TakeTheHill");
        hill.strategy.setAggression(c.aggression);
        korrin_test::AssertCapture capture;
        commander->update(1.0f);
        ASSERT_EQ(commander->getUpdateState(), 18);
        std::set<int> toHill, toNorth;
        for (int i = 0; i < 4; ++i) {
            const int ordered = commander->getBotOrderedPos(int(base) + i);
            if (ordered == 1) toHill.insert(i);
            if (ordered == 0) toNorth.insert(i);
        }
        EXPECT_EQ(toHill, c.hill);
        EXPECT_EQ(toNorth, c.north);
        EXPECT_EQ(row[1]->getNumberOfAssignedUnits(1), int(c.hill.size()));
        EXPECT_EQ(row[0]->getNumberOfAssignedUnits(1), int(c.north.size()));
        EXPECT_FALSE(commander->releasesAttackers() || commander->releasesDefenders());
        EXPECT_EQ(capture.expressions(), "");
    }
}

// The heap serves the smallest value first, reads the values at every comparison and on a tie of
// the children moves the empty place to the right one.
TEST(CommanderCollectingHeap, ServesTheSmallestReadingTheValuesAtEveryComparison) {
    std::vector<float> values = {0, 5, 5, 9, 7, 1};
    const auto value = [&values](int entry) { return values[size_t(entry)]; };
    ai::CollectingHeap<int, decltype(value)> heap(value);
    for (int entry : {0, 1, 2, 3}) heap.push(entry);
    EXPECT_EQ(heap.entries(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(heap.pop(), 0);
    EXPECT_EQ(heap.entries(), (std::vector<int>{2, 1, 3}));  // the right child of equal value moved up
    EXPECT_EQ(heap.pop(), 2);
    values[2] = 6;  // collected one more: back in at its new value
    heap.push(2);
    heap.push(5);
    heap.push(4);
    std::vector<int> order;
    while (!heap.empty()) order.push_back(heap.pop());
    EXPECT_EQ(order, (std::vector<int>{5, 1, 2, 4, 3}));
}

}  // namespace commander_strategy
}  // namespace

// A side's strategic situation: battle statistics, the commander's smoothed strengths and its
// friendly recount, and the state vectors' situation entries.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AIStrategic/EnemyStatistics.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "Engine/Io/AssertCapture.h"
#include "../AI/StrategicKnowledge.h"

namespace {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::PlainObject;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;
using Six = std::array<float, 6>;

Six six(const float* values) { return Six{values[0], values[1], values[2], values[3], values[4], values[5]}; }

TEST(BattleStatistics, SamplesAverageByWeightAndCountAndTheWeightStays) {
    const float first[6] = {4, 8, 0, 0, 0, 16};
    const int firstTypes[6] = {1, 2, 0, 0, 0, 4};
    const float second[6] = {8, 0, 4, 0, 0, 0};
    const int secondTypes[6] = {5, 0, 1, 0, 0, 0};

    ai::EnemyStatistics s;
    EXPECT_EQ(s.getWeight(), 1.0f);
    s.sample(first, firstTypes);  // count 0: the sample replaces
    EXPECT_EQ(six(s.getStrengths()), (Six{4, 8, 0, 0, 0, 16}));
    EXPECT_EQ(six(s.getTypes()), (Six{1, 2, 0, 0, 0, 4}));
    EXPECT_EQ(s.getCount(), 0);
    s.setCount(3);  // 3/4 of the old value, 1/4 of the sample
    s.sample(second, secondTypes);
    EXPECT_EQ(six(s.getStrengths()), (Six{5, 6, 1, 0, 0, 12}));
    EXPECT_EQ(six(s.getTypes()), (Six{2, 1.5f, 0.25f, 0, 0, 3}));
    EXPECT_EQ(s.getCount(), 3);

    ai::EnemyStatistics heavy(3.0f);  // weight 3 over count 1: 1/4 old, 3/4 sample
    heavy.sample(first, firstTypes);
    heavy.setCount(1);
    heavy.sample(second, secondTypes);
    EXPECT_EQ(six(heavy.getStrengths()), (Six{7, 2, 3, 0, 0, 4}));

    ai::EnemyStatistics sum(0.5f), other;
    sum.setCount(2);
    other.sample(first, firstTypes);
    other.setCount(5);
    sum.add(other);
    sum.add(other);
    EXPECT_EQ(sum.getCount(), 12);
    EXPECT_EQ(six(sum.getStrengths()), (Six{8, 16, 0, 0, 0, 32}));
    ai::EnemyStatistics seven;
    seven.setCount(2);
    seven.add(other);
    EXPECT_EQ(seven.getCount(), 7);
    sum.copy(s);
    EXPECT_EQ(sum.getWeight(), 0.5f);
    EXPECT_EQ(sum.getCount(), 3);
    EXPECT_EQ(six(sum.getTypes()), six(s.getTypes()));
    sum.clear();
    EXPECT_EQ(sum.getWeight(), 0.5f);
    EXPECT_EQ(sum.getCount(), 0);
    EXPECT_EQ(six(sum.getStrengths()), Six{});
    EXPECT_EQ(six(sum.getTypes()), Six{});
}

TEST(BattleStatistics, SampleSumsAddUpAndCountAtTheIndex) {
    float sums[6] = {1, 1, 1, 1, 1, 1};
    int counts[6] = {0, 0, 0, 0, 0, 0};
    const float values[6] = {2, 3, 4, 5, 6, 7};
    ai::SampleHelper::addSample(values, 4, sums, counts, 6);
    ai::SampleHelper::addSample(values, 4, sums, counts, 3);
    EXPECT_EQ(six(sums), (Six{5, 7, 9, 6, 7, 8}));
    EXPECT_EQ(counts[4], 2);
    ai::SampleHelper::clear(sums, counts, 5);
    EXPECT_EQ(six(sums), (Six{0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(counts[4], 0);
}

struct Situation : ::testing::Test {
    // Side 1's commander over a world of 100 x 100.
    ai::SAI commander{1, 4, 4, Vec2(0, 0), Vec2(100, 100)};
    StrategicKnowledge world;

    ai::AIObject* unit(int side, const UnitKind& kind) { return world.unit(side, kind, Pos3(50, 0, 50)); }
    void update(int times = 1) {
        for (int i = 0; i < times; ++i) commander.updateStrengths();
    }
};

TEST_F(Situation, OccupiedUnitsAndTheirPartsAddUpAndEveryEntryIsHalved) {
    // Own: a tank of light armour with an occupied seat and an empty one, walked with it. A part's
    // record carries its primary's physical plug-in, so the seat counts in the tank's type.
    ai::AIObject* tank = unit(1, {.strengthType = ai::CSTLightArmour, .battle = {1, 2, 3, 4, 5, 6}});
    ai::AIObject* seat = unit(1, {.strengthType = ai::CSTHeavyArmour, .battle = {0, 0, 8}, .secondary = true});
    ai::AIObject* empty = unit(1, {.strengthType = ai::CSTAir, .battle = {100}, .occupied = false, .secondary = true});
    for (ai::AIObject* part : {seat, empty}) StrategicKnowledge::attach(tank, part);
    world.list(1, tank);
    // Enemy: a plane; an empty jeep (not occupied); a unit of the type "all" and one without its
    // physical plug-in, which add their strengths but count in no type; a record that is gone.
    world.list(1, unit(2, {.strengthType = ai::CSTAir, .battle = {10, 0, 0, 0, 0, 20}}));
    world.list(1, unit(2, {.strengthType = ai::CSTLightArmour, .battle = {50}, .occupied = false}));
    world.list(1, unit(2, {.strengthType = ai::CSTNumberOfTypes, .battle = {0, 6}}));
    world.list(1, unit(2, {.battle = {0, 0, 0, 2}, .physical = false}));
    ai::AIObject* gone = unit(2, {.battle = {1000}});
    world.list(1, gone);
    world.table.unregisterInformation(gone->getInformation(1));
    // A side 2 grid entry is not this commander's.
    world.list(2, unit(2, {.battle = {1000}}));

    update();
    EXPECT_EQ(six(commander.getFriendlyStrengths()), (Six{0.5f, 1, 5.5f, 2, 2.5f, 3}));
    EXPECT_EQ(six(commander.getFriendlyTypes()), (Six{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(six(commander.getEnemyStrengths(1)), (Six{5, 3, 0, 1, 0, 10}));
    EXPECT_EQ(six(commander.getEnemyTypes(2)), (Six{0, 0, 0, 0, 0, 0.5f}));
    EXPECT_EQ(commander.getEnemyStrengths(1)[6], 0.0f);

    // No unit seen any more: each value halves with every update, v / 2^k.
    world.environment.grids.clear();
    for (int k = 1; k <= 4; ++k) {
        update();
        const float f = 1.0f / float(1 << k);
        EXPECT_EQ(six(commander.getEnemyStrengths(1)), (Six{5 * f, 3 * f, 0, 1 * f, 0, 10 * f})) << k;
        EXPECT_EQ(commander.getFriendlyTypes()[1], f) << k;
    }
    // Without an information table, or without an environment, no unit is found, and the values
    // still halve.
    world.list(1, tank);
    ai::informationManager = nullptr;
    update();
    ai::informationManager = &world.table;
    ai::IAIEnvironment::instance = nullptr;
    update();
    ai::IAIEnvironment::instance = &world.environment;
    EXPECT_EQ(commander.getEnemyStrengths(1)[5], 10.0f / 64.0f);
    EXPECT_EQ(commander.getFriendlyStrengths()[0], 0.5f / 64.0f);
    // A reset starts from 0.
    commander.reset();
    EXPECT_EQ(six(commander.getEnemyStrengths(1)), Six{});
    EXPECT_EQ(six(commander.getFriendlyStrengths()), Six{});
}

TEST_F(Situation, TheFriendlyRecountSumsTheLivingBotsUnitsAndLeavesTheEnemy) {
    world.list(1, unit(2, {.strengthType = ai::CSTAir, .battle = {0, 0, 0, 0, 0, 8}}));
    update();
    const unsigned int tank = unit(1, {.strengthType = ai::CSTHeavyArmour, .battle = {1, 2, 3}})->getInformation(1);
    const unsigned int jeep = unit(1, {.strengthType = ai::CSTNumberOfTypes, .battle = {4}})->getInformation(1);
    const unsigned int crate = unit(1, {.battle = {99}, .unit = false})->getInformation(1);
    ai::Bot* bots[] = {&world.bot(1, 1, tank), &world.bot(2, 1, tank), &world.bot(3, 1, jeep), &world.bot(4, 1, crate),
                       &world.bot(5, 1, tank + 0x10000u)};
    world.bot(6, 1, tank);  // not under this command
    world.botManager.bots[1]->dead = true;
    for (ai::Bot* bot : bots) commander.addBot(bot);

    commander.recountFriendlyStrengths();
    EXPECT_EQ(six(commander.getFriendlyStrengths()), (Six{5, 2, 3, 0, 0, 0}));
    EXPECT_EQ(six(commander.getFriendlyTypes()), (Six{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(six(commander.getEnemyStrengths(1)), (Six{0, 0, 0, 0, 0, 4}));
    // The next update smooths the recount with what the grid shows (nothing of its own here).
    update();
    EXPECT_EQ(six(commander.getFriendlyStrengths()), (Six{2.5f, 1, 1.5f, 0, 0, 0}));
}

struct StateVectors : Situation {
    StateVectors() {
        own.fill(0.0f);
        enemy.fill(0.0f);
        own[21] = own[22] = 5.0f;  // always 0 after the update
        world.environment.tickets[0] = 120.0f, world.environment.tickets[1] = 80.0f;
        world.environment.controlPoints[0] = 2, world.environment.controlPoints[1] = 3;
        world.clock.now = 42.5f;
    }
    ai::AIStrategicArea* area(const char* name, int id, ai::StatusMap::Status status) {
        auto* made = manager.addStrategicArea(std::make_unique<ai::AIStrategicArea>(name, id, Pos3(), 10.0f));
        made->setStatus(1, status);
        return made;
    }
    void fill() { commander.updateStates(own.data(), enemy.data()); }
    // The entries that are not 0, as "index=value" of the own and then the enemy vector.
    std::string nonZero() const {
        std::string text;
        for (const auto* v : {&own, &enemy}) {
            text += v == &own ? "own" : " enemy";
            for (size_t i = 0; i < v->size(); ++i)
                if ((*v)[i] != 0.0f) text += " " + std::to_string(i) + "=" + std::to_string(int((*v)[i]));
        }
        return text;
    }

    ai::AIStrategicObjectManager manager;
    std::array<float, 48> own{}, enemy{};
};

TEST_F(StateVectors, WithoutAreasOnlyTheGameAndTheAssignedObjectsCount) {
    // Objects 0 and 1 have bots of side 1 assigned (an attack and a defence), object 2 of side 2 only.
    for (int id : {0, 1, 2}) manager.addStrategicObject(std::make_unique<PlainObject>(0.0f, id));
    manager.getStrategicObject(0)->getAssignedUnits(1).insert(7);
    manager.getStrategicObject(1)->getAssignedUnits(1).insert(8);
    manager.getStrategicObject(1)->setAttack(false, 1);
    manager.getStrategicObject(2)->getAssignedUnits(2).insert(9);
    fill();
    EXPECT_EQ(nonZero(), "own 17=120 18=2 19=42 enemy 17=80 18=3 19=42 21=1 22=1");
    EXPECT_EQ(own[19], 42.5f);
    EXPECT_EQ(enemy[19], 42.5f);

    // With an active strategy its running time is the own vector's (it became active when it was
    // added); a commander of side 2 reads the sides the other way round.
    ai::Strategy strategy("Push");
    commander.addStrategy(&strategy);
    world.clock.now = 50.0f;
    fill();
    EXPECT_EQ(own[20], 7.5f);
    EXPECT_EQ(enemy[20], 0.0f);
    ai::SAI second(2, 4, 4, Vec2(0, 0), Vec2(100, 100));
    second.updateStates(own.data(), enemy.data());
    EXPECT_EQ(own[17], 80.0f);
    EXPECT_EQ(enemy[18], 2.0f);
    EXPECT_EQ(own[20], 0.0f);
    EXPECT_EQ(enemy[21], 1.0f);  // object 2
    EXPECT_EQ(enemy[22], 0.0f);
}

TEST_F(StateVectors, AnOwnedFlankAndRouteAreaAtTheFront) {
    ai::AIStrategicArea* hill = area("Hill", 0, ai::StatusMap::Owned);
    hill->addObjectTypeFlag(ai::AIStrategicObject::Flank);
    hill->addObjectTypeFlag(ai::AIStrategicObject::Route);
    ai::AIStrategicArea outside("Outside", 9, Pos3(), 10.0f);  // a neighbour the manager does not hold
    outside.setStatus(1, ai::StatusMap::Hostile);
    hill->addNeighbour(&outside);
    fill();
    EXPECT_EQ(nonZero(), "own 17=120 18=2 19=42 23=1 26=1 31=1 37=1 43=1 enemy 17=80 18=3 19=42 25=1 45=1");
}

TEST_F(StateVectors, EachStatusCountsForItsVectorWithItsNeighbours) {
    korrin_test::AssertCapture capture;
    // Owned, away from the front, with a mark of each kind.
    ai::AIStrategicArea* home = area("Home", 0, ai::StatusMap::Owned);
    for (auto mark : {ai::AIStrategicObject::Base, ai::AIStrategicObject::South, ai::AIStrategicObject::ChokePoint})
        home->addObjectTypeFlag(mark);
    // Hostile and at the front (its neighbour is owned): the enemy vector's marks.
    ai::AIStrategicArea* fort = area("Fort", 1, ai::StatusMap::Hostile);
    fort->addObjectTypeFlag(ai::AIStrategicObject::Centre);
    fort->addObjectTypeFlag(ai::AIStrategicObject::Bridge);
    fort->addNeighbour(home);
    // Hostile, behind the front.
    area("Depot", 2, ai::StatusMap::Hostile)->addObjectTypeFlag(ai::AIStrategicObject::Remote);
    // Neutral, named as a neighbour by an owned and by a hostile area; its marks count nowhere.
    ai::AIStrategicArea* field = area("Field", 3, ai::StatusMap::Neutral);
    field->addObjectTypeFlag(ai::AIStrategicObject::Flank);
    field->addNeighbouringObject(home);
    field->addNeighbouringObject(fort);
    // Neutral beside nothing; and one of no known status.
    area("Plain", 4, ai::StatusMap::Neutral);
    area("Marsh", 5, ai::StatusMap::Unknown);
    // Bots of side 1 ordered to the hostile front (an attack) and to home (a defence).
    fort->getAssignedUnits(1).insert(3);
    home->getAssignedUnits(1).insert(4);
    home->setAttack(false, 1);
    fill();
    EXPECT_EQ(nonZero(),
              "own 17=120 18=2 19=42 23=1 24=2 25=2 27=1 35=1 42=1 44=1 45=1 46=1"
              " enemy 17=80 18=3 19=42 21=1 22=1 23=2 24=2 25=1 29=1 30=1 32=1 40=1 42=1 43=1 44=1 46=1");
    capture.get();
    EXPECT_NE(capture.output().find("UNKNOWN 5 Marsh 1"), std::string::npos) << capture.output();
}

}  // namespace

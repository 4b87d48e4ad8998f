// The commanders' step on a level of 12 strategic areas (a 4 x 3 grid of neighbours, two owned by
// each side), 64 soldier bots (32 a side, strategic strengths 1 and 1, standing in their side's
// areas) and 200 other informations, under the sample's strategy:
// (a) one full strategic pass per call for each side (an unlimited budget, an update frequency of
//     0), beside a plain loop doing the same arithmetic on flat arrays (per area the sums over the
//     informations in its rectangle, the side's strengths and state-vector counts, the ranking of
//     candidates, the attack-defence split and the greedy assignment of the 64 bots); goal: at
//     most 3 x the plain loop;
// (b) the AI step at the sample's slice of 0.79 ms, the sides taking turns, over whole cycles;
//     goal: at most 1.1 x the slice per call on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "../BenchSmoke.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AI/Module/StrategyManager.h"
#include "AI/Module/SAI.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIKnowledge/Knowledge/AIInformationGrid.h"
#include "AIStrategicMap/Map/SAIMap.h"
#include "StrategicKnowledge.h"

namespace {

namespace ai = vosk::qv::ai;
using korrin_test::strategic::StrategicKnowledge;
using korrin_test::strategic::UnitKind;
using vosk::zarn::Pos3;
using vosk::zarn::Vec2;

constexpr int kColumns = 4, kRows = 3, kAreas = kColumns * kRows;
constexpr float kCell = 100.0f;  // each area is a square of 100 m, its centre in the middle
constexpr int kBotsPerSide = 32;
constexpr int kOthers = 200;
constexpr float kSlice = 0.00079f;

// The AI clock of the run: game time as the benchmark moves it, real time for the slices.
class RunClock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    float now = 0.0f;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// The environment of the run: the game's information grids of cells (8 x 6 over the level), a unit
// and an other-objects grid for sides 0 to 2.
class GridLevelEnvironment final : public ai::IAIEnvironment {
public:
    GridLevelEnvironment() {
        for (int side = 0; side < 3; ++side)
            for (int unit = 0; unit < 2; ++unit)
                grids[side][unit] = std::make_unique<ai::AIInformationGrid>(side * 2 + unit, 8, 6, Vec2(0, 0),
                                                                            Vec2(kColumns * kCell, kRows * kCell));
    }
    ai::IAIInformationGrid* getInformationGrid(int side, bool unit) override {
        return side >= 0 && side < 3 ? grids[side][unit ? 1 : 0].get() : nullptr;
    }
    const ai::IAIInformationGrid* getInformationGrid(int side, bool unit) const override {
        return side >= 0 && side < 3 ? grids[side][unit ? 1 : 0].get() : nullptr;
    }
    std::unique_ptr<ai::AIInformationGrid> grids[3][2];
};

// The bots by id, as the game's bot manager keeps them.
class IndexedBots final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return unsigned(bots.size()); }
    ai::Bot* getBotFromId(unsigned int id) const override { return id < bots.size() ? bots[id] : nullptr; }
    std::vector<ai::Bot*> bots;
};

// The owned areas: side 1 the two at the west end of the first row, side 2 the two at the east end
// of the last.
int ownerOf(int area) {
    if (area == 0 || area == 1) return 1;
    if (area == kAreas - 1 || area == kAreas - 2) return 2;
    return 0;
}
Pos3 centreOf(int area) {
    return Pos3(kCell * (float(area % kColumns) + 0.5f), 0, kCell * (float(area / kColumns) + 0.5f));
}

struct Level {
    Level() {
        world.settings.setMaxNBots(2 * kBotsPerSide);
        world.settings.setNBehaviours(4);
        world.settings.setSAIUpdateFrequency(0.0f);
        // The soldiers' vehicle type, in the one vehicle group the areas route.
        world.settings.setNVehiclesTypes(1);
        world.settings.setVehicle(0, "Soldier");
        world.settings.createVehicleGroup("Land");
        world.settings.addVehicleToVehicleGroup(0, "Land");
        const char* names[] = {"Idle", "MoveTo", "Avoid", "Fire"};
        for (int id = 0; id < 4; ++id) behaviours.setBehaviourName(id, names[id]);
        // The knowledge's clock stands still, its environment and bot manager scan lists; the run's
        // clock runs, its grids are the game's and its bots are found by id.
        ai::IAITimer::instance = nullptr;
        clock = std::make_unique<RunClock>();
        ai::IAIEnvironment::instance = nullptr;
        environment = std::make_unique<GridLevelEnvironment>();
        ai::IBotManager::instance = nullptr;
        botManager = std::make_unique<IndexedBots>();

        for (int id = 0; id < kAreas; ++id) {
            ai::AIStrategicArea* area = areas.addStrategicArea(std::make_unique<ai::AIStrategicArea>(
                "Area" + std::to_string(id), id, centreOf(id), kCell / 2, id == 5 ? 20.0f : 10.0f));
            if (ownerOf(id) != 0) area->setSide(ownerOf(id));
            if (id == 5) area->addObjectTypeFlag(ai::AIStrategicObject::ControlPoint);
        }
        for (int id = 0; id < kAreas; ++id) {
            ai::AIStrategicArea* area = areas.getStrategicArea(id);
            const int x = id % kColumns, y = id / kColumns;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                if (x + dx < 0 || x + dx >= kColumns || y + dy < 0 || y + dy >= kRows) continue;
                ai::AIStrategicArea* next = areas.getStrategicArea(id + dx + dy * kColumns);
                area->addNeighbour(next);
                next->addNeighbouringObject(area);
            }
        }

        // The sample's strategy: take the hill.
        registry.createStrategy("TakeTheHill");
        registry.createPrerequisite("HoldAreas");
        registry.createConstantCondition("OwnAreas", ai::StrategyCondition::Fuzzy, ai::StrategyCondition::EqualGreater,
                                         ai::StrategyCondition::Friendly, ai::StrategyCondition::NumberOfFriendlyAreas,
                                         0);
        registry.addCondition("OwnAreas");
        registry.setPrerequisite("HoldAreas");
        ai::Strategy* hill = registry.getStrategy("TakeTheHill");
        hill->setAggression(0.75f);
        hill->setNumberOfAttacks(1);
        hill->setNumberOfDefences(1);
        hill->setStrategicObjectsModifier(ai::AIStrategicObject::ControlPoint, 2.0f);

        std::mt19937 random(244);
        std::uniform_real_distribution<float> jitter(-30.0f, 30.0f), anywhere(0.0f, 1.0f);
        for (int side = 1; side <= 2; ++side) {
            commanders[side - 1] =
                std::make_unique<ai::SAI>(side, 1, 1, Vec2(0, 0), Vec2(kColumns * kCell, kRows * kCell));
            world.commanders.sai[side - 1] = commanders[side - 1].get();
            commanders[side - 1]->addStrategy(hill);
        }
        // The soldiers, half in each of their side's areas; every side knows every one.
        UnitKind soldier;
        soldier.battle = {6, 1, 0, 0, 0, 0};
        soldier.strategic = {1, 1};
        soldier.mobile = true;
        soldier.equipmentType = 0;
        for (int side = 1; side <= 2; ++side)
            for (int i = 0; i < kBotsPerSide; ++i) {
                const int home = side == 1 ? i % 2 : kAreas - 1 - i % 2;
                const Pos3 c = centreOf(home);
                ai::AIObject* unit = world.unit(side, soldier, Pos3(c.x + jitter(random), 0, c.z + jitter(random)));
                for (int known = 1; known <= 2; ++known)
                    environment->getInformationGrid(known, true)->addInfo(unit->getInformation(known));
                const unsigned id = unsigned((side - 1) * kBotsPerSide + i);
                ai::Bot& bot = world.bot(id, side, unit->getInformation(side));
                botManager->bots.push_back(&bot);
                commanders[side - 1]->addBot(&bot);
            }
        // The other informations: objects of no side over the whole level, in the neutral grid.
        UnitKind thing;
        thing.unit = false;
        for (int i = 0; i < kOthers; ++i) {
            ai::AIObject* object =
                world.unit(0, thing, Pos3(anywhere(random) * kColumns * kCell, 0, anywhere(random) * kRows * kCell));
            environment->getInformationGrid(0, false)->addInfo(object->getInformation(0));
        }
    }
    ~Level() {
        ai::IAITimer::instance = nullptr;
        ai::IAIEnvironment::instance = nullptr;
        ai::IBotManager::instance = nullptr;
    }
    // One call of a side's step, a thirtieth of a second after the last.
    void step(int side, float budget) {
        clock->now += 1.0f / 30.0f;
        commanders[side - 1]->update(budget);
    }

    StrategicKnowledge world;
    ai::BotBehaviourManager behaviours;
    ai::AIStrategicObjectManager areas;
    ai::StrategyManager registry;
    std::unique_ptr<RunClock> clock;
    std::unique_ptr<GridLevelEnvironment> environment;
    std::unique_ptr<IndexedBots> botManager;
    std::unique_ptr<ai::SAI> commanders[2];
};

Level& level() {
    static Level made;
    return made;
}

// The plain loop's level: the same areas, informations and bots in flat arrays.
struct FlatInfo {
    float x, z, security, temperature;
    int side;  // 0 none
    bool unit;
    float battle[6];
    float strategic[2];
    int type;
};
struct FlatLevel {
    FlatLevel() {
        std::mt19937 random(244);
        std::uniform_real_distribution<float> jitter(-30.0f, 30.0f), anywhere(0.0f, 1.0f);
        for (int side = 1; side <= 2; ++side)
            for (int i = 0; i < kBotsPerSide; ++i) {
                const int home = side == 1 ? i % 2 : kAreas - 1 - i % 2;
                const Pos3 c = centreOf(home);
                infos.push_back(FlatInfo{
                    c.x + jitter(random), c.z + jitter(random), 1.0f, 1.0f, side, true, {6, 1, 0, 0, 0, 0}, {1, 1}, 0});
            }
        for (int i = 0; i < kOthers; ++i)
            infos.push_back(FlatInfo{anywhere(random) * kColumns * kCell,
                                     anywhere(random) * kRows * kCell,
                                     1.0f,
                                     1.0f,
                                     0,
                                     false,
                                     {},
                                     {},
                                     0});
        for (int id = 0; id < kAreas; ++id) {
            status[0][id] = ownerOf(id) == 1 ? 0 : ownerOf(id) == 2 ? 1 : 2;
            status[1][id] = ownerOf(id) == 2 ? 0 : ownerOf(id) == 1 ? 1 : 2;
        }
    }
    std::vector<FlatInfo> infos;
    int status[2][kAreas];  // per side: 0 owned, 1 hostile, 2 neutral
};

// One strategic pass of a side in plain arithmetic; the number of bots it assigned.
int flatPass(const FlatLevel& level, int side, float aggression) {
    const int s = side - 1;
    float temperature[kAreas], hostile[kAreas], control[kAreas], enemyStrategic[kAreas];
    int wanted[kAreas], assigned[kAreas], friends[kAreas];
    float strengths[6] = {}, types[6] = {};
    for (const FlatInfo& info : level.infos) {
        if (!info.unit || info.side != side) continue;
        for (int t = 0; t < 6; ++t) strengths[t] += info.security * info.battle[t];
        types[info.type] += info.security;
    }
    for (int t = 0; t < 6; ++t) strengths[t] *= 0.5f, types[t] *= 0.5f;
    for (int a = 0; a < kAreas; ++a) {
        const Pos3 c = centreOf(a);
        const float half = kCell / 2;
        float heat = 0, friendly = 0, enemy = 0, want = 0, strategic = 0;
        int friendlyCount = 0, enemyCount = 0;
        for (const FlatInfo& info : level.infos) {
            if (info.x < c.x - half || info.x > c.x + half || info.z < c.z - half || info.z > c.z + half) continue;
            heat += info.security * info.temperature;
            if (!info.unit) continue;
            float b = 0;
            for (float v : info.battle) b += v;
            if (info.side == side)
                friendly += info.security * b, ++friendlyCount;
            else
                enemy += info.security * b, ++enemyCount, strategic += info.strategic[1],
                    want = float(int(want + info.strategic[level.status[s][a] == 0 ? 1 : 0]));
        }
        temperature[a] = heat + 10.0f;
        hostile[a] = enemy;
        control[a] = friendly + enemy > 0 ? friendly / (friendly + enemy) : 0.0f;
        enemyStrategic[a] = strategic;
        wanted[a] = int(std::max(1.0f, want) * (level.status[s][a] == 0 ? 2.0f : 1.25f * (2.0f - control[a])));
        friends[a] = friendlyCount;
        assigned[a] = 0;
    }
    float counts[3] = {};
    for (int a = 0; a < kAreas; ++a) counts[level.status[s][a]] += 1.0f;
    // The candidates: needs of the owned areas, values of the others next to an owned one.
    std::vector<std::pair<float, int>> defences, attacks;
    for (int a = 0; a < kAreas; ++a) {
        const int x = a % kColumns, y = a / kColumns;
        bool ownedNext = false, hostileNext = false;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
            if (x + dx < 0 || x + dx >= kColumns || y + dy < 0 || y + dy >= kRows) continue;
            const int n = level.status[s][a + dx + dy * kColumns];
            ownedNext |= n == 0, hostileNext |= n == 1;
        }
        if (level.status[s][a] == 0)
            defences.emplace_back(2.0f * (temperature[a] + hostile[a]) * (hostileNext ? 1.5f : 1.25f), a);
        else if (ownedNext)
            attacks.emplace_back(temperature[a] * (hostileNext ? 1.0f : 1.5f) - 1.5f * enemyStrategic[a], a);
    }
    std::stable_sort(defences.begin(), defences.end());
    std::reverse(defences.begin(), defences.end());
    std::stable_sort(attacks.begin(), attacks.end());
    std::reverse(attacks.begin(), attacks.end());
    // The split of the side's bots and their greedy assignment to the best defence and attack.
    const float share = counts[0] == 0 ? 1.0f : counts[1] + counts[2] == 0 ? 0.0f : aggression;
    int attack = 0, defence = 0, done = 0;
    const int targets[2] = {attacks.empty() ? -1 : attacks[0].second, defences.empty() ? -1 : defences[0].second};
    for (const FlatInfo& info : level.infos) {
        if (!info.unit || info.side != side) continue;
        const bool toAttack = attack + defence == 0 ? share >= 0.5f : float(attack) / float(attack + defence) <= share;
        (toAttack ? attack : defence) += int(info.strategic[toAttack ? 0 : 1]);
        int best = targets[toAttack ? 0 : 1];
        if (best < 0) continue;
        for (int target : targets)
            if (target >= 0 && wanted[target] > 0 && assigned[target] * wanted[best] < assigned[best] * wanted[target])
                best = target;
        ++assigned[best];
        ++done;
    }
    return done + friends[0] + int(strengths[0] + types[0]);
}

void BM_FlatPassBaseline(benchmark::State& state) {
    static const FlatLevel flat;
    int sum = 0;
    for (auto _ : state) {
        sum += flatPass(flat, 1, 0.75f);
        sum += flatPass(flat, 2, 0.75f);
        benchmark::DoNotOptimize(sum);
    }
}

// (a) A full pass of each side per iteration.
void BM_CommanderFullPass(benchmark::State& state) {
    Level& l = level();
    for (auto _ : state) {
        l.step(1, 1.0e9f);
        l.step(2, 1.0e9f);
    }
    int assigned = 0;
    for (int id = 0; id < kAreas; ++id) assigned += l.areas.getStrategicObject(id)->getNumberOfAssignedUnits(1);
    state.counters["assigned_side1"] = double(assigned);
}

// (b) One AI step per iteration at the slice, the sides taking turns; whole cycles are counted.
void BM_CommanderStepAtTheSlice(benchmark::State& state) {
    Level& l = level();
    int side = 1;
    int64_t cycles = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        l.step(side, kSlice);
        if (l.commanders[side - 1]->getUpdateState() == 18) ++cycles;
        side = 3 - side;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["cycles"] = double(cycles);
    // The call's mean time over the slice: the goal is at most 1.1.
    state.counters["ratio_to_slice"] = seconds / (double(state.iterations()) * double(kSlice));
}

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    level();
    // The step at the slice is judged against the slice, so it runs before the plain loop.
    benchmark::RegisterBenchmark("BM_CommanderStepAtTheSlice", BM_CommanderStepAtTheSlice)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(benchSmoke() ? 0.01 : 2.0);
    benchmark::RegisterBenchmark("BM_FlatPassBaseline", BM_FlatPassBaseline)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CommanderFullPass", BM_CommanderFullPass)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "Goals: (a) the full pass at most 3 x the plain loop; (b) ratio_to_slice at most 1.1 (slice %.2f ms).\n",
        double(kSlice) * 1000.0);
    return 0;
}

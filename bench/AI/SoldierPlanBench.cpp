// The soldier's waypoint plans: what createPlan costs when it keeps the running plan (the list
// unchanged, and the goal moved within four top speeds of the plan's target) and when it rebuilds
// it, each beside a plain loop doing the same in the same run: reading the plan and the flag, and
// building and freeing the same statements directly. The plans' statements come from their pools,
// so a rebuild should cost about as much as the plain build (ratio near 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Pos3;

// A bot whose plan counts as valid while it holds one, as after its decision took it up.
struct PlanningBot final : BotMain {
    using BotMain::BotMain;
    bool hasPlan() override { return getPlan() != nullptr; }
};

struct Settings : AISettings {
    Settings() { setMaxNBots(4); }
};

struct Soldier {
    Soldier() {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        informationManager = &table;
        record = std::make_unique<InformationKnown>(nullptr, 1u << ITSoldier, 0.0, /*degeneration: never ages*/ 1.0e30f,
                                                    0.0f, 0.0f, 1);
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->vehicleNumber = 0;
        mobile->maxSpeed = 2.5f;
        record->addPlugIn(new IPIMobileReal(record.get(), mobile));
        record->addPlugIn(new IPIPhysicalReal(record.get(), std::make_shared<AITemplatePhysical>()));
        bot = std::make_unique<PlanningBot>(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr,
                                            nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(table.registerInformation(record.get()));
        bot->setWaypoints(new WPMoveTo(3.0f, 1, std::list<Pos3>{goal}, -1));
        generator.init(bot.get());
        take(generator.createPlan(bot.get()));
        take(generator.createPlan(bot.get()));  // clears the list's flag
    }
    ~Soldier() {
        generator.unInit(bot.get());
        generator.createPlan(bot.get());
        bot.reset();
        informationManager = nullptr;
    }
    void take(BotScript* plan) { bot->setPlan(plan); }

    Settings settings;
    AIPathfinding service;
    InformationManager table;
    std::unique_ptr<Information> record;
    std::unique_ptr<PlanningBot> bot;
    BBPGotoWaypointSoldier generator{1};
    const Pos3 goal{200.0f, 0.0f, 200.0f};
};

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Keeping: with the flag clear (range 0) or set again each call (range 1), where the goal lies
// within four top speeds of the target and the comparison keeps the plan.
void BM_SoldierPlanKept(benchmark::State& state) {
    Soldier soldier;
    WaypointList* list = soldier.bot->getWaypoints();
    const bool moved = state.range(0) != 0;
    double kept = 0.0, plain = 0.0;
    for (auto _ : state) {
        if (moved) list->setGoalChanged(true);
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(soldier.generator.createPlan(soldier.bot.get()));
        auto t1 = Clock::now();
        if (moved) list->setGoalChanged(true);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(soldier.bot->getPlan());
        benchmark::DoNotOptimize(list->getGoalChanged());
        list->setGoalChanged(false);
        benchmark::DoNotOptimize(soldier.bot->hasPlan());
        auto t3 = Clock::now();
        kept += seconds(t0, t1);
        plain += seconds(t2, t3);
    }
    state.counters["ratio_to_plain_loop"] = plain > 0.0 ? kept / plain : 0.0;
}
BENCHMARK(BM_SoldierPlanKept)->Arg(0)->Arg(1);

// Rebuilding: the bot's own plan targets a point far from the goal each call.
void BM_SoldierPlanRebuilt(benchmark::State& state) {
    Soldier soldier;
    WaypointList* list = soldier.bot->getWaypoints();
    double rebuilt = 0.0, plain = 0.0;
    const Pos3 far(0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        // A stale plan of the generator, made outside the timing.
        if (BotScript* old = soldier.bot->getPlan()) old->destroyByOwner(&soldier.generator);
        auto* stale = new BAPIWMoveTo(far, new BAPAUpdateVehicle(1), 1);
        stale->setOwner(&soldier.generator);
        soldier.take(stale);
        list->setGoalChanged(true);
        auto t0 = Clock::now();
        BotScript* made = soldier.generator.createPlan(soldier.bot.get());
        auto t1 = Clock::now();
        soldier.take(made);
        // The same statements, built and freed directly.
        auto t2 = Clock::now();
        auto* serial = new BAPCombinerSerial(1);
        serial->addStatement(new BAPASoldierPose(SPStanding, new BAPConTrue, 1));
        serial->addStatement(
            new BAPAMoveToFinding(soldier.bot.get(), soldier.goal, 2.5f, 2.5f, new BAPConFalse, 0, 1, true, 3.0f));
        auto* root = new BAPIWMoveTo(soldier.goal, serial, 1);
        benchmark::DoNotOptimize(root);
        delete root;
        auto t3 = Clock::now();
        rebuilt += seconds(t0, t1);
        plain += seconds(t2, t3);
    }
    state.counters["ratio_to_plain_build"] = plain > 0.0 ? rebuilt / plain : 0.0;
}
BENCHMARK(BM_SoldierPlanRebuilt);

}  // namespace

BENCHMARK_MAIN();

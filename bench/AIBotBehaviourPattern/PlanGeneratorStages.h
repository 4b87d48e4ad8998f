/*
 * Times a plan generator's createPlan against a free-list loop that reads the same vehicle's
 * values, in batches within one benchmark iteration, and publishes the quotient of the two times.
 * A stage supplies the bot, its vehicle's record and the handle table; building one points the
 * global informationManager at that table, so it must exist before a generator runs. One measuring
 * path can leave a plan with the bot between calls, the other destroys each plan at once. Plans
 * are destroyed through the generator that made them, which therefore has to outlive the
 * measurement.
 */
#pragma once
// What the plan generator benchmarks share (PlanGenerator*Bench.cpp): the held bot, the stage, the plain
// free list of the baselines, the measuring loop, the rebuilder and the driven bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBot/Main/WaypointList.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPBailOut.h"
#include "AIBotBehaviourPattern/BBPChange.h"
#include "AIBotBehaviourPattern/BBPChangeLandingCraft.h"
#include "AIBotBehaviourPattern/BBPChangeTeleport.h"
#include "AIBotBehaviourPattern/BBPFire2d.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotBehaviourPattern/BBPFire2dDriver.h"
#include "AIBot/TraceUtils.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviourPattern/BBPFire3d.h"
#include "AIBotBehaviourPattern/BBPIdle.h"
#include "AIBotBehaviourPattern/BBPMedicAssist.h"
#include "AIBotBehaviourPattern/BBPRoam.h"
#include "AIBotBehaviourPattern/WeaponChoice.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "Armoury.h"

namespace plan_generator_bench {

using namespace vosk::qv::ai;
using Clock = std::chrono::steady_clock;

// Plans per pair of clock readings, so that the cost of reading the clock is spread over 64 plans.
constexpr int kBatch = 64;

// Answers hasPlan with true even after setPlan(nullptr); whether a plan is there shows in getPlan,
// which is what the measuring code tests.
class HeldBot final : public BotMain {
public:
    HeldBot()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    bool isAirBorn() const override { return airborne; }
    // The plan it holds stays valid.
    bool hasPlan() override { return true; }
    bool airborne = true;
};

// A bot in a moving vehicle of its own, and an enemy record to roam to.
struct Stage {
    Stage() {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        // This is a global, so one stage at a time: a second stage would redirect it, and
        // whichever is destroyed first would clear it for both.
        informationManager = &table;
        settings.setMaxNBots(4);
        own = record(1u << ITGround);
        enemy = record(1u << ITGround);
        bot.setCurrentEquipment(table.registerInformation(own.get()));
        target = table.registerInformation(enemy.get());
        // A soldier beside an empty vehicle it may get into, as AI objects of no world object.
        feet = object(1u << ITSoldier);
        jeep = object(1u << ITGround);
        soldier = feet->getInformation(1);
        vehicle = jeep->getInformation(1);
    }
    // Runs before the members are destroyed, so the two AI objects are released while
    // informationManager still points at a live table.
    ~Stage() {
        feet->release();
        jeep->release();
        informationManager = nullptr;
    }
    // The caller has to release the returned object, as the destructor does with feet and jeep.
    static AIObject* object(uint32_t types) {
        auto t = std::make_shared<AITemplate>("Unit");
        t->types = int(types | 1u << ITUnit);
        t->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 6.0f;
        t->addPlugIn(mobile);
        t->addPlugIn(std::make_shared<AITemplateUnit>());
        t->addPlugIn(std::make_shared<AITemplateControlInfo>());
        return static_cast<AIObject*>(t->createObject(1, nullptr));
    }
    // The plug-ins get the record's address, which stays the same when the unique_ptr is returned,
    // since only ownership moves. Both plug-ins are needed: FreeList::plan dereferences them
    // unchecked.
    std::unique_ptr<Information> record(uint32_t types) {
        auto r = std::make_unique<InformationKnown>(nullptr, types, 0.0, /*degeneration: never ages*/ 1.0e30f, 1.0f,
                                                    0.0f, 1);
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 10.0f;
        mobile->vehicleNumber = 0;
        r->addPlugIn(new IPIMobileReal(r.get(), mobile));
        r->addPlugIn(new IPIPhysicalReal(r.get(), std::make_shared<AITemplatePhysical>()));
        return r;
    }
    AISettings settings;
    AIPathfinding pathfinding;
    InformationManager table;
    // The table is given plain pointers and the ownership stays here. Being declared after table,
    // the records are destroyed before it.
    std::unique_ptr<Information> own, enemy;
    AIObject* feet = nullptr;
    AIObject* jeep = nullptr;
    HeldBot bot;
    unsigned int target = 0, soldier = 0, vehicle = 0;
};

// The plain loop: the vehicle's values read through the handle table, and `nodes` nodes taken from
// a free list and given back.
struct FreeList {
    struct Node {
        Node* next;
        float values[12];
    };
    // Pushes each node in front, so with the default size storage[63] is handed out first. The
    // links are addresses into storage, which must not be resized afterwards.
    explicit FreeList(size_t size = 64) : storage(size) {
        for (Node& n : storage) {
            n.next = head;
            head = &n;
        }
    }
    // The handle must name a registered record with a mobile and a physical plug-in. With 0 nodes
    // just the reads remain, the yardstick for a plan that is reused.
    float plan(InformationManager& table, unsigned int handle, int nodes) {
        Information* r = table.getInformation(handle);
        const float speed = static_cast<IPIMobile*>(r->getPlugIn(IPTMobile))->getMaxSpeed();
        const float radius = static_cast<IPIPhysical*>(r->getPlugIn(IPTPhysical))->getRadius();
        const vosk::zarn::Pos3& at = r->getPosition();
        return take(nodes, speed, radius, at.x, at.z);
    }
    // nodes must not exceed the storage size, because head is null once the list is used up. As an
    // example, take(3, 10.0f) writes 10 into three nodes and returns 30.
    float take(int nodes, float a = 0.0f, float b = 0.0f, float c = 0.0f, float d = 0.0f) {
        Node* taken = nullptr;
        for (int i = 0; i < nodes; ++i) {
            Node* n = head;
            head = n->next;
            n->values[0] = a, n->values[1] = b, n->values[2] = c, n->values[3] = d;
            n->next = taken;
            taken = n;
        }
        float sum = 0.0f;
        // Giving back in reverse restores the order: after nodes 63 and 62 are taken, 62 goes back
        // first and 63 ends up in front, so the next call touches the same nodes.
        while (taken != nullptr) {
            Node* n = taken;
            taken = n->next;
            sum += n->values[0];
            n->next = head;
            head = n;
        }
        return sum;
    }
    std::vector<Node> storage;
    Node* head = nullptr;
};

// S needs a bot and a table member. The library's own time covers both halves of an iteration, so
// the comparison has to be read from the counters.
template <class S>
void measure(benchmark::State& state, S& stage, PlanGenerator& generator, int nodes, bool reuse, double goal) {
    FreeList plain;
    stage.bot.setPlan(nullptr);
    BotScript* held = nullptr;
    if (reuse) {
        // Made before the loop, so the time and allocations of this first plan stay out of the
        // figures.
        held = generator.createPlan(&stage.bot);
        stage.bot.setPlan(held);
    }
    double made = 0.0, looped = 0.0;
    uint64_t heap = 0, plans = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            BotScript* plan = generator.createPlan(&stage.bot);
            benchmark::DoNotOptimize(plan);
            if (!reuse && plan != nullptr) {
                // The roam generator destroys what the bot holds; the others leave it to the caller.
                if (stage.bot.getPlan() == nullptr) stage.bot.setPlan(plan);
                // A plan the bot has just taken over must survive here; one it does not hold has
                // no other owner and is destroyed within the timed stretch.
                if (stage.bot.getPlan() != plan) plan->destroyByOwner(&generator);
            }
        }
        const auto t1 = Clock::now();
        heap += gAllocations.load() - before;
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(plain.plan(stage.table, stage.bot.getCurrentEquipment(), reuse ? 0 : nodes));
        const auto t2 = Clock::now();
        made += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        plans += kBatch;
    }
    // Covers the plan kept for reuse as well as one the bot took over in the loop, and leaves the
    // bot empty for the next run.
    if (BotScript* plan = stage.bot.getPlan()) {
        plan->destroyByOwner(&generator);
        stage.bot.setPlan(nullptr);
    }
    // Built from summed times: 6 ms of plans against 2 ms of loops gives 3.0.
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? made / looped : 0.0;
    state.counters["goal"] = goal;
    // Divides by the createPlan calls, null results included: 1280 allocations in 10 iterations of
    // 64 give 2.0.
    state.counters["heap_calls_per_plan"] = plans > 0 ? double(heap) / double(plans) : 0.0;
}

// The rebuild path of the generators that keep a plan: the bot holds no valid plan of theirs.
template <class S = Stage>
class Rebuilder final {
public:
    // Keeps references, so the stage and the generator must outlive this object.
    Rebuilder(S& stage, PlanGenerator& generator) : mStage(stage), mGenerator(generator) {}
    void run(benchmark::State& state, int nodes) {
        FreeList plain;
        double made = 0.0, looped = 0.0;
        uint64_t heap = 0, plans = 0;
        mStage.bot.setPlan(nullptr);
        for (auto _ : state) {
            const uint64_t before = gAllocations.load();
            const auto t0 = Clock::now();
            for (int i = 0; i < kBatch; ++i) {
                BotScript* plan = mGenerator.createPlan(&mStage.bot);
                // The plan is not given to the bot, so the next call starts without one again.
                // Destroying is timed too, just as the plain loop gives its nodes back.
                if (plan != nullptr) plan->destroyByOwner(&mGenerator);
            }
            const auto t1 = Clock::now();
            heap += gAllocations.load() - before;
            for (int i = 0; i < kBatch; ++i)
                benchmark::DoNotOptimize(plain.plan(mStage.table, mStage.bot.getCurrentEquipment(), nodes));
            const auto t2 = Clock::now();
            made += std::chrono::duration<double>(t1 - t0).count();
            looped += std::chrono::duration<double>(t2 - t1).count();
            plans += kBatch;
        }
        state.counters["ratio_to_plain_loop"] = looped > 0.0 ? made / looped : 0.0;
        state.counters["goal"] = 3.0;
        state.counters["heap_calls_per_plan"] = plans > 0 ? double(heap) / double(plans) : 0.0;
    }

private:
    S& mStage;
    PlanGenerator& mGenerator;
};

// A bot driving a vehicle of an AI template with its control part (the look apart from the
// steering), sent by its waypoint list.
class Body final : public standin::ObjectStandIn {
public:
    // Nothing is counted and release deletes nothing, so the lifetime is up to whoever created the
    // object.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

}  // namespace plan_generator_bench

using namespace plan_generator_bench;

// The plan generators' createPlan, on the path that hands the bot's own plan back (reuse) and on
// the path that builds a new one (rebuild, the plan destroyed again), beside a plain loop in the
// same run that reads the same values of the bot's vehicle and takes the same number of nodes from
// a plain free list. Goals: reuse at most 1.5 and rebuild at most 3 times the plain loop, and no
// heap allocation per plan once the pools are warm (heap_calls_per_plan).
//
// The aircraft's fire plan on its reuse path and rebuilt for an air and a ground target, 64 bots a
// step, with the same goals.
//
// The weapon choice of 64 bots a step, each with eight weapon slots and a target: the four choices
// the firing generators make (by range with and without indirect fire, by strength alone, the
// thrown weapon), beside a plain loop that applies the same rules to the same values read through
// one pointer per weapon. Goal: at most 2 times the plain loop per bot and step, and no heap
// allocation.
//
// The medic's plan for a hurt friend 10 away, kept and built anew, with the goals of the other
// generators.
//
// The soldier's attack plan (createPlanInternal) of 64 soldiers a step, for each tactic (fire in
// place, walk to the firing position, the aimed approach, the pursuit), the plan destroyed again,
// beside a plain loop that takes as many nodes (statements, conditions, variables) from a plain
// free list. Goals: at most 3 times the plain loop, and no heap allocation per plan once warm.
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

namespace {

using namespace vosk::qv::ai;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 64;

class HeldBot final : public BotMain {
public:
    HeldBot() : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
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
    ~Stage() {
        feet->release();
        jeep->release();
        informationManager = nullptr;
    }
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
    std::unique_ptr<Information> record(uint32_t types) {
        auto r = std::make_unique<InformationKnown>(nullptr, types, 0.0, /*degeneration: never ages*/ 1.0e30f, 1.0f, 0.0f, 1);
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
    explicit FreeList(size_t size = 64) : storage(size) {
        for (Node& n : storage) {
            n.next = head;
            head = &n;
        }
    }
    float plan(InformationManager& table, unsigned int handle, int nodes) {
        Information* r = table.getInformation(handle);
        const float speed = static_cast<IPIMobile*>(r->getPlugIn(IPTMobile))->getMaxSpeed();
        const float radius = static_cast<IPIPhysical*>(r->getPlugIn(IPTPhysical))->getRadius();
        const vosk::zarn::Pos3& at = r->getPosition();
        return take(nodes, speed, radius, at.x, at.z);
    }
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

template <class S>
void measure(benchmark::State& state, S& stage, PlanGenerator& generator, int nodes, bool reuse,
             double goal) {
    FreeList plain;
    stage.bot.setPlan(nullptr);
    BotScript* held = nullptr;
    if (reuse) {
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
                if (stage.bot.getPlan() != plan) plan->destroyByOwner(&generator);
            }
        }
        const auto t1 = Clock::now();
        heap += gAllocations.load() - before;
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(plain.plan(stage.table, stage.bot.getCurrentEquipment(), reuse ? 0 : nodes));
        const auto t2 = Clock::now();
        made += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        plans += kBatch;
    }
    if (BotScript* plan = stage.bot.getPlan()) {
        plan->destroyByOwner(&generator);
        stage.bot.setPlan(nullptr);
    }
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? made / looped : 0.0;
    state.counters["goal"] = goal;
    state.counters["heap_calls_per_plan"] = plans > 0 ? double(heap) / double(plans) : 0.0;
}

// The rebuild path of the generators that keep a plan: the bot holds no valid plan of theirs.
template <class S = Stage>
class Rebuilder final {
public:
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

template <class G>
void prepare(G& generator, Stage& stage);
template <>
void prepare(BBPIdle2d& g, Stage& s) { g.init(&s.bot); }
template <>
void prepare(BBPIdleInfantery& g, Stage& s) { g.init(&s.bot); }
template <>
void prepare(BBPIdle3d& g, Stage& s) { g.init(50.0f, &s.bot); }
template <>
void prepare(BBPRoam2d& g, Stage& s) { g.init(&s.bot, vosk::zarn::Pos3(40.0f, 0.0f, 30.0f)); }
template <>
void prepare(BBPRoam3d& g, Stage& s) { g.init(s.target, &s.bot); }
template <>
void prepare(BBPChange& g, Stage& s) {
    s.bot.setCurrentEquipment(s.soldier);
    g.init(s.vehicle, false, &s.bot);
}
template <>
void prepare(BBPBailOut& g, Stage& s) { g.init(&s.bot); }
// The bot in the vehicle, about to leave it.
template <>
void prepare(BBPChangeLandingCraft& g, Stage& s) {
    s.bot.setCurrentEquipment(s.vehicle);
    g.init(s.vehicle, false, &s.bot);
}
template <>
void prepare(BBPChangeTeleport& g, Stage& s) {
    s.bot.setCurrentEquipment(s.vehicle);
    g.init(s.vehicle, false, &s.bot);
}

// Nodes of each plan: statements and conditions.
template <class G>
void reusePath(benchmark::State& state) {
    Stage stage;
    G generator(1);
    prepare(generator, stage);
    measure(state, stage, generator, 0, true, 1.5);
}
template <class G, int Nodes>
void rebuildPath(benchmark::State& state) {
    Stage stage;
    G generator(1);
    prepare(generator, stage);
    Rebuilder<>(stage, generator).run(state, Nodes);
}
void roamOnTheGround(benchmark::State& state) {
    // Never reused: every request destroys the held plan and builds a new one (2 nodes).
    Stage stage;
    BBPRoam2d generator(1);
    prepare(generator, stage);
    measure(state, stage, generator, 2, false, 3.0);
}

// A bot driving a vehicle of an AI template with its control part (the look apart from the
// steering), sent by its waypoint list.
class Body final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};
struct Driven : Stage {
    explicit Driven(bool aircraft) {
        auto kind = std::make_shared<AITemplate>("Vehicle");
        kind->types = 1 << (aircraft ? ITAir : ITGround);
        kind->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 10.0f;
        mobile->vehicleNumber = 0;
        kind->addPlugIn(mobile);
        std::shared_ptr<AITemplateControlInfo> control =
            aircraft ? std::make_shared<AITemplateControlInfo3d>() : std::make_shared<AITemplateControlInfo>();
        control->driveThrottleControl = 3;
        control->driveTurnControl = 0;
        control->lookHorizontalControl = 4;
        kind->addPlugIn(control);
        body.mRadius = 2.0f;
        object = static_cast<AIObject*>(kind->createObject(1, &body));
        body.mAIObjectComp = object;
        bot.setCurrentEquipment(object->getInformation(1));
        if (aircraft)
            bot.setWaypoints(new WPAltitudeMoveTo(5.0f, 5.0f, 40.0f, 1, std::list<vosk::zarn::Pos3>{goal}));
        else
            bot.setWaypoints(new WPMoveTo(6.0f, 1, std::list<vosk::zarn::Pos3>{goal}, -1));
    }
    ~Driven() {
        object->release();
    }
    const vosk::zarn::Pos3 goal{130.0f, 0.0f, 140.0f};
    Body body;
    AIObject* object = nullptr;
};

// The land vehicle's running drive kept after its list's goal moved on by less than four top
// speeds: the update path compares the goals and builds nothing.
void groundKeptAfterAGoalMove(benchmark::State& state) {
    Driven stage(false);
    BBPGotoWaypoint2d generator(1);
    generator.init(&stage.bot);
    BotScript* held = generator.createPlan(&stage.bot);
    stage.bot.setPlan(held);
    FreeList plain;
    double made = 0.0, looped = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            stage.bot.getWaypoints()->setGoalChanged(true);
            benchmark::DoNotOptimize(generator.createPlan(&stage.bot));
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(plain.plan(stage.table, stage.bot.getCurrentEquipment(), 0));
        const auto t2 = Clock::now();
        made += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
    }
    held->destroyByOwner(&generator);
    stage.bot.setPlan(nullptr);
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? made / looped : 0.0;
    state.counters["goal"] = 1.5;
}
// A new plan each time: root, parallel, drive and look-ahead with their conditions (6 nodes); the
// aircraft's move and its condition (2).
template <class G, bool Aircraft, int Nodes>
void waypointRebuild(benchmark::State& state) {
    Driven stage(Aircraft);
    G generator(1);
    generator.init(&stage.bot);
    Rebuilder<>(stage, generator).run(state, Nodes);
}

// The evasive plans, built anew at every request, against the stage's other record as the threat:
// the vehicle's drive with its condition pair (4 nodes), the aircraft's flight (4), the soldier's
// pose and walk with their conditions (6).
template <class G, bool Aircraft, int Nodes>
void avoidRebuild(benchmark::State& state) {
    Driven stage(Aircraft);
    G generator(1);
    vosk::zarn::Vec3 contact(0.0f, 0.0f, 0.0f), relative(0.0f, 0.0f, 0.0f);
    generator.init(&stage.bot, contact, stage.target, relative, 2.0f);
    Rebuilder<>(stage, generator).run(state, Nodes);
}

BENCHMARK_TEMPLATE(avoidRebuild, BBPAvoidCollision2d, false, 4)->Name("BM_AvoidCollision2dRebuild");
BENCHMARK_TEMPLATE(avoidRebuild, BBPAvoidCollision3d, true, 4)->Name("BM_AvoidCollision3dRebuild");
BENCHMARK_TEMPLATE(avoidRebuild, BBPAvoidCollisionInfantery, false, 6)->Name("BM_AvoidCollisionInfanteryRebuild");
BENCHMARK(groundKeptAfterAGoalMove)->Name("BM_GotoWaypoint2dKept");
BENCHMARK_TEMPLATE(waypointRebuild, BBPGotoWaypoint2d, false, 6)->Name("BM_GotoWaypoint2dRebuild");
BENCHMARK_TEMPLATE(waypointRebuild, BBPGotoWaypointBoat, false, 6)->Name("BM_GotoWaypointBoatRebuild");
BENCHMARK_TEMPLATE(waypointRebuild, BBPGotoWaypoint3d, true, 2)->Name("BM_GotoWaypoint3dRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPIdle2d)->Name("BM_Idle2dReuse");
BENCHMARK_TEMPLATE(rebuildPath, BBPIdle2d, 3)->Name("BM_Idle2dRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPIdleInfantery)->Name("BM_IdleInfanteryReuse");
BENCHMARK_TEMPLATE(rebuildPath, BBPIdleInfantery, 3)->Name("BM_IdleInfanteryRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPIdle3d)->Name("BM_Idle3dReuse");
// Wrapper, serial combiner, reset, move and its condition: the aircraft is airborne.
BENCHMARK_TEMPLATE(rebuildPath, BBPIdle3d, 5)->Name("BM_Idle3dRebuild");
BENCHMARK(roamOnTheGround)->Name("BM_Roam2dRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPRoam3d)->Name("BM_Roam3dReuse");
BENCHMARK_TEMPLATE(rebuildPath, BBPRoam3d, 3)->Name("BM_Roam3dRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPChange)->Name("BM_ChangeReuse");
// Walking up to a vehicle within reach: wrapper, target, two parallels, serial, the use trigger
// with its two conditions and the equipment update.
BENCHMARK_TEMPLATE(rebuildPath, BBPChange, 9)->Name("BM_ChangeWalkAndEnterRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPBailOut)->Name("BM_BailOutReuse");
// Serial, the use trigger with its two conditions, the equipment update.
BENCHMARK_TEMPLATE(rebuildPath, BBPBailOut, 5)->Name("BM_BailOutRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPChangeLandingCraft)->Name("BM_ChangeLandingCraftReuse");
// Wrapper, parallel, target, the use trigger with its two conditions.
BENCHMARK_TEMPLATE(rebuildPath, BBPChangeLandingCraft, 6)->Name("BM_ChangeLandingCraftExitRebuild");
BENCHMARK_TEMPLATE(reusePath, BBPChangeTeleport)->Name("BM_ChangeTeleportReuse");
// Wrapper, parallel, target, the wait and its time condition.
BENCHMARK_TEMPLATE(rebuildPath, BBPChangeTeleport, 5)->Name("BM_ChangeTeleportExitRebuild");

// ---- the aircraft's fire plans ---------------------------------------------------------------------

// An aircraft with a cannon that reloads itself (no plan variable) and fires bursts, and an
// occupied target in the air (kind 0: the chase) or on the ground (kind 1: the attack runs).
struct AircraftStage {
    explicit AircraftStage(bool groundTarget) {
        stage.settings.setWorldMapSize(2048.0f, 1024.0f);
        aircraft = armed(1u << ITAir);
        enemy = armed(groundTarget ? 1u << ITGround : 1u << ITAir);
        korrin_test::Arm cannon;
        cannon.maxRange = 400.0f;
        cannon.autoReload = true;
        cannon.burst = true;
        dynamic_cast<AIObjectArmament*>(aircraft->getPlugIn(AOKArmament))->setWeapon(0, armoury.weapon(cannon));
        stage.bot.setCurrentEquipment(aircraft->getInformation(1));
        generator.init(&stage.bot, enemy->getInformation(1), -1, false, false);
    }
    ~AircraftStage() {
        aircraft->release();
        enemy->release();
    }
    static AIObject* armed(uint32_t types) {
        AIObject* made = Stage::object(types);
        auto t = std::make_shared<AITemplateArmament>();
        made->addPlugIn(new AIObjectArmament(made, t));
        return made;
    }
    korrin_test::Armoury armoury;  // first: the firearm's world
    QuietChannels quiet;
    Stage stage;
    AIObject* aircraft = nullptr;
    AIObject* enemy = nullptr;
    BBPFire3d generator{1};
};

void aircraftFireReuse(benchmark::State& state) {
    AircraftStage aircraft(false);
    measure(state, aircraft.stage, aircraft.generator, 0, true, 1.5);
}
// The chase: 28 nodes (the wrapper, the loop and its three conditions, the two branches with their
// conditions, the aim-and-fire plan with its trigger conditions, the approach and the way back).
void aircraftChaseRebuild(benchmark::State& state) {
    AircraftStage aircraft(false);
    Rebuilder(aircraft.stage, aircraft.generator).run(state, 28);
}
// The attack runs: 34 nodes (as the chase, with the locks, the turn-round and its conditions).
void aircraftRunsRebuild(benchmark::State& state) {
    AircraftStage aircraft(true);
    Rebuilder(aircraft.stage, aircraft.generator).run(state, 34);
}
BENCHMARK(aircraftFireReuse)->Name("BM_Fire3dReuse");
BENCHMARK(aircraftChaseRebuild)->Name("BM_Fire3dChaseRebuild");
BENCHMARK(aircraftRunsRebuild)->Name("BM_Fire3dAttackRunsRebuild");

// ---- weapon choice -------------------------------------------------------------------------------

// The same values as flat records, one pointer per weapon.
struct PlainWeapon {
    int rounds;
    int strength[CSTNumberOfTypes];
    float minRange, maxRange;
    bool indirect, healing, thrown;
};

int plainStrength(const PlainWeapon* w, int type) {
    if (w == nullptr || w->rounds == 0 || type < 0 || type >= CSTNumberOfTypes) return 0;
    return w->strength[type] > 0 ? w->strength[type] : 0;
}
int plainTripled(int s) { return s > INT_MAX / 3 ? INT_MAX : 3 * s; }

int plainByRange(const PlainWeapon* const* w, int n, int preferred, float d, int type, bool noIndirect) {
    int best = 0, chosen = -1;
    bool inRangeFound = false;
    for (int i = 0; i < n; ++i) {
        if (w[i] == nullptr || w[i]->healing || (noIndirect && w[i]->indirect)) continue;
        const int s = plainStrength(w[i], type);
        if (s <= 0) continue;
        const bool in = w[i]->minRange < d && d < w[i]->maxRange;
        const bool take = in ? (!inRangeFound || s >= best) : (!inRangeFound && s > best);
        inRangeFound = inRangeFound || in;
        if (!take) continue;
        chosen = i;
        best = i == preferred ? plainTripled(s) : s;
    }
    return chosen;
}
int plainByStrength(const PlainWeapon* const* w, int n, int preferred, int type) {
    int best = 0, chosen = -1;
    for (int i = 0; i < n; ++i) {
        int s = plainStrength(w[i], type);
        if (s <= 0) continue;
        if (i == preferred) s = plainTripled(s);
        if (s > best) best = s, chosen = i;
    }
    return chosen;
}
int plainThrown(const PlainWeapon* const* w, int n, float d, int type) {
    for (int i = 0; i < n; ++i)
        if (w[i] != nullptr && w[i]->thrown && plainStrength(w[i], type) > 0 && d >= w[i]->minRange) return i;
    return -1;
}

void weaponChoice(benchmark::State& state) {
    constexpr int kSlots = 8;
    korrin_test::Armoury world;  // the world's object memory and manager a firearm needs
    QuietChannels quiet;
    vosk::zarn::world::FireArmsTemplate firearmTemplate;
    firearmTemplate.setNumOfMag(1);
    std::vector<std::shared_ptr<WeaponTemplate>> templates;
    std::vector<vosk::zarn::world::FireArms*> firearms;
    std::vector<std::vector<Weapon*>> lists(kBatch);
    std::vector<PlainWeapon> plain(size_t(kBatch) * kSlots);
    std::vector<std::vector<const PlainWeapon*>> plainLists(kBatch);
    std::vector<float> distances(kBatch);
    for (int b = 0; b < kBatch; ++b) {
        distances[size_t(b)] = float(10 + 7 * b % 300);
        for (int k = 0; k < kSlots; ++k) {
            PlainWeapon& p = plain[size_t(b * kSlots + k)];
            p = PlainWeapon{(b + k) % 5 == 0 ? 0 : 30, {}, float(k * 20), float(100 + 50 * k), k == 5, k == 7, k == 6};
            for (int t = 0; t < CSTNumberOfTypes; ++t) p.strength[t] = (b * 13 + k * 7 + t * 3) % 40;
            auto t = std::make_shared<WeaponTemplate>(CSTNumberOfTypes);
            for (int c = 0; c < CSTNumberOfTypes; ++c) t->setStrength(c, p.strength[c]);
            t->minRange = p.minRange, t->maxRange = p.maxRange;
            t->indirect = p.indirect, t->healing = p.healing, t->isThrown = p.thrown;
            templates.push_back(t);
            auto* firearm = new vosk::zarn::world::FireArms(&firearmTemplate);
            firearm->mags() = {p.rounds};
            firearms.push_back(firearm);
            lists[size_t(b)].push_back(static_cast<Weapon*>(t->createWeapon(true, firearm)));
            plainLists[size_t(b)].push_back(&p);
        }
    }
    double chosen = 0.0, looped = 0.0;
    uint64_t heap = 0, steps = 0;
    int agree = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        int sumChosen = 0;
        for (int b = 0; b < kBatch; ++b) {
            const std::vector<Weapon*>& w = lists[size_t(b)];
            const int type = b % CSTNumberOfTypes, preferred = b % kSlots;
            const float d = distances[size_t(b)];
            sumChosen += choseWeapon(w, preferred, d, type, false, false) + choseWeapon(w, preferred, d, type, true, false) +
                         choseWeaponDistanceIndependent(preferred, type, w, WKAll) +
                         soldier_choseThrownWeapon(w, preferred, d, type);
        }
        const auto t1 = Clock::now();
        heap += gAllocations.load() - before;
        int sumPlain = 0;
        for (int b = 0; b < kBatch; ++b) {
            const PlainWeapon* const* w = plainLists[size_t(b)].data();
            const int type = b % CSTNumberOfTypes, preferred = b % kSlots;
            const float d = distances[size_t(b)];
            sumPlain += plainByRange(w, kSlots, preferred, d, type, false) + plainByRange(w, kSlots, preferred, d, type, true) +
                        plainByStrength(w, kSlots, preferred, type) + plainThrown(w, kSlots, d, type);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(sumChosen);
        benchmark::DoNotOptimize(sumPlain);
        agree += sumChosen == sumPlain ? 1 : 0;
        chosen += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
    }
    for (auto& list : lists)
        for (Weapon* w : list) w->release();
    for (auto* f : firearms) f->release();
    state.counters["ns_per_bot_step"] = steps > 0 ? chosen * 1e9 / double(steps * kBatch) : 0.0;
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? chosen / looped : 0.0;
    state.counters["goal"] = 2.0;
    state.counters["heap_calls_per_step"] = steps > 0 ? double(heap) / double(steps) : 0.0;
    state.counters["same_choices"] = steps > 0 ? double(agree) / double(steps) : 0.0;
}
BENCHMARK(weaponChoice)->Name("BM_WeaponChoice64Bots");

// Soldiers with a rifle in slot 0 and an enemy in front, as AI objects of no world object.
struct Squad {
    Squad() {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        informationManager = &table;
        settings.setMaxNBots(kBatch);
        korrin_test::Arm arm{10, 10, 40, 30};
        arm.magazines = 3;
        arm.activate = 40;
        rifle = armoury.weapon(arm);
        foe = soldier(2, false);
        for (int i = 0; i < kBatch; ++i) {
            AIObject* own = soldier(1, true);
            bots.push_back(std::make_unique<HeldBot>());
            bots.back()->setCurrentEquipment(own->getInformation(1));
        }
    }
    ~Squad() {
        bots.clear();
        for (AIObject* o : objects) o->release();
        informationManager = nullptr;
    }
    AIObject* soldier(int side, bool armed) {
        auto t = std::make_shared<AITemplate>("Soldier");
        t->types = int(1u << ITSoldier | 1u << ITUnit);
        t->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 6.0f;
        mobile->vehicleNumber = 0;
        mobile->turnable = true;
        t->addPlugIn(mobile);
        auto control = std::make_shared<AITemplateControlInfo>();
        control->driveThrottleControl = 2, control->driveTurnControl = 3;
        control->aimVerticalControl = 1, control->aimHorizontalControl = 0;
        t->addPlugIn(control);
        t->addPlugIn(std::make_shared<AITemplateArmament>());
        auto* made = static_cast<AIObject*>(t->createObject(side, nullptr));
        if (armed) static_cast<AIObjectArmament*>(made->getPlugIn(AOKArmament))->setWeapon(0, rifle);
        objects.push_back(made);
        return made;
    }
    korrin_test::Armoury armoury;
    AISettings settings;
    AIPathfinding pathfinding;
    InformationManager table;
    Weapon* rifle = nullptr;
    AIObject* foe = nullptr;
    std::vector<AIObject*> objects;
    std::vector<std::unique_ptr<HeldBot>> bots;
};

// 0 fire in place, 1 walk to the firing position, 2 the aimed approach, 3 the pursuit.
void attackPlan(benchmark::State& state) {
    const int tactic = int(state.range(0));
    Squad squad;
    QuietChannels quiet;
    BBPFireInfantery generator(6);
    const unsigned int target = squad.foe->getInformation(1);
    for (auto& b : squad.bots) {
        BBPFireInfantery::FiringState& s = *generator.getFiringState(b.get());
        s.target = target;
        s.weaponIndex = 0;
        s.shotCount = 3;
        s.firingPosition = vosk::zarn::Vec3(-20.0f, 0.0f, 0.0f);
        s.firingPositionSize = 3.0f;
        s.goToFiringPosition = tactic == 1;
        s.approach = tactic >= 2;
        s.aimCheck = tactic == 2;
        s.lineOfFireCheck = true;
    }
    // The nodes of one plan, and a warm-up that fills the pools.
    HeldBot& first = *squad.bots.front();
    const int statements = BAPStatement::news, conditions = BAPCondition::news;
    BAPStatement* sample = generator.createPlanInternal(&first, false);
    const int nodes = BAPStatement::news - statements + BAPCondition::news - conditions +
                      int(first.getScriptContext()->getVariables().size());
    if (sample != nullptr) sample->destroyByOwner(&generator);
    for (auto& b : squad.bots)
        if (BAPStatement* plan = generator.createPlanInternal(b.get(), false)) plan->destroyByOwner(&generator);
    FreeList plain(256);
    double made = 0.0, looped = 0.0;
    uint64_t heap = 0, plans = 0, missing = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        for (auto& b : squad.bots) {
            BAPStatement* plan = generator.createPlanInternal(b.get(), false);
            if (plan == nullptr) {
                ++missing;
                continue;
            }
            plan->destroyByOwner(&generator);
        }
        const auto t1 = Clock::now();
        heap += gAllocations.load() - before;
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(plain.take(nodes, float(nodes)));
        const auto t2 = Clock::now();
        made += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        plans += kBatch;
    }
    state.counters["ns_per_bot_step"] = plans > 0 ? made * 1e9 / double(plans) : 0.0;
    state.counters["nodes_per_plan"] = nodes;
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? made / looped : 0.0;
    state.counters["goal"] = 3.0;
    state.counters["heap_calls_per_plan"] = plans > 0 ? double(heap) / double(plans) : 0.0;
    state.counters["plans_missing"] = double(missing);
}
BENCHMARK(attackPlan)->Name("BM_FireInfanteryAttack64Bots")->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The plan entry of 64 soldiers who see an enemy 30 ahead, standing where they are (so their firing
// position stays put): on its reuse path a thrower in the middle of his throw gets the plan he
// holds, on its rebuild path a rifleman firing gets a new plan at every call. Beside it, a plain
// loop works out the same situation values from flat arrays and, for the rebuild, takes the plan's
// number of nodes from a free list.
class EntryBot final : public BotMain {
public:
    explicit EntryBot(unsigned int id)
        : BotMain(new AIPlayer(), id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr,
                  nullptr) {}
    bool hasPlan() override { return getPlan() != nullptr; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        return seen != nullptr && seen->getHandle() == handle ? seen.get() : nullptr;
    }
    std::unique_ptr<SpottedObject> seen;
};

struct PlainSoldier {
    float x, y, z, tx, ty, tz, sx, sy, sz, ox, oy, oz;
    float fpx, fpz, minRange;
    int target, weapon, shots;
};

void planEntry(benchmark::State& state) {
    const bool rebuild = state.range(0) != 0;
    MapPos::setSizeInBits(10, 32, 10);
    MapPos::setScale(1.0f, 1.0f, 1.0f);
    InformationManager table;
    informationManager = &table;
    AISettings settings;
    settings.setMaxNBots(kBatch);
    korrin_test::Armoury armoury;
    korrin_test::Arm arm{10, 0, 100, 1000000};
    arm.thrown = arm.indirect = !rebuild;
    arm.magazines = 3;
    Weapon* weapon = armoury.weapon(arm);
    QuietChannels quiet;
    std::vector<AIObject*> objects;
    std::vector<standin::Object*> things;
    auto make = [&](int side, bool armed, float x) {
        auto t = std::make_shared<AITemplate>("Soldier");
        t->types = int(1u << ITSoldier | 1u << ITUnit);
        t->addPlugIn(std::make_shared<AITemplatePhysical>());
        t->addPlugIn(std::make_shared<AITemplateControlInfo>());
        t->addPlugIn(std::make_shared<AITemplateArmament>());
        auto* thing = new standin::Object(nullptr, nullptr);
        thing->setPosition(x, 0.0f, 0.0f);
        auto* made = static_cast<AIObject*>(t->createObject(side, thing));
        things.push_back(thing);
        if (armed) static_cast<AIObjectArmament*>(made->getPlugIn(AOKArmament))->setWeapon(0, weapon);
        objects.push_back(made);
        return made;
    };
    const unsigned int target = make(2, false, 30.0f)->getInformation(1);
    BBPFireInfantery generator(6);
    std::vector<std::unique_ptr<EntryBot>> bots;
    for (int i = 0; i < kBatch; ++i) {
        bots.push_back(std::make_unique<EntryBot>(unsigned(i)));
        bots.back()->setCurrentEquipment(make(1, true, 0.0f)->getInformation(1));
        bots.back()->seen = std::make_unique<Bot::SpottedObject>(target);
        bots.back()->seen->worldPosition = vosk::zarn::Vec3(30.0f, 0.0f, 0.0f);
        generator.init(bots.back().get(), target, -1, false, false);
    }
    // The first call decides (fire or throw) and builds; the second is the path measured.
    EntryBot& first = *bots.front();
    const int statements = BAPStatement::news, conditions = BAPCondition::news;
    first.setPlan(generator.createPlan(&first));
    const int nodes = BAPStatement::news - statements + BAPCondition::news - conditions +
                      int(first.getScriptContext()->getVariables().size());
    for (auto& b : bots) {
        if (b.get() != &first) b->setPlan(generator.createPlan(b.get()));
        b->setPlan(generator.createPlan(b.get()));
    }
    std::vector<PlainSoldier> plain(kBatch);
    for (int i = 0; i < kBatch; ++i) plain[size_t(i)] = {0, 0, 0, 30, 0, 0, 30, 0, 0, 0, 1, 0, 0, 0, 0, int(target), 0, 3};
    FreeList list(256);
    double entry = 0.0, looped = 0.0;
    uint64_t heap = 0, calls = 0, same = 0, missing = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        for (auto& b : bots) {
            BotScript* held = b->getPlan();
            BotScript* answer = generator.createPlan(b.get());
            if (answer == nullptr) ++missing;
            if (answer == held) ++same;
            b->setPlan(answer);
        }
        const auto t1 = Clock::now();
        heap += gAllocations.load() - before;
        float sum = 0.0f;
        for (PlainSoldier& p : plain) {
            const float dx = p.tx - p.x, dy = p.ty - p.y, dz = p.tz - p.z;
            const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            const float sx = p.sx - p.x, sy = p.sy - p.y, sz = p.sz - p.z;
            const float sighting = std::sqrt(sx * sx + sy * sy + sz * sz);
            const float aim = p.tx + p.ox + p.ty + p.oy + p.tz + p.oz;
            const bool inRange = p.minRange < distance && distance < 100.0f;
            const float moved = (p.fpx - p.x) * (p.fpx - p.x) + (p.fpz - p.z) * (p.fpz - p.z);
            const bool replan = p.target != int(target) || p.weapon != 0 || moved < 1.55f * p.minRange + 1.0f;
            sum += distance + sighting / (sighting > 0.0f ? sighting : 1.0f) + aim + (inRange ? 1.0f : 0.0f);
            if (rebuild && replan) sum += list.take(nodes, distance);
        }
        benchmark::DoNotOptimize(sum);
        const auto t2 = Clock::now();
        entry += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        calls += kBatch;
    }
    for (auto& b : bots)
        if (BotScript* p = b->getPlan()) {
            p->destroyByOwner(&generator);
            b->setPlan(nullptr);
        }
    bots.clear();
    for (AIObject* o : objects) o->release();
    for (standin::Object* t : things) t->release();
    informationManager = nullptr;
    state.counters["ns_per_bot_step"] = calls > 0 ? entry * 1e9 / double(calls) : 0.0;
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? entry / looped : 0.0;
    state.counters["goal"] = rebuild ? 3.0 : 1.5;
    state.counters["heap_calls_per_call"] = calls > 0 ? double(heap) / double(calls) : 0.0;
    state.counters["same_plan_share"] = calls > 0 ? double(same) / double(calls) : 0.0;
    state.counters["plans_missing"] = double(missing);
    state.counters["nodes_per_plan"] = nodes;
}
BENCHMARK(planEntry)->Name("BM_FireInfanteryPlanEntry64Bots")->Arg(0)->Arg(1);

// ---- the gunner --------------------------------------------------------------------------------

// A gunner that sees its target.
class SightedGunner final : public BotMain {
public:
    SightedGunner() : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    bool hasPlan() override { return getPlan() != nullptr; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        return record != nullptr && record->getHandle() == handle ? record.get() : nullptr;
    }
    std::unique_ptr<SpottedObject> record;
};

// Open cells but a ring between 18 and 19 from the origin, which stops every probe of a back-off
// from near the origin after it has walked most of its way.
class RingPaths final : public IAIPathfinding {
public:
    bool reset() override { return true; }
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
    bool isValidPosition(int, int x, int z, unsigned) const override {
        const int r = x * x + z * z;
        return !ring || r < 18 * 18 || r > 19 * 19;
    }
    bool ring = false;
};

// What the gunner's and the driver's stages share: the settings, the path finding and the table,
// the crew bot with its generator, and an enemy on the ground the bot sees and is sent at.
template <class G, class Paths>
struct CrewStage {
    CrewStage() { informationManager = &table; }
    ~CrewStage() {
        if (BotScript* plan = bot.getPlan()) plan->destroyByOwner(&generator);
        bot.setPlan(nullptr);
        if (foe != nullptr) foe->release();
        informationManager = nullptr;
    }
    // The enemy at the place; the bot in the equipment, seeing it and sent at it.
    void engage(unsigned int equipment, const vosk::zarn::Pos3& at) {
        auto enemy = std::make_shared<AITemplate>("Enemy");
        enemy->types = 1 << ITGround;
        enemy->addPlugIn(std::make_shared<AITemplatePhysical>());
        enemyBody.setAbsolutePosition(at);
        foe = static_cast<AIObject*>(enemy->createObject(2, &enemyBody));
        enemyBody.mAIObjectComp = foe;
        bot.setCurrentEquipment(equipment);
        target = foe->getInformation(1);
        bot.record = std::make_unique<Bot::SpottedObject>(target);
        generator.init(&bot, target, -1, false, false);
    }
    korrin_test::Armoury armoury;
    AISettings settings;
    bool sized = (settings.setMaxNBots(4), true);  // before the generator sizes its tables
    Paths pathfinding;
    InformationManager table;
    Body enemyBody;
    AIObject* foe = nullptr;
    SightedGunner bot;
    G generator{1};
    unsigned int target = 0;
};

// A gun seat at the origin with one gun in reach of an enemy 50 away that the gunner sees.
struct GunStage : CrewStage<BBPFire2d, AIPathfinding> {
    GunStage() {
        auto seat = std::make_shared<AITemplate>("Gun");
        seat->types = 1 << ITGround;
        seat->addPlugIn(std::make_shared<AITemplatePhysical>());
        seat->addPlugIn(std::make_shared<AITemplateMobile>());
        seat->addPlugIn(std::make_shared<AITemplateArmament>());
        auto control = std::make_shared<AITemplateControlInfo>();
        control->driveThrottleControl = 3;
        control->driveTurnControl = 0;
        control->aimHorizontalControl = 4;
        control->aimVerticalControl = 5;
        seat->addPlugIn(control);
        gun = static_cast<AIObject*>(seat->createObject(1, &gunBody));
        gunBody.mAIObjectComp = gun;
        korrin_test::Arm cannon;
        cannon.maxRange = 200.0f;
        cannon.activate = 52;
        cannon.fireInput = 8;
        static_cast<AIObjectArmament*>(gun->getPlugIn(AOKArmament))->setWeapon(0, armoury.weapon(cannon));
        engage(gun->getInformation(1), vosk::zarn::Pos3(50.0f, 0.0f, 0.0f));
    }
    ~GunStage() { gun->release(); }
    Body gunBody;
    AIObject* gun = nullptr;
};

// The engagement kept while target and fire state stay, and built anew each time (the bot holding
// no plan): 40 statements and conditions and 9 variables.
void gunnerReuse(benchmark::State& state) {
    GunStage stage;
    measure(state, stage, stage.generator, 0, true, 1.5);
}
void gunnerRebuild(benchmark::State& state) {
    GunStage stage;
    Rebuilder<GunStage>(stage, stage.generator).run(state, 49);
}
// ---- the medic ----------------------------------------------------------------------------------

// A medic soldier at the origin with his healing weapon, and a friend to treat 10 away.
struct MedicStage {
    MedicStage() {
        informationManager = &table;
        auto soldier = std::make_shared<AITemplate>("Medic");
        soldier->types = 1 << ITSoldier | 1 << ITUnit;
        soldier->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 6.0f;
        soldier->addPlugIn(mobile);
        soldier->addPlugIn(std::make_shared<AITemplateUnit>());
        soldier->addPlugIn(std::make_shared<AITemplateArmament>());
        auto control = std::make_shared<AITemplateControlInfo>();
        control->driveThrottleControl = 3;
        control->lookHorizontalControl = 4;
        soldier->addPlugIn(control);
        medic = static_cast<AIObject*>(soldier->createObject(1, &medicBody));
        medicBody.mAIObjectComp = medic;
        korrin_test::Arm pack;
        pack.healing = true;
        pack.maxRange = 3.0f;
        pack.activate = 17;
        pack.fireInput = 8;
        static_cast<AIObjectArmament*>(medic->getPlugIn(AOKArmament))->setWeapon(0, armoury.weapon(pack));
        auto friendly = std::make_shared<AITemplate>("Friend");
        friendly->types = 1 << ITSoldier | 1 << ITUnit;
        friendly->addPlugIn(std::make_shared<AITemplatePhysical>());
        friendly->addPlugIn(std::make_shared<AITemplateUnit>());
        patientBody.setAbsolutePosition(vosk::zarn::Pos3(10.0f, 0.0f, 0.0f));
        patient = static_cast<AIObject*>(friendly->createObject(1, &patientBody));
        patientBody.mAIObjectComp = patient;
        bot.setCurrentEquipment(medic->getInformation(1));
        generator.init(patient->getInformation(1), 0, &bot);
    }
    ~MedicStage() {
        if (BotScript* plan = bot.getPlan()) plan->destroyByOwner(&generator);
        bot.setPlan(nullptr);
        patient->release();
        medic->release();
        informationManager = nullptr;
    }
    korrin_test::Armoury armoury;
    AISettings settings;
    bool sized = (settings.setMaxNBots(4), true);  // before the generator sizes its tables
    AIPathfinding pathfinding;
    InformationManager table;
    Body medicBody, patientBody;
    AIObject* medic = nullptr;
    AIObject* patient = nullptr;
    SightedGunner bot;
    BBPMedicAssist generator{1};
};

// Kept for the same patient, and built anew: 26 statements and conditions and 2 variables.
void medicReuse(benchmark::State& state) {
    MedicStage stage;
    measure(state, stage, stage.generator, 0, true, 1.5);
}
void medicRebuild(benchmark::State& state) {
    MedicStage stage;
    Rebuilder<MedicStage>(stage, stage.generator).run(state, 28);
}
BENCHMARK(medicReuse)->Name("BM_MedicAssistReuse");
BENCHMARK(medicRebuild)->Name("BM_MedicAssistRebuild");

BENCHMARK(gunnerReuse)->Name("BM_Fire2dEngagementReuse");
BENCHMARK(gunnerRebuild)->Name("BM_Fire2dEngagementRebuild");

// ---- the driver ----------------------------------------------------------------------------------


// A vehicle whose gun position carries a gun of reach 10 to 80, `at` from an enemy at the origin
// that its driver sees.
struct DriverStage : CrewStage<BBPFire2dDriver, RingPaths> {
    explicit DriverStage(float at) {
        auto hull = std::make_shared<AITemplate>("Vehicle");
        hull->types = 1 << ITGround;
        hull->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 10.0f;
        mobile->vehicleNumber = 0;
        mobile->turnable = true;
        hull->addPlugIn(mobile);
        auto control = std::make_shared<AITemplateControlInfo>();
        control->driveThrottleControl = 3;
        control->driveTurnControl = 0;
        hull->addPlugIn(control);
        auto gun = std::make_shared<AITemplate>("Gun");
        gun->types = 1 << ITGround;
        gun->secondary = true;
        gun->addPlugIn(std::make_shared<AITemplateArmament>());
        gun->addPlugIn(std::make_shared<AITemplateControlInfo>());
        vehicleBody.setAbsolutePosition(vosk::zarn::Pos3(at, 0.0f, 0.0f));
        gunBody.setAbsolutePosition(vosk::zarn::Pos3(at, 0.0f, 0.0f));
        vehicleBody.addChild(&gunBody);
        vehicle = static_cast<AIObject*>(hull->createObject(1, &vehicleBody));
        vehicleBody.mAIObjectComp = vehicle;
        position = static_cast<AIObject*>(gun->createObject(1, &gunBody));
        gunBody.mAIObjectComp = position;
        korrin_test::Arm cannon;
        cannon.minRange = 10.0f;
        cannon.maxRange = 80.0f;
        static_cast<AIObjectArmament*>(position->getPlugIn(AOKArmament))->setWeapon(0, armoury.weapon(cannon));
        vehicle->init();
        engage(vehicle->getInformation(1), vosk::zarn::Pos3(0.0f, 0.0f, 0.0f));
    }
    ~DriverStage() {
        vehicleBody.removeChild(&gunBody);
        position->release();
        vehicle->release();
    }
    Body vehicleBody, gunBody;
    AIObject* vehicle = nullptr;
    AIObject* position = nullptr;
};

// The fire position kept, and built anew (28 statements and conditions and 4 variables).
void driverReuse(benchmark::State& state) {
    DriverStage stage(40.0f);
    measure(state, stage, stage.generator, 0, true, 1.5);
}
void driverFirePositionRebuild(benchmark::State& state) {
    DriverStage stage(40.0f);
    Rebuilder<DriverStage>(stage, stage.generator).run(state, 32);
}
BENCHMARK(driverReuse)->Name("BM_Fire2dDriverReuse");
BENCHMARK(driverFirePositionRebuild)->Name("BM_Fire2dDriverFirePositionRebuild");

// The back-off from a target 5 away, every one of the 13 probes stopped by the ring, beside a plain
// loop making the same 13 probes and taking the plan's 4 nodes from a free list.
void driverBackOffRebuild(benchmark::State& state) {
    DriverStage stage(5.0f);
    stage.pathfinding.ring = true;
    FreeList plain;
    double made = 0.0, looped = 0.0;
    uint64_t heap = 0, plans = 0;
    const vosk::zarn::Vec2 direction(1.0f, 0.0f), centre(0.0f, 0.0f), start(5.0f, 0.0f);
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            BotScript* plan = stage.generator.createPlan(&stage.bot);
            if (plan != nullptr) plan->destroyByOwner(&stage.generator);
        }
        const auto t1 = Clock::now();
        heap += gAllocations.load() - before;
        for (int i = 0; i < kBatch; ++i) {
            float angle = 0.0f, sum = 0.0f;
            for (int probe = 0; probe < 13; ++probe) {
                vosk::zarn::Pos2 out(0.0f, 0.0f);
                sum += TraceUtils::tracePointOnCircle(direction, centre, start, 0, angle, 25.0f, out) ? 1.0f : out.x;
                angle = -angle;
                if (angle >= 0.0f) angle += 0.2617994f;
            }
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(plain.plan(stage.table, stage.bot.getCurrentEquipment(), 4));
        }
        const auto t2 = Clock::now();
        made += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        plans += kBatch;
    }
    state.counters["ns_per_bot_step"] = plans > 0 ? made * 1e9 / double(plans) : 0.0;
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? made / looped : 0.0;
    state.counters["goal"] = 3.0;
    state.counters["heap_calls_per_plan"] = plans > 0 ? double(heap) / double(plans) : 0.0;
}
BENCHMARK(driverBackOffRebuild)->Name("BM_Fire2dDriverBackOffRebuild");

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }

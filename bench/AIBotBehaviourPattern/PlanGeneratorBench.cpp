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

#include "PlanGeneratorStages.h"

namespace {

template <class G>
void prepare(G& generator, Stage& stage);
template <>
void prepare(BBPIdle2d& g, Stage& s) {
    g.init(&s.bot);
}
template <>
void prepare(BBPIdleInfantery& g, Stage& s) {
    g.init(&s.bot);
}
template <>
void prepare(BBPIdle3d& g, Stage& s) {
    g.init(50.0f, &s.bot);
}
template <>
void prepare(BBPRoam2d& g, Stage& s) {
    g.init(&s.bot, vosk::zarn::Pos3(40.0f, 0.0f, 30.0f));
}
template <>
void prepare(BBPRoam3d& g, Stage& s) {
    g.init(s.target, &s.bot);
}
template <>
void prepare(BBPChange& g, Stage& s) {
    s.bot.setCurrentEquipment(s.soldier);
    g.init(s.vehicle, false, &s.bot);
}
template <>
void prepare(BBPBailOut& g, Stage& s) {
    g.init(&s.bot);
}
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
    ~Driven() { object->release(); }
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
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(plain.plan(stage.table, stage.bot.getCurrentEquipment(), 0));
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
            sumChosen += choseWeapon(w, preferred, d, type, false, false) +
                         choseWeapon(w, preferred, d, type, true, false) +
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
            sumPlain += plainByRange(w, kSlots, preferred, d, type, false) +
                        plainByRange(w, kSlots, preferred, d, type, true) +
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

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }

// The firing plans' generators of 64 bots a step: the soldier's attack plan for each tactic and his
// plan entry with its fire decisions, the gunner's engagement, the medic's assistance and the
// driver's fire position and back-off, each kept and built anew beside the plain loop (the goals:
// PlanGeneratorBench.cpp).
#include <benchmark/benchmark.h>

#include "PlanGeneratorStages.h"

namespace {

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
    for (int i = 0; i < kBatch; ++i)
        plain[size_t(i)] = {0, 0, 0, 30, 0, 0, 30, 0, 0, 0, 1, 0, 0, 0, 0, int(target), 0, 3};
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
    SightedGunner()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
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

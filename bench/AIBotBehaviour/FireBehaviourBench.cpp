// The fire behaviour's full rating of 64 soldier bots a step, each with three spotted enemy
// soldiers and two weapons of its own (real records, plug-ins and AI weapons over real firearms),
// beside a plain loop in the same run that computes the same urgencies from flat arrays of the same
// inputs and keeps the current target by the same fifth. Goal: at most 2 times the plain loop per
// bot and step, and no heap allocation per decision once every enemy has its feedback record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "AI/AISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/BBFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "Armoury.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "QVMaterialSystem/Armor.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Pos3;
using Clock = std::chrono::steady_clock;

constexpr int kBots = 64;
constexpr int kEnemies = 3;

class GameClock final : public IAITimer {
public:
    float getGameTime() const override { return 100.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// A soldier someone plays, with an armour of full health.
class Soldier final : public standin::Object, public korrin_test::PlayerControlStandIn {
public:
    Soldier() : standin::Object(nullptr, nullptr) {}
    ~Soldier() override {
        if (armour != nullptr) armour->release();
    }
    int32_t addRef() override { return standin::Object::addRef(); }
    int32_t release() override { return standin::Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::zarn::world::IID_IPlayerControlObject)
            return static_cast<vosk::zarn::world::IPlayerControlObject*>(const_cast<Soldier*>(this));
        return standin::Object::queryInterface(iid);
    }
    vosk::zarn::IBase* queryComponent(uint32_t component, uint32_t wanted) const override {
        if (component == vosk::zarn::world::IID_IArmor) return armour;
        return standin::Object::queryComponent(component, wanted);
    }
    bool isOccupied() const override { return true; }
    vosk::zarn::world::Armor* armour = nullptr;
};

class Shooter final : public BotMain {
public:
    explicit Shooter(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    ~Shooter() override {
        for (SpottedObject* s : spotted) delete s;
    }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return spotted; }
    std::list<SpottedObject*> spotted;
};

// What the plain loop reads per enemy and per bot.
struct FlatEnemy {
    unsigned int handle;
    float d, temperature, threat, ownAgainst, armour;
};
struct FlatBot {
    unsigned int equipment;
    int rounds[2];
    int strength[2];
    float minRange[2], maxRange[2];
    float weight;
    FlatEnemy enemies[kEnemies];
    unsigned int target = kNoInformation;
};

float plainUrgency(FlatBot& b, vosk::zarn::Random& random, const CustomCurve& curve) {
    float best = 0.0f, current = 0.0f;
    bool currentRated = false;
    unsigned int chosen = kNoInformation;
    for (const FlatEnemy& e : b.enemies) {
        float score = 0.0f, maxRange = 0.0f;
        int slot = -1;
        for (int i = 0; i < 2; ++i) {
            maxRange = std::max(maxRange, b.maxRange[i]);
            const float n = b.rounds[i] == -1 ? 65536.0f : float(b.rounds[i]);
            const float s = n > 0.0f ? float(b.strength[i]) / (1.0f + 10.0f / n) : 0.0f;
            if (s > score) score = s, slot = i;
        }
        if (slot < 0) continue;
        const float f = 0.5f;  // a moving soldier within range
        const float sum = (e.ownAgainst + std::trunc(e.threat) + e.temperature) * e.armour * f;
        float r = std::max(1.0f - e.d / (1.5f * maxRange), 0.0f) * score * f * sum;
        random.setState(2u * kNoInformation + b.equipment);
        r = r * (b.minRange[slot] + 0.1f * (b.maxRange[slot] - b.minRange[slot])) / e.d *
            curve.calculate(random.getUniform(), true);
        if (0.0f >= e.threat) r *= 0.33f;
        if (e.handle == b.target) current = r, currentRated = true;
        if (r > best) best = r, chosen = e.handle;
    }
    if (!(best > 0.0f)) {
        b.target = kNoInformation;
        return 0.0f;
    }
    b.target = currentRated && 1.2f * current > best ? b.target : chosen;
    return DecleiningSlopeCurve::calculate(2.0f * best) * b.weight;
}

void fireRating(benchmark::State& state) {
    korrin_test::Armoury armoury;
    QuietChannels quiet;
    vosk::zarn::world::Armor::initMemory();
    vosk::zarn::world::DamageEffectsMap damage;
    InformationManager table;
    informationManager = &table;
    {
        AISettings settings;
        settings.setMaxNBots(kBots);
        GameClock clock;
        std::vector<AIObject*> objects;
        std::vector<Soldier*> soldiers;
        auto object = [&](int side, const Pos3& at, int battle, const std::vector<AIWeapon*>& weapons) {
            auto t = std::make_shared<AITemplate>("Soldier");
            t->types = 1 << ITSoldier;
            t->basicTemp = 1.0f;
            t->addPlugIn(std::make_shared<AITemplatePhysical>());
            auto mobile = std::make_shared<AITemplateMobile>();
            mobile->maxSpeed = 6.0f;
            t->addPlugIn(mobile);
            auto unit = std::make_shared<AITemplateUnit>();
            unit->setBattleStrength(CSTInfantry, battle);
            t->addPlugIn(unit);
            t->addPlugIn(std::make_shared<AITemplateArmament>());
            t->addPlugIn(std::make_shared<AITemplateControlInfo>());
            auto* s = new Soldier();
            s->setPosition(at.x, at.y, at.z);
            s->armour = new vosk::zarn::world::Armor(damage);
            s->armour->setMaxHitPoints(100.0f);
            s->armour->setHitPoints(100.0f);
            soldiers.push_back(s);
            auto* made = static_cast<AIObject*>(t->createObject(side, s));
            s->mAIObjectComp = made;
            objects.push_back(made);
            auto* arms = dynamic_cast<AIObjectArmament*>(made->getPlugIn(AOKArmament));
            for (size_t i = 0; i < weapons.size(); ++i) arms->setWeapon(int(i), weapons[i]);
            return made->getInformation(1);
        };
        auto* generator = new BBPFireInfantery(4);
        BBFireInfantery fire(4, 0, generator, {}, nullptr, nullptr);
        std::vector<std::unique_ptr<Shooter>> bots;
        std::vector<FlatBot> flat(kBots);
        const korrin_test::Arm rifle{10, 0.0f, 150.0f, 30}, pistol{4, 0.0f, 40.0f, 12};
        for (int b = 0; b < kBots; ++b) {
            bots.push_back(std::make_unique<Shooter>(unsigned(b)));
            Shooter& bot = *bots.back();
            const Pos3 at(float(b * 300), 0.0f, 0.0f);
            bot.setCurrentEquipment(object(1, at, 6, armoury.list({&rifle, &pistol})));
            FlatBot& f = flat[size_t(b)];
            f = FlatBot{bot.getCurrentEquipment(), {30, 12}, {10, 4}, {0, 0}, {150, 40}, 1.0f, {}};
            for (int e = 0; e < kEnemies; ++e) {
                const float d = 20.0f + 15.0f * float(e) + float(b % 7);
                const unsigned int h = object(2, Pos3(at.x + d, 0.0f, 0.0f), 2 + e, armoury.list({&rifle, &pistol}));
                bot.spotted.push_back(new Bot::SpottedObject(h));
                bot.spotted.back()->worldPosition = vosk::zarn::Vec3(at.x + d, 0.0f, 0.0f);
                f.enemies[e] = FlatEnemy{h, d, 1.0f, float(2 + e), 6.0f, 1.0f};
            }
        }
        // Warm-up: every enemy gets its feedback record.
        for (auto& bot : bots) fire.calculateUrgency(bot.get(), true, 1.0f);
        vosk::zarn::Random random;
        CustomCurve curve(&CustomCurve::modifiedSoftStepFunc, 0.0f, 1.0f, 0.03f);
        for (FlatBot& f : flat) plainUrgency(f, random, curve);

        double rated = 0.0, looped = 0.0;
        uint64_t heap = 0, steps = 0, agree = 0;
        for (auto _ : state) {
            const uint64_t before = gAllocations.load();
            const auto t0 = Clock::now();
            float sum = 0.0f;
            for (auto& bot : bots) sum += fire.calculateUrgency(bot.get(), true, 1.0f);
            const auto t1 = Clock::now();
            heap += gAllocations.load() - before;
            float plain = 0.0f;
            for (FlatBot& f : flat) plain += plainUrgency(f, random, curve);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(plain);
            agree += std::fabs(sum - plain) <= 1e-3f * std::max(1.0f, std::fabs(plain)) ? 1 : 0;
            rated += std::chrono::duration<double>(t1 - t0).count();
            looped += std::chrono::duration<double>(t2 - t1).count();
            ++steps;
        }
        state.counters["ns_per_bot_step"] = steps > 0 ? rated * 1e9 / double(steps * kBots) : 0.0;
        state.counters["ratio_to_plain_loop"] = looped > 0.0 ? rated / looped : 0.0;
        state.counters["goal"] = 2.0;
        state.counters["heap_calls_per_step"] = steps > 0 ? double(heap) / double(steps) : 0.0;
        state.counters["same_urgencies"] = steps > 0 ? double(agree) / double(steps) : 0.0;
        bots.clear();
        for (AIObject* o : objects) o->release();
        for (Soldier* s : soldiers) s->release();
    }
    informationManager = nullptr;
    vosk::zarn::world::Armor::closeMemory();
}
BENCHMARK(fireRating)->Name("BM_FireRating64SoldierBots");

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }

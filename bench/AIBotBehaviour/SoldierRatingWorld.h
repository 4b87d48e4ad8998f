#pragma once
// What the behaviour benchmarks share: a fixed game clock, soldier world objects someone plays
// (with an armour of full health and an AI object of a real soldier template), and the flat form
// of the infantry fire rating their plain loops compute from arrays of the same inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <memory>
#include <vector>

#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Math/Random.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"

namespace soldier_rating {

using namespace vosk::qv::ai;
using vosk::zarn::Pos3;

constexpr int kEnemies = 3;

class GameClock final : public IAITimer {
public:
    float getGameTime() const override { return 100.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// A soldier or vehicle someone plays, with the armour it is given.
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

// The soldiers of a run and their AI objects, released at its end. The armour memory and the
// damage map live as long as it does.
class SoldierWorld {
public:
    SoldierWorld() { vosk::zarn::world::Armor::initMemory(); }
    ~SoldierWorld() {
        for (AIObject* o : objects) o->release();
        for (Soldier* s : soldiers) s->release();
        vosk::zarn::world::Armor::closeMemory();
    }
    SoldierWorld(const SoldierWorld&) = delete;
    SoldierWorld& operator=(const SoldierWorld&) = delete;

    // A soldier of the side at the point, of the battle strength against infantry, carrying the
    // weapons, at that share of its 100 hit points; answers its record for side 1.
    unsigned int soldier(int side, const Pos3& at, int battle, const std::vector<Weapon*>& weapons,
                         float health = 1.0f) {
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
        s->armour->setHitPoints(100.0f * health);
        soldiers.push_back(s);
        auto* made = static_cast<AIObject*>(t->createObject(side, s));
        s->mAIObjectComp = made;
        objects.push_back(made);
        auto* arms = dynamic_cast<AIObjectArmament*>(made->getPlugIn(AOKArmament));
        for (size_t i = 0; i < weapons.size(); ++i) arms->setWeapon(int(i), weapons[i]);
        return made->getInformation(1);
    }

    // A jeep of the side at the point, driven at the velocity.
    unsigned int jeep(int side, const Pos3& at, const vosk::zarn::Vec3& velocity, float mass, float radius) {
        auto t = std::make_shared<AITemplate>("Jeep");
        t->types = 1 << ITGround | 1 << ITMobile;
        t->basicTemp = 1.0f;
        t->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 20.0f;
        t->addPlugIn(mobile);
        t->addPlugIn(std::make_shared<AITemplateControlInfo>());
        auto* s = new Soldier();
        s->setPosition(at.x, at.y, at.z);
        s->mRadius = radius;
        soldiers.push_back(s);
        move(*s, velocity, mass);
        auto* made = static_cast<AIObject*>(t->createObject(side, s));
        s->mAIObjectComp = made;
        objects.push_back(made);
        return made->getInformation(1);
    }
    // Gives the object a physics node that moves it at the velocity.
    void move(Soldier& object, const vosk::zarn::Vec3& velocity, float mass) {
        motions.push_back(std::make_unique<vosk::zarn::world::PhysicsNode>());
        motions.back()->setMass(mass);
        motions.back()->setPositionalSpeed(velocity);
        object.mPhysicsNodeComp = motions.back().get();
    }

    vosk::zarn::world::DamageEffectsMap damage;
    std::vector<AIObject*> objects;
    std::vector<Soldier*> soldiers;
    std::vector<std::unique_ptr<vosk::zarn::world::PhysicsNode>> motions;
};

// The times of the real and the plain side of a benchmark pair, their heap calls and the steps
// whose answers agreed; reported per bot and step beside the goal ratio of 2.
struct PairFigures {
    using Clock = std::chrono::steady_clock;
    // One step: the real side ran from t0 to t1 and made `heapCalls`, the plain one from t1 to t2.
    void step(Clock::time_point t0, Clock::time_point t1, Clock::time_point t2, uint64_t heapCalls, bool same) {
        real += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
        heap += heapCalls;
        agree += same ? 1 : 0;
        ++steps;
    }
    void report(benchmark::State& state, int bots, const char* agreement) const {
        const double n = double(steps);
        state.counters["ns_per_bot_step"] = steps > 0 ? real * 1e9 / (n * bots) : 0.0;
        state.counters["ratio_to_plain_loop"] = plain > 0.0 ? real / plain : 0.0;
        state.counters["goal"] = 2.0;
        state.counters["heap_calls_per_step"] = steps > 0 ? double(heap) / n : 0.0;
        state.counters[agreement] = steps > 0 ? double(agree) / n : 0.0;
    }
    double real = 0.0, plain = 0.0;
    uint64_t heap = 0, steps = 0, agree = 0;
};

// What the plain fire rating reads per enemy and per bot.
struct FlatEnemy {
    unsigned int handle;
    float d, temperature, threat, ownAgainst, armour;
};
struct FlatShooter {
    unsigned int equipment;
    int rounds[2];
    int strength[2];
    float minRange[2], maxRange[2];
    float weight;
    FlatEnemy enemies[kEnemies];
    unsigned int target = kNoInformation;
};

// The infantry fire rating of moving soldiers within range, computed straight from the arrays; it
// keeps the current target while its rating is within a fifth of the best one.
inline float plainFireUrgency(FlatShooter& b, vosk::zarn::Random& random, const CustomCurve& curve) {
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

}  // namespace soldier_rating

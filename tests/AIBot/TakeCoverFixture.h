/*
 * Sets up a small world in which a test drives a bot's senses by hand. TakeCover points the global
 * information manager and radio at its own members, so one fixture must be gone before the next is
 * built. Its bots are BotMain objects whose queries read public fields, so a test fills those
 * fields, sets the clock and then asks a behaviour for its urgency. Infantry adds such a behaviour
 * and a shortcut for rating with it.
 */
#pragma once
// The fixture of the take-cover and scouting cases (TakeCover*Test.cpp): real AI objects and records
// on stand-in world objects (cover objects with a geometry box and real portal meshes); the environment
// offers the covers the test lists and answers lines of sight as the test sets them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "AI/Module/AISettings.h"
#include "AI/IAIMain.h"
#include "AI/IAIPathfinding.h"
#include "AI/IAIRadio.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPALookInDir.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConEndOfPath.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Conditions/BAPCConLookDeviation.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPARoll3d.h"
#include "AIBotActionPlan/Actions/BAPASense.h"
#include "AIBotActionPlan/Actions/BAPATurnTowardsDirection.h"
#include "AIBotActionPlan/Conditions/BAPConObjectValidYawAiming.h"
#include "AIBotActionPlan/BAPContext.h"
#include "AIBotActionPlan/Interrupts/BAPICScout.h"
#include "AIBotActionPlan/Wrappers/BAPIWScout.h"
#include "AIBotBehaviour/BBScout.h"
#include "AIBotBehaviour/BBTakeCover.h"
#include "AIBotBehaviour/BBTakeCover3d.h"
#include "AIBotBehaviour/BBTakeCoverInfantry.h"
#include "AIBotBehaviour/Compass.h"
#include "AIBotBehaviour/FireDanger.h"
#include "AIBotBehaviour/InfoDanger.h"
#include "AIBotBehaviourPattern/BBPScoutInfantery.h"
#include "AIBotBehaviourPattern/BBPTakeCover3d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPathFinding/MapPos.h"
#include "AI/Module/SAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Math/Random.h"
#include "TakeCoverStandIns.h"

namespace take_cover_test {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;
using zarn::Pos3;
using zarn::Vec3;

constexpr int kSide = 1;
constexpr int kEnemy = 2;

// Time stands still until a test assigns now. Bots are made with the value it holds at that
// moment.
class Clock final : public ai::IAITimer {
public:
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 100.0f;
};

// Every cell passable but the blocked ones (cells of one unit).
class Pathfinding final : public ai::IAIPathfinding {
public:
    // The first and last arguments are ignored, so a blocked cell is blocked for every caller.
    bool isValidPosition(int, int x, int z, unsigned) const override { return blocked.count({x, z}) == 0; }
    std::set<std::pair<int, int>> blocked;
    bool reset() override { return true; }
    // Every request for a search is refused and the handle becomes -1, so code under test must
    // cope without a path search.
    bool requireAStar(int& handle) override {
        handle = -1;
        return false;
    }
    void releaseAStar(int& handle) override { handle = -1; }
};

class Radio final : public ai::IAIRadio {
public:
    void sendMessage(vosk::qv::menu::RadioMessage, int, int, const Pos3&, float, bool) override {}
    // Only the message in heard has a strength. With strength 0.5, RMLocalTakeCover gives 0.5 and
    // any other message 0; at the initial 0 nothing is heard.
    float getMessageStrength(vosk::qv::menu::RadioMessage message, int) const override {
        return message == heard ? strength : 0.0f;
    }
    vosk::qv::menu::RadioMessage heard = vosk::qv::menu::RMLocalTakeCover;
    float strength = 0.0f;
};

class Main final : public ai::IAIMain {
public:
    bool getSAIEnable() const override { return enabled; }
    void updateAIObject(ai::IAIObject*) override {}
    // The commander is handed out whether or not enabled is set, and stays owned here. Any side
    // but kSide gets null.
    ai::SAI* getSAI(int side) const override { return side == kSide ? commander.get() : nullptr; }
    bool enabled = false;
    std::unique_ptr<ai::SAI> commander{new ai::SAI(kSide, 8, 8, zarn::Vec2(0, 0), zarn::Vec2(100, 100))};
};

using take_cover_standins::Building;
using take_cover_standins::Environment;
using take_cover_standins::Thing;
using take_cover_standins::Traits;

// A bot of side 1 whose sightings, hearing, incoming fire, attackers, orders and quadrant inertia
// are what the test gives it.
class Soldier final : public ai::BotMain {
public:
    explicit Soldier(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new ai::BotMemory, nullptr, kSide,
                  nullptr, nullptr) {}
    // The bot owns what its four containers point to. Each pointer must come from new and be
    // listed once: a shot made by shoot is already in fire, so putting it in attackers too would
    // delete it twice.
    ~Soldier() override {
        for (auto& [shot, shooter] : fire) delete shot;
        for (SpottedObject* s : seen) delete s;
        for (SoundEmittingObject* s : heard) delete s;
        for (auto& [h, shot] : attackers) delete shot;
    }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return seen; }
    IncomingFire& getIncommingFire() override { return fire; }
    const std::list<SoundEmittingObject*>& getSoundEmittingEnemyObjects() const override { return heard; }
    const std::map<unsigned int, ai::FireObject*>* getAttackerMap() const override { return &attackers; }
    // Quadrants run from 0 to 7; a higher number gives 0 instead of reading past the array.
    float getSensingQuadInertia(unsigned int q) const override { return q < 8 ? inertia[q] : 0.0f; }
    bool hasPlan() override { return getPlan() != nullptr; }
    SpottedObject* getSpottedObjectFromHandle(unsigned int handle) override {
        for (SpottedObject* s : seen)
            if (s->getHandle() == handle) return s;
        return nullptr;
    }
    bool reachedEndOfPath() const override { return endOfPath; }
    bool endOfPath = false;
    // Notes the three flags in call order, then still runs the real reset, so a test can check the
    // calls without changing their effect.
    void resetAllControls(bool movement, bool aim, bool actions) override {
        resets.push_back({movement, aim, actions});
        BotMain::resetAllControls(movement, aim, actions);
    }
    std::vector<std::vector<bool>> resets;
    bool isTakingOrders() override { return ordered; }
    // The behaviour number is ignored: while ordered is set, every behaviour counts as ordered and
    // all share one order list.
    bool isOrderedBehaviour(unsigned char) override { return ordered; }
    HandleList& getOrderList(unsigned char) override { return orderList; }
    bool isOrderedObject(unsigned int handle, ai::BotBehaviour*) override {
        // Both the flag and the list count: a handle left in orderList is no order while ordered
        // is false.
        return ordered && std::find(orderList.begin(), orderList.end(), handle) != orderList.end();
    }

    // A shot of strength s against infantry from the place at the time.
    ai::FireObject* shoot(const Pos3& from, float s, float time, bool direct = true, float decay = 0.0f) {
        // The strength goes into the first of the six entries; the others stay 0.
        const float strengths[6] = {s, 0, 0, 0, 0, 0};
        auto* shot = new ai::FireObject(from, Pos3(0, 0, 0), strengths, direct, time, decay);
        // The shot is listed without a known shooter. The list keeps ownership, and the returned
        // pointer is only for use while the bot lives.
        fire.emplace_back(shot, ai::kNoInformation);
        return shot;
    }
    SpottedObject* see(unsigned int h) {
        // Duplicates are not checked: seeing a handle twice makes two records, and the lookup by
        // handle returns the older one.
        seen.push_back(new SpottedObject(h));
        return seen.back();
    }

    IncomingFire fire;
    std::list<SpottedObject*> seen;
    std::list<SoundEmittingObject*> heard;
    std::map<unsigned int, ai::FireObject*> attackers;
    float inertia[8] = {};
    bool ordered = false;
    HandleList orderList;
};

struct TakeCover : ::testing::Test, take_cover_standins::CoverWorld {
    TakeCover() {
        ai::informationManager = &table;
        settings.setMaxNBots(16);
        settings.setNBehaviours(11);
        areas.reset();
        // The settings make a radio for their bots: the test's own is heard instead.
        ai::IAIRadio::instance = &radio;
        // Ten bits give 1024 cells, which at scale 1 span the 1024 units of the world map size set
        // below. The one-unit cells in Pathfinding's blocked set rely on this scale, so change
        // these together.
        ai::MapPos::setSizeInBits(10, 32, 10);
        ai::MapPos::setScale(1.0f, 1.0f, 1.0f);
        settings.setWorldMapSize(1024.0f, 1024.0f);
        // The base class is built before environment, so the pointer can only be set here. The
        // base also outlives environment and must not follow it while being destroyed.
        coverList = &environment.covers;
    }
    // The order matters: bots go before the objects they hold as equipment, and both go while the
    // information table is still installed.
    ~TakeCover() override {
        bots.clear();
        releaseAll();
        ai::informationManager = nullptr;
    }
    // The globals and coverList point into this very object, so a copy would share them.
    TakeCover(const TakeCover&) = delete;
    TakeCover& operator=(const TakeCover&) = delete;

    Soldier& bot(const Pos3& at = Pos3(0, 0, 0), Traits traits = {}) {
        // The id is the count before the insertion: 0 for the first bot, 1 for the second. The
        // settings are given a maximum of 16 bots.
        bots.push_back(std::make_unique<Soldier>(unsigned(bots.size())));
        Soldier& b = *bots.back();
        // traits is a copy, so the caller's own value keeps its control flag.
        traits.control = true;
        b.setCurrentEquipment(handle(make(kSide, at, traits, clock.now)));
        // The reference survives later calls, since the vector moves only the owning pointers and
        // not the bots.
        return b;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    ai::AISettings settings;
    Clock clock;
    Environment environment;
    Pathfinding pathfinding;
    Radio radio;
    ai::AIStrategicObjectManager areas;
    std::vector<std::unique_ptr<Soldier>> bots;
};

inline float dc(float x) { return ai::DecleiningSlopeCurve::calculate(x); }

// The soldiers' cases share the infantry behaviour and its generator.
struct Infantry : TakeCover {
    // Must stay above behaviour, whose initializer uses it. The TakeCover constructor has finished
    // by now, so the globals are in place; on the way out these members go before the bots do.
    ai::BBPTakeCoverInfantry* generator = new ai::BBPTakeCoverInfantry(5);
    ai::BBTakeCoverInfantry behaviour{5, 0, generator, {}, nullptr, nullptr};
    Main main;
    // Asks for a full update, not a short one, on each call.
    float rate(Soldier& b, float weight = 1.0f) { return behaviour.calculateUrgency(&b, true, weight); }
};

}  // namespace take_cover_test

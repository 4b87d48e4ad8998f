// One AI step of 64 soldier bots' waypoint plans (stand up, then walk a 20-point path) through the
// soldier's interpreter, beside a plain loop in the same run that computes the same steering from
// the same positions and writes the same inputs into 64 records; and one AI step of 64 aircraft
// bots' moves to a point through the aircraft's interpreter, beside a plain loop that reads the same
// frames, speeds and heights ahead from the bodies and flies the same law into 64 records. Goal: at
// most 2 times the plain loop per bot and step, and no heap allocation per step once warm.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/BAPIWMoveTo.h"
#include "AIBotActionPlan/BAPASoldierPose.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPCombinerSerial.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "AIPlanInterpreter/Main/EntryInfanteryMoveTo.h"
#include "AIPlanInterpreter/Main/EntrySoldierPose.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIPlanInterpreter/Main/EntryPlaneMoveTo.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIBotActionPlan/BAPAMoveTo3d.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "../AllocationCount.h"
#include "Engine/Io/PlayerInput.h"
#include "AIBot/SensingStandIns.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Mat4;
using vosk::zarn::Pos2;
using vosk::zarn::Pos3;
namespace io = vosk::zarn::io;

constexpr int kBots = 64;
constexpr int kPoints = 20;

using Body = sensing_standins::Soldier;

// A bot that looks through its soldier's eyes.
struct ViewingBot final : BotMain {
    explicit ViewingBot(Body& body)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
          body(body) {}
    Mat4 getCameraTransformation() override { return body.getAbsoluteTransformation(); }
    // Alive from the start: its player is the benchmark's.
    bool isJustSpawned() override { return false; }
    Body& body;
};

// One AI step of every bot's plan through the group's interpreter.
template <class Group>
void stepBots(Group& group) {
    for (int i = 0; i < kBots; ++i) {
        bool success = true, finished = false;
        group.interpreter.execute(group.plans[i], group.bots[i].get(), success, finished);
    }
}
// The plans go, then the bots and their AI objects, and the information table.
template <class Group>
void endBots(Group& group) {
    for (BotScript* plan : group.plans) delete plan;
    group.bots.clear();
    for (AIObject* object : group.objects) object->release();
    informationManager = nullptr;
}

// 64 soldiers on flat open ground, 10 apart, facing north, each with the sample's plan to a goal 41
// away a little east of north along a 20-point path, so that each walks.
struct Squad {
    Squad() {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        informationManager = &table;
        aiTemplate = std::make_shared<AITemplate>("Soldier");
        aiTemplate->types = 1 << ITSoldier;
        aiTemplate->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->vehicleNumber = 0;
        mobile->maxSpeed = 6.0f;
        aiTemplate->addPlugIn(mobile);
        auto controls = std::make_shared<AITemplateControlInfo>();
        controls->throttleSensitivity = 1.0f;
        controls->pitchSensitivity = controls->pitchScale = controls->rollScale = 1.0f;
        controls->rollSensitivity = -1.0f;
        controls->lookVerticalControl = io::PIMouseLookY;
        controls->lookHorizontalControl = io::PIMouseLookX;
        aiTemplate->addPlugIn(controls);
        interpreter.addEntry(&walk);
        interpreter.addEntry(&pose);
        interpreter.activateEntry(BAPSTSerial, BLLFull);
        interpreter.activateEntry(BAPSTInfoWrapper, BLLFull);
        soldierTemplate.mImplementation = &soldierTemplate;
        for (int i = 0; i < kBots; ++i) {
            bodies.push_back(std::make_unique<Body>(nullptr, &soldierTemplate));
            Body& body = *bodies.back();
            body.mRadius = 0.6f;
            body.setAbsolutePosition(Pos3(100.0f + 10.0f * float(i % 8), 0.0f, 100.0f + 10.0f * float(i / 8)));
            auto* object = static_cast<AIObject*>(aiTemplate->createObject(1, &body));
            body.mAIObjectComp = object;
            objects.push_back(object);
            bots.push_back(std::make_unique<ViewingBot>(body));
            BotMain& bot = *bots.back();
            bot.setCurrentEquipment(object->getInformation(1));
            bot.setPlanInterpreter(&interpreter);
            const Pos3& at = body.getAbsolutePosition();
            const Pos3 goal(at.x + 10.0f, 0.0f, at.z + 40.0f);
            auto* serial = new BAPCombinerSerial(1);
            serial->addStatement(new BAPASoldierPose(SPStanding, new BAPConTrue, 1));
            auto* move = new BAPAMoveToFinding(&bot, goal, 6.0f, 6.0f, new BAPConFalse, 0, 1, true, 3.0f);
            serial->addStatement(move);
            moves.push_back(move);
            plans.push_back(new BAPIWMoveTo(goal, serial, 1));
            // The route as a finished search leaves it: 20 points on the way to the goal.
            BotMain::Path& path = bot.getPath(0);
            path.mLocal.clear();
            for (int k = 1; k <= kPoints; ++k)
                path.mLocal.emplace_back(int(at.x) + k / 2, 0, int(at.z) + 2 * k);
            path.mState = BotMain::Path::PSComplete;
            path.mAimingPos = 0;
            const MapPos& last = path.mLocal.back();
            path.mGoal = last;
            path.mEncodedGoal = MapPos(last.getX(), 0, last.getZ());
            path.mGoalXZ = Pos2(float(last.getX()), float(last.getZ()));
        }
    }
    ~Squad() { endBots(*this); }
    // One AI step of every bot's plan.
    void step() { stepBots(*this); }

    AIPathfinding service;
    InformationManager table;
    std::shared_ptr<AITemplate> aiTemplate;
    BAPInterpreter interpreter{31};
    EntryInfanteryMoveTo walk;
    EntrySoldierPose pose;
    standin::Template soldierTemplate{"Soldier", vosk::zarn::world::CID_QVSoldierTemplate};
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<AIObject*> objects;
    std::vector<std::unique_ptr<ViewingBot>> bots;
    std::vector<BAPAMoveToFinding*> moves;
    std::vector<BotScript*> plans;
};

// The same steering written plainly: towards each bot's steering point from its place, turning on
// the spot beyond 31.5 degrees, the compressed look and the throttle into a record of its own.
void plainSteering(Squad& squad, std::array<io::PlayerInput, kBots>& records) {
    for (int i = 0; i < kBots; ++i) {
        bool valid = false;
        const Pos2* target = squad.moves[i]->getSecondPoint(valid);
        const Mat4& m = squad.bodies[i]->getAbsoluteTransformation();
        const float dx = target->x - m[12], dz = target->y - m[14];
        const float r = std::sqrt(dx * dx + dz * dz);
        const float x = dx / r, z = dz / r;
        const float side = x * m[10] - z * m[8];  // towards the right axis (forward.y, -forward.x)
        const float ahead = x * m[8] + z * m[10];
        const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, side))) - 1.5707964f;
        const bool turning = ahead < 0.0f || std::fabs(angle) > 0.5497787f;
        const float look = -(std::acos(compressLook(side)) - 1.5707964f);
        records[i].mValues[io::PIMouseLookX] = std::fmax(-4.0f, std::fmin(4.0f, look));
        records[i].mValues[io::PIMouseLookY] = 0.0f;
        records[i].mValues[io::PIThrottle] = turning ? 0.0f : 1.0f;
        benchmark::DoNotOptimize(records[i]);
    }
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// Three warm steps, then each iteration an interpreted step and the plain loop, timed apart, with
// the heap calls of the interpreted one counted.
template <class Interpreted, class Plain>
void measureSteps(benchmark::State& state, Interpreted interpretedStep, Plain plainStep) {
    for (int warm = 0; warm < 3; ++warm) interpretedStep();
    double interpreted = 0.0, plain = 0.0;
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        auto t0 = Clock::now();
        interpretedStep();
        auto t1 = Clock::now();
        allocations += gAllocations.load() - before;
        auto t2 = Clock::now();
        plainStep();
        auto t3 = Clock::now();
        interpreted += seconds(t0, t1);
        plain += seconds(t2, t3);
        ++steps;
    }
    state.counters["ns_per_bot_step"] = steps > 0 ? interpreted / double(steps * kBots) * 1e9 : 0.0;
    state.counters["ratio_to_plain_loop"] = plain > 0.0 ? interpreted / plain : 0.0;
    state.counters["goal_ratio"] = 2.0;
    state.counters["heap_calls_per_step"] = steps > 0 ? double(allocations) / double(steps) : 0.0;
}

void BM_SoldierPlanStep(benchmark::State& state) {
    Squad squad;
    std::array<io::PlayerInput, kBots> records{};
    measureSteps(state, [&] { squad.step(); }, [&] { plainSteering(squad, records); });
    state.counters["bot0_throttle"] = squad.bots[0]->getPlayerInput()->mValues[io::PIThrottle];
}
BENCHMARK(BM_SoldierPlanStep);

// ---- Aircraft ------------------------------------------------------------------------------------

// An aircraft's body: its frame and the physics node whose speeds the benchmark sets.
class Airframe final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    vosk::zarn::world::PhysicsNode motion;
};

// A pilot alive from the start: its player is the benchmark's.
struct Pilot final : BotMain {
    Pilot() : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    bool isJustSpawned() override { return false; }
};

constexpr float kClearance = 100.0f;

// 64 airborne aircraft at 300 over flat ground, 50 apart, flying north at 40 and turning gently,
// each moving to a point 2000 ahead and 800 to its side.
struct Flight {
    Flight() {
        informationManager = &table;
        aiTemplate = std::make_shared<AITemplate>("Aircraft");
        aiTemplate->types = 1 << ITAir;
        aiTemplate->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->maxSpeed = 50.0f;
        aiTemplate->addPlugIn(mobile);
        auto controls = std::make_shared<AITemplateControlInfo3d>();
        controls->driveThrottleControl = io::PIThrottle;
        controls->driveTurnControl = io::PIYaw;
        controls->drivePitchControl = io::PIPitch;
        controls->driveRollControl = io::PIRoll;
        controls->maxClimbAngle = 0.5f;
        controls->maxRollAngle = 0.8f;
        aiTemplate->addPlugIn(controls);
        interpreter.addEntry(&fly);
        for (int i = 0; i < kBots; ++i) {
            bodies.push_back(std::make_unique<Airframe>());
            Airframe& body = *bodies.back();
            body.mPhysicsNodeComp = &body.motion;
            body.setAbsolutePosition(Pos3(100.0f + 50.0f * float(i % 8), 300.0f, 100.0f + 50.0f * float(i / 8)));
            body.motion.setPositionalSpeed(vosk::zarn::Vec3(0.0f, 0.0f, 40.0f));
            body.motion.setRotationalSpeed(vosk::zarn::Vec3(0.0f, 0.05f, 0.0f));
            auto* object = static_cast<AIObject*>(aiTemplate->createObject(1, &body));
            body.mAIObjectComp = object;
            objects.push_back(object);
            bots.push_back(std::make_unique<Pilot>());
            Pilot& bot = *bots.back();
            bot.setCurrentEquipment(object->getInformation(1));
            bot.setPlanInterpreter(&interpreter);
            bot.event_airborn();
            bot.getPlayerInput()->mMappedSet = ~0ull;
            const Pos3& at = body.getAbsolutePosition();
            const Pos3 goal(at.x + (i % 2 == 0 ? 800.0f : -800.0f), 300.0f, at.z + 2000.0f);
            plans.push_back(new BAPAMoveTo3d(&bot, goal, goal, 50.0f, 50.0f, new BAPConFalse, 0, kClearance, 1));
        }
    }
    ~Flight() { endBots(*this); }
    void step() { stepBots(*this); }

    InformationManager table;
    std::shared_ptr<AITemplate> aiTemplate;
    BAPInterpreter interpreter{31};
    EntryPlaneMoveTo fly;
    std::vector<std::unique_ptr<Airframe>> bodies;
    std::vector<AIObject*> objects;
    std::vector<std::unique_ptr<Pilot>> bots;
    std::vector<BotScript*> plans;
};

// The same flight written plainly: each aircraft's frame, velocity and the least of its heights along
// 100 ahead (ten samples, over the ground at 0) from its body, the direction to its point, and the
// same law into a record of its own.
void plainFlight(Flight& flight, std::array<io::PlayerInput, kBots>& records) {
    const vosk::zarn::Vec3 none(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kBots; ++i) {
        Airframe& body = *flight.bodies[i];
        const Mat4& m = body.getAbsoluteTransformation();
        const vosk::zarn::Vec3 v = body.motion.getPositionalSpeed();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        float lowest = m[13];
        for (int k = 2; k <= 10; ++k) lowest = std::fmin(lowest, m[13] + v.y * 100.0f / speed * float(k) / 10.0f);
        const Pos3& goal = *static_cast<BAPAMoveTo3d*>(flight.plans[i])->getFirstPoint();
        const float dx = goal.x - m[12], dy = goal.y - m[13], dz = goal.z - m[14];
        const float r = std::sqrt(dx * dx + dy * dy + dz * dz);
        Information* info = informationManager->getInformation(flight.bots[i]->getCurrentEquipment());
        PlaneControl::towardsDirection(vosk::zarn::Vec3(dx / r, dy / r, dz / r), r, &records[i], m,
                                       kClearance - lowest, kClearance, false, none, none, none,
                                       static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)),
                                       static_cast<IPIControlInfo*>(info->getPlugIn(IPTControlInfo)), 1.0f, speed,
                                       false);
        benchmark::DoNotOptimize(records[i]);
    }
}

void BM_PlanePlanStep(benchmark::State& state) {
    Flight flight;
    std::array<io::PlayerInput, kBots> records{};
    for (io::PlayerInput& record : records) record.mMappedSet = ~0ull;
    measureSteps(state, [&] { flight.step(); }, [&] { plainFlight(flight, records); });
    state.counters["bot0_yaw"] = flight.bots[0]->getPlayerInput()->mValues[io::PIYaw];
    state.counters["plain0_yaw"] = records[0].mValues[io::PIYaw];
}
BENCHMARK(BM_PlanePlanStep);

}  // namespace

BENCHMARK_MAIN();

// One AI step of 64 soldier bots' waypoint plans (stand up, then walk a 20-point path) through the
// soldier's interpreter, beside a plain loop in the same run that computes the same steering from
// the same positions and writes the same inputs into 64 records. Goal: at most 2 times the plain
// loop per bot and step, and no heap allocation per step once warm.
//
// Rows of the same plans far from every player: 64 soldiers and 64 jeeps at medium detail (the
// entry carries the body a step along the path, on the ground) and at light detail (along the
// strategic path), each beside a plain loop that does the same work: it follows the same path
// through the move statement, asks the same ground, builds the same frame and writes it to the
// body. The bodies are put back where they started after each step (outside the timing), so that
// every step walks. Same goals.
//
// And one AI step of 64 aircraft bots' moves to a point through the aircraft's interpreter, beside
// a plain loop that reads the same frames, speeds and heights ahead from the bodies and flies the
// same law into 64 records. Same goals.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIBotActionPlan/Wrappers/BAPIWMoveTo.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/BAPInterpreter.h"
#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLight.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToLightSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMedium.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumSoldier.h"
#include "AIPlanInterpreter/Main/Entries/EntrySoldierPose.h"
#include "AIPlanInterpreter/Main/MouseControl.h"
#include "AIPlanInterpreter/Main/Entries/EntryPlaneMoveTo.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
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
using vosk::zarn::Vec3;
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

// The AI clock of a server at 30 steps a second.
struct StepClock final : IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// Flat ground at height 0 (the environment's own terrain answers).
struct FlatGround final : IAIEnvironment {};

// What the bots are: soldiers walking at full detail through their input, or soldiers or jeeps
// carried at medium or light detail.
enum class Kind { Soldier, Jeep };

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

// 64 soldiers (or jeeps) on flat open ground, 10 apart, facing north, each with the sample's plan to
// a goal 41 away a little east of north along a 20-point path (a strategic path of the same points
// too), so that each walks.
struct Squad {
    explicit Squad(Kind kind = Kind::Soldier, BotLodLevel level = BLLFull) : kind(kind), level(level) {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        informationManager = &table;
        aiTemplate = std::make_shared<AITemplate>("Soldier");
        aiTemplate->types = 1 << ITSoldier;
        aiTemplate->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->vehicleNumber = kind == Kind::Jeep ? 1 : 0;
        mobile->maxSpeed = kind == Kind::Jeep ? 12.0f : 6.0f;
        mobile->turnRadius = 6.0f;
        mobile->lodHeight = 1.0f;
        aiTemplate->addPlugIn(mobile);
        auto controls = std::make_shared<AITemplateControlInfo>();
        controls->throttleSensitivity = 1.0f;
        controls->pitchSensitivity = controls->pitchScale = controls->rollScale = 1.0f;
        controls->rollSensitivity = -1.0f;
        controls->lookVerticalControl = io::PIMouseLookY;
        controls->lookHorizontalControl = io::PIMouseLookX;
        aiTemplate->addPlugIn(controls);
        if (kind == Kind::Jeep) {
            aiTemplate->types = 0;
            interpreter.addEntry(BLLLight, &jeepLight);
            interpreter.addEntry(BLLMedium, &jeepMedium);
        } else {
            interpreter.addEntry(BLLLight, &soldierLight);
            interpreter.addEntry(BLLMedium, &soldierMedium);
        }
        interpreter.addEntry(&walk);
        interpreter.addEntry(&pose);
        interpreter.activateEntry(BAPSTSerial, BLLFull);
        interpreter.activateEntry(BAPSTInfoWrapper, BLLFull);
        soldierTemplate.mImplementation = kind == Kind::Jeep ? nullptr : &soldierTemplate;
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
            bot.setLodLevel(level);
            starts.push_back(body.getAbsoluteTransformation());
            const Pos3& at = body.getAbsolutePosition();
            const Pos3 goal(at.x + 10.0f, 0.0f, at.z + 40.0f);
            auto* serial = new BAPCombinerSerial(1);
            if (kind == Kind::Soldier) serial->addStatement(new BAPASoldierPose(SPStanding, new BAPConTrue, 1));
            auto* move = new BAPAMoveToFinding(&bot, goal, 6.0f, 6.0f, new BAPConFalse, 0, 1, true, 3.0f);
            serial->addStatement(move);
            moves.push_back(move);
            plans.push_back(new BAPIWMoveTo(goal, serial, 1));
            // The route as a finished search leaves it: 20 points on the way to the goal.
            BotMain::Path& path = bot.getPath(0);
            path.mLocal.clear();
            path.mStrategic.clear();
            for (int k = 1; k <= kPoints; ++k) {
                path.mLocal.emplace_back(int(at.x) + k / 2, 0, int(at.z) + 2 * k);
                path.mStrategic.emplace_back(int(at.x) + k / 2, 0, int(at.z) + 2 * k);
            }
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
    // Every body back where it started.
    void putBack() {
        for (int i = 0; i < kBots; ++i) bodies[i]->setAbsoluteTransformation(starts[i]);
    }

    Kind kind;
    BotLodLevel level;
    StepClock clock;
    FlatGround ground;
    AIPathfinding service;
    InformationManager table;
    std::shared_ptr<AITemplate> aiTemplate;
    BAPInterpreter interpreter{31};
    EntryInfanteryMoveTo walk;
    EntrySoldierPose pose;
    EntryMoveToMediumSoldier soldierMedium;
    EntryMoveToLightSoldier soldierLight;
    EntryMoveToMedium jeepMedium;
    EntryMoveToLight jeepLight;
    standin::Template soldierTemplate{"Soldier", vosk::zarn::world::CID_QVSoldierTemplate};
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<AIObject*> objects;
    std::vector<std::unique_ptr<ViewingBot>> bots;
    std::vector<BAPAMoveToFinding*> moves;
    std::vector<BotScript*> plans;
    std::vector<Mat4> starts;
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

// The carried steps written plainly: the same path following through the move statement (or the
// strategic path's point at light detail), the same pose policy (a soldier's), the same ground asked
// through the environment, the same frame (upright for a soldier, tilted with the ground for a jeep, whose heading turns at the
// rate of its turn radius) written to the body.
void setRows(Mat4& m, const Vec3& right, const Vec3& up, const Vec3& forward, const Pos3& at) {
    m[0] = right.x, m[1] = right.y, m[2] = right.z;
    m[4] = up.x, m[5] = up.y, m[6] = up.z;
    m[8] = forward.x, m[9] = forward.y, m[10] = forward.z;
    m[12] = at.x, m[13] = at.y, m[14] = at.z;
}
Vec3 unit(const Vec3& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? Vec3(v.x / l, v.y / l, v.z / l) : v;
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
void plainCarrying(Squad& squad) {
    const float dt = 1.0f / 30.0f;
    const bool jeep = squad.kind == Kind::Jeep;
    const float top = jeep ? 12.0f : 6.0f;
    for (int i = 0; i < kBots; ++i) {
        Body& body = *squad.bodies[i];
        BotMain& bot = *squad.bots[i];
        Mat4 m = body.getAbsoluteTransformation();
        Pos3 at(m[12], m[13], m[14]);
        float tx = 0.0f, tz = 0.0f;
        if (squad.level == BLLLight) {
            const MapPos& p = bot.getStrategicPathCoord(bot.getStrategicPathPosition());
            tx = float(p.getX()), tz = float(p.getZ());
        } else {
            squad.moves[i]->update(&bot, 0);
            bool valid = false;
            const Pos2* target = squad.moves[i]->getSecondPoint(valid);
            tx = target->x, tz = target->y;
        }
        if (!jeep) {
            // The pose the statement's policy wants: asked for at medium detail, pressed on the keys at
            // light detail (the soldier stands, as it wants).
            const SoldierPose wanted = squad.moves[i]->computeCurrentPose(0.0f, 0.0f, 0.0f, at);
            if (squad.level == BLLLight) {
                io::PlayerInput& keys = *bot.getPlayerInput();
                keys.mValues[io::PICrouch] = wanted == SPCrouching ? 1.0f : 0.0f;
                keys.mValues[io::PILie] = wanted == SPLying ? 1.0f : 0.0f;
            } else {
                bot.requestSoldierPose(wanted);
            }
        }
        const float dx = tx - at.x, dz = tz - at.z, r = std::sqrt(dx * dx + dz * dz);
        const float ux = dx / r, uz = dz / r;
        Vec3 normal;
        Vec3 forward(ux, 0.0f, uz);
        float step = dt * top * (squad.level == BLLLight ? (jeep ? 0.65f : 1.0f) : (jeep ? 0.6f : 1.0f));
        if (jeep && squad.level == BLLMedium) {
            const float c = ux * m[8] + uz * m[10];
            const float a = std::acos(std::fmax(-1.0f, std::fmin(1.0f, ux * m[10] - uz * m[8]))) - 1.5707964f;
            step *= std::fmax(c, 0.2f) * m[5];
            const float limit = std::fmax(step / 6.0f, 0.003926991f);
            if (std::fabs(a) > limit) {
                const float turn = a > 0.0f ? limit : -limit, cs = std::cos(turn), sn = std::sin(turn);
                forward = Vec3(m[8] * cs - m[10] * sn, 0.0f, m[8] * sn + m[10] * cs);
            }
        }
        const float before = squad.level == BLLLight ? squad.ground.getHeightAndNormal(at.x, at.z, normal) : 0.0f;
        at.x += step * ux;
        at.z += step * uz;
        const float after = squad.ground.getHeightAndNormal(at.x, at.z, normal);
        at.y = squad.level == BLLLight ? at.y + after - before : after + 1.0f;
        if (jeep) {
            const Vec3 right = unit(cross(normal, forward));
            setRows(m, right, normal, unit(cross(right, normal)), at);
        } else {
            setRows(m, Vec3(forward.z, 0.0f, -forward.x), Vec3(0.0f, 1.0f, 0.0f), forward, at);
        }
        body.setAbsoluteTransformation(m);
        benchmark::DoNotOptimize(m);
    }
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Three warm steps, then each iteration an interpreted step and the plain loop, timed apart, with
// `after` run after each (outside the timing) and the heap calls of the interpreted one counted.
template <class Interpreted, class Plain, class After>
void measureSteps(benchmark::State& state, Interpreted interpretedStep, Plain plainStep, After after) {
    for (int warm = 0; warm < 3; ++warm) {
        interpretedStep();
        after();
    }
    double interpreted = 0.0, plain = 0.0;
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        auto t0 = Clock::now();
        interpretedStep();
        auto t1 = Clock::now();
        allocations += gAllocations.load() - before;
        after();
        auto t2 = Clock::now();
        plainStep();
        auto t3 = Clock::now();
        after();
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
    measureSteps(
        state, [&] { squad.step(); }, [&] { plainSteering(squad, records); }, [] {});
    state.counters["bot0_throttle"] = squad.bots[0]->getPlayerInput()->mValues[io::PIThrottle];
}
BENCHMARK(BM_SoldierPlanStep);

// The carried rows: the interpreted step, then the plain one from the same places.
void carriedRow(benchmark::State& state, Kind kind, BotLodLevel level) {
    Squad squad(kind, level);
    measureSteps(
        state, [&] { squad.step(); }, [&] { plainCarrying(squad); }, [&] { squad.putBack(); });
    squad.step();
    const Pos3 at = squad.bodies[0]->getAbsolutePosition();
    state.counters["bot0_step"] = std::hypot(at.x - squad.starts[0][12], at.z - squad.starts[0][14]);
}
void BM_SoldierMediumPlanStep(benchmark::State& state) { carriedRow(state, Kind::Soldier, BLLMedium); }
void BM_SoldierLightPlanStep(benchmark::State& state) { carriedRow(state, Kind::Soldier, BLLLight); }
void BM_JeepMediumPlanStep(benchmark::State& state) { carriedRow(state, Kind::Jeep, BLLMedium); }
void BM_JeepLightPlanStep(benchmark::State& state) { carriedRow(state, Kind::Jeep, BLLLight); }
BENCHMARK(BM_SoldierMediumPlanStep);
BENCHMARK(BM_SoldierLightPlanStep);
BENCHMARK(BM_JeepMediumPlanStep);
BENCHMARK(BM_JeepLightPlanStep);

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
    Pilot()
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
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
        PlaneControl::towardsDirection(
            vosk::zarn::Vec3(dx / r, dy / r, dz / r), r, &records[i], m, kClearance - lowest, kClearance, false, none,
            none, none, static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)),
            static_cast<IPIControlInfo*>(info->getPlugIn(IPTControlInfo)), 1.0f, speed, false);
        benchmark::DoNotOptimize(records[i]);
    }
}

void BM_PlanePlanStep(benchmark::State& state) {
    Flight flight;
    std::array<io::PlayerInput, kBots> records{};
    for (io::PlayerInput& record : records) record.mMappedSet = ~0ull;
    measureSteps(
        state, [&] { flight.step(); }, [&] { plainFlight(flight, records); }, [] {});
    state.counters["bot0_yaw"] = flight.bots[0]->getPlayerInput()->mValues[io::PIYaw];
    state.counters["plain0_yaw"] = records[0].mValues[io::PIYaw];
}
BENCHMARK(BM_PlanePlanStep);

}  // namespace

BENCHMARK_MAIN();

// 64 bots each driving a jeep towards its path point on flat ground: one step of the car's and of
// the tank's move entry for all of them (the shared decision, the terrain probe of both wheel lines,
// the speed and throttle laws), and of the tank's move in a direction (its own heading and speed
// plan through the regulators), and the jeeps driven as boats: the boat's move entry at full detail
// (the shared decision and the boat's speed control) and at medium detail (the entry carries the
// hull over the water itself), beside a plain loop that steers each jeep by the angle to its point
// and writes full throttle. Reported as the ratio to that loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIPlanInterpreter/Main/Entries/EntryBoatMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumBoat.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToDirection.h"
#include "../BaselineRatioReporter.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "AIPlanInterpreter/DirectionMoveStandIn.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
namespace io = vosk::zarn::io;

constexpr int kJeeps = 64;

// The clock stands still at 0 while reporting a step of 1/30 s, so each iteration sees the same
// time however long the benchmark runs.
struct Step final : IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// Reference counts do nothing here: the body is a plain member of its Jeep, so a release must not
// delete it.
struct Body final : standin::ObjectStandIn {
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

// A bot whose route costs nothing: starting and updating a path succeed without a search, and the
// point to steer at is whatever next holds. The end of the path is never reported, so a move
// cannot finish by running out of route, and the timings hold the entry's work without path
// finding.
struct Driver final : BotMain {
    Driver()
        : BotMain(new AIPlayer(), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new BotMemory(), nullptr, 1,
                  nullptr, nullptr) {}
    bool initPathfinding(const Pos3&, PathCache, float) override { return true; }
    bool updatePath() override { return true; }
    bool getNewIntermediatePathPos(bool& end, MapPos& position) override {
        end = false;
        position = next;
        return true;
    }
    float getMaxPathPosRemovalDistance() const override { return 3.0f; }
    bool reachedEndOfPath() const override { return false; }
    MapPos next;
};

// The world each benchmark builds for itself before its timed loop. It takes over the global
// informationManager and the static MapPos settings, so only one may be alive at a time.
struct Jeeps {
    Jeeps() {
        informationManager = &table;
        MapPos::setSizeInBits(10, 32, 10);
        // At scale 1 a map position and a world position have the same numbers. The plain loop
        // relies on this when it subtracts m[12] from next.getX().
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        auto aiTemplate = std::make_shared<AITemplate>("Jeep");
        aiTemplate->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->vehicleNumber = 1;
        mobile->maxSpeed = 12.0f;
        mobile->turnRadius = 6.0f;
        aiTemplate->addPlugIn(mobile);
        auto control = std::make_shared<AITemplateControlInfo>();
        // These are the two inputs the plain loop writes as well, so both sides drive through the
        // same controls.
        control->driveThrottleControl = io::PIThrottle;
        control->driveTurnControl = io::PIYaw;
        aiTemplate->addPlugIn(control);
        for (int i = 0; i < kJeeps; ++i) {
            // Each jeep has its own heap block because the body keeps pointers to its motion and
            // object, and the move to its bot. Growth of the vector moves only the owning
            // pointers.
            auto& jeep = jeeps.emplace_back(std::make_unique<Jeep>());
            jeep->body.mRadius = 2.5f;
            jeep->body.mPhysicsNodeComp = &jeep->motion;
            Mat4 m = Mat4::getIdentity();
            // Headings run from 0 to 6.3 radians, about one full turn, so the 64 jeeps have their
            // points ahead, to the side and behind.
            const float yaw = 0.1f * float(i);
            m[0] = std::cos(yaw), m[2] = -std::sin(yaw), m[8] = std::sin(yaw), m[10] = std::cos(yaw);
            // Eight jeeps to a row, 12 apart: jeep 10 stands at x = 100 + 12 * 2 = 124, z = 100 +
            // 12 * 1 = 112.
            m[12] = 100.0f + 12.0f * float(i % 8), m[14] = 100.0f + 12.0f * float(i / 8);
            jeep->body.setAbsoluteTransformation(m);
            jeep->motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 5.0f));
            auto* object = static_cast<AIObject*>(aiTemplate->createObject(1, &jeep->body));
            jeep->body.mAIObjectComp = object;
            jeep->object = object;
            jeep->bot.setCurrentEquipment(object->getInformation(1));
            // The point lies 40 and 60 away along x and z, about 72.1 in all, whatever the
            // heading. Start positions are whole numbers, so the casts lose nothing and the move's
            // own target below is the same point.
            jeep->bot.next = MapPos(int(m[12]) + 40, 0, int(m[14]) + 60);
            jeep->move = std::make_unique<BAPAMoveToFinding>(&jeep->bot, Pos3(m[12] + 40, 0, m[14] + 60), 12.0f, 2.0f,
                                                             new BAPConFalse, 0, 1, true, 1.0f);
        }
        templates = aiTemplate;
    }
    // Runs before any member is destroyed, so the objects are released while their bodies and the
    // information table still exist. The global is cleared last, before the table it points to
    // goes.
    ~Jeeps() {
        for (auto& jeep : jeeps) {
            jeep->move.reset();
            jeep->object->release();
        }
        informationManager = nullptr;
    }
    struct Jeep {
        Body body;
        vosk::zarn::world::PhysicsNode motion;
        AIObject* object = nullptr;
        Driver bot;
        std::unique_ptr<BAPAMoveToFinding> move;
    };
    // Declared first, so it is built before and destroyed after all the other members.
    QuietChannels quiet;
    Step step;
    AIPathfinding service;
    InformationManager table;
    std::shared_ptr<AITemplate> templates;
    std::vector<std::unique_ptr<Jeep>> jeeps;
};

void BM_JeepsPlainLoopBaseline(benchmark::State& state) {
    Jeeps all;
    for (auto _ : state) {
        for (auto& jeep : all.jeeps) {
            Information* info = informationManager->getInformation(jeep->bot.getCurrentEquipment());
            const Mat4& m = info->getTransformation();
            const float dx = float(jeep->bot.next.getX()) - m[12], dz = float(jeep->bot.next.getZ()) - m[14];
            const float r = std::sqrt(dx * dx + dz * dz);
            // The offset projected on the jeep's right axis, over its length, is the sine of the
            // angle to the point. Jeep 0 has right axis (1, 0), so side = 40 / 72.1 = 0.555 and
            // the yaw written is 0.588. Nothing moves the jeeps in this loop, so r stays clear of
            // zero.
            const float side = (m[0] * dx + m[2] * dz) / r;
            // Rounding can carry the sine slightly past 1, where asin would give NaN, hence the
            // clamp.
            writeBotInput(*jeep->bot.getPlayerInput(), io::PIYaw, std::asin(std::fmax(-1.0f, std::fmin(1.0f, side))));
            writeBotInput(*jeep->bot.getPlayerInput(), io::PIThrottle, 1.0f);
        }
        // Makes the compiler treat the written inputs as read, so it cannot drop the stores as
        // unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JeepsPlainLoopBaseline);

// Times one execute per jeep, so an iteration covers all 64. Entry must be default constructible;
// a single one serves every jeep and lasts through all iterations.
template <class Entry>
void movesStep(benchmark::State& state) {
    Jeeps all;
    Entry entry;
    for (auto _ : state) {
        for (auto& jeep : all.jeeps) {
            bool success = true, finished = false;
            entry.execute(jeep->move.get(), &jeep->bot, success, finished);
            // Clears the status the step may have left, so that the next iteration starts the move
            // from the same status.
            jeep->move->setStatus(0);
        }
        benchmark::ClobberMemory();
    }
}
void BM_JeepsCarMoveToStep(benchmark::State& state) { movesStep<EntryCarMoveTo>(state); }
BENCHMARK(BM_JeepsCarMoveToStep);
void BM_JeepsTankMoveToStep(benchmark::State& state) { movesStep<EntryTankMoveTo>(state); }
BENCHMARK(BM_JeepsTankMoveToStep);

void BM_JeepsTankMoveInADirectionStep(benchmark::State& state) {
    Jeeps all;
    EntryTankMoveToDirection entry;
    // Towards two points ahead of each jeep.
    std::vector<std::unique_ptr<vehicle_test::DirectionMoveStandIn>> moves;
    for (auto& jeep : all.jeeps) {
        const Mat4& m = jeep->body.getAbsoluteTransformation();
        auto& move = moves.emplace_back(std::make_unique<vehicle_test::DirectionMoveStandIn>());
        // Pos2 takes x and z here: jeep 0 at (100, 100) gets the points (120, 140) and (130, 180).
        // moves[i] belongs to jeeps[i], as the timed loop pairs them by index.
        move->first = vosk::zarn::Pos2(m[12] + 20.0f, m[14] + 40.0f);
        move->second = vosk::zarn::Pos2(m[12] + 30.0f, m[14] + 80.0f);
        move->maxSpeed = 12.0f;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < all.jeeps.size(); ++i) {
            bool success = true, finished = false;
            entry.execute(moves[i].get(), &all.jeeps[i]->bot, success, finished);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JeepsTankMoveInADirectionStep);

void BM_JeepsBoatMoveToStep(benchmark::State& state) { movesStep<EntryBoatMoveTo>(state); }
BENCHMARK(BM_JeepsBoatMoveToStep);

// Water at 4 over flat ground at 0.
struct Lake final : IAIEnvironment {
    float getHeightAndNormal(float, float, Vec3& normal) const override {
        normal = Vec3(0.0f, 1.0f, 0.0f);
        return 0.0f;
    }
    // The jeeps start at height 0, so each hull begins 4 below the surface.
    float getWaterLevel(float, float) const override { return 4.0f; }
};

// The lake is handed to nothing directly, but has to stay alive through the loop as the
// environment the entry works in.
void BM_JeepsMediumBoatMoveToStep(benchmark::State& state) {
    Jeeps all;
    Lake lake;
    EntryMoveToMediumBoat entry;
    std::vector<Mat4> start;
    // Copies taken by value, so the entry's changes to a body leave them alone.
    for (auto& jeep : all.jeeps) start.push_back(jeep->body.getAbsoluteTransformation());
    for (auto _ : state) {
        for (size_t i = 0; i < all.jeeps.size(); ++i) {
            bool success = true, finished = false;
            entry.execute(all.jeeps[i]->move.get(), &all.jeeps[i]->bot, success, finished);
            // Back to the start, so that every step is one along the way.
            all.jeeps[i]->body.setAbsoluteTransformation(start[i]);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JeepsMediumBoatMoveToStep);

}  // namespace

// A main of its own is needed to pass the ratio reporter. Benchmarks run in the order they are
// registered, so the plain loop is measured before the steps compared with it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

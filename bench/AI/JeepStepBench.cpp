// 64 bots each driving a jeep towards its path point on flat ground: one step of the car's move
// entry for all of them (the shared decision, the terrain probe of both wheel lines, the speed and
// throttle laws), beside a plain loop that steers each jeep by the angle to its point and writes
// full throttle. Reported as the ratio of the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AI/AIPathfinding.h"
#include "AI/IAITimer.h"
#include "AIBot/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBotActionPlan/BAPAMoveToFinding.h"
#include "AIBotActionPlan/BAPConFalse.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AIPlayer.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"
#include "AIPlanInterpreter/EntryCarMoveTo.h"
#include "../BaselineRatioReporter.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
namespace io = vosk::zarn::io;

constexpr int kJeeps = 64;

struct Step final : IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

struct Body final : standin::ObjectStandIn {
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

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

struct Jeeps {
    Jeeps() {
        informationManager = &table;
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        auto aiTemplate = std::make_shared<AITemplate>("Jeep");
        aiTemplate->addPlugIn(std::make_shared<AITemplatePhysical>());
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->vehicleNumber = 1;
        mobile->maxSpeed = 12.0f;
        mobile->turnRadius = 6.0f;
        aiTemplate->addPlugIn(mobile);
        auto control = std::make_shared<AITemplateControlInfo>();
        control->driveThrottleControl = io::PIThrottle;
        control->driveTurnControl = io::PIYaw;
        aiTemplate->addPlugIn(control);
        for (int i = 0; i < kJeeps; ++i) {
            auto& jeep = jeeps.emplace_back(std::make_unique<Jeep>());
            jeep->body.mRadius = 2.5f;
            jeep->body.mPhysicsNodeComp = &jeep->motion;
            Mat4 m = Mat4::getIdentity();
            const float yaw = 0.1f * float(i);
            m[0] = std::cos(yaw), m[2] = -std::sin(yaw), m[8] = std::sin(yaw), m[10] = std::cos(yaw);
            m[12] = 100.0f + 12.0f * float(i % 8), m[14] = 100.0f + 12.0f * float(i / 8);
            jeep->body.setAbsoluteTransformation(m);
            jeep->motion.setPositionalSpeed(Vec3(0.0f, 0.0f, 5.0f));
            auto* object = static_cast<AIObject*>(aiTemplate->createObject(1, &jeep->body));
            jeep->body.mAIObjectComp = object;
            jeep->object = object;
            jeep->bot.setCurrentEquipment(object->getInformation(1));
            jeep->bot.next = MapPos(int(m[12]) + 40, 0, int(m[14]) + 60);
            jeep->move = std::make_unique<BAPAMoveToFinding>(&jeep->bot, Pos3(m[12] + 40, 0, m[14] + 60), 12.0f, 2.0f,
                                                             new BAPConFalse, 0, 1, true, 1.0f);
        }
        templates = aiTemplate;
    }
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
            const float side = (m[0] * dx + m[2] * dz) / r;
            writeBotInput(*jeep->bot.getPlayerInput(), io::PIYaw, std::asin(std::fmax(-1.0f, std::fmin(1.0f, side))));
            writeBotInput(*jeep->bot.getPlayerInput(), io::PIThrottle, 1.0f);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JeepsPlainLoopBaseline);

void BM_JeepsCarMoveToStep(benchmark::State& state) {
    Jeeps all;
    EntryCarMoveTo entry;
    for (auto _ : state) {
        for (auto& jeep : all.jeeps) {
            bool success = true, finished = false;
            entry.execute(jeep->move.get(), &jeep->bot, success, finished);
            jeep->move->setStatus(0);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_JeepsCarMoveToStep);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

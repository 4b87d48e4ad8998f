// The bot manager's step with 64 bots in play, half per side, at the bot manager's default share of
// the AI frame (1/30 s × 0.2 × 0.95): the time a step takes, its ratio to that budget, and the heap
// calls a step makes once the manager's queues and arrays have grown. Each bot follows a route of
// its own to a point 60 away, searched before the steps: each step its plan execution checks the
// route and picks the point to steer at, as a walking soldier's plan does; the rest of its work
// takes no time. The soldiers themselves stand still.
//
// The memory update of one bot: a check pass over 30 remembered objects in view, each confirmed
// by one clear sight line, beside a plain loop of the same sight lines in the same run; the ratio
// is what the memory's own bookkeeping adds to the traces (goal at most 1.25). The sight lines are
// tested against a world of 64 or 256 spheres (the argument).
#include <benchmark/benchmark.h>

#include <chrono>
#include <list>
#include <memory>
#include <vector>

#include "../AllocationCount.h"
#include "AI/Module/AIPathfinding.h"
#include "AI/Module/BotManager.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/WorldObject/ObjectStandIn.h"

namespace {

using namespace vosk::qv::ai;

struct SteadyClock final : IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// A bot in play that follows its route; its decisions and senses take no time.
class QuietBot final : public BotMain {
public:
    QuietBot(unsigned int equipment, int side)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr, nullptr),
          mEquipment(equipment) {}
    bool isDead() override { return false; }
    unsigned int getCurrentEquipment() const override { return mEquipment; }
    bool planExecution(const double&) override {
        updatePath();
        bool end = false;
        MapPos point;
        return getNewIntermediatePathPos(end, point);
    }
    bool hasPlan() override { return false; }
    bool hasDefaultPlan() const override { return false; }
    void updatePlayerAction(bool) override {}
    int decisionMaking(const double&) override { return 1; }
    void sense(const double&) override {}
    void updateMemory(const double&) override {}
    AIPlayer* getPlayer() override { return &mSeat; }

private:
    AIPlayer mSeat;
    unsigned int mEquipment;
};

constexpr int kBots = 64;
constexpr double kBudget = 1.0 / 30.0 * 0.2 * 0.95;

void BM_BotManagerStep(benchmark::State& state) {
    SteadyClock clock;
    InformationManager table;
    InformationManager* before = informationManager;
    informationManager = &table;
    std::vector<std::unique_ptr<Information>> records;
    std::vector<std::unique_ptr<QuietBot>> bots;
    MapPos::setSizeInBits(9, 32, 9);
    MapPos::setScale(1.0f, 1.0f, 1.0f);
    AIPathfinding pathfinding;
    pathfinding.setNAStarResources(4);
    auto mobile = std::make_shared<AITemplateMobile>();
    mobile->vehicleNumber = 0;
    auto physical = std::make_shared<AITemplatePhysical>();
    {
        BotManager manager;
        for (int i = 0; i < kBots; ++i) {
            const int side = 1 + i % 2;
            records.push_back(std::make_unique<InformationKnown>(
                nullptr, 1u << ITSoldier, 0.0, /*degeneration: never ages*/ 1.0e30f, 0.0f, 0.0f, side));
            records.back()->addPlugIn(new IPIMobileReal(records.back().get(), mobile));
            records.back()->addPlugIn(new IPIPhysicalReal(records.back().get(), physical));
            const unsigned int handle = table.registerInformation(records.back().get());
            bots.push_back(std::make_unique<QuietBot>(handle, side));
            bots.back()->setCurrentEquipment(handle);
            bots.back()->initPathfinding(vosk::zarn::Pos3(60.0f, 0.0f, float(i)), PCPrimary, 3.0f);
            // The manager's path-finding stage serves bots whose player controls a vehicle object;
            // these have none, so their routes are searched here.
            bool unfinished = false;
            for (int search = 0; search < 3; ++search) bots.back()->updatePathfinding(1.0, unfinished, nullptr);
            bots.back()->setLodLevel(BotLodLevel(i % 3));
            manager.adoptBot(bots.back().get(), true);
        }
        for (int warm = 0; warm < 30; ++warm) manager.action(kBudget);
        uint64_t allocations = 0;
        double seconds = 0.0;
        for (auto _ : state) {
            const uint64_t before = gAllocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            manager.action(kBudget);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            allocations += gAllocations.load() - before;
        }
        const double steps = double(state.iterations());
        state.counters["budget_us"] = kBudget * 1e6;
        state.counters["ratio_to_budget"] = seconds / steps / kBudget;
        state.counters["heap_calls_per_step"] = double(allocations) / steps;
        int complete = 0;
        for (const auto& bot : bots) complete += bot->getPath(0).mState == BotMain::Path::PSComplete ? 1 : 0;
        state.counters["routes_complete"] = complete;
        manager.reset();
    }
    informationManager = before;
}
BENCHMARK(BM_BotManagerStep);

// Sight lines against a world of spheres: a segment is blocked when it passes through one. The
// spheres stand aside, so every line is clear and costs a test against each of them.
class SphereWorld final : public IAIEnvironment {
public:
    explicit SphereWorld(int count) {
        for (int i = 0; i < count; ++i) spheres.emplace_back(float(i % 8) * 10.0f - 300.0f, 0.0f, float(i / 8) * 10.0f);
    }
    bool collideLineWithWorld(const vosk::zarn::Pos3& from, const vosk::zarn::Pos3& to, const std::vector<IAIObject*>&,
                              bool, float sphereFactor, bool) override {
        const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        const float length = dx * dx + dy * dy + dz * dz;
        const float radius = 2.0f * sphereFactor;
        for (const vosk::zarn::Pos3& c : spheres) {
            const float t =
                length > 0.0f ? ((c.x - from.x) * dx + (c.y - from.y) * dy + (c.z - from.z) * dz) / length : 0.0f;
            const float u = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
            const float ex = from.x + u * dx - c.x, ey = from.y + u * dy - c.y, ez = from.z + u * dz - c.z;
            if (ex * ex + ey * ey + ez * ez < radius * radius) return true;
        }
        return false;
    }
    std::vector<vosk::zarn::Pos3> spheres;
};

class Placed final : public standin::ObjectStandIn {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
};

void BM_MemoryCheckPass(benchmark::State& state) {
    constexpr int kRemembered = 30;
    SteadyClock clock;
    SphereWorld world(int(state.range(0)));
    InformationManager table;
    InformationManager* before = informationManager;
    informationManager = &table;
    std::list<Placed> placed(kRemembered + 1);
    std::vector<AIObject*> objects;
    auto aiTemplate = std::make_shared<AITemplate>("Jeep");
    aiTemplate->addPlugIn(std::make_shared<AITemplateUnit>());
    int i = 0;
    for (Placed& thing : placed) {
        thing.setAbsolutePosition(vosk::zarn::Pos3(float(i % 6) * 3.0f - 7.5f, 0.0f, 20.0f + float(i / 6) * 5.0f));
        objects.push_back(static_cast<AIObject*>(aiTemplate->createObject(i == 0 ? 1 : 2, &thing)));
        thing.mAIObjectComp = objects.back();
        ++i;
    }
    {
        BotMain bot(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new BotMemory(), nullptr, 1, nullptr,
                    nullptr);
        bot.setCurrentEquipment(objects[0]->getInformation(1));
        bot.getVisionFrustum().setupFrustum(1.5707964f, 1.0f, 0.01f, 500.0f);
        bot.getVisionFrustum().transform(vosk::zarn::Mat4::getIdentity());
        std::vector<Information*> seen;
        for (int k = 1; k <= kRemembered; ++k) {
            const unsigned int handle = objects[size_t(k)]->getInformation(1);
            seen.push_back(table.getInformation(handle));
            bot.event_SpottedEnemyObject(handle, vosk::zarn::Vec3(0.0f, 0.0f, 0.0f), 0xFFFFFFFFu, seen.back());
        }
        const vosk::zarn::Pos3 eye(0.0f, 0.0f, 0.0f);
        // The plain loop asks the environment as the memory does, through its interface.
        IAIEnvironment* environment = IAIEnvironment::instance;
        benchmark::DoNotOptimize(environment);
        std::vector<IAIObject*> ignore{objects[0], nullptr, nullptr};
        double memorySeconds = 0.0;
        double plainSeconds = 0.0;
        int clear = 0;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            bot.updateMemory(1.0);
            auto t1 = std::chrono::steady_clock::now();
            for (Information* information : seen) {
                ignore[1] = information->getAIObject();
                clear += environment->collideLineWithWorld(eye, information->getPosition(), ignore, false, 0.75f, true)
                             ? 0
                             : 1;
            }
            auto t2 = std::chrono::steady_clock::now();
            memorySeconds += std::chrono::duration<double>(t1 - t0).count();
            plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        benchmark::DoNotOptimize(clear);
        state.counters["remembered"] = double(bot.getVisionMemory().size());
        state.counters["ratio_to_plain_traces"] = plainSeconds > 0.0 ? memorySeconds / plainSeconds : 0.0;
    }
    for (AIObject* object : objects) object->release();
    informationManager = before;
}
// Sight lines through 64 and through 256 objects: the memory's own work per record is the same,
// so its share shrinks as the line test grows.
BENCHMARK(BM_MemoryCheckPass)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();

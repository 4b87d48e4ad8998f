// One bot's whole sweep over 40 candidates in a small world (flat ground, the real object grid,
// enemies 5 to 45 units ahead in its view cone, some behind walls), beside a plain loop of the same
// lines of sight through the environment in the same run: the sweep's own work (the frustum query,
// the sort, the sphere tests, the sense points and the sightings) over the lines it needs. Goal: a
// ratio of at most 1.25.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AIPlayer.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"
#include "AIKnowledge/QVEnvironment.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "TestPlayerRecord.h"

namespace {

namespace ai = vosk::qv::ai;
namespace world = vosk::zarn::world;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kCandidates = 40;
constexpr uint32_t kPlaced = 0x2090400u | world::OFHasCollision;
constexpr float kGround = vosk::zarn::geom::NullTerrain::groundHeight;

struct StillClock final : ai::IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// The environment, keeping the lines of a sweep while told to.
class Environment final : public ai::QVEnvironment {
public:
    bool collideLineWithWorld(const Pos3& from, const Pos3& to, const std::vector<ai::IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override {
        if (recording) lines.push_back({from, to, ignore, useSpheres, radius, ignoreTransparent});
        return QVEnvironment::collideLineWithWorld(from, to, ignore, useSpheres, radius, ignoreTransparent);
    }
    struct Line {
        Pos3 from, to;
        std::vector<ai::IAIObject*> ignore;
        bool useSpheres;
        float radius;
        bool ignoreTransparent;
    };
    std::vector<Line> lines;
    bool recording = false;
};

// The bot manager of the one bot, which rides in its soldier.
class OneBot final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 1; }
    ai::Bot* getBot(ai::IAIObject* object) const override { return object == vehicle ? bot : nullptr; }
    ai::IAIObject* vehicle = nullptr;
    ai::Bot* bot = nullptr;
};

class Eye final : public korrin_test::CameraStandIn {
public:
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == world::IID_IObject ? static_cast<world::IObject*>(const_cast<standin::Object*>(&body)) : nullptr;
    }
    standin::Object body;
};

// A bot that keeps no memory, so that every sweep traces every candidate.
class Sweeper final : public ai::BotMain {
public:
    using BotMain::BotMain;
    void event_SpottedEnemyObject(unsigned int, const Vec3&, unsigned int, ai::Information*) override { ++spotted; }
    int spotted = 0;
};

struct SweepWorld {
    SweepWorld() {
        std::ostringstream quiet;
        vosk::zarn::setChannelStream(&quiet);
        ai::informationManager = &table;
        manager = new world::ObjectManager();
        manager->initGrid(vosk::zarn::Vec2(-512, -512), vosk::zarn::Vec2(512, 512), 7, Vec3(0, 200, 2000));
        world::objectManager = manager;
        terrain = static_cast<vosk::zarn::geom::ITerrain*>(
            vosk::zarn::geom::NullTerrain::create(vosk::zarn::geom::IID_ITerrain, nullptr));
        vosk::zarn::geom::terrainBase = terrain;
        auto own = std::make_shared<ai::AITemplate>("Own");
        own->types = 1 << ai::ITSoldier;
        auto enemy = std::make_shared<ai::AITemplate>("Enemy");
        enemy->types = 1 << ai::ITGround;
        enemy->addPlugIn(std::make_shared<ai::AITemplateUnit>());
        templates = {own, enemy};

        ai::AIObject* body = give(place(Pos3(0, kGround + 1, 0), 0.5f), 1, own);
        // Enemies spread over the near band's cone; every fourth behind a wall.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> distance(5.0f, 45.0f), angle(-1.0f, 1.0f), radius(0.3f, 0.6f);
        for (int i = 0; i < kCandidates; ++i) {
            const float d = distance(rng), a = angle(rng);
            const Pos3 at(d * std::sin(a), kGround + 1, d * std::cos(a));
            give(place(at, radius(rng)), 2, enemy);
            if (i % 4 == 0) place(Pos3(at.x * 0.9f, kGround + 1.5f, at.z * 0.9f), 1.0f);
        }
        manager->updateObjectsInGrid();

        player.setTeam(1);
        player.setIsAlive(true);
        player.setCamera(&eye);
        view.mViewDistance = 100.0f;
        player.setRenderView(&view);
        Mat4 m = Mat4::getIdentity();
        m[13] = kGround + 1.7f;
        eye.body.setAbsoluteTransformation(m);
        bot = std::make_unique<Sweeper>(new ai::AIPlayer(&player), 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr,
                                        new ai::BotMemory(), nullptr, 1, nullptr, nullptr);
        bot->setCurrentEquipment(body->getInformation(1));
        bots.vehicle = body;
        bots.bot = bot.get();
        vosk::zarn::setChannelStream(nullptr);
    }
    ~SweepWorld() {
        bot.reset();
        for (ai::AIObject* o : aiObjects) o->release();
        for (standin::Object* o : objects) o->release();
        manager->release();
        for (standin::Geometry* g : geometries) g->release();
        world::objectManager = nullptr;
        vosk::zarn::geom::terrainBase = nullptr;
        terrain->release();
        ai::informationManager = nullptr;
    }
    standin::Object* place(const Pos3& at, float radius) {
        auto* o = new standin::Object(manager, nullptr, kPlaced);
        o->setPosition(at.x, at.y, at.z);
        o->mRadius = radius;
        auto* g = new standin::Geometry(radius);
        geometries.push_back(g);
        o->mGeometryComp = g;
        o->updateFlags(world::OFIsInGrid, 0);
        manager->refreshGridObject(o);
        objects.push_back(o);
        return o;
    }
    ai::AIObject* give(standin::Object* o, int side, const std::shared_ptr<ai::AITemplate>& t) {
        auto* a = static_cast<ai::AIObject*>(t->createObject(side, o));
        o->mAIObjectComp = a;
        aiObjects.push_back(a);
        return a;
    }
    // One whole sweep of the near band.
    void sweep() {
        bot->reset();
        bot->sense(1e9);
    }

    standin::CullerClasses classes;
    StillClock clock;
    Environment environment;
    OneBot bots;
    ai::InformationManager table;
    world::ObjectManager* manager = nullptr;
    vosk::zarn::geom::ITerrain* terrain = nullptr;
    korrin_test::PlayerRecord player{0};
    Eye eye;
    standin::RenderView view;
    std::unique_ptr<Sweeper> bot;
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<ai::AIObject*> aiObjects;
    std::vector<standin::Object*> objects;
    std::vector<standin::Geometry*> geometries;
};

SweepWorld& sweepWorld() {
    static SweepWorld w;
    return w;
}

// The lines of one sweep, cast one after another.
void BM_LinesOfSightBaseline(benchmark::State& state) {
    SweepWorld& w = sweepWorld();
    w.environment.lines.clear();
    w.environment.recording = true;
    w.sweep();
    w.environment.recording = false;
    const std::vector<Environment::Line> lines = w.environment.lines;
    for (auto _ : state)
        for (const Environment::Line& l : lines)
            benchmark::DoNotOptimize(w.environment.QVEnvironment::collideLineWithWorld(
                l.from, l.to, l.ignore, l.useSpheres, l.radius, l.ignoreTransparent));
    state.counters["lines"] = double(lines.size());
    state.counters["candidates"] = double(w.bot->getSensingCandidates().size());
}
BENCHMARK(BM_LinesOfSightBaseline);

void BM_Sweep(benchmark::State& state) {
    SweepWorld& w = sweepWorld();
    w.bot->spotted = 0;
    for (auto _ : state) w.sweep();
    state.counters["sightings_per_sweep"] = double(w.bot->spotted) / double(state.iterations());
    w.bot->spotted = 0;
}
BENCHMARK(BM_Sweep);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

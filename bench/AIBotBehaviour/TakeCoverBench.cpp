// The take-cover ratings of soldiers and vehicles and the scout rating, each a full rating of eight
// bots under the fire of one shooter with three enemies spotted (one of them lost from view) and
// five covers around (one a building with a door), beside a plain loop in the same run that looks
// up the same records and reads the same positions, strengths and cover values. Reported: the
// ratio to the plain loop and the heap calls per rating.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AI/Module/AIPathfinding.h"
#include "AI/Module/AISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/BotMemory.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/BBScout.h"
#include "AIBotBehaviour/BBTakeCover.h"
#include "AIBotBehaviour/BBTakeCoverInfantry.h"
#include "AIBotBehaviourPattern/BBPScoutInfantery.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIPathFinding/MapPos.h"
#include "AIBot/TakeCoverStandIns.h"
#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Pos3;
using Clock = std::chrono::steady_clock;
namespace standins = take_cover_standins;

// Each benchmark hands measure() a callable that rates one bot. measure() builds a Stage, then in
// each step runs the callable over the stage's bots and Stage::plain() over the same bots, timing
// the two passes back to back. Both passes depend on the global informationManager, which a Stage
// points at its own table and sets to null when it ends, so a rating needs a living Stage and two
// stages must not overlap. The results go only to DoNotOptimize and are not compared with each
// other.
constexpr int kBots = 8;

// Time stands still at 100, so ages do not grow from step to step and each step rates the same
// situation.
class Timer final : public IAITimer {
public:
    float getGameTime() const override { return 100.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// A soldier under fire: one shot, three enemies seen (the last out of sight for ten seconds).
class UnderFire final : public BotMain {
public:
    explicit UnderFire(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, new BotMemory, nullptr, 1, nullptr,
                  nullptr) {}
    // The bot owns the shots and spotted objects that Stage allocates into its two lists; the
    // enemies' records behind the handles are shared by the bots and are not freed here.
    ~UnderFire() override {
        for (auto& [shot, shooter] : fire) delete shot;
        for (SpottedObject* s : seen) delete s;
    }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return seen; }
    IncomingFire& getIncommingFire() override { return fire; }
    IncomingFire fire;
    std::list<SpottedObject*> seen;
};

struct Stage : standins::CoverWorld {
    Stage() {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        informationManager = &table;
        // The bots' ids run from 0 to kBots - 1, so this limit has to follow kBots.
        settings.setMaxNBots(kBots);
        // The global list and plain() both go through environment.covers, so the two sides see the
        // same covers.
        coverList = &environment.covers;
        standins::Traits withDoor;
        withDoor.door = true;
        cover(Pos3(220, 0, 200), 2.0f, withDoor);
        for (const Pos3& at : {Pos3(190, 0, 205), Pos3(205, 0, 185), Pos3(180, 0, 180), Pos3(215, 0, 215)})
            cover(at, 1.0f);
        for (const Pos3& at : {Pos3(200, 0, 260), Pos3(240, 0, 250), Pos3(150, 0, 230)})
            enemies.push_back(enemy(at, 3.0f));
        for (int i = 0; i < kBots; ++i) {
            bots.push_back(std::make_unique<UnderFire>(unsigned(i)));
            UnderFire& b = *bots.back();
            standins::Traits soldier;
            soldier.control = true;
            // The bots stand one unit apart in x, from 200 to 207, so their distances to covers
            // and enemies differ slightly: the cover with the door is 20 away from the first bot
            // and 13 from the last.
            b.setCurrentEquipment(handle(make(1, Pos3(200.0f + float(i), 0, 200), soldier)));
            // Only the first strength is 4; the other five are zero-initialised. plain() reads
            // index 0.
            const float strengths[6] = {4.0f};
            b.fire.emplace_back(new FireObject(Pos3(200, 0, 240), Pos3(200, 0, 200), strengths, true, 99.5f, 1.0f),
                                kNoInformation);
            for (const unsigned int h : enemies) b.seen.push_back(new Bot::SpottedObject(h));
            b.seen.back()->lost = true;
            // Against the fixed clock of 100 this makes the enemy lost for 100 - 90 = 10 seconds
            // at every step.
            b.seen.back()->lostTime = 90.0f;
        }
    }
    // The order matters: the bots go first, then the world's objects, and the global pointer is
    // cleared last. All of it happens in the body because the table is still alive here, while the
    // base destructor runs only after the members are gone.
    ~Stage() {
        bots.clear();
        releaseAll();
        informationManager = nullptr;
    }
    // The plain loop: every record of the rating looked up and read once.
    float plain(Bot& bot) {
        float sum = 0.0f;
        Information* own = informationManager->getInformation(bot.getCurrentEquipment());
        const Pos3 p = own->getPosition();
        // The cast holds because Stage creates no bots other than UnderFire.
        for (const auto& [shot, shooter] : static_cast<UnderFire&>(bot).fire)
            sum += shot->getStrength(0) + shot->getOrigin().x;
        for (const unsigned int h : enemies) {
            Information* e = informationManager->getInformation(h);
            // The plug-in is used without a null check, so each enemy record must have a unit
            // plug-in, as each cover record below must have a cover plug-in.
            sum += static_cast<IPIUnit*>(e->getPlugIn(IPTUnit))->getBattleStrength(0) + e->getPosition().x - p.x;
        }
        for (const unsigned int c : environment.covers) {
            Information* r = informationManager->getInformation(c);
            sum += static_cast<IPICover*>(r->getPlugIn(IPTCover))->getCoverValue() + r->getPosition().z - p.z;
        }
        return sum;
    }

    InformationManager table;
    AISettings settings;
    AIPathfinding pathfinding;
    Timer timer;
    standins::Environment environment;
    std::vector<unsigned int> enemies;
    std::vector<std::unique_ptr<UnderFire>> bots;
};

// The library may call a benchmark function several times to settle its iteration count; each call
// gets a fresh stage and totals from zero.
template <class Rating>
void measure(benchmark::State& state, Rating rate) {
    QuietChannels quiet;
    Stage stage;
    double rated = 0.0, looped = 0.0;
    uint64_t heap = 0, ratings = 0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = Clock::now();
        for (auto& bot : stage.bots) benchmark::DoNotOptimize(rate(stage, *bot));
        const auto t1 = Clock::now();
        // Read before the plain loop starts, so that loop's allocations stay out of the count.
        heap += gAllocations.load() - before;
        for (auto& bot : stage.bots) benchmark::DoNotOptimize(stage.plain(*bot));
        const auto t2 = Clock::now();
        rated += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        ratings += kBots;
    }
    state.counters["ratio_to_plain_loop"] = looped > 0.0 ? rated / looped : 0.0;
    // Per rating, not per step: 16 heap calls in two steps of 8 bots give 1.0.
    state.counters["heap_calls_per_rating"] = ratings > 0 ? double(heap) / double(ratings) : 0.0;
}

void BM_TakeCoverInfantry(benchmark::State& state) {
    std::unique_ptr<BBTakeCoverInfantry> behaviour;
    measure(state, [&](Stage&, Bot& bot) {
        // Created on the first rating because the stage exists only inside measure(); later
        // ratings reuse the same behaviour for all bots. Its creation falls within the first timed
        // step.
        if (behaviour == nullptr)
            behaviour = std::make_unique<BBTakeCoverInfantry>(8, 0, new BBPTakeCoverInfantry(8),
                                                              std::list<unsigned char>{}, nullptr, nullptr);
        return behaviour->calculateUrgency(&bot, true, 1.0f);
    });
}
BENCHMARK(BM_TakeCoverInfantry);

// Rates the same stage as the infantry benchmark, so only the behaviour and its pattern differ.
void BM_TakeCoverVehicle(benchmark::State& state) {
    std::unique_ptr<BBTakeCover> behaviour;
    measure(state, [&](Stage&, Bot& bot) {
        if (behaviour == nullptr)
            behaviour =
                std::make_unique<BBTakeCover>(8, 0, new BBPTakeCover(8), std::list<unsigned char>{}, nullptr, nullptr);
        return behaviour->calculateUrgency(&bot, true, 1.0f);
    });
}
BENCHMARK(BM_TakeCoverVehicle);

void BM_Scout(benchmark::State& state) {
    std::unique_ptr<BBScout> behaviour;
    measure(state, [&](Stage&, Bot& bot) {
        if (behaviour == nullptr)
            behaviour =
                std::make_unique<BBScout>(9, 0, new BBPScoutInfantery(9), std::list<unsigned char>{}, nullptr, nullptr);
        return behaviour->calculateUrgency(&bot, true, 1.0f);
    });
}
BENCHMARK(BM_Scout);

}  // namespace

BENCHMARK_MAIN();

// The script executer's pass per AI tick over 64 stand-in bots, each with a running script of its
// own: a While over a Bool variable holding a Serial of a MoveTo command with two waypoints and an
// Idle command, the pass report sent to a null stream. One pass starts the MoveTo (the bot gets
// its waypoint list and the move order), the next the Idle (the bot gets the idle order), and so on.
// Beside it, in the same run, a plain loop over 64 records does the same work: the same flag tests,
// the same equipment look-ups, the same orders refreshed and the same waypoint lists handed to the
// same kind of bots. Before anything is timed both sides run and must leave their bots alike.
//
// Reported: µs per bot per step of each, the ratio of the script pass to the plain loop (goal: at
// most 2), and the heap calls per step of each; the script pass must make none beyond the waypoint
// lists that both hand over (heap_calls_beyond_loop 0 once warm).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AI/Module/AISettings.h"
#include "AI/Module/BotBehaviourManager.h"
#include "AIBot/BotOrder.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/Main/WaypointList.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIScripting/Script/AIScriptManager.h"
#include "AIScripting/Script/ScriptCommands.h"
#include "AIScripting/Script/ScriptFlows.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

constexpr int kBots = 64;
constexpr float kMinDistance = 2.0f;
constexpr float kWeight = 100.0f;
// The sample's behaviours, in its order: none of them is "Move".
const char* const kBehaviourNames[] = {"Idle",    "MoveTo", "Roam",      "MoveToFixed", "Fire",        "Change",
                                       "BailOut", "Avoid",  "TakeCover", "Scout",       "MedicSupport"};
constexpr int kBehaviourCount = int(std::size(kBehaviourNames));

// The AI game time: one step per pass, as the AI ticks it.
struct PassClock final : IAITimer {
    float getGameTime() const override { return now; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
    float now = 0.0f;
};

// A soldier bot that takes orders; its senses and decisions are not run.
class StandInBot final : public BotMain {
public:
    StandInBot(unsigned int id, unsigned int equipment)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
          mName("Bot" + std::to_string(id)) {
        setCurrentEquipment(equipment);
        setTakingOrders(true);
    }
    std::string getName() const override { return mName; }

private:
    std::string mName;
};

// The AI's pieces the commands read: the settings with the sample's behaviours and their names, the
// information table where each bot's equipment is a soldier, and the clock.
struct AIPieces {
    AIPieces() {
        settings.setNBehaviours(kBehaviourCount);
        for (int id = 0; id < kBehaviourCount; ++id) names.setBehaviourName(id, kBehaviourNames[id]);
        saved = informationManager;
        informationManager = &table;
    }
    ~AIPieces() { informationManager = saved; }
    // A soldier's record, registered for a bot's equipment.
    unsigned int soldier() {
        records.push_back(std::make_unique<InformationKnown>(nullptr, 1u << ITSoldier, 0.0, 1.0e30f, 0.0f, 0.0f, 1));
        return table.registerInformation(records.back().get());
    }
    AISettings settings;
    BotBehaviourManager names;
    InformationManager table;
    InformationManager* saved = nullptr;
    std::vector<std::unique_ptr<Information>> records;
    PassClock clock;
};

// The two waypoints of bot i.
Vec3 firstWaypoint(int i) { return Vec3(float(i), 0.0f, 10.0f); }
Vec3 secondWaypoint(int i) { return Vec3(float(i), 0.0f, 60.0f); }

// Bots made for one side, each with its soldier's record.
std::vector<std::unique_ptr<StandInBot>> makeBots(AIPieces& ai) {
    std::vector<std::unique_ptr<StandInBot>> bots;
    for (int i = 0; i < kBots; ++i) bots.push_back(std::make_unique<StandInBot>(unsigned(i), ai.soldier()));
    return bots;
}

// The script side's bots, known to the script manager by id.
struct StandInBotManager final : IBotManager {
    explicit StandInBotManager(AIPieces& ai) : bots(makeBots(ai)) {}
    unsigned int getBotCount() const override { return kBots; }
    Bot* getBotFromId(unsigned int id) const override { return id < bots.size() ? bots[id].get() : nullptr; }
    std::vector<std::unique_ptr<StandInBot>> bots;
};

// The script side: one script per bot, built and started through the manager as the console's
// lines build them; a pass is the manager's, as the AI tick runs it, its report written to the
// debug channel, which sends it nowhere.
struct ScriptSide {
    explicit ScriptSide(AIPieces& ai) : botManager(ai), bots(botManager.bots) {
        for (int i = 0; i < kBots; ++i) {
            const std::string name = "Run" + std::to_string(i);
            manager.createScript(name);
            manager.setActiveBot(i);
            manager.setActiveBool(true);
            manager.createScriptVariable(VTBool, "go");
            manager.setActiveVec3(firstWaypoint(i));
            manager.createScriptVariable(VTVec3, "a");
            manager.setActiveVec3(secondWaypoint(i));
            manager.createScriptVariable(VTVec3, "b");
            manager.createScriptFlow(SFTWhile);
            getScriptFlowPointer<SFWhile>(SFTWhile)->setConditional("go");
            manager.createScriptFlow(SFTSerial);
            manager.createMoveCommand(SCMTMoveTo);
            activeMoveCommand()->addWaypoint("a");
            activeMoveCommand()->addWaypoint("b");
            activeMoveCommand()->setMinDistance(kMinDistance);
            activeMoveCommand()->addBot();
            manager.createScriptCommand(SCTIdle);
            activeScriptCommand()->addBot();
            manager.endScript();
            manager.runScript(name);
        }
    }
    void step(PassClock& clock) {
        clock.now += 1.0f / 30.0f;
        manager.updateRunningScripts();
    }
    const std::string& report() const { return manager.getMessage(); }

    StandInBotManager botManager;
    std::vector<std::unique_ptr<StandInBot>>& bots;
    AIScriptManager manager;
};

// The plain loop's record of one bot: the flag, where the bot is in its two steps, its two
// waypoints with the list of their positions, and its two orders with their weights.
struct PlainRecord {
    bool go = true;
    bool moving = false;  // the move step ran last: the idle step is next
    Bot* bot = nullptr;
    Vec3 a, b;
    std::list<Pos3> positions;
    std::unique_ptr<float[]> moveWeights, idleWeights;
    BotOrder moveOrder, idleOrder;
};

// The plain side: the same bots' work written out as a loop.
struct PlainSide {
    explicit PlainSide(AIPieces& ai) : bots(makeBots(ai)) {
        const int move = ai.names.getBehaviourId("Move"), idle = ai.names.getBehaviourId("Idle");
        for (int i = 0; i < kBots; ++i) {
            PlainRecord& r = records.emplace_back();
            r.bot = bots[size_t(i)].get();
            r.a = firstWaypoint(i);
            r.b = secondWaypoint(i);
            r.moveWeights.reset(new float[kBehaviourCount]);
            r.idleWeights.reset(new float[kBehaviourCount]);
            for (int b = 0; b < kBehaviourCount; ++b) r.idleWeights[size_t(b)] = b == idle ? kWeight : 1.0f;
            r.moveOrder = {r.moveWeights.get(), static_cast<unsigned char>(move)};
            r.idleOrder = {r.idleWeights.get(), static_cast<unsigned char>(idle)};
        }
    }
    void step(PassClock& clock) {
        clock.now += 1.0f / 30.0f;
        for (PlainRecord& r : records) {
            if (r.moving) {
                r.bot->recieveOrder(&r.idleOrder);
                r.moving = false;
                continue;
            }
            if (!r.go) continue;
            const int move = r.moveOrder.behaviour == 255 ? -1 : int(r.moveOrder.behaviour);
            for (int b = 0; b < kBehaviourCount; ++b) r.moveWeights[size_t(b)] = b == move ? kWeight : 1.0f / kWeight;
            r.positions.resize(2);
            r.positions.front() = Pos3(r.a.x, r.a.y, r.a.z);
            r.positions.back() = Pos3(r.b.x, r.b.y, r.b.z);
            const Information* equipment = informationManager->getInformation(r.bot->getCurrentEquipment());
            const bool aircraft = equipment != nullptr && equipment->isOfType(ITAir);
            if (aircraft)
                r.bot->setWaypoints(new WPAltitudeMoveTo(kMinDistance, kMinDistance, 50.0f, 1, r.positions));
            else
                r.bot->setWaypoints(new WPMoveTo(kMinDistance, 1, r.positions, -1));
            r.bot->recieveOrder(&r.moveOrder);
            r.moving = true;
        }
    }
    const std::string& report() const {
        static const std::string none;
        return none;
    }
    std::vector<std::unique_ptr<StandInBot>> bots;
    std::vector<PlainRecord> records;
};

// What a bot was left with: its list's kind and points, its order's behaviour and weights.
std::string botState(BotMain& bot) {
    std::string text = std::to_string(int(bot.getOrderedBehaviour()));
    const float* weights = bot.getCurrentOrders();
    for (int b = 0; b < kBehaviourCount && weights != nullptr; ++b) text += " " + std::to_string(weights[b]);
    if (auto* list = dynamic_cast<WPMoveTo*>(bot.getWaypoints())) {
        std::list<Pos3> points;
        list->getCoords(points);
        text += " list " + std::to_string(list->getId()) + " " + std::to_string(list->getWayPointRadius());
        for (const Pos3& p : points) text += " " + std::to_string(p.x) + "/" + std::to_string(p.z);
    }
    return text;
}

// Both sides, stepped alike from the start, leave every bot alike after each step.
bool sidesAgree() {
    AIPieces ai;
    PlainSide plain(ai);
    ScriptSide scripts(ai);
    for (int step = 0; step < 4; ++step) {
        plain.step(ai.clock);
        scripts.step(ai.clock);
        for (int i = 0; i < kBots; ++i) {
            const std::string a = botState(*plain.bots[size_t(i)]), b = botState(*scripts.bots[size_t(i)]);
            if (a != b) {
                std::fprintf(stderr, "step %d, bot %d: the plain loop left \"%s\", the scripts \"%s\"\n", step, i,
                             a.c_str(), b.c_str());
                return false;
            }
        }
    }
    if (scripts.report().rfind("Executing scripts:\nRun0: \nRun1: ", 0) != 0) {
        std::fprintf(stderr, "the pass report reads \"%s\"\n", scripts.report().c_str());
        return false;
    }
    return true;
}

// The plain loop's heap calls per pair of steps (a move step and an idle step), which the script
// pass is held to; -1 until the baseline ran.
double gLoopHeapCallsPerPair = -1.0;

// Each iteration is a pair of steps, so that every figure covers as many move steps as idle ones.
template <class Side>
void measure(benchmark::State& state, bool baseline) {
    AIPieces ai;
    Side side(ai);
    for (int warm = 0; warm < 10; ++warm) side.step(ai.clock);
    uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const uint64_t before = gAllocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        side.step(ai.clock);
        side.step(ai.clock);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocations += gAllocations.load() - before;
        benchmark::DoNotOptimize(side.report().size());
    }
    const double pairs = double(state.iterations());
    const double perPair = double(allocations) / pairs;
    state.counters["us_per_bot_step"] = seconds * 1e6 / (2.0 * pairs * kBots);
    state.counters["heap_calls_per_step"] = perPair / 2.0;
    if (baseline) {
        gLoopHeapCallsPerPair = perPair;
        return;
    }
    state.counters["goal_ratio_at_most"] = 2.0;
    if (gLoopHeapCallsPerPair < 0.0) return;
    state.counters["heap_calls_beyond_loop"] = (perPair - gLoopHeapCallsPerPair) / 2.0;
    if (perPair != gLoopHeapCallsPerPair)
        state.SkipWithError("the script pass allocates beyond the waypoint lists it hands over");
}

void BM_PlainLoopBaseline(benchmark::State& state) { measure<PlainSide>(state, true); }
BENCHMARK(BM_PlainLoopBaseline)->Unit(benchmark::kMicrosecond);
void BM_ScriptPass(benchmark::State& state) { measure<ScriptSide>(state, false); }
BENCHMARK(BM_ScriptPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, sidesAgree); }

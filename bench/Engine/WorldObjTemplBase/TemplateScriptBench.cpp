// A generated mod of 3,010 templates of every base kind (about eight property lines each, bundles
// with child records) run as one script through the console's run, against a baseline that runs
// the same lines on no-op bindings of the same argument types (the object name "NoopTemplate" in
// place of "ObjectTemplate"). Prints templates per second and the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "../../BenchScriptFolder.h"
#include "../../CommandTwin.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleUnsignedTypes.h"
#include "engine/console/OldConsole.h"

using namespace simple_world;

namespace {

constexpr int kRounds = 430;  // seven templates a round
// Comes to 430 * 7 = 3,010. The 7 has to match the number of create lines in writeRound, because
// answersAgree compares the templates really made with this count and the templates/s figure is
// scaled by it.
constexpr int kTemplates = kRounds * 7;

// The lines of one round of templates; `round` keeps the names apart.
void writeRound(std::ostream& out, const std::string& object, int round) {
    const std::string n = std::to_string(round);
    const std::string o = object + ".";
    out << o << "create SimpleObject prop" << n << "\n"
        << o << "hasCollisionPhysics 1\n"
        << o << "mass 12.5\n"
        << o << "hasArmor 1\n"
        << o << "hitPoints 40\n"
        << o << "maxHitPoints 40\n"
        << o << "material 12\n"
        << o << "dragOffset 0/0.5/0\n"
        << o << "geometry prop_m\n";
    // The bundle names its door and gun children before the lines that create them, which come
    // further down in the same round. The round number in each name ties a car to its own door and
    // gun.
    out << o << "create Bundle car" << n << "\n"
        << o << "hasCollisionPhysics 1\n"
        << o << "mass 900\n"
        << o << "addTemplate door" << n << "\n"
        << o << "setPosition 1/0/0.5\n"
        << o << "setInputId 2\n"
        << o << "addTemplate gun" << n << "\n"
        << o << "setPosition 0/1.5/0\n"
        << o << "setRotation 90/0/0\n";
    out << o << "create RotationalBundle gun" << n << "\n"
        << o << "setMinRotation -180/-10/0\n"
        << o << "setMaxRotation 180/30/0\n"
        << o << "setMaxSpeed 2/1/1\n"
        << o << "inputToYaw 4\n"
        << o << "inputToPitch 5\n"
        << o << "automaticReset 1\n"
        << o << "lesserYawAtSpeed 0.5\n";
    out << o << "create Camera view" << n << "\n"
        << o << "setPivotPosition 0/2/0\n"
        << o << "setHasTarget 1\n"
        << o << "cameraId 2\n"
        << o << "CVMFlyBy 0\n"
        << o << "CVMTrace 1\n"
        << o << "outsideHudOffset 0/0.1/0\n"
        << o << "minRotation -90/0/0\n";
    out << o << "create FreeCamera fly" << n << "\n"
        << o << "setNetworkableInfo flyInfo\n"
        << o << "addTemplate lens" << n << "\n"
        << o << "setPosition 0/0/0.5\n"
        << o << "cullRadiusScale 2\n"
        << o << "mass 1\n"
        << o << "drag 0.1\n"
        << o << "isBundable 0\n";
    out << o << "create EntryPoint door" << n << "\n"
        << o << "setEntryRadius 2.5\n"
        << o << "attachToListener 1\n"
        << o << "hasCollisionPhysics 0\n"
        << o << "mass 1\n"
        << o << "explosionRadius 3\n"
        << o << "hpLostWhileUpSideDown 2\n"
        << o << "drag 0\n";
    out << o << "create SpawnPoint start" << n << "\n"
        << o << "setSpawnRotation 90/0/0\n"
        << o << "setSpawnPositionOffset 0/1/0\n"
        << o << "setSpawnPreventionDelay 4\n"
        << o << "setSpawnId 7\n"
        << o << "attachToListener 1\n"
        << o << "mass 2\n"
        << o << "grip 2\n";
}

// Parses its arguments by their type names, as the typed bindings do, and does nothing else.
class NoopBinding final : public CommandTwin {
public:
    // Takes over the signature of the real binding and changes only the object name, so a
    // NoopTemplate line goes through the same console lookup and argument handling as its
    // ObjectTemplate twin.
    explicit NoopBinding(const ConsoleObject& like) : CommandTwin(like, "NoopTemplate") {}
    // Arguments are counted from 1, while the arrays start at 0. An index outside 1 to mMaxNoArgs
    // is ignored, which keeps the slot access within bounds.
    void setArgFromString(int index, const std::string& text) override {
        if (index < 1 || index > mMaxNoArgs) return;
        const std::string type = mArgTypes[index - 1];
        Slot& slot = mSlots[index - 1];
        // The type is picked by comparing names, and the result of each parse is not looked at. A
        // name that is not listed here falls through to the vector parse, so a binding with a new
        // argument type needs its own branch to be a fair baseline.
        if (type == "bool")
            ConsoleType<bool>::parse(text, slot.b);
        else if (type == "int")
            ConsoleType<int>::parse(text, slot.i);
        else if (type == "float")
            ConsoleType<float>::parse(text, slot.f);
        else if (type == "U32" || type == "unsigned int")
            ConsoleType<U32>::parse(text, slot.u);
        else if (type == "_STL::string")
            ConsoleType<std::string>::parse(text, slot.s);
        else
            ConsoleType<Vec3>::parse(text, slot.v);
        // The slot is a member of the binding, so this pointer stays valid after the call returns.
        mArgs[index - 1] = &slot;
    }

private:
    // One member for each type that can be parsed; a given argument uses just the one its type
    // name selects.
    struct Slot {
        bool b = false;
        int i = 0;
        float f = 0;
        U32 u{};
        std::string s;
        Vec3 v{0, 0, 0};
    };
    Slot mSlots[ConsoleMaxArgs];
};

// Writes both scripts and registers the bindings they need. It has to outlive each console run,
// since it owns the no-op bindings that the console's registry is given.
class Mod {
public:
    Mod() {
        // Both streams are local to the constructor, so the files are flushed and closed before
        // path() can hand them to a reader.
        std::ofstream real(path("templates.con")), noop(path("noop.con"));
        for (int round = 0; round < kRounds; ++round) {
            writeRound(real, "ObjectTemplate", round);
            writeRound(noop, "NoopTemplate", round);
        }
        mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        // From the world module's list only ObjectTemplate.create gets a twin, as the script uses
        // no other command from that list.
        for (ConsoleObject* binding : worldModuleCommandList())
            if (std::string(binding->getObjectName()) == "ObjectTemplate" &&
                std::string(binding->getFunctionName()) == "create")
                mNoops.push_back(std::make_unique<NoopBinding>(*binding));
        // The property commands come from this list, and only its dynamic bindings are twinned.
        for (ConsoleObject* binding : objTemplBaseCommandList())
            if (binding->isDynamic()) mNoops.push_back(std::make_unique<NoopBinding>(*binding));
        for (auto& binding : mNoops) mNoopList.push_back(binding.get());
        mainConsoleObjects.registerConsoleObjects(mNoopList);
    }
    std::string path(const char* name) const { return mFolder.path(name); }

private:
    BenchScriptFolder mFolder{"template-bench"};
    std::vector<std::unique_ptr<NoopBinding>> mNoops;
    // Plain pointers into mNoops, which owns the bindings; an entry must not be removed there
    // while it is still registered.
    std::list<ConsoleObject*> mNoopList;
};

SimpleWorld& world() {
    static SimpleWorld w;
    return w;
}

Mod& mod() {
    // The world is set up before the bindings are registered. Being finished first, it is also
    // destroyed after Mod when the program exits.
    world();
    static Mod m;
    return m;
}

void runScript(benchmark::State& state, const char* name, bool clear) {
    // The first call to mod() writes the files and registers the bindings here, ahead of the timed
    // loop.
    const std::string file = mod().path(name);
    io::OldConsole console;
    for (auto _ : state) {
        std::string result;
        console.run(file, "", "", "", "", "", "", "", "", result);
        // Clearing the templates is kept out of the measured time. The clock is paused even when
        // there is nothing to clear, so both benchmarks carry the same pause and resume cost.
        state.PauseTiming();
        // The next iteration creates the same names again, so each one has to start from an empty
        // manager.
        if (clear) objectTemplateManager->deleteAll();
        state.ResumeTiming();
    }
    // A rate counter is divided by the measured time: 100 iterations in 2 seconds give 3,010 * 100
    // / 2 = 150,500 templates per second.
    state.counters["templates/s"] =
        benchmark::Counter(double(kTemplates) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Baseline_NoopBindings(benchmark::State& state) { runScript(state, "noop.con", false); }
void BM_Run_TemplateScript(benchmark::State& state) { runScript(state, "templates.con", true); }

// Both files hold the same number of lines, and the real one makes every template.
bool answersAgree() {
    std::ifstream real(mod().path("templates.con")), noop(mod().path("noop.con"));
    size_t realLines = 0, noopLines = 0;
    for (std::string line; std::getline(real, line);) ++realLines;
    for (std::string line; std::getline(noop, line);) ++noopLines;
    io::OldConsole console;
    std::string result;
    console.run(mod().path("templates.con"), "", "", "", "", "", "", "", "", result);
    int made = 0;
    // Counts ids upward from 0 and stops at the first one without a template. The count is
    // therefore complete only when the ids run without a gap from 0, which needs a manager that
    // was empty before the script ran.
    for (uint32_t id = 0; objectTemplateManager->getTemplate(id) != nullptr; ++id) ++made;
    // Leaves nothing behind that would meet the same names in the timed runs.
    objectTemplateManager->deleteAll();
    return realLines == noopLines && made == kTemplates;
}

}  // namespace

BENCHMARK(BM_Baseline_NoopBindings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run_TemplateScript)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, &answersAgree); }

// The tool module's registrations and the benchmark's script commands. The commands are built
// during static initialisation under the object name "ToolBenchmark" with full access; each is
// filed under the instance name "toolBenchmark" and is active exactly while the singleton exists.
#include "Engine/Tool/ToolModule.h"

#include <string>

#include "Engine/Tool/ExcelLexicon.h"
#include "Engine/Tool/IToolBenchmark.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::tool {

// Starts null, so the benchmark commands are inactive until the singleton's slot is filled.
IToolBenchmark* toolBenchmark = nullptr;

// A function-local static is constructed on first use, so the list exists before the first command
// object below receives it, whatever order static initialisation takes across source files.
std::list<ConsoleObject*>& toolModuleCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

void ToolModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ExcelLexicon, "vosk.zarn.tool.Lexicon.Excel", &ExcelLexicon::create});
}

void ToolModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    // The entry carries a slot made from the global pointer itself, so filling that slot is what
    // makes benchmarkExists true.
    singletons.push_back({"ToolBenchmark", singletonSlot(toolBenchmark), IID_IToolBenchmark, CID_ToolBenchmark});
}

bool ToolModule::init() {
    // close has to take back the same list that is handed over here, which is why both go through
    // toolModuleCommandList.
    mainConsoleObjects.registerConsoleObjects(toolModuleCommandList());
    return true;
}

bool ToolModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(toolModuleCommandList());
    return true;
}

namespace {

// Reads the pointer at each call, so the answer follows the singleton with no separate flag to
// keep in step.
bool benchmarkExists() { return toolBenchmark != nullptr; }

std::list<ConsoleObject*>& benchmarkCommands() { return toolModuleCommandList(); }

constexpr ConsoleBindingOptions OnBenchmark{.active = &benchmarkExists};

// Has to stay above the command objects: statics of one source file are initialised in the order
// of their definition, so these defaults are in place when the commands are constructed.
SetConsoleClassDefaults sToolBenchmarkDefaults("ToolBenchmark", c_fullAccess);

ConsoleMethod<void(bool)> sBenchmarkSetActive(
    benchmarkCommands(), "setActive",
    [](bool active) {
        // The pointer is tested here as well as in benchmarkExists, so a call without the
        // singleton does nothing instead of dereferencing null. The other handlers follow the same
        // pattern.
        if (toolBenchmark) toolBenchmark->setActive(active);
    },
    OnBenchmark);
ConsoleMethod<void(Vec3)> sBenchmarkAddSplinePoint(
    benchmarkCommands(), "addSplinePoint",
    [](Vec3 point) {
        if (toolBenchmark) toolBenchmark->addSplinePoint(point);
    },
    OnBenchmark);
ConsoleMethod<void()> sBenchmarkClearAllSplinePoints(
    benchmarkCommands(), "clearAllSplinePoints",
    [] {
        if (toolBenchmark) toolBenchmark->clearAllSplinePoints();
    },
    OnBenchmark);
// Adding a point already rebuilds the spline, so a script that only adds points does not need this
// command.
ConsoleMethod<void()> sBenchmarkBuildSpline(
    benchmarkCommands(), "buildSpline",
    [] {
        if (toolBenchmark) toolBenchmark->buildSpline();
    },
    OnBenchmark);
ConsoleMethod<void(const std::string&)> sBenchmarkSave(
    benchmarkCommands(), "save",
    [](const std::string& path) {
        // The bool that save returns is dropped here, since the command has no result.
        if (toolBenchmark) toolBenchmark->save(path);
    },
    OnBenchmark);
ConsoleMethod<void(bool)> sBenchmarkStart(
    benchmarkCommands(), "start",
    [](bool loop) {
        if (toolBenchmark) toolBenchmark->start(loop);
    },
    OnBenchmark);
ConsoleMethod<void()> sBenchmarkStop(
    benchmarkCommands(), "stop",
    [] {
        if (toolBenchmark) toolBenchmark->stop();
    },
    OnBenchmark);
ConsoleMethod<void(float)> sBenchmarkSetSpeed(
    benchmarkCommands(), "setSpeed",
    [](float speed) {
        if (toolBenchmark) toolBenchmark->setSpeed(speed);
    },
    OnBenchmark);
ConsoleMethod<void(bool)> sBenchmarkShowSpline(
    benchmarkCommands(), "showSpline",
    [](bool show) {
        if (toolBenchmark) toolBenchmark->showSpline(show);
    },
    OnBenchmark);

}  // namespace

}  // namespace vosk::zarn::tool

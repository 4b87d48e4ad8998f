#include "engine/console/CoreCommands.h"

#include <cstdlib>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/ICoreCommands.h"
#include "Engine/Core/LoadStat.h"
#include "Engine/Core/MemoryAllocator.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Io/PathCheck.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn {

namespace {

// An argument whose default, when a call leaves it out, is not the type's zero.
template <class T, T Default>
struct Defaulted {
    T value = Default;
};
using Limit = Defaulted<int, 1000000>;
using Depth = Defaulted<int, 16>;
using Sorted = Defaulted<bool, true>;

// An argument kept as written and read when the call knows which form it has; shown under the
// type name of T.
template <class T>
struct Written {
    bool given = false;
    std::string text;
    template <class U>
    U as(U fallback) const {
        if (!given) return fallback;
        U value{};
        ConsoleType<U>::parse(text, value);
        return value;
    }
};

// An unsigned 32-bit argument or result.
struct Uint {
    unsigned int value = 0;
};

}  // namespace

template <class T, T Default>
struct ConsoleType<Defaulted<T, Default>> {
    static constexpr const char* name = ConsoleType<T>::name;
    static void parse(const std::string& text, Defaulted<T, Default>& v) { ConsoleType<T>::parse(text, v.value); }
    static std::string format(const Defaulted<T, Default>& v) { return ConsoleType<T>::format(v.value); }
};

template <>
struct ConsoleType<Uint> {
    static constexpr const char* name = "uint";
    static void parse(const std::string& text, Uint& v) {
        std::istringstream in(text);
        v.value = 0;
        if (!(in >> v.value)) v.value = 0;
    }
    static std::string format(const Uint& v) { return std::to_string(v.value); }
};

template <class T>
struct ConsoleType<Written<T>> {
    static constexpr const char* name = ConsoleType<T>::name;
    static void parse(const std::string& text, Written<T>& v) {
        v.given = true;
        v.text = text;
    }
    static std::string format(const Written<T>& v) { return v.text; }
};

std::list<ConsoleObject*> coreConsoleObjects;

namespace {

// Numbers from scripts that index the fixed tables of debug types and allocation kinds.
bool checkDebugType(int type) {
    if (type >= 0 && type < DebugTypeCount) return true;
    streamError() << "Debug type " << type << " is out of range (0 to " << DebugTypeCount - 1 << ")";
    return false;
}

bool checkAllocationKind(int kind) {
    if (kind >= 0 && kind < MemoryAllocator::kKindCount) return true;
    streamError() << "Allocation kind " << kind << " is out of range (0 to " << MemoryAllocator::kKindCount - 1 << ")";
    return false;
}

bool hasLoadStat() { return loadStat != nullptr; }
bool hasProfiler() { return profiler != nullptr; }

// ---- Debug and debug ------------------------------------------------------------------------
SetConsoleClassDefaults sDebugDefaults("Debug", 2);

ConsoleMethod<void(int)> sTurnOnAllDebug(coreConsoleObjects, "turnOnAllDebug", [](int type) {
    if (checkDebugType(type)) turnOnAllDebug(type);
});
ConsoleMethod<void(int)> sTurnOffAllDebug(coreConsoleObjects, "turnOffAllDebug", [](int type) {
    if (checkDebugType(type)) turnOffAllDebug(type);
});
ConsoleMethod<void(int, const std::string&)> sTurnOnDebug(coreConsoleObjects, "turnOnDebug",
                                                          [](int type, const std::string& name) {
                                                              if (checkDebugType(type)) turnOnDebug(type, name);
                                                          });
ConsoleMethod<void(int, const std::string&)> sTurnOffDebug(coreConsoleObjects, "turnOffDebug",
                                                           [](int type, const std::string& name) {
                                                               if (checkDebugType(type)) turnOffDebug(type, name);
                                                           });
ConsoleProperty<bool> sOutputLoadStats(
    coreConsoleObjects, "outputLoadStats", [] { return loadStat != nullptr && loadStat->mOutputLoadStats; },
    [](bool on) {
        if (loadStat != nullptr) loadStat->mOutputLoadStats = on;
    },
    {.active = &hasLoadStat});
ConsoleMethod<void()> sResetLoadStats(coreConsoleObjects, "resetLoadStats",
                                      [] {
                                          if (loadStat != nullptr) loadStat->resetLoadStats();
                                      },
                                      {.active = &hasLoadStat});

// ---- Memory ---------------------------------------------------------------------------------
SetConsoleClassDefaults sMemoryDefaults("Memory", 2);

ConsoleMethod<std::string()> sMemoryInfo(coreConsoleObjects, "info", [] { return getMemoryInfoText(); });
ConsoleMethod<std::string(Limit)> sListAllocations(coreConsoleObjects, "listAllocations",
                                                   [](Limit limit) { return listAllocationsText(limit.value); },
                                                   {.minArgs = 0});
ConsoleMethod<std::string(Limit)> sListDiffAllocations(coreConsoleObjects, "listDiffAllocations",
                                                       [](Limit limit) {
                                                           return listDiffAllocationsText(limit.value, false);
                                                       },
                                                       {.minArgs = 0});
ConsoleMethod<std::string()> sResetDiffAllocations(coreConsoleObjects, "resetDiffAllocations", [] {
    listDiffAllocationsText(0, true);
    return std::string();
});
ConsoleMethod<std::string()> sSystemMemoryReport(coreConsoleObjects, "systemMemoryReport",
                                                 [] { return MemoryInfoCenter::getSystemMemoryReport(10001); });
ConsoleMethod<std::string(int)> sSystemMemoryReportById(coreConsoleObjects, "systemMemoryReportById", [](int id) {
    return MemoryInfoCenter::getSystemMemoryReport(id);
});
ConsoleMethod<void(int, bool)> sTraceAllocations(coreConsoleObjects, "traceAllocations", [](int kind, bool on) {
    if (checkAllocationKind(kind)) MemoryAllocator::setTraceAllocations(kind, on);
});
ConsoleMethod<void(Uint)> sStartTrace(coreConsoleObjects, "startTrace",
                                      [](Uint id) { MemoryAllocator::startTrace(id.value); });
ConsoleMethod<void(Uint)> sStopTrace(coreConsoleObjects, "stopTrace",
                                     [](Uint id) { MemoryAllocator::stopTrace(id.value); });
ConsoleProperty<bool> sNewBoundaryChecking(
    coreConsoleObjects, "newEnableBounderyChecking", [] { return MemoryAllocator::m_newEnableBounderyChecking; },
    [](bool on) { MemoryAllocator::m_newEnableBounderyChecking = on; });
ConsoleProperty<bool> sVoskNewBoundaryChecking(
    coreConsoleObjects, "voskNewEnableBounderyChecking",
    [] { return MemoryAllocator::m_voskNewEnableBounderyChecking; },
    [](bool on) { MemoryAllocator::m_voskNewEnableBounderyChecking = on; });

// ---- profiler -------------------------------------------------------------------------------
// Every command acts on the engine profiler and is inactive while there is none.
SetConsoleClassDefaults sProfilerDefaults("Profiler", 1);
constexpr ConsoleBindingOptions kOnProfiler{.active = &hasProfiler};
constexpr ConsoleBindingOptions kOnProfilerOptional{.minArgs = 0, .active = &hasProfiler};

ConsoleProperty<bool> sProfilerEnable(
    coreConsoleObjects, "enable", [] { return profiler != nullptr && profiler->isEnabled(); },
    [](bool on) {
        if (profiler != nullptr) profiler->setEnable(on);
    },
    kOnProfiler);
ConsoleMethod<std::string(float, Depth, Sorted)> sProfilerReport(
    coreConsoleObjects, "report",
    [](float threshold, Depth depth, Sorted sorted) {
        return profiler != nullptr ? profiler->report(threshold, static_cast<unsigned int>(depth.value), sorted.value)
                                   : std::string();
    },
    kOnProfilerOptional);
bool writeNamedReport(const std::string& name, float threshold, Depth depth, Sorted sorted) {
    return profiler != nullptr && io::checkRemotePath("profiler.reportFile", name) &&
           profiler->reportFile(name, threshold, static_cast<unsigned int>(depth.value), sorted.value);
}
// Registered first, this form is found for every call of up to three arguments, so it also takes
// the calls that name a file: a first argument that is no number is the file name, and the
// arguments after it are those of the named form.
ConsoleMethod<bool(Written<float>, Written<int>, Written<bool>)> sProfilerReportFile(
    coreConsoleObjects, "reportFile",
    [](Written<float> first, Written<int> second, Written<bool> third) {
        const char* start = first.text.c_str();
        char* end = nullptr;
        std::strtof(start, &end);
        std::string name;
        if (first.given && end == start) ConsoleType<std::string>::parse(first.text, name);
        if (!name.empty()) {
            Depth depth;
            depth.value = third.as<int>(depth.value);
            return writeNamedReport(name, Written<float>{second.given, second.text}.as<float>(0.0f), depth, Sorted{});
        }
        return profiler != nullptr &&
               profiler->reportFile(first.as<float>(0.0f), static_cast<unsigned int>(second.as<int>(Depth{}.value)),
                                    third.as<bool>(Sorted{}.value));
    },
    kOnProfilerOptional);
ConsoleMethod<bool(const std::string&, float, Depth, Sorted)> sProfilerReportNamedFile(
    coreConsoleObjects, "reportFile", &writeNamedReport, {.minArgs = 1, .active = &hasProfiler});
ConsoleMethod<void()> sProfilerReset(
    coreConsoleObjects, "reset",
    [] {
        if (profiler != nullptr) profiler->clearTimers();
    },
    kOnProfiler);
ConsoleProperty<bool> sProfilerEnableVTune(
    coreConsoleObjects, "enableVTune", [] { return profiler != nullptr && profiler->getEnableVTune(); },
    [](bool on) {
        if (profiler != nullptr) profiler->setEnableVTune(on);
    },
    kOnProfiler);
ConsoleMethod<void()> sEnableAllTimers(
    coreConsoleObjects, "enableAllTimers",
    [] {
        if (profiler != nullptr) profiler->enableAllTimers();
    },
    kOnProfiler);
ConsoleMethod<void()> sDisableAllTimers(
    coreConsoleObjects, "disableAllTimers",
    [] {
        if (profiler != nullptr) profiler->disableAllTimers();
    },
    kOnProfiler);

// Signed script numbers reach the profiler's unsigned timer ids with their bits unchanged.
#define KORRIN_PROFILER_ID_COMMAND(var, command, call)                              \
    ConsoleMethod<void(int)> var(                                                   \
        coreConsoleObjects, command,                                                \
        [](int id) {                                                                \
            if (profiler != nullptr) profiler->call(static_cast<unsigned int>(id)); \
        },                                                                          \
        kOnProfiler)
KORRIN_PROFILER_ID_COMMAND(sEnableTimer, "enableTimer", enableTimer);
KORRIN_PROFILER_ID_COMMAND(sDisableTimer, "disableTimer", disableTimer);
KORRIN_PROFILER_ID_COMMAND(sEnableVTuneForTimer, "enableVTuneForTimer", enableVTuneForTimer);
KORRIN_PROFILER_ID_COMMAND(sDisableVTuneForTimer, "disableVTuneForTimer", disableVTuneForTimer);
ConsoleMethod<void(int, float, float, float, float)> sEnableGraphForTimer(
    coreConsoleObjects, "enableGraphForTimer",
    [](int id, float a, float b, float c, float d) {
        if (profiler != nullptr) profiler->enableGraphForTimer(static_cast<unsigned int>(id), a, b, c, d);
    },
    kOnProfiler);
KORRIN_PROFILER_ID_COMMAND(sDisableGraphForTimer, "disableGraphForTimer", disableGraphForTimer);
#undef KORRIN_PROFILER_ID_COMMAND

#define KORRIN_PROFILER_NAME_COMMAND(var, command)            \
    ConsoleMethod<void(const std::string&)> var(              \
        coreConsoleObjects, #command,                         \
        [](const std::string& name) {                         \
            if (profiler != nullptr) profiler->command(name); \
        },                                                    \
        kOnProfiler)
KORRIN_PROFILER_NAME_COMMAND(sEnableTimerFromName, enableTimerFromName);
KORRIN_PROFILER_NAME_COMMAND(sDisableTimerFromName, disableTimerFromName);
KORRIN_PROFILER_NAME_COMMAND(sEnableVTuneForTimerFromName, enableVTuneForTimerFromName);
KORRIN_PROFILER_NAME_COMMAND(sDisableVTuneForTimerFromName, disableVTuneForTimerFromName);
#undef KORRIN_PROFILER_NAME_COMMAND

ConsoleMethod<std::string()> sListTimers(
    coreConsoleObjects, "listTimers", [] { return profiler != nullptr ? profiler->listTimers() : std::string(); },
    kOnProfiler);
ConsoleMethod<std::string()> sReportPerTimer(
    coreConsoleObjects, "reportPerTimer",
    [] { return profiler != nullptr ? profiler->reportPerTimer() : std::string(); }, kOnProfiler);

// ---- ConsoleProfiler ------------------------------------------------------------------------
SetConsoleClassDefaults sConsoleProfilerDefaults("ConsoleProfiler", 2);

ConsoleProperty<bool> sConsoleProfilerEnable(
    coreConsoleObjects, "enable", [] { return consoleProfiler.isEnabled(); },
    [](bool on) { consoleProfiler.setEnable(on); });
ConsoleMethod<std::string(float, Depth)> sConsoleProfilerReport(coreConsoleObjects, "report",
                                                                [](float threshold, Depth depth) {
                                                                    return consoleProfiler.report(
                                                                        threshold,
                                                                        static_cast<unsigned int>(depth.value), true);
                                                                },
                                                                {.minArgs = 0});
ConsoleMethod<void()> sStartGlobalTimer(coreConsoleObjects, "startGlobalTimer",
                                        [] { consoleProfiler.startGlobalTimer(); });
ConsoleMethod<void()> sStopGlobalTimer(coreConsoleObjects, "stopGlobalTimer",
                                       [] { consoleProfiler.stopGlobalTimer(); });
ConsoleMethod<Uint(const std::string&)> sStartTimer(coreConsoleObjects, "startTimer", [](const std::string& name) {
    Uint id{Profiler::NoTimer};
    consoleProfiler.startTimer(id.value, name.c_str());
    return id;
});
ConsoleMethod<void(Uint)> sStopTimer(coreConsoleObjects, "stopTimer",
                                     [](Uint id) { consoleProfiler.stopTimer(id.value); });

}  // namespace

namespace {

class CoreCommandsRegistrar final : public ICoreCommands {
public:
    void registerCommands() override { mainConsoleObjects.registerConsoleObjects(coreConsoleObjects); }
    void unregisterCommands() override { mainConsoleObjects.unregisterConsoleObjects(coreConsoleObjects); }
};

}  // namespace

ICoreCommands& coreCommandsRegistrar() {
    static CoreCommandsRegistrar registrar;
    return registrar;
}

}  // namespace vosk::zarn

/*
 * Checks the core module from its class list to the console lines it answers. The module's init
 * sets up the memory chunks, the global profiler and the commands; its close removes the profiler
 * but leaves the commands registered. Commands are run as text through io::mainConsole, which
 * hands back a result string, while warnings and errors go to the channel stream that the fixture
 * catches. These globals live as long as the process, so the tests see what earlier ones left
 * behind, and those that need the commands call ensureInit first.
 */
#include "Engine/Core/CoreModule.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/console/CoreCommands.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/GlobalAllocator.h"
#include "Engine/Core/LoadStat.h"
#include "Engine/Core/MemoryAllocator.h"
#include "Engine/Core/MemoryInfoCenter.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/Profiler.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleObject.h"

using namespace vosk::zarn;

namespace {

// The console gets a whole line, so the newline is added here; the return value is the text the
// command leaves in result.
std::string run(const std::string& line) {
    std::string result;
    io::mainConsole->executeLine(line + "\n", result, false, false, false, false, false);
    return result;
}

// Initialised once per process (what init sets up outlives the module object); the test of the
// module's own life cycle comes first.
void ensureInit() {
    // A static local is initialised on the first call alone, so later calls do nothing. close() is
    // not called here, since it would take away the profiler that the command lines below need.
    static const bool done = [] {
        auto* module = new Module();
        module->init();
        module->release();
        return true;
    }();
    (void)done;
}

TEST(CoreModule, RegistersPoolsAndSetsUpAllocatorCommandsAndProfiler) {
    Module* module = new Module();
    // The module answers for its class server interface with its IModule part, and with null for
    // an interface it does not have.
    EXPECT_EQ(module->queryInterface(IID_IClassServer), static_cast<IModule*>(module));
    EXPECT_EQ(module->queryInterface(IID_IClassManager), nullptr);
    std::vector<ClassRegInfo> classes;
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].classId, CID_MemoryPool);
    EXPECT_EQ(classes[0].className, "vosk.zarn.MemoryPool.Standard");
    EXPECT_EQ(classes[1].classId, CID_MemoryPoolIndexable);
    EXPECT_EQ(classes[1].className, "vosk.zarn.MemoryPool.Indexable");
    EXPECT_EQ(classes[2].classId, CID_MemoryPoolNull);
    EXPECT_EQ(classes[2].className, "vosk.zarn.MemoryPool.Null");
    // The entry's create function is enough to make an object; the pool it returns is released by
    // the caller.
    IBase* pool = classes[0].create(IID_IMemoryPool, nullptr);
    ASSERT_NE(pool, nullptr);
    pool->release();
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    EXPECT_TRUE(singletons.empty());

    // The chunk count is 0 until the first init in this process. When another test has run init
    // before, the commands are registered already and the first line gets its normal answer, so
    // both orders pass.
    const bool fresh = memoryChunksSz == 0;
    EXPECT_EQ(run("Memory.listAllocations"), fresh ? "Unknown object or method!" : "No allocations.");
    ASSERT_TRUE(module->init());
    EXPECT_EQ(memoryChunksSz, kMemoryChunkCount);
    ASSERT_NE(profiler, nullptr);
    // init creates the profiler switched off, which the console reports as "0".
    EXPECT_FALSE(profiler->isEnabled());
    EXPECT_EQ(run("profiler.enable"), "0");

    ASSERT_TRUE(module->close());
    EXPECT_EQ(profiler, nullptr);
    // close leaves no profiler for the dynamic commands to work on, so the line must be refused.
    const std::string refused = run("profiler.enable");  // the interpreter's words for an inactive command
    EXPECT_TRUE(refused == "Method is not active!" || refused == "Unknown object or method!") << refused;
    EXPECT_EQ(run("Memory.listAllocations"), "No allocations.");  // registration stays
    EXPECT_TRUE(module->close());                                 // a second close finds no profiler
    module->release();
}

// Every command with its object, method, kind, counts, type names and access.
TEST(CoreCommands, AreDeclaredWithTheirExactSignatures) {
    // Each entry reads: object and method, p for a property or m for a method, least and most
    // arguments, argument types, return type, the access number after a, and dyn for a dynamic
    // command. So "profiler.reportFile m 1-4 (_STL::string,float,int,bool) bool a1 dyn" takes a
    // name and up to three more arguments. The same command name stands twice because its two
    // forms are separate objects.
    const char* const expected[] = {
        "Debug.turnOnAllDebug m 1-1 (int) void a2",
        "Debug.turnOffAllDebug m 1-1 (int) void a2",
        "Debug.turnOnDebug m 2-2 (int,_STL::string) void a2",
        "Debug.turnOffDebug m 2-2 (int,_STL::string) void a2",
        "debug.outputLoadStats p 0-1 (bool) bool a2 dyn",
        "debug.resetLoadStats m 0-0 () void a2 dyn",
        "Memory.info m 0-0 () _STL::string a2",
        "Memory.listAllocations m 0-1 (int) _STL::string a2",
        "Memory.listDiffAllocations m 0-1 (int) _STL::string a2",
        "Memory.resetDiffAllocations m 0-0 () _STL::string a2",
        "Memory.systemMemoryReport m 0-0 () _STL::string a2",
        "Memory.systemMemoryReportById m 1-1 (int) _STL::string a2",
        "Memory.traceAllocations m 2-2 (int,bool) void a2",
        "Memory.startTrace m 1-1 (uint) void a2",
        "Memory.stopTrace m 1-1 (uint) void a2",
        "Memory.newEnableBounderyChecking p 0-1 (bool) bool a2",
        "Memory.voskNewEnableBounderyChecking p 0-1 (bool) bool a2",
        "profiler.enable p 0-1 (bool) bool a1 dyn",
        "profiler.report m 0-3 (float,int,bool) _STL::string a1 dyn",
        "profiler.reportFile m 0-3 (float,int,bool) bool a1 dyn",
        "profiler.reportFile m 1-4 (_STL::string,float,int,bool) bool a1 dyn",
        "profiler.reset m 0-0 () void a1 dyn",
        "profiler.enableVTune p 0-1 (bool) bool a1 dyn",
        "profiler.enableAllTimers m 0-0 () void a1 dyn",
        "profiler.disableAllTimers m 0-0 () void a1 dyn",
        "profiler.enableTimer m 1-1 (int) void a1 dyn",
        "profiler.disableTimer m 1-1 (int) void a1 dyn",
        "profiler.enableVTuneForTimer m 1-1 (int) void a1 dyn",
        "profiler.disableVTuneForTimer m 1-1 (int) void a1 dyn",
        "profiler.enableGraphForTimer m 5-5 (int,float,float,float,float) void a1 dyn",
        "profiler.disableGraphForTimer m 1-1 (int) void a1 dyn",
        "profiler.enableTimerFromName m 1-1 (_STL::string) void a1 dyn",
        "profiler.disableTimerFromName m 1-1 (_STL::string) void a1 dyn",
        "profiler.enableVTuneForTimerFromName m 1-1 (_STL::string) void a1 dyn",
        "profiler.disableVTuneForTimerFromName m 1-1 (_STL::string) void a1 dyn",
        "profiler.listTimers m 0-0 () _STL::string a1 dyn",
        "profiler.reportPerTimer m 0-0 () _STL::string a1 dyn",
        "ConsoleProfiler.enable p 0-1 (bool) bool a2",
        "ConsoleProfiler.report m 0-2 (float,int) _STL::string a2",
        "ConsoleProfiler.startGlobalTimer m 0-0 () void a2",
        "ConsoleProfiler.stopGlobalTimer m 0-0 () void a2",
        "ConsoleProfiler.startTimer m 1-1 (_STL::string) uint a2",
        "ConsoleProfiler.stopTimer m 1-1 (uint) void a2",
    };
    std::vector<std::string> actual;
    for (ConsoleObject* o : coreConsoleObjects) {
        std::string args;
        // A null type ends the list early; ConsoleMaxArgs bounds it when all places are filled.
        for (int i = 0; i < ConsoleMaxArgs && o->getArgType(i) != nullptr; ++i)
            args += (i ? "," : "") + std::string(o->getArgType(i));
        actual.push_back(std::string(o->getObjectName()) + "." + o->getFunctionName() + " " +
                         (o->getType() == CTProperty ? "p" : "m") + " " + std::to_string(o->getMinNoArgs()) + "-" +
                         std::to_string(o->getMaxNoArgs()) + " (" + args + ") " + o->getReturnType() + " a" +
                         std::to_string(o->getAccess()) + (o->isDynamic() ? " dyn" : ""));
    }
    // The lists are compared whole, so a missing, added or moved command fails as well as a
    // changed signature.
    EXPECT_EQ(actual, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

// Sets up the commands once and catches what they write to the channel in a fresh stream for each
// test.
class CoreCommandLines : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the stream is set, so what init may write does not end up in the text that
        // the tests compare.
        ensureInit();
        setChannelStream(&out);
    }
    // The stream is a member and dies with the fixture; the channel must not keep pointing at it.
    void TearDown() override { setChannelStream(nullptr); }
    std::ostringstream out;
};

TEST_F(CoreCommandLines, GiveTheTextsOfTheirOperations) {
    struct Case {
        const char* line;
        std::string result;
    };
    // The order of the rows matters at the end: the boundary checking switch is set to 1, read
    // back as "1" and set to 0 again for later tests. The memory reports are fetched while the
    // table is built, before any line runs, so the lines ahead of them must not change the
    // figures. "Debug.turnOffDebug 2" gives one argument of two and is refused by the count.
    const Case cases[] = {
        {"Memory.listAllocations", "No allocations."},
        {"Memory.listAllocations 5", "No allocations."},
        {"Memory.listDiffAllocations", "No allocations."},
        {"Memory.resetDiffAllocations", ""},
        {"Memory.info", getMemoryInfoText()},
        {"Memory.systemMemoryReport", MemoryInfoCenter::getSystemMemoryReport(10001)},
        {"Memory.systemMemoryReportById -1", MemoryInfoCenter::getSystemMemoryReport(-1)},
        {"ConsoleProfiler.startTimer x", "512"},
        {"ConsoleProfiler.report 0.5", "No profiling data available\n"},
        {"ConsoleProfiler.enable", "0"},
        {"profiler.report", "No profiling data available\n"},
        {"Profiler.listTimers", ""},  // dynamic names answer in any case
        {"Debug.turnOffDebug 2", "Too few arguments, the min no of arguments is 2!"},
        {"Memory.newEnableBounderyChecking 1", ""},
        {"Memory.newEnableBounderyChecking", "1"},
        {"Memory.newEnableBounderyChecking 0", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.result) << c.line;
}

TEST_F(CoreCommandLines, SwitchTheLoadTraceAndDebugTypes) {
    EXPECT_EQ(run("debug.outputLoadStats"), "0");
    run("debug.outputLoadStats 1");
    EXPECT_EQ(run("debug.outputLoadStats"), "1");
    // The command and the member are the same switch: what the line sets is seen in loadStat
    // directly.
    EXPECT_TRUE(loadStat->mOutputLoadStats);
    run("debug.outputLoadStats true");  // not the number 1: off
    EXPECT_FALSE(loadStat->mOutputLoadStats);
    // Set to something other than 0 first, so that the reset has something to clear.
    loadStat->mFilesOpened = 7;
    run("debug.resetLoadStats");
    EXPECT_EQ(loadStat->mFilesOpened, 0u);

    // Type 0 is switched off beforehand; otherwise the check below could pass without the command.
    turnOffAllDebug(0);
    run("Debug.turnOnAllDebug abc");  // no number: type 0
    EXPECT_TRUE(isDebugTypeEnabled(0));
    run("Memory.traceAllocations 2 1");
    EXPECT_TRUE(MemoryAllocator::getTraceAllocations(2));
    run("Memory.traceAllocations 2 0");
    EXPECT_FALSE(MemoryAllocator::getTraceAllocations(2));
    // The two texts that are no number say what they were taken as.
    EXPECT_EQ(out.str(),
              "\nSTREAM_WARNING: debug.outputLoadStats: \"true\" is taken as 0"
              "\nSTREAM_WARNING: Debug.turnOnAllDebug: \"abc\" is taken as 0");
}

// A number outside its table changes the answer to an error on the channel that names the number
// and the range. 6 and 4 are the first values past the ends 5 and 3, and 2147483647 is the largest
// 32-bit int.
TEST_F(CoreCommandLines, RefuseNumbersOutsideTheirTables) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"Debug.turnOnAllDebug 6", "\nSTREAM_ERROR: Debug type 6 is out of range (0 to 5)"},
        {"Debug.turnOffAllDebug -1", "\nSTREAM_ERROR: Debug type -1 is out of range (0 to 5)"},
        {"Debug.turnOnDebug 99 x", "\nSTREAM_ERROR: Debug type 99 is out of range (0 to 5)"},
        {"Debug.turnOffDebug 2147483647 x", "\nSTREAM_ERROR: Debug type 2147483647 is out of range (0 to 5)"},
        {"Memory.traceAllocations 4 1", "\nSTREAM_ERROR: Allocation kind 4 is out of range (0 to 3)"},
        {"Memory.traceAllocations -7 1", "\nSTREAM_ERROR: Allocation kind -7 is out of range (0 to 3)"},
    };
    for (const auto& c : cases) {
        // Emptied for each row, because the whole text is compared with one message.
        out.str("");
        // The refusal shows on the channel alone; the command's own result stays empty.
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(out.str(), c.message) << c.line;
    }
}

}  // namespace

// Lines per second through executeLine, against a baseline that only splits the same text into
// lines and words. Each benchmark reports lines/s; the "ratio" counter of a console benchmark is
// its time per line over the baseline's.
#include <benchmark/benchmark.h>

#include <list>
#include <sstream>
#include <string>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/OldConsole.h"
#include "../../BaselineRatioReporter.h"
#include "../../BenchScriptFolder.h"

using namespace vosk::zarn;

namespace {

// Defined ahead of the commands below, because each of them takes this list in its constructor and
// statics of one source file are constructed in order.
std::list<ConsoleObject*> gList;
// Supplies the object name and access for the commands constructed after it, which is why the
// scripts call them as Bench.noop and so on. It has to stay above them.
SetConsoleClassDefaults sDefaults("Bench", c_fullAccess);
// The body is empty, so the time measured is that of reading the line, finding the command and
// converting an int, a float and a string.
ConsoleMethod<void(int, float, const std::string&)> sNoop(gList, "noop", [](int, float, const std::string&) {});
// Stand-ins for the content scripts' template commands: a create and a few property setters.
ConsoleMethod<void(const std::string&, const std::string&)> sCreate(gList, "create",
                                                                    [](const std::string&, const std::string&) {});
ConsoleMethod<void(float)> sSetMass(gList, "setMass", [](float) {});
ConsoleMethod<void(const std::string&)> sSetGeometry(gList, "geometry", [](const std::string&) {});
ConsoleMethod<void(int, int)> sAddChild(gList, "addChild", [](int, int) {});

// Shared by every text and script here: reportLines assumes this many lines per iteration, so a
// text of another length would falsify the rate.
constexpr int kLines = 100000;

std::string makeText(const std::string& line) {
    std::string text;
    // Room for each line and its newline, so the text grows without reallocation: 23 * 100,000 =
    // 2,300,000 bytes for the noop line.
    text.reserve(kLines * (line.size() + 1));
    for (int i = 0; i < kLines; ++i) text += line + "\n";
    return text;
}

const std::string& commandText() {
    static const std::string text = makeText("Bench.noop 12 3.5 word");
    return text;
}
// The three names are variables that runConsole defines as 12, 3.5 and word. After substitution
// the command equals that of commandText, so the difference between the two benchmarks is the cost
// of substitution.
const std::string& substitutionText() {
    static const std::string text = makeText("Bench.noop v_first v_second v_third");
    return text;
}

// The baselines' work: the text split into lines and the lines into words.
size_t countWords(const std::string& text) {
    std::istringstream lines(text);
    std::string line, word;
    size_t words = 0;
    while (std::getline(lines, line)) {
        // A fresh stream for each line keeps words from running across line ends.
        std::istringstream in(line);
        while (in >> word) ++words;
    }
    return words;
}

// Every benchmark goes through kLines lines an iteration.
void reportLines(benchmark::State& state) {
    // Call this after the timing loop, when the iteration count is final; the library divides the
    // total by the time.
    state.counters["lines/s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void registerBenchCommands() {
    // The library may call a benchmark function several times, and several of them come here; the
    // static makes the registration happen once per process.
    static bool registered = mainConsoleObjects.registerConsoleObjects(gList);
    (void)registered;
}

void splitOnly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(countWords(text));
    reportLines(state);
}

void BM_Baseline_SplitWords(benchmark::State& state) { splitOnly(state, commandText()); }

// The console and its variables are set up outside the timed loop. Each iteration then passes the
// whole text of 100,000 lines in a single call.
void runConsole(benchmark::State& state, const std::string& text) {
    registerBenchCommands();
    io::OldConsole console;
    console.addVariable("v_first", "12");
    console.addVariable("v_second", "3.5");
    console.addVariable("v_third", "word");
    // Fillers bring the table to 53 variables, so that a lookup does not search just the three in
    // use.
    for (int i = 0; i < 50; ++i) console.addVariable("v_filler" + std::to_string(i), "x");
    for (auto _ : state) {
        std::string result;
        console.executeLine(text, result, false, false, false, false, false);
    }
    reportLines(state);
}

void BM_ExecuteLine_ThreeArgumentCommand(benchmark::State& state) { runConsole(state, commandText()); }
void BM_ExecuteLine_SubstitutedArguments(benchmark::State& state) { runConsole(state, substitutionText()); }

// ---- Script files ---------------------------------------------------------------------------

// A folder with the generated scripts, served by the file manager on the local disk.
class ScriptFolder {
public:
    // Writes both scripts. The streams close when the constructor ends, so the files are complete
    // before a benchmark opens them.
    ScriptFolder() {
        std::ofstream templates(path("templates.con"));
        // Repeated in turn, 20,000 times each. v_arg1 stands for the first argument that
        // BM_Run_TemplateScript passes to run.
        const char* lines[] = {"Bench.create SimpleObject v_arg1", "Bench.setMass 12.5", "Bench.geometry some_mesh",
                               "Bench.addChild 3 4", "rem a comment line"};
        for (int i = 0; i < kLines; ++i) templates << lines[i % 5] << "\n";
        // 100 runs of a 1000-line body: 100,000 body lines.
        std::ofstream loop(path("loop.con"));
        loop << "var v_i = 0\nwhile v_i < 100\n";
        // 999 of these and the line with next make the body of 1000. That last line moves v_i from
        // 0 up to 100; without it the loop would not end.
        for (int i = 0; i < 999; ++i) loop << "Bench.setMass v_i\n";
        loop << "Bench.next v_i -> v_i\nendWhile\n";
    }
    std::string path(const char* name) const { return mFolder.path(name); }

private:
    BenchScriptFolder mFolder{"console-bench"};
};

ScriptFolder& scripts() {
    // Built on first use, which each caller does before its timed loop, so writing the files is
    // not measured.
    static ScriptFolder folder;
    return folder;
}

// A file that cannot be opened gives an empty string, not an error, and the baseline would then
// count no words.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void BM_Baseline_ReadAndSplitScript(benchmark::State& state) {
    const std::string name = scripts().path("templates.con");
    // The file is read again in each iteration because the console's run is also given a file
    // name, not a text.
    for (auto _ : state) benchmark::DoNotOptimize(countWords(readAll(name)));
    reportLines(state);
}

void BM_Run_TemplateScript(benchmark::State& state) {
    registerBenchCommands();
    const std::string name = scripts().path("templates.con");
    io::OldConsole console;
    for (auto _ : state) {
        std::string result;
        console.run(name, "Bench_Object", "", "", "", "", "", "", "", result);
    }
    reportLines(state);
}

void BM_Run_LoopScript(benchmark::State& state) {
    registerBenchCommands();
    const std::string name = scripts().path("loop.con");
    io::OldConsole console;
    // The loop counts with a command.
    static std::list<ConsoleObject*> counter;
    // States its object name and access itself instead of relying on sDefaults, as it is
    // constructed only when this function first runs. It must exist before the list is registered
    // below.
    static ConsoleMethod<int(int)> sNext(counter, "next", [](int i) { return i + 1; },
                                         {.objectName = "Bench", .access = c_fullAccess});
    static bool counterRegistered = mainConsoleObjects.registerConsoleObjects(counter);
    (void)counterRegistered;
    for (auto _ : state) {
        std::string result;
        // No arguments are needed. The script sets v_i back to 0 at its start, so one console can
        // run it again and again.
        console.run(name, "", "", "", "", "", "", "", "", result);
    }
    reportLines(state);
}

}  // namespace

// Each baseline is registered ahead of the console benchmarks that work on the same kind of input.
BENCHMARK(BM_Baseline_ReadAndSplitScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run_TemplateScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run_LoopScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_SplitWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecuteLine_ThreeArgumentCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecuteLine_SubstitutedArguments)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }

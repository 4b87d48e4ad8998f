// Lines per second through executeLine, against a baseline that only splits the same text into
// lines and words. Each benchmark reports lines/s; the "ratio" counter of a console benchmark is
// its time per line over the baseline's.
#include <benchmark/benchmark.h>

#include <list>
#include <sstream>
#include <string>

#include "engine/console/ConsoleBinding.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;

namespace {

std::list<ConsoleObject*> gList;
SetConsoleClassDefaults sDefaults("Bench", c_fullAccess);
ConsoleMethod<void(int, float, const std::string&)> sNoop(gList, "noop", [](int, float, const std::string&) {});

constexpr int kLines = 100000;

std::string makeText(const std::string& line) {
    std::string text;
    text.reserve(kLines * (line.size() + 1));
    for (int i = 0; i < kLines; ++i) text += line + "\n";
    return text;
}

const std::string& commandText() {
    static const std::string text = makeText("Bench.noop 12 3.5 word");
    return text;
}
const std::string& substitutionText() {
    static const std::string text = makeText("Bench.noop v_first v_second v_third");
    return text;
}

double gBaselineSecondsPerLine = 0;

void splitOnly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        std::istringstream lines(text);
        std::string line, word;
        size_t words = 0;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            while (in >> word) ++words;
        }
        benchmark::DoNotOptimize(words);
    }
    state.counters["lines/s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Baseline_SplitWords(benchmark::State& state) {
    splitOnly(state, commandText());
}

void runConsole(benchmark::State& state, const std::string& text) {
    static bool registered = mainConsoleObjects.registerConsoleObjects(gList);
    (void)registered;
    io::OldConsole console;
    console.addVariable("v_first", "12");
    console.addVariable("v_second", "3.5");
    console.addVariable("v_third", "word");
    for (int i = 0; i < 50; ++i) console.addVariable("v_filler" + std::to_string(i), "x");
    for (auto _ : state) {
        std::string result;
        console.executeLine(text, result, false, false, false, false, false);
    }
    state.counters["lines/s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ExecuteLine_ThreeArgumentCommand(benchmark::State& state) { runConsole(state, commandText()); }
void BM_ExecuteLine_SubstitutedArguments(benchmark::State& state) { runConsole(state, substitutionText()); }

}  // namespace

BENCHMARK(BM_Baseline_SplitWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecuteLine_ThreeArgumentCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecuteLine_SubstitutedArguments)->Unit(benchmark::kMillisecond);

// Prints each console benchmark's time relative to the baseline after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            double perIteration = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("Baseline") != std::string::npos)
                mBaseline = perIteration;
            else if (mBaseline > 0)
                GetOutputStream() << "  ratio to baseline: " << perIteration / mBaseline << "\n";
        }
    }

private:
    double mBaseline = 0;
};

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The sample's AI configuration scripts run on a fresh AI module: the settings and behaviours of
// the co-operative start, the objects' AI templates and the tiny level's co-operative lines with
// the scripts they run (areas, strategies, the bot manager's tuning, bot scripts), the path maps'
// loading left out. The baseline runs the same lines against bindings that do nothing, registered
// with the same kinds, counts and type names under object names of their own, each reading its
// arguments as the AI's command of its name does (the same parsers by the same type names) and
// calling nothing: both sides pay the same console and argument work, and the ratio is the cost
// of the AI's own operations on the lines beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AIModule.h"
#include "AIScripting/IAIScriptManager.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../BaselineRatioReporter.h"
#include "../BenchSmoke.h"
#include "../CommandTwin.h"
#include "../FastestRunReporter.h"

namespace fs = std::filesystem;
using namespace vosk;

namespace {

const fs::path kSample = fs::path(KORRIN_SOURCE_DIR) / "sample";

// The console objects whose lines are the AI's, as the scripts spell them.
bool isAILine(const std::string& line) {
    static const char* const kObjects[] = {"aiSettings",      "aiStrategy",     "AI",          "AIBotManager",
                                           "AIStrategicArea", "AILandingZone",  "AITemplate",  "AITemplatePlugIn",
                                           "AIRadio",         "weaponTemplate", "kitTemplate", "aiScript"};
    const size_t dot = line.find('.');
    if (dot == std::string::npos) return false;
    const std::string object = line.substr(0, dot);
    return std::any_of(std::begin(kObjects), std::end(kObjects), [&](const char* name) { return object == name; });
}

// The AI's lines of a script, with the scripts it runs taken in where they are run.
void addLines(const fs::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("run ", 0) == 0) {
            addLines(file.parent_path() / line.substr(4), lines);
            continue;
        }
        // The path maps are read from files: no part of the configuration.
        if (line.rfind("AI.loadMaps", 0) == 0 || (line.rfind("AI.create", 0) == 0 && line != "AI.createSAI")) continue;
        if (isAILine(line)) lines.push_back(line);
    }
}

const std::vector<std::string>& sampleLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all;
        addLines(kSample / "korrin/Game/AIDefault.con", all);
        addLines(kSample / "korrin/Game/AIBehaviours.con", all);
        std::vector<fs::path> templates;
        for (const auto& entry : fs::recursive_directory_iterator(kSample / "objects"))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "ai")
                templates.push_back(entry.path());
        std::sort(templates.begin(), templates.end());
        for (const fs::path& file : templates) addLines(file, all);
        addLines(kSample / "korrin/levels/Tiny/coop.con", all);
        return all;
    }();
    return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& prefix) {
    std::string text;
    for (const std::string& line : lines) text += prefix + line + "\n";
    return text;
}

// A binding that does nothing, with the names, kind, access, counts and type names of one of the
// AI's, under the object name "nil" + the AI's: it reads each argument with the AI's command's own
// parser and calls no operation.
class NothingBinding final : public CommandTwin {
public:
    NothingBinding(zarn::ConsoleObjectBaseImpl& like, const char* objectName)
        : CommandTwin(like, objectName), mLike(like) {}
    void setArgFromString(int index, const std::string& text) override { mLike.setArgFromString(index, text); }

private:
    zarn::ConsoleObjectBaseImpl& mLike;
};

// The AI's commands and their do-nothing twins, registered once.
void registerCommands() {
    static const bool registered = [] {
        static std::deque<std::string> names;
        static std::deque<NothingBinding> nothing;
        static std::list<zarn::ConsoleObject*> twins;
        for (zarn::ConsoleObject* record : qv::ai::aiConsoleObjects()) {
            names.push_back(std::string("nil") + record->getObjectName());
            nothing.emplace_back(dynamic_cast<zarn::ConsoleObjectBaseImpl&>(*record), names.back().c_str());
            twins.push_back(&nothing.back());
        }
        zarn::mainConsoleObjects.registerConsoleObjects(qv::ai::aiConsoleObjects());
        zarn::mainConsoleObjects.registerConsoleObjects(twins);
        return true;
    }();
    (void)registered;
}

// A fresh AI module; the bot scripts' service, which outlives the AI, goes too.
void freshAI() {
    qv::ai::Module::reset();
    delete qv::ai::IAIScriptManager::m_instance;
}

void reportLines(benchmark::State& state) {
    state.counters["lines/s"] =
        benchmark::Counter(double(sampleLines().size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void runLines(benchmark::State& state, const std::string& text, bool fresh) {
    registerCommands();
    zarn::io::OldConsole console;
    console.setEchoErrors(false);
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) freshAI();
        state.ResumeTiming();
        std::string result;
        console.executeLine(text, result, false, false, false, false, false);
        benchmark::DoNotOptimize(result);
    }
    reportLines(state);
}

void BM_Baseline_SampleAILinesOnBindingsThatDoNothing(benchmark::State& state) {
    static const std::string text = joined(sampleLines(), "nil");
    runLines(state, text, true);
}

void BM_SampleAILinesOnAFreshAI(benchmark::State& state) {
    static const std::string text = joined(sampleLines(), "");
    runLines(state, text, true);
}

// Every line of the sample reaches a command of the AI that takes it: none is unknown, refused for
// its count or access, or given a text its type refuses; and there are lines to time.
bool everyLineIsTaken() {
    registerCommands();
    freshAI();
    zarn::io::OldConsole console;
    console.setEchoErrors(false);
    std::ostringstream channels;
    std::ostream* previous = &zarn::channelStream();
    zarn::setChannelStream(&channels);
    bool taken = !sampleLines().empty();
    for (const std::string& line : sampleLines()) {
        std::string result;
        console.executeLine(line + "\n", result, false, false, false, false, false);
        for (const char* refusal :
             {"Unknown object or method!", "Method is not active!", "Unauthorised method!", "Too few arguments",
              "Too many arguments", "Property is only", "Properties only takes one argument!"})
            if (result.find(refusal) != std::string::npos) {
                fprintf(stderr, "refused: %s: %s\n", line.c_str(), result.c_str());
                taken = false;
            }
    }
    zarn::setChannelStream(previous);
    if (channels.str().find(" is not a valid ") != std::string::npos) {
        fprintf(stderr, "a text refused by its type:\n%s\n", channels.str().c_str());
        taken = false;
    }
    fprintf(stderr, "%zu lines of the sample's AI scripts\n", sampleLines().size());
    return taken;
}

// Both sides are registered several times in turn and compared by their fastest runs, so that a
// busy machine's slow moments weigh less than the few milliseconds a run takes.
const int kRounds = benchSize(7, 1);

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    for (int round = 0; round < kRounds; ++round) {
        benchmark::RegisterBenchmark("BM_Baseline_SampleAILinesOnBindingsThatDoNothing",
                                     BM_Baseline_SampleAILinesOnBindingsThatDoNothing)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SampleAILinesOnAFreshAI", BM_SampleAILinesOnAFreshAI)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !everyLineIsTaken()) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double nothing = reporter.fastest("BM_Baseline_SampleAILinesOnBindingsThatDoNothing");
    const double ai = reporter.fastest("BM_SampleAILinesOnAFreshAI");
    if (nothing > 0) {
        const double lines = double(sampleLines().size());
        std::printf(
            "the sample's %.0f AI lines: %.0f lines/s on a fresh AI against %.0f on bindings that do nothing, "
            "ratio %.2f (goal at most 1.5)\n",
            lines, lines / ai, lines / nothing, ai / nothing);
    }
    return 0;
}

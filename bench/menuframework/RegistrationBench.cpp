// A menu system's start-up registrations, as the server's pages make them: 300 data objects under
// 30 directories, each found again by its path, and the system shut down, against a
// std::map<std::string, void*> of the same paths holding the same objects, in the same run.
// Prints the menu system's time divided by the map's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "menuframework/Data.h"
#include "menuframework/System.h"
#include "../BaselineRatioReporter.h"

using namespace vosk::mosk;

namespace {

constexpr int kObjects = 300;
constexpr int kDirectories = 30;

struct Entry {
    std::string directory, name, path;
};

const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> out;
        for (int i = 0; i < kObjects; ++i) {
            char directory[64];
            char name[32];
            std::snprintf(directory, sizeof directory, "Options/Page%d/Group%d", i % kDirectories / 3,
                          i % kDirectories);
            std::snprintf(name, sizeof name, "Value%d", i);
            out.push_back({directory, name, std::string(directory) + "/" + name});
        }
        return out;
    }();
    return all;
}

void BM_Baseline_StdMapRegistration(benchmark::State& state) {
    for (auto _ : state) {
        std::map<std::string, void*> names;
        for (const Entry& e : entries()) names.emplace(e.path, new IntData(0, e.name.c_str()));
        int found = 0;
        for (const Entry& e : entries()) found += names.find(e.path) != names.end();
        benchmark::DoNotOptimize(found);
        for (auto& [path, object] : names) delete static_cast<IntData*>(object);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_MenuSystemRegistration(benchmark::State& state) {
    for (auto _ : state) {
        System system(800, 600);
        system.init();
        for (const Entry& e : entries()) system.registerData(new IntData(0, e.name.c_str()), e.directory.c_str());
        int found = 0;
        for (const Entry& e : entries()) found += system.findNamedObject(e.path.c_str()) != nullptr;
        benchmark::DoNotOptimize(found);
        system.exit();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// Both sides find every path.
bool answersAgree() {
    System system(800, 600);
    system.init();
    for (const Entry& e : entries()) system.registerData(new IntData(0, e.name.c_str()), e.directory.c_str());
    int found = 0;
    for (const Entry& e : entries()) found += system.findNamedObject(e.path.c_str()) != nullptr;
    system.exit();
    if (found != kObjects) std::fprintf(stderr, "the menu system found %d of %d paths\n", found, kObjects);
    return found == kObjects;
}

}  // namespace

BENCHMARK(BM_Baseline_StdMapRegistration);
BENCHMARK(BM_MenuSystemRegistration);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }

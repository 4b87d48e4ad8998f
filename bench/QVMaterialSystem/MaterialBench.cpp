// The lookups of every collision, projectile hit and explosion victim: the damage modifier and the
// effect template of a pair of materials, beside the plain baseline of two std::map finds per pair.
// Every allocation is counted: the lookup path must make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <ostream>
#include <vector>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "Engine/Core/Debug.h"
#include "QVMaterialSystem/Module/MaterialManager.h"

namespace {

using vosk::zarn::world::IID_IMaterialManager;
using vosk::zarn::world::IMaterialManager;
using vosk::zarn::world::MaterialManager;

constexpr uint32_t kMaterials = 96;  // indices 0, 3, 6, ...; every other index falls back to 0
// The baseline keys a group pair as att * 1000 + def, which stays unique while this is at most
// 1000. BM_TwoMapFindsBaseline repeats the value as a literal 12, so change both together.
constexpr uint32_t kGroups = 12;
constexpr int kPairs = 4096;

// Builds the material manager and the baseline's maps once, and both benchmarks walk the same
// pairs.
struct Table {
    Table() {
        manager = static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
        for (uint32_t i = 0; i < kMaterials; ++i) {
            manager->setMaterial(i * 3);
            manager->getMaterialPtr()->attGroup = int32_t(i % kGroups);
            // Since 7 and 12 share no factor, the defence groups spread evenly: i = 5 gives index
            // 15, attack group 5 and defence group 35 % 12 = 11.
            manager->getMaterialPtr()->defGroup = int32_t((i * 7) % kGroups);
        }
        for (uint32_t att = 0; att < kGroups; ++att)
            for (uint32_t def = 0; def < kGroups; def += 2) {
                auto* cell = manager->getCreateCell(att, def);
                cell->damageMod = float(att + def) * 0.125f;
                for (float key : {0.25f, 0.5f, 0.75f, 1.0f}) cell->effectTemplates.emplace(key, nullptr);
                // Attack group 3 and defence group 4 give key 3004 and modifier 0.875.
                baselineMods[att * 1000 + def] = cell->damageMod;
            }
        // A fixed seed repeats the same pairs in every run; the unsigned arithmetic wraps by
        // definition.
        uint32_t seed = 12345;
        for (int i = 0; i < kPairs; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The shift drops the low bits, which repeat quickly in such a generator. Indices run
            // from 0 to 383, past the last material at 285.
            const uint32_t a = (seed >> 8) % (kMaterials * 4);
            seed = seed * 1103515245u + 12345u;
            const uint32_t b = (seed >> 8) % (kMaterials * 4);
            pairs.push_back({a, b, float((seed >> 4) % 100) / 100.0f});
        }
        for (uint32_t i = 0; i < kMaterials * 4; ++i) baselineGroups[i] = i % kGroups;
    }
    ~Table() { manager->release(); }
    struct Pair {
        uint32_t attacker, defender;
        float x;
    };
    IMaterialManager* manager = nullptr;
    std::vector<Pair> pairs;
    std::map<uint32_t, uint32_t> baselineGroups;
    std::map<uint32_t, float> baselineMods;
};

Table* gTable = nullptr;

void BM_TwoMapFindsBaseline(benchmark::State& state) {
    float sum = 0.0f;
    for (auto _ : state) {
        for (const Table::Pair& p : gTable->pairs) {
            auto a = gTable->baselineGroups.find(p.attacker);
            // Attacker 15 and defender 16 give 3 * 1000 + 4 = 3004, a hit; defender 17 gives 3005,
            // which has no entry and adds nothing.
            auto b = gTable->baselineMods.find(a != gTable->baselineGroups.end() ? a->second * 1000 + p.defender % 12
                                                                                 : p.defender);
            if (b != gTable->baselineMods.end()) sum += b->second;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["pairs/s"] = benchmark::Counter(double(state.iterations()) * kPairs, benchmark::Counter::kIsRate);
}

void BM_DamageModAndEffectTemplate(benchmark::State& state) {
    float sum = 0.0f;
    uintptr_t effects = 0;
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        for (const Table::Pair& p : gTable->pairs) {
            sum += gTable->manager->getDamageMod(p.attacker, p.defender);
            // Summing the pointers as integers uses each result without dereferencing it.
            effects += reinterpret_cast<uintptr_t>(gTable->manager->getEffectTemplate(p.attacker, p.defender, p.x));
        }
    }
    // Read before the counters below are filled, because inserting into that map allocates too.
    const uint64_t made = gAllocations.load() - before;
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(effects);
    state.counters["pairs/s"] = benchmark::Counter(double(state.iterations()) * kPairs, benchmark::Counter::kIsRate);
    state.counters["allocations"] = double(made);
    if (made != 0) state.SkipWithError("the lookups allocated");
}

BENCHMARK(BM_TwoMapFindsBaseline)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_DamageModAndEffectTemplate)->MinTime(0.5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    // Declared after quiet, so the channels stay quiet through both its construction and its
    // destruction.
    Table table;
    gTable = &table;
    const int status = runBenchmarksWithRatios(argc, argv);
    gTable = nullptr;
    return status;
}

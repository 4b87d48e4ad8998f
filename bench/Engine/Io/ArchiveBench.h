#pragma once
// What the archive read benchmarks share: the entries they pack, the file module, the timing of
// whole-archive reads against a baseline in the same run, and the program's main.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"

namespace korrin_bench {

constexpr int kEntries = 48;
constexpr uint32_t kEntrySize = 256 * 1024;

// The name of entry e inside the archive.
inline std::string entryName(int e) { return "content/entry" + std::to_string(e) + ".bin"; }

// Fills kEntrySize bytes with entry e's content: one run of noise in every four runs of 16
// bytes, the rest slowly changing values. `x` carries the noise from one entry to the next.
template <class Byte>
void fillEntry(Byte* data, int e, uint32_t& x) {
    for (uint32_t i = 0; i < kEntrySize; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = (i / 16) % 4 == 0 ? static_cast<Byte>(x >> 24) : static_cast<Byte>(i / 64 + e);
    }
}

// A new folder under /tmp whose name starts with `prefix`, removed with everything in it when
// the program ends.
inline std::string temporaryFolder(const std::string& prefix) {
    struct Folders {
        std::vector<std::string> paths;
        ~Folders() {
            std::error_code ec;
            for (const std::string& p : paths) std::filesystem::remove_all(p, ec);
        }
    };
    static Folders folders;
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folders.paths.push_back(pattern);
    return pattern;
}

// What every archive fixture holds: the archive's path, the file system and handler that open it,
// the names of its entries and their total size.
template <class Handler>
struct ArchiveFixture {
    std::string path;
    vosk::zarn::io::UnixFileSystem* fs = new vosk::zarn::io::UnixFileSystem();
    Handler* handler = new Handler();
    std::vector<std::string> names;
    uint64_t totalBytes = 0;

    // The archive opened for reading; the caller releases it.
    template <class Archive>
    Archive* openArchive() {
        return static_cast<Archive*>(handler->open(path, fs, false));
    }
};

// The benchmark's one fixture, made on first use and kept to the end of the program.
template <class Fixture>
Fixture& theFixture() {
    static Fixture* f = new Fixture();
    return *f;
}

inline void registerFileModule() {
    auto* module = new vosk::zarn::io::FileModule();
    vosk::zarn::classManager->registerServer(module);
    module->release();
}

// Runs `read` in every iteration and reports `bytes` processed per iteration.
inline void benchRead(benchmark::State& state, uint64_t (*read)(), uint64_t bytes) {
    for (auto _ : state) benchmark::DoNotOptimize(read());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Runs the steps one after another in every iteration; the seconds of each step's fastest pass.
// Other work on a shared machine only ever adds time, so the fastest pass is the steadiest figure.
template <size_t N>
std::array<double, N> timeInTurn(benchmark::State& state, const std::array<uint64_t (*)(), N>& steps) {
    std::array<double, N> seconds;
    seconds.fill(1e300);
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (size_t i = 0; i < N; ++i) {
            auto start = clock::now();
            benchmark::DoNotOptimize(steps[i]());
            seconds[i] = std::min(seconds[i], std::chrono::duration<double>(clock::now() - start).count());
        }
    }
    return seconds;
}

// Builds the fixture before anything is timed, then runs the benchmarks.
inline int runBenchmarks(int argc, char** argv, void (*prepare)()) {
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace korrin_bench

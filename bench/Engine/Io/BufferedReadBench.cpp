// Reading a file in small pieces through the buffered stream, against plain read() calls of the
// same size on the same file. Both run in the same process; the ratio is printed per chunk size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

constexpr size_t kFileSize = 4u << 20;

const std::string& testFile() {
    static std::string path = [] {
        char tmpl[] = "/tmp/korrin-bench-XXXXXX";
        int fd = mkstemp(tmpl);
        std::vector<char> data(kFileSize);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
        if (write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) std::abort();
        close(fd);
        auto* module = new FileModule();
        classManager->registerServer(module);
        module->release();
        return std::string(tmpl);
    }();
    return path;
}

uint64_t readBuffered(uint32_t chunk) {
    static UnixFileSystem* fs = new UnixFileSystem();
    IStream* s = fs->open(testFile(), Open, Read, 0);
    std::vector<char> buf(chunk);
    uint64_t total = 0;
    uint32_t n;
    while ((n = s->read(buf.data(), chunk)) > 0) total += n;
    s->release();
    return total;
}

uint64_t readPlain(uint32_t chunk) {
    int fd = open(testFile().c_str(), O_RDONLY);
    std::vector<char> buf(chunk);
    uint64_t total = 0;
    ssize_t n;
    while ((n = read(fd, buf.data(), chunk)) > 0) total += static_cast<uint64_t>(n);
    close(fd);
    return total;
}

void BM_Buffered(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readBuffered(static_cast<uint32_t>(state.range(0))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readPlain(static_cast<uint32_t>(state.range(0))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// Both readers in every iteration; the counter "plain/buffered" is the speed-up of the buffer.
void BM_Ratio(benchmark::State& state) {
    uint32_t chunk = static_cast<uint32_t>(state.range(0));
    double plain = 0, buffered = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readBuffered(chunk));
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readPlain(chunk));
        auto t2 = std::chrono::steady_clock::now();
        buffered += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["plain/buffered"] = plain / buffered;
    std::printf("chunk %u bytes: plain read() %.3f s, buffered %.3f s, ratio plain/buffered %.2f\n", chunk, plain,
                buffered, plain / buffered);
}

BENCHMARK(BM_Buffered)->Arg(8)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(8)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Arg(8)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Reading every entry of a large LZO archive through the archive's streams, against calling
// lzo1x_decompress_safe directly on the same compressed blocks held in memory, and against
// memcpy of the same number of bytes. All three run in the same process; ratios are printed.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/IoFile/UnixFileSystem.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

constexpr int kEntries = 48;
constexpr uint32_t kEntrySize = 256 * 1024;

struct Fixture {
    std::string path;
    UnixFileSystem* fs = new UnixFileSystem();
    FlatArchiveHandler* handler = new FlatArchiveHandler();
    std::vector<std::string> names;
    struct Block {
        std::vector<uint8_t> packed;
        uint32_t size;
    };
    std::vector<Block> blocks;  // every compressed block of every entry, in memory
    uint64_t totalBytes = 0;

    Fixture() {
        auto* module = new FileModule();
        classManager->registerServer(module);
        module->release();
        char tmpl[] = "/tmp/korrin-zpk-bench-XXXXXX";
        path = std::string(mkdtemp(tmpl)) + "/big.zpk";
        auto* a = static_cast<FlatArchive*>(handler->open(path, fs, true));
        a->setCompression(FACLZO);
        std::vector<uint8_t> data(kEntrySize);
        uint32_t x = 1;
        for (int e = 0; e < kEntries; ++e) {
            for (uint32_t i = 0; i < kEntrySize; ++i) {
                x = x * 1103515245u + 12345u;
                data[i] = (i / 16) % 4 == 0 ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i / 64 + e);
            }
            names.push_back("content/entry" + std::to_string(e) + ".bin");
            a->writeFile(names.back(), data.data(), kEntrySize, true);
            totalBytes += kEntrySize;
            // The same blocks, compressed the same way, kept for the direct baseline.
            std::vector<uint8_t> work(LZO1X_999_MEM_COMPRESS);
            for (uint32_t start = 0; start < kEntrySize; start += 32768) {
                uint32_t n = std::min<uint32_t>(32768, kEntrySize - start);
                std::vector<uint8_t> out(n + n / 16 + 67);
                lzo_uint outLen = out.size();
                lzo1x_999_compress(data.data() + start, n, out.data(), &outLen, work.data());
                out.resize(outLen);
                blocks.push_back({out, n});
            }
        }
        a->release();
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

uint64_t readArchive() {
    Fixture& f = fixture();
    auto* a = static_cast<FlatArchive*>(f.handler->open(f.path, f.fs, false));
    std::vector<uint8_t> buffer(kEntrySize);
    uint64_t total = 0;
    for (const std::string& name : f.names) {
        IStream* s = a->open(name, Open, Read, 0);
        total += s->read(buffer.data(), kEntrySize);
        s->release();
    }
    a->release();
    return total;
}

uint64_t decompressDirect() {
    std::vector<uint8_t> out(32772);
    uint64_t total = 0;
    for (const auto& b : fixture().blocks) {
        lzo_uint len = out.size();
        lzo1x_decompress_safe(b.packed.data(), b.packed.size(), out.data(), &len, nullptr);
        total += len;
    }
    return total;
}

uint64_t copyPlain() {
    static std::vector<uint8_t> source(kEntrySize, 7), target(kEntrySize);
    uint64_t total = 0;
    for (int e = 0; e < kEntries; ++e) {
        std::memcpy(target.data(), source.data(), kEntrySize);
        benchmark::ClobberMemory();
        total += kEntrySize;
    }
    return total;
}

void BM_ArchiveReadAll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(readArchive());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().totalBytes));
}
void BM_LzoDecompressDirect(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(decompressDirect());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().totalBytes));
}
void BM_Memcpy(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(copyPlain());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().totalBytes));
}

void BM_ArchiveRatio(benchmark::State& state) {
    double archive = 0, direct = 0, copy = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = clock::now();
        benchmark::DoNotOptimize(readArchive());
        auto t1 = clock::now();
        benchmark::DoNotOptimize(decompressDirect());
        auto t2 = clock::now();
        benchmark::DoNotOptimize(copyPlain());
        auto t3 = clock::now();
        archive += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
        copy += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["archive/lzo"] = archive / direct;
    state.counters["archive/memcpy"] = archive / copy;
    std::printf("all entries (%d x %u bytes): archive %.4f s, lzo1x_decompress_safe %.4f s, memcpy %.4f s; "
                "archive/lzo %.2f, archive/memcpy %.1f\n",
                kEntries, kEntrySize, archive, direct, copy, archive / direct, archive / copy);
}

BENCHMARK(BM_ArchiveReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzoDecompressDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    fixture();  // the archive is written before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Reading every entry of a large LZO archive through the archive's streams, against calling
// lzo1x_decompress_safe directly on the same compressed blocks held in memory, and against
// memcpy of the same number of bytes. All three run in the same process; ratios are printed.
#include <lzo/lzo1x.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ArchiveBench.h"
#include "Engine/IoFile/FlatArchive.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_bench;

namespace {

struct Fixture : ArchiveFixture<FlatArchiveHandler> {
    struct Block {
        std::vector<uint8_t> packed;
        uint32_t size;
    };
    std::vector<Block> blocks;  // every compressed block of every entry, in memory

    Fixture() {
        registerFileModule();
        path = temporaryFolder("korrin-zpk-bench") + "/big.zpk";
        auto* a = static_cast<FlatArchive*>(handler->open(path, fs, true));
        a->setCompression(FACLZO);
        std::vector<uint8_t> data(kEntrySize);
        uint32_t x = 1;
        for (int e = 0; e < kEntries; ++e) {
            fillEntry(data.data(), e, x);
            names.push_back(entryName(e));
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

Fixture& fixture() { return theFixture<Fixture>(); }

uint64_t readArchive() {
    Fixture& f = fixture();
    auto* a = f.openArchive<FlatArchive>();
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

void BM_ArchiveReadAll(benchmark::State& state) { benchRead(state, readArchive, fixture().totalBytes); }
void BM_LzoDecompressDirect(benchmark::State& state) { benchRead(state, decompressDirect, fixture().totalBytes); }
void BM_Memcpy(benchmark::State& state) { benchRead(state, copyPlain, fixture().totalBytes); }

void BM_ArchiveRatio(benchmark::State& state) {
    const auto [archive, direct, copy] = timeInTurn<3>(state, {readArchive, decompressDirect, copyPlain});
    state.counters["archive/lzo"] = archive / direct;
    state.counters["archive/memcpy"] = archive / copy;
    std::printf(
        "all entries (%d x %u bytes), fastest pass: archive %.4f s, lzo1x_decompress_safe %.4f s, "
        "memcpy %.4f s; archive/lzo %.2f, archive/memcpy %.1f\n",
        kEntries, kEntrySize, archive, direct, copy, archive / direct, archive / copy);
}

BENCHMARK(BM_ArchiveReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzoDecompressDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveRatio)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { fixture(); });
}

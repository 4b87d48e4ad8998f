// Reading every entry of a large deflated ZIP (made by Debian's zip) through the archive,
// against zlib's raw inflate called directly on the same compressed bytes held in memory.
// Both run in the same process; the ratio is printed.
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveBench.h"
#include "Engine/IoFile/ZipArchive.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using namespace korrin_bench;

namespace {

struct Fixture : ArchiveFixture<ZipArchiveHandler> {
    std::vector<std::vector<uint8_t>> packed;  // each entry's deflate data

    Fixture() {
        registerFileModule();
        std::string dir = temporaryFolder("korrin-zip-bench");
        std::vector<char> data(kEntrySize);
        uint32_t x = 1;
        for (int e = 0; e < kEntries; ++e) {
            fillEntry(data.data(), e, x);
            names.push_back(entryName(e));
            std::string file = dir + "/src/" + names.back();
            std::system(("mkdir -p " + dir + "/src/content").c_str());
            std::ofstream(file, std::ios::binary).write(data.data(), kEntrySize);
            totalBytes += kEntrySize;
        }
        path = dir + "/big.zip";
        if (std::system(("cd " + dir + "/src && zip -q -r -6 " + path + " content").c_str()) != 0) std::abort();
        auto* z = openArchive<ZipArchive>();
        for (const std::string& name : names) {
            const ZipArchive::Entry* entry = z->findEntry(name);
            uint32_t start = 0;
            z->locateData(z->getArchiveStream(), *entry, start);
            std::vector<uint8_t> bytes(entry->compressedSize());
            z->getArchiveStream()->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
            packed.push_back(std::move(bytes));
        }
        z->release();
    }
};

Fixture& fixture() { return theFixture<Fixture>(); }

uint64_t readArchive() {
    Fixture& f = fixture();
    auto* z = f.openArchive<ZipArchive>();
    uint64_t total = 0;
    for (const std::string& name : f.names) {
        IStream* s = z->open(name, Open, Read, 0);
        total += s->getAvailableBytes();
        s->release();
    }
    z->release();
    return total;
}

uint64_t inflateDirect() {
    static std::vector<uint8_t> out(kEntrySize);
    uint64_t total = 0;
    for (const auto& bytes : fixture().packed) {
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = const_cast<Bytef*>(bytes.data());
        z.avail_in = static_cast<uInt>(bytes.size());
        z.next_out = out.data();
        z.avail_out = kEntrySize;
        inflate(&z, Z_FINISH);
        total += z.total_out;
        inflateEnd(&z);
    }
    return total;
}

void BM_ZipReadAll(benchmark::State& state) { benchRead(state, readArchive, fixture().totalBytes); }
void BM_ZlibInflateDirect(benchmark::State& state) { benchRead(state, inflateDirect, fixture().totalBytes); }
void BM_ZipRatio(benchmark::State& state) {
    const auto [archive, direct] = timeInTurn<2>(state, {readArchive, inflateDirect});
    state.counters["archive/zlib"] = archive / direct;
    std::printf(
        "all entries (%d x %u bytes), fastest pass: archive %.4f s, zlib inflate %.4f s, "
        "ratio archive/zlib %.2f\n",
        kEntries, kEntrySize, archive, direct, archive / direct);
}

BENCHMARK(BM_ZipReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipRatio)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv, [] { fixture(); });
}

// The lexicon reader on a generated lexicon of 5,000 keys in two languages (500 in the smoke
// stage), each beside a baseline in the same run: loading the German column (its "found key" lines
// sent to a null stream) against reading the same file into memory and copying it (goal: at most
// 4 times the baseline), and looking up every key against a std::unordered_map of the same keys
// and texts (goal: at most 2 times). Before timing, every key must give the map's text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../BaselineRatioReporter.h"
#include "../../BenchSmoke.h"
#include "Engine/Tool/ExcelLexicon.h"

using vosk::zarn::tool::ExcelLexicon;

namespace {

struct Row {
    std::string key;
    std::u16string english, german;
};

// Keys of 6 to 24 upper-case letters, digits and underscores, all different; texts of 8 to 40
// characters, the German ones with a few letters beyond ASCII.
std::vector<Row> generateRows(size_t count) {
    std::mt19937 random(296);
    const char keyChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    const char16_t textChars[] = u"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ.,!?";
    const char16_t germanExtra[] = u"\u00e4\u00f6\u00fc\u00df";
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::unordered_map<std::string, bool> seen;
    std::vector<Row> rows;
    while (rows.size() < count) {
        Row row;
        for (int n = pick(6, 24); n > 0; --n) row.key += keyChars[pick(0, int(sizeof keyChars) - 2)];
        if (!seen.emplace(row.key, true).second) continue;
        for (int n = pick(8, 40); n > 0; --n) row.english += textChars[pick(0, int(std::size(textChars)) - 2)];
        for (int n = pick(8, 40); n > 0; --n)
            row.german += pick(0, 9) == 0 ? germanExtra[pick(0, 3)] : textChars[pick(0, int(std::size(textChars)) - 2)];
        rows.push_back(std::move(row));
    }
    return rows;
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}
void putCell(std::string& out, const std::u16string& cell) {
    for (char16_t unit : cell) out += char(unit & 0xff), out += char(unit >> 8);
    out += '\0', out += '\0';
}

// The file: row and column counts, the cells row by row, the three column sizes.
std::string lexiconFile(const std::vector<Row>& rows) {
    std::string out;
    put32(out, uint32_t(rows.size() + 1));
    put32(out, 3);
    putCell(out, u"Key");
    putCell(out, u"English");
    putCell(out, u"German");
    uint32_t sizes[3] = {};
    for (const Row& row : rows) {
        putCell(out, std::u16string(row.key.begin(), row.key.end()));
        putCell(out, row.english);
        putCell(out, row.german);
        sizes[0] += uint32_t(row.key.size() + 1);
        sizes[1] += uint32_t(2 * (row.english.size() + 1));
        sizes[2] += uint32_t(2 * (row.german.size() + 1));
    }
    for (uint32_t size : sizes) put32(out, size);
    return out;
}

struct Scene {
    std::vector<Row> rows = generateRows(benchSize<size_t>(5000, 500));
    std::string path =
        (std::filesystem::temp_directory_path() / ("korrin-lexicon-bench-" + std::to_string(getpid()))).string();
    std::unordered_map<std::string, std::u16string> map;
    ExcelLexicon* lexicon = new ExcelLexicon();
    std::u16string text;

    Scene() {
        std::ofstream(path, std::ios::binary) << lexiconFile(rows);
        for (const Row& row : rows) map.emplace(row.key, row.german);
    }
    ~Scene() {
        lexicon->release();
        std::filesystem::remove(path);
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Into fresh memory each time, as a load reads the file and fills a block of its own.
void BM_Baseline_ReadAndCopyFile(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        FILE* file = std::fopen(s.path.c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        std::vector<uint8_t> read(size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        benchmark::DoNotOptimize(std::fread(read.data(), 1, read.size(), file));
        std::fclose(file);
        std::unique_ptr<uint8_t[]> copy(new uint8_t[read.size()]);
        std::memcpy(copy.get(), read.data(), read.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
}

void BM_LoadLexicon(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) benchmark::DoNotOptimize(s.lexicon->load(s.path, "German"));
}

void BM_Baseline_UnorderedMapLookups(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        for (const Row& row : s.rows) {
            auto it = s.map.find(row.key);
            if (it != s.map.end()) s.text = it->second;
            benchmark::DoNotOptimize(s.text.data());
        }
    state.SetItemsProcessed(int64_t(state.iterations() * s.rows.size()));
}

void BM_LexiconLookups(benchmark::State& state) {
    Scene& s = scene();
    s.lexicon->load(s.path, "German");
    for (auto _ : state)
        for (const Row& row : s.rows) {
            benchmark::DoNotOptimize(s.lexicon->getString(row.key, s.text));
            benchmark::DoNotOptimize(s.text.data());
        }
    state.SetItemsProcessed(int64_t(state.iterations() * s.rows.size()));
}

bool textsAgree() {
    Scene& s = scene();
    if (!s.lexicon->load(s.path, "German")) {
        std::printf("the generated lexicon does not load\n");
        return false;
    }
    size_t differing = 0;
    for (const Row& row : s.rows) {
        std::u16string text;
        std::string lower = row.key;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!s.lexicon->getString(lower, text) || text != s.map.at(row.key)) ++differing;
    }
    std::printf("%zu keys, %ju bytes: %zu texts differ from the map's\n", s.rows.size(),
                uintmax_t(std::filesystem::file_size(s.path)), differing);
    return differing == 0;
}

}  // namespace

BENCHMARK(BM_Baseline_ReadAndCopyFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLexicon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_UnorderedMapLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LexiconLookups)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, textsAgree); }

// The menu's lexicon reader loading a generated lexicon of 2,000 keys in three languages (200 in
// the smoke stage), its "found key" lines sent to /dev/null, beside reading the same file into
// memory with fread in the same run. Goal: at most 20 times the baseline. Before timing, every
// key must give its text in the loaded language.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "../BenchSmoke.h"
#include "QvMenu/ExcelLexicon.h"

namespace {

constexpr int kLanguages = 3;
const char16_t* const kLanguageNames[kLanguages] = {u"English", u"German", u"French"};

struct Entry {
    std::string key;
    std::u16string texts[kLanguages];
};

// Distinct keys of 6 to 24 characters; texts of 8 to 40, a few of them beyond ASCII.
std::vector<Entry> makeEntries(size_t count) {
    std::mt19937 random(271);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::string keyChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
    const std::u16string textChars = u"abcdefghijklmnopqrstuvwxyz ,.!\u00e9\u00e4\u00f6";
    std::set<std::string> keys;
    std::vector<Entry> entries;
    while (entries.size() < count) {
        Entry entry;
        for (int n = pick(6, 24); n > 0; --n) entry.key += keyChars[size_t(pick(0, int(keyChars.size()) - 1))];
        if (!keys.insert(entry.key).second) continue;
        for (std::u16string& text : entry.texts)
            for (int n = pick(8, 40); n > 0; --n) text += textChars[size_t(pick(0, int(textChars.size()) - 1))];
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The file: counts, cells row by row (each unit little-endian, a 0 unit after each), column sizes.
std::string fileOf(const std::vector<Entry>& entries) {
    std::string out;
    auto word = [&](uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(char((v >> shift) & 0xff));
    };
    auto cell = [&](const std::u16string& units) {
        for (char16_t u : units) out.push_back(char(u & 0xff)), out.push_back(char(u >> 8));
        out.append(2, '\0');
    };
    word(uint32_t(entries.size() + 1));
    word(kLanguages + 1);
    cell(u"Key");
    for (const char16_t* name : kLanguageNames) cell(name);
    uint32_t sizes[kLanguages + 1] = {};
    for (const Entry& entry : entries) {
        cell(std::u16string(entry.key.begin(), entry.key.end()));
        sizes[0] += uint32_t(entry.key.size() + 1);
        for (int l = 0; l < kLanguages; ++l) {
            cell(entry.texts[l]);
            sizes[l + 1] += uint32_t(2 * (entry.texts[l].size() + 1));
        }
    }
    for (uint32_t size : sizes) word(size);
    return out;
}

struct Scene {
    std::vector<Entry> entries = makeEntries(benchSize<size_t>(2000, 200));
    std::string path =
        (std::filesystem::temp_directory_path() / ("korrin-menu-lexicon-bench-" + std::to_string(getpid()))).string();
    vosk::mosk::ExcelLexicon lexicon;

    Scene() { std::ofstream(path, std::ios::binary) << fileOf(entries); }
    ~Scene() { std::filesystem::remove(path); }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Standard output goes to /dev/null while it lives.
class StdoutToNull {
public:
    StdoutToNull() : mSaved(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO), close(null);
    }
    ~StdoutToNull() {
        std::fflush(stdout);
        if (mSaved >= 0) dup2(mSaved, STDOUT_FILENO), close(mSaved);
    }
    StdoutToNull(const StdoutToNull&) = delete;
    StdoutToNull& operator=(const StdoutToNull&) = delete;

private:
    int mSaved;
};

void BM_Baseline_FreadFile(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        FILE* file = std::fopen(s.path.c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        std::vector<uint8_t> bytes(size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        benchmark::ClobberMemory();
    }
}

void BM_MenuLexiconLoad(benchmark::State& state) {
    Scene& s = scene();
    StdoutToNull quiet;
    for (auto _ : state) benchmark::DoNotOptimize(s.lexicon.load(s.path, "French"));
}

bool textsAgree() {
    Scene& s = scene();
    bool loaded;
    {
        StdoutToNull quiet;
        loaded = s.lexicon.load(s.path, "french");
    }
    size_t differing = 0;
    for (const Entry& entry : s.entries) {
        std::u16string text;
        if (!loaded || !s.lexicon.getString(entry.key, text) || text != entry.texts[2]) ++differing;
    }
    std::printf("%zu keys, %ju bytes: %zu texts differ\n", s.entries.size(),
                uintmax_t(std::filesystem::file_size(s.path)), differing);
    return differing == 0;
}

}  // namespace

BENCHMARK(BM_Baseline_FreadFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuLexiconLoad)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, textsAgree); }

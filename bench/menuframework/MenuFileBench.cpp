// Loading a "MoskFile 2.0" file from memory: a node whose list holds 2,000 small nodes (each a
// record with an empty next node), made by the framework's own save, against a plain
// little-endian cursor reading the same bytes field by field with no objects, in the same run.
// Prints the load's time divided by the cursor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "menuframework/NameTree.h"
#include "menuframework/Node.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "../BaselineRatioReporter.h"

using namespace vosk::mosk;

namespace {

constexpr int kNodes = 2000;

const std::vector<unsigned char>& menuFile() {
    static const std::vector<unsigned char> bytes = [] {
        menutest::FileSystem system;
        system.init();
        auto* page = new menutest::FileNode;
        page->setName("page");
        page->number = 7;
        for (int i = 0; i < kNodes; ++i) {
            Object* node = nullptr;
            Object::create(system, node, Node::absoluteClass());
            page->second.appendObject(system, node);
        }
        system.registerObject(page, "Pages");
        system.save();
        std::vector<unsigned char> file = system.files["Pages/page"];
        system.exit();
        return file;
    }();
    return bytes;
}

// The same bytes read as the layout says, with nothing made.
class Cursor {
public:
    explicit Cursor(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    unsigned number(int width) {
        if (m_at + static_cast<size_t>(width) > m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        unsigned v = 0;
        for (int i = width - 1; i >= 0; --i) v = (v << 8) | m_bytes[m_at + static_cast<size_t>(i)];
        m_at += static_cast<size_t>(width);
        return v;
    }
    void bytes(size_t n) {
        if (m_at + n > m_bytes.size()) m_ok = false;
        m_at += n;
    }
    // The version and the table: their lengths, their bytes.
    int header() {
        int entries = -1;
        for (unsigned n = 1; n != 0 && m_ok; ++entries) {
            n = number(1);
            bytes(n);
        }
        return entries;
    }
    // One record: a null or a small node (its next node is a record).
    int record() {
        number(4);  // the size
        number(2);  // the object name
        const unsigned cls = number(2);
        return cls == 0 ? 0 : 1 + record();
    }
    // A list's records up to the null record.
    int list() {
        int count = 0;
        while (m_ok && record() != 0) ++count;
        return count;
    }

private:
    const std::vector<unsigned char>& m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};

int cursorRead(const std::vector<unsigned char>& bytes) {
    Cursor c(bytes);
    c.header();
    c.number(2);  // the class
    c.record();   // the next node
    c.number(4);
    c.bytes(c.number(4));  // the text
    c.record();
    c.record();
    c.record();
    c.list();
    const int nodes = c.list();
    return c.ok() ? nodes : -1;
}

int loadedNodes(menutest::FileSystem& system) {
    Object* loaded = nullptr;
    if (!Object::loadNewStream(system, loaded, "Pages/page")) return -1;
    auto* page = classCast<menutest::FileNode>(loaded);
    return page != nullptr ? page->second.objectCount() : -1;
}

void BM_Baseline_LittleEndianCursor(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = menuFile();
    for (auto _ : state) benchmark::DoNotOptimize(cursorRead(bytes));
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_MenuFileLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            menutest::FileSystem system;
            system.init();
            system.files["Pages/page"] = menuFile();
            state.ResumeTiming();
            benchmark::DoNotOptimize(loadedNodes(system));
            state.PauseTiming();
            system.exit();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

// Both read every node.
bool answersAgree() {
    menutest::FileSystem system;
    system.init();
    system.files["Pages/page"] = menuFile();
    const int loaded = loadedNodes(system);
    system.exit();
    const int read = cursorRead(menuFile());
    if (loaded != kNodes || read != kNodes)
        std::fprintf(stderr, "loaded %d, read %d of %d nodes\n", loaded, read, kNodes);
    return loaded == kNodes && read == kNodes;
}

}  // namespace

BENCHMARK(BM_Baseline_LittleEndianCursor);
BENCHMARK(BM_MenuFileLoad);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, answersAgree); }

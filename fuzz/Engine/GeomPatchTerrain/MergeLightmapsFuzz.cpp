// The lightmap merge over arbitrary palette and shadow-bits files in a temporary level folder: a
// small patch terrain (2 x 2 tiled patches) reads the shadow bits, the merge loads the palette and
// writes the bits back. A file the terrain read whole must come back with the same records; one it
// could not read whole must be left byte for byte as it was; no temporary file may stay behind.
//
// Input: flags (u8: bit 0 writes a ".pal", bit 1 an ".act", bit 2 the shadow bits), then three
// files, each a 16-bit length (reduced to what is there) and its bytes: the ".pal", the ".act"
// and "LightmapShadowBits.lsb".
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../IoFile/FileFuzzSupport.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainLightSampling.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "RERiruVodOrez/Game.h"

using namespace korrin_fuzz;
using namespace vosk::zarn::geom;
namespace fs = std::filesystem;

namespace {

// The game names the level folder the palette is read from.
class LevelGame : public vosk::qv::Game {
public:
    std::string getGameLevelPath() const override { return folder + "/"; }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void handleExplosion(vosk::zarn::Pos3, float, int, float, int, vosk::zarn::world::IArmor*, int, int, float,
                         vosk::zarn::world::IObject*, float, bool, bool) override {}
    bool changePlayerName(const std::string&) override { return false; }
    void setTeam(vosk::qv::QVPlayer*, int) override {}
    std::string folder;
    ~LevelGame() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

void put(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A level folder of its own, made once (and removed at exit), with a flat 128-sample height map;
// the game names it.
const std::string& levelFolder() {
    static LevelGame game;
    static const std::string folder = [] {
        // Memory-backed /dev/shm where the system has one: every input writes and reads files.
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/korrin-merge-fuzz-XXXXXX"
                                                            : "/tmp/korrin-merge-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
        const std::string made = pattern;
        fs::create_directories(made + "/Textures");
        const std::vector<uint8_t> flat(128 * 128 * 2, 0x40);
        put(made + "/h.raw", flat.data(), flat.size());
        game.folder = made;
        return made;
    }();
    vosk::qv::game = &game;
    return folder;
}

PatchTerrain* buildTerrain(PatchTerrainTemplate* t) {
    IGeometry* g = t->createGeometry();
    return g != nullptr ? static_cast<PatchTerrain*>(g) : nullptr;
}

bool sameRecords(PatchTerrain& a, PatchTerrain& b) {
    for (uint32_t i = 0; i < 4; ++i) {
        const Patch& p = *a.getPatch(i);
        const Patch& q = *b.getPatch(i);
        if (p.getWidth() != q.getWidth() || p.getRowCount() != q.getRowCount()) return false;
        for (uint32_t row = 0; row < p.getRowCount(); ++row) {
            const Patch::RunEntry* e = p.getRow(row);
            const Patch::RunEntry* f = q.getRow(row);
            for (; e != nullptr && f != nullptr; e = e->next, f = f->next)
                if (e->value != f->value) return false;
            if (e != f) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    const std::string& folder = levelFolder();
    const std::string bits = folder + "/LightmapShadowBits.lsb";
    static std::ostringstream sink;
    sink.str("");
    setChannelStream(&sink);
    if (heightMap == nullptr) heightMap = new HeightMap();
    auto* manager = new FileManager();
    auto* files = new UnixFileSystem();
    manager->setBaseSystem(files);
    files->release();
    IFileManager* previous = fileManager;
    fileManager = manager;

    ByteReader in(data, size);
    const uint8_t flags = in.take<uint8_t>();
    const std::string names[3] = {folder + "/Textures/TerrainPalette.pal", folder + "/Textures/TerrainPalette.act",
                                  bits};
    for (int f = 0; f < 3; ++f) {
        const size_t length = std::min<size_t>(in.take<uint16_t>(), in.left());
        const uint8_t* bytes = in.bytes(length);
        std::error_code ignored;
        fs::remove(names[f], ignored);
        if ((flags >> f) & 1) put(names[f], bytes, length);
    }
    const std::string before = contents(bits);

    auto* t = new PatchTerrainTemplate();
    t->setFile(folder + "/h");
    t->setWorldSize(512.0f);
    t->setMaterialMap("absent");
    t->setTexBaseName(folder + "/qv");
    t->setTexOffsetX(0);
    t->setTexOffsetY(0);
    PatchTerrain* terrain = buildTerrain(t);
    if (terrain == nullptr) __builtin_trap();
    const PatchTerrain::ShadowBitsState state = terrain->getShadowBitsState();
    t->mergeLightmaps(1.0f, 2.0f);
    if (fs::exists(bits + ".new")) __builtin_trap();
    if (state == PatchTerrain::ShadowBitsState::Damaged) {
        if (contents(bits) != before) __builtin_trap();
    } else {
        PatchTerrain* again = buildTerrain(t);
        if (again == nullptr || again->getShadowBitsState() != PatchTerrain::ShadowBitsState::Loaded ||
            !sameRecords(*terrain, *again))
            __builtin_trap();
        again->release();
    }
    for (const auto& entry : palette)
        for (float c : entry)
            if (!(c >= 0.0f && c <= 1.0f)) __builtin_trap();
    terrain->release();
    t->release();
    setTerrainBase(nullptr);
    releaseTerrainBase();

    fileManager = previous;
    manager->release();
    Debug::flushPending();
    return 0;
}

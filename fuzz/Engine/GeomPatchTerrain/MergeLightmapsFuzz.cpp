// The lightmap merge over arbitrary palette and shadow-bits files in a level folder held in memory:
// a small patch terrain (2 x 2 tiled patches) reads the shadow bits, the merge loads the palette
// and writes the bits back. A file the terrain read whole must come back with the same records;
// one it could not read whole must be left byte for byte as it was; no temporary file may stay
// behind.
//
// Input: flags (u8: bit 0 writes a ".pal", bit 1 an ".act", bit 2 the shadow bits), then three
// files, each a 16-bit length (reduced to what is there) and its bytes: the ".pal", the ".act"
// and "LightmapShadowBits.lsb".
//
// The terrain and the one that reads the merged file back are laid out once over a flat map (no
// input changes it); each input writes its own files and has both read the shadow bits anew.
#include <cstdint>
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
#include "RERiruVodOrez/Base/Game.h"
#include "REZudizUruruz/RecordGame.h"

using namespace korrin_fuzz;
using namespace vosk::zarn::geom;

namespace {

const std::string kLevel = "level/";

// The game names the level folder the palette is read from.
class LevelGame : public vosk::qv::RecordGame<vosk::qv::Game> {
public:
    std::string getGameLevelPath() const override { return kLevel; }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void handleExplosion(vosk::zarn::Pos3, float, int, float, int, vosk::zarn::world::IArmor*, int, int, float,
                         vosk::zarn::world::IObject*, float, bool, bool) override {}
    bool changePlayerName(const std::string&) override { return false; }
    void setTeam(vosk::qv::QVPlayer*, int) override {}
};

// The folder with a flat 128-sample height map, the template, the terrain and the one that reads
// the merged file back, made once and kept for the run.
struct Level {
    LevelGame game;
    MemoryFolder* folder = new MemoryFolder();
    FileManager* manager = new FileManager();
    PatchTerrainTemplate* t = new PatchTerrainTemplate();
    PatchTerrain* terrain = nullptr;
    PatchTerrain* again = nullptr;

    Level() {
        manager->setBaseSystem(folder);
        const std::vector<uint8_t> flat(128 * 128 * 2, 0x40);
        folder->put(kLevel + "h.raw", flat.data(), flat.size());
        t->setFile(kLevel + "h");
        t->setWorldSize(512.0f);
        t->setMaterialMap("absent");
        t->setTexBaseName(kLevel + "qv");
        t->setTexOffsetX(0);
        t->setTexOffsetY(0);
        IFileManager* previous = fileManager;
        fileManager = manager;
        terrain = new PatchTerrain(*t);
        again = new PatchTerrain(*t);
        if (!terrain->init() || !again->init()) __builtin_trap();
        fileManager = previous;
    }
};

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
    static std::ostringstream sink;
    sink.str("");
    setChannelStream(&sink);
    if (heightMap == nullptr) heightMap = new HeightMap();
    static Level level;
    vosk::qv::game = &level.game;
    IFileManager* previous = fileManager;
    fileManager = level.manager;
    MemoryFolder& folder = *level.folder;

    const std::string bits = kLevel + "LightmapShadowBits.lsb";
    ByteReader in(data, size);
    const uint8_t flags = in.take<uint8_t>();
    const std::string names[3] = {kLevel + "Textures/TerrainPalette.pal", kLevel + "Textures/TerrainPalette.act", bits};
    for (int f = 0; f < 3; ++f) {
        const size_t length = std::min<size_t>(in.take<uint16_t>(), in.left());
        const uint8_t* bytes = in.bytes(length);
        folder.deleteFile(names[f]);
        if ((flags >> f) & 1) folder.put(names[f], bytes, length);
    }
    const std::string before = folder.content(bits);

    PatchTerrain& terrain = *level.terrain;
    terrain.loadShadowBits();
    const PatchTerrain::ShadowBitsState state = terrain.getShadowBitsState();
    lastCreatedPatchTerrain = &terrain;
    level.t->mergeLightmaps(1.0f, 2.0f);
    if (folder.fileExists(bits + ".new")) __builtin_trap();
    if (state == PatchTerrain::ShadowBitsState::Damaged) {
        if (folder.content(bits) != before) __builtin_trap();
    } else {
        PatchTerrain& again = *level.again;
        again.loadShadowBits();
        if (again.getShadowBitsState() != PatchTerrain::ShadowBitsState::Loaded || !sameRecords(terrain, again))
            __builtin_trap();
    }
    for (const auto& entry : palette)
        for (float c : entry)
            if (!(c >= 0.0f && c <= 1.0f)) __builtin_trap();

    fileManager = previous;
    Debug::flushPending();
    return 0;
}

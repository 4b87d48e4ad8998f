// A patch terrain built from arbitrary height-map, material-map and shadow-bits files and template
// values, then queried at arbitrary points (not a number, infinities and huge values included):
// nothing may read or write outside its arrays, and no float may be turned into an integer it
// does not fit.
//
// Input: flags (u8), worldSize, yScale, waterLevel, waveHeight, seaFloorLevel (floats; a finite
// world size past 16384 is folded below it so that the water grid stays small), materialSize
// (i32, folded below 512 when larger), texOffsetX, texOffsetY (i8); then three files, each a
// 32-bit length (reduced to what is there) and its bytes: the height map, the material map and
// the shadow bits; then a count (mod 17) of queries of eight floats each.
//
// One template and one terrain serve the whole run: each input sets every template value the
// terrain reads and builds the terrain anew with init (which first frees what the last input
// built), so an input behaves as it would alone; only the fixed cell shapes the constructor makes
// are kept, and the cell-block caches (nothing is ever lent from them here, so clear sets them
// aside for the next init).
#include <cmath>
#include <cstdint>
#include <sstream>

#include "../IoFile/FileFuzzSupport.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/Io/FileManager.h"

using namespace korrin_fuzz;
using vosk::zarn::Mat4;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;
using namespace vosk::zarn::geom;

namespace {

struct Bytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Serves "h.raw" (the height map), "m.raw" (the material map) and any ".lsb" (the shadow bits).
class TerrainFileSystem : public NullFileSystem {
public:
    Bytes height, material, bits;
    IStream* open(const std::string& name, FileMode mode, FileAccess, uint32_t) override {
        if (mode != Open) return nullptr;
        const Bytes* file = nullptr;
        if (name == "h.raw") file = &height;
        if (name == "m.raw") file = &material;
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".lsb") == 0) file = &bits;
        if (file == nullptr) return nullptr;
        auto* m = new MemStream();
        if (file->size != 0) m->write(file->data, static_cast<uint32_t>(file->size));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string& name) override { return name == "h.raw" || name == "m.raw"; }
};

Bytes takeFile(ByteReader& in) {
    Bytes file;
    file.size = std::min<size_t>(in.take<uint32_t>(), in.left());
    file.data = in.bytes(file.size);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    static std::ostringstream sink;
    sink.str("");
    setChannelStream(&sink);
    if (heightMap == nullptr) heightMap = new HeightMap();

    ByteReader in(data, size);
    const uint8_t flags = in.take<uint8_t>();
    float worldSize = in.take<float>();
    if (std::isfinite(worldSize) && std::fabs(worldSize) > 16384.0f) worldSize = std::fmod(worldSize, 16384.0f);
    const float yScale = in.take<float>();
    const float waterLevel = in.take<float>();
    const float waveHeight = in.take<float>();
    const float seaFloor = in.take<float>();
    int32_t materialSize = in.take<int32_t>();
    if (materialSize > 512) materialSize %= 512;
    const int8_t offsetX = in.take<int8_t>();
    const int8_t offsetZ = in.take<int8_t>();

    auto* files = new TerrainFileSystem();
    files->height = takeFile(in);
    files->material = takeFile(in);
    files->bits = takeFile(in);
    auto* manager = new FileManager();
    manager->setBaseSystem(files);
    IFileManager* previous = fileManager;
    fileManager = manager;

    static auto* t = new PatchTerrainTemplate();
    static auto* terrain = new PatchTerrain(*t);
    t->setFile("h");
    t->setMaterialMap((flags & 1) != 0 ? "m" : "absent");
    t->setTexBaseName((flags & 2) != 0 ? "tiles/qv" : "qv");
    t->setWorldSize(worldSize);
    t->setYScale(yScale);
    t->setWaterLevel(waterLevel);
    t->setWaveHeight(waveHeight);
    t->setSeaFloorLevel(seaFloor);
    t->setMaterialSize(materialSize);
    t->setTexOffsetX(offsetX);
    t->setTexOffsetY(offsetZ);
    terrain->setPhongNormals(false);

    if (terrain->init()) {
        const int queries = in.take<uint8_t>() % 17;
        for (int q = 0; q < queries; ++q) {
            float f[8];
            for (float& v : f) v = in.take<float>();
            Vec3 n;
            (void)terrain->getHeight(f[0], f[1]);
            (void)terrain->getHeightAndNormal(f[1], f[0], n);
            (void)terrain->getSlope(f[0], f[2]);
            (void)terrain->getMaterial(f[0], f[1]);
            (void)terrain->getAltitude(Pos3(f[0], f[3], f[1]));
            terrain->getNormal(int(int16_t(in.take<int16_t>())), int(int16_t(in.take<int16_t>())), n);
            terrain->getPhongInterpolation(f[2], f[3], n);
            terrain->setPhongNormals((q & 1) != 0);
            Vec3 hitNormal, hitPoint;
            float normalMovement, planeDistance, travel;
            terrain->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(f[0], f[1], f[2]), Vec3(f[3], f[4], f[5]),
                                           hitNormal, hitPoint, normalMovement, planeDistance, travel, nullptr);
            WaterPatch& water = terrain->getWater();
            (void)water.getWaterLevel(f[6], f[7], f[5]);
            (void)water.waterNormal(f[6], f[7], f[4]);
        }
    }
    // Frees the grids and takes the terrain out of the global's place, as its release did.
    terrain->clear();
    releaseTerrainBase();
    // The shared height map too: what an input allocates it frees, so that libFuzzer does not take
    // the next input for a leak and run it again under the leak checker.
    heightMap->clear();

    fileManager = previous;
    manager->release();
    files->release();
    Debug::flushPending();
    return 0;
}

// A ROAM terrain built from an arbitrary height-map file and template values, then queried and
// edited with arbitrary arguments (not a number, infinities and huge values included): nothing
// may read or write outside its arrays, and no float may be turned into an integer it does not
// fit.
//
// Input: worldSize, yScale, waterLevel, seaFloorLevel (floats), targetTriCount (i32, folded below
// 64 when larger so that each run stays small); the height map: a 32-bit length (reduced to what
// is there) and its bytes; the brush of the edits: a byte choosing its side (1, 2, 4 or 8 samples)
// and its 8-bit samples; then a count (mod 3) of rounds of eight floats and an edit selector. Each
// edit recomputes a whole patch's variance trees and so does building (the smallest map is one
// patch of 64 x 64 squares), so an input makes at most two edits. A round whose selector has both
// top bits set (one in four) also asks for the polygons of a patch with normals, at most once an
// input: that walk covers the whole patch (some 9,000 triangles, a square root and three
// divisions each) whatever the input beyond the patch's column and row, and a walk in every other
// round took about a fifth of the target's time.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "../IoFile/FileFuzzSupport.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/GeomRoamTerrain/RoamTerrain.h"
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"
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

// Serves "h.raw", the height map, and "b.raw", the brush of the edits.
class RoamFileSystem : public NullFileSystem {
public:
    Bytes map, brush;
    IStream* open(const std::string& name, FileMode mode, FileAccess, uint32_t) override {
        const Bytes* file = name == "h.raw" ? &map : name == "b.raw" ? &brush : nullptr;
        if (file == nullptr || mode != Open) return nullptr;
        auto* m = new MemStream();
        if (file->size != 0) m->write(file->data, static_cast<uint32_t>(file->size));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string& name) override { return name == "h.raw" || name == "b.raw"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    static std::ostringstream sink;
    sink.str("");
    setChannelStream(&sink);
    if (heightMap == nullptr) heightMap = new HeightMap();

    ByteReader in(data, size);
    const float worldSize = in.take<float>();
    const float yScale = in.take<float>();
    const float waterLevel = in.take<float>();
    const float seaFloor = in.take<float>();
    int32_t target = in.take<int32_t>();
    if (target > 64) target %= 64;

    auto* files = new RoamFileSystem();
    files->map.size = std::min<size_t>(in.take<uint32_t>(), in.left());
    files->map.data = in.bytes(files->map.size);
    const size_t brushSide = size_t(1) << (in.take<uint8_t>() % 4);
    files->brush.size = std::min(brushSide * brushSide, in.left());
    files->brush.data = in.bytes(files->brush.size);
    auto* manager = new FileManager();
    manager->setBaseSystem(files);
    IFileManager* previous = fileManager;
    fileManager = manager;

    auto* t = new RoamTerrainTemplate();
    t->setFile("h");
    t->setWorldSize(worldSize);
    t->setYScale(yScale);
    t->setWaterLevel(waterLevel);
    t->setSeaFloorLevel(seaFloor);
    t->setTargetTriCount(target);

    IGeometry* geometry = t->createGeometry();
    if (geometry != nullptr) {
        auto* terrain = static_cast<RoamTerrain*>(geometry);
        HeightMap brush;
        brush.load("b");
        // Kept between inputs for their capacity only: each request replaces their contents.
        static std::vector<Vec3> vertices, normals;
        static std::vector<unsigned short> indexes;
        const int rounds = in.take<uint8_t>() % 3;
        bool polygons = false;
        for (int q = 0; q < rounds; ++q) {
            float f[8];
            for (float& v : f) v = in.take<float>();
            Vec3 n, hit;
            (void)terrain->getHeight(f[0], f[1]);
            (void)terrain->getHeightAndNormal(f[1], f[0], n);
            (void)terrain->getSlope(f[0], f[2]);
            (void)terrain->getAltitude(Pos3(f[0], f[3], f[1]));
            (void)terrain->intersectRay(Vec3(f[0], f[1], f[2]), Vec3(f[3], f[4], f[5]), hit);
            Vec3 hitNormal;
            float normalMovement, planeDistance, travel;
            terrain->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(f[0], f[1], f[2]), Vec3(f[3], f[4], f[5]),
                                           hitNormal, hit, normalMovement, planeDistance, travel, nullptr);
            const uint8_t selector = in.take<uint8_t>();
            switch (selector % 6) {
                case 0: terrain->setArea(f[0], f[1], f[2], f[3], f[4]); break;
                case 1: terrain->addArea(f[0], f[1], brush, f[5]); break;
                case 2: terrain->subArea(f[0], f[1], brush); break;
                case 3: terrain->smoothArea(f[0], f[1], brush, f[6]); break;
                case 4: terrain->setArea(f[0], f[1], brush, f[7]); break;
                default:
                    terrain->recalcVariance(in.take<int32_t>(), in.take<int32_t>(), in.take<int32_t>(),
                                            in.take<int32_t>());
            }
            if ((selector & 0xC0) == 0xC0) {
                const int8_t column = in.take<int8_t>(), row = in.take<int8_t>();
                if (!polygons) terrain->getPolysWithNInPatch(column, row, vertices, normals, indexes);
                polygons = true;
            }
            terrain->setViewDist(f[6], f[7]);
            terrain->setFov(f[5], f[6]);
            terrain->getWater().setWaterLevel(f[7]);
            terrain->getWater().addWaterPatch(int32_t(selector), q);
        }
        geometry->release();
    }
    t->release();
    setTerrainBase(nullptr);
    releaseTerrainBase();
    // The shared height map too (a terrain that was not built leaves it loaded): what an input
    // allocates it frees, so that libFuzzer does not take it for a leak and run it again.
    heightMap->clear();

    fileManager = previous;
    manager->release();
    files->release();
    Debug::flushPending();
    return 0;
}

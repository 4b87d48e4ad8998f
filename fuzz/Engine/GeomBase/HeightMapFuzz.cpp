// Arbitrary bytes as a height-map file pair, then hostile coordinates, rays and brushes taken from
// the same input: nothing may read or write outside the samples.
//
// Input: main length (32-bit little-endian, reduced to what is there), the main file's bytes,
// detail length (likewise), the detail file's bytes; then a count (mod 9) of coordinate pairs and
// the pairs, a count (mod 9) of rays (start and direction) and the rays, and a brush with its
// place, factor and rectangle.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../../../tests/Engine/GeomBase/TestBrush.h"
#include "../IoFile/FileFuzzSupport.h"
#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Io/FileManager.h"

using namespace korrin_fuzz;
using vosk::zarn::Vec3;
using vosk::zarn::geom::HeightMap;

namespace {

// Serves "<stem>.raw" and "<stem>_d.raw" from two byte ranges.
class PairFileSystem : public NullFileSystem {
public:
    const uint8_t* main = nullptr;
    size_t mainSize = 0;
    const uint8_t* detail = nullptr;
    size_t detailSize = 0;
    IStream* open(const std::string& name, FileMode mode, FileAccess, uint32_t) override {
        if (mode != Open) return nullptr;
        const bool isDetail = name.size() >= 6 && name.compare(name.size() - 6, 6, "_d.raw") == 0;
        auto* m = new MemStream();
        const size_t size = isDetail ? detailSize : mainSize;
        if (size != 0) m->write(isDetail ? detail : main, static_cast<uint32_t>(size));
        m->seek(Begin, 0);
        return static_cast<IMemStream*>(m);
    }
    bool fileExists(const std::string&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpFileModule();
    ByteReader in(data, size);
    auto* files = new PairFileSystem();
    files->mainSize = std::min<size_t>(in.take<uint32_t>(), in.left());
    files->main = in.bytes(files->mainSize);
    files->detailSize = std::min<size_t>(in.take<uint32_t>(), in.left());
    files->detail = in.bytes(files->detailSize);

    auto* manager = new FileManager();
    manager->setBaseSystem(files);
    IFileManager* previous = fileManager;
    fileManager = manager;

    auto* map = new HeightMap();
    map->load("fuzz");

    const int coordinates = in.take<uint8_t>() % 9;
    for (int i = 0; i < coordinates; ++i) {
        const int x = in.take<int32_t>();
        const int z = in.take<int32_t>();
        (void)map->getHeight(x, z);
    }
    const int rays = in.take<uint8_t>() % 9;
    for (int i = 0; i < rays; ++i) {
        float f[6];
        for (float& v : f) v = in.take<float>();
        const Vec3 start(f[0], f[1], f[2]);
        const Vec3 dir(f[3], f[4], f[5]);
        Vec3 hit(0, 0, 0);
        map->intersectRay(start, start + dir, dir, hit);
    }
    if (in.left() > 0) {
        const int width = in.take<uint8_t>() % 9;
        const int depth = in.take<uint8_t>() % 9;
        std::vector<uint16_t> weights(static_cast<size_t>(width * depth));
        for (uint16_t& w : weights) w = in.take<uint16_t>();
        korrin_test::TestBrush brush(width, depth, std::move(weights));
        const float x = in.take<float>(), z = in.take<float>(), value = in.take<float>();
        map->addArea(x, z, brush);
        map->addArea(x, z, brush, value);
        map->subArea(z, x, brush);
        map->subArea(z, x, brush, value);
        map->setArea(x, z, brush, value);
        map->smoothArea(x, z, brush, value);
        map->setArea(x, z, in.take<float>(), in.take<float>(), value);
        auto* part = new HeightMap();
        const int side = in.take<uint8_t>() % 5;
        part->createFromRect(in.take<int8_t>(), in.take<int8_t>(), side, side, *map);
        part->release();
    }
    map->save("fuzz-out", true, true);  // writes nothing: the file system refuses every write

    map->release();
    fileManager = previous;
    manager->release();
    files->release();
    Debug::flushPending();
    return 0;
}

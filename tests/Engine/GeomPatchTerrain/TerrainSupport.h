#pragma once
// What the patch terrain tests share: the geometry modules and the patch terrain module started as
// start-up does, a temporary game folder served by the file manager, the channel output, and
// height, material and shadow-bits files written byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../Geom/GeomTestSupport.h"
#include "support/ConsoleLine.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainModule.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "engine/console/Console.h"

namespace korrin_test {

using vosk::zarn::geom::PatchTerrain;
using vosk::zarn::geom::PatchTerrainTemplate;

// The geometry modules and the patch terrain module, once per process.
inline void startPatchTerrain() {
    static bool done = [] {
        startGeometry();
        auto* module = new geom::PatchTerrainModule();
        classManager->registerServer(module);
        module->init();
        module->release();
        return true;
    }();
    (void)done;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeText(path, std::string(bytes.begin(), bytes.end()));
}

// side² samples as a 16-bit height-map file: low byte first.
inline std::vector<uint8_t> heightFile(const std::vector<uint16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (uint16_t s : samples) {
        bytes.push_back(uint8_t(s & 0xFF));
        bytes.push_back(uint8_t(s >> 8));
    }
    return bytes;
}

// Rolling ground with noise, every sample from `low` up.
inline std::vector<uint16_t> rollingHeights(int side, uint32_t seed, int low = 1000) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(0, 300);
    std::vector<uint16_t> heights(size_t(side) * side);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            heights[size_t(z) * side + x] =
                uint16_t(low + 4000 + 3000 * std::sin(x * 0.21) * std::cos(z * 0.13) + noise(random));
    return heights;
}

// One shadow-bits record: width, row count, the extra entries of each row and the runs, each
// run (length, bit) stored as (length | bit << 13).
struct ShadowRow {
    std::vector<std::pair<uint16_t, int>> runs;
};
inline std::vector<uint8_t> shadowRecord(uint32_t width, const std::vector<ShadowRow>& rows) {
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(width);
    if (width == 0) return out;
    u32(uint32_t(rows.size()));
    for (const ShadowRow& row : rows) u32(uint32_t(row.runs.size() - 1));
    for (const ShadowRow& row : rows)
        for (auto [length, bit] : row.runs) {
            const uint16_t entry = uint16_t(length | (bit << 13));
            out.push_back(uint8_t(entry & 0xFF));
            out.push_back(uint8_t(entry >> 8));
        }
    return out;
}

// The height of the triangle under (x, z) computed from the samples alone: the corners of the
// triangle the chessboard rule picks, and the plane through them solved in double.
inline double referenceHeight(const std::vector<uint16_t>& heights, int side, double gridScale, double heightScale,
                              double x, double z) {
    const double sx = x / gridScale, sz = z / gridScale;
    const long long i = (long long)std::trunc(sx), j = (long long)std::trunc(sz);
    const double fx = sx - double(i), fz = sz - double(j);
    auto h = [&](long long a, long long b) {
        const long long wa = ((a % side) + side) % side, wb = ((b % side) + side) % side;
        return double(heights[size_t(wb * side + wa)]);
    };
    struct P {
        double x, z, y;
    };
    P p[3];
    if (((i + j) & 1) != 0) {
        if (fz < 1 - fx)
            p[0] = {0, 0, h(i, j)}, p[1] = {1, 0, h(i + 1, j)}, p[2] = {0, 1, h(i, j + 1)};
        else
            p[0] = {1, 1, h(i + 1, j + 1)}, p[1] = {1, 0, h(i + 1, j)}, p[2] = {0, 1, h(i, j + 1)};
    } else {
        if (fx <= fz)
            p[0] = {0, 1, h(i, j + 1)}, p[1] = {0, 0, h(i, j)}, p[2] = {1, 1, h(i + 1, j + 1)};
        else
            p[0] = {1, 0, h(i + 1, j)}, p[1] = {1, 1, h(i + 1, j + 1)}, p[2] = {0, 0, h(i, j)};
    }
    // Barycentric weights of (fx, fz) in the triangle (they may lie outside it past the map's edge).
    const double det = (p[1].z - p[2].z) * (p[0].x - p[2].x) + (p[2].x - p[1].x) * (p[0].z - p[2].z);
    const double w0 = ((p[1].z - p[2].z) * (fx - p[2].x) + (p[2].x - p[1].x) * (fz - p[2].z)) / det;
    const double w1 = ((p[2].z - p[0].z) * (fx - p[2].x) + (p[0].x - p[2].x) * (fz - p[2].z)) / det;
    const double w2 = 1 - w0 - w1;
    return (w0 * p[0].y + w1 * p[1].y + w2 * p[2].y) * heightScale;
}

class TerrainFixture : public ::testing::Test {
protected:
    TerrainFixture() {
        startPatchTerrain();
        mFiles->setBaseSystem(mUnix);
        io::fileManager = mFiles;
        setChannelStream(&mChannels);
        setTerrainBase(nullptr);
    }
    ~TerrainFixture() override {
        geometryTemplateManager->deleteAll();
        geometryTemplateManager->setActive(nullptr);
        for (IGeometry* g : mGeometries) g->release();
        for (PatchTerrainTemplate* t : mTemplates) t->release();
        setTerrainBase(nullptr);
        Debug::flushPending();
        setChannelStream(nullptr);
        io::fileManager = mPrevious;
        mFiles->release();
        mUnix->release();
    }

    // A template over the height map "<stem>.raw" with its material map missing and no tiles.
    PatchTerrainTemplate* makeTemplate(const std::string& stem, float worldSize) {
        auto* t = new PatchTerrainTemplate();
        mTemplates.push_back(t);
        t->setName("T");
        t->setFile(stem);
        t->setWorldSize(worldSize);
        t->setMaterialMap("none");
        t->setTexBaseName("none/qv");
        return t;
    }
    // The terrain of the template, kept until the fixture ends; null when its init failed.
    PatchTerrain* build(PatchTerrainTemplate* t) {
        IGeometry* g = t->createGeometry();
        if (g == nullptr) return nullptr;
        mGeometries.push_back(g);
        return static_cast<PatchTerrain*>(g);
    }
    PatchTerrain* buildMap(const std::vector<uint16_t>& heights, float worldSize, const std::string& stem = "ground") {
        writeFile(mDir / (stem + ".raw"), heightFile(heights));
        return build(makeTemplate(stem, worldSize));
    }

    std::string run(const std::string& line) { return korrin_test::runLine(line); }
    std::string channels() { return korrin_test::takeChannelText(mChannels); }

    TempDir mDir;
    std::ostringstream mChannels;
    io::FileManager* mFiles = new io::FileManager();
    io::UnixFileSystem* mUnix = new io::UnixFileSystem();
    io::IFileManager* mPrevious = io::fileManager;
    std::vector<PatchTerrainTemplate*> mTemplates;
    std::vector<IGeometry*> mGeometries;
};

}  // namespace korrin_test

// Local maps generated on the project's test terrain over a 512 x 512 grid: the landscape rules
// of land and water maps, the brush, the flooding from spawn points, the levels built from the
// level below, the level access, and the level files.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "PathGrid.h"
#include "PathMapFolder.h"
#include "TestTerrain.h"

namespace {

using vosk::qv::ai::Brush;
using vosk::qv::ai::CellMap;
using vosk::qv::ai::LocalMap;
using vosk::qv::ai::MapPos;
using vosk::zarn::Vec2;
namespace io = vosk::zarn::io;
namespace world = vosk::zarn::world;

constexpr int kBits = 9;
constexpr int kSide = 1 << kBits;
constexpr unsigned kAllPasses = 0x1F;

// A running game that serves clients, as far as the local map asks: the damage material.
class DamageGame final : public world::IWorldGame, public world::IWorldGameServer {
public:
    explicit DamageGame(uint8_t material) : mMaterial(material) { world::currentGame = this; }
    ~DamageGame() { world::currentGame = nullptr; }

    uint8_t getMaterialToGiveDamage() override { return mMaterial; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::qv::IID_IGameServer ? const_cast<DamageGame*>(this) : nullptr;
    }
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    int32_t getGameStatus() override { return 1; }
    std::string getGameLevelPath() const override { return {}; }
    bool getIsAiLevel() const override { return true; }
    bool destroyObject(world::IObject*) override { return false; }
    void handleCollisionForProjectile(world::IObject*, world::IObject*, const vosk::zarn::Vec3&,
                                      const vosk::zarn::Vec3&, const vosk::zarn::Vec3&, int, int) override {}
    void handleCollision(world::IObject*, world::IObject*, const vosk::zarn::Vec3&, const vosk::zarn::Vec3&,
                         const vosk::zarn::Vec3&, int, int) override {}
    void handleExplosion(vosk::zarn::Pos3, float, int, float, int, world::IArmor*, int, int, float, world::IObject*,
                         float, bool, bool) override {}
    void addScopableGhost(io::NetworkableDescriptor*) override {}
    void removeGhost(io::NetworkableDescriptor*) override {}
    void addStaticGhost(io::NetworkableDescriptor*) override {}
    bool getDebugDamage() override { return false; }
    bool giveDamage(world::IObject*, float, int, int, int, vosk::zarn::Pos3, int, bool, bool) override { return false; }

private:
    uint8_t mMaterial;
};

// Every pixel of a level, rows in z.
std::vector<unsigned> pixelsOf(const CellMap* level) {
    std::vector<unsigned> out;
    if (level == nullptr) return out;
    const int step = 1 << level->getPixelLog();
    for (int z = 0; z < kSide; z += step)
        for (int x = 0; x < kSide; x += step) out.push_back(level->getPixel(x, z));
    return out;
}

Brush fullBrush(unsigned side) {
    Brush brush(side, side);
    for (unsigned v = 0; v < side; ++v)
        for (unsigned u = 0; u < side; ++u) brush.set(u, v);
    return brush;
}

class LocalMapGeneration : public ::testing::Test {
protected:
    // A land map of the slope limit, levels min to max, generated with the passes.
    std::unique_ptr<LocalMap> land(float slope, unsigned min, unsigned max, unsigned passes,
                                   const std::list<Vec2>& spawns = {}, const Brush& brush = fullBrush(1)) {
        auto map = std::make_unique<LocalMap>("Tank", &mTerrain, false, 1.0f, slope, min, max, kBits, kBits);
        map->update(MapPos(), MapPos(), brush, spawns, mClip, 2, 0, passes, false);
        return map;
    }
    // Every kept level's pixels.
    static std::vector<std::vector<unsigned>> levels(const LocalMap& map) {
        std::vector<std::vector<unsigned>> out;
        for (unsigned j = map.getMinLevel(); j <= map.getMaxLevel(); ++j)
            out.push_back(pixelsOf(map.getLevelMap(int(j))));
        return out;
    }
    // The reports raised since the last call, as expression|message; pairs.
    std::string newReports() {
        const auto& all = mCapture.get();
        std::string out;
        for (; mSeen < all.size(); ++mSeen) out += all[mSeen].expression + "|" + all[mSeen].message + ";";
        return out;
    }
    static size_t blockedCount(const std::vector<unsigned>& pixels) {
        size_t n = 0;
        for (unsigned p : pixels) n += p;
        return n;
    }

    korrin_test::ScopedPathGrid mGrid{kBits};
    korrin_test::PathTestTerrain mTerrain{float(kSide)};
    korrin_test::AssertCapture mCapture;
    float mClip[2] = {0.4f, 1.5f};
    size_t mSeen = 0;
};

TEST_F(LocalMapGeneration, UpdateWritesItsStepsAndPassesZeroLeaveEveryLevelClear) {
    auto map = land(30.0f, 1, 3, 0);
    EXPECT_EQ(mCapture.output(),
              "\nSTREAM_DEBUG: Clear Maps\nSTREAM_DEBUG: Render Landscape: Level 1"
              "\nSTREAM_DEBUG: Copy mapBuffer in landscape\nSTREAM_DEBUG: Generate levels");
    for (const auto& level : levels(*map)) {
        ASSERT_FALSE(level.empty());
        EXPECT_EQ(blockedCount(level), 0u);
    }
    EXPECT_EQ(map->getLevelMap(0), nullptr);  // the temporary level is gone again
    EXPECT_EQ(newReports(), "m_isRendering || (level >= m_minLevel && level <= m_maxLevel)|;");
    EXPECT_FALSE(map->isRendering());
    EXPECT_EQ(map->getGenerationPasses(), 0u);
    EXPECT_EQ(map->getMapBuffer(), nullptr);

    auto all = land(30.0f, 1, 3, kAllPasses, {Vec2(300, 100)});
    EXPECT_NE(mCapture.output().find("Level 1\nSTREAM_DEBUG: Clip and render objects"
                                     "\nSTREAM_DEBUG: Remove object area from landscape"
                                     "\nSTREAM_DEBUG: Copy mapBuffer in landscape\nSTREAM_DEBUG: Flood base map"
                                     "\nSTREAM_DEBUG: Generate levels"),
              std::string::npos)
        << mCapture.output();
    EXPECT_EQ(newReports(), "");
}

// The hill's steep ring encloses its top: flooding from outside blocks the top, from the top
// everything outside; a spawn point on a blocked pixel or off the grid seeds nothing.
TEST_F(LocalMapGeneration, FloodingBlocksWhatNoSpawnPointReaches) {
    const auto terrainOnly = levels(*land(30.0f, 0, 2, 0x01));
    EXPECT_EQ(levels(*land(30.0f, 0, 2, 0x03)), terrainOnly);  // no spawn points: nothing changes

    const int hx = int(mTerrain.hillX()), hz = int(mTerrain.hillZ());
    const int ringX = hx + int(mTerrain.hillRadius() / 2);  // the steepest slope
    ASSERT_EQ(terrainOnly[0][size_t(ringX + hz * kSide)], 1u);
    ASSERT_EQ(terrainOnly[0][size_t(hx + hz * kSide)], 0u);

    const auto fromPlain = levels(*land(30.0f, 0, 2, 0x03, {Vec2(300.5f, 100.9f)}));
    EXPECT_EQ(fromPlain[0][size_t(hx + hz * kSide)], 1u);
    EXPECT_EQ(fromPlain[0][size_t(300 + 100 * kSide)], 0u);
    const auto fromTop = levels(*land(30.0f, 0, 2, 0x03, {Vec2(float(hx), float(hz))}));
    EXPECT_EQ(fromTop[0][size_t(hx + hz * kSide)], 0u);
    EXPECT_EQ(fromTop[0][size_t(300 + 100 * kSide)], 1u);
    // Each pixel is passable after flooding exactly where it was before and one of the seeds reached it.
    const auto fromBoth = levels(*land(30.0f, 0, 2, 0x03, {Vec2(300, 100), Vec2(float(hx), float(hz))}));
    for (size_t i = 0; i < fromBoth[0].size(); ++i) ASSERT_EQ(fromBoth[0][i], fromPlain[0][i] & fromTop[0][i]) << i;

    struct Case {
        const char* what;
        std::list<Vec2> spawns;
        std::vector<std::vector<unsigned>> expected;
    };
    const std::vector<unsigned> ones0(size_t(kSide) * kSide, 1), ones1(ones0.size() / 4, 1), ones2(ones1.size() / 4, 1);
    for (const Case& c : {
             Case{"on the blocked ring", {Vec2(float(ringX), float(hz))}, {ones0, ones1, ones2}},
             Case{"off the grid", {Vec2(-3, 100), Vec2(300, 512), Vec2(1e10f, 5)}, {ones0, ones1, ones2}},
             Case{"truncated toward zero onto column 0", {Vec2(-0.7f, 100.9f)}, fromPlain},
             Case{"off the grid before one on it", {Vec2(600, 100), Vec2(300.2f, 100)}, fromPlain},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(levels(*land(30.0f, 0, 2, 0x03, c.spawns)), c.expected);
    }
}

TEST_F(LocalMapGeneration, LandMapsBlockDeepWaterDamagingGroundAndSlopes) {
    // A slope limit of exactly 0 blocks every sample.
    for (const auto& level : levels(*land(0.0f, 0, 1, 0x01))) EXPECT_EQ(blockedCount(level), level.size());

    const int px = 300, pz = 400;  // plain ground beside the lake
    const size_t patch = size_t(60 + 380 * kSide), lake = size_t(int(mTerrain.lakeX()) + int(mTerrain.lakeZ()) * kSide);
    const auto noGame = levels(*land(30.0f, 0, 1, 0x01));
    EXPECT_EQ(noGame[0][patch], 0u);  // no game server: no material test
    EXPECT_EQ(noGame[0][lake], 1u);   // 10 below the water, deeper than 1
    EXPECT_EQ(noGame[0][size_t(px + pz * kSide)], 0u);
    {
        DamageGame game(7);
        const auto damaging = levels(*land(30.0f, 0, 1, 0x01));
        EXPECT_EQ(damaging[0][patch], 1u);
        EXPECT_EQ(damaging[0][size_t(px + pz * kSide)], 0u);
        // Exactly the patch's pixels are added.
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x) {
                const size_t i = size_t(x + z * kSide);
                ASSERT_EQ(damaging[0][i], noGame[0][i] | unsigned(mTerrain.inPatch(float(x), float(z))))
                    << x << " " << z;
            }
    }
    // Every sample against the rules, with one sample a pixel: deep, or any of 16 slopes too steep.
    const float limit = 30.0f * 0.017453292f;
    for (int z = 0; z < kSide; z += 3)
        for (int x = 0; x < kSide; x += 3) {
            bool blocked = mTerrain.getHeight(float(x), float(z)) < 4.0f - 1.0f;
            for (float u : {0.0f, 0.25f, 0.5f, 0.75f})
                for (float v : {0.0f, 0.25f, 0.5f, 0.75f}) blocked |= mTerrain.getSlope(x + u, z + v) > limit;
            ASSERT_EQ(noGame[0][size_t(x + z * kSide)], unsigned(blocked)) << x << " " << z;
        }
}

TEST_F(LocalMapGeneration, WaterMapsBlockDryLandAndShallowWaterOnly) {
    DamageGame game(7);  // not tested on a water map
    LocalMap map("Boat", &mTerrain, true, 2.0f, 0.0f, 0, 2, kBits, kBits);
    map.update(MapPos(), MapPos(), fullBrush(1), {}, mClip, 2, 0, 0x01, false);
    const auto level0 = pixelsOf(map.getLevelMap(0));
    size_t passable = 0;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) {
            const bool deep = mTerrain.getHeight(float(x), float(z)) < 4.0f - 2.0f;
            ASSERT_EQ(level0[size_t(x + z * kSide)], unsigned(!deep)) << x << " " << z;
            passable += deep;
        }
    EXPECT_GT(passable, 1000u);  // the middle of the lake; its shallow rim is blocked
    const int lx = int(mTerrain.lakeX()), lz = int(mTerrain.lakeZ());
    EXPECT_EQ(map.getLevelMap(0)->getPixel(lx, lz), 0u);
    EXPECT_EQ(map.getLevelMap(0)->getPixel(lx + 27, lz), 1u);  // 1.3 below the water
    EXPECT_EQ(map.getLevelMap(0)->getPixel(lx + int(mTerrain.lakeRadius()) - 2, lz), 1u);
}

TEST_F(LocalMapGeneration, BlockedSamplesStampTheBrushAtTheirBlockOrigin) {
    mTerrain.addPit(202, 7);  // one deep sample on flat ground
    {
        // Minimum level 2: the sample blocks its 4 x 4 block, stamped on the block's first pixel.
        auto map = land(30.0f, 2, 3, 0x01);
        const CellMap* level2 = map->getLevelMap(2);
        EXPECT_EQ(level2->getPixel(200, 4), 1u);
        for (const auto& [x, z] : {std::pair{196, 4}, {204, 4}, {200, 0}, {200, 8}})
            EXPECT_EQ(level2->getPixel(x, z), 0u);
        EXPECT_EQ(map->getLevelMap(3)->getPixel(200, 0), 1u);
        EXPECT_EQ(map->getLevelMap(3)->getPixel(208, 0), 0u);
    }
    // Minimum level 0: a full 3 x 3 brush centred on the sample's pixel blocks its 3 x 3 square.
    auto map = land(30.0f, 0, 2, 0x01, {}, fullBrush(3));
    const CellMap* level0 = map->getLevelMap(0);
    for (int z = 3; z < 12; ++z)
        for (int x = 197; x < 208; ++x)
            EXPECT_EQ(level0->getPixel(x, z), unsigned(x >= 201 && x <= 203 && z >= 6 && z <= 8)) << x << " " << z;
}

TEST_F(LocalMapGeneration, EachLevelIsTheOrOfTheFourPixelsBelow) {
    mTerrain.addPit(10, 10);
    mTerrain.addPit(129, 255);
    auto map = land(25.0f, 0, 3, 0x03, {Vec2(300, 100)});
    for (unsigned e = 1; e <= 3; ++e) {
        const CellMap* above = map->getLevelMap(int(e));
        const CellMap* below = map->getLevelMap(int(e - 1));
        const int f = 1 << e, h = f / 2;
        size_t ones = 0;
        for (int z = 0; z < kSide; z += f)
            for (int x = 0; x < kSide; x += f) {
                const unsigned any = below->getPixel(x, z) | below->getPixel(x + h, z) | below->getPixel(x, z + h) |
                                     below->getPixel(x + h, z + h);
                ASSERT_EQ(above->getPixel(x, z), any) << e << ": " << x << " " << z;
                ones += any;
            }
        EXPECT_GT(ones, 0u);
        EXPECT_LT(ones, size_t(kSide / f) * size_t(kSide / f));
    }
}

TEST_F(LocalMapGeneration, LevelsOutsideTheKeptRangeAreReportedAndNull) {
    auto map = land(30.0f, 2, 3, 0x01);
    EXPECT_NE(map->getLevelMap(2), nullptr);
    EXPECT_EQ(map->getLevelMap(3)->getName(), "TankLevel3Map");
    EXPECT_EQ(map->getMinLevelMap(), map->getLevelMap(2));
    EXPECT_EQ(map->getMinLevelPixelSize(), 4);
    EXPECT_EQ(newReports(), "");
    for (int level : {1, 4, -1}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(map->getLevelMap(level), nullptr);
        EXPECT_EQ(newReports(), "m_isRendering || (level >= m_minLevel && level <= m_maxLevel)|;");
    }
    EXPECT_EQ(LocalMap::getLevelPixelSize(-1), 1);
    EXPECT_EQ(newReports(), "level >= 0|;");

    // A minimum that is not below the maximum is reported; above it, no level is kept.
    LocalMap equal("Equal", &mTerrain, false, 1.0f, 30.0f, 3, 3, kBits, kBits);
    EXPECT_NE(equal.getMinLevelMap(), nullptr);
    LocalMap above("Above", &mTerrain, false, 1.0f, 30.0f, 3, 2, kBits, kBits);
    EXPECT_EQ(above.getMinLevelMap(), nullptr);
    above.update(MapPos(), MapPos());  // its temporary levels 0 to 2 come and go
    EXPECT_EQ(above.getLevelMap(2), nullptr);
    EXPECT_EQ(newReports(),
              "minMapLevel < maxMapLevel|MinLevel must be strictly less than MaxLevel;"
              "minMapLevel < maxMapLevel|MinLevel must be strictly less than MaxLevel;"
              "m_minLevel <= m_maxLevel|the map keeps no level;"
              "m_isRendering || (level >= m_minLevel && level <= m_maxLevel)|;");

    // Cells of level 4 are 1024 steps wide, wider than the grid: that level is not built.
    const size_t before = mCapture.output().size();
    LocalMap wide("Wide", &mTerrain, false, 1.0f, 30.0f, 2, 4, kBits, kBits);
    EXPECT_EQ(mCapture.output().substr(before),
              "\nSTREAM_WARNING: The local map Wide builds no level 4: its cells of 2^10 grid steps are wider than "
              "the grid of 2^9 x 2^9");
    EXPECT_EQ(wide.getLevelMap(4), nullptr);
    wide.update(MapPos(), MapPos());
    EXPECT_EQ(wide.getLevelMap(3)->getPixel(0, 0), 0u);
    EXPECT_EQ(newReports(), "");
    // The largest maximum: the array ends at level 25, above which no grid has room.
    LocalMap widest("Widest", &mTerrain, false, 1.0f, 30.0f, 3, 0xFFFFFFFFu, kBits, kBits);
    EXPECT_NE(mCapture.output().find("\nSTREAM_WARNING: The local map Widest builds no level above 25: their cells are "
                                     "wider than any grid"),
              std::string::npos);
    widest.update(MapPos(), MapPos());
    EXPECT_NE(widest.getLevelMap(3), nullptr);
    EXPECT_EQ(widest.getLevelMap(26), nullptr);
    // A minimum whose cells are wider than the grid keeps nothing, and its blocks are not sampled.
    LocalMap high("High", &mTerrain, false, 1.0f, 30.0f, 20, 21, kBits, kBits);
    high.update(MapPos(), MapPos(), fullBrush(1), {Vec2(300, 100)}, mClip, 2, 0, 0x03, false);
    EXPECT_EQ(high.getMinLevelMap(), nullptr);
    EXPECT_FALSE(high.saveRawFile("Pathfinding/"));
    EXPECT_EQ(newReports(), "");
}

TEST_F(LocalMapGeneration, HeightsAreReadInGridStepsOfY) {
    MapPos::setScale(1, 0.5f, 1);
    LocalMap map("Tank", &mTerrain, false, 1.0f, 30.0f, 0, 1, kBits, kBits);
    EXPECT_EQ(map.readHeightMap(300, 100), 20);  // ground 10, two steps a unit
    EXPECT_EQ(map.readHeightMap(int(mTerrain.hillX()), int(mTerrain.hillZ())), 100);
    EXPECT_EQ(map.readHeightMap(int(mTerrain.lakeX()), int(mTerrain.lakeZ())), -12);
}

// The level files live in "Pathfinding/" of a temporary game folder served by the file layer.
class LocalMapFiles : public LocalMapGeneration {
protected:
    std::string fresh() {
        const std::string all = mCapture.output();
        std::string out = all.substr(mRead);
        mRead = all.size();
        return out;
    }

    korrin_test::PathMapFolder mFolder;
    const std::string& kFolder = mFolder.kFolder;
    size_t mRead = 0;
};

TEST_F(LocalMapFiles, LevelsAreSavedAndLoadedInOrderUntilTheFirstFails) {
    auto map = land(30.0f, 2, 3, 0x03, {Vec2(300, 100)});
    const auto generated = levels(*map);
    fresh();
    struct Operation {
        const char* file;
        bool (LocalMap::*save)(const std::string&);
        bool (LocalMap::*load)(const std::string&);
        const char* saved;
        const char* loaded;
    };
    for (const Operation& o : {
             Operation{".raw", &LocalMap::saveRawFile, &LocalMap::loadRawFile,
                       "\nFORMAT_DEBUG: saveAIMaps TankLevel2Map.raw\nFORMAT_DEBUG: saveAIMaps TankLevel3Map.raw",
                       "\nFORMAT_DEBUG: loadAIMaps TankLevel2Map.raw\n\nFORMAT_DEBUG: loadAIMaps TankLevel3Map.raw\n"},
             Operation{"8Bit.raw", &LocalMap::save8BitRawFile, &LocalMap::load8BitRawFile, nullptr, nullptr},
         }) {
        SCOPED_TRACE(o.file);
        ASSERT_TRUE(((*map).*o.save)(kFolder));
        if (o.saved != nullptr) {
            EXPECT_EQ(fresh(), o.saved);
        }
        for (const char* level : {"TankLevel2Map", "TankLevel3Map"})
            EXPECT_TRUE(std::filesystem::exists(kFolder + level + o.file)) << level;

        LocalMap loaded("Tank", &mTerrain, false, 1.0f, 30.0f, 2, 3, kBits, kBits);
        ASSERT_TRUE((loaded.*o.load)(kFolder));
        if (o.loaded != nullptr) {
            EXPECT_EQ(fresh(), o.loaded);
        }
        EXPECT_EQ(levels(loaded), generated);

        // Without the first file the load fails there and the second level keeps its pixels.
        std::filesystem::remove(kFolder + "TankLevel2Map" + o.file);
        LocalMap partial("Tank", &mTerrain, false, 1.0f, 30.0f, 2, 3, kBits, kBits);
        fresh();
        EXPECT_FALSE((partial.*o.load)(kFolder));
        EXPECT_EQ(fresh().find("TankLevel3Map"), std::string::npos);
        EXPECT_EQ(blockedCount(pixelsOf(partial.getLevelMap(3))), 0u);
    }

    // A first write that fails is the last one tried.
    std::filesystem::remove(kFolder + "TankLevel3Map.raw");
    std::filesystem::remove(kFolder + "TankLevel2Map.raw");
    std::filesystem::create_directories(kFolder + "TankLevel2Map.raw/inside");
    fresh();
    EXPECT_FALSE(map->saveRawFile(kFolder));
    const std::string out = fresh();
    EXPECT_NE(out.find("saveAIMaps TankLevel2Map.raw"), std::string::npos) << out;
    EXPECT_EQ(out.find("TankLevel3Map"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(kFolder + "TankLevel3Map.raw"));
}

}  // namespace

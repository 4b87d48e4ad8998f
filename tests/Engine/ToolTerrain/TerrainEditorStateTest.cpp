// The terrain editor's state on a small ROAM terrain: counting and loading brushes with their
// markers, the road2 markers' thinning, switching on with the road map, and rebuilding the terrain
// from another height-map file.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TerrainEditorSupport.h"

namespace terrain_editor_test {

namespace {

using E = TerrainEditor;
using korrin_test::RoamTerrain;

class TerrainEditorState : public EditorFixture {};

TEST_F(TerrainEditorState, CountsTheNumberedBrushesUpToTheFirstMissing) {
    // None: 0, and the default brush stays.
    EXPECT_EQ(E::getNoBrushes(), 0.0f);
    EXPECT_EQ(E::mDefaultBrush, "level/brush8");
    for (const char* name : {"brush1", "brush2", "brush3"}) writeBrush(name, 4, 700);
    writeBrush("brush5", 4, 700);
    EXPECT_EQ(E::getNoBrushes(), 3.0f);
    // The failing probe leaves no brush and no marker; the last found is the default.
    EXPECT_EQ(E::mBrush.getSizeX(), 0);
    EXPECT_EQ(E::mDefaultBrush, "brush3");
    EXPECT_TRUE(E::mMarkerObjects.empty());
    EXPECT_EQ(mMarkers.made.size(), 3u * 16u);
    EXPECT_EQ(mMarkers.alive(), 0);
}

TEST_F(TerrainEditorState, ABrushGetsAMarkerForEachWeightThatIsNotZero) {
    flatTerrain(64.0f);
    // Weights 0 but at (1, 0) and (3, 2).
    std::vector<uint16_t> weights(16, 0);
    weights[1] = 300;
    weights[3 + 2 * 4] = 65535;
    writeBrush("two", 4, 0, weights);
    writeBrush("none", 4, 0);
    E::mFirst = false;
    ASSERT_TRUE(E::loadNewBrush("two"));
    EXPECT_TRUE(E::mFirst);
    EXPECT_EQ(E::mDefaultBrush, "two");
    ASSERT_EQ(E::mMarkerObjects.size(), 16u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(E::mMarkerObjects[i] != nullptr, i == 1 || i == 11) << i;
    auto* marker = static_cast<Marker*>(E::mMarkerObjects[11]);
    EXPECT_EQ(marker->inits, 1);
    EXPECT_EQ(marker->getAbsolutePosition().x, 2048.0f);
    EXPECT_EQ(marker->getAbsolutePosition().y, 100.0f);
    EXPECT_EQ(marker->getAbsolutePosition().z, 2048.0f);

    // Placed by the brush: x - s/2 + i s, z - s/2 + j s, on the ground.
    Mat4 at = Mat4::getIdentity();
    at[12] = 10.0f;
    at[14] = 20.0f;
    E::positionMarkerObjects(at, 4);
    EXPECT_EQ(marker->getAbsolutePosition().x, 12.5f);
    EXPECT_EQ(marker->getAbsolutePosition().z, 21.5f);
    EXPECT_EQ(marker->getAbsolutePosition().y, geom::terrainBase->getHeight(12.5f, 21.5f));

    // An all-zero brush loads without markers; the old markers are gone.
    ASSERT_TRUE(E::loadNewBrush("none"));
    EXPECT_EQ(mMarkers.alive(), 0);
    EXPECT_EQ(mMarkers.made.size(), 2u);

    // Without the marker template the brush loads and the call fails.
    mTemplates.templates.clear();
    channels();
    EXPECT_FALSE(E::loadNewBrush("two"));
    EXPECT_NE(channels().find("\nFORMAT_ERROR: terrainMarker.con Template not found"), std::string::npos);
    EXPECT_EQ(E::mBrush.getSizeX(), 4);
    EXPECT_EQ(E::mDefaultBrush, "none");
}

TEST_F(TerrainEditorState, Road2MarkersWithinTheRootOfTwoOfTheLastKeptOneGo) {
    struct Case {
        std::vector<Vec3> places;
        std::vector<size_t> kept;
    };
    const Case cases[] = {
        {{{5, 0, 5}, {6, 0, 5}}, {0}},                // 1.0 apart
        {{{5, 0, 5}, {6.5f, 0, 5}}, {0, 1}},          // 1.5 apart: squared 2.25
        {{{1, 0, 1}, {9, 0, 9}}, {1}},                // the first within the root of two of the origin
        {{{5, 0, 5}, {6, 0, 5}, {7, 0, 5}}, {0, 2}},  // measured from the last kept one
    };
    for (const Case& c : cases) {
        mMarkers.made.clear();
        for (Vec3 p : c.places) ASSERT_TRUE(E::addRoad2Marker(p));
        Vec3 road(0, 0, 0);
        ASSERT_TRUE(E::addRoadMarker(road));
        // Switching off leaves the road2 markers.
        E::disable();
        ASSERT_EQ(E::mRoad2Markers.size(), c.places.size());
        channels();
        E::optimizeRoad2Markers();
        EXPECT_NE(channels().find("\nSTREAM_DEBUG: Done optimizing roadMarkers"), std::string::npos);
        ASSERT_EQ(E::mRoad2Markers.size(), c.kept.size()) << c.places.size();
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(E::mRoad2Markers[i], mMarkers.made[c.kept[i]].get());
        for (size_t i = 0; i < c.places.size(); ++i)
            EXPECT_EQ(mMarkers.made[i]->destroyed, std::find(c.kept.begin(), c.kept.end(), i) == c.kept.end()) << i;
        // The brush transformation carried each marker to its place.
        EXPECT_EQ(mMarkers.made[1]->getAbsolutePosition().x, c.places[1].x);
        // Clearing them leaves the road markers alone.
        ASSERT_TRUE(E::addRoadMarker(road));
        E::clearRoad2Markers();
        EXPECT_TRUE(E::mRoad2Markers.empty());
        EXPECT_EQ(E::mRoadMarkers.size(), 1u);
        E::clearRoadMarkers();
    }
}

TEST_F(TerrainEditorState, SwitchingOnSizesTheGridAndMakesTheRoadMapOnce) {
    // Before the first switch there is no road map to save.
    EXPECT_FALSE(E::saveRoadMap());
    EXPECT_FALSE(std::filesystem::exists(mDir / "roadMap8Bit.raw"));
    channels();
    E::enable();
    EXPECT_TRUE(E::mWentActive && E::mIsActive && E::mFirst);
    qv::ai::CellMap* map = E::mCellMap;
    ASSERT_NE(map, nullptr);
    E::enable();
    EXPECT_FALSE(E::mWentActive);
    EXPECT_EQ(E::mCellMap, map);
    const std::string out = channels();
    const std::string line = "\nFORMAT_DEBUG: Terrain editor Enable()";
    EXPECT_NE(out.find(line, out.find(line) + 1), std::string::npos) << out;
    EXPECT_EQ(map->getName(), "roadMap");
    EXPECT_EQ(map->getBitsPerPixel(), 1);
    EXPECT_EQ(map->getCellLog(), 6);

    // A 64-unit world's map: 64 x 64 zero bytes, and 255 for a road cell.
    ASSERT_TRUE(E::saveRoadMap());
    EXPECT_EQ(korrin_test::readText(mDir / "roadMap8Bit.raw"), std::string(64 * 64, '\0'));
    Vec3 p(3, 0, 3);
    ASSERT_TRUE(E::addRoad2Marker(p));
    E::clearRoadMap();
    EXPECT_NE(E::mCellMap, nullptr);
    EXPECT_TRUE(E::mRoad2Markers.empty());

    // The grid's bits are the world size's highest bit.
    const std::pair<float, int> sizes[] = {{0.0f, 0}, {1.0f, 0}, {512.0f, 9}, {2048.0f, 11}, {3000.0f, 11}};
    for (auto [size, bits] : sizes) {
        WorldPref::mWorldMapSizeX = size;
        E::enable();
        EXPECT_EQ(qv::ai::MapPos::mSizeXInBits, bits) << size;
        EXPECT_EQ(qv::ai::MapPos::mSizeZInBits, bits) << size;
        EXPECT_EQ(qv::ai::MapPos::mSizeYInBits, 0);
    }
    // A world the map cannot cover gets none, with a warning.
    delete E::mCellMap;
    E::mCellMap = nullptr;
    WorldPref::mWorldMapSizeX = 1048576.0f;
    channels();
    E::enable();
    EXPECT_EQ(E::mCellMap, nullptr);
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Terrain editor: no road map"), std::string::npos);
    EXPECT_FALSE(E::saveRoadMap());
}

TEST_F(TerrainEditorState, TheTerrainIsRebuiltOnlyFromAFileThatMakesOne) {
    flatTerrain(64.0f, 1000);
    geom::ITerrain* before = geom::terrainBase;
    const float ground = before->getHeight(20, 20);
    // Missing, and no height map: the terrain stays, with a warning.
    korrin_test::writeText(mDir / "odd.raw", "abc");
    for (const char* name : {"nothere", "odd"}) {
        channels();
        E::initRoamTerrain(name);
        EXPECT_EQ(geom::terrainBase, before) << name;
        EXPECT_NE(channels().find("\nSTREAM_WARNING: terrainEditor.initRoamTerrain: " + std::string(name) +
                                  ".raw is no height map; the terrain stays"),
                  std::string::npos)
            << name;
    }
    // A height map too small for the terrain: built again from the old file.
    korrin_test::writeFile(mDir / "small.raw", korrin_test::heightFile(std::vector<uint16_t>(32 * 32, 3000)));
    channels();
    E::initRoamTerrain("small");
    EXPECT_NE(channels().find("it is built again from roam.raw"), std::string::npos);
    ASSERT_NE(dynamic_cast<RoamTerrain*>(geom::terrainBase), nullptr);
    EXPECT_EQ(geom::terrainBase->getHeight(20, 20), ground);
    // A valid file replaces it.
    korrin_test::writeFile(mDir / "higher.raw", korrin_test::heightFile(std::vector<uint16_t>(64 * 64, 2000)));
    E::initRoamTerrain("higher");
    ASSERT_NE(dynamic_cast<RoamTerrain*>(geom::terrainBase), nullptr);
    EXPECT_FLOAT_EQ(geom::terrainBase->getHeight(20, 20), 2.0f * ground);
    EXPECT_EQ(mRoamTemplates[0]->getFile(), "higher");
}

}  // namespace

}  // namespace terrain_editor_test

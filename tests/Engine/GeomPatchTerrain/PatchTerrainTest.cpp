// The patch terrain over real height, material and shadow-bits files: its layout, its queries
// against an independent formula, its refusals and its place as the global terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "TerrainSupport.h"

using namespace korrin_test;

namespace {

using PatchTerrainTest = TerrainFixture;

// Flat ground is enough here because the layout depends on the sample count and the world size,
// not on the heights.
TEST_F(PatchTerrainTest, LaysOutAThousandSampleMapAndInstallsItself) {
    PatchTerrain* terrain = buildMap(std::vector<uint16_t>(1024 * 1024, 300), 4096.0f);
    ASSERT_NE(terrain, nullptr) << channels();
    EXPECT_EQ(terrainBase, static_cast<ITerrain*>(terrain));
    // The layout follows from 1024 samples over 4096 metres: 4096 / 1024 gives a grid step of 4. A
    // cell spans 16 samples, so there are 64 cells a side. A patch spans 64 samples, so there are
    // 16 patches a side, each 64 * 4 = 256 metres wide and 4 cells across.
    EXPECT_EQ(terrain->getGridScale(), 4.0f);
    EXPECT_EQ(terrain->getCellsPerSide(), 64u);
    EXPECT_EQ(terrain->getPatchesPerSide(), 16u);
    EXPECT_EQ(terrain->getSamplesPerPatch(), 64u);
    EXPECT_EQ(terrain->getPatchWorldWidth(), 256);
    EXPECT_EQ(terrain->getCellsPerPatch(), 4u);
    // The top of the box comes from the largest 16-bit sample, not from the highest one in the
    // map: about 153.6, although this ground lies at 300 * 0.6 / 256, about 0.7.
    EXPECT_FLOAT_EQ(terrain->getBoundingBox().max.y, 65535.0f * 0.6f / 256.0f);
    EXPECT_EQ(terrain->getSizeX(), 4096.0f);
    // Half the side length, not half the diagonal.
    EXPECT_EQ(terrain->getRadius(), 2048.0f);
    EXPECT_EQ(terrain->getTextureLodFactor(), 1900.0f);
    Vec3 anywhere(1, 2, 3);
    EXPECT_EQ(terrain->getIntensity(anywhere), 255.0f);
    EXPECT_EQ(terrain->getSortMode(), 1);
    EXPECT_TRUE(terrain->isSupported(nullptr));
    // Elements 0 and 5 lie on the diagonal of the matrix and scale samples to metres: x by the
    // grid step, y by the height scale.
    EXPECT_EQ(terrain->getTransformation()[0], 4.0f);
    EXPECT_FLOAT_EQ(terrain->getTransformation()[5], 0.6f / 256.0f);
    // The answer is compared as an address, so it must be the IGeometry face of the object.
    EXPECT_EQ(terrain->queryInterface(IID_IRenderable), static_cast<IGeometry*>(terrain));
    EXPECT_NE(terrain->queryInterface(IID_IVectorCollider), nullptr);
    EXPECT_EQ(terrain->queryInterface(IID_IPersist), nullptr);
    EXPECT_EQ(terrain->getCellGeometry(0x80C)->getCode(), 0x80C);
    // The material map is missing: a debug line, and material 0 everywhere.
    EXPECT_NE(channels().find("\nFORMAT_DEBUG: PatchTerrain::init, unable to open material map none.raw\n"),
              std::string::npos);
    EXPECT_EQ(terrain->getMaterial(100, 100), 0);
}

TEST_F(PatchTerrainTest, GridScaleIsAnIntegerDivisionAndSmallMapsHaveOnePatch) {
    PatchTerrain* odd = buildMap(std::vector<uint16_t>(1024 * 1024, 300), 4000.0f, "odd");
    ASSERT_NE(odd, nullptr);
    // 4000 / 1024 is 3.9, cut to 3. The samples then cover only 1024 * 3 = 3072 metres while the
    // reported size stays 4000, so x = 3082 lies past the end of the map and repeats x = 10.
    EXPECT_EQ(odd->getGridScale(), 3.0f);
    EXPECT_EQ(odd->getSizeX(), 4000.0f);
    EXPECT_FLOAT_EQ(odd->getHeight(3082.0f, 10.0f), odd->getHeight(10.0f, 10.0f));

    PatchTerrain* small = buildMap(std::vector<uint16_t>(64 * 64, 300), 64.0f, "small");
    ASSERT_NE(small, nullptr);
    // 64 samples make exactly one patch, and 64 / 16 gives 4 cells a side.
    EXPECT_EQ(small->getPatchesPerSide(), 1u);
    EXPECT_EQ(small->getCellsPerSide(), 4u);
    // The terrain built last takes the global place, even while the earlier one is still held.
    EXPECT_EQ(terrainBase, static_cast<ITerrain*>(small));
}

// Checks the terrain against referenceHeight, which works in double precision from the raw
// samples, the grid step and the height scale.
TEST_F(PatchTerrainTest, HeightsMatchTheIndependentFormulaOnEveryTriangleAndPastTheMap) {
    struct Case {
        int side;
        float worldSize;
    };
    // The grid steps are 4, 4 and 2. In the last case 300 / 128 is cut to 2, so the samples cover
    // 256 metres and some points inside the world already lie on the repeated part.
    for (Case c : {Case{64, 256.0f}, Case{128, 512.0f}, Case{128, 300.0f}}) {
        SCOPED_TRACE(c.side);
        const std::vector<uint16_t> heights = rollingHeights(c.side, uint32_t(c.side));
        // The number of geometries grows with each build, so every case writes its own height
        // file.
        PatchTerrain* terrain = buildMap(heights, c.worldSize, "map" + std::to_string(mGeometries.size()));
        ASSERT_NE(terrain, nullptr);
        const double g = terrain->getGridScale(), hs = terrain->getHeightScale();
        // A fixed seed, so that a failing point comes back on the next run.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> inside(0.0f, c.worldSize);
        // Up to three world widths on either side, to reach negative coordinates and several
        // repeats of the map.
        std::uniform_real_distribution<float> wide(-3.0f * c.worldSize, 3.0f * c.worldSize);
        std::vector<std::pair<float, float>> points;
        for (int k = 0; k < 20; ++k) points.push_back({inside(random), inside(random)});
        for (int k = 0; k < 10; ++k) points.push_back({wide(random), wide(random)});
        for (int k = 0; k < 10; ++k) points.push_back({float(g) * k, float(g) * (k + 3)});  // sample points
        // Points on the line where the two triangles of a square may meet: the first set runs up
        // the square, the second down it. With t from 0 to 2.25 they also pass through corners
        // into the next squares.
        for (int k = 0; k < 10; ++k) {
            const float t = 0.25f * k;  // along both diagonals of a square
            points.push_back({float(g) * (10 + t), float(g) * (20 + t)});
            points.push_back({float(g) * (11 + t), float(g) * (21 - t)});
        }
        for (auto [x, z] : points) {
            const double expected = referenceHeight(heights, c.side, g, hs, x, z);
            // The tolerance has a relative part for tall ground and an absolute part, so that
            // heights near zero are not held to an impossible precision.
            EXPECT_NEAR(terrain->getHeight(x, z), expected, 1e-4 * std::fabs(expected) + 1e-4) << x << " " << z;
            Vec3 n;
            // Asking for the normal as well must not change the height, and the normal must point
            // up out of the ground.
            EXPECT_FLOAT_EQ(terrain->getHeightAndNormal(x, z, n), terrain->getHeight(x, z));
            EXPECT_GT(n.y, 0.0f);
        }
        // Exactly a sample at sample points; the surface repeats with the map's period.
        EXPECT_EQ(terrain->getHeight(float(g) * 5, float(g) * 9), float(heights[9 * c.side + 5]) * float(hs));
        // The period is samples times grid step, not the world size: 256 metres in the third case,
        // where the world is 300 wide.
        EXPECT_FLOAT_EQ(terrain->getHeight(10.5f, 20.25f), terrain->getHeight(10.5f + c.side * float(g), 20.25f));
        // Left of column 0 the square of column 0 is extended, not the last column's.
        const double left = referenceHeight(heights, c.side, g, hs, -0.5 * g, 3.25 * g);
        EXPECT_NEAR(terrain->getHeight(-0.5f * float(g), 3.25f * float(g)), left, 1e-3);
    }
}

TEST_F(PatchTerrainTest, ZeroGroundIsTheSeaFloorAndNormalsSlopesFollowThePlane) {
    // Columns rise by one height step each: with heightScale equal to gridScale the slope is 45°.
    std::vector<uint16_t> heights(64 * 64);
    // Column x has height x from column 20 on and 0 before it. This leaves three regions: flat
    // zero ground, a cliff from 0 to 20 between columns 19 and 20, and an even ramp.
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) heights[z * 64 + x] = uint16_t(x < 20 ? 0 : x * 256);
    writeFile(mDir / "ramp.raw", heightFile(heights));
    PatchTerrainTemplate* t = makeTemplate("ramp", 64.0f);
    t->setYScale(1.0f);  // heightScale 1/256: one step of 256 rises 1, the grid step is 1
    // A level that cannot be mistaken for a raw height of zero.
    t->setSeaFloorLevel(-7.0f);
    PatchTerrain* terrain = build(t);
    ASSERT_NE(terrain, nullptr);
    // Every sample around this point is zero, so the sea floor level is the answer, and the ground
    // there counts as flat.
    EXPECT_EQ(terrain->getHeight(5.5f, 5.25f), -7.0f);
    EXPECT_EQ(terrain->getSlope(5.5f, 5.25f), 0.0f);
    // Columns 30 and 31 differ by 1 over a grid step of 1, so the angle is atan(1), in radians.
    EXPECT_NEAR(terrain->getSlope(30.5f, 10.25f), M_PI / 4, 1e-6);
    EXPECT_FLOAT_EQ(terrain->getHeight(30.5f, 10.25f), 30.5f);
    Vec3 n;
    terrain->getNormal(30.5f, 10.25f, n);
    // The ramp is the plane y = x, whose upward normal is (-1, 1, 0) divided by the square root of
    // 2.
    EXPECT_NEAR(n.x, -std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(n.y, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(n.z, 0.0, 1e-6);
    terrain->getNormal(30, 10, n);  // averaged around a sample of the same plane
    EXPECT_NEAR(n.x, -std::sqrt(0.5), 1e-6);
    terrain->getPhongInterpolation(30.5f, 10.25f, n);
    EXPECT_NEAR(n.y, std::sqrt(0.5), 1e-6);
    // Phong normals only while the flag is set.
    terrain->setPhongNormals(true);
    // x = 19.5 is on the cliff, where the normals of neighbouring squares differ. On the even ramp
    // both kinds of normal would agree and the flag would show no effect.
    terrain->getHeightAndNormal(19.5f, 3.0f, n);
    const float phongX = n.x;
    terrain->setPhongNormals(false);
    terrain->getHeightAndNormal(19.5f, 3.0f, n);
    EXPECT_NE(phongX, n.x);
    // Altitude is measured from the ground below the point: 40.5 - 30.5.
    EXPECT_FLOAT_EQ(terrain->getAltitude(Pos3(30.5f, 40.5f, 10.25f)), 10.0f);
}

TEST_F(PatchTerrainTest, ASetUpOrClearedTerrainAndANewSeaFloorScaleOrKindOfNormalsCountAsGroundChanges) {
    // Bodies at rest keep the ground's answers for their places until the ground's count of changes
    // moves: everything that changes what the terrain answers for a place must move it.
    PatchTerrainTemplate* t = makeTemplate("counted", 64.0f);
    writeFile(mDir / "counted.raw", heightFile(rollingHeights(64, 3)));
    // Read before the build, so that setting up the terrain is itself seen as a change. Only a
    // difference is asked for, since one step may move the count more than once.
    uint32_t before = geom::groundChanges;
    PatchTerrain* terrain = build(t);
    ASSERT_NE(terrain, nullptr) << channels();
    EXPECT_NE(geom::groundChanges, before) << "set up";
    // The order matters. Switching phong normals off is a real change only after they were
    // switched on, and clearing comes last because the other cases need a terrain that is set up.
    // The first two go through the template, so a built terrain must count changes made there too.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"sea floor", [&] { t->setSeaFloorLevel(-3.0f); }},
        {"height scale", [&] { t->setYScale(2.0f); }},
        {"phong normals on", [&] { terrain->setPhongNormals(true); }},
        {"phong normals off", [&] { terrain->setPhongNormals(false); }},
        {"cleared", [&] { terrain->clear(false); }},
    };
    for (const auto& c : cases) {
        // Read again for each case, so that an earlier change cannot hide one that fails to count.
        before = geom::groundChanges;
        c.change();
        EXPECT_NE(geom::groundChanges, before) << c.what;
    }
}

TEST_F(PatchTerrainTest, AnyFloatGetsADefinedAnswer) {
    PatchTerrain* terrain = buildMap(rollingHeights(64, 3), 256.0f);
    ASSERT_NE(terrain, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers what a plain conversion to a 32-bit integer cannot take: not a number, both
    // infinities and values beyond 2^31. The last value, 2147483520, is the largest float below
    // 2^31, where adding to the converted coordinate could still overflow.
    for (float v : {nan, inf, -inf, 3e9f, -3e9f, 1e30f, -1e38f, 2147483520.0f}) {
        SCOPED_TRACE(v);
        Vec3 n;
        EXPECT_TRUE(std::isfinite(terrain->getHeight(v, 10.0f)));
        EXPECT_TRUE(std::isfinite(terrain->getHeight(10.0f, v)));
        EXPECT_TRUE(std::isfinite(terrain->getHeightAndNormal(v, v, n)));
        EXPECT_TRUE(std::isfinite(n.y));
        EXPECT_TRUE(std::isfinite(terrain->getSlope(v, -v)));
        // Unlike heights, materials do not repeat past the map, so these far points answer 0.
        EXPECT_EQ(terrain->getMaterial(v, 1.0f), 0);
        terrain->getPhongInterpolation(v, v, n);
        EXPECT_TRUE(std::isfinite(n.y));
        Vec3 hitNormal, hitPoint;
        float a, b, c;
        // The result is not compared: the call only has to come back, with the odd value once in
        // the start point and once in the movement.
        terrain->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(v, 100, 10), Vec3(1, v, -1), hitNormal,
                                       hitPoint, a, b, c, nullptr);
    }
    // Far points are whole map widths away from near ones.
    EXPECT_FLOAT_EQ(terrain->getHeight(17179869184.0f, 30.0f), terrain->getHeight(0.0f, 30.0f));
}

// The material is the low half of a byte, picked by row and column without wrapping.
TEST_F(PatchTerrainTest, MaterialsComeFromNibblesAndNeverFromOutsideTheMap) {
    // A 4 x 4 map over 64 metres: cells of 16; byte value (row * 4 + column) | 0x10.
    std::vector<uint8_t> materials(16);
    // The high half is set to 1 in each byte, so an answer that kept it would be 16 too large.
    for (int i = 0; i < 16; ++i) materials[i] = uint8_t(0x10 | i);
    // Column 1 would otherwise hold 1, its own column number; with 2 the answer can only come from
    // the byte.
    materials[1] = 0x12;
    writeFile(mDir / "levels/Mat.raw", materials);
    writeFile(mDir / "ground.raw", heightFile(rollingHeights(64, 4)));
    PatchTerrainTemplate* t = makeTemplate("ground", 64.0f);
    t->setMaterialMap("Levels/mat");  // another spelling than on disk
    // Must match the file: 4 * 4 entries for its 16 bytes. Each entry then covers 64 / 4 = 16
    // metres.
    t->setMaterialSize(4);
    PatchTerrain* terrain = build(t);
    ASSERT_NE(terrain, nullptr) << channels();
    EXPECT_TRUE(terrain->hasMaterialMap());
    EXPECT_EQ(terrain->getMaterial(20.0f, 1.0f), 2);    // column 1: byte 0x12
    // 50 / 16 gives column 3 and 40 / 16 gives row 2, so the entry is 2 * 4 + 3 = 11.
    EXPECT_EQ(terrain->getMaterial(50.0f, 40.0f), 11);  // row 2, column 3
    // Just left of the map. Wrapping would read column 3 of row 0 and answer 3.
    EXPECT_EQ(terrain->getMaterial(-0.1f, 10.0f), 0);
    EXPECT_EQ(terrain->getMaterial(10.0f, 65.0f), 0);
    // 64 / 16 would be row and column 4, one past the end, so the far edge is held to entry 3, 3.
    EXPECT_EQ(terrain->getMaterial(64.0f, 64.0f), 15);  // the edge reads the last entry
}

// Each case spoils one input, and the build must fail with its own message.
TEST_F(PatchTerrainTest, RefusesWhatCannotBeBuiltWithItsMessage) {
    writeFile(mDir / "ground.raw", heightFile(rollingHeights(64, 5)));
    // 96 is not a power of two, so this map already fails to load. The 32-sample map below loads
    // but is smaller than one patch of 64 samples, and so gets a different message.
    writeFile(mDir / "wide.raw", heightFile(std::vector<uint16_t>(96 * 96, 5)));
    writeFile(mDir / "tiny.raw", heightFile(std::vector<uint16_t>(32 * 32, 5)));
    // Ten bytes fit neither material size used with it: 4 needs 16 bytes, so the file is too
    // short, and 3 needs 9, so it is too long.
    writeFile(mDir / "mat.raw", std::vector<uint8_t>(10, 1));
    struct Case {
        std::string file;
        float worldSize;
        int materialSize;
        std::string material;
        std::string message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With 64 samples, a world size of 63 would give a grid step of 63 / 64, cut to 0. The message
    // prints six digits, so 4097 * 256 = 1048832 shows as 1.04883e+06. A material size of 0 or
    // below is refused even though the material map itself is missing, which alone is no reason to
    // fail.
    const Case cases[] = {
        {"missing", 256, 4, "none", "PatchTerrain::init, unable to load height map missing\n"},
        {"wide", 256, 4, "none", "PatchTerrain::init, unable to load height map wide\n"},
        {"tiny", 256, 4, "none", "PatchTerrain::init, height map tiny has 32 samples a side"},
        {"ground", 63, 4, "none", "PatchTerrain::init, worldSize 63 of ground is refused"},
        {"ground", nan, 4, "none", "PatchTerrain::init, worldSize nan of ground is refused"},
        {"ground", 4097.0f * 256, 4, "none", "PatchTerrain::init, worldSize 1.04883e+06 of ground is refused"},
        {"ground", 256, 0, "none", "PatchTerrain::init, materialSize 0 of ground is refused"},
        {"ground", 256, -4, "none", "PatchTerrain::init, materialSize -4 of ground is refused"},
        {"ground", 256, 4, "mat", "PatchTerrain::init, material map mat.raw has invalid size\n"},
        {"ground", 256, 3, "mat", "PatchTerrain::init, material map mat.raw has invalid size\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PatchTerrainTemplate* t = makeTemplate(c.file, c.worldSize);
        t->setMaterialSize(c.materialSize);
        t->setMaterialMap(c.material);
        EXPECT_EQ(t->createGeometry(), nullptr);
        EXPECT_NE(channels().find(c.message), std::string::npos);
        EXPECT_EQ(terrainBase->getHeight(1, 1), 10.0f);  // the null terrain stands in
        // A terrain that failed to build must not stay behind as the latest one.
        EXPECT_EQ(lastCreatedPatchTerrain, nullptr);
    }
}

// A failed build takes the first terrain out of the global place, but must leave the record of the
// latest terrain and the first terrain's own data alone.
TEST_F(PatchTerrainTest, ASecondTerrainWithAMissingMapLeavesTheFirstSound) {
    PatchTerrain* first = buildMap(rollingHeights(64, 6), 256.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lastCreatedPatchTerrain, first);
    PatchTerrainTemplate* second = makeTemplate("missing", 256.0f);
    EXPECT_EQ(second->createGeometry(), nullptr);
    EXPECT_EQ(lastCreatedPatchTerrain, first);
    // The first terrain is no longer installed but still answers, and dies cleanly later.
    EXPECT_EQ(terrainBase->getHeight(1, 1), 10.0f);
    EXPECT_TRUE(std::isfinite(first->getHeight(10, 10)));
    // An own reference, so that the terrain outlives the fixture's and the last release below can
    // be checked to return 0.
    first->addRef();
    mGeometries.front()->release();
    // The reference was just given up, so the entry must go too, or the fixture would release it a
    // second time.
    mGeometries.clear();
    EXPECT_EQ(first->release(), 0);
    // The terrain's end clears the pointer to it, which would otherwise dangle.
    EXPECT_EQ(lastCreatedPatchTerrain, nullptr);
}

// Ownership runs from the global to the terrain and from the terrain to its template, so the test
// can drop its own references to both.
TEST_F(PatchTerrainTest, ATerrainOutlivesItsTemplateAndUninstallsOnlyItself) {
    PatchTerrain* first = buildMap(rollingHeights(64, 8), 256.0f);
    ASSERT_NE(first, nullptr);
    // The global keeps the terrain; the terrain keeps its template.
    mGeometries.front()->release();
    mGeometries.clear();
    mTemplates.front()->release();
    mTemplates.clear();
    EXPECT_EQ(terrainBase, static_cast<ITerrain*>(first));
    // Heights depend on values the template holds, such as the sea floor level, so this call needs
    // the template alive as well as the terrain.
    EXPECT_TRUE(std::isfinite(terrainBase->getHeight(3, 3)));
    // A new terrain takes its place and the first one dies without touching the global.
    PatchTerrain* second = buildMap(rollingHeights(64, 9), 256.0f, "other");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(terrainBase, static_cast<ITerrain*>(second));
}

// A hit needs a downward movement whose end lies below the ground.
TEST_F(PatchTerrainTest, SegmentsHitOnlyWhenTheyEndBelowTheGroundGoingDown) {
    // The height is 2560 * 0.6 / 256 = 6.
    PatchTerrain* terrain = buildMap(std::vector<uint16_t>(64 * 64, 2560), 256.0f);  // flat at 6
    ASSERT_NE(terrain, nullptr);
    Vec3 normal, point;
    float normalMovement = 0, planeDistance = 0, travel = 0;
    const Mat4& identity = Mat4::getIdentity();
    // The segment goes from y = 10 to y = 2 and crosses the ground at 6, halfway along. The
    // outputs below are read only because a hit was reported.
    ASSERT_TRUE(terrain->getDistanceToGeometry(false, identity, Vec3(50, 10, 50), Vec3(0, -8, 0), normal, point,
                                               normalMovement, planeDistance, travel, nullptr));
    EXPECT_NEAR(point.y, 6.0f, 1e-3);
    EXPECT_NEAR(point.x, 50.0f, 1e-3);
    // Distances along the normal are signed: the ground lies 4 below the start, so this is -4, and
    // the whole movement of 8 downwards counts as -8.
    EXPECT_NEAR(planeDistance, -4.0f, 1e-3);
    EXPECT_EQ(travel, planeDistance);
    EXPECT_NEAR(normalMovement, -8.0f, 1e-5);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6);
    // Ending above the ground: no hit. Rising through it: no hit.
    EXPECT_FALSE(terrain->getDistanceToGeometry(false, identity, Vec3(50, 10, 50), Vec3(0, -3, 0), normal, point,
                                                normalMovement, planeDistance, travel, nullptr));
    // The segment starts at 2, below the ground, and ends at 10.
    EXPECT_FALSE(terrain->getDistanceToGeometry(false, identity, Vec3(50, 2, 50), Vec3(0, 8, 0), normal, point,
                                                normalMovement, planeDistance, travel, nullptr));
}

// The shadow bits carry no patch number in this test's records, so each record belongs to a patch
// by its place in the file alone.
TEST_F(PatchTerrainTest, TilesReadTheirShadowBitsInRowOrderThroughTheFileManager) {
    writeFile(mDir / "ground.raw", heightFile(std::vector<uint16_t>(1024 * 1024, 300)));
    // 64 tiled patches of offsets 4; the file sits beside the textures in another case, and the
    // tile base name carries a forward slash while the file name is joined with a backslash.
    std::vector<uint8_t> bits;
    // There are 16 patches a side, and offsets of 4 leave columns and rows 4 to 11: 8 * 8 = 64
    // records.
    for (int k = 0; k < 64; ++k) {
        // Each record is marked by the length of its first run, k % 8, and the second run fills
        // the row up to 8. For k = 3 the runs are 3 and 5.
        std::vector<uint8_t> record = shadowRecord(8, {ShadowRow{{{uint16_t(k % 8), 1}, {uint16_t(8 - k % 8), 0}}}});
        bits.insert(bits.end(), record.begin(), record.end());
    }
    writeFile(mDir / "Textures/LightmapShadowBits.lsb", bits);
    PatchTerrainTemplate* t = makeTemplate("ground", 4096.0f);
    t->setTexBaseName("textures/qv");
    PatchTerrain* terrain = build(t);
    ASSERT_NE(terrain, nullptr);
    const std::string out = channels();
    EXPECT_EQ(out.find("Failed to open lightmapbits file!"), std::string::npos);
    size_t loads = 0;
    // Counts the load lines, one for each tiled patch.
    for (size_t at = out.find("Load: x,y = "); at != std::string::npos; at = out.find("Load: x,y = ", at + 1)) ++loads;
    EXPECT_EQ(loads, 64u);
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Load: x,y = 4 4\n"), std::string::npos);
    // Columns 3 and 12 are the ones just outside the tiled range on either side.
    EXPECT_EQ(out.find("Load: x,y = 3 4"), std::string::npos);
    EXPECT_EQ(out.find("Load: x,y = 12 4"), std::string::npos);
    // A width of 0 means the patch has no shadow bits.
    EXPECT_EQ(terrain->getPatch(terrain->getPatchNoWrap(3, 4))->getWidth(), 0u);
    for (int k = 0; k < 64; ++k) {
        // Columns run fastest: record 9 belongs to column 5, row 5.
        const Patch* patch = terrain->getPatch(terrain->getPatchNoWrap(4 + k % 8, 4 + k / 8));
        ASSERT_EQ(patch->getWidth(), 8u);
        // The mask leaves only the run length, since the value also carries the state of the run.
        EXPECT_EQ(patch->getRow(0)->value & kRunLengthMask, k % 8);
    }
}

// The second of seven records is broken. The first must be kept, and nothing after the broken one
// may be used.
TEST_F(PatchTerrainTest, NegativeOffsetsTileFromColumnZeroAndABadRecordEndsTheReading) {
    writeFile(mDir / "ground.raw", heightFile(std::vector<uint16_t>(1024 * 1024, 300)));
    std::vector<uint8_t> bits = shadowRecord(8, {ShadowRow{{{8, 1}}}});
    const std::vector<uint8_t> cut = {9, 0, 0, 0, 200, 0, 0, 0};  // claims 200 rows
    bits.insert(bits.end(), cut.begin(), cut.end());
    // These records are sound, so a reader that carried on past the broken one could fill later
    // patches from them.
    for (int k = 0; k < 5; ++k) {
        const std::vector<uint8_t> later = shadowRecord(8, {ShadowRow{{{8, 1}}}});
        bits.insert(bits.end(), later.begin(), later.end());
    }
    writeFile(mDir / "qv/LightmapShadowBits.lsb", bits);
    PatchTerrainTemplate* t = makeTemplate("ground", 4096.0f);
    t->setTexBaseName("qv");
    // Tiling must start at column 0 rather than at -2; with these offsets the last tiled column
    // and row are 13.
    t->setTexOffsetX(-2);
    t->setTexOffsetY(-2);
    PatchTerrain* terrain = build(t);
    ASSERT_NE(terrain, nullptr);
    const std::string out = channels();
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Load: x,y = 0 0\n"), std::string::npos);
    // The load line is still written for patches that come after the refused record; only their
    // bits stay away.
    EXPECT_NE(out.find("\nSTREAM_DEBUG: Load: x,y = 13 13"), std::string::npos);
    EXPECT_EQ(out.find("Load: x,y = 14 "), std::string::npos);
    EXPECT_EQ(terrain->getPatch(0)->getWidth(), 8u);
    EXPECT_EQ(terrain->getPatch(1)->getWidth(), 0u);
    EXPECT_EQ(terrain->getPatch(2)->getWidth(), 0u);  // after the refused record nothing is read
    // Exactly one warning: the refused record is reported once, and the patches after it add none.
    size_t warnings = 0;
    for (size_t at = out.find("STREAM_WARNING"); at != std::string::npos; at = out.find("STREAM_WARNING", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << out;

    // Without the file: one line, and no patch has bits.
    std::filesystem::remove(mDir / "qv/LightmapShadowBits.lsb");
    // Setting up the same terrain again must also drop the bits it had: patch 0 was 8 wide before
    // and is 0 wide now.
    terrain->init();
    EXPECT_NE(channels().find("\nSTREAM_DEBUG: Failed to open lightmapbits file!"), std::string::npos);
    EXPECT_EQ(terrain->getPatch(0)->getWidth(), 0u);
}

}  // namespace

namespace {

TEST(PatchTerrainHelpers, BitCountsPowersOfTwoAndTheRayTriangleTest) {
    // The count is the place of the highest set bit, not the number of set bits: 4 needs 3 bits,
    // 255 needs 8 and 256 needs 9.
    const std::pair<uint32_t, uint32_t> bits[] = {{0, 0},  {1, 1},   {2, 2},   {3, 2},        {4, 3},           {7, 3},
                                                  {16, 5}, {255, 8}, {256, 9}, {0x10000, 17}, {0xFFFFFFFFu, 32}};
    for (auto [n, used] : bits) EXPECT_EQ(countBitsUsed(n), used) << n;
    // Zero passes as a power of two, so a caller that cannot work with zero has to refuse it
    // separately.
    EXPECT_TRUE(isPowerOf2(0));
    EXPECT_TRUE(isPowerOf2(64));
    EXPECT_FALSE(isPowerOf2(96));

    // A right triangle in the plane y = 0, with b one unit along x and c one unit along z. The
    // hit's u and v are then simply its x and z, and t is the distance because the ray's direction
    // has length 1.
    const Vec3 a(0, 0, 0), b(1, 0, 0), c(0, 0, 1);
    float t = 0, u = 0, v = 0;
    ASSERT_TRUE(intersect(a, b, c, Ray3{Vec3(0.25f, 2, 0.5f), Vec3(0, -1, 0)}, t, u, v));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(intersect(a, b, c, Ray3{Vec3(0.25f, -2, 0.5f), Vec3(0, 1, 0)}, t, u, v));   // from below too
    // 0.75 + 0.5 is 1.25: each share lies between 0 and 1, but the point is beyond the slanted
    // edge.
    EXPECT_FALSE(intersect(a, b, c, Ray3{Vec3(0.75f, 2, 0.5f), Vec3(0, -1, 0)}, t, u, v));  // u + v > 1
    EXPECT_FALSE(intersect(a, b, c, Ray3{Vec3(0.25f, 2, 0.5f), Vec3(1, 0, 0)}, t, u, v));   // parallel

    // A vector that already has unit length comes back unchanged, without rounding from a needless
    // division.
    const Vec3 kept = normalise(Vec3(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(kept.x, 0.6f);
    // A vector this short gives zero instead of being blown up to unit length, so callers can get
    // a result without a direction.
    EXPECT_EQ(normalise(Vec3(1e-4f, 0, 0)).x, 0.0f);
    EXPECT_FLOAT_EQ(normalise(Vec3(3, 0, 4)).z, 0.8f);
    // Converting a float that does not fit the integer type is undefined in C++, so the odd cases
    // have fixed answers: not a number gives 0 and huge values stop at 2^40. Other values are cut
    // toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(truncateCoordinate(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(truncateCoordinate(-2.7f), -2);
    EXPECT_EQ(truncateCoordinate(1e30f), int64_t(1) << 40);
}

}  // namespace

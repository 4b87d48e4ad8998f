// The ROAM terrain over real height-map files: building and refusing, the queries against an
// independent formula and against the patch terrain, segments and rays, the patch triangle
// builders, height-map edits with their variance updates, and the view settings init makes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Geom/LightSampling.h"
#include "Engine/GeomBase/HeightMap.h"
#include "RoamSupport.h"

using namespace korrin_test;

namespace {

using RoamTerrainTest = RoamFixture;

constexpr float kYScale = 0.6f / 256.0f;

TEST_F(RoamTerrainTest, InitBuildsPatchesPoolAndWaterAndInstallsTheTerrain) {
    const std::vector<uint16_t> heights = rollingHeights(128, 11);
    RoamTerrain* terrain = buildRoamMap(heights, 512.0f);
    ASSERT_NE(terrain, nullptr) << channels();
    const std::string out = channels();
    EXPECT_NE(out.find("\nFORMAT_DEBUG: init"), std::string::npos) << out;
    EXPECT_NE(out.find("\nSTREAM_DEBUG: init roamf:"), std::string::npos) << out;
    EXPECT_NE(out.find("\nFORMAT_DEBUG: HeightmapSize is 128"), std::string::npos) << out;
    EXPECT_EQ(terrainBase, static_cast<geom::ITerrain*>(terrain));
    EXPECT_TRUE(terrain->isInitialised());

    EXPECT_EQ(terrain->getXZScale(), 4.0f);
    EXPECT_EQ(terrain->getXZShift(), 2);
    EXPECT_FLOAT_EQ(terrain->getYScale(), kYScale);
    EXPECT_FLOAT_EQ(terrain->getYOverXZScale(), kYScale / 4.0f);
    EXPECT_FLOAT_EQ(terrain->getWorldPatchDiagSize(), 512.0f / 65.0f * 1.4142134f);
    EXPECT_EQ(terrain->getPatchesPerSide(), 2);
    EXPECT_EQ(terrain->getVarianceLength(), 4096);
    EXPECT_EQ(terrain->getDynamicPatchCount(), 16);
    EXPECT_EQ(terrain->getFreeDynamicPatches(), 16);
    EXPECT_EQ(terrain->getPatchGridSide(), 6);
    EXPECT_EQ(terrain->getTriangleLimit(), 100000);
    EXPECT_EQ(terrain->getTargetTriCount(), 5000);
    EXPECT_FLOAT_EQ(terrain->getQuality(), 0.06f);
    EXPECT_EQ(geom::Base::mBinTriPoolSize, 100000);
    EXPECT_EQ(terrain->getWater().getCapacity(), 16);
    EXPECT_EQ(terrain->getWater().getWaterLevel(), 70.0f);
    EXPECT_FLOAT_EQ(terrain->getWater().getTextureScale(1), 0.012f);
    EXPECT_EQ(terrain->getBoundingBox().max.x, 512.0f);
    EXPECT_FLOAT_EQ(terrain->getBoundingBox().max.y, kYScale * 65535.0f);
    EXPECT_EQ(terrain->getRadius(), 256.0f);
    // The template's scale matrix carries the terrain's scales.
    const Mat4& scales = terrain->getRoamTerrainTemplate()->getScaleMatrix();
    EXPECT_EQ(scales[0], 4.0f);
    EXPECT_FLOAT_EQ(scales[5], kYScale);
    EXPECT_EQ(scales[10], 4.0f);
    EXPECT_EQ(scales[15], 1.0f);

    // Every static patch has its roots, trees, origin and box; the trees are those of its samples.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            BinTriPatch* p = terrain->getStaticPatch(column, row);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->originX, column * 64);
            EXPECT_EQ(p->originZ, row * 64);
            EXPECT_EQ(p->waterState, 2);  // every sample lies above the sea floor, some below the water
            ASSERT_NE(p->leftRoot, nullptr);
            EXPECT_EQ(p->leftRoot->baseNeighbour, p->rightRoot);
            EXPECT_EQ(p->rightRoot->baseNeighbour, p->leftRoot);
            EXPECT_EQ(p->leftRoot->leftChild, nullptr);
            EXPECT_EQ(p->box.max.x, 64.0f);
            ASSERT_NE(p->leftVariance, nullptr);
            // Node 2048 of the left tree: hypotenuse from (1, 0) to (0, 1) around apex (0, 0)...
            // checked through the root, which holds the largest error of all.
            int largest = 0;
            for (int k = 1; k < 4096; ++k) largest = std::max(largest, int(p->leftVariance[k]));
            EXPECT_EQ(p->leftVariance[1], largest);
        }
    EXPECT_EQ(terrain->getStaticPatch(2, 0), nullptr);

    // The three view operations init ran: radius from the view distance, capped at the patches.
    EXPECT_EQ(terrain->getViewRadius(), 2);
    EXPECT_FLOAT_EQ(terrain->getFarDistance(), 4.0f * 65.0f * 2.0f);
    terrain->setViewDist(1.0f, 100.0f);
    EXPECT_EQ(terrain->getViewRadius(), int((100.0f + terrain->getWorldPatchDiagSize()) / 4.0f / 65.0f) + 2);
    EXPECT_EQ(terrain->getFarDistance(), 100.0f);
    EXPECT_FLOAT_EQ(terrain->getFrustum().mFarDist, 25.0f);
    EXPECT_FLOAT_EQ(terrain->getFrustum().mNearDist, 0.25f);
    terrain->setViewDist(1.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(terrain->getViewRadius(), 2);
    terrain->setFov(1.0f, 2.0f);
    EXPECT_EQ(terrain->getFov(), 1.0f);
    EXPECT_EQ(terrain->getAspect(), 2.0f);
    terrain->resetPatchPool();
    EXPECT_EQ(terrain->getFreeDynamicPatches(), 16);

    // setTargetTriCount ignores 0, negatives and the limit.
    for (int ignored : {0, -5, 100000, 200000}) {
        terrain->setTargetTriCount(ignored);
        EXPECT_EQ(terrain->getTargetTriCount(), 5000) << ignored;
    }
    terrain->setTargetTriCount(99999);
    EXPECT_EQ(terrain->getTargetTriCount(), 99999);

    // Shutdown frees what init built and clears the height map; the terrain stays installed.
    terrain->shutdown();
    EXPECT_FALSE(terrain->isInitialised());
    EXPECT_EQ(heightMap->getSizeX(), 0);
    EXPECT_EQ(terrain->getStaticPatch(0, 0), nullptr);
    EXPECT_EQ(terrainBase, static_cast<geom::ITerrain*>(terrain));
    EXPECT_NE(channels().find("\nFORMAT_DEBUG: Shutdown"), std::string::npos);
    EXPECT_EQ(terrain->getHeight(10.0f, 10.0f), 0.0f);
    // A second init builds it again.
    EXPECT_TRUE(terrain->init());
    EXPECT_EQ(heightMap->getSizeX(), 128);
}

TEST_F(RoamTerrainTest, RefusedTerrainsLeaveTheNullTerrainAnswering) {
    writeFile(mDir / "small.raw", heightFile(rollingHeights(32, 1)));
    writeFile(mDir / "fine.raw", heightFile(rollingHeights(64, 1)));
    struct Case {
        std::string file;
        float worldSize;
        int target;
        std::string message;
    };
    const Case cases[] = {
        {"missing", 256.0f, 5000, "\nFORMAT_DEBUG: Failed to load heightmap missing"},
        {"small", 256.0f, 5000, "height map small has 32 samples a side: it must have at least 64"},
        {"fine", 0.0f, 5000, "worldSize 0 of fine is refused: it must be above 0"},
        {"fine", -64.0f, 5000, "worldSize -64 of fine is refused"},
        {"fine", 256.0f, 0, "targetTriCount 0 of fine is refused: it must be from 1 to 100000"},
        {"fine", 256.0f, -3, "targetTriCount -3 of fine is refused"},
        {"fine", 256.0f, 100001, "targetTriCount 100001 of fine is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RoamTerrainTemplate* t = makeRoamTemplate(c.file, c.worldSize);
        t->setTargetTriCount(c.target);
        EXPECT_EQ(t->createGeometry(), nullptr);
        EXPECT_TRUE(t->getTerrains().empty());
        EXPECT_NE(channels().find(c.message), std::string::npos);
        ASSERT_NE(terrainBase, nullptr);
        EXPECT_EQ(terrainBase->queryInterface(IID_IGeometry), nullptr);  // the null terrain
        EXPECT_EQ(terrainBase->getHeight(1.0f, 1.0f), 10.0f);
        EXPECT_EQ(t->refCount(), 1);
    }
}

TEST_F(RoamTerrainTest, HeightsMatchTheIndependentFormulaAndRepeatWithTheWorld) {
    const std::vector<uint16_t> heights = rollingHeights(128, 21);
    RoamTerrain* terrain = buildRoamMap(heights, 512.0f);
    ASSERT_NE(terrain, nullptr);
    const double g = 4.0, hs = kYScale;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> wide(-1500.0f, 1500.0f);
    for (int k = 0; k < 200; ++k) {
        const float x = wide(random), z = wide(random);
        const double expected = referenceHeight(heights, 128, g, hs, x, z);
        EXPECT_NEAR(terrain->getHeight(x, z), expected, 1e-4 * std::fabs(expected) + 1e-4) << x << " " << z;
        // Past the map the ground repeats (where the truncation of negative coordinates does not
        // extend a triangle of the square at 0 instead).
        const float px = std::round(std::fabs(x) * 64.0f) / 64.0f, pz = std::round(std::fabs(z) * 64.0f) / 64.0f;
        EXPECT_EQ(terrain->getHeight(px + 512.0f, pz), terrain->getHeight(px, pz)) << px << " " << pz;
        EXPECT_EQ(terrain->getHeight(px, pz + 1024.0f), terrain->getHeight(px, pz)) << px << " " << pz;
        Vec3 n, m;
        EXPECT_EQ(terrain->getHeightAndNormal(x, z, n), terrain->getHeight(x, z));
        terrain->getNormal(x, z, m);
        EXPECT_EQ(n.x, m.x);
        EXPECT_EQ(n.z, m.z);
        EXPECT_GT(n.y, 0.0f);
    }
    // A sample point gives the sample; both triangles agree along a diagonal.
    EXPECT_EQ(terrain->getHeight(4.0f * 7, 4.0f * 9), float(heights[9 * 128 + 7]) * kYScale);
    for (float t : {0.1f, 0.5f, 0.9f}) {
        // Square (10, 20) is even: its diagonal runs from (10, 20) to (11, 21).
        const float x = 4.0f * (10 + t), z = 4.0f * (20 + t);
        const double expected = referenceHeight(heights, 128, g, hs, x, z);
        EXPECT_NEAR(terrain->getHeight(x, z), expected, 1e-3);
        EXPECT_NEAR(terrain->getHeight(x + 0.001f, z), terrain->getHeight(x, z + 0.001f), 2e-3);
        // Square (11, 20) is odd: its diagonal runs from (12, 20) to (11, 21).
        const float ox = 4.0f * (12 - t), oz = 4.0f * (20 + t);
        EXPECT_NEAR(terrain->getHeight(ox, oz), referenceHeight(heights, 128, g, hs, ox, oz), 1e-3);
        EXPECT_NEAR(terrain->getHeight(ox - 0.001f, oz), terrain->getHeight(ox + 0.001f, oz + 0.002f), 2e-3);
    }
    EXPECT_FLOAT_EQ(terrain->getAltitude(Pos3(30.0f, 100.0f, 40.0f)), 100.0f - terrain->getHeight(30.0f, 40.0f));
    EXPECT_EQ(terrain->getMaterial(30.0f, 40.0f), 0);
    EXPECT_EQ(terrain->getWaterLevel(1.0f, 2.0f), 70.0f);
    terrain->setWaterLevel(3.0f);
    EXPECT_EQ(terrain->getWaterLevel(-1.0f, 2.0f), 3.0f);
    EXPECT_EQ(terrain->getWater().getWaterLevel(), 70.0f);
    EXPECT_FALSE(terrain->getWaterVisible());
    EXPECT_EQ(terrain->getWaterPatches(), nullptr);
}

TEST_F(RoamTerrainTest, AgreesWithThePatchTerrainOverTheSameMap) {
    const std::vector<uint16_t> heights = rollingHeights(128, 33, 0);
    writeFile(mDir / "same.raw", heightFile(heights));
    PatchTerrain* patch = build(makeTemplate("same", 512.0f));
    ASSERT_NE(patch, nullptr);
    RoamTerrain* roam = buildRoam(makeRoamTemplate("same", 512.0f));
    ASSERT_NE(roam, nullptr);
    std::mt19937 random(1000);
    std::uniform_real_distribution<float> place(-600.0f, 1100.0f);
    int compared = 0;
    for (int k = 0; k < 1000; ++k) {
        const float x = place(random), z = place(random);
        const float p = patch->getHeight(x, z), r = roam->getHeight(x, z);
        if (r == 0.0f) continue;  // the patch terrain answers its sea floor for an exact 0
        ++compared;
        ASSERT_EQ(p, r) << x << " " << z;
        Vec3 pn, rn;
        patch->getNormal(x, z, pn);
        roam->getNormal(x, z, rn);
        ASSERT_EQ(pn.y, rn.y) << x << " " << z;
        ASSERT_EQ(patch->getSlope(x, z), roam->getSlope(x, z));
    }
    EXPECT_GT(compared, 900);
}

TEST_F(RoamTerrainTest, NormalsAndSlopes) {
    // Flat ground, and a ramp along x rising one grid step per grid step.
    std::vector<uint16_t> heights(64 * 64);
    for (int z = 0; z < 64; ++z)
        for (int x = 0; x < 64; ++x) heights[size_t(z) * 64 + x] = uint16_t(x < 20 ? 3000 : x * 256);
    RoamTerrain* terrain = buildRoamMap(heights, 64.0f, 1.0f);  // one unit a sample both ways
    ASSERT_NE(terrain, nullptr);
    Vec3 n;
    terrain->getNormal(5.5f, 5.25f, n);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 1.0f);
    EXPECT_EQ(n.z, 0.0f);
    EXPECT_EQ(terrain->getSlope(5.5f, 5.25f), 0.0f);
    EXPECT_NEAR(terrain->getSlope(30.5f, 10.25f), M_PI / 4, 1e-6);
    EXPECT_FLOAT_EQ(terrain->getHeight(30.5f, 10.25f), 30.5f);
    terrain->getNormal(30.5f, 10.75f, n);
    EXPECT_NEAR(n.x, -std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(n.y, std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(n.z, 0.0, 1e-6);
}

TEST_F(RoamTerrainTest, SegmentsAndRaysMeetTheGround) {
    std::vector<uint16_t> heights(64 * 64, 25600);  // flat at 60 m with yScale 0.6
    RoamTerrain* terrain = buildRoamMap(heights, 256.0f);
    ASSERT_NE(terrain, nullptr);
    Vec3 normal, hit;
    float normalMovement = 0, planeDistance = 0, travel = 0;
    const Mat4& identity = Mat4::getIdentity();
    // Down through the ground: a hit with the ground's normal.
    ASSERT_TRUE(terrain->getDistanceToGeometry(false, identity, Vec3(100.0f, 65.0f, 100.0f), Vec3(0.0f, -10.0f, 0.0f),
                                               normal, hit, normalMovement, planeDistance, travel, nullptr));
    EXPECT_NEAR(hit.y, 60.0f, 1e-3);
    EXPECT_NEAR(hit.x, 100.0f, 1e-3);
    EXPECT_EQ(normal.y, 1.0f);
    EXPECT_FLOAT_EQ(normalMovement, -10.0f);
    EXPECT_NEAR(planeDistance, -5.0f, 1e-3);
    EXPECT_EQ(travel, planeDistance);
    // Ending above the ground, or leaving it upward, is no hit.
    EXPECT_FALSE(terrain->getDistanceToGeometry(false, identity, Vec3(100.0f, 70.0f, 100.0f), Vec3(0.0f, -5.0f, 0.0f),
                                                normal, hit, normalMovement, planeDistance, travel, nullptr));
    EXPECT_FALSE(terrain->getDistanceToGeometry(false, identity, Vec3(100.0f, 55.0f, 100.0f), Vec3(0.0f, 10.0f, 0.0f),
                                                normal, hit, normalMovement, planeDistance, travel, nullptr));
    // A ray goes 1024 times its direction.
    EXPECT_TRUE(terrain->intersectRay(Vec3(100.0f, 70.0f, 100.0f), Vec3(0.0f, -0.01f, 0.0f), hit));
    EXPECT_NEAR(hit.y, 60.0f, 1e-3);
    EXPECT_FALSE(terrain->intersectRay(Vec3(100.0f, 70.0f, 100.0f), Vec3(0.0f, 0.01f, 0.0f), hit));
}

TEST_F(RoamTerrainTest, AnyFloatGetsADefinedAnswerAndAnEmptyMapIsNeverRead) {
    RoamTerrain* terrain = buildRoamMap(rollingHeights(64, 3), 256.0f);
    ASSERT_NE(terrain, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {nan, inf, -inf, 3e9f, -3e9f, 1e30f, -1e38f, 2147483520.0f}) {
        SCOPED_TRACE(v);
        Vec3 n, hit;
        EXPECT_TRUE(std::isfinite(terrain->getHeight(v, 1.0f)));
        EXPECT_TRUE(std::isfinite(terrain->getHeightAndNormal(2.0f, v, n)));
        EXPECT_TRUE(std::isfinite(terrain->getSlope(v, v)));
        terrain->intersectRay(Vec3(v, 1.0f, v), Vec3(1.0f, v, 0.0f), hit);
        float a, b, c;
        terrain->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(v, v, 1.0f), Vec3(0.0f, v, 1.0f), n, hit, a, b,
                                       c, nullptr);
        terrain->setArea(v, 1.0f, v, 4.0f, v);
        EXPECT_GE(terrain->recalcVariance(int64_t(1) << 40, -(int64_t(1) << 40), 5, 5), 1);
    }
    // A terrain made without a template answers from whatever the height map holds: here nothing.
    heightMap->clear();
    IBase* made = RoamTerrain::create(IID_ITerrain, nullptr);
    ASSERT_NE(made, nullptr);
    auto* bare = static_cast<RoamTerrain*>(static_cast<geom::ITerrain*>(made));
    EXPECT_FALSE(bare->isInitialised());
    EXPECT_EQ(bare->getTemplate(), nullptr);
    Vec3 n, hit;
    EXPECT_EQ(bare->getHeight(5.0f, 5.0f), 0.0f);
    bare->getNormal(5.0f, 5.0f, n);
    EXPECT_EQ(n.y, 1.0f);
    EXPECT_FALSE(bare->intersectRay(Vec3(1, 1, 1), Vec3(0, -1, 0), hit));
    std::vector<Vec3> vertices;
    std::vector<unsigned short> indexes;
    bare->getPolysInPatch(0, 0, vertices, indexes);
    EXPECT_EQ(vertices.size(), 4225u);
    EXPECT_EQ(bare->recalcVariance(0, 0, 1, 1), 0);
    EXPECT_EQ(RoamTerrain::create(IID_ITerrain, made), nullptr);
    EXPECT_EQ(RoamTerrain::create(0x1234, nullptr), nullptr);
    EXPECT_EQ(bare->queryInterface(IID_IBase), made);
    EXPECT_NE(bare->queryInterface(geom::IID_ILightSampleable2), nullptr);
    EXPECT_NE(bare->queryInterface(IID_IHeightMapDeformable), nullptr);
    EXPECT_NE(bare->queryInterface(IID_IRenderable), nullptr);
    EXPECT_FALSE(bare->makeScript(nullptr));
    made->release();
    geom::dbgprint(3, -4);
    EXPECT_NE(channels().find("\nFORMAT_DEBUG:  dump x , y 3 -4\n"), std::string::npos);
}

TEST_F(RoamTerrainTest, PatchTrianglesAtFullResolution) {
    const std::vector<uint16_t> heights = rollingHeights(128, 4);
    RoamTerrain* terrain = buildRoamMap(heights, 512.0f);
    ASSERT_NE(terrain, nullptr);
    std::vector<Vec3> vertices, normals;
    std::vector<unsigned short> indexes;
    terrain->getPolysInPatch(0, 0, vertices, indexes);
    ASSERT_EQ(vertices.size(), 4225u);
    ASSERT_EQ(indexes.size(), 24576u);
    const std::vector<unsigned short> first(indexes.begin(), indexes.begin() + 6);
    EXPECT_EQ(first, (std::vector<unsigned short>{0, 65, 66, 0, 66, 1}));
    // Cell (0, 1) is odd: (a, b, c) and (c, b, d).
    const std::vector<unsigned short> second(indexes.begin() + 6, indexes.begin() + 12);
    EXPECT_EQ(second, (std::vector<unsigned short>{65, 130, 66, 66, 130, 131}));
    EXPECT_EQ(vertices[65 * 3 + 5].x, 20.0f);
    EXPECT_EQ(vertices[65 * 3 + 5].z, 12.0f);
    EXPECT_EQ(vertices[65 * 3 + 5].y, float(heights[3 * 128 + 5]) * kYScale);
    for (size_t k = 0; k < indexes.size(); k += 3) {
        const Vec3 e1 = vertices[indexes[k + 1]] - vertices[indexes[k]];
        const Vec3 e2 = vertices[indexes[k + 2]] - vertices[indexes[k]];
        ASSERT_GT(e1.z * e2.x - e1.x * e2.z, 0.0f) << k;  // the cross product points up
    }
    // Patch (1, 1) reaches past the map: the samples wrap.
    terrain->getPolysInPatch(1, 1, vertices, indexes);
    EXPECT_EQ(vertices.back().x, 128.0f * 4.0f);
    EXPECT_EQ(vertices.back().y, float(heights[0]) * kYScale);

    terrain->getPolysWithNInPatch(1, 0, vertices, normals, indexes);
    ASSERT_EQ(normals.size(), 4225u);
    ASSERT_EQ(vertices.size(), 4225u);
    EXPECT_EQ(indexes.size(), 24576u);
    EXPECT_EQ(vertices[0].x, 256.0f);
    // An inner vertex: the normalised sum of the normals of the six triangles around it.
    const size_t v = 65 * 10 + 10;
    Vec3 sum(0, 0, 0);
    for (size_t k = 0; k < indexes.size(); k += 3)
        if (indexes[k] == v || indexes[k + 1] == v || indexes[k + 2] == v) {
            const Vec3& p0 = vertices[indexes[k]];
            const Vec3 e1 = vertices[indexes[k + 1]] - p0, e2 = vertices[indexes[k + 2]] - p0;
            sum +=
                geom::normalise(Vec3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x));
        }
    const Vec3 expected = geom::normalise(sum);
    EXPECT_NEAR(normals[v].x, expected.x, 1e-5);
    EXPECT_NEAR(normals[v].y, expected.y, 1e-5);
    EXPECT_NEAR(normals[v].z, expected.z, 1e-5);
    for (const Vec3& n : normals) ASSERT_GT(n.y, 0.0f);
    // With normals or without, a patch has the same vertices and triangles, at the map's edges and
    // past them (wrapped, negative) too; output vectors holding an earlier patch are replaced.
    const struct { int32_t column, row; } patches[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 3}, {-1, -1}, {-3, 2}};
    for (const auto& p : patches) {
        std::vector<Vec3> plain;
        std::vector<unsigned short> plainIndexes;
        terrain->getPolysInPatch(p.column, p.row, plain, plainIndexes);
        terrain->getPolysWithNInPatch(p.column, p.row, vertices, normals, indexes);
        ASSERT_EQ(vertices.size(), plain.size()) << p.column << "," << p.row;
        for (size_t k = 0; k < plain.size(); ++k) {
            ASSERT_EQ(vertices[k].x, plain[k].x) << p.column << "," << p.row << " vertex " << k;
            ASSERT_EQ(vertices[k].y, plain[k].y) << p.column << "," << p.row << " vertex " << k;
            ASSERT_EQ(vertices[k].z, plain[k].z) << p.column << "," << p.row << " vertex " << k;
        }
        EXPECT_EQ(indexes, plainIndexes) << p.column << "," << p.row;
        EXPECT_EQ(normals.size(), plain.size());
    }
}

TEST_F(RoamTerrainTest, EditsUpdateTheVarianceTreesOfThePatchesTheyTouch) {
    RoamTerrain* terrain = buildRoamMap(std::vector<uint16_t>(128 * 128, 20000), 512.0f);
    ASSERT_NE(terrain, nullptr);
    auto mark = [&] {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) terrain->getStaticPatch(c, r)->leftVariance[1] = 0xAB;
    };
    auto recomputed = [&] {
        std::vector<int> which;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (terrain->getStaticPatch(c, r)->leftVariance[1] != 0xAB) which.push_back(c + 2 * r);
        return which;
    };
    struct Case {
        int64_t x, z, width, depth;
        std::vector<int> patches;
    };
    const Case cases[] = {
        {10, 10, 5, 5, {0}},
        {60, 10, 5, 5, {0, 1}},  // 60 + 5 reaches the patch size 65
        {60, 10, 4, 5, {0}},
        {10, 62, 5, 3, {0, 2}},
        {60, 62, 8, 8, {0, 1, 2, 3}},    // across the right and the lower border
        {124, 124, 8, 8, {0, 1, 2, 3}},  // the last patch wraps to the first
        {-4, 70, 2, 2, {3}},             // wrapped into the map: column 124
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        mark();
        EXPECT_EQ(terrain->recalcVariance(c.x, c.z, c.width, c.depth), int(c.patches.size()));
        EXPECT_EQ(recomputed(), c.patches);
    }

    // An edit through the terrain changes the height map in sample units and the trees with it.
    geom::HeightMap brush;
    writeFile(mDir / "brush.raw", heightFile(std::vector<uint16_t>(8 * 8, 65535)));
    ASSERT_TRUE(brush.load("brush"));
    mark();
    terrain->addArea(4.0f * 60, 4.0f * 62, brush);
    EXPECT_EQ(recomputed(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GT(terrain->getStaticPatch(0, 0)->rightVariance[1], 0);
    EXPECT_EQ(terrain->getHeight(4.0f * 61, 4.0f * 63), 65535.0f * kYScale);
    mark();
    terrain->setArea(4.0f * 10, 4.0f * 10, 8.0f, 8.0f, 30.0f);
    EXPECT_EQ(recomputed(), (std::vector<int>{0}));
    EXPECT_NEAR(terrain->getHeight(4.0f * 10, 4.0f * 10), 30.0f, 0.01f);
    // Saving and loading go to the height map.
    EXPECT_TRUE(terrain->save("saved", false, false));
    EXPECT_TRUE(terrain->load("saved"));
    EXPECT_FALSE(terrain->load("absent"));
}

}  // namespace

namespace {

// After each edit through the terrain, every patch's trees equal trees computed from scratch over
// the edited map: at the map's corners and edges, across the borders between patches (which share
// their edge samples), wrapped past the map's end, with fractional sizes and over the whole map.
TEST_F(RoamTerrainTest, AfterEveryEditTheVarianceTreesEqualTreesComputedFromScratch) {
    enum Kind { Add, AddFactor, Sub, SetBrush, Smooth, SetRect };
    struct Edit {
        Kind kind;
        float x, z;     // in samples
        int brushSide;  // a brush of that side, or for SetRect:
        float width, depth;
    };
    const Edit edits[] = {
        {Add, 0, 0, 4, 0, 0},               // the map's first corner: the patches before it wrap
        {Add, 64, 64, 2, 0, 0},             // the corner four patches share
        {Sub, 62, 30, 4, 0, 0},             // across a column border
        {SetBrush, 30, 63, 2, 0, 0},        // across a row border
        {AddFactor, 64, 10, 8, 0, 0},       // a later patch's first column
        {Smooth, 10, 64, 4, 0, 0},          // a later patch's first row
        {Smooth, 126, 126, 4, 0, 0},        // wrapped past the map's end
        {Add, 127, 5, 1, 0, 0},             // the map's last column
        {SetRect, 62, 10, 0, 2.5f, 1.25f},  // a started sample is filled too
        {SetRect, 125, 40, 0, 6, 3},
        {Add, 33, 33, 8, 0, 0},        // inside one patch
        {SetRect, 0, 0, 0, 128, 128},  // the whole map
        {Add, 40, 20, 2, 0, 0},
    };
    std::vector<uint16_t> ramp(8 * 8);
    for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = uint16_t(4000 + 977 * k);
    writeFile(mDir / "ramp.raw", heightFile(ramp));
    for (const int side : {128, 64}) {
        RoamTerrain* terrain =
            buildRoamMap(rollingHeights(side, 7), 4.0f * float(side), 0.6f, "fresh" + std::to_string(side));
        ASSERT_NE(terrain, nullptr);
        const int perSide = terrain->getPatchesPerSide(), length = terrain->getVarianceLength();
        for (const Edit& e : edits) {
            SCOPED_TRACE(testing::Message() << "map " << side << ", edit " << e.kind << " at " << e.x << " " << e.z);
            geom::HeightMap brush;
            if (e.kind != SetRect) {
                std::vector<uint16_t> weights(size_t(e.brushSide * e.brushSide));
                for (size_t k = 0; k < weights.size(); ++k) weights[k] = ramp[k];
                writeFile(mDir / "edit.raw", heightFile(weights));
                ASSERT_TRUE(brush.load("edit"));
            }
            const float x = 4.0f * e.x, z = 4.0f * e.z;
            switch (e.kind) {
                case Add: terrain->addArea(x, z, brush); break;
                case AddFactor: terrain->addArea(x, z, brush, 3.0f); break;
                case Sub: terrain->subArea(x, z, brush); break;
                case SetBrush: terrain->setArea(x, z, brush, 1.5f); break;
                case Smooth: terrain->smoothArea(x, z, brush, 1.0f); break;
                case SetRect: terrain->setArea(x, z, 4.0f * e.width, 4.0f * e.depth, 60.0f + e.x); break;
            }
            for (int row = 0; row < perSide; ++row)
                for (int column = 0; column < perSide; ++column) {
                    BinTriPatch* patch = terrain->getStaticPatch(column, row);
                    ASSERT_NE(patch->leftVariance, nullptr);
                    std::vector<uint8_t> left(size_t(length), 0), right(size_t(length), 0);
                    BinTriPatch fresh;
                    fresh.originX = patch->originX;
                    fresh.originZ = patch->originZ;
                    fresh.leftVariance = left.data();
                    fresh.rightVariance = right.data();
                    fresh.calcVarianceTree(length);
                    EXPECT_EQ(std::vector<uint8_t>(patch->leftVariance, patch->leftVariance + length), left)
                        << "patch " << column << "," << row;
                    EXPECT_EQ(std::vector<uint8_t>(patch->rightVariance, patch->rightVariance + length), right)
                        << "patch " << column << "," << row;
                }
        }
    }
}

// Each vertex normal is, to the bit, the normalised sum of the unit normals of the triangles of
// the grid one sample wider than the patch, added in the order of those triangles: patches whose
// first cell is odd and even, past the map's end and before its start.
TEST_F(RoamTerrainTest, PatchNormalsSumTheFaceNormalsInTriangleOrder) {
    std::vector<uint16_t> heights = rollingHeights(128, 21);
    for (size_t k = 0; k < heights.size(); k += 29) heights[k] = uint16_t(k * 2654435761u >> 16);  // rough
    RoamTerrain* terrain = buildRoamMap(heights, 384.0f, 37.0f);
    ASSERT_NE(terrain, nullptr);
    const int wide = 67, cells = 64;
    const struct { int32_t column, row; } patches[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {-1, -2}, {3, -3}};
    for (const auto& patch : patches) {
        SCOPED_TRACE(testing::Message() << "patch " << patch.column << "," << patch.row);
        const int x0 = patch.column * cells - 1, z0 = patch.row * cells - 1;
        std::vector<Vec3> grid, sums(size_t(wide * wide), Vec3(0, 0, 0));
        for (int z = z0; z < z0 + wide; ++z)
            for (int x = x0; x < x0 + wide; ++x)
                grid.emplace_back(float(x) * terrain->getXZScale(),
                                  float(geom::heightMap->getHeight(x, z)) * terrain->getYScale(),
                                  float(z) * terrain->getXZScale());
        auto addFace = [&](int i0, int i1, int i2) {
            const Vec3 e1 = grid[size_t(i1)] - grid[size_t(i0)], e2 = grid[size_t(i2)] - grid[size_t(i0)];
            const Vec3 n =
                geom::normalise(Vec3(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x));
            for (int i : {i0, i1, i2}) sums[size_t(i)] += n;
        };
        for (int cx = 0; cx < wide - 1; ++cx)
            for (int cz = 0; cz < wide - 1; ++cz) {
                const int a = wide * cz + cx, b = a + wide, c = a + 1, d = b + 1;
                if (((x0 + cx + z0 + cz) & 1) != 0) {
                    addFace(a, b, c);
                    addFace(c, b, d);
                } else {
                    addFace(a, b, d);
                    addFace(a, d, c);
                }
            }
        std::vector<Vec3> vertices, normals;
        std::vector<unsigned short> indexes;
        terrain->getPolysWithNInPatch(patch.column, patch.row, vertices, normals, indexes);
        ASSERT_EQ(normals.size(), 65u * 65u);
        for (int z = 0; z < 65; ++z)
            for (int x = 0; x < 65; ++x) {
                const Vec3 expected = geom::normalise(sums[size_t((z + 1) * wide + x + 1)]);
                const Vec3& n = normals[size_t(z * 65 + x)];
                ASSERT_EQ(n.x, expected.x) << x << "," << z;
                ASSERT_EQ(n.y, expected.y) << x << "," << z;
                ASSERT_EQ(n.z, expected.z) << x << "," << z;
            }
    }
}

TEST_F(RoamTerrainTest, AnEditAcrossTheBordersOfAOnePatchMapRecomputesThatPatchOnce) {
    // Right, lower and diagonal neighbours all wrap onto patch 0.
    RoamTerrain* terrain = buildRoamMap(std::vector<uint16_t>(64 * 64, 20000), 256.0f);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->recalcVariance(60, 62, 8, 8), 1);
    EXPECT_EQ(terrain->recalcVariance(10, 10, 2, 2), 1);
}

}  // namespace

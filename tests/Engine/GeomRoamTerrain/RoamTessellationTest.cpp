// The ROAM terrain tessellated for a synthetic view: the eye and its patch, the window of patches
// and its cap, the quality feedback, morph factors, the repeating world, a crack-free emitted
// mesh, the triangle count reaching its target and an exhausted pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "RoamSupport.h"

namespace korrin_test {
namespace {

using geom::Base;

// A camera at (x, y, z) world units looking along +z, turned about y by `yaw` radians.
Mat4 camera(float x, float y, float z, float yaw = 0.0f) {
    Mat4 m = Mat4::getIdentity();
    m[0] = std::cos(yaw);
    m[2] = -std::sin(yaw);
    m[8] = std::sin(yaw);
    m[10] = std::cos(yaw);
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

class RoamTessellationTest : public RoamFixture {
protected:
    // Hilly ground of `side` samples a side, 8 m apart.
    RoamTerrain* hills(int side, int target = 5000) {
        writeFile(mDir / "hills.raw", heightFile(rollingHeights(side, 11)));
        RoamTerrainTemplate* t = makeRoamTemplate("hills", 8.0f * float(side));
        t->setTargetTriCount(target);
        RoamTerrain* terrain = buildRoam(t);
        if (terrain != nullptr) {
            terrain->setFov(1.2f, 0.75f);
            terrain->setViewDist(1.0f, 1500.0f);
        }
        return terrain;
    }
    static int32_t used() { return (Base::mBinTriPoolSize - Base::mFreeBinTriCnt) / 2; }
};

TEST_F(RoamTessellationTest, TheViewMatrixPlacesTheEyeAndANegativeEyeLeavesThePreviousView) {
    RoamTerrain* terrain = hills(256);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->triangulate() > 0.0f, true);
    terrain->setViewMatrix(camera(4100.0f, 40.0f, 1000.0f));
    // 512.5 grid units: patch 7 when divided by 65 (it would be 8 by the stride of 64).
    EXPECT_EQ(terrain->getEyeGrid().x, 512.5f);
    EXPECT_EQ(terrain->getEyeGrid().z, 125.0f);
    EXPECT_FLOAT_EQ(terrain->getEyeGrid().y, 40.0f / Base::mYScale);
    EXPECT_EQ(terrain->getEyeColumn(), 7);
    EXPECT_EQ(terrain->getEyeRow(), 1);
    EXPECT_EQ(terrain->getViewMatrix()[12], 512.5f);
    EXPECT_EQ(terrain->getViewMatrix()[13], 5.0f);  // all three by the horizontal scale
    EXPECT_EQ(terrain->getViewMatrix()[14], 125.0f);
    EXPECT_EQ(terrain->getWorldEye().x, 4100.0f);
    EXPECT_EQ(terrain->getViewMatrix()[0], 1.0f);

    const Mat4 before = terrain->getViewMatrix();
    for (const Mat4& ignored : {camera(-1.0f, 40.0f, 10.0f), camera(10.0f, 40.0f, -0.5f), camera(NAN, 40.0f, 10.0f),
                                camera(10.0f, 40.0f, 1e30f)}) {
        terrain->setViewMatrix(ignored);
        EXPECT_EQ(terrain->getViewMatrix(), before);
        EXPECT_EQ(terrain->getEyeColumn(), 7);
        EXPECT_EQ(terrain->getWorldEye().x, 4100.0f);
    }
}

TEST_F(RoamTessellationTest, QualityFeedbackMovesTowardTheTarget) {
    RoamTerrain* terrain = hills(128, 1000);
    ASSERT_NE(terrain, nullptr);
    terrain->setMinimumError(0.0005f);
    struct Case {
        float q;
        int32_t used;
        float expected;
    } cases[] = {{0.06f, 1000, 0.06f},  {0.06f, 2000, 0.09f},  {0.06f, 0, 0.03f},
                 {0.0008f, 0, 0.0005f}, {0.0005f, 0, 0.0005f}, {0.0005f, 3000, 0.001f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(terrain->calcNewQuality(c.q, c.used), c.expected) << c.q << " " << c.used;

    IBase* made = RoamTerrain::create(IID_ITerrain, nullptr);
    auto* bare = static_cast<RoamTerrain*>(static_cast<geom::ITerrain*>(made));
    EXPECT_EQ(bare->triangulate(), 0.0f);
    made->release();
}

TEST_F(RoamTessellationTest, ACappedRadiusKeepsTheWindowWithinTheDynamicPatches) {
    RoamTerrain* terrain = hills(512);
    ASSERT_NE(terrain, nullptr);
    const int32_t b = terrain->getPatchesPerSide();
    terrain->setViewDist(1.0f, 1e6f);
    ASSERT_EQ(terrain->getViewRadius(), b);
    EXPECT_EQ(terrain->getFarDistance(), 8.0f * 65.0f * float(b));
    // Looking straight down from high up, wide: every window position is in view.
    Mat4 down = camera(2048.0f, 3000.0f, 2048.0f);
    down[5] = 0.0f, down[6] = 1.0f, down[9] = -1.0f, down[10] = 0.0f;
    terrain->setFov(3.0f, 1.0f);
    terrain->setViewMatrix(down);
    channels();
    terrain->triangulate();
    EXPECT_LE(terrain->getVisibleCount(), 4 * b * b);
    EXPECT_GT(terrain->getVisibleCount(), b * b);
    EXPECT_EQ(terrain->getFreeDynamicPatches(), 4 * b * b - terrain->getVisibleCount());
    EXPECT_EQ(channels().find("Out of patchspace"), std::string::npos);
    // Every visible patch sits in the window and is found in the grid at its position.
    for (geom::BinTriPatch* p : terrain->getVisiblePatches()) {
        EXPECT_GE(p->column, terrain->getEyeColumn() - b);
        EXPECT_LT(p->column, terrain->getEyeColumn() + b);
        EXPECT_EQ(terrain->getGridPatch(p->column, p->row), p);
        EXPECT_EQ(p->originX, p->column * 64);
    }

    // With every dynamic patch taken, one more is refused with its line.
    terrain->resetPatchPool();
    for (int k = 0; k < 4 * b * b; ++k) ASSERT_NE(terrain->allocPatch(), nullptr);
    EXPECT_EQ(terrain->allocDynamicPatch(0, 0), nullptr);
    EXPECT_EQ(terrain->getFreeDynamicPatches(), -1);
    EXPECT_EQ(channels(), "\nFORMAT_DEBUG: allocPatch::Out of patchspace " + std::to_string(4 * b * b) +
                              "\n\nFORMAT_DEBUG:  allocDynamicPatch:Error allocating dynamic patch\n");
}

// Every node with a priority above q by more than the morph range has the morph factor 1 (a node
// split only as a base neighbour after its visit keeps the 1 it was made with); nodes below q
// with the factor 0 are counted.
struct MorphCheck {
    const RoamTerrain& terrain;
    const geom::BinTriPatch& patch;
    const uint8_t* variance;
    float q;
    int ones = 0, zeros = 0;

    void visit(const BinTree* node, int ax, int az, int lx, int lz, int rx, int rz, int index) {
        const int cx = (lx + rx) >> 1, cz = (lz + rz) >> 1;
        const float dx = float(cx) + float(patch.originX) - terrain.getEyeGrid().x;
        const float dz = float(cz) + float(patch.originZ) - terrain.getEyeGrid().z;
        const float e = float(variance[index]) + 1.0f;
        const float priority = e * e / (dx * dx + dz * dz);
        if (priority - q > terrain.getMorphRange() * 1.001f) {
            EXPECT_EQ(node->morph, 1.0f) << index;
            ++ones;
        } else if (priority < q * 0.999f && node->morph == 0.0f) {
            ++zeros;
        }
        if (node->leftChild == nullptr || index >= 2048) return;
        visit(node->leftChild, cx, cz, ax, az, lx, lz, 2 * index);
        visit(node->rightChild, cx, cz, rx, rz, ax, az, 2 * index + 1);
    }
};

TEST_F(RoamTessellationTest, MorphFactorsFollowThePriority) {
    RoamTerrain* terrain = hills(512);
    ASSERT_NE(terrain, nullptr);
    terrain->setMorphRange(0.01f);
    terrain->setViewMatrix(camera(1000.0f, 40.0f, 900.0f, 0.4f));
    terrain->triangulate();
    const float q = terrain->getQuality();
    terrain->triangulate();
    int ones = 0, zeros = 0;
    for (geom::BinTriPatch* p : terrain->getVisiblePatches()) {
        MorphCheck left{*terrain, *p, p->leftVariance, q};
        left.visit(p->leftRoot, 0, 0, 0, 64, 64, 0, 1);
        MorphCheck right{*terrain, *p, p->rightVariance, q};
        right.visit(p->rightRoot, 64, 64, 64, 0, 0, 64, 1);
        ones += left.ones + right.ones;
        zeros += left.zeros + right.zeros;
    }
    EXPECT_GT(ones, 10);
    EXPECT_GT(zeros, 10);

    // One root split alone against thresholds around its priority: 0 below it, the distance
    // over the range inside it, 1 above it.
    terrain->resetPatchPool();
    Base::resetBinTriPool();
    geom::BinTriPatch* p = terrain->allocDynamicPatch(2, 1);
    ASSERT_NE(p, nullptr);
    p->leftRoot->cullState = 0;
    p->rightRoot->cullState = 0;
    const float dx = 32.0f + 128.0f - terrain->getEyeGrid().x, dz = 32.0f + 64.0f - terrain->getEyeGrid().z;
    const float e = float(p->leftVariance[1]) + 1.0f;
    const float priority = e * e / (dx * dx + dz * dz);
    struct Case {
        float q, morph;
    } cases[] = {{priority + 0.001f, 0.0f}, {priority - 0.005f, 0.5f}, {priority - 0.05f, 1.0f}, {priority, 0.0f}};
    for (const Case& c : cases) {
        terrain->setQuality(c.q);
        terrain->splitPatch(p);
        EXPECT_NEAR(p->leftRoot->morph, c.morph, 1e-3f) << c.q;
        EXPECT_EQ(p->leftRoot->leftChild, nullptr);  // outside the view: never split
    }
}

// The shape of every visible patch's trees (split or not, cull state), by window position
// relative to the eye's patch.
std::map<std::pair<int, int>, std::string> shapes(const RoamTerrain& terrain) {
    std::map<std::pair<int, int>, std::string> out;
    std::function<void(const BinTree*, std::string&)> walk = [&](const BinTree* n, std::string& s) {
        s += char('0' + n->cullState);
        if (n->leftChild == nullptr) return s.push_back('.');
        walk(n->leftChild, s);
        walk(n->rightChild, s);
    };
    for (geom::BinTriPatch* p : terrain.getVisiblePatches()) {
        std::string s;
        walk(p->leftRoot, s);
        walk(p->rightRoot, s);
        out[{p->column - terrain.getEyeColumn(), p->row - terrain.getEyeRow()}] = s;
    }
    return out;
}

TEST_F(RoamTessellationTest, WindowsOneWorldApartSplitAlike) {
    RoamTerrain* terrain = hills(512);  // 4096 m, 8 patches a side
    ASSERT_NE(terrain, nullptr);
    const float world = terrain->getWorldSize();
    terrain->setViewMatrix(camera(1000.0f, 40.0f, 600.0f, 0.3f));
    terrain->setQuality(0.002f);
    terrain->triangulate();
    EXPECT_EQ(terrain->getEyeColumn(), 1);
    const auto near = shapes(*terrain);
    const int32_t usedNear = used();
    terrain->setViewMatrix(camera(1000.0f + world, 40.0f, 600.0f + world, 0.3f));
    EXPECT_EQ(terrain->getEyeColumn(), 1 + 8);  // 125 and 637 grid units over 65
    terrain->setQuality(0.002f);
    terrain->triangulate();
    EXPECT_EQ(used(), usedNear);
    EXPECT_GT(near.size(), 4u);
    EXPECT_EQ(shapes(*terrain), near);
}

// Lattice points strictly inside the segment from a to b.
template <class F>
void insidePoints(int ax, int az, int bx, int bz, F f) {
    const int dx = bx - ax, dz = bz - az;
    const int g = std::gcd(std::abs(dx), std::abs(dz));
    for (int k = 1; k < g; ++k) f(ax + dx / g * k, az + dz / g * k);
}

TEST_F(RoamTessellationTest, TheEmittedMeshHasNoCracks) {
    RoamTerrain* terrain = hills(1024, 8000);
    ASSERT_NE(terrain, nullptr);
    terrain->setMorphRange(0.02f);
    terrain->setTextureMapping(0.5f, 0.25f, 0.125f);
    terrain->setViewMatrix(camera(3000.0f, 30.0f, 2000.0f, 0.7f));
    for (int frame = 0; frame < 5; ++frame) terrain->triangulate();
    terrain->emitVisiblePatches();
    const auto& v = terrain->getVertices();
    const auto& idx = terrain->getIndexes();
    ASSERT_GT(terrain->getTriangleCount(), 1000u);
    EXPECT_EQ(terrain->getIndexCount(), terrain->getTriangleCount());

    const auto key = [](float x, float z) { return (int64_t(x) << 32) ^ int64_t(uint32_t(int32_t(z))); };
    std::unordered_map<int64_t, float> heights;
    std::unordered_set<int64_t> used;
    int shared = 0, morphed = 0;
    for (uint32_t k = 0; k < terrain->getIndexCount() * 3; ++k) {
        const auto& p = v[idx[k]];
        ASSERT_LT(idx[k], terrain->getVertexCount());
        EXPECT_EQ(p.x, std::floor(p.x));
        const auto found = heights.emplace(key(p.x, p.z), p.y);
        if (!found.second) {
            EXPECT_EQ(found.first->second, p.y) << p.x << "," << p.z;
            ++shared;
        }
        used.insert(key(p.x, p.z));
        const int h = heightMap->getHeight(int(p.x), int(p.z));
        if (p.y != float(h)) ++morphed;
        EXPECT_EQ(p.colour, 0xFFFFFFFFu);
    }
    EXPECT_GT(shared, 1000);
    EXPECT_GT(morphed, 0);
    int cracks = 0;
    for (uint32_t t = 0; t < terrain->getIndexCount(); ++t)
        for (int e = 0; e < 3; ++e) {
            const auto& a = v[idx[3 * t + e]];
            const auto& b = v[idx[3 * t + (e + 1) % 3]];
            insidePoints(int(a.x), int(a.z), int(b.x), int(b.z), [&](int x, int z) {
                if (used.count(key(float(x), float(z))) != 0) ++cracks;
            });
        }
    EXPECT_EQ(cracks, 0);
    // Texture and detail coordinates from the patch-local position.
    const auto& first = v[0];
    EXPECT_EQ(first.u, 0.125f);
    EXPECT_EQ(first.detailU, 0.0f);
    const auto& corner = v[1];  // (64, 0) of the first visible patch
    EXPECT_EQ(corner.u, 64.0f * 0.5f + 0.125f);
    EXPECT_EQ(corner.detailU, 64.0f * 0.5f);
    EXPECT_EQ(v[2].detailV, -64.0f * 0.5f);
}

TEST_F(RoamTessellationTest, TheTriangleCountSettlesNearTheTarget) {
    RoamTerrain* terrain = hills(1024, 6000);
    ASSERT_NE(terrain, nullptr);
    terrain->setViewMatrix(camera(4000.0f, 30.0f, 3000.0f, -0.5f));
    for (int frame = 0; frame < 30; ++frame) terrain->triangulate();
    EXPECT_NEAR(double(used()), 6000.0, 0.2 * 6000.0);
    EXPECT_EQ(Base::mError, 0);
}

// A terrain that is never drawn holds no emission arrays; the first emission after each build
// makes them, as large as the pool and the window's corners can fill.
TEST_F(RoamTessellationTest, TheEmissionArraysAreMadeByTheFirstEmission) {
    RoamTerrain* terrain = hills(256, 50);
    ASSERT_NE(terrain, nullptr);
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        EXPECT_TRUE(terrain->getVertices().empty());
        EXPECT_TRUE(terrain->getIndexes().empty());
        terrain->setViewMatrix(camera(1000.0f, 30.0f, 900.0f));
        terrain->triangulate();
        terrain->emitVisiblePatches();
        const auto limit = size_t(terrain->getTriangleLimit());
        EXPECT_EQ(limit, 1000u);
        EXPECT_EQ(terrain->getVertices().size(), limit + 4 * size_t(terrain->getDynamicPatchCount()));
        EXPECT_EQ(terrain->getIndexes().size(), 3 * limit);
        EXPECT_GT(terrain->getTriangleCount(), 0u);
        ASSERT_TRUE(terrain->init());
    }
}

TEST_F(RoamTessellationTest, AnExhaustedPoolEndsTheFrameSplits) {
    RoamTerrain* terrain = hills(1024, 8);  // a pool of 160 nodes
    ASSERT_NE(terrain, nullptr);
    terrain->setViewMatrix(camera(4000.0f, 30.0f, 3000.0f));
    for (int frame = 0; frame < 3; ++frame) {
        terrain->triangulate();
        EXPECT_EQ(Base::mError, 1);
        EXPECT_EQ(Base::mFreeBinTriCnt, 0);
        terrain->emitVisiblePatches();
        EXPECT_LE(terrain->getTriangleCount(), 160u);
    }
    EXPECT_GT(terrain->getVisibleCount(), 0);
}

}  // namespace
}  // namespace korrin_test

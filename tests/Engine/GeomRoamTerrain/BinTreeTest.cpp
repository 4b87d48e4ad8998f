// The shared scales, the triangle pool, the crack-free split and the patches' variance trees,
// water states and boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "RoamSupport.h"

using namespace korrin_test;
using vosk::zarn::geom::Base;

namespace {

using BinTreeTest = RoamFixture;

TEST_F(BinTreeTest, ScalesFollowTheWorldAndTheHeightMap) {
    RoamTerrain terrain(nullptr);
    struct Case {
        float worldSize;
        int side;
        float xzScale;
        int shift;
    };
    for (Case c : {Case{4096.0f, 512, 8.0f, 3}, Case{512.0f, 512, 1.0f, 0}, Case{3000.0f, 512, 5.859375f, 3},
                   Case{1024.0f, 128, 8.0f, 3}, Case{1024.0f, 512, 2.0f, 1}, Case{4096.0f, 64, 64.0f, 6}}) {
        terrain.setHeightmapSize(c.side);
        terrain.setWorldSize(c.worldSize);
        EXPECT_EQ(terrain.getXZScale(), c.xzScale);
        EXPECT_EQ(terrain.getOneOverXZScale(), 1.0f / c.xzScale);
        EXPECT_EQ(terrain.getXZShift(), c.shift) << c.worldSize << " " << c.side;
        EXPECT_FLOAT_EQ(terrain.getWorldPatchDiagSize(), c.worldSize / 65.0f * 1.4142134f);
    }
    terrain.setYScale(0.6f);
    EXPECT_FLOAT_EQ(terrain.getYScale(), 0.00234375f);
    EXPECT_FLOAT_EQ(terrain.getYOverXZScale(), 0.00234375f / 64.0f);
    terrain.setMorphRange(0.5f);
    EXPECT_EQ(terrain.getOneOverMorphRange(), 2.0f);
    // Hostile sizes keep the shift defined.
    terrain.setHeightmapSize(0);
    EXPECT_EQ(terrain.getXZShift(), 31);
    terrain.setHeightmapSize(1);
    terrain.setWorldSize(3e38f);
    EXPECT_EQ(terrain.getXZShift(), 31);
    terrain.setMorphRange(0.001f);
}

TEST_F(BinTreeTest, APoolOfNNodesHandsOutN) {
    ASSERT_TRUE(Base::initBinTriPool(7));
    Base::resetBinTriPool();
    std::vector<BinTree*> nodes;
    for (int k = 0; k < 7; ++k) nodes.push_back(Base::allocateNode());
    for (int k = 0; k < 7; ++k) EXPECT_EQ(nodes[size_t(k)], &Base::mTriPool[6 - k]);  // from the end
    EXPECT_EQ(Base::mError, 0);
    EXPECT_EQ(Base::allocateNode(), nullptr);
    EXPECT_EQ(Base::mError, 1);
    Base::resetBinTriPool();
    EXPECT_EQ(Base::mError, 0);
    EXPECT_NE(Base::allocateNode(), nullptr);
    EXPECT_FALSE(Base::initBinTriPool(0));
    EXPECT_FALSE(Base::initBinTriPool(-1));
    EXPECT_EQ(Base::mBinTriPoolSize, 7);
    Base::releaseBinTriPool();
    EXPECT_EQ(Base::mTriPool, nullptr);
}

TEST_F(BinTreeTest, SplitsKeepTheMeshFreeOfCracks) {
    ASSERT_TRUE(Base::initBinTriPool(64));
    Base::resetBinTriPool();
    BinTree roots[2];
    roots[0].makeRoot();
    roots[1].makeRoot();
    roots[0].baseNeighbour = &roots[1];
    roots[1].baseNeighbour = &roots[0];

    // A diamond splits both halves and links the four children across the hypotenuse.
    roots[0].splitTriangle();
    BinTree& a = roots[0];
    BinTree& b = roots[1];
    ASSERT_NE(a.leftChild, nullptr);
    ASSERT_NE(b.leftChild, nullptr);
    EXPECT_EQ(a.leftChild->rightNeighbour, b.rightChild);
    EXPECT_EQ(b.rightChild->leftNeighbour, a.leftChild);
    EXPECT_EQ(a.rightChild->leftNeighbour, b.leftChild);
    EXPECT_EQ(b.leftChild->rightNeighbour, a.rightChild);
    EXPECT_EQ(a.leftChild->leftNeighbour, a.rightChild);
    EXPECT_EQ(a.rightChild->rightNeighbour, a.leftChild);
    EXPECT_EQ(a.leftChild->cullState, 1);
    EXPECT_EQ(a.leftChild->morph, 1.0f);
    EXPECT_EQ(Base::mFreeBinTriCnt, 60);

    // A's left child has the border as its base: it splits alone. Its right child's base neighbour
    // is then B's right child, one level coarser, which is split first; afterwards both sides of
    // the shared hypotenuse have children.
    BinTree* child = a.leftChild;
    child->splitTriangle();
    ASSERT_NE(child->leftChild, nullptr);
    EXPECT_EQ(child->leftChild->baseNeighbour, a.rightChild);
    BinTree* deep = child->rightChild;
    ASSERT_EQ(deep->baseNeighbour, b.rightChild);
    ASSERT_NE(b.rightChild->baseNeighbour, deep);
    deep->splitTriangle();
    ASSERT_NE(b.rightChild->leftChild, nullptr);
    EXPECT_NE(deep->leftChild, nullptr);
    EXPECT_EQ(deep->baseNeighbour->baseNeighbour, deep);
    EXPECT_NE(deep->baseNeighbour->leftChild, nullptr);

    // An exhausted pool refuses the split and changes nothing.
    Base::mFreeBinTriCnt = 1;
    BinTree lone;
    lone.makeRoot();
    lone.splitTriangle();
    EXPECT_EQ(lone.leftChild, nullptr);
    EXPECT_EQ(Base::mError, 1);
    Base::releaseBinTriPool();
}

TEST_F(BinTreeTest, VarianceTreesWaterStatesAndBoxes) {
    // Flat: every variance byte 0. A spike of 65535 at the midpoint of node 2048's hypotenuse
    // gives that node and each of its ancestors 255.
    std::vector<uint16_t> heights(128 * 128, 100);
    heights[1] = 65535;                                            // sample (1, 0)
    RoamTerrain* terrain = buildRoamMap(heights, 128.0f, 256.0f);  // one metre a raw unit and a sample
    ASSERT_NE(terrain, nullptr);
    BinTriPatch* p = terrain->getStaticPatch(0, 0);
    ASSERT_NE(p, nullptr);
    std::vector<int> spiked;
    for (int k = 1; k < 4096; ++k)
        if (p->leftVariance[k] != 0) spiked.push_back(k);
    // The finest node whose hypotenuse midpoint is (1, 0) and its ancestors are 255; nothing else.
    ASSERT_FALSE(spiked.empty());
    const int leaf = spiked.back();
    EXPECT_GE(leaf, 2048);
    std::vector<int> chain;
    for (int k = leaf; k >= 1; k /= 2) chain.insert(chain.begin(), k);
    EXPECT_EQ(spiked, chain);
    for (int k : chain) EXPECT_EQ(p->leftVariance[k], 255) << k;
    for (int k = 1; k < 4096; ++k) ASSERT_EQ(p->rightVariance[k], 0) << k;  // (1, 0) lies outside the right half
    EXPECT_EQ(p->box.max.y, 65535.0f);
    EXPECT_EQ(terrain->getStaticPatch(1, 1)->box.max.y, 100.0f);

    // Water states: 3 above the water, 2 with a sample at the water level, 1 below the sea floor.
    struct Case {
        uint16_t sample;
        int state;
    };
    for (Case c : {Case{100, 3}, Case{70, 2}, Case{60, 2}, Case{4, 1}}) {
        SCOPED_TRACE(c.sample);
        RoamTerrain* t =
            buildRoamMap(std::vector<uint16_t>(64 * 64, c.sample), 64.0f, 256.0f, "w" + std::to_string(c.sample));
        ASSERT_NE(t, nullptr);
        BinTriPatch* patch = t->getStaticPatch(0, 0);
        EXPECT_EQ(patch->waterState, c.state);
        EXPECT_EQ(patch->leftRoot == nullptr, c.state == 1);
        EXPECT_EQ(patch->leftVariance == nullptr, c.state == 1);
        EXPECT_EQ(t->recalcVariance(0, 0, 1, 1), c.state == 1 ? 0 : 1);
    }
}

// The variance tree as the plain recursion over the map's getHeight computes it: each node's
// largest height error (its centre against its hypotenuse's mean) over itself and its descendants.
int referenceVariance(int originX, int originZ, int apexX, int apexZ, int leftX, int leftZ, int rightX, int rightZ,
                      int index, std::vector<uint8_t>& tree) {
    if (index >= int(tree.size())) return 0;
    auto h = [&](int x, int z) { return geom::heightMap->getHeight(x + originX, z + originZ); };
    const int cx = (leftX + rightX) / 2, cz = (leftZ + rightZ) / 2;
    int v = std::abs(h(cx, cz) - ((h(leftX, leftZ) + h(rightX, rightZ)) >> 1));
    v = std::max(v, referenceVariance(originX, originZ, cx, cz, apexX, apexZ, leftX, leftZ, 2 * index, tree));
    v = std::max(v, referenceVariance(originX, originZ, cx, cz, rightX, rightZ, apexX, apexZ, 2 * index + 1, tree));
    tree[size_t(index)] = uint8_t(v >> 8);
    return v;
}

// Builds a patch's two trees of `length` nodes at the origin and compares them, and the root
// variance returned, with the plain recursion's for a patch of side `side`.
void expectTheTreesOfThePlainRecursion(int originX, int originZ, int length, int side) {
    BinTriPatch p;
    p.originX = originX;
    p.originZ = originZ;
    std::vector<uint8_t> left(size_t(length), 0xEE), right(size_t(length), 0xEE), expectLeft(size_t(length), 0xEE),
        expectRight(size_t(length), 0xEE);
    p.leftVariance = left.data();
    p.rightVariance = right.data();
    const int variance = p.calcVarianceTree(length);
    referenceVariance(originX, originZ, 0, 0, 0, side, side, 0, 1, expectLeft);
    EXPECT_EQ(variance, referenceVariance(originX, originZ, side, side, side, 0, 0, side, 1, expectRight));
    EXPECT_EQ(left, expectLeft);
    EXPECT_EQ(right, expectRight);
}

// Every patch's trees, the last column's and row's too (they wrap onto the map's first samples),
// equal the plain recursion's, and so do trees of lengths that leave a node with one child.
TEST_F(BinTreeTest, VarianceTreesEqualThePlainRecursionOverTheMap) {
    std::vector<uint16_t> heights = rollingHeights(128, 3);
    for (size_t k = 0; k < heights.size(); k += 37) heights[k] = uint16_t(k * 7919 % 65536);  // steep spikes
    RoamTerrain* terrain = buildRoamMap(heights, 512.0f);
    ASSERT_NE(terrain, nullptr);
    const int s = Base::mPatchSize - 1, length = terrain->getVarianceLength();
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "patch " << column << "," << row);
            BinTriPatch* p = terrain->getStaticPatch(column, row);
            std::vector<uint8_t> left(size_t(length), 0), right(size_t(length), 0);
            referenceVariance(p->originX, p->originZ, 0, 0, 0, s, s, 0, 1, left);
            referenceVariance(p->originX, p->originZ, s, s, s, 0, 0, s, 1, right);
            EXPECT_EQ(std::vector<uint8_t>(p->leftVariance, p->leftVariance + length), left);
            EXPECT_EQ(std::vector<uint8_t>(p->rightVariance, p->rightVariance + length), right);
        }
    for (const int odd : {2, 3, 5, 6, 7, 1023, 4095}) {
        SCOPED_TRACE(odd);
        expectTheTreesOfThePlainRecursion(64, 64, odd, s);
    }
    // Other patch sides, down to none and below (corners at negative coordinates, midpoints
    // halved toward zero), on and across the map's end, deep enough for midpoints between
    // neighbouring samples.
    for (const int patchSize : {9, 7, 2, 1, 0, -5}) {
        Base::mPatchSize = patchSize;
        const int side = patchSize - 1;
        for (const int origin : {40, 126, 3})
            for (const int length : {256, 37}) {
                SCOPED_TRACE(testing::Message()
                             << "patch size " << patchSize << ", origin " << origin << ", length " << length);
                expectTheTreesOfThePlainRecursion(origin, 130 - origin, length, side);
            }
    }
    Base::mPatchSize = 65;
}

// A map that is not read through its rows (it has none) is read through getHeight, wrapped as it
// wraps, here not at all, and with heights past 16 bits: the trees still equal the plain
// recursion's, for patches on, across and off the map and for lengths that leave a node with one
// child.
TEST_F(BinTreeTest, VarianceTreesOverAMapWithoutRowsEqualThePlainRecursion) {
    class RowlessMap final : public geom::IHeightMap, public vosk::zarn::RefCounted {
    public:
        VOSK_IMPLEMENT_REFCOUNT
        IBase* queryInterface(uint32_t) const override { return nullptr; }
        void clear() override {}
        bool intersectRay(const Vec3&, const Vec3&, const Vec3&, Vec3&) const override { return false; }
        int32_t getSizeX() const override { return 100; }
        int32_t getSizeZ() const override { return 100; }
        int getHeight(int x, int z) const override { return (x * 7919 + z * 104729) % 70001 + 3 * z - x; }
        const uint16_t* getDataPtr() const override { return nullptr; }
    };
    RowlessMap rowless;
    geom::IHeightMap* const loaded = geom::heightMap;
    geom::heightMap = &rowless;
    const int s = Base::mPatchSize - 1;
    for (const auto& origin : {std::pair{0, 0}, std::pair{64, 36}, std::pair{-64, 100}, std::pair{-5, -70}})
        for (const int length : {4096, 4095, 1023, 6, 2}) {
            SCOPED_TRACE(testing::Message()
                         << "origin " << origin.first << "," << origin.second << ", length " << length);
            expectTheTreesOfThePlainRecursion(origin.first, origin.second, length, s);
        }
    geom::heightMap = loaded;
}

// The water state and the box come from the patch's lowest and highest samples: the same as
// looking at every sample, whatever the height scale (negative, zero, infinite, not a number).
TEST_F(BinTreeTest, WaterStatesAndBoxesEqualAWalkOverEverySample) {
    std::vector<uint16_t> heights = rollingHeights(64, 5, 0);
    heights[64 * 10 + 20] = 0;
    heights[64 * 40 + 3] = 65535;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float scales[] = {0.6f, 256.0f, -0.6f, 0.0f, -0.0f, inf, -inf, nan, 1e-30f};
    const float levels[][2] = {{70.0f, 5.0f}, {-10.0f, -20.0f}, {1e9f, 1e9f}, {0.0f, 0.0f}, {inf, -inf}};
    int run = 0;
    for (const float scale : scales)
        for (const auto& level : levels) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", water " << level[0] << ", floor " << level[1]);
            RoamTerrainTemplate* t = makeRoamTemplate("levels" + std::to_string(run), 256.0f, scale);
            writeFile(mDir / ("levels" + std::to_string(run++) + ".raw"), heightFile(heights));
            t->setWaterLevel(level[0]);
            t->setSeaFloorLevel(level[1]);
            RoamTerrain* terrain = buildRoam(t);
            ASSERT_NE(terrain, nullptr);
            BinTriPatch* p = terrain->getStaticPatch(0, 0);
            const int64_t water = geom::truncateCoordinate(level[0]), floor = geom::truncateCoordinate(level[1]);
            bool aboveFloor = false, atOrBelowWater = false;
            float top = 0.0f;
            for (int z = 0; z < 64; ++z)
                for (int x = 0; x < 64; ++x) {
                    const float sample = float(heights[size_t(z) * 64 + size_t(x)]);
                    const int64_t h = geom::truncateCoordinate(sample * Base::mYScale);
                    aboveFloor = aboveFloor || h >= floor;
                    atOrBelowWater = atOrBelowWater || h <= water;
                    top = std::max(top, sample * Base::mYOverXZScale);
                }
            EXPECT_EQ(p->waterState, !aboveFloor ? 1 : !atOrBelowWater ? 3 : 2);
            if (p->waterState != 1) {
                EXPECT_EQ(p->box.max.y, top);
            }
        }
}

}  // namespace

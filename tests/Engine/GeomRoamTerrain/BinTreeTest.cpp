// The shared scales, the triangle pool, the crack-free split and the patches' variance trees,
// water states and boxes.
#include <gtest/gtest.h>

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
    heights[1] = 65535;  // sample (1, 0)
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
        RoamTerrain* t = buildRoamMap(std::vector<uint16_t>(64 * 64, c.sample), 64.0f, 256.0f,
                                      "w" + std::to_string(c.sample));
        ASSERT_NE(t, nullptr);
        BinTriPatch* patch = t->getStaticPatch(0, 0);
        EXPECT_EQ(patch->waterState, c.state);
        EXPECT_EQ(patch->leftRoot == nullptr, c.state == 1);
        EXPECT_EQ(patch->leftVariance == nullptr, c.state == 1);
        EXPECT_EQ(t->recalcVariance(0, 0, 1, 1), c.state == 1 ? 0 : 1);
    }
}

}  // namespace

// The UV coordinate tool: axis codes, clusters of connected triangles facing one way, the packing
// of their blocks and the coordinates, and the sets it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/Module/ToolUVCord.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

poly uvTri(Vec3 a, Vec3 b, Vec3 c) { return poly{a, b, c}; }
poly uvReversed(const poly& t) { return poly{t.a, t.c, t.b}; }

class ToolUVCordTest : public ::testing::Test {
protected:
    ToolUVCordTest() { setChannelStream(&mChannels); }
    ~ToolUVCordTest() override {
        Debug::flushPending();
        setChannelStream(nullptr);
    }
    bool run(int size, const std::vector<poly>& polys) {
        return mTool.generateUVCord(size, polys, std::vector<UVcord>(polys.size()), UVmodeDefault);
    }
    void expectInside() {
        for (const UVcord& uv : mTool.getUVs())
            for (float f : {uv.ua, uv.va, uv.ub, uv.vb, uv.uc, uv.vc}) {
                EXPECT_GE(f, 0.0f);
                EXPECT_LE(f, 1.0f);
            }
    }
    std::ostringstream mChannels;
    ToolUVCord mTool;
};

// Two triangles of the floor sharing the edge (0, 0, 1)-(1, 0, 0), and a wall triangle on x = 1
// sharing the floor's edge (1, 0, 0)-(1, 0, 1).
const poly kUvFloor0 = uvTri({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
const poly kUvFloor1 = uvTri({1, 0, 0}, {0, 0, 1}, {1, 0, 1});
const poly kUvWall = uvTri({1, 0, 0}, {1, 1, 0}, {1, 0, 1});

TEST(ToolUVCordAxis, TheDominantNormalDirectionWithItsTies) {
    const poly xPlus = uvTri({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const poly zPlus = uvTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const std::pair<poly, int> cases[] = {
        {kUvFloor0, AxisPosY},
        {uvReversed(kUvFloor0), AxisNegY},
        {xPlus, AxisPosX},
        {uvReversed(xPlus), AxisNegX},
        {zPlus, AxisPosZ},
        {uvReversed(zPlus), AxisNegZ},
        {uvTri({0, 0, 0}, {0, 0, 1}, {1, -1, 0}), AxisPosY},  // normal (1, 1, 0): x and y tie
        {uvTri({0, 0, 0}, {0, 1, 0}, {1, 0, -1}), AxisNegZ},  // (-1, 0, -1): z as large as x
        {uvTri({0, 0, 0}, {0, 0, 0}, {1, 2, 3}), AxisPosZ},   // no normal at all
    };
    for (const auto& [triangle, axis] : cases) EXPECT_EQ(ToolUVCord::getAxel(triangle), axis);
    EXPECT_EQ(ToolUVCord::calcSizeOfPoly(uvTri({0, 0, 0}, {2, 0, 0}, {0, 3, 0})), 36.0f);
}

TEST_F(ToolUVCordTest, ConnectedTrianglesFacingOneWayFormACluster) {
    ASSERT_TRUE(run(8, {kUvFloor0, kUvFloor1, kUvWall}));
    const auto& clusters = mTool.getClusters();
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0]->m_faces, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(clusters[0]->m_axis, AxisPosY);
    EXPECT_EQ(clusters[1]->m_faces, (std::vector<uint16_t>{2}));
    EXPECT_EQ(clusters[1]->m_axis, AxisPosX);

    // Packed at scale 0.375 (from 1 in steps of 1/8): two blocks of 3 x 3 cells side by side.
    for (const auto& c : clusters) {
        EXPECT_EQ(c->m_cellsWide, 3);
        EXPECT_EQ(c->m_cellsHigh, 3);
        EXPECT_FALSE(c->m_rotated);
    }
    EXPECT_EQ(clusters[0]->m_cellX, 0);
    EXPECT_EQ(clusters[1]->m_cellX, 3);
    const auto& uvs = mTool.getUVs();
    const float k = 3.0f / 8.0f;
    auto expect = [](const UVcord& uv, std::vector<float> want) {
        EXPECT_EQ((std::vector<float>{uv.ua, uv.va, uv.ub, uv.vb, uv.uc, uv.vc}), want);
    };
    expect(uvs[0], {0, 0, 0, k, k, 0});
    expect(uvs[1], {k, 0, 0, k, k, k});
    expect(uvs[2], {k, 0, 2 * k, 0, k, k});  // the wall's (y, z) plane
    expectInside();

    // Corners that differ in the last bit do not share an edge.
    poly apart = kUvFloor1;
    apart.b.z = std::nextafter(1.0f, 2.0f);
    ASSERT_TRUE(run(8, {kUvFloor0, apart}));
    EXPECT_EQ(mTool.getClusters().size(), 2u);
}

TEST_F(ToolUVCordTest, EveryCallStartsAfreshAndTrianglesWithoutAreaKeepTheirCoordinates) {
    const poly flat = uvTri({5, 5, 5}, {6, 6, 6}, {7, 7, 7});
    std::vector<UVcord> given(4);
    given[3].ua = 0.5f;
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(mTool.generateUVCord(16, {kUvFloor0, kUvFloor1, kUvWall, flat}, given, UVmodeDefault));
        EXPECT_EQ(mTool.getClusters().size(), 2u);
    }
    EXPECT_EQ(mTool.getUVs()[3].ua, 0.5f);
    EXPECT_EQ(given[0].uc, 0.0f);  // the caller's array is not changed
    expectInside();
}

TEST_F(ToolUVCordTest, ALongStripIsOneClusterWithoutDeepRecursion) {
    std::vector<poly> strip;
    for (int i = 0; i < 30000; ++i) {
        const float x = float(i / 2);
        strip.push_back(i % 2 == 0 ? uvTri({x, 0, 0}, {x, 0, 1}, {x + 1, 0, 0})
                                   : uvTri({x + 1, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}));
    }
    ASSERT_TRUE(run(64, strip));
    ASSERT_EQ(mTool.getClusters().size(), 1u);
    EXPECT_EQ(mTool.getClusters()[0]->m_faces.size(), 30000u);
    expectInside();
}

TEST_F(ToolUVCordTest, SetsThatCannotBeLaidOutAreRefused) {
    EXPECT_FALSE(run(1, {kUvFloor0}));  // no block fits a grid of one cell
    EXPECT_TRUE(mTool.getClusters().empty());
    EXPECT_FALSE(run(0, {kUvFloor0}));
    EXPECT_FALSE(run(ToolUVCord::kMaxTextureSize + 1, {kUvFloor0}));
    EXPECT_FALSE(run(8, std::vector<poly>(ToolUVCord::kMaxTriangles + 1, kUvFloor0)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(run(8, {kUvFloor0, uvTri({0, 0, 0}, {nan, 0, 0}, {0, 0, 1})}));
    // Edges past the float range give no area: the triangle is left out like a flat one.
    EXPECT_TRUE(run(8, {uvTri({-3e38f, 0, 0}, {3e38f, 0, 1}, {0, 0, 2})}));
    EXPECT_TRUE(mTool.getClusters().empty());
    // Two clusters on a grid with one usable cell: the packing gives up instead of looping.
    EXPECT_FALSE(run(2, {kUvFloor0, kUvWall}));
    const std::string out = mChannels.str();
    EXPECT_NE(out.find("do not fit on a texture of 2 cells"), std::string::npos) << out;
    EXPECT_NE(out.find("65537 triangles"), std::string::npos) << out;
    // A single cluster does fit there.
    EXPECT_TRUE(run(2, {kUvFloor0, kUvFloor1}));
    expectInside();
}

}  // namespace

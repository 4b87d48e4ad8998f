// The BSP tree: the split rules and the candidate walk, the query's reach, the stream form against
// an independent tool, the hostile streams it refuses, and the nearest hit through the tree
// against trying every face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "BspSupport.h"
#include "Engine/Io/MemStream.h"
#include "MeshFileSupport.h"

using namespace bsptest;
using vosk::zarn::io::MemStream;

namespace bsptest_cases {

// The description printed by tools/testtools/bsp.py, made from the tree in memory.
std::string describe(const Bsp& tree) {
    std::ostringstream out;
    auto f = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", double(v));
        return std::string(text);
    };
    out << "counts " << tree.getFaceReferenceCount() << ' ' << tree.getNodeCount() << ' ' << tree.getFaceCount()
        << '\n';
    for (uint32_t i = 0; i < tree.getFaceCount(); ++i) {
        const BspNode::Face& face = tree.getFaces()[i];
        out << "face " << i << ' ' << f(face.normal.x) << ' ' << f(face.normal.y) << ' ' << f(face.normal.z) << ' '
            << face.queryStamp << ' ' << face.vertex[0] << ' ' << face.vertex[1] << ' ' << face.vertex[2] << ' '
            << face.material << '\n';
    }
    std::function<void(const BspNode&, int)> node = [&](const BspNode& n, int depth) {
        if (n.faceCount > 0) {
            out << "leaf " << depth << ' ' << n.faceCount;
            for (uint32_t i = 0; i < n.faceCount; ++i) out << ' ' << (n.faces[i] - tree.getFaces());
            out << '\n';
        } else {
            out << "split " << depth << ' ' << f(n.planePoint.x) << ' ' << f(n.planePoint.y) << ' ' << f(n.planePoint.z)
                << ' ' << f(n.planeNormal.x) << ' ' << f(n.planeNormal.y) << ' ' << f(n.planeNormal.z) << '\n';
        }
        if (n.front != nullptr) {
            out << "front " << depth << '\n';
            node(*n.front, depth + 1);
        }
        if (n.back != nullptr) {
            out << "back " << depth << '\n';
            node(*n.back, depth + 1);
        }
    };
    node(tree.getRoot(), 0);
    return out.str();
}

std::string saved(const Bsp& tree) {
    auto* stream = new MemStream();
    EXPECT_TRUE(tree.save(static_cast<vosk::zarn::io::IMemStream*>(stream)));
    std::string bytes(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return bytes;
}

bool loadBytes(Bsp& tree, const std::string& bytes) {
    auto* stream = new MemStream();
    stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream->seek(vosk::zarn::io::Begin, 0);
    const bool ok = tree.load(static_cast<vosk::zarn::io::IMemStream*>(stream));
    stream->release();
    return ok;
}

std::vector<int> indexesOf(const Bsp& tree, const std::vector<const BspNode::Face*>& faces) {
    std::vector<int> out;
    for (const BspNode::Face* face : faces) out.push_back(static_cast<int>(face - tree.getFaces()));
    return out;
}

std::vector<int> query(Bsp& tree, const Vec3& start, const Vec3& end) {
    std::vector<const BspNode::Face*> faces;
    EXPECT_TRUE(tree.getCollidingFaces(faces, start, end));
    return indexesOf(tree, faces);
}

int deepestLevel(const BspNode& node, int depth = 0) {
    int deepest = depth;
    if (node.front != nullptr) deepest = std::max(deepest, deepestLevel(*node.front, depth + 1));
    if (node.back != nullptr) deepest = std::max(deepest, deepestLevel(*node.back, depth + 1));
    return deepest;
}

// A small triangle around (x, y, z), flat in y, with the next vertex indexes.
void addFlatTriangle(Soup& soup, float x, float y, float z) {
    const int first = static_cast<int>(soup.vertices.size());
    soup.vertices.push_back(vertexAt(x, y, z));
    soup.vertices.push_back(vertexAt(x + 0.2f, y, z));
    soup.vertices.push_back(vertexAt(x, y, z + 0.2f));
    soup.faces.push_back(faceOf(first, first + 1, first + 2));
}

// ---- Byte building for the hostile streams ------------------------------------------------------

void putU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char(uint8_t(v >> (8 * i))));
}
void putF32(std::string& s, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putU32(s, bits);
}
std::string counts(uint32_t refs, uint32_t nodes, uint32_t faces) {
    std::string s;
    putU32(s, refs);
    putU32(s, nodes);
    putU32(s, faces);
    return s;
}
std::string faceBytes(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        putF32(s, 0);
        putF32(s, -1);
        putF32(s, 0);
        putU32(s, 0);
        for (int k = 0; k < 4; ++k) putU32(s, uint32_t(k));
    }
    return s;
}
std::string node(const std::vector<uint32_t>& indexes, const std::string& front, const std::string& back,
                 uint32_t countField = std::numeric_limits<uint32_t>::max(), char frontFlag = -1) {
    std::string s;
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) putF32(s, v);
    putU32(s, countField != std::numeric_limits<uint32_t>::max() ? countField : uint32_t(indexes.size()));
    for (uint32_t i : indexes) putU32(s, i);
    s.push_back(frontFlag >= 0 ? frontFlag : char(front.empty() ? 0 : 1));
    s += front;
    s.push_back(char(back.empty() ? 0 : 1));
    s += back;
    return s;
}
// A root with a front chain of `levels` nodes below it, the last one a leaf of face 0.
std::string chain(int levels) {
    std::string s = node({0}, "", "");
    for (int i = 0; i < levels - 1; ++i) s = node({}, s, "");
    return node({}, s, "");
}

// ---- Building -----------------------------------------------------------------------------------

TEST(BspBuild, NineFacesStayOneLeafAndTenSplit) {
    for (int count : {9, 10}) {
        Soup soup;
        for (int i = 0; i < count; ++i) addFlatTriangle(soup, 0.0f, float(i), 0.0f);
        Bsp tree;
        ASSERT_TRUE(tree.addFaces(soup.vertices, soup.faces));
        EXPECT_EQ(tree.getFaceReferenceCount(), uint32_t(count));
        for (int pass = 0; pass < 3; ++pass)
            tree.autoAddSplitPlane(soup.vertices, Vec3(0, 0, 0), Vec3(0, 10, 0), Vec3(0, 1, 0));
        if (count == 9) {
            EXPECT_EQ(tree.getRoot().faceCount, 9u);
            EXPECT_EQ(tree.getNodeCount(), 0u);
        } else {
            EXPECT_EQ(tree.getRoot().faceCount, 0u);
            ASSERT_NE(tree.getRoot().front, nullptr);
            ASSERT_NE(tree.getRoot().back, nullptr);
            // The first split halves the faces at y = 5; each half stays below 10 faces.
            EXPECT_EQ(tree.getRoot().planePoint, Vec3(0, 5, 0));
            EXPECT_EQ(tree.getRoot().front->faceCount, 5u);
            EXPECT_EQ(tree.getRoot().back->faceCount, 5u);
            EXPECT_EQ(tree.getNodeCount(), 2u);
            EXPECT_EQ(tree.getFaceReferenceCount(), 20u);  // the root's first list, then both halves
        }
    }
}

TEST(BspBuild, CandidateRowRunsFromStartToEnd) {
    // Ten faces just below y = 6 and ten just above: only the plane y = 6 halves them.
    Soup soup;
    for (int i = 0; i < 10; ++i) addFlatTriangle(soup, float(i), 5.5f, 0.0f);
    for (int i = 0; i < 10; ++i) addFlatTriangle(soup, float(i), 6.5f, 0.0f);
    struct Case {
        Vec3 end;
        Vec3 plane;
        bool backChild;
    } cases[] = {
        {Vec3(4, 6, 8), Vec3(0, 6, 0), true},    // y = 2, 3, 4, 5, 6 tried
        {Vec3(-1, 6, 8), Vec3(0, 2, 0), false},  // x of the point (0) exceeds -1 after one step
    };
    for (const Case& c : cases) {
        Bsp tree;
        tree.addFaces(soup.vertices, soup.faces);
        tree.autoAddSplitPlane(soup.vertices, Vec3(3, 2, 5), c.end, Vec3(0, 1, 0));
        EXPECT_EQ(tree.getRoot().planePoint, c.plane);
        EXPECT_EQ(tree.getRoot().planeNormal, Vec3(0, 1, 0));
        EXPECT_EQ(tree.getRoot().back != nullptr, c.backChild);
        ASSERT_NE(tree.getRoot().front, nullptr);
        EXPECT_EQ(tree.getRoot().front->faceCount, c.backChild ? 10u : 20u);
    }
}

TEST(BspBuild, CandidateWalkEndsForEveryStep) {
    Soup soup;
    for (int i = 0; i < 12; ++i) addFlatTriangle(soup, 0.0f, float(i), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec3 start, end, step;
    } cases[] = {
        {"zero step", Vec3(0, 0, 0), Vec3(10, 10, 10), Vec3(0, 0, 0)},
        {"negative step", Vec3(0, 5, 0), Vec3(10, 10, 10), Vec3(0, -1, 0)},
        {"huge negative step", Vec3(0, 5, 0), Vec3(10, 10, 10), Vec3(0, -1e30f, 0)},
        {"coordinates beyond unit steps", Vec3(0, 1e9f, 0), Vec3(10, 2e9f, 10), Vec3(0, 1, 0)},
        {"not-a-number step", Vec3(0, 0, 0), Vec3(10, 10, 10), Vec3(0, nan, 0)},
        {"infinite start", Vec3(0, -inf, 0), Vec3(10, 10, 10), Vec3(0, 1, 0)},
        {"a row of a million planes", Vec3(0, -1e6f, 0), Vec3(10, 1e6f, 10), Vec3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meshtest::ChannelCapture capture;
        Bsp tree;
        tree.addFaces(soup.vertices, soup.faces);
        tree.autoAddSplitPlane(soup.vertices, c.start, c.end, c.step);
        EXPECT_EQ(tree.getRoot().faceCount, 0u);  // a split was made all the same
    }
}

TEST(BspBuild, DepthIsBoundedAndSuchATreeStillLoads) {
    // Ten identical faces: every split puts all of them on one side, one more level per call.
    Soup soup;
    for (int i = 0; i < 10; ++i) addFlatTriangle(soup, 0.0f, 0.0f, 0.0f);
    Bsp tree;
    tree.addFaces(soup.vertices, soup.faces);
    for (int pass = 0; pass < Bsp::kMaxDepth + 20; ++pass)
        tree.autoAddSplitPlane(soup.vertices, Vec3(0, -5, 0), Vec3(0, -5, 0), Vec3(0, 1, 0));
    EXPECT_EQ(deepestLevel(tree.getRoot()), Bsp::kMaxDepth - 1);
    EXPECT_EQ(tree.getNodeCount(), uint32_t(Bsp::kMaxDepth - 1));

    const std::string bytes = saved(tree);
    Bsp loaded;
    ASSERT_TRUE(loadBytes(loaded, bytes));
    EXPECT_EQ(saved(loaded), bytes);
    EXPECT_EQ(describe(loaded), describe(tree));
}

TEST(BspBuild, FacesNoPlaneSeparatesDoNotDoubleTheTreeForever) {
    // A fan of 40 faces round one corner: every plane through the fan cuts all of them, so each
    // split would copy every face into both children.
    Soup soup;
    soup.vertices.push_back(vertexAt(0, 0, 0));
    for (int i = 0; i <= 40; ++i)
        soup.vertices.push_back(vertexAt(100.0f * std::cos(i * 0.15f), 100.0f * std::sin(i * 0.15f), 0.5f));
    for (int i = 0; i < 40; ++i) soup.faces.push_back(faceOf(0, i + 1, i + 2));
    Bsp tree;
    tree.addFaces(soup.vertices, soup.faces);
    for (int pass = 0; pass < 40; ++pass)
        tree.autoAddSplitPlane(soup.vertices, Vec3(-100, -100, -1), Vec3(100, 100, 1),
                               Vec3(pass % 2, (pass + 1) % 2, 0));
    EXPECT_LE(tree.getFaceReferenceCount(), Bsp::kMaxReferencesPerFace * 40 + 1024);
    EXPECT_GT(tree.getNodeCount(), 0u);
    // Queries still find every face the segment faces.
    EXPECT_EQ(query(tree, Vec3(1, 1, 5), Vec3(1, 1, -5)).size() + query(tree, Vec3(1, 1, -5), Vec3(1, 1, 5)).size(),
              40u);
}

TEST(BspBuild, AHugeBoxWalkedPassAfterPassEndsWithinItsTestBudget) {
    // 300 faces on one spot: every plane leaves them all on one side, so each pass walks the whole
    // set over 1024 candidates again, one level deeper - tens of millions of tests without a bound.
    Soup soup;
    for (int i = 0; i < 300; ++i) addFlatTriangle(soup, 0.0f, 0.0f, 0.0f);
    Bsp tree;
    tree.addFaces(soup.vertices, soup.faces);
    for (int pass = 0; pass < Bsp::kMaxDepth; ++pass)
        tree.autoAddSplitPlane(soup.vertices, Vec3(-1e6f, -1e6f, -1e6f), Vec3(1e6f, 1e6f, 1e6f),
                               pass % 2 ? Vec3(1, 0, 0) : Vec3(0, 0, 1));
    EXPECT_LE(tree.getSideTestCount(), Bsp::kMaxSideTestsPerFace * 300 + 65536 + 1024 * 300);
    EXPECT_GT(tree.getNodeCount(), 0u);
    EXPECT_EQ(query(tree, Vec3(0.05f, 5, 0.05f), Vec3(0.05f, -5, 0.05f)).size() +
                  query(tree, Vec3(0.05f, -5, 0.05f), Vec3(0.05f, 5, 0.05f)).size(),
              300u);
}

// The leaves' face lists, depth first, and the counts: what a split decided, whatever its planes.
std::string shapeOf(const Bsp& tree) {
    std::ostringstream out;
    out << tree.getNodeCount() << ' ' << tree.getFaceReferenceCount() << ' ' << tree.getSideTestCount() << '\n';
    std::function<void(const BspNode&, int)> node = [&](const BspNode& n, int depth) {
        out << depth << ':';
        for (uint32_t i = 0; i < n.faceCount; ++i) out << ' ' << (n.faces[i] - tree.getFaces());
        out << (n.front != nullptr ? " f" : "") << (n.back != nullptr ? " b" : "") << '\n';
        if (n.front != nullptr) node(*n.front, depth + 1);
        if (n.back != nullptr) node(*n.back, depth + 1);
    };
    node(tree.getRoot(), 0);
    return out.str();
}

// Every fifth corner gets, along the axes in turn, a coordinate that is infinite, not a number,
// zero, negative zero or far out.
void giveOddCorners(Soup& soup) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float specials[] = {inf, -inf, nan, 0.0f, -0.0f, 3.0f, 1e30f};
    for (size_t i = 0; i < soup.vertices.size(); i += 5) {
        Vec3 p = soup.vertices[i].getPosition();
        p[int(i / 5) % 3] = specials[(i / 5) % 7];
        soup.vertices[i].setPosition(p);
    }
}

TEST(BspBuild, UnitStepsSideCornersAsShorterStepsDo) {
    // Halving every y and the step along y halves every candidate plane too, so both builds must
    // put each face on the same sides: unit steps count the sides from sorted corner coordinates,
    // shorter ones corner by corner. Corners that are infinite or not a number along the axis, or
    // in another coordinate, are where the two could part.
    struct Case {
        const char* what;
        int seed;
        bool oddCorners;
    } cases[] = {{"finite soup", 1, false}, {"soup with odd corners", 2, true}, {"another", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Soup soup = randomSoup(60, 40.0f, 6.0f, uint32_t(c.seed));
        if (c.oddCorners) giveOddCorners(soup);
        Soup halved = soup;
        for (CollisionVertex& v : halved.vertices) {
            Vec3 p = v.getPosition();
            p.y *= 0.5f;
            v.setPosition(p);
        }
        Bsp unit, half;
        unit.addFaces(soup.vertices, soup.faces);
        half.addFaces(halved.vertices, halved.faces);
        for (int pass = 0; pass < 6; ++pass) {
            unit.autoAddSplitPlane(soup.vertices, Vec3(-7, -7.5f, -7), Vec3(47, 46.5f, 47), Vec3(0, 1, 0));
            half.autoAddSplitPlane(halved.vertices, Vec3(-7, -3.75f, -7), Vec3(47, 23.25f, 47), Vec3(0, 0.5f, 0));
        }
        EXPECT_GT(unit.getNodeCount(), 6u);
        EXPECT_EQ(shapeOf(unit), shapeOf(half));
    }
}

TEST(BspBuild, ASwapBetweenPassesLeavesTheBuildAsItWas) {
    // A pass splits the leaves it knows of; a tree that moved to another object and back (the
    // root's address changed twice) must still find all of them, in the same order.
    const Soup soup = randomSoup(200, 60.0f, 4.0f, 7);
    Bsp straight, moved;
    straight.addFaces(soup.vertices, soup.faces);
    moved.addFaces(soup.vertices, soup.faces);
    const Vec3 axes[3] = {Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 0, 0)};
    for (int pass = 0; pass < 9; ++pass) {
        straight.autoAddSplitPlane(soup.vertices, soup.low, soup.high, axes[pass % 3]);
        Bsp aside;
        aside.swap(moved);
        EXPECT_EQ(moved.getNodeCount(), 0u);
        aside.autoAddSplitPlane(soup.vertices, soup.low, soup.high, axes[pass % 3]);
        moved.swap(aside);
    }
    EXPECT_GT(straight.getNodeCount(), 20u);
    EXPECT_EQ(describe(moved), describe(straight));
}

TEST(BspBuild, ARunOfPassesBuildsWhatItsPassesBuildOneByOne) {
    // A run works out each face's extent along an axis once and keeps it for every later split
    // along that axis: a key taken from the wrong face or the wrong axis, or kept from a leaf
    // split before, puts faces on other sides than the single passes do.
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    struct Case {
        const char* what;
        int seed;
        bool oddCorners;
        std::vector<Vec3> steps;
    } cases[] = {
        {"the collision meshes' schedule", 1, false, {y, y, z, x, z, x, z, x, z, z, x, x, y, y}},
        {"odd corners, every axis in turn", 2, true, {y, z, x, y, z, x, y, z, x, x, z, y}},
        {"short and slanted steps between unit ones", 3, true, {y, Vec3(0, 0.5f, 0), y, Vec3(1, 1, 0), z, x, y, x}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Soup soup = randomSoup(150, 40.0f, 6.0f, uint32_t(c.seed));
        if (c.oddCorners) giveOddCorners(soup);
        Bsp single, run;
        single.addFaces(soup.vertices, soup.faces);
        run.addFaces(soup.vertices, soup.faces);
        for (const Vec3& step : c.steps) single.autoAddSplitPlane(soup.vertices, soup.low, soup.high, step);
        run.autoAddSplitPlanes(soup.vertices, soup.low, soup.high, c.steps);
        EXPECT_GT(single.getNodeCount(), 20u);
        EXPECT_EQ(run.getSideTestCount(), single.getSideTestCount());
        EXPECT_EQ(describe(run), describe(single));
    }
}

TEST(BspBuild, RefusesFacesWhoseCornersAreNotVertices) {
    Soup soup;
    addFlatTriangle(soup, 0, 0, 0);
    for (int bad : {3, -1}) {
        meshtest::ChannelCapture capture;
        std::vector<BspNode::Face> faces = soup.faces;
        faces.push_back(faceOf(0, bad, 1));
        Bsp tree;
        EXPECT_FALSE(tree.addFaces(soup.vertices, faces));
        EXPECT_EQ(tree.getFaceCount(), 0u);
        EXPECT_EQ(tree.getRoot().faces, nullptr);
        EXPECT_NE(capture.text().find("\nSTREAM_ERROR: Bsp::addFaces: face 1 has corner " + std::to_string(bad)),
                  std::string::npos)
            << capture.text();
    }
    // A built tree is split only with vertices that cover its faces.
    Soup ten;
    for (int i = 0; i < 10; ++i) addFlatTriangle(ten, 0.0f, float(i), 0.0f);
    Bsp tree;
    tree.addFaces(ten.vertices, ten.faces);
    meshtest::ChannelCapture capture;
    tree.autoAddSplitPlane(soup.vertices, Vec3(0, 0, 0), Vec3(0, 9, 0), Vec3(0, 1, 0));
    EXPECT_EQ(tree.getRoot().faceCount, 10u);
    EXPECT_NE(capture.text().find("Bsp::autoAddSplitPlane: 3 vertices, the faces use 30"), std::string::npos);
}

TEST(BspBuild, NormalsFollowTheCornerOrderByTheEngineRule) {
    Soup soup;
    soup.vertices = {vertexAt(0, 0, 0), vertexAt(0, 0, 4), vertexAt(4, 0, 0), vertexAt(1, 1, 1)};
    soup.faces = {faceOf(0, 1, 2), faceOf(0, 2, 1), faceOf(0, 0, 1)};
    Bsp tree;
    tree.addFaces(soup.vertices, soup.faces);
    // (c - b) × (b - a): (4, 0, -4) × (0, 0, 4) = (0, -16, 0).
    EXPECT_EQ(tree.getFaces()[0].normal, Vec3(0, -1, 0));
    EXPECT_EQ(tree.getFaces()[1].normal, Vec3(0, 1, 0));
    EXPECT_EQ(tree.getFaces()[2].normal, Vec3(0, 0, 0));  // degenerate
    EXPECT_EQ(tree.getFaces()[0].queryStamp, 0u);
}

// ---- Query --------------------------------------------------------------------------------------

class BspSmallTree : public testing::Test {
protected:
    void SetUp() override {
        path = meshtest::tempPath("small.bsp");
        toolDescription = meshtest::runTestTool("bsp.py", "write '" + path + "'");
        bytes = meshtest::readFile(path);
        ASSERT_TRUE(loadBytes(tree, bytes));
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path, toolDescription, bytes;
    Bsp tree;
};

TEST_F(BspSmallTree, LoadsTheToolsTreeAndSavesItUnchanged) {
    EXPECT_EQ(describe(tree), toolDescription);
    EXPECT_TRUE(tree.isLoadedFromStream());
    EXPECT_EQ(tree.getFaceReferenceCount(), 9u);  // kept although the leaves use 5
    EXPECT_EQ(saved(tree), bytes);
}

TEST_F(BspSmallTree, ReportsASpanningFaceOnce) {
    // Crosses y = 0: both leaves; face 2 lies in both, faces 1 and 3 do not face the segment.
    EXPECT_EQ(query(tree, Vec3(-1, -1, 0), Vec3(1, 1, 0)), (std::vector<int>{0, 2}));
}

TEST_F(BspSmallTree, StaysOnTheSideTheSegmentIsOn) {
    const uint32_t backOnlyStamp = tree.getFaces()[3].queryStamp;
    const uint32_t notFacingStamp = tree.getFaces()[1].queryStamp;
    // Wholly in front of y = 0: faces of the back leaf are never looked at.
    EXPECT_EQ(query(tree, Vec3(-1, 1, 0), Vec3(1, 2, 0)), (std::vector<int>{0, 2}));
    EXPECT_EQ(tree.getFaces()[3].queryStamp, backOnlyStamp);
    EXPECT_NE(tree.getFaces()[1].queryStamp, notFacingStamp);  // looked at although not reported
    // Wholly behind: only the back leaf.
    EXPECT_EQ(query(tree, Vec3(1, -2, -1), Vec3(-1, -1, -3)), (std::vector<int>{3}));
}

TEST_F(BspSmallTree, NeverReportsAFaceTheSegmentRunsAlong) {
    // Along +y: face 1 (normal +y) points along the segment, faces 2 and 3 stand edge-on to it.
    EXPECT_EQ(query(tree, Vec3(0, 1, 0), Vec3(0, 5, 0)), (std::vector<int>{0}));
    EXPECT_EQ(query(tree, Vec3(0, 5, 0), Vec3(0, 1, 0)), (std::vector<int>{1}));
}

TEST_F(BspSmallTree, PrintsItsShape) {
    meshtest::ChannelCapture capture;
    tree.printInfo();
    EXPECT_EQ(capture.text(),
              "\nSTREAM_DEBUG: 0 splitPlaneplane:0/1/0 0/0/0"
              "\nSTREAM_DEBUG:    3 leafSz "
              "\nSTREAM_DEBUG:    2 leafSz ");
}

TEST_F(BspSmallTree, IsNotSplitFurtherAndNamesForeignFaces) {
    meshtest::ChannelCapture capture;
    Soup soup = randomSoup(20, 10, 1, 3);
    tree.autoAddSplitPlane(soup.vertices, soup.low, soup.high, Vec3(0, 1, 0));
    EXPECT_EQ(describe(tree), toolDescription);
    EXPECT_FALSE(tree.addFaces(soup.vertices, soup.faces));
    const BspNode::Face stranger;
    EXPECT_EQ(tree.findFaceIndex(&stranger), 0);
    EXPECT_EQ(tree.findFaceIndex(&tree.getFaces()[3]), 3);
    EXPECT_EQ(capture.text(),
              "\nSTREAM_ERROR: Bsp::autoAddSplitPlane: a tree read from a stream is not split further"
              "\nSTREAM_ERROR: notfound");
}

TEST(BspQuery, LoadedStampsAreNeverTakenForTheRunningQuery) {
    // Faces come back with the stamps they were saved with; the counter moves past them, so a
    // stamp that equals the next query's number cannot hide a face.
    auto treeStamped = [](uint32_t stamp) {
        std::string s = counts(1, 0, 1) + faceBytes(1);
        s[12 + 12] = char(stamp & 0xFF);
        s[12 + 13] = char(stamp >> 8 & 0xFF);
        s[12 + 14] = char(stamp >> 16 & 0xFF);
        s[12 + 15] = char(stamp >> 24 & 0xFF);
        return s + node({0}, "", "");
    };
    const uint32_t high = 0xF0000000u;
    Bsp first, second;
    ASSERT_TRUE(loadBytes(first, treeStamped(high)));
    EXPECT_EQ(query(first, Vec3(0, -1, 0), Vec3(0, 1, 0)), (std::vector<int>{0}));  // counter now past `high`
    ASSERT_TRUE(loadBytes(second, treeStamped(high + 2)));
    EXPECT_EQ(query(second, Vec3(0, -1, 0), Vec3(0, 1, 0)), (std::vector<int>{0}));
}

TEST(BspQuery, NearestHitThroughTheTreeEqualsBruteForce) {
    const Soup soup = randomSoup(300, 50.0f, 4.0f, 41);
    Bsp tree;
    buildTree(tree, soup);
    ASSERT_GT(tree.getNodeCount(), 20u);
    std::vector<const BspNode::Face*> candidates;
    int hits = 0, differing = 0;
    for (const auto& [start, end] : randomSegments(100000, 50.0f, 7)) {
        const Hit viaTree = nearestThroughTree(tree, soup.vertices, start, end, candidates);
        const Hit brute = nearestByBruteForce(tree, soup.vertices, start, end, candidates);
        if (viaTree.face != brute.face || viaTree.along != brute.along) ++differing;
        if (brute.face >= 0) ++hits;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(hits, 3000);  // the segments do meet the soup
}

// ---- Stream form --------------------------------------------------------------------------------

TEST(BspStream, ToolReadsASavedTreeAndSaveLoadSaveKeepsTheBytes) {
    const Soup soup = randomSoup(200, 30.0f, 3.0f, 5);
    Bsp tree;
    buildTree(tree, soup, 3);
    std::vector<const BspNode::Face*> candidates;
    for (const auto& [start, end] : randomSegments(50, 30.0f, 9)) tree.getCollidingFaces(candidates, start, end);

    const std::string bytes = saved(tree);
    const std::string path = meshtest::tempPath("built.bsp");
    meshtest::writeFile(path, bytes);
    EXPECT_EQ(meshtest::runTestTool("bsp.py", "read '" + path + "'"), describe(tree));
    std::remove(path.c_str());

    Bsp loaded;
    ASSERT_TRUE(loadBytes(loaded, bytes));
    EXPECT_EQ(saved(loaded), bytes);  // stamps included
    EXPECT_EQ(loaded.getNodeCount(), tree.getNodeCount());
    EXPECT_EQ(loaded.getFaceReferenceCount(), tree.getFaceReferenceCount());
    for (const auto& [start, end] : randomSegments(200, 30.0f, 11)) {
        std::vector<const BspNode::Face*> a, b;
        tree.getCollidingFaces(a, start, end);
        loaded.getCollidingFaces(b, start, end);
        EXPECT_EQ(indexesOf(tree, a), indexesOf(loaded, b));
    }
}

TEST(BspStream, RefusesHostileStreamsAndStaysEmpty) {
    const std::string leaves = node({}, node({0, 1, 2}, "", ""), node({2, 3}, "", ""));
    std::string cutInNode = counts(9, 2, 4) + faceBytes(4) + leaves;
    cutInNode.resize(cutInNode.size() - 20);  // inside the back leaf's plane
    // The root's plane normal y made no number.
    std::string nanPlane = counts(9, 2, 4) + faceBytes(4) + leaves;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&nanPlane[12 + 4 * 32 + 16], &nan, 4);
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"face count 2^32 - 1", counts(9, 2, 0xFFFFFFFFu) + faceBytes(4) + leaves,
         "face count 4294967295 needs 137438953440 bytes"},
        {"reference and node counts 2^32 - 1", counts(0xFFFFFFFFu, 0xFFFFFFFFu, 4) + faceBytes(4) + leaves,
         "2 nodes below the root, the node count says 4294967295"},
        {"face count beyond the stream", counts(9, 2, 100) + faceBytes(4) + leaves, "face count 100 needs 3200 bytes"},
        {"leaf index equal to the face count",
         counts(9, 2, 4) + faceBytes(4) + node({}, node({0, 4}, "", ""), node({2}, "", "")),
         "face index 4 is not below the face count 4"},
        {"child flag 2", counts(9, 2, 4) + faceBytes(4) + node({}, node({0}, "", ""), node({1}, "", ""), ~0u, 2),
         "child flag 2 is neither 0 nor 1"},
        {"child beyond the node count", counts(9, 1, 4) + faceBytes(4) + leaves, "more nodes than the node count 1"},
        {"chain deeper than the bound", counts(1, 256, 4) + faceBytes(4) + chain(256), "deeper than 256 levels"},
        {"stream cut in a face", (counts(9, 2, 4) + faceBytes(4)).substr(0, 12 + 40),
         "needs 128 bytes, the stream has 40"},
        {"stream cut in a node", cutInNode, "the stream ends in a node"},
        {"a plane that is no number", nanPlane, "node 0's plane is not finite"},
        {"no counts", std::string("\x01\x02", 2), "the stream ends in the counts"},
        {"more references than their count", counts(4, 2, 4) + faceBytes(4) + leaves,
         "the leaves hold more face references than the count 4"},
        {"leaf longer than the stream", counts(9, 0, 4) + faceBytes(4) + node({}, "", "", 0x40000000u),
         "a leaf of 1073741824 faces needs 4294967296 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meshtest::ChannelCapture capture;
        Bsp tree;
        // A tree that held something before is emptied all the same.
        Soup soup;
        for (int i = 0; i < 10; ++i) addFlatTriangle(soup, 0.0f, float(i), 0.0f);
        tree.addFaces(soup.vertices, soup.faces);
        EXPECT_FALSE(loadBytes(tree, c.bytes));
        EXPECT_EQ(tree.getFaceCount(), 0u);
        EXPECT_EQ(tree.getNodeCount(), 0u);
        EXPECT_EQ(tree.getFaceReferenceCount(), 0u);
        EXPECT_EQ(tree.getRoot().faceCount, 0u);
        EXPECT_EQ(tree.getRoot().front, nullptr);
        EXPECT_EQ(tree.getRoot().back, nullptr);
        EXPECT_FALSE(tree.isLoadedFromStream());
        EXPECT_NE(capture.text().find("\nSTREAM_ERROR: Bsp::load: "), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find(c.message), std::string::npos) << capture.text();
        EXPECT_TRUE(query(tree, Vec3(0, 1, 0), Vec3(0, -1, 0)).empty());
    }
    // The deepest chain allowed loads.
    Bsp deep;
    EXPECT_TRUE(loadBytes(deep, counts(1, 255, 4) + faceBytes(4) + chain(255)));
    EXPECT_EQ(deepestLevel(deep.getRoot()), 255);
}

}  // namespace bsptest_cases

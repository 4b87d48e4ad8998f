// The collision meshes: blocks written by an independent tool load, answer the tool's queries
// and save back byte for byte; hostile blocks are refused; the in-memory builders, the split
// schedule, the portal creator and the grid's cell walk behave as their rules say.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../GeomBase/MeshFileSupport.h"
#include "../Io/AssertCapture.h"
#include "CollisionMeshSupport.h"
#include "Engine/Geom/Module/CollisionPrimitives.h"
#include "Engine/GeomCollision/CollisionMeshTree.h"
#include "Engine/GeomCollision/CollisionModule.h"
#include "Engine/GeomCollision/GridCollisionMesh.h"
#include "Engine/GeomCollision/PortalMesh.h"
#include "Engine/GeomCollision/SimpleCollisionMesh.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;
using namespace collisiontest;
using meshtest::ChannelCapture;

namespace collisionmesh_cases {

const Mat4& identity() { return Mat4::getIdentity(); }

// Writes a block with the tool; returns its bytes and the tool's output.
std::string toolBlock(const std::string& args, std::string& output) {
    const std::string path = meshtest::tempPath("collision.bin");
    output = meshtest::runTestTool("collision_mesh.py", args + " '" + path + "'");
    std::string bytes = meshtest::readFile(path);
    std::remove(path.c_str());
    return bytes;
}

// The tool's reading of a block the project saved, written again by the tool.
std::string toolCopy(const std::string& kind, const std::string& bytes, std::string& counts) {
    const std::string in = meshtest::tempPath("saved.bin"), out = meshtest::tempPath("copied.bin");
    meshtest::writeFile(in, bytes);
    counts = meshtest::runTestTool("collision_mesh.py", "copy " + kind + " '" + in + "' '" + out + "'");
    std::string copied = meshtest::readFile(out);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return copied;
}

void putU32At(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char(uint8_t(v >> (8 * i)));
}
void putF32At(std::string& s, size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putU32At(s, at, bits);
}
uint32_t u32At(const std::string& s, size_t at) { return meshtest::u32At(s, at); }

struct Hostile {
    const char* what;
    std::string bytes;
    std::string message;
};

// Each block is refused with its message, and the mesh keeps answering as before.
template <class Mesh>
void expectRefused(const std::vector<Hostile>& cases, const std::string& good,
                   const std::function<bool(Mesh*)>& answers) {
    auto* mesh = static_cast<Mesh*>(static_cast<io::IStreamPersist*>(Mesh::create(io::IID_IStreamPersist, nullptr)));
    ASSERT_TRUE(loadBlock(mesh, good));
    EXPECT_TRUE(savedBlock(mesh) == good);
    ASSERT_TRUE(answers(mesh));
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = savedBlock(mesh);
        ChannelCapture capture;
        EXPECT_FALSE(loadBlock(mesh, c.bytes));
        EXPECT_NE(capture.text().find(c.message), std::string::npos) << capture.text();
        EXPECT_TRUE(savedBlock(mesh) == before);
        EXPECT_TRUE(answers(mesh));
    }
    mesh->release();
}

// ---- Module ----------------------------------------------------------------------------------------

TEST(CollisionModule, RegistersTheThreeMeshClassesInOrder) {
    CollisionModule module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].classId, 0xEB97C2FAu);
    EXPECT_EQ(classes[0].className, "vosk.zarn.geom.CollisionMesh.Simple");
    EXPECT_EQ(classes[1].classId, 0x62FCC2FEu);
    EXPECT_EQ(classes[1].className, "vosk.zarn.geom.CollisionMesh.Grid");
    EXPECT_EQ(classes[2].classId, 0x99C3C2FCu);
    EXPECT_EQ(classes[2].className, "vosk.zarn.geom.PortalMesh.standard");
    for (const ClassRegInfo& c : classes) {
        IBase* made = c.create(IID_IBase, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->queryInterface(io::IID_IStreamPersist), nullptr);
        made->release();
    }
    IBase* grid = classes[1].create(IID_IBase, nullptr);
    EXPECT_EQ(grid->queryInterface(IID_IPersist), nullptr);  // the grid answers only its stream face
    grid->release();
}

// ---- Simple collision mesh -------------------------------------------------------------------------

class SimpleMeshTest : public testing::Test {
protected:
    void SetUp() override {
        mesh = static_cast<SimpleCollisionMesh*>(
            static_cast<IVectorCollider*>(SimpleCollisionMesh::create(IID_IVectorCollider, nullptr)));
    }
    void TearDown() override { mesh->release(); }
    struct Answer {
        bool hit;
        Vec3 normal, point;
        float normalMovement, planeDistance, travel;
        int material;
    };
    Answer ask(const Vec3& start, const Vec3& move, int material = -1, const Mat4& m = Mat4::getIdentity()) {
        Answer a{false, Vec3(7, 7, 7), Vec3(8, 8, 8), 5, 6, 9, material};
        a.hit = mesh->getDistanceToGeometry(false, m, start, move, a.normal, a.point, a.normalMovement, a.planeDistance,
                                            a.travel, &a.material);
        return a;
    }
    SimpleCollisionMesh* mesh = nullptr;
};

TEST_F(SimpleMeshTest, LoadsTheToolsBlockAnswersItsQueriesAndSavesItBack) {
    std::string output;
    const std::string bytes = toolBlock("simple", output);
    ASSERT_TRUE(loadBlock(mesh, bytes));
    EXPECT_TRUE(savedBlock(mesh) == bytes);
    EXPECT_EQ(mesh->getVertexCount(), 12u);
    EXPECT_EQ(mesh->getFaceCount(), 6u);
    EXPECT_EQ(mesh->getBoundingBox().min, Vec3(0, 0, 0));
    const auto queries = parseQueries(output);
    ASSERT_EQ(queries.size(), 6u);
    for (const ToolQuery& q : queries) {
        const Answer a = ask(q.start, q.move);
        ASSERT_EQ(a.hit, q.answer == "hit");
        if (!a.hit) continue;
        EXPECT_EQ(a.material, q.material);
        EXPECT_NEAR(a.point.x, q.point.x, 1e-4);
        EXPECT_NEAR(a.point.y, q.point.y, 1e-4);
        EXPECT_NEAR(a.point.z, q.point.z, 1e-4);
        EXPECT_EQ(a.normalMovement, 5.0f);  // never written by this mesh
    }
    // With the material pointing at 0, the shelf of material 90 is passed: the floor answers.
    EXPECT_EQ(ask(Vec3(1, 5, 1), Vec3(0, -10, 0), 0).material, 3);
    std::string counts;
    const std::string saved = savedBlock(mesh);  // the queries' stamps included
    EXPECT_TRUE(toolCopy("simple", saved, counts) == saved);
    EXPECT_EQ(counts, "simple 12 vertices 6 faces\n");
}

TEST_F(SimpleMeshTest, QueryFollowsTheTransformScaleAndNearestRules) {
    // Two floors at y = 0 and y = 1 (materials 1, 2), built in memory.
    mesh->beginCreation();
    for (float y : {0.0f, 1.0f}) {
        mesh->addVertex(Vec3(0, y, 0));
        mesh->addVertex(Vec3(4, y, 0));
        mesh->addVertex(Vec3(4, y, 4));
    }
    mesh->addFace(0, 1, 2, 1);
    mesh->addFace(3, 4, 5, 2);
    ChannelCapture capture;
    mesh->endCreation();
    EXPECT_EQ(capture.text(), "\nSTREAM_DEBUG: NumVertices 6\nSTREAM_DEBUG: Numfaces 2");
    EXPECT_EQ(mesh->getVertices()[4].material, 2);

    Answer a = ask(Vec3(3, 5, 1), Vec3(0, -10, 0));
    ASSERT_TRUE(a.hit);
    EXPECT_EQ(a.material, 2);  // the nearer one
    EXPECT_EQ(a.point, Vec3(3, 1, 1));
    EXPECT_FLOAT_EQ(a.travel, -6.0f);
    EXPECT_FLOAT_EQ(a.planeDistance, -6.0f);
    // Moved by (10, 0, 0) and turned a quarter about y: the local x axis along world -z.
    Mat4 m = Mat4::getIdentity();
    m[0] = 0, m[2] = -1, m[8] = 1, m[10] = 0, m[12] = 10;
    a = ask(Vec3(11, 5, -3), Vec3(0, -10, 0), -1, m);
    ASSERT_TRUE(a.hit);
    EXPECT_NEAR(a.point.x, 11, 1e-5);
    EXPECT_NEAR(a.point.z, -3, 1e-5);
    // Scaled by (2, 1, 1): the face reaching x = 4 locally reaches x = 8 in the world.
    g_scaled = true;
    g_scale = Vec3(2, 1, 1);
    EXPECT_TRUE(ask(Vec3(7, 5, 1), Vec3(0, -10, 0)).hit);
    g_scaled = false;
    EXPECT_FALSE(ask(Vec3(7, 5, 1), Vec3(0, -10, 0)).hit);
    // Inside the box but crossing nothing: only travelValue changes.
    a = ask(Vec3(3, 0.5f, 1), Vec3(0, 0.2f, 0));
    EXPECT_FALSE(a.hit);
    EXPECT_EQ(a.travel, 1e9f);
    EXPECT_EQ(a.point, Vec3(8, 8, 8));
    // Outside the box: nothing written at all.
    a = ask(Vec3(30, 5, 1), Vec3(0, -10, 0));
    EXPECT_EQ(a.travel, 9.0f);
}

TEST_F(SimpleMeshTest, BuildingReportsAZeroBoxAndRefusesCornersThatAreNotVertices) {
    {
        ChannelCapture capture;
        mesh->buildBsp();
        EXPECT_EQ(capture.text(), "\nSTREAM_ERROR: Bounding box is zero for collisionmesh");
        EXPECT_FALSE(ask(Vec3(0, 1, 0), Vec3(0, -2, 0)).hit);
    }
    auto* other = static_cast<SimpleCollisionMesh*>(
        static_cast<IVectorCollider*>(SimpleCollisionMesh::create(IID_IVectorCollider, nullptr)));
    other->addVertex(Vec3(0, 0, 0));
    other->addVertex(Vec3(1, 0, 0));
    other->addFace(0, 1, 7, 4);  // corner 7 does not exist
    ChannelCapture capture;
    other->endCreation();
    EXPECT_NE(capture.text().find("Bsp::addFaces: face 0 has corner 7"), std::string::npos) << capture.text();
    EXPECT_EQ(other->getTree().getFaceCount(), 0u);
    other->release();
}

TEST(SplitSchedule, CountsPassesAsTheExtentsSay) {
    auto count = [](const Vec3& extent) {
        int x = 0, y = 0, z = 0;
        for (const Vec3& step : bspSplitSchedule(extent)) (step.x != 0 ? x : step.y != 0 ? y : z)++;
        return std::vector<int>{x, y, z};
    };
    EXPECT_EQ(count(Vec3(250, 50, 250)), (std::vector<int>{7, 2, 7}));
    EXPECT_EQ(count(Vec3(100, 100, 100)), (std::vector<int>{3, 2, 3}));
    EXPECT_EQ(count(Vec3(50, 150, 350)), (std::vector<int>{3, 4, 9}));
    EXPECT_EQ(bspSplitSchedule(Vec3(1e30f, 1, 1)).size(), size_t(Bsp::kMaxDepth));  // bounded
    const auto first = bspSplitSchedule(Vec3(250, 50, 250));
    EXPECT_EQ(first[0], Vec3(0, 1, 0));
    EXPECT_EQ(first[2], Vec3(0, 0, 1));
    EXPECT_EQ(first[3], Vec3(1, 0, 0));
}

TEST(SimpleMeshBlocks, RefusesHostileBlocks) {
    std::string output;
    const std::string good = toolBlock("simple", output);
    // Layout: version, 12 vertices of 16 bytes, 6 faces of 8, then the tree.
    const size_t faces = 4 + 4 + 12 * 16, tree = faces + 4 + 6 * 8;
    auto with = [&](size_t at, uint32_t value) {
        std::string s = good;
        putU32At(s, at, value);
        return s;
    };
    std::string badCorner = good;
    badCorner[faces + 4] = char(12);                       // face 0 corner 0 = 12
    std::string badTreeCorner = with(tree + 12 + 16, 12);  // tree face 0 corner 0 = 12
    std::string nanVertex = good;
    putF32At(nanVertex, 8 + 5 * 16 + 4, std::nanf(""));  // vertex 5's y
    const std::vector<Hostile> cases = {
        {"version 4", with(0, 4), "Invalid version 4 in SimpleCollisionMesh, expected: 5"},
        {"version 6", with(0, 6), "Invalid version 6 in SimpleCollisionMesh, expected: 5"},
        {"vertex count 2^32 - 1", with(4, 0xFFFFFFFFu), "the vertex array is cut short"},
        {"face count beyond the block", with(faces, 0x10000000u), "the face array is cut short"},
        {"face corner beyond the vertices", badCorner, "face 0 has corner 12 beyond the 12 vertices"},
        {"tree corner beyond the vertices", badTreeCorner, "tree face 0 has corner 12 beyond the 12 vertices"},
        {"a vertex that is no number", nanVertex, "vertex 5 is not a finite position"},
        {"tree face index beyond its faces", with(good.size() - 2 - 4, 6), "its tree is damaged"},
        {"cut in the vertices", good.substr(0, 40), "the vertex array is cut short"},
        {"cut in the tree", good.substr(0, tree + 20), "its tree is damaged"},
        {"empty", "", "the block ends before its version"},
    };
    expectRefused<SimpleCollisionMesh>(cases, good, [](SimpleCollisionMesh* m) {
        Vec3 n, p;
        float a = 0, b = 0, c = 0;
        return m->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(8, 5, 8), Vec3(0, -10, 0), n, p, a, b, c,
                                        nullptr);
    });
}

// ---- Portal mesh ----------------------------------------------------------------------------------

PortalMesh* newPortalMesh() {
    return static_cast<PortalMesh*>(static_cast<IPortalMesh*>(PortalMesh::create(IID_IPortalMesh, nullptr)));
}

struct PortalAnswer {
    bool hit;
    unsigned portal;
    Vec3 normal, point;
    float planeDistance;
};
PortalAnswer crossPortals(const PortalMesh* mesh, const Vec3& from, const Vec3& to, bool frontToBack,
                          const Mat4& m = Mat4::getIdentity()) {
    PortalAnswer a{false, 99, Vec3(7, 7, 7), Vec3(8, 8, 8), 5};
    a.hit = mesh->getFirstPortalIntersection(a.portal, a.normal, a.point, a.planeDistance, m, from, to, frontToBack);
    return a;
}

TEST(PortalMeshBlocks, VersionsOneThreeAndFourLoadAnswerAndSaveAsFour) {
    for (int version : {1, 3, 4}) {
        SCOPED_TRACE(version);
        std::string output;
        const std::string bytes = toolBlock("portal " + std::to_string(version), output);
        PortalMesh* mesh = newPortalMesh();
        ASSERT_TRUE(loadBlock(mesh, bytes));
        const std::string saved = savedBlock(mesh);
        EXPECT_EQ(u32At(saved, 0), 4u);
        if (version == 4) {
            EXPECT_TRUE(saved == bytes);
        }
        EXPECT_EQ(mesh->getPortalCount(), 3u);
        EXPECT_EQ(mesh->getPortalVertexCount(2), 5u);
        EXPECT_EQ(mesh->getTree().getFaceCount(), 2u + 2u + 3u);
        for (const ToolQuery& q : parseQueries(output)) {
            const PortalAnswer a = crossPortals(mesh, q.start, q.start + q.move, true);
            ASSERT_EQ(a.hit, q.answer == "hit");
            if (!a.hit) continue;
            EXPECT_EQ(int(a.portal), q.material);
            EXPECT_NEAR(a.point.x, q.point.x, 1e-4);
            EXPECT_NEAR(a.point.y, q.point.y, 1e-4);
            EXPECT_NEAR(a.point.z, q.point.z, 1e-4);
        }
        std::string counts;
        EXPECT_TRUE(toolCopy("portal", saved, counts) == saved);
        EXPECT_EQ(counts, "portal 3 polygons 4/4/5 corners\n");
        mesh->release();
    }
}

TEST(PortalMeshQuery, TakesTheFirstPortalAlongTheMovementEitherWay) {
    std::string output;
    PortalMesh* mesh = newPortalMesh();
    ASSERT_TRUE(loadBlock(mesh, toolBlock("portal 4", output)));
    // The squares at x = 2 and 6 face +x: moving -x passes both from the front; +x from the back.
    PortalAnswer a = crossPortals(mesh, Vec3(8, 1, 1), Vec3(0, 1, 1), true);
    EXPECT_TRUE(a.hit);
    EXPECT_EQ(a.portal, 1u);
    EXPECT_EQ(a.normal, Vec3(1, 0, 0));
    a = crossPortals(mesh, Vec3(0, 1, 1), Vec3(8, 1, 1), false);
    EXPECT_TRUE(a.hit);
    EXPECT_EQ(a.portal, 0u);
    EXPECT_FALSE(crossPortals(mesh, Vec3(0, 1, 1), Vec3(8, 1, 1), true).hit);  // from their backs
    // Inside the box, crossing nothing.
    a = crossPortals(mesh, Vec3(3, 1, 1), Vec3(5, 1, 1), true);
    EXPECT_FALSE(a.hit);
    EXPECT_EQ(a.planeDistance, 3.4028235e38f);
    EXPECT_EQ(crossPortals(mesh, Vec3(3, 1, 1), Vec3(5, 1, 1), false).planeDistance, -3.4028235e38f);
    // Out-of-range accessors answer empty after the report.
    korrin_test::AssertCapture asserts;
    std::vector<Vec3> corners(2);
    mesh->getPortal(3, corners);
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(mesh->getPortalVertex(0, 4), Vec3(0, 0, 0));
    EXPECT_EQ(mesh->getPortalVertexCount(9), 0u);
    EXPECT_EQ(asserts.expressions(),
              "index < m_portalPolygons.size()|;vertexIndex < m_portalPolygons[portalIndex].size()|;"
              "portalIndex < m_portalPolygons.size()|;");
    mesh->release();

    PortalMesh* empty = newPortalMesh();
    empty->buildBsp();
    EXPECT_EQ(empty->getBoundingBox().max, Vec3(0, 0, 0));
    EXPECT_FALSE(crossPortals(empty, Vec3(-1, 0, 0), Vec3(1, 0, 0), true).hit);
    empty->release();
}

TEST(PortalMeshBlocks, RefusesHostileBlocks) {
    std::string output;
    const std::string good = toolBlock("portal 4", output);
    // Layout: version, count 3, polygons of 4, 4 and 5 corners, then the tree (7 faces).
    const size_t tree = 8 + (4 + 48) + (4 + 48) + (4 + 60);
    const size_t face0 = tree + 12;
    auto with = [&](size_t at, uint32_t value) {
        std::string s = good;
        putU32At(s, at, value);
        return s;
    };
    std::string nanCorner = good;
    putF32At(nanCorner, 8 + (4 + 48) + 4 + 12 + 8, std::nanf(""));  // polygon 1, corner 1's z
    const std::vector<Hostile> cases = {
        {"version 0", with(0, 0), "Invalid version 0 in PortalMesh, expected: 1 to 4"},
        {"version 5", with(0, 5), "Invalid version 5 in PortalMesh, expected: 1 to 4"},
        {"polygon count 2^32 - 1", with(4, 0xFFFFFFFFu), "polygon count 4294967295 beyond the block"},
        {"corner count beyond the block", with(8, 1000), "is cut short"},
        {"tree face of polygon 3", with(face0 + 28, 3), "tree face 0 does not lie in a polygon of the block"},
        {"tree face corner past its polygon", with(face0 + 24, 4),
         "tree face 0 does not lie in a polygon of the block"},
        {"cut in the tree", good.substr(0, tree + 40), "its tree is damaged"},
        {"a corner that is no number", nanCorner, "polygon 1 has a corner that is not a finite position"},
    };
    expectRefused<PortalMesh>(cases, good,
                              [](PortalMesh* m) { return crossPortals(m, Vec3(8, 1, 1), Vec3(0, 1, 1), true).hit; });
}

TEST(PortalMeshBuild, FansPolygonsAndMergesEdgeJoinedGroups) {
    PortalMesh* mesh = newPortalMesh();
    mesh->beginCreation();
    // A unit square in y = 0 as two triangles, a pentagon, and two triangles sharing only a vertex.
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 0, 1), Vec3(0, 0, 1)}) mesh->addVertex(p);
    EXPECT_EQ(mesh->addPolygon({0, 1, 2}), 0u);
    EXPECT_EQ(mesh->addPolygon({0, 2, 3}), 1u);
    for (const Vec3& p : {Vec3(10, 0, 0), Vec3(12, 0, 0), Vec3(13, 0, 2), Vec3(11, 0, 3), Vec3(9, 0, 2)})
        mesh->addVertex(p);
    mesh->addPolygon({4, 5, 6, 7, 8});
    for (const Vec3& p : {Vec3(20, 0, 0), Vec3(21, 0, 0), Vec3(21, 0, 1), Vec3(22, 0, 1), Vec3(22, 0, 2)})
        mesh->addVertex(p);
    mesh->addPolygon({9, 10, 11});
    mesh->addPolygon({11, 12, 13});
    {
        ChannelCapture capture;
        EXPECT_EQ(mesh->addPolygon({0, 1, 99}), 0xFFFFFFFFu);
        EXPECT_NE(capture.text().find("PortalMesh::addPolygon: vertex 99 is not one of the 14 vertices"),
                  std::string::npos);
    }
    mesh->endCreation();
    ASSERT_EQ(mesh->getPortalCount(), 4u);
    // Groups come in the order of their smallest edge by larger index: the square first.
    std::vector<Vec3> square;
    mesh->getPortal(0, square);
    ASSERT_EQ(square.size(), 4u);
    // In the frame of the first triangle (from corner 0 towards corner 1) the pivot is the corner
    // of smallest local z, then largest local x.
    for (const Vec3& c : square) EXPECT_NEAR(c.y, 0.0f, 1e-6f);
    EXPECT_EQ(mesh->getPortalVertexCount(1), 5u);
    EXPECT_EQ(mesh->getPortalVertexCount(2), 3u);
    EXPECT_EQ(mesh->getPortalVertexCount(3), 3u);
    // The pentagon fans into three faces, each with its polygon's index.
    int pentagonFaces = 0;
    for (uint32_t i = 0; i < mesh->getTree().getFaceCount(); ++i)
        if (mesh->getTree().getFaces()[i].material == 1) ++pentagonFaces;
    EXPECT_EQ(pentagonFaces, 3);
    EXPECT_EQ(mesh->getTree().getFaceCount(), 2u + 3u + 1u + 1u);
    mesh->release();
}

TEST(PortalMeshBuild, HullDropsPointsOnEdgesAndNearThePivot) {
    PortalMesh* mesh = newPortalMesh();
    mesh->beginCreation();
    // A square fan with a point in the middle of an edge and one a hair from a corner.
    for (const Vec3& p :
         {Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(4, 0, 0), Vec3(4, 0, 4), Vec3(0, 0, 4), Vec3(0.001f, 0, 0.001f)})
        mesh->addVertex(p);
    mesh->addPolygon({1, 2, 3, 4, 0});
    mesh->addPolygon({0, 4, 5});
    mesh->endCreation();
    ASSERT_EQ(mesh->getPortalCount(), 1u);
    EXPECT_EQ(mesh->getPortalVertexCount(0), 4u);
    // A group whose first polygon has no plane is reported and skipped.
    PortalMesh* flat = newPortalMesh();
    flat->beginCreation();
    flat->addVertex(Vec3(0, 0, 0));
    flat->addVertex(Vec3(1, 0, 0));
    flat->addPolygon({0, 1});
    korrin_test::AssertCapture asserts;
    flat->endCreation();
    EXPECT_EQ(flat->getPortalCount(), 0u);
    EXPECT_EQ(asserts.expressions(), "polygon.size() > 2|Hmm strange poly with less than 3 vertices;");
    flat->release();
    mesh->release();
}

// ---- Grid collision mesh --------------------------------------------------------------------------

std::vector<std::pair<int, int>> walk(int x0, int z0, int x1, int z1) {
    std::vector<std::pair<int, int>> cells;
    SupercoverWalk w(x0, z0, x1, z1);
    int64_t x, z;
    while (w.next(x, z)) cells.emplace_back(int(x), int(z));
    return cells;
}

TEST(GridWalk, VisitsTheSupercoverCellsInOrder) {
    using C = std::vector<std::pair<int, int>>;
    EXPECT_EQ(walk(0, 0, 2, 2), (C{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(walk(0, 0, 3, 1), (C{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(walk(3, 1, 3, 1), (C{{3, 1}}));
    EXPECT_EQ(walk(2, 2, 0, 2), (C{{2, 2}, {1, 2}, {0, 2}}));
}

GridCollisionMesh* newGridMesh() {
    return static_cast<GridCollisionMesh*>(
        static_cast<IGridCollisionMesh*>(GridCollisionMesh::create(IID_IGridCollisionMesh, nullptr)));
}

TEST(GridMeshBlocks, LoadsTheToolsGridAnswersItsQueriesAndSavesItBack) {
    std::string output;
    const std::string bytes = toolBlock("grid 16 4", output);
    GridCollisionMesh* mesh = newGridMesh();
    ASSERT_TRUE(loadBlock(mesh, bytes));
    const auto queries = parseQueries(output);
    ASSERT_EQ(queries.size(), 40u);
    Mat4 moved = Mat4::getIdentity();
    moved[0] = 0, moved[2] = -1, moved[8] = 1, moved[10] = 0;  // turned: only the translation counts
    moved[12] = 100, moved[13] = 5;
    for (const ToolQuery& q : queries) {
        Vec3 normal, point;
        float normalMovement = 0, planeDistance = 0, travel = 0;
        int material = -1;
        ASSERT_EQ(mesh->getDistanceToGeometry(false, moved, q.start + Vec3(100, 5, 0), q.move, normal, point,
                                              normalMovement, planeDistance, travel, &material),
                  q.count > 0);
        if (q.count != 1) continue;
        EXPECT_EQ(material, q.material);
        EXPECT_NEAR(point.x, q.point.x + 100, 1e-3);
        EXPECT_NEAR(point.y, q.point.y + 5, 1e-3);
        EXPECT_NEAR(point.z, q.point.z, 1e-3);
        EXPECT_FLOAT_EQ(normalMovement, normal.dot(q.move));
        EXPECT_LE(planeDistance, 0.0f);
        // A null material output is allowed.
        EXPECT_TRUE(mesh->getDistanceToGeometry(false, moved, q.start + Vec3(100, 5, 0), q.move, normal, point,
                                                normalMovement, planeDistance, travel, nullptr));
    }
    // Wholly outside the rectangle, and along its border out of it.
    Vec3 n, p;
    float a = 0, b = 0, c = 0;
    EXPECT_FALSE(
        mesh->getDistanceToGeometry(false, identity(), Vec3(-5, 5, -5), Vec3(-3, -10, 0), n, p, a, b, c, nullptr));
    EXPECT_FALSE(
        mesh->getDistanceToGeometry(false, identity(), Vec3(16, 5, 1), Vec3(0, -10, 10), n, p, a, b, c, nullptr));

    EXPECT_TRUE(savedBlock(mesh) == bytes);
    std::string counts;
    EXPECT_TRUE(toolCopy("grid", savedBlock(mesh), counts) == bytes);
    EXPECT_EQ(counts, "grid 4 cells 289 vertices 512 triangles 16 leaves\n");
    mesh->release();
}

// Offsets of the arrays of a grid block.
struct GridLayout {
    size_t blocks[8];  // where each array block's count stands
    size_t leaves;     // the leaf count
};
GridLayout layoutOf(const std::string& s) {
    static const size_t sizes[8] = {4, 2, 12, 4, 12, 4, 1, 12};
    GridLayout l{};
    size_t at = 24;
    for (int i = 0; i < 8; ++i) {
        l.blocks[i] = at;
        at += 4 + size_t(u32At(s, at)) * sizes[i];
    }
    l.leaves = at;
    return l;
}

TEST(GridMeshBlocks, RefusesHostileBlocks) {
    std::string output;
    const std::string good = toolBlock("grid 16 4", output);
    const GridLayout l = layoutOf(good);
    const size_t leaf0 = l.leaves + 4;
    const size_t leafTriangles16 = leaf0 + 25 + 4 + 16 * 4;  // leaf 0 uses 16-bit lists
    auto with = [&](size_t at, uint32_t value) {
        std::string s = good;
        putU32At(s, at, value);
        return s;
    };
    auto withFloat = [&](size_t at, float value) {
        std::string s = good;
        putF32At(s, at, value);
        return s;
    };
    std::string shortMaterials = good;
    putU32At(shortMaterials, l.blocks[6], u32At(good, l.blocks[6]) - 1);
    shortMaterials.erase(l.blocks[6] + 4, 1);
    std::string badLeaf = good;
    badLeaf[l.blocks[1] + 4] = char(99);
    badLeaf[l.blocks[1] + 5] = char(0);
    std::string badLeafTriangle = good;
    badLeafTriangle[leafTriangles16 + 4] = char(0x00);
    badLeafTriangle[leafTriangles16 + 5] = char(0x7F);
    const std::vector<Hostile> cases = {
        {"version 1", with(0, 1), "Invalid version 1 in GridCollisionMesh, expected: 2"},
        {"grid size 5", with(20, 5), "the top grid has 16 cell starts for 5 x 5 cells"},
        {"zero width", withFloat(12, 0.0f), "the top grid has no finite rectangle of positive width"},
        {"not a number", withFloat(4, std::nanf("")), "the top grid has no finite rectangle"},
        {"taller than its grid", withFloat(16, 1000.0f), "the top grid covers more cells than its grid of 4"},
        {"cell start beyond the list", with(l.blocks[0] + 4, 0x7FFFFFFF), "leaf list of cell 0 starts at 2147483647"},
        {"leaf index beyond the leaves", badLeaf, "leaf list entry 99 is not below 16"},
        {"vertex index beyond the vertices", with(l.blocks[3] + 4, 289), "vertex index 289 is not below 289"},
        {"normal index beyond the normals", with(l.blocks[5] + 4, 5000), "normal index 5000 is not below 289"},
        {"a vertex that is no number", withFloat(l.blocks[2] + 4 + 3 * 12 + 4, std::nanf("")),
         "vertex 3 is not a finite vector"},
        {"an infinite normal", withFloat(l.blocks[4] + 4, INFINITY), "normal 0 is not a finite vector"},
        {"an infinite face normal", withFloat(l.blocks[7] + 8, -INFINITY), "face normal 0 is not a finite vector"},
        {"per-triangle arrays of different lengths", shortMaterials, "the per-triangle arrays disagree in length"},
        {"leaf count 2^32 - 1", with(l.leaves, 0xFFFFFFFFu), "leaf count 4294967295 beyond the block"},
        {"leaf factor 0", withFloat(leaf0 + 16, 0.0f), "leaf 0 has no positive finite cell factor"},
        {"leaf factor huge", withFloat(leaf0 + 16, 1e6f), "leaf 0 covers more cells than its grid of 4"},
        {"leaf triangle beyond the triangles", badLeafTriangle, "leaf 0 triangle list entry 32512 is not below 512"},
        {"cut in an array", good.substr(0, l.blocks[2] + 30), "an array is cut short"},
        {"cut in a leaf", good.substr(0, good.size() - 10), "leaf 15 is cut short"},
        {"leaves beyond the block", good.substr(0, leaf0 + 30), "leaf count 16 beyond the block"},
    };
    expectRefused<GridCollisionMesh>(cases, good, [](GridCollisionMesh* m) {
        Vec3 n, p;
        float a = 0, b = 0, c = 0;
        return m->getDistanceToGeometry(false, Mat4::getIdentity(), Vec3(8, 8, 8), Vec3(0.5f, -16, 0.5f), n, p, a, b, c,
                                        nullptr);
    });
}

TEST(GridMeshQuery, PhongNormalsBlendTheVertexNormals) {
    std::string output;
    GridCollisionMesh* mesh = newGridMesh();
    ASSERT_TRUE(loadBlock(mesh, toolBlock("grid 16 4", output)));
    mesh->setUsePhongInterpolation(true);
    EXPECT_TRUE(mesh->getUsePhongInterpolation());
    Vec3 n, p;
    float a = 0, b = 0, c = 0;
    ASSERT_TRUE(
        mesh->getDistanceToGeometry(false, identity(), Vec3(8.3f, 8, 8.6f), Vec3(0, -16, 0), n, p, a, b, c, nullptr));
    EXPECT_EQ(n, Vec3(0, 1, 0));  // the tool's vertex normals all point up
    mesh->release();
    float t = 0, u = 0, v = 0;
    EXPECT_TRUE(intersectRayTriangle(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0.25f, 1, 0.5f), Vec3(0, -1, 0),
                                     t, u, v));
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FALSE(intersectRayTriangle(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0.25f, 1, 0.5f), Vec3(1, 0, 0),
                                      t, u, v));
}

}  // namespace collisionmesh_cases

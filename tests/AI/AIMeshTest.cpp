// The AI mesh loader over real ".sm" files from the independent writer: the name of a geometry's AI
// mesh, loading each name once, remembering missing ones, reset; and the ".aim" file written from a
// loaded mesh and read back by an independent reader, with malformed files and meshes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../Engine/GeomBase/StandardMeshSupport.h"
#include "AI/Module/AIMeshFile.h"
#include "AI/Module/AIMeshLoader.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/Io/AssertCapture.h"

using namespace vosk::qv::ai;
using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

class AIMeshes : public korrin_test::MeshFixture {
protected:
    AIMeshes() {
        korrin_test::registerCollisionClasses();
        std::filesystem::create_directories(mDir / "AIMeshes");
        mCwd = std::filesystem::current_path();
        std::filesystem::current_path(mDir.path());
    }
    ~AIMeshes() override { std::filesystem::current_path(mCwd); }

    // A geometry of a standard mesh template whose file is `file`; built from nothing.
    IGeometry* geometryOf(const std::string& file) {
        auto* t = static_cast<StandardMeshTemplate*>(
            static_cast<IStandardMeshTemplate*>(StandardMeshTemplate::create(IID_IStandardMeshTemplate, nullptr)));
        t->setFile(file);
        IGeometry* g = t->createInstance();
        t->release();
        return g;
    }
    std::string path(const std::string& relative) { return mDir / relative; }

    std::filesystem::path mCwd;
};

TEST_F(AIMeshes, NamesCutBeforeTheLastUnderscore) {
    const struct {
        const char* file;
        const char* name;
    } cases[] = {{"tank_m1", "tank_a1"}, {"bunker", "bunker_a1"}, {"big_house_m1", "big_house_a1"}, {"_x", "_a1"}};
    for (const auto& c : cases) EXPECT_EQ(AIMeshLoader::aiMeshName(c.file), c.name) << c.file;
}

TEST_F(AIMeshes, GeometriesShareTheirAIMeshLoadedOnce) {
    korrin_test::meshTool("box " + path("AIMeshes/house_a1.sm") + " 2 1 3 4");
    AIMeshLoader loader;
    EXPECT_EQ(IAIMeshLoader::instance, &loader);
    IGeometry* first = geometryOf("house_m1");
    IGeometry* second = geometryOf("house_m2");
    ICollisionMesh* mesh = loader.getAIMesh(first);
    ASSERT_NE(mesh, nullptr) << channels();
    EXPECT_EQ(mesh->getFaceCount(), 12u);
    EXPECT_EQ(loader.getAIMesh(second), mesh);
    EXPECT_EQ(loader.getAIMesh("house_a1"), mesh);
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: Loaded AIMesh: house_a1");

    // A missing mesh is looked for on the first request only.
    IGeometry* tower = geometryOf("tower_m1");
    EXPECT_EQ(loader.getAIMesh(tower), nullptr);
    tower->release();
    EXPECT_EQ(channels(),
              "\nSTREAM_DEBUG: Loaded AIMesh: tower_a1"
              "\nSTREAM_WARNING: Couldn't open standard mesh \"AIMeshes/tower_a1.sm\"");
    EXPECT_EQ(loader.getAIMesh("tower_a1"), nullptr);
    EXPECT_EQ(channels(), "");
    EXPECT_TRUE(loader.isCached("tower_a1"));
    EXPECT_FALSE(loader.isCached("House_a1"));  // names are exact

    // Reset releases every mesh and forgets every name: the next request loads again.
    EXPECT_TRUE(loader.reset());
    EXPECT_FALSE(loader.isCached("house_a1"));
    EXPECT_NE(loader.getAIMesh(first), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: Loaded AIMesh: house_a1");
    first->release();
    second->release();
}

TEST_F(AIMeshes, GeometriesWithoutAStandardMeshGiveNull) {
    AIMeshLoader loader;
    auto* simple = new SimpleGeomTemplate();
    testing::internal::CaptureStderr();  // the simple geometry's notes
    IGeometry* ball = simple->createGeometry();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(loader.getAIMesh(ball), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: queryInterface failed");
    ball->release();
    simple->release();

    {
        korrin_test::AssertCapture capture;
        EXPECT_EQ(loader.getAIMesh(static_cast<IGeometry*>(nullptr)), nullptr);
        ASSERT_EQ(capture.get().size(), 1u);
        EXPECT_EQ(capture.get()[0].expression, "geomObject");
        EXPECT_EQ(capture.get()[0].path, "AI/AIMeshLoader");
    }
    setChannelStream(&mChannels);
}

TEST_F(AIMeshes, WithoutTheMeshPoolTheNameIsMissing) {
    korrin_test::meshTool("box " + path("AIMeshes/crate_a1.sm") + " 1 1 1 4");
    AIMeshLoader loader;
    StandardMesh::closeMemory();
    EXPECT_EQ(loader.getAIMesh("crate_a1"), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: Loaded AIMesh: crate_a1\nSTREAM_ERROR: mem err");
    StandardMesh::initMemory();
    EXPECT_EQ(loader.getAIMesh("crate_a1"), nullptr);
    EXPECT_EQ(channels(), "");
}

std::string readBack(const std::string& file, int* status) {
    return korrin_test::commandOutput(
        "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/ai_mesh_file.py read " + file, status);
}

TEST_F(AIMeshes, FileOfATriangleReadsBackIndependently) {
    korrin_test::meshTool("triangle " + path("AIMeshes/rock_a1.sm"));
    AIMeshLoader loader;
    ASSERT_TRUE(compileMesh("rock_a1.sm")) << channels();
    EXPECT_EQ(std::filesystem::file_size(path("AIMeshes/rock_a1.aim")), 38u);
    int status = -1;
    EXPECT_EQ(readBack(path("AIMeshes/rock_a1.aim"), &status), "faces 1\n0.0 0.0 0.0 1.5 0.0 0.0 0.0 2.0 -3.25\n");
    EXPECT_EQ(status, 0);

    std::vector<float> faces;
    EXPECT_TRUE(readAIMeshFile(aiMeshFilePath("rock_a1"), faces));
    EXPECT_EQ(faces, (std::vector<float>{0, 0, 0, 1.5f, 0, 0, 0, 2, -3.25f}));

    // The box's twelve faces: each corner at its box extremes.
    korrin_test::meshTool("box " + path("AIMeshes/crate_a1.sm") + " 1 2 3 4");
    ASSERT_TRUE(compileMesh("crate_a1.sm"));
    EXPECT_TRUE(readAIMeshFile(aiMeshFilePath("crate_a1"), faces));
    ASSERT_EQ(faces.size(), 12u * 9u);
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(std::abs(faces[i]), float(i % 3 + 1)) << i;
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: Loaded AIMesh: rock_a1\nSTREAM_DEBUG: Loaded AIMesh: crate_a1");

    EXPECT_FALSE(compileMesh("none_a1.sm"));
    EXPECT_EQ(channels(),
              "\nSTREAM_DEBUG: Loaded AIMesh: none_a1"
              "\nSTREAM_WARNING: Couldn't open standard mesh \"AIMeshes/none_a1.sm\""
              "\nSTREAM_WARNING: Couldn't load ai mesh: none_a1.sm");
    std::filesystem::remove(path("AIMeshes/rock_a1.aim"));
    std::filesystem::create_directory(path("AIMeshes/rock_a1.aim"));
    EXPECT_FALSE(compileMesh("rock_a1.sm"));
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Couldn't open file for writing: AIMeshes/rock_a1.aim"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path("AIMeshes/rock_a1.aim")));

    // The name less its last three characters names the mesh and the file.
    const struct {
        const char* name;
        const char* stem;
    } stems[] = {{"crate_a1.sm", "crate_a1"}, {"ab", "ab"}, {"abc", ""}, {"x.sm", "x"}};
    for (const auto& c : stems) EXPECT_EQ(aiMeshStem(c.name), c.stem) << c.name;
}

// The cover template reads the planes of a geometry's mesh file house_m1 from the file the mesh
// house_a1.sm compiles to; a mesh without one leaves no planes and says nothing.
TEST_F(AIMeshes, TheCoverTemplateReadsTheCompiledFileOfItsMesh) {
    korrin_test::meshTool("triangle " + path("AIMeshes/house_a1.sm"));
    AIMeshLoader loader;
    ASSERT_TRUE(compileMesh("house_a1.sm"));
    channels();
    AITemplateCover cover;
    IGeometry* house = geometryOf("house_m1");
    cover.readPathfindingPlanes(house);
    ASSERT_EQ(cover.getPathfindingPlaneCount(), 1);
    EXPECT_EQ(cover.getPathfindingPlaneCorner(0, 1), Vec3(1.5f, 0, 0));
    EXPECT_EQ(cover.getPathfindingPlaneCorner(0, 2), Vec3(0, 2, -3.25f));
    EXPECT_EQ(cover.getPathfindingPlaneCorner(1, 0), Vec3(0, 0, 0));
    IGeometry* shed = geometryOf("shed_m1");
    cover.readPathfindingPlanes(shed);
    EXPECT_EQ(cover.getPathfindingPlaneCount(), 0);
    EXPECT_EQ(channels(), "");
    house->release();
    shed->release();
}

TEST_F(AIMeshes, MalformedFilesAreRefusedBeforeAnyFace) {
    const struct {
        size_t length;
        bool accepted;
    } cases[] = {{0, false}, {1, false}, {2, true}, {37, false}, {38, true}, {39, false}, {74, true}};
    for (const auto& c : cases) {
        // The count says one face; a file of 2 bytes says none.
        std::string bytes(c.length, '\0');
        if (c.length >= 2) bytes[0] = static_cast<char>(c.length == 2 ? 0 : c.length == 74 ? 2 : 1);
        std::ofstream(path("AIMeshes/bad.aim"), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::vector<float> faces{42};
        EXPECT_EQ(readAIMeshFile("AIMeshes/bad.aim", faces), c.accepted) << c.length;
        EXPECT_EQ(faces.size(), c.accepted ? (c.length - 2) / 4 : 0u) << c.length;
        const std::string text = channels();
        if (c.accepted) {
            EXPECT_EQ(text, "") << c.length;
        } else {
            EXPECT_NE(text.find("\nSTREAM_WARNING: Refused ai mesh file AIMeshes/bad.aim: " + std::to_string(c.length) +
                                " bytes"),
                      std::string::npos)
                << text;
        }
    }
    // Two faces whose second holds a NaN, then an infinity: refused, naming the face.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        std::string bytes(74, '\0');
        bytes[0] = 2;
        std::memcpy(&bytes[2 + 36 + 4 * 7], &bad, 4);
        std::ofstream(path("AIMeshes/bad.aim"), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::vector<float> faces{42};
        EXPECT_FALSE(readAIMeshFile("AIMeshes/bad.aim", faces)) << bad;
        EXPECT_TRUE(faces.empty());
        EXPECT_EQ(channels(),
                  "\nSTREAM_WARNING: Refused ai mesh file AIMeshes/bad.aim: face 1 holds a value that is not a finite "
                  "number");
    }
    // A file that cannot be opened gives no faces and no message.
    std::vector<float> faces{1};
    EXPECT_FALSE(readAIMeshFile("AIMeshes/none.aim", faces));
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(channels(), "");
}

// A collision mesh of given vertices and faces: the only way to show a face naming a vertex that
// a loaded mesh never has.
class ListMesh final : public ICollisionMesh {
public:
    std::vector<CollisionVertex> vertices;
    std::vector<CollisionFace> faces;
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void setCollisionLod(unsigned) override {}
    unsigned getCollisionLod() override { return 0; }
    unsigned getNumCollisionLods() override { return 1; }
    uint32_t getVertexCount() const override { return uint32_t(vertices.size()); }
    const CollisionVertex* getVertices() const override { return vertices.data(); }
    uint32_t getFaceCount() const override { return uint32_t(faces.size()); }
    const CollisionFace* getFaces() const override { return faces.data(); }
};

TEST_F(AIMeshes, FacesNamingMissingVerticesAreRefused) {
    ListMesh mesh;
    std::string bytes = "x";
    EXPECT_TRUE(encodeAIMeshFile(mesh, bytes));
    EXPECT_EQ(bytes, std::string(2, '\0'));
    mesh.vertices.resize(3);
    mesh.vertices[2].z = 1.0f;
    mesh.faces.push_back(CollisionFace{{0, 1, 2}, 0});
    EXPECT_TRUE(encodeAIMeshFile(mesh, bytes));
    EXPECT_EQ(bytes.size(), 38u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes.substr(34), std::string("\x00\x00\x80\x3f", 4));
    mesh.faces.push_back(CollisionFace{{0, 3, 1}, 0});
    EXPECT_FALSE(encodeAIMeshFile(mesh, bytes));
    EXPECT_TRUE(bytes.empty());

    // More triangles than the count can name: the first 65,535 are kept (a wrapped count of 65,537
    // would name one), the rest dropped.
    mesh.faces.assign(65537, CollisionFace{{0, 1, 2}, 0});
    mesh.faces[65535] = CollisionFace{{0, 3, 1}, 0};
    EXPECT_TRUE(encodeAIMeshFile(mesh, bytes));
    EXPECT_EQ(bytes.size(), 2u + 36u * 65535u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xff\xff", 2));
}

}  // namespace

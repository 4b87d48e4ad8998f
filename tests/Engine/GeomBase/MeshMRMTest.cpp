// MRM progressive-mesh tables: the file with both writers, hostile tables, the unique-vertex
// build with its companion file, and the level change.
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFileSupport.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"

using namespace meshtest;
namespace io = vosk::zarn::io;

namespace {

// A quad of 4 vertices and 2 faces. Removing vertex 3 folds corner 2 of face 1 onto vertex 2 and
// drops that face; removing vertex 2 folds corner 2 of face 0 onto vertex 1 and drops face 0.
// Normals follow the vertices (flag 0x100); texture coordinates come from the face attributes.
const char* const kQuadJson = R"({"header2": 7, "updates": [
    {"normal_delta": 1, "texcoord_delta": 1},
    {"normal_delta": 1, "texcoord_delta": 1},
    {"face_delta": 1, "normal_delta": 1, "texcoord_delta": 1, "face_updates": [[0, 3, 1, 2], [0, 9, 1, 2]]},
    {"face_delta": 1, "normal_delta": 1, "texcoord_delta": 1, "face_updates": [[1, 3, 2, 3], [1, 9, 2, 3]]}],
  "mesh": {"name": "quad", "extra_flags": 256,
    "vertices": [[0, 0, 0], [1, 0, 0.5], [1, 1, 0], [0, 1, 3.25]], "faces": [[0, 1, 2], [0, 2, 3]],
    "texcoords": [[0, 0], [1, 0], [1, 1], [0, 1]], "normals": [[0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 1, 0]],
    "face_attributes": [[0, 0, 0, 1, 2, 0, 1, 2], [0, 0, 0, 2, 3, 0, 2, 3]]}})";

// The same quad written by the project's own writers.
std::string quadStream() {
    // Fills a mesh and its update table by hand and returns the bytes of both. The values must
    // stay in step with kQuadJson, since one test compares the two streams byte by byte.
    IMESH_TAG m;
    initIMESH(&m);
    // The whole field is cleared, not just ended after "quad", so that the bytes behind the name
    // are known too.
    std::memset(m.name, 0, sizeof m.name);
    std::strcpy(m.name, "quad");
    m.numVertices = m.numTexCoords = m.numNormals = 4;
    m.numFaces = 2;
    m.flags = kIMeshFaceAttributes | kIMeshNormalsByVertex;
    // The counts and flags have to be set first, because the call gets only the mesh to size its
    // arrays from. Meshes on the stack are freed with a last argument of 1, those from MRMRead
    // with 0.
    allocateMemoryIMESH(&m, 1);
    const float pos[4][3] = {{0, 0, 0}, {1, 0, 0.5f}, {1, 1, 0}, {0, 1, 3.25f}};
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m.vertices[i] = {pos[i][0], pos[i][1], pos[i][2]};
        m.texCoords[i] = {tex[i][0], tex[i][1]};
        m.normals[i] = {0, i == 3 ? 1.0f : 0.0f, i == 3 ? 0.0f : 1.0f};
    }
    m.faces[0] = {{0, 1, 2}};
    m.faces[1] = {{0, 2, 3}};
    m.faceAttributes[0] = {0, 0, {0, 1, 2}, {0, 1, 2}};
    m.faceAttributes[1] = {0, 0, {0, 2, 3}, {0, 2, 3}};

    // Each entry is face, kind and two values: the index below this level and the index at it. {1,
    // 3, {2, 3}} sets corner 2 of face 1 to vertex 2 when vertex 3 is removed, and back to 3 when
    // it returns.
    FaceUpdateTag block[4] = {{0, 3, {1, 2}}, {0, 9, {1, 2}}, {1, 3, {2, 3}}, {1, 9, {2, 3}}};
    VertexUpdateTag records[4] = {};
    for (int i = 0; i < 4; ++i) {
        // A record holds what its vertex adds to the mesh. Each of the four adds a normal and a
        // texture coordinate, but only vertices 2 and 3 complete a face.
        records[i].normalDelta = records[i].texCoordDelta = 1;
        records[i].faceDelta = i >= 2 ? 1 : 0;
        records[i].numFaceUpdates = i >= 2 ? 2 : 0;
        // Records 2 and 3 point into the one block: record 3 starts at entry (3 - 2) * 2 = 2.
        records[i].faceUpdates = i >= 2 ? &block[(i - 2) * 2] : nullptr;
    }
    // The two zeros are the normal and texture coordinate counts. After MRMRead both are 4.
    MRMUpdatesTag updates{4, 7, 0, 0, records};
    std::ostringstream out;
    // The order is part of the format: the update table, then the IMESH version, then the mesh.
    EXPECT_EQ(writeMRMUpdates(&updates, &out), 1);
    EXPECT_EQ(writeIMESHVersion(&out), 1);
    EXPECT_EQ(writeIMESH(&m, nullptr, &out), 1);
    freeIMESH(&m, nullptr, 1);
    return out.str();
}

// Owns the mesh and table that MRMRead allocates and frees both at the end, so a test may spoil
// them freely and still leave no memory behind.
struct Quad {
    IMESH_TAG* mesh = nullptr;
    MRMUpdatesTag* updates = nullptr;
    std::vector<Vertex1SetTex2D> out;
    int count = 0;
    explicit Quad(const std::string& bytes) {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. After a failed read the pointers are null.
        EXPECT_EQ(MRMRead(&mesh, &updates, bytes.data(), int(bytes.size())), 1);
        // The build is given a base count of 4, and the output must have room for 9 times that,
        // here 36 vertices.
        out.resize(9 * 4);
    }
    ~Quad() {
        MRMFree(updates);
        freeIMESH(mesh, nullptr, 0);
    }
    int build(const std::string& name = "quad") {
        return MRMBuildTable(name, updates->updates, count, out.data(), 4, mesh, updates->numUpdates);
    }
    // The mesh and the table as bytes, to see whether anything changed.
    std::string state() const {
        std::ostringstream s;
        writeMRMUpdates(updates, &s);
        writeIMESH(mesh, nullptr, &s);
        return s.str() + std::to_string(mesh->numVertices) + "/" + std::to_string(mesh->numFaces);
    }
    std::vector<int32_t> faces() const {
        std::vector<int32_t> v;
        // Runs to the capacity, not to numFaces: a dropped face keeps its entry in the array and
        // is used again when the level rises, so its corners matter too.
        for (uint32_t f = 0; f < mesh->faceCapacity; ++f) v.insert(v.end(), mesh->faces[f].v, mesh->faces[f].v + 3);
        return v;
    }
};

}  // namespace

TEST(MrmFile, BothWritersAgreeAndTheTableRoundTrips) {
    const std::string ours = quadStream();
    const std::string path = tempPath("quad.mrm");
    runTool("write-mrm '" + path + "'", kQuadJson);
    // Compared inside EXPECT_TRUE so that a failure does not print the binary streams.
    EXPECT_TRUE(readFile(path) == ours) << "the independent writer's stream differs";
    const std::string rewritten = tempPath("quad-rewritten.mrm");
    // The file now holds the bytes of the project's writers, so the tool has to read those and
    // write them back unchanged.
    writeFile(path, ours);
    runTool("rewrite-mrm '" + path + "' '" + rewritten + "'");
    EXPECT_TRUE(readFile(rewritten) == ours);

    Quad q(ours);
    ASSERT_NE(q.mesh, nullptr);
    EXPECT_EQ(q.updates->numUpdates, 4u);
    EXPECT_EQ(q.updates->header2, 7u);
    EXPECT_EQ(q.updates->numNormals, 4u);
    EXPECT_EQ(q.updates->numTexCoords, 4u);
    EXPECT_EQ(q.updates->updates[3].faceUpdates, q.updates->updates[2].faceUpdates + 2);  // one block
    EXPECT_EQ(q.updates->updates[3].faceUpdates[1].kind, 9);
    EXPECT_EQ(getSize(q.updates), 4u * 16 + 4 * 20 + 564);
    std::ostringstream again;
    ASSERT_EQ(writeMRMUpdates(q.updates, &again), 1);
    // Only the table is written again here, so it is compared with the start of the stream, before
    // the mesh.
    EXPECT_TRUE(again.str() == ours.substr(0, again.str().size()));
    std::remove(path.c_str());
    std::remove(rewritten.c_str());
}

TEST(MrmFile, VersionsAndHostileTablesAreRefused) {
    const std::string good = quadStream();
    // The table starts with a 32-byte version, the update count at 32 and header2 at 36. Four
    // records of 16 bytes follow from 40, so the total of the face updates lies at 104.
    const std::size_t updatesEnd = 40 + 4 * 16;
    std::vector<std::pair<std::string, std::string>> cases;
    // The version is 7 characters and 24 spaces, so byte 31 is its terminator. Changing that one
    // leaves a field of 32 characters without an end, which the message must still cope with.
    for (std::size_t at : {0u, 4u, 7u, 20u, 30u, 31u}) {
        std::string bad = good;
        bad[at] = char(bad[at] + 1);
        cases.emplace_back("version byte " + std::to_string(at), bad);
    }
    // Starts from a fresh copy of the good stream each time, so a case fails for its one changed
    // number only.
    auto patched = [&](const char* what, std::size_t at, uint32_t value) {
        std::string bad = good;
        putU32(bad, at, value);
        cases.emplace_back(what, bad);
    };
    // Times 16 bytes this is 0xFFFFFFF0, and adding the 40 bytes in front would wrap a 32-bit sum
    // to 24. The size check has to hold against that.
    patched("update count past the data", 32, 0x0FFFFFFF);
    // The records ask for 0 + 0 + 2 + 2 = 4 face updates, so a total of 5 contradicts them.
    patched("total differs from the records", updatesEnd, 5);
    // 0x10000000 x 16 is exactly 2^32, which is 0 in 32 bits and would look as if it fitted.
    patched("total past the data", updatesEnd, 0x10000000);
    // After the total come 4 face updates of 16 bytes, so the mesh version is at 104 + 4 + 64 =
    // 172. Its 32 bytes and 256 more lie before the vertex count patched next.
    patched("IMESH version", updatesEnd + 4 + 64, 0x21212121);
    patched("IMESH vertex count past the data", updatesEnd + 4 + 64 + 32 + 256, 0x7FFFFFFF);
    // Every cut is shorter than the full stream, and the first one is empty, so the reader meets
    // an early end in many different places.
    for (std::size_t cut = 0; cut < good.size(); cut += 11)
        cases.emplace_back("cut " + std::to_string(cut), good.substr(0, cut));
    for (const auto& [what, bytes] : cases) {
        ChannelCapture channel;
        // Both pointers start as a non-null value that points nowhere, so the checks below prove
        // that MRMRead sets them to null on failure.
        IMESH_TAG* mesh = reinterpret_cast<IMESH_TAG*>(1);
        MRMUpdatesTag* updates = reinterpret_cast<MRMUpdatesTag*>(1);
        EXPECT_EQ(MRMRead(&mesh, &updates, bytes.data(), int(bytes.size())), 0) << what;
        EXPECT_EQ(mesh, nullptr) << what;
        EXPECT_EQ(updates, nullptr) << what;
        if (what.rfind("version byte", 0) == 0) {
            const std::string reader = "MRM 1.0" + std::string(24, ' ');
            EXPECT_NE(channel.text().find("Incompatible MRM versions, reader is " + reader + ", file is "),
                      std::string::npos)
                << what;
        }
    }
    IMESH_TAG* mesh;
    MRMUpdatesTag* updates;
    // A negative length must be refused as it is; turned into an unsigned size it would look huge.
    EXPECT_EQ(MRMRead(&mesh, &updates, good.data(), -1), 0);

    std::string older = good;  // "MRM 0.7" is read as well
    older[6] = '7';
    older[4] = '0';
    ASSERT_EQ(MRMRead(&mesh, &updates, older.data(), int(older.size())), 1);
    MRMFree(updates);
    freeIMESH(mesh, nullptr, 0);
}

TEST(MrmBuild, UniqueVerticesAndLevelChangesRestoreTheFaces) {
    Quad q(quadStream());
    ASSERT_EQ(q.build(), 1);
    EXPECT_EQ(q.count, 4);
    EXPECT_EQ(q.mesh->numVertices, 4u);
    EXPECT_EQ(q.mesh->numFaces, 2u);
    // The stored vertices are in the converted frame: z and v negated.
    const int32_t last = q.mesh->faces[1].v[2];
    // The build replaces face corners by output indices and marks them with 0x8000. The low 15
    // bits are the index, so 0x8003 means out[3].
    ASSERT_TRUE(last & 0x8000);
    const Vertex1SetTex2D& v3 = q.out[last & 0x7FFF];
    EXPECT_EQ(v3.z, -3.25f);
    EXPECT_EQ(v3.v, -1.0f);
    EXPECT_EQ(v3.ny, 1.0f);
    // The build rewrites the values of the face updates as well. A level change can then copy them
    // straight into the faces without looking anything up.
    for (uint32_t i = 0; i < 4; ++i)
        for (uint16_t j = 0; j < q.updates->updates[i].numFaceUpdates; ++j)
            for (int32_t value : q.updates->updates[i].faceUpdates[j].value) EXPECT_TRUE(value & 0x8000);

    const std::vector<int32_t> full = q.faces();
    // Going from 4 to 3 undoes record 3: corner 2 of face 1 takes the lower value and the face
    // delta of 1 brings numFaces from 2 to 1. Going back up applies the other value, so the faces
    // must match the saved ones exactly.
    ASSERT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, 3), 1);
    EXPECT_EQ(q.mesh->numFaces, 1u);
    EXPECT_EQ(q.mesh->faces[1].v[2], q.mesh->faces[0].v[2]);  // folded onto vertex 2
    ASSERT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, 4), 1);
    EXPECT_EQ(q.faces(), full);
    EXPECT_EQ(q.mesh->numFaces, 2u);
    // A negative target is taken as 0. All four records are undone, which leaves no faces either.
    ASSERT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, -5), 1);
    EXPECT_EQ(q.mesh->numVertices, 0u);
    EXPECT_EQ(q.mesh->numFaces, 0u);
    ASSERT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, 100), 1);  // stops at the update count
    EXPECT_EQ(q.mesh->numVertices, 4u);
    EXPECT_EQ(q.faces(), full);
}

TEST(MrmBuild, CornersThatDifferOnlyInNormalShareAVertex) {
    IMESH_TAG m;
    initIMESH(&m);
    m.numVertices = 3;
    m.numFaces = 2;
    m.numNormals = 2;
    m.flags = kIMeshFaceAttributes;
    allocateMemoryIMESH(&m, 1);
    m.vertices[1] = {1, 0, 0};
    m.vertices[2] = {0, 1, 0};
    m.normals[0] = {0, 0, 1};
    m.normals[1] = {1, 0, 0};
    m.faces[0] = {{0, 1, 2}};
    m.faces[1] = {{0, 2, 1}};
    m.faceAttributes[0] = {0, 0, {0, 0, 0}, {0, 0, 0}};
    // Face 1 uses the same three positions as face 0 but another normal. Vertices are matched
    // without regard to the normal, so 3 come out instead of 6.
    m.faceAttributes[1] = {0, 0, {0, 0, 0}, {1, 1, 1}};
    VertexUpdateTag records[3] = {};
    std::vector<Vertex1SetTex2D> out(9 * 3);
    int count = 0;
    ASSERT_EQ(MRMBuildTable("tri", records, count, out.data(), 3, &m, 3), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(m.faces[1].v[0], m.faces[0].v[0]);
    // Conversion negates z, so the first normal (0, 0, 1) is stored with nz -1. The second normal
    // finds the vertex already there and is dropped.
    EXPECT_EQ(out[m.faces[1].v[0] & 0x7FFF].nz, -1.0f);  // the first normal seen, converted
    freeIMESH(&m, nullptr, 1);
}

TEST(MrmBuild, FullOutputIsNeverWrittenPast) {
    IMESH_TAG m;
    initIMESH(&m);
    m.numVertices = 12;
    m.numFaces = 4;
    m.numNormals = 12;
    m.flags = kIMeshNormalsByVertex;
    allocateMemoryIMESH(&m, 1);
    // Twelve different positions give no two corners a vertex in common, so the tenth one, index
    // 9, no longer fits.
    for (int i = 0; i < 12; ++i) m.vertices[i] = {float(i), 0, 0};
    for (int f = 0; f < 4; ++f) m.faces[f] = {{3 * f, 3 * f + 1, 3 * f + 2}};
    VertexUpdateTag records[12] = {};
    std::vector<Vertex1SetTex2D> out(9);  // base 1: room for 9 vertices exactly
    int count = 0;
    ChannelCapture channel;
    EXPECT_EQ(MRMBuildTable("row", records, count, out.data(), 1, &m, 12), 0);
    // The build goes on after the first overflow and reports the next one too, but must still
    // write neither.
    EXPECT_NE(channel.text().find("findUniquevertex(9) overflow"), std::string::npos);
    EXPECT_NE(channel.text().find("findUniquevertex(10) overflow"), std::string::npos);
    // A failed build leaves count at 0 and the corners unmarked: 11 is still the plain vertex
    // index.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m.faces[3].v[2], 11);  // left as it was
    freeIMESH(&m, nullptr, 1);
}

TEST(MrmBuild, HostileTablesAreRefusedAndLeaveEverythingAsItWas) {
    const std::string bytes = quadStream();
    // Each spoil changes one value, and a lambda without captures converts to the plain function
    // pointer. Counting down, a face delta of 5 in record 0 takes 2 - 1 - 1 - 0 - 5 below zero,
    // and a normal delta of 9 in record 1 takes 4 - 1 - 1 - 9 below zero. The marked index 500
    // lies past the 36 output vertices.
    const struct {
        const char* what;
        void (*spoil)(Quad&);
        uint32_t updateCount;
    } cases[] = {
        {"face index past the faces", [](Quad& q) { q.updates->updates[3].faceUpdates[0].face = 2; }, 4},
        {"negative face index", [](Quad& q) { q.updates->updates[2].faceUpdates[1].face = -1; }, 4},
        {"kind 10", [](Quad& q) { q.updates->updates[3].faceUpdates[1].kind = 10; }, 4},
        {"kind 0", [](Quad& q) { q.updates->updates[2].faceUpdates[0].kind = 0; }, 4},
        {"vertex index past the vertices", [](Quad& q) { q.mesh->faces[0].v[1] = 4; }, 4},
        {"update value past the vertices", [](Quad& q) { q.updates->updates[3].faceUpdates[0].value[1] = 77; }, 4},
        {"texture coordinate past the array", [](Quad& q) { q.mesh->faceAttributes[1].texCoords[0] = 4; }, 4},
        {"face delta below 0", [](Quad& q) { q.updates->updates[0].faceDelta = 5; }, 4},
        {"normal delta below 0", [](Quad& q) { q.updates->updates[1].normalDelta = 9; }, 4},
        {"more vertices than updates", [](Quad&) {}, 3},
        {"marked index past the output", [](Quad& q) { q.updates->updates[3].faceUpdates[0].value[0] = 0x8000 | 500; },
         4},
    };
    for (const auto& c : cases) {
        Quad q(bytes);
        c.spoil(q);
        // Taken after the spoiling, so the comparison shows only what the build itself changed.
        const std::string before = q.state();
        ChannelCapture channel;
        // Called directly and not through Quad::build, which would pass the table's own update
        // count instead of the case's 3.
        EXPECT_EQ(MRMBuildTable("quad", q.updates->updates, q.count, q.out.data(), 4, q.mesh, c.updateCount), 0)
            << c.what;
        EXPECT_NE(channel.text().find("WARNING: "), std::string::npos) << c.what;
        EXPECT_TRUE(q.state() == before) << c.what;
        EXPECT_EQ(q.count, 0) << c.what;
    }
}

TEST(MrmBuild, LevelChangeChecksFacesAndDeltas) {
    const std::string bytes = quadStream();
    {
        Quad q(bytes);
        ASSERT_EQ(q.build(), 1);
        // Spoiled after the build, because the build refuses such a face and would never get this
        // far.
        q.updates->updates[3].faceUpdates[0].face = 9;
        ChannelCapture channel;
        EXPECT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, 2), 0);
        EXPECT_EQ(q.mesh->numVertices, 4u);  // refused before anything moved
        EXPECT_NE(channel.text().find("MRMfastSetNumVertices: "), std::string::npos);
    }
    {
        Quad q(bytes);
        ASSERT_EQ(q.build(), 1);
        // Record 3 is undone first, leaving 3 vertices and 1 face. Record 2 would then take 3
        // faces from 1, so the change stops there and returns 0 with the earlier step kept.
        q.updates->updates[2].faceDelta = 3;
        EXPECT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, 0), 0);
        EXPECT_EQ(q.mesh->numVertices, 3u);  // stopped at the record that would underflow
        EXPECT_EQ(q.mesh->numFaces, 1u);
    }
    {
        Quad q(bytes);
        ASSERT_EQ(q.build(), 1);
        q.updates->updates[3].faceUpdates[1].kind = 12;
        ChannelCapture channel;
        // An unknown kind is only reported. The change still goes through and returns 1, unlike a
        // bad face index or delta.
        EXPECT_EQ(MRMfastSetNumVertices(q.updates, q.mesh, 3), 1);
        EXPECT_NE(channel.text().find("MRMFastUpdateFaces() error"), std::string::npos);
        EXPECT_EQ(q.mesh->numFaces, 1u);
    }
}

TEST(MrmBuild, CompanionFile) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time from sharing, and deleting, one directory.
    const fs::path root = fs::path(testing::TempDir()) / ("mrm-uvc-" + std::to_string(::getpid()));
    fs::create_directories(root / "mesh");
    const fs::path oldCwd = fs::current_path();
    // The companion is looked up under mesh/ relative to the working directory, so the process has
    // to move there before the file system is set up.
    fs::current_path(root);
    auto* base = new io::UnixFileSystem();
    auto* manager = new io::FileManager();
    manager->setBaseSystem(base);
    // The global manager is kept and put back at the end, before this test releases its own, so
    // that later code does not use a released one.
    io::IFileManager* saved = io::fileManager;
    io::fileManager = manager;

    const std::string bytes = quadStream();
    // The length is passed with each string because the contents hold zero bytes, which would
    // otherwise end them. A face count of 6 matches the quad and 9 does not, but a mismatch is
    // only reported and the build still returns 1. Only the file too short to hold the count makes
    // it fail.
    const struct {
        const char* what;
        std::string contents;
        int result;
        const char* message;
    } cases[] = {
        {"matching face count", std::string("\x06\0\0\0\x01", 5), 1, "FORMAT_DEBUG: uvc file found for quad.uvc"},
        {"mismatching face count", std::string("\x09\0\0\0", 4), 1,
         "FORMAT_ERROR: MEMBuildTable() quad.uvc, mesh mismatch"},
        {"shorter than 4 bytes", std::string("\x06\0\0", 3), 0, "quad.uvc is shorter than its face count"},
    };
    for (const auto& c : cases) {
        writeFile((root / "mesh" / "quad.uvc").string(), c.contents);
        Quad q(bytes);
        ChannelCapture channel;
        EXPECT_EQ(q.build(), c.result) << c.what;
        EXPECT_NE(channel.text().find(c.message), std::string::npos) << c.what << ": " << channel.text();
    }
    {
        Quad q(bytes);  // no file: nothing said
        ChannelCapture channel;
        EXPECT_EQ(q.build("other"), 1);
        EXPECT_EQ(channel.text(), "");
    }

    io::fileManager = saved;
    manager->release();
    base->release();
    // The working directory is restored before the tree is removed, so the process is not left in
    // a deleted directory.
    fs::current_path(oldCwd);
    fs::remove_all(root);
}

TEST(MrmFile, FreeTellsOneBlockFromSeparateArrays) {
    auto* updates = new MRMUpdatesTag{};
    updates->numUpdates = 3;
    // Here each record owns its own array, and record 1 has none. A table from MRMRead has one
    // block instead, with later records pointing into its middle, where a delete would be invalid.
    // MRMFree has to tell the two apart.
    updates->updates = new VertexUpdateTag[3]();
    updates->updates[0].numFaceUpdates = 1;
    updates->updates[0].faceUpdates = new FaceUpdateTag[1]();
    updates->updates[2].numFaceUpdates = 2;
    updates->updates[2].faceUpdates = new FaceUpdateTag[2]();
    EXPECT_EQ(MRMFree(updates), 1);  // the leak checker sees whether each array was freed
    // No updates and a null array: MRMFree must still free the structure and return 1.
    auto* empty = new MRMUpdatesTag{};
    EXPECT_EQ(MRMFree(empty), 1);
}

// IMESH records and group files: layout, round trips with the independent tool, hostile input,
// sorting, copying and the path forms.
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/MeshFileSupport.h"

using namespace meshtest;

namespace {

// Offsets in the record that makeMesh writes.
constexpr std::size_t kExtraHeaders = 284;
// 284 + 4 extra-block headers of 12 bytes + the 2 data bytes of block 1 = 334.
constexpr std::size_t kVertices = 334;
// 334 + 4 vertices of 12 bytes + 2 faces of 12 bytes = 406.
constexpr std::size_t kMaterials = 406;
// 406 + 2 materials of 824 bytes + 4 texture coordinates of 8 + 4 normals of 12 = 2134.
constexpr std::size_t kFaceAttributes = 2134;
// 2134 + 2 attributes of 32 bytes + 3, 6 and 16 data bytes of blocks 3, 2 and 4 = 2223. A change
// to any block in makeMesh shifts this offset and those after it.
constexpr std::size_t kStrips = 2223;
// A strip is its count followed by its indexes, so counts 4, 3 and 0 take 20 + 16 + 4 = 40 bytes.
constexpr std::size_t kStripLayers = 2263;
// The layers take 20 bytes (material and 4 entries), 28 (material and two arrays of 3) and 4
// (material only), 52 in all.
constexpr std::size_t kRecordSize = 2315;

// Compares a selection of fields, not the whole mesh, and needs meshes with face attributes, strip
// layers and all four extra blocks. The loops run on a's counts, so b must hold at least as many
// vertices and faces.
void expectSameMesh(IMESH_TAG* a, IMESH_TAG* b) {
    EXPECT_STREQ(a->name, b->name);
    EXPECT_EQ(a->flags, b->flags);
    EXPECT_EQ(a->numStrips, b->numStrips);
    for (uint32_t i = 0; i < a->numVertices; ++i) EXPECT_EQ(a->vertices[i].z, b->vertices[i].z);
    for (uint32_t i = 0; i < a->numFaces; ++i) {
        EXPECT_EQ(a->faceAttributes[i].material, b->faceAttributes[i].material);
        EXPECT_EQ(a->faceAttributes[i].reserved, b->faceAttributes[i].reserved);
    }
    for (uint32_t s = 0; s < a->numStrips; ++s) {
        // Fatal because the index loop below reads b's arrays up to this count. It leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(a->strips[s].count, b->strips[s].count);
        EXPECT_EQ(a->stripLayers[s].material, b->stripLayers[s].material);
        EXPECT_EQ(a->stripLayers[s].layer2 != nullptr, b->stripLayers[s].layer2 != nullptr) << "strip " << s;
        for (uint32_t i = 0; i < a->strips[s].count; ++i) {
            EXPECT_EQ(a->strips[s].indexes[i], b->strips[s].indexes[i]);
            EXPECT_EQ(a->stripLayers[s].layer1[i], b->stripLayers[s].layer1[i]);
        }
    }
    // Walks the four block pointers through pointers to members, so one body serves each block.
    for (auto member : {&IMESH_TAG::extra1, &IMESH_TAG::extra2, &IMESH_TAG::extra3, &IMESH_TAG::extra4}) {
        ASSERT_NE(b->*member, nullptr);
        EXPECT_EQ((a->*member)->count, (b->*member)->count);
        EXPECT_EQ(0, std::memcmp((a->*member)->data, (b->*member)->data,
                                 std::size_t((a->*member)->count * (a->*member)->size)));
    }
}

}  // namespace

TEST(IMeshRecord, LayoutFollowsTheFileOrder) {
    IMESH_TAG* m = makeMesh();
    const std::string bytes = writeMesh(m);
    // Fatal because the fixed offsets below would otherwise read past the end or from the wrong
    // field.
    ASSERT_EQ(bytes.size(), kRecordSize);
    // The explicit length 6 keeps the terminating zero in the comparison.
    EXPECT_EQ(bytes.substr(0, 6), std::string("crate\0", 6));
    // vertex, face, material, texture-coordinate, normal and strip counts, then the flags
    const uint32_t header[7] = {4, 2, 2, 4, 4, 3, 0x3F};
    // The name field fills the first 256 bytes. The flags word 0x3F is the six flags set by
    // makeMesh.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(u32At(bytes, 256 + 4 * i), header[i]) << i;
    // extra-block headers in the order 1, 3, 2, 4, reserved words 0
    const uint32_t extras[4][3] = {{2, 1, 0}, {1, 3, 0}, {3, 2, 0}, {4, 4, 0}};
    for (int e = 0; e < 4; ++e)
        for (int f = 0; f < 3; ++f) EXPECT_EQ(u32At(bytes, kExtraHeaders + 12 * e + 4 * f), extras[e][f]);
    EXPECT_EQ(uint8_t(bytes[kExtraHeaders + 48]), 0x10);      // block 1's data before the vertices
    // Vertex 1's z is float number 1 * 3 + 2 = 5 of the vertex data.
    EXPECT_EQ(u32At(bytes, kVertices + 4 * 5), 0x3F000000u);  // vertex 1's z = 0.5
    EXPECT_EQ(u32At(bytes, kMaterials + kIMaterialSize + kIMaterialSecondLayerOffset), 1u);
    EXPECT_EQ(u32At(bytes, kFaceAttributes + 4), 77u);
    // Two attributes of 32 bytes come first; 0x30 is the first byte makeMesh gives block 3, 0x10 *
    // (2 + 1) + 0.
    EXPECT_EQ(uint8_t(bytes[kFaceAttributes + 64]), 0x30);  // block 3 follows the attributes
    EXPECT_EQ(u32At(bytes, kStrips), 4u);
    // layers: strip 0 (material 0, one array), strip 1 (material 1, two arrays), strip 2 (empty)
    EXPECT_EQ(u32At(bytes, kStripLayers), 0u);
    EXPECT_EQ(u32At(bytes, kStripLayers + 20), 1u);
    // 24 skips strip 0's 20 bytes and strip 1's material word, and 12 skips its three layer1
    // entries. This is the first entry of layer2.
    EXPECT_EQ(u32At(bytes, kStripLayers + 24 + 12), 200u);

    std::istringstream in(bytes);
    IMESH_TAG r;
    ASSERT_EQ(readIMESH(&r, nullptr, &in), 1);
    expectSameMesh(m, &r);
    // Writing the record back also covers what expectSameMesh does not compare, such as normals
    // and layer2 values. Comparing inside EXPECT_TRUE keeps a failure from printing 2315 binary
    // bytes.
    EXPECT_TRUE(writeMesh(&r) == bytes);
    // The last argument is 1 for tags on the stack, like r, and 0 for tags made with new, like m.
    freeIMESH(&r, r.materials, 1);
    freeIMESH(m, nullptr, 0);
}

// A mistake shared by this project's writer and reader would cancel out in a round trip, so here
// the bytes come from a separate tool. Its mesh is described as JSON on standard input.
TEST(IMeshRecord, IndependentWriterAndReaderAgree) {
    const std::string path = tempPath("tool.imesh");
    runTool("write-mesh '" + path + "'", R"({"name": "box", "vertices": [[1, 2, 3], [4, 5, 6], [7, 8, 9]],
        "faces": [[0, 1, 2]], "materials": [{"seed": 3}, {"seed": 9, "second_layer": 5}],
        "texcoords": [[0.5, 0.25]], "normals": [[0, 1, 0]], "face_attributes": [[1, 42, 0, 0, 0, 0, 0, 0]],
        "extras": {"1": {"count": 1, "size": 2, "data": "a1a2"}, "2": {"count": 2, "size": 1, "data": "b1b2"},
                   "3": {"count": 1, "size": 1, "data": "c1"}, "4": {"count": 0, "size": 8}},
        "strips": [[0, 1, 2], [2, 1]],
        "strip_layers": [{"material": 1, "layer1": [7, 8, 9], "layer2": [10, 11, 12]},
                         {"material": 0, "layer1": [13, 14]}]})");
    const std::string bytes = readFile(path);
    std::istringstream in(bytes);
    IMESH_TAG m;
    ASSERT_EQ(readIMESH(&m, nullptr, &in), 1);
    EXPECT_STREQ(m.name, "box");
    EXPECT_EQ(m.vertices[2].y, 8.0f);
    EXPECT_EQ(m.faceAttributes[0].reserved, 42);
    // Any word other than 0 asks for second layers, not just 1. That is why strip 0, which uses
    // material 1, has a layer2 below and strip 1, with material 0, has none.
    EXPECT_EQ(getSecondLayerWord(m.materials[1]), 5u);
    EXPECT_EQ(m.materials[0].bytes[0], 3);
    EXPECT_EQ(m.extra1->data[1], 0xA2);
    EXPECT_EQ(m.extra2->data[1], 0xB2);
    EXPECT_EQ(m.extra3->data[0], 0xC1);
    EXPECT_EQ(m.extra4->count, 0);
    ASSERT_NE(m.stripLayers[0].layer2, nullptr);
    EXPECT_EQ(m.stripLayers[0].layer2[2], 12);
    EXPECT_EQ(m.stripLayers[1].layer2, nullptr);
    EXPECT_EQ(m.stripLayers[1].layer1[1], 14);
    EXPECT_TRUE(writeMesh(&m) == bytes);  // the project writes the tool's file back byte for byte
    freeIMESH(&m, nullptr, 1);
    std::remove(path.c_str());
}

TEST(IMeshRecord, VersionBlocks) {
    const std::string pad30 = std::string(30, ' ');
    // Builds a 32-byte version block: the text padded with spaces to 30 characters, a zero byte,
    // then a byte of the caller's choice.
    auto block = [&](const std::string& text, char free) {
        std::string b = (text + pad30).substr(0, 30);
        b += '\0';
        b += free;
        return b;
    };
    // The zero-filled row is 9 + 23 = 32 bytes, so it has the right length and fails on its
    // padding alone. The row cut to 31 bytes lacks only the free byte and is still refused.
    const struct {
        std::string bytes;
        int accepted;
    } cases[] = {
        {block("IMESH 1.0", 0), 1}, {block("IMESH 1.0", 'x'), 1},                           // the last byte is free
        {block("IMESH 0.4", 0), 1}, {std::string("IMESH 1.0") + std::string(23, '\0'), 0},  // not padded
        {block("IMESH 1.1", 0), 0}, {block("IMESH 1.0", 0).substr(0, 31), 0},               // cut short
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(readIMESHVersion(&in), c.accepted) << c.bytes;
    }
    std::ostringstream out;
    EXPECT_EQ(writeIMESHVersion(&out), 1);
    // The reader also takes 0.4, but the writer produces 1.0, with 0 in the free byte.
    EXPECT_EQ(out.str(), block("IMESH 1.0", 0));
}

// Checks that a group keeps one material table for its meshes, and that the project's writer and
// the independent tool produce identical bytes from the same file.
TEST(IMeshGroup, SharedMaterialsRoundTripThroughBothWriters) {
    IMESH_TAG* source = makeMesh();
    IMESHGROUP_TAG group{};
    group.numMeshes = 2;
    group.numMaterials = 2;
    group.meshes = new IMESH_TAG[2];
    group.materials = new IMATERIAL_TAG[2];
    std::memcpy(group.materials, source->materials, sizeof(IMATERIAL_TAG) * 2);
    for (int i = 0; i < 2; ++i) {
        IMESH_TAG* copy = copyIMESH(source);
        // A member-wise copy: the arrays now belong to the group, and the delete below gives back
        // just the tag. This relies on the tag having no destructor that frees the arrays;
        // freeIMESHGROUP releases them later.
        group.meshes[i] = *copy;
        delete copy;
    }
    // Turns crate into grate, which tells the second record from the first and is searched for in
    // the tool's output below.
    group.meshes[1].name[0] = 'g';
    const std::string path = tempPath("group.imesh");
    ASSERT_EQ(writeIMESHGROUP(&group, path.c_str()), 1);
    // Writing a group changes the caller's meshes: each copy came in with a count of 2 and now has
    // 0, because the materials are stored once for the group.
    EXPECT_EQ(group.meshes[0].numMaterials, 0u);
    EXPECT_EQ(group.meshes[1].numMaterials, 0u);
    const std::string bytes = readFile(path);
    // The 32-byte version block, two 4-byte counts and the shared material table come before the
    // first record.
    const std::size_t firstRecord = 32 + 8 + 2 * kIMaterialSize;
    EXPECT_EQ(u32At(bytes, 32), 2u);
    // 264 is the third count of a record: the 256-byte name, then the vertex and face counts.
    EXPECT_EQ(u32At(bytes, firstRecord + 264), 0u);  // each record's own material count

    std::istringstream in(bytes);
    IMESHGROUP_TAG back{};
    ASSERT_EQ(readIMESHGROUP(&back, &in), 1);
    ASSERT_EQ(back.numMeshes, 2u);
    EXPECT_EQ(back.meshes[1].name[0], 'g');
    EXPECT_NE(back.meshes[0].stripLayers[1].layer2, nullptr);  // tested against the shared table
    EXPECT_EQ(back.meshes[0].stripLayers[0].layer2, nullptr);
    std::ostringstream again;
    ASSERT_EQ(writeIMESHGROUP(&back, &again), 1);
    EXPECT_TRUE(again.str() == bytes);

    // The independent reader reads the project's file and writes the same bytes again.
    const std::string rewritten = tempPath("group-rewritten.imesh");
    runTool("rewrite-group '" + path + "' '" + rewritten + "'");
    EXPECT_TRUE(readFile(rewritten) == bytes);
    EXPECT_NE(runTool("read-group '" + path + "'").find("\"name\": \"grate\""), std::string::npos);

    freeIMESHGROUP(&back);
    freeIMESHGROUP(&group);
    EXPECT_EQ(group.meshes, nullptr);
    freeIMESH(source, nullptr, 0);
    std::remove(path.c_str());
    std::remove(rewritten.c_str());
}

// Each case damages a good record in one way. The reader must return 0, report the reason on the
// channel and leave the tag with zero counts and null pointers, so there is nothing to free
// afterwards.
TEST(IMeshRecord, HostileRecordsAreRefusedAndLeaveNothing) {
    IMESH_TAG* m = makeMesh();
    const std::string good = writeMesh(m);
    freeIMESH(m, nullptr, 0);
    struct Patch {
        const char* what;
        std::size_t at;
        uint32_t value;
    };
    // Counts are chosen so that size arithmetic can wrap: 0x40000000 indexes of 4 bytes are 2^32
    // bytes, which is 0 in 32 bits. 0x7FC00000 is a NaN and 0xFF800000 is negative infinity.
    const Patch patches[] = {
        {"vertex count past the data", 256, 0x10000000},
        {"material count past the data", 264, 0x00100000},
        {"extra count times size overflows", kExtraHeaders, 0x10000},
        {"extra count times size overflows (size)", kExtraHeaders + 4, 0x10000},
        {"negative extra count", kExtraHeaders + 12, 0xFFFFFFFF},
        {"negative extra size", kExtraHeaders + 28, 0x80000000},
        {"strip index count past the data", kStrips, 0x40000000},
        {"strip material not below the material count", kStripLayers, 2},
        {"face material not below the material count", kFaceAttributes, 2},
        {"negative face material", kFaceAttributes + 32, 0xFFFFFFFF},
        {"a vertex coordinate that is no number", kVertices + 4, 0x7FC00000},
        {"an infinite vertex coordinate", kVertices + 12 + 8, 0xFF800000},
    };
    std::vector<std::pair<std::string, std::string>> cases;
    for (const Patch& p : patches) {
        std::string bad = good;
        // This case needs both factors changed: 0x10000 * 0x10000 is 2^32, again 0 in 32 bits, so
        // a check on a 32-bit product would let it pass.
        if (std::string(p.what) == "extra count times size overflows") putU32(bad, p.at + 4, 0x10000);
        putU32(bad, p.at, p.value);
        cases.emplace_back(p.what, bad);
    }
    // Cuts start with empty input and end at 13 * 178 = 2314, one byte short of the full record.
    // The step of 13 is no multiple of the 4-byte words, so cuts also fall inside a word.
    for (std::size_t cut = 0; cut < good.size(); cut += 13)
        cases.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
    for (const auto& [what, bytes] : cases) {
        // A new capture for each case, so a message from an earlier refusal cannot satisfy this
        // one.
        ChannelCapture capture;
        std::istringstream in(bytes);
        IMESH_TAG r;
        EXPECT_EQ(readIMESH(&r, nullptr, &in), 0) << what;
        EXPECT_NE(capture.text().find("readIMESH: "), std::string::npos) << what;
        EXPECT_EQ(r.numVertices, 0u) << what;
        EXPECT_EQ(r.vertices, nullptr) << what;
        EXPECT_EQ(r.extra1, nullptr) << what;
        EXPECT_EQ(r.strips, nullptr) << what;
    }
}

TEST(IMeshRecord, WritersRefuseMaterialIndexesPastTheTable) {
    const struct {
        const char* what;
        // Strip 2 has no indexes, yet its material is still checked: 2 is one past the table of
        // two.
        void (*spoil)(IMESH_TAG*);
    } cases[] = {
        {"strip material", [](IMESH_TAG* m) { m->stripLayers[2].material = 2; }},
        {"negative strip material", [](IMESH_TAG* m) { m->stripLayers[0].material = -1; }},
        {"face material", [](IMESH_TAG* m) { m->faceAttributes[1].material = 9; }},
        {"extra block without data",
         [](IMESH_TAG* m) {
             delete[] m->extra4->data;
             // Cleared after the delete so that the later freeIMESH does not free the data a
             // second time.
             m->extra4->data = nullptr;
         }},
    };
    for (const auto& c : cases) {
        ChannelCapture capture;
        IMESH_TAG* m = makeMesh();
        c.spoil(m);
        std::ostringstream out;
        EXPECT_EQ(writeIMESH(m, nullptr, &out), 0) << c.what;
        // Nothing may reach the stream, so the whole mesh has to be checked before the first byte
        // is written.
        EXPECT_TRUE(out.str().empty()) << c.what;
        EXPECT_NE(capture.text().find("writeIMESH: "), std::string::npos) << c.what;
        // Puts the strip materials back to the 0 that makeMesh gave them, so the mesh is freed
        // with strip indexes inside the table.
        m->stripLayers[0].material = m->stripLayers[2].material = 0;
        freeIMESH(m, nullptr, 0);
    }
}

TEST(IMeshRecord, SortsAreStableByMaterialAndRefuseBadIndexes) {
    IMESH_TAG* m = makeMesh();
    const std::string before = writeMesh(m);
    EXPECT_EQ(sortIMESHFaces(m, 0), 0);
    EXPECT_EQ(sortIMESHTriStrips(m, 0), 0);
    EXPECT_EQ(sortIMESHFaces(nullptr, 2), 0);
    // With two materials the highest valid index is 1, so 2 is the first one refused.
    m->faceAttributes[0].material = 2;
    EXPECT_EQ(sortIMESHFaces(m, 2), 0);
    m->faceAttributes[0].material = 1;
    m->stripLayers[1].material = -1;
    EXPECT_EQ(sortIMESHTriStrips(m, 2), 0);
    m->stripLayers[1].material = 1;
    // The spoiled indexes were put back by hand, so equal bytes show that the refused sorts moved
    // nothing.
    EXPECT_TRUE(writeMesh(m) == before);

    // The materials are 1 and 0, so the two faces swap. The attributes must move with them, which
    // the reserved values -5 and 77 make visible.
    ASSERT_EQ(sortIMESHFaces(m, 2), 1);
    EXPECT_EQ(m->faces[0].v[2], 3);  // face 1 (material 0) now first
    EXPECT_EQ(m->faceAttributes[0].reserved, -5);
    EXPECT_EQ(m->faceAttributes[1].material, 1);
    // Strip materials 0, 1, 0 give the order 0, 2, 1, so the counts 4, 3, 0 become 4, 0, 3.
    ASSERT_EQ(sortIMESHTriStrips(m, 2), 1);
    EXPECT_EQ(m->strips[0].count, 4u);  // strips 0 and 2 (material 0) keep their order, then strip 1
    EXPECT_EQ(m->strips[1].count, 0u);
    EXPECT_EQ(m->strips[2].count, 3u);
    ASSERT_NE(m->stripLayers[2].layer2, nullptr);
    // 202 is 200 + 2 from makeMesh, so the second-layer array moved along with its strip.
    EXPECT_EQ(m->stripLayers[2].layer2[2], 202);
    freeIMESH(m, nullptr, 0);
}

TEST(IMeshRecord, CopySharesNoStorage) {
    IMESH_TAG* m = makeMesh();
    const std::string bytes = writeMesh(m);
    IMESH_TAG* copy = copyIMESH(m);
    EXPECT_TRUE(writeMesh(copy) == bytes);
    // One write into each of several separately allocated arrays; an array shared with the
    // original would show up in m's bytes below.
    copy->vertices[0].x = 99;
    copy->strips[0].indexes[0] = 99;
    copy->stripLayers[1].layer2[0] = 99;
    copy->extra3->data[0] = 99;
    copy->materials[0].bytes[0] = 99;
    EXPECT_TRUE(writeMesh(m) == bytes);
    freeIMESH(copy, nullptr, 0);
    freeIMESH(m, nullptr, 0);
    EXPECT_EQ(copyIMESH(nullptr), nullptr);
}

TEST(IMeshRecord, SizesAndPathForms) {
    IMESH_TAG* m = makeMesh();
    // Per element: 824 for a material, 12 for a vertex or normal, 8 for a texture coordinate, and
    // 44 for a face, which is 12 bytes of indexes plus a 32-byte attribute.
    EXPECT_EQ(getSize(m), 2u * 824 + 4 * 12 + 2 * 44 + 4 * 12 + 4 * 8 + 844);
    freeIMESH(m, nullptr, 0);

    ChannelCapture capture;
    IMESHGROUP_TAG group{};
    // A folder that is a device: no file can be made there.
    EXPECT_EQ(writeIMESHGROUP(&group, "/dev/null/x.imesh"), 0);
    // The message has to name the target path and the system's reason, so a failed save can be
    // understood from the channel alone.
    EXPECT_NE(capture.text().find("Could not save \"/dev/null/x.imesh\": cannot create a temporary file beside it (Not "
                                  "a directory)"),
              std::string::npos)
        << capture.text();
    EXPECT_EQ(readIMESHGROUP(&group, "/dev/null/x.imesh"), 0);
    EXPECT_EQ(MRMWrite(nullptr, nullptr, nullptr), 0);
}

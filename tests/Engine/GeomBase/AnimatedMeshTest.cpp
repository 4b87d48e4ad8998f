// Animated meshes: the skeleton rules, the skin loaded with the first level, the level section read
// past by the template's own level loader, vertex positions from the level blocks, and the
// hardware-skinned blocks with their bone palettes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "../Io/AssertCapture.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/RendMisc/RenderBlocks.h"
#include "StandardMeshSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Builds a template whose one reference belongs to the caller, so each test ends by releasing it.
// The file may stay empty for tests that feed streams or blocks directly.
AnimatedMeshTemplate* newAnimatedTemplate(const std::string& name, const std::string& file = "") {
    auto* t = static_cast<AnimatedMeshTemplate*>(
        static_cast<IStandardMeshTemplate*>(AnimatedMeshTemplate::create(IID_IStandardMeshTemplate, nullptr)));
    t->setName(name);
    t->setFile(file);
    return t;
}

// A chain of that many bones from the skeleton file tool (the skeleton pools must exist).
vosk::anim::Skeleton skeletonOf(int bones) {
    std::optional<vosk::anim::Skeleton> loaded;
    bool ok = false;
    korrin_test::loadSkeleton(loaded, korrin_test::skeletonBytes("chain", std::to_string(bones)), &ok);
    EXPECT_TRUE(ok);
    // Returned by value. The tests keep each result in a named variable because setSkeleton()
    // takes an address and the checks compare addresses.
    return *loaded;
}

// A memory vertex block holding 32-byte vertices: position, normal, texture coordinates.
rend::MemVertexBlock* sourceBlock(const std::vector<std::vector<float>>& vertices) {
    // The new block is handed out as a raw pointer, and the callers pass it straight to a holder's
    // reset().
    auto* block = new rend::MemVertexBlock();
    EXPECT_TRUE(block->create(0, 0x411, uint32_t(vertices.size())));
    std::vector<float> flat;
    for (const auto& v : vertices) flat.insert(flat.end(), v.begin(), v.end());
    if (!flat.empty()) {
        // The block is created by vertex count but updated by byte count: two vertices give 16
        // floats, so 64 bytes. An empty list skips the update.
        EXPECT_TRUE(block->update(flat.data(), 0, uint32_t(flat.size() * 4)));
    }
    return block;
}

// channels() returns what was logged since it was last called, so a check also empties the log. A
// message that one step leaves unread would turn up in the next comparison.
class AnimatedMeshes : public korrin_test::MeshFixture {};

TEST_F(AnimatedMeshes, IdentityPoolAndRenderer) {
    AnimatedMeshTemplate* t = newAnimatedTemplate("soldier");
    EXPECT_EQ(t->getClassID(), 0x870CA650u);
    EXPECT_EQ(t->queryInterface(IID_IAnimatedMeshTemplate), static_cast<IAnimatedMeshTemplate*>(t));
    EXPECT_TRUE(t->useDynamicVb());
    AnimatedMesh* mesh = t->createInstance();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->queryInterface(IID_IAnimatedMesh), static_cast<IAnimatedMesh*>(mesh));
    EXPECT_EQ(mesh->queryInterface(IID_IGeometry), static_cast<IStandardMesh*>(mesh));
    EXPECT_EQ(mesh->queryInterface(IID_ILightSampleable2), nullptr);
    // Creating an instance registers it with the renderer, and releasing it below must take it out
    // again, or the renderer would keep a dangling pointer.
    EXPECT_EQ(mRenderer->meshes(), (std::vector<IStandardMesh*>{mesh}));
    EXPECT_EQ(mesh->getSkeleton(), nullptr);
    EXPECT_EQ(mesh->getTextureTransform()[0], 1.0f);
    // The pool is a static member, so the count covers animated meshes of every template, not just
    // this one.
    auto* pool = dynamic_cast<MemoryPool*>(AnimatedMesh::mMemoryPool);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->maxNumAllocs(), 1024);
    EXPECT_EQ(pool->allocationCount(), 1);
    EXPECT_EQ(getSystemMemory("StandardMeshTemplate", "StandardMesh", "soldier").count, 1);
    mesh->release();
    EXPECT_TRUE(mRenderer->meshes().empty());
    EXPECT_EQ(pool->allocationCount(), 0);
    // The mesh has given back whatever it held on its template, leaving the test's own reference.
    EXPECT_EQ(t->refCount(), 1);

    // Closed only after the mesh is gone and the pool is empty. From here a new instance is
    // refused with null and a logged error, not a crash.
    AnimatedMesh::closeMemory();
    EXPECT_EQ(t->createInstance(), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: mem err");
    t->release();
}

TEST_F(AnimatedMeshes, SkeletonRules) {
    // Declared before the skeletons so that it is destroyed after them, since locals go in reverse
    // order and the skeletons need their pools.
    korrin_test::SkeletonPools pools;
    AnimatedMeshTemplate* t = newAnimatedTemplate("rig");
    AnimatedMesh* mesh = t->createInstance();
    vosk::anim::Skeleton s24 = skeletonOf(24);
    vosk::anim::Skeleton other24 = skeletonOf(24);
    vosk::anim::Skeleton s20 = skeletonOf(20);
    mesh->setSkeleton(nullptr);
    EXPECT_EQ(mesh->getSkeleton(), nullptr);
    mesh->setSkeleton(&s20);  // the first is always taken
    EXPECT_EQ(mesh->getSkeleton(), &s20);
    mesh->setSkeleton(&s24);  // a different bone count is refused
    EXPECT_EQ(mesh->getSkeleton(), &s20);
    mesh->setSkeleton(nullptr);
    EXPECT_EQ(mesh->getSkeleton(), &s20);

    // The bone count is fixed per mesh, not per template: this mesh starts with 24 bones although
    // its sibling holds 20.
    AnimatedMesh* second = t->createInstance();
    second->setSkeleton(&s24);
    second->setSkeleton(&s20);
    EXPECT_EQ(second->getSkeleton(), &s24);
    // Another skeleton with the same number of bones may replace the current one. The address
    // check shows that the new object is used.
    second->setSkeleton(&other24);
    EXPECT_EQ(second->getSkeleton(), &other24);

    Mat4 m = Mat4::getIdentity();
    m[3] = 7.0f;
    mesh->setTextureTransform(m);
    EXPECT_EQ(mesh->getTextureTransform()[3], 7.0f);
    // The meshes refer to skeletons that are locals of this test, so they are released while those
    // still exist.
    mesh->release();
    second->release();
    t->release();
}

TEST_F(AnimatedMeshes, LoadLodLoadsTheSkinOnce) {
    // The division binds before the plus, so the path is joined first and then appended to the
    // command word.
    korrin_test::meshTool("lods " + mDir / "lods.bin");
    const std::string section = korrin_test::fileBytes(mDir / "lods.bin");
    AnimatedMeshTemplate* t = newAnimatedTemplate("nobody");
    std::vector<AnimatedMeshBlock> blocks;
    // The section opens with a four-byte level count that loadLods() consumes. loadLod() expects
    // the stream to stand at the level itself, hence the skipped four bytes.
    io::IMemStream* s = korrin_test::streamOver(section.substr(4));  // the first level
    // A missing skin is reported but does not fail the level: the call returns true and the skin
    // stays null.
    EXPECT_TRUE(t->loadLod(s, blocks, 0));
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(channels(),
              "\nSTREAM_ERROR: setSkin not used on geometrytemplate nobody"
              "\nSTREAM_WARNING: skin file not found\"\""
              "\nSTREAM_WARNING: Skin file \"\" not found");
    EXPECT_EQ(t->getLoadedSkin(), nullptr);
    s->release();

    // A damaged skin is refused like a missing one, and the next level tries again.
    const std::string body = mDir / "body.skin";
    korrin_test::writeText(body, korrin_test::skeletonBytes("skin-bad version2"));
    t->setSkin(body);
    s = korrin_test::streamOver(section.substr(4));
    EXPECT_TRUE(t->loadLod(s, blocks, 0));
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: Skin file " + body + "wrong file version 2\n" +
                              "\nSTREAM_WARNING: Skin file \"" + body + "\" not found");
    EXPECT_EQ(t->getLoadedSkin(), nullptr);
    // The skin is still null here, which is what makes the next call for level 0 look at the file
    // again.
    s->release();

    // Two influences per vertex, heaviest first, as the hardware-skinned blocks read them.
    korrin_test::writeText(body, korrin_test::skeletonBytes(
                                     "skin", "'Bip01 R Hand;Bip01 Head' '1,2,3/1:0.2:0,0,1/0:0.5:1,0,0/1:0.3:0,1,0'"));
    s = korrin_test::streamOver(section.substr(4));
    EXPECT_TRUE(t->loadLod(s, blocks, 0));
    EXPECT_EQ(channels(), "");
    vosk::anim::Skin* skin = t->getLoadedSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getName(), body);
    const auto& vertices = skin->getVertexInformation(nullptr);
    ASSERT_EQ(vertices.size(), 1u);
    ASSERT_EQ(vertices[0].influences.size(), 2u);
    // The file lists bone 1 at 0.2, bone 0 at 0.5 and bone 1 at 0.3. The two heaviest stay, 0.5
    // and 0.3, and the first is then set to 1 - 0.3 = 0.7 so that the weights sum to one.
    EXPECT_EQ(vertices[0].influences[0].bone, 0);
    EXPECT_NEAR(vertices[0].influences[0].weight, 0.7f, 1e-6f);
    // The offset tells the two entries for bone 1 apart: (0, 1, 0) belongs to the one weighing
    // 0.3, (0, 0, 1) to the dropped one.
    EXPECT_EQ(vertices[0].influences[1].offset, Vec3(0, 1, 0));
    s->release();
    // With the file gone, any second attempt to load it would log a warning, so an empty log shows
    // that the skin was reused.
    std::filesystem::remove(body);
    s = korrin_test::streamOver(section.substr(4));
    EXPECT_TRUE(t->loadLod(s, blocks, 0));  // loaded once: the file is not asked for again
    EXPECT_EQ(channels(), "");
    EXPECT_EQ(t->getLoadedSkin(), skin);
    s->release();
    t->release();
}

TEST_F(AnimatedMeshes, LoadLodsReadsPastExactlyTheLevelSection) {
    const std::string length = korrin_test::meshTool("lods " + mDir / "lods.bin");
    const std::string section = korrin_test::fileBytes(mDir / "lods.bin");
    // The tool prints the length it wrote. Checking it first means that the position check below
    // compares against a section known to be complete.
    ASSERT_EQ(std::to_string(section.size()) + "\n", length);
    AnimatedMeshTemplate* t = newAnimatedTemplate("walker");
    // The extra bytes make reading too far visible: the stream must stop before TAIL, not merely
    // at its end.
    io::IMemStream* s = korrin_test::streamOver(section + "TAIL");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(t->loadLods(s));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STUB: Might be important {Engine/GeomBase/AnimatedMesh:669}.\n");
    EXPECT_EQ(s->getPosition(), section.size());
    // The levels are read past and not stored, so the count stays 0 and the distance of a level
    // that is not there is 0.
    EXPECT_EQ(t->getLodCount(), 0u);
    EXPECT_EQ(t->getLodDistance(1), 0.0f);
    EXPECT_EQ(channels(), "");  // no skin is looked for
    s->release();

    // Faulty sections are refused: nothing is allocated or skipped past the stream.
    for (const char* fault : {"blocks10000", "wide", "longname", "cut"}) {
        korrin_test::meshTool(std::string("badlods ") + fault + " " + mDir / "bad.bin");
        s = korrin_test::streamOver(korrin_test::fileBytes(mDir / "bad.bin"));
        // Created anew for each fault, so the reports of one section cannot be counted for the
        // next.
        korrin_test::AssertCapture capture;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(t->loadLods(s)) << fault;
        testing::internal::GetCapturedStderr();
        // Only the block count limit raises an assertion. The other three faults are refused by
        // the return value alone.
        EXPECT_EQ(capture.expressions(), fault == std::string("blocks10000")
                                             ? "blockCount < 10000|Invalid StandardMesh file \"\", blockCount: 10000;"
                                             : "")
            << fault;
        s->release();
    }
    // A block count that the bytes left cannot hold (40 bytes a header at least) is refused
    // before any header is read.
    const std::string shortLevel = std::string("\x01\0\0\0\x0f\x27\0\0", 8) + std::string(40 * 9998, '\0');
    // The bytes hold one level with 0x270f = 9999 blocks, which passes the limit of 10000. The
    // headers would need 9999 * 40 = 399960 bytes, but 399920 follow, so only the check against
    // the remaining length can refuse it.
    s = korrin_test::streamOver(shortLevel);
    EXPECT_FALSE(t->loadLods(s));
    // Two four-byte counts have been read, and no header.
    EXPECT_EQ(s->getPosition(), 8u);
    s->release();
    t->release();
}

TEST_F(AnimatedMeshes, VersionNineSectionsAreReadFromTheirOwnBytes) {
    std::filesystem::create_directories(mDir / "StandardMesh");
    korrin_test::meshTool("sm " + mDir / "StandardMesh/walker.sm" + " 9");
    AnimatedMeshTemplate* t = newAnimatedTemplate("walker", "walker");
    // Set before the geometry is created, because the setting is compared with the file while that
    // is being loaded.
    t->setHasDynamicShadow(true);
    testing::internal::CaptureStderr();
    IGeometry* geometry = t->createGeometry();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "STUB: Might be important {Engine/GeomBase/AnimatedMesh:669}.\n");
    ASSERT_NE(geometry, nullptr);
    // The shadow word after the level section says none: the warning for the shadow setting.
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: Shadow has been set by walker GeometryTemplate but .sm file doesn't "
              "support it ");
    EXPECT_EQ(t->getLodCount(), 0u);
    EXPECT_EQ(t->getPortalMesh(), nullptr);
    geometry->release();
    t->release();
}

TEST_F(AnimatedMeshes, VertexData) {
    std::filesystem::create_directories(mDir / "StandardMesh");
    korrin_test::meshTool("sm " + mDir / "StandardMesh/empty.sm" + " 8");
    AnimatedMeshTemplate* t = newAnimatedTemplate("empty", "empty");
    std::vector<Vec3> positions;
    testing::internal::CaptureStderr();
    // The standard error output is captured here to keep it out of the test log; its text is not
    // compared.
    EXPECT_FALSE(t->getVertexData(positions));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: getVertexData sz=0 empty m_lodBlocks.size()=0");
    EXPECT_TRUE(positions.empty());

    // Levels given their blocks: the positions of every vertex, level by level.
    auto& levels = t->lodBlocks();
    levels.resize(2);
    levels[0].resize(1);
    levels[1].resize(1);
    levels[0][0].vertexBlock.reset(sourceBlock({{1, 2, 3, 0, 1, 0, 0.5f, 0.5f}, {4, 5, 6, 0, 1, 0, 0, 0}}));
    levels[1][0].vertexBlock.reset(sourceBlock({{7, 8, 9, 0, 0, 1, 1, 1}}));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(t->getVertexData(positions));
    testing::internal::GetCapturedStderr();
    // Two vertices of level 0 come first, then the one of level 1, so index 1 is (4, 5, 6) and
    // index 2 is (7, 8, 9).
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[1].y, 5.0f);
    EXPECT_EQ(positions[2].z, 9.0f);

    // The added block has index 1 in level 1, so the 1 in the expected message fits either index
    // and does not tell which one is meant.
    levels[1].resize(2);  // a block without a vertex buffer cannot be locked
    positions.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t->getVertexData(positions));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(channels(), "\nSTREAM_ERROR: lock vertexbuffer fails 1");
    t->release();
}

TEST_F(AnimatedMeshes, HardwareSkinnedBlock) {
    AnimatedMeshTemplate* t = newAnimatedTemplate("skinned");
    AnimatedMeshBlock block;
    rend::MemVertexBlock* source = sourceBlock({
        {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.25f, 0.75f},  // matches the first skin vertex
        {9.0f, 9.0f, 9.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f},    // matches nothing
        {0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},    // found in the bucket before its own
    });
    block.vertexBlock.reset(source);
    auto* skinned = new rend::MemVertexBlock();
    ASSERT_TRUE(skinned->create(0, 0x411, 6));  // 6 x 32 bytes = 3 x 64
    block.skinnedVertexBlock.reset(skinned);

    using Blend = vosk::anim::Skin::VerBlend;
    using Influence = vosk::anim::Skin::BoneInfluense;
    // The skin's vertices as loaded: the heaviest two influences, the first weighing 1 - the second.
    io::IMemStream* file = korrin_test::streamOver(korrin_test::skeletonBytes(
        "skin", "'b0;b1;b2;b3;b4;b5;b6;b7;b8;b9' '1,2,3/5:0.2:0,0,1/5:0.5:1,0,0/9:0.3:0,1,0;0.09999,0,0/9:1:2,2,2'"));
    bool ok = false;
    vosk::anim::Skin skin("rig.skin", &ok, file);
    // The skin has taken what it needs from the stream during construction, so the stream can go
    // before the vertices are read.
    file->release();
    ASSERT_TRUE(ok);
    // A reference into the skin, which therefore has to outlive every use of it below.
    const std::vector<Blend>& blends = skin.getVertexInformation(nullptr);

    unsigned matched = 0;
    LocalBoundingBox box(Vec3(0, 0, 0), Vec3(0, 0, 0));
    // Joins each source vertex with the skin vertex at the same position and writes the result
    // into the skinned block. The bones used are collected in the palette of the given level, here
    // 2.
    t->fillHwSkinnedBlock(nullptr, block, blends, matched, 2, 4, box);
    EXPECT_EQ(matched, 2u);
    // The blocks change places on success: the filled block becomes the vertex block, the other
    // holder is emptied and the source is let go.
    EXPECT_EQ(block.vertexBlock.get(), skinned);
    EXPECT_EQ(block.skinnedVertexBlock.get(), nullptr);
    EXPECT_EQ(t->getPalette(2), (std::vector<uint32_t>{5, 9}));
    EXPECT_TRUE(t->getPalette(1).empty());

    const auto* bytes = static_cast<const uint8_t*>(skinned->getData());
    // Reads a float at a byte offset within one vertex of 64 bytes. The copy avoids reading the
    // byte buffer through a float pointer, which the language does not allow.
    auto f = [&](int vertex, int offset) {
        float v;
        std::memcpy(&v, bytes + vertex * 64 + offset, 4);
        return v;
    };
    auto u = [&](int vertex, int offset) {
        uint32_t v;
        std::memcpy(&v, bytes + vertex * 64 + offset, 4);
        return v;
    };
    // Matched: texture coordinates, three weights, converted normal, packed palette entries, offsets.
    EXPECT_EQ(f(0, 0), 0.25f);
    EXPECT_EQ(f(0, 4), 0.75f);
    // Written as the same subtraction the skin performs, because an exact comparison with 0.7f
    // could fail in the last bit.
    EXPECT_EQ(f(0, 12), 1.0f - 0.3f);
    EXPECT_EQ(f(0, 16), 0.3f);
    EXPECT_EQ(f(0, 20), 0.0f);
    EXPECT_NEAR(f(0, 24), 0.0f, 1e-6f);  // normal (0, 1, 0) becomes (0, 0, 1)
    EXPECT_NEAR(f(0, 28), 0.0f, 1e-6f);
    EXPECT_NEAR(f(0, 32), 1.0f, 1e-6f);
    // A palette entry is packed as 3 * index + 3, one per byte. Bone 5 has index 0 and gives 3;
    // bone 9 has index 1 and gives 6. This leaves 0 for vertices without a bone.
    EXPECT_EQ(u(0, 36), 3u | 6u << 8);
    EXPECT_EQ(f(0, 40), 1.0f);
    // The second offset starts at byte 52, so this is its y, the 1 of (0, 1, 0).
    EXPECT_EQ(f(0, 56), 1.0f);
    // Unmatched: weight 1 on nothing, the unconverted position as the first offset.
    EXPECT_EQ(f(1, 12), 1.0f);
    EXPECT_EQ(f(1, 16), 0.0f);
    EXPECT_NEAR(f(1, 24), -1.0f, 1e-6f);  // normal (1, 0, 0) becomes (-1, 0, 0)
    EXPECT_EQ(u(1, 36), 0u);
    EXPECT_EQ(f(1, 40), 9.0f);
    EXPECT_EQ(f(1, 52), 0.0f);
    // The source x of 0.1 and the skin's 0.09999 differ, yet they match within the tolerance. This
    // vertex uses bone 9 alone, so just the entry 6 is set.
    EXPECT_EQ(u(2, 36), 6u);
    // The box holds the converted positions: (-x, z, y).
    EXPECT_NEAR(box.min.x, -9.0f, 1e-5f);
    // The second vertex has z = 9, which becomes y after the conversion. Unmatched vertices thus
    // widen the box as well.
    EXPECT_NEAR(box.max.y, 9.0f, 1e-5f);

    // A palette cannot grow past 28 bones.
    std::vector<Blend> many(1);
    many[0].position = Vec3(1.0f, 2.0f, 3.0f);
    AnimatedMeshBlock wide;
    wide.vertexBlock.reset(sourceBlock({{1.0f, 2.0f, 3.0f, 0, 1, 0, 0, 0}}));
    std::vector<uint32_t> expected;
    for (uint16_t bone = 0; bone < 30; ++bone) {
        // Every round uses one new bone, so the palette of level 3 grows by one entry per call and
        // carries over between calls.
        many[0].influences = {Influence{bone, 1.0f, Vec3(0, 0, 0)}};
        auto* target = new rend::MemVertexBlock();
        ASSERT_TRUE(target->create(0, 0x411, 2));
        wide.skinnedVertexBlock.reset(target);
        rend::IVertexBlock* previous = wide.vertexBlock.get();
        // The call drops the source when it swaps the blocks. This extra reference keeps it alive,
        // and the reset() after the call takes that reference over.
        previous->addRef();
        t->fillHwSkinnedBlock(nullptr, wide, many, matched, 3, 1, box);
        wide.vertexBlock.reset(previous);  // skin the same source again
        if (bone < 28) expected.push_back(bone);
    }
    EXPECT_EQ(t->getPalette(3), expected);
    // Bones 28 and 29 are both refused with the number 29: the palette stays at 28 entries, so
    // each of them would have been the 29th.
    EXPECT_EQ(channels(),
              "\nSTREAM_ERROR: lod = 3 :29 is not supported in vertex shader! max is = 28"
              "\nSTREAM_ERROR: lod = 3 :29 is not supported in vertex shader! max is = 28");

    AnimatedMeshBlock unlockable;  // no buffers at all
    t->fillHwSkinnedBlock(nullptr, unlockable, many, matched, 0, 1, box);
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: failed to lock skinned vblock in anim mesh!");
    t->release();
}

TEST_F(AnimatedMeshes, UnfinishedSkinMatching) {
    AnimatedMeshTemplate* t = newAnimatedTemplate("stub");
    std::vector<AnimatedMeshBlock> blocks;
    unsigned n = 0;
    LocalBoundingBox box;
    // One capture spans both calls, so the expected text also fixes the order of the two notices.
    testing::internal::CaptureStderr();
    t->buildHwSkinMatching(blocks, 0, nullptr, n, box);
    t->buildSwSkinMatching(blocks, 0, n);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "STUB: important? {Engine/GeomBase/AnimatedMesh:937}.\nSTUB: important? "
              "{Engine/GeomBase/AnimatedMesh:1123}.\n");
    t->release();
}

}  // namespace

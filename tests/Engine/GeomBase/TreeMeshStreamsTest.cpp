// Tree block lists and vertex arrays in their stored form, the block copy rules, and the
// identities and defaults the tree classes and their neighbours answer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/ParticleSystem.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/GeomBase/SkidMark.h"
#include "Engine/GeomBase/TreeMesh.h"
#include "Engine/GeomBase/TreeRenderer.h"
#include "Engine/Io/MemStream.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;
using Block = TreeMeshTemplate::Block;

namespace {

// A counted stand-in for a block's texture.
class Counted final : public IBase, public RefCounted {
public:
    // A new object counts 1 for its creator, so a count of 2 in the tests below means that one
    // block holds it too.
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase ? const_cast<Counted*>(this) : nullptr;
    }
};

// The size is passed because stored forms are full of zero bytes, which would cut a plain C string
// short.
std::string bytesOf(io::IMemStream* s) { return std::string(reinterpret_cast<const char*>(s->getPtr()), s->getSize()); }

// The caller owns the returned stream and has to release it. It is rewound, so reading starts at
// the first byte.
io::IMemStream* streamOf(const std::string& bytes) {
    io::IMemStream* s = new io::MemStream();
    if (!bytes.empty()) s->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    s->seek(io::Begin, 0);
    return s;
}

Block block(uint32_t a, uint32_t b, const std::string& name) {
    Block x;
    x.value1 = a;
    x.value2 = b;
    x.textureName = name;
    return x;
}

TEST(TreeMeshStreamsTest, BlockListsWriteAndReadTheirStoredForm) {
    io::IMemStream* s = new io::MemStream();
    ASSERT_TRUE(io::write(s, std::vector<Block>{}));
    // An empty list is still stored as its four-byte count.
    EXPECT_EQ(bytesOf(s), std::string(4, '\0'));
    s->release();

    s = new io::MemStream();
    ASSERT_TRUE(io::write(s, std::vector<Block>{block(7, 12, "bark")}));
    // Numbers are stored as 32-bit values, low byte first: the count 1, the two values 7 and 12,
    // the name length 4, then the four letters without a terminator, which makes 20 bytes.
    EXPECT_EQ(bytesOf(s), std::string("\1\0\0\0\7\0\0\0\x0C\0\0\0\4\0\0\0bark", 20));
    s->seek(io::Begin, 0);
    std::vector<Block> back;
    ASSERT_TRUE(io::read(s, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].value1, 7u);
    EXPECT_EQ(back[0].value2, 12u);
    EXPECT_EQ(back[0].textureName, "bark");
    s->release();
}

TEST(TreeMeshStreamsTest, ReadingFewerBlocksDestroysTheSurplusAndKeepsReferences) {
    auto* kept = new Counted();
    auto* dropped = new Counted();
    std::vector<Block> list = {block(1, 1, "a"), block(2, 2, "b"), block(3, 3, "c")};
    list[0].texture = kept;
    // Assigning the raw pointer counts nothing, so the block's reference is added by hand; the
    // block releases it when it is destroyed.
    kept->addRef();
    list[2].texture = dropped;
    dropped->addRef();
    io::IMemStream* s = new io::MemStream();
    io::write(s, std::vector<Block>{block(8, 9, "x"), block(10, 11, "yz")});
    s->seek(io::Begin, 0);
    ASSERT_TRUE(io::read(s, list));
    s->release();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].textureName, "yz");
    EXPECT_EQ(list[0].value1, 8u);
    // The stored form has no texture, so reading overwrites the values and name of a block already
    // in the list and leaves its texture pointer as it was.
    EXPECT_EQ(list[0].texture, kept);
    EXPECT_EQ(kept->refCount(), 2);
    // The third block went away when the list shrank from three to two, and its reference went
    // with it.
    EXPECT_EQ(dropped->refCount(), 1);
    list.clear();
    EXPECT_EQ(kept->refCount(), 1);
    kept->release();
    dropped->release();
}

TEST(TreeMeshStreamsTest, BlockAssignmentMovesOneReference) {
    auto* first = new Counted();
    auto* second = new Counted();
    Block a = block(1, 2, "a"), b = block(3, 4, "b");
    a.texture = first;
    b.texture = second;
    first->addRef();
    second->addRef();
    a = b;  // a drops first and holds second too
    EXPECT_EQ(first->refCount(), 1);
    // The three holders are the creator, b and now a.
    EXPECT_EQ(second->refCount(), 3);
    {
        Block c(a);
        EXPECT_EQ(second->refCount(), 4);
        EXPECT_EQ(c.textureName, "b");
    }
    EXPECT_EQ(second->refCount(), 3);
    first->release();
    // Assigning an empty block drops the reference held, so these two lines take the count from 3
    // to 1.
    a = Block();
    b = Block();
    EXPECT_EQ(second->refCount(), 1);
    second->release();
}

TEST(TreeMeshStreamsTest, HostileBlockListsAreRefusedAndLeaveTheListAlone) {
    // The first count cannot fit in the bytes that follow. The next two have one block whose name
    // length, 100000 and then the largest 32-bit value, has no bytes behind it. The fourth has a
    // complete empty block 0, then a block 1 that promises ten letters and brings two. The last
    // stops inside the count itself.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("\xFF\xFF\xFF\xFF", 4), "counts 4294967295 blocks, more than the file holds"},
        {std::string("\1\0\0\0\0\0\0\0\0\0\0\0\xA0\x86\x01\0", 16), "block 0 is cut short"},
        {std::string("\1\0\0\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF", 16), "block 0 is cut short"},
        {std::string(4 + 12 + 8, '\0').replace(0, 1, "\2") + std::string("\x0A\0\0\0ab", 6), "block 1 is cut short"},
        {std::string("\1\0", 2), "ends before its count"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::vector<Block> list = {block(5, 5, "keep")};
        io::IMemStream* s = streamOf(bytes);
        std::string why;
        EXPECT_FALSE(io::read(s, list, &why));
        // Finding the reason at position 0 means the message starts with it; more text may follow.
        EXPECT_EQ(why.rfind(reason, 0), 0u) << why;
        // A failed read must not leave half a list: even where block 0 was read in full, the old
        // entry stays.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].textureName, "keep");
        s->release();
    }
}

TEST(TreeMeshStreamsTest, VertexArraysMoveFieldByField) {
    std::ostringstream channels;
    // The refused read further down reports an error, and this catches the report in a local
    // stream.
    setChannelStream(&channels);
    std::vector<VertexDifNormal2SetTex2D> two(2);
    two[1].position = Vec3(1, 2, 3);
    two[1].diffuse = 0x11223344u;
    two[1].tex1 = Vec2(0.5f, -1);
    io::IMemStream* s = new io::MemStream();
    ASSERT_TRUE(io::writeBytes(s, two));
    const std::string bytes = bytesOf(s);
    // A vertex takes 44 bytes in the stream, so two take 88 after the four-byte count.
    ASSERT_EQ(bytes.size(), 4u + 88u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\2\0\0\0", 4));
    // Skips the count and the first vertex, then 24 bytes into the second one to its diffuse
    // colour, which is stored low byte first.
    EXPECT_EQ(bytes.substr(4 + 44 + 24, 4), "\x44\x33\x22\x11");
    s->seek(io::Begin, 0);
    // Starts longer than the stored array, to show that reading also shrinks the vector.
    std::vector<VertexDifNormal2SetTex2D> five(5);
    ASSERT_TRUE(io::readBytes(s, five));
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[1].position, Vec3(1, 2, 3));
    EXPECT_EQ(five[1].diffuse, 0x11223344u);
    EXPECT_EQ(five[1].tex1, Vec2(0.5f, -1));
    s->release();
    // A count far beyond the bytes: an error, and only what arrived.
    io::IMemStream* hostile = streamOf(std::string("\xFF\xFF\xFF\x7F", 4) + std::string(50, 'x'));
    EXPECT_FALSE(io::readBytes(hostile, five));
    // The 50 bytes after the count hold one whole vertex of 44 bytes; the remaining 6 are not
    // enough for another.
    EXPECT_EQ(five.size(), 1u);
    hostile->release();
    // Pending messages have to go out while the local stream is still set, and the pointer is
    // cleared before that stream is destroyed at the end of the test.
    Debug::flushPending();
    setChannelStream(nullptr);
}

TEST(TreeMeshStreamsTest, NewTreeRendererAndTemplateDefaults) {
    auto* renderer = new TreeRenderer();
    EXPECT_TRUE(renderer->getUseNewBillboardFadeFunc());
    EXPECT_EQ(renderer->getTextureLodBias(), 1.9f);
    EXPECT_EQ(renderer->getBillboardLightScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(renderer->getTime(), 0.0f);
    renderer->release();
    auto* t = new TreeMeshTemplate();
    EXPECT_EQ(t->getShadowAmbient(), Vec3(0, 0, 0));
    t->release();
}

TEST(TreeMeshStreamsTest, FactoriesRefuseAnOuterObjectAndCreateNothing) {
    auto* outer = new Counted();
    using Factory = IBase* (*)(uint32_t, IBase*);
    // Every factory is paired with an interface id that its class answers, so a null result in the
    // loop comes from the outer object or the unknown id.
    const std::pair<Factory, uint32_t> factories[] = {
        {&ParticleSystemTemplate::create, IID_IGeometryTemplate},
        {&SimpleGeomTemplate::create, IID_IGeometryTemplate},
        {&SimpleGeom::create, IID_IGeometry},
        {&SkidMarkTemplate::create, IID_IGeometryTemplate},
        {&TreeMeshTemplate::create, IID_IGeometryTemplate},
        {&TreeRenderer::create, IID_IBase},
    };
    for (const auto& [factory, iid] : factories) {
        EXPECT_EQ(factory(iid, outer), nullptr);
        IBase* made = factory(iid, nullptr);
        // Stops the test here on null, because the release below would go through the pointer.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(factory(0x12345678u, nullptr), nullptr);
        made->release();
    }
    // Still the creator's single reference: the refused calls kept none on the outer object.
    EXPECT_EQ(outer->refCount(), 1);
    outer->release();
}

}  // namespace

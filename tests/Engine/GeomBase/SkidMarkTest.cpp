// Skid marks: the template's settings and ring, the strip's growth rules, the colour packing and
// the 60-byte vertices handed to a vertex block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/GeomBase/SkidMark.h"
#include "Engine/RendMisc/RenderBlocks.h"

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

namespace {

// Drives one template and the marks made from it through a whole life: the ring is set up with
// setNumSkidMarks, a mark is made, begun and continued, and its strip is read back from the vertex
// list or from a vertex block. The list's size and getVertexCount are checked apart, since the
// last pair may be stored without being committed yet. Marks are released inside each test, the
// template in the destructor. Messages go to mChannels, except the constructor's stub note, which
// is caught from stderr.
class SkidMarkTest : public ::testing::Test {
protected:
    SkidMarkTest() {
        setChannelStream(&mChannels);
        testing::internal::CaptureStderr();
        mTemplate = new SkidMarkTemplate();
        mStubs = testing::internal::GetCapturedStderr();
    }
    ~SkidMarkTest() override {
        mTemplate->release();
        Debug::flushPending();
        setChannelStream(nullptr);
    }
    // Returns the messages since the previous call and empties the buffer, so a check never sees
    // an earlier step's text.
    std::string channels() {
        Debug::flushPending();
        std::string text = mChannels.str();
        mChannels.str("");
        return text;
    }
    // Gives null until setNumSkidMarks has made the ring, so each test calls that first.
    SkidMark* make() { return static_cast<SkidMark*>(mTemplate->createGeometry()); }
    // A strip from (0, 0, 0) to (1, 0, 0) with the origin at its first left point.
    static bool begin(SkidMark* m, int material = 0, float intensity = 1.0f) {
        return m->updateDataBegin(Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(1, 0, 0), material, intensity);
    }
    static bool step(SkidMark* m, float z, int material = 0, float intensity = 1.0f) {
        // Only z varies, so the distance between two pairs is simply the difference of their z
        // values.
        return m->updateDataContinous(Vec3(0, 0, 0), Vec3(0, 0, z), Vec3(1, 0, z), material, intensity);
    }

    std::ostringstream mChannels;
    std::string mStubs;
    SkidMarkTemplate* mTemplate = nullptr;
};

TEST_F(SkidMarkTest, NewTemplateDefaultsAndTheRingMustExistFirst) {
    EXPECT_EQ(mStubs, "STUB: needed? {Engine/GeomBase/SkidMark:71}.\n");
    EXPECT_EQ(channels(), "");
    EXPECT_EQ(mTemplate->getPatchSize(), 0.5f);
    EXPECT_EQ(mTemplate->getNumPatches(), 50u);
    EXPECT_TRUE(mTemplate->getShowBump());
    EXPECT_EQ(mTemplate->getBumpIntensity(), 1.0f);
    for (uint32_t m = 0; m < kSkidMaterials; ++m) EXPECT_EQ(mTemplate->getColor(m), Vec3(1, 1, 1));
    EXPECT_EQ(mTemplate->getClassID(), 0xB7F789FCu);
    EXPECT_EQ(mTemplate->createGeometry(), nullptr);
    EXPECT_NE(channels().find("no skid mark can be made"), std::string::npos);
    // Index 32 is one past the last material: the call is reported and stores nothing.
    mTemplate->setColor(32, Vec3(0, 0, 0));
    mTemplate->setIntensityClamp(40, 0.0f);
    EXPECT_NE(channels().find("material 32 is outside 0 to 31"), std::string::npos);
    EXPECT_EQ(mTemplate->getIntensityClamp(31), 1.0f);
}

TEST_F(SkidMarkTest, ContinuationsReplaceOrCommitByDistance) {
    mTemplate->setNumSkidMarks(1);
    SkidMark* m = make();
    EXPECT_EQ(m->getFadeAlpha(), 1.0f);
    EXPECT_FALSE(step(m, 1.0f));  // not begun
    ASSERT_TRUE(begin(m));
    EXPECT_TRUE(step(m, 0.05f));
    EXPECT_EQ(m->getVertexCount(), 2u);
    EXPECT_EQ(m->getVertices()->size(), 2u);
    // The pair at z = 0.3 is closer than the patch size of 0.5, so it is stored but not counted:
    // four vertices in the list, two committed.
    EXPECT_TRUE(step(m, 0.3f));
    EXPECT_EQ(m->getVertexCount(), 2u);
    EXPECT_EQ(m->getVertices()->size(), 4u);
    // Distance is measured from the committed pair at z = 0, not from the provisional one at 0.3:
    // 0.6 exceeds 0.5 and commits, while 0.3 would not.
    EXPECT_TRUE(step(m, 0.6f));
    EXPECT_EQ(m->getVertexCount(), 4u);
    // Intensity 0 always commits.
    EXPECT_TRUE(step(m, 0.7f, 0, 0.0f));
    EXPECT_EQ(m->getVertexCount(), 6u);
    EXPECT_FALSE(step(m, 2.0f, 32));
    m->release();
}

TEST_F(SkidMarkTest, StripStopsAtTheNumberOfPatches) {
    mTemplate->setNumSkidMarks(1);
    SkidMark* m = make();
    begin(m);
    int accepted = 0;
    for (int i = 1; i <= 60; ++i) accepted += step(m, float(i)) ? 1 : 0;
    // 50 patches need 51 pairs, the one from begin included, which makes 102 vertices. Steps of
    // 1.0 all exceed the patch size, so each one commits until the last ten are refused.
    EXPECT_EQ(accepted, 50);
    EXPECT_EQ(m->getVertices()->size(), 102u);
    EXPECT_EQ(m->getVertexCount(), 102u);
    m->release();
}

TEST_F(SkidMarkTest, ColourPackingClampsTheIntensity) {
    EXPECT_EQ(packSkidColor(2.0f, 1.0f, Vec3(1, 0.5f, 0)) >> 24, 255u);
    // The smaller of the first two arguments is scaled by 255 and cut off, not rounded: 0.5 gives
    // 127.5 and so 127.
    EXPECT_EQ(packSkidColor(2.0f, 0.5f, Vec3(1, 1, 1)) >> 24, 127u);
    EXPECT_EQ(packSkidColor(1.0f, 1.0f, Vec3(1, 0.5f, 0)), 0xFFFF7F00u);
    // Only the low byte of each product counts; what is beyond int gives 0.
    EXPECT_EQ(packSkidColor(1.0f, 1.0f, Vec3(2, 0, 0)) & 0x00FF0000u, 0x00FE0000u);
    EXPECT_EQ(packSkidColor(1e30f, 1e30f, Vec3(0, 0, 0)), 0u);
}

TEST_F(SkidMarkTest, MaterialChangeInsertsAPairWithTheOldColumns) {
    mTemplate->setNumSkidMarks(1);
    SkidMark* m = make();
    begin(m, 0);
    EXPECT_TRUE(step(m, 0.6f, 0));
    EXPECT_EQ(m->getVertexCount(), 4u);
    EXPECT_TRUE(step(m, 1.2f, 3));
    // One step adds four vertices: a pair that ends the old material and a pair that starts the
    // new one.
    EXPECT_EQ(m->getVertexCount(), 8u);
    const SkidVertexList& v = *m->getVertices();
    EXPECT_EQ(v[4].u, 0.0f);
    // Each material owns a column 1/32 wide. Without the extra pair, u would run from column 0 to
    // column 3 within one patch and show the columns between them.
    EXPECT_EQ(v[5].u, 0.03125f);
    EXPECT_EQ(v[6].u, 3 * 0.03125f);
    EXPECT_EQ(v[4].position, v[6].position);
    m->release();
}

TEST_F(SkidMarkTest, ExtraWidthWidensTheFirstPairAndEachContinuation) {
    mTemplate->setNumSkidMarks(1);
    mTemplate->setMaterialSkidMarkExtraWidth(2, 0.1f);
    SkidMark* m = make();
    begin(m, 2);
    // Refers to the list itself, not to its elements, so the reads below stay valid while the
    // strip grows.
    const SkidVertexList& v = *m->getVertices();
    // The extra width of 0.1 is added on both sides: 1 + 2 * 0.1 = 1.2.
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 1.2f);
    EXPECT_FLOAT_EQ(v[0].position.y, 0.03f);
    EXPECT_TRUE(step(m, 0.6f, 2));
    EXPECT_FLOAT_EQ(v[1].position.x - v[0].position.x, 1.4f);
    EXPECT_TRUE(step(m, 0.8f, 2));  // uncommitted: the first pair is pushed apart again
    EXPECT_FLOAT_EQ(v[3].position.x - v[2].position.x, 1.2f);
    // The left vertex's basis: the tangent towards the next left vertex, the normal S x T.
    EXPECT_NEAR(v[0].tangent.z, 0.6f / std::sqrt(0.01f + 0.36f), 1e-5f);
    // S runs along +x and T mostly along +z, and x cross z is -y, so the normal points down.
    EXPECT_NEAR(v[0].normal.y, -1.0f, 1e-5f);
    m->release();
}

TEST_F(SkidMarkTest, RingReusesTheOldestListAndDetachesItsMark) {
    mTemplate->setNumSkidMarks(3);
    SkidMark* first = make();
    SkidMark* second = make();
    SkidMark* third = make();
    begin(first);
    step(first, 0.6f);
    const SkidVertexList* firstList = first->getVertices();
    SkidMark* fourth = make();
    // With three lists in the ring, the fourth mark takes over the first one's list, emptied. The
    // first mark must lose its pointer, or two marks would write into one strip.
    EXPECT_EQ(fourth->getVertices(), firstList);
    EXPECT_TRUE(fourth->getVertices()->empty());
    EXPECT_EQ(first->getVertexCount(), 0u);
    EXPECT_EQ(first->getVertices(), nullptr);
    EXPECT_FALSE(begin(first));
    EXPECT_FALSE(step(first, 1.0f));
    first->fillDynamicVertexBlock();
    // A detached mark stays registered with the template until it is released.
    EXPECT_EQ(mTemplate->skidMarks().size(), 4u);
    for (SkidMark* m : {first, second, third, fourth}) m->release();
    EXPECT_TRUE(mTemplate->skidMarks().empty());
    // Only the fixture's own reference is left, so no mark has kept one.
    EXPECT_EQ(mTemplate->refCount(), 1);
}

TEST_F(SkidMarkTest, VerticesReachTheBlockFieldByField) {
    mTemplate->setNumSkidMarks(1);
    SkidMark* m = make();
    begin(m);
    // Drops what was reported so far, so the next check covers the fill alone.
    channels();
    m->fillDynamicVertexBlock();  // no block: nothing happens
    EXPECT_EQ(channels(), "");
    auto* block = new rend::MemVertexBlock();
    ASSERT_TRUE(block->create(0, 1, 10));  // 120 bytes: two skid vertices
    mTemplate->setDynamicVertexBlock(block);
    m->fillDynamicVertexBlock();
    EXPECT_EQ(channels(), "");
    const auto* bytes = static_cast<const unsigned char*>(block->getData());
    auto floatAt = [&](size_t offset) {
        float f;
        std::memcpy(&f, bytes + offset, 4);
        return f;
    };
    // A vertex is 60 bytes, so the second starts at offset 60. Within it the position takes bytes
    // 0 to 11, the colour 12 to 15 and u starts at 16.
    EXPECT_EQ(floatAt(60), 1.0f);           // second vertex, position x
    EXPECT_FLOAT_EQ(floatAt(64), 0.03f);    // y
    EXPECT_EQ(bytes[60 + 12 + 3], 0xFF);    // colour's top byte
    EXPECT_EQ(floatAt(60 + 16), 0.03125f);  // u
    step(m, 0.6f);
    // The step at 0.6 committed a second pair, so 4 * 60 = 240 bytes are needed and the block has
    // 120.
    m->fillDynamicVertexBlock();  // four vertices do not fit
    EXPECT_NE(channels().find("Failed to lock dynamic skidmark vertex block."), std::string::npos);
    m->release();
    block->release();
}

}  // namespace

// The render-state stack: defaults and their order, the immediate mirror, push, pop and the
// restore list, the refused overflow, the state texts and the packed colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "../Io/AssertCapture.h"
#include "Engine/Rend/States.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;
using korrin_test::AssertCapture;

namespace {

// Checks the render-state stack through static members, since States keeps its data class-wide:
// the levels in m_stack, the immediate mirror m_curStack, the restore list and the pixel shader
// constants. The fixture runs init before a case and pops what is left after it, so a case starts
// from one level holding the defaults. Plain setters write to the top level and list the state as
// dirty there; pop hands that list to the restore list. The IM setters work on the mirror instead
// and answer whether a value changed. The last two tests cover state texts and packed colours and
// need no fixture.
std::vector<uint32_t> dirtyList(const States::Stack& level) {
    return std::vector<uint32_t>(level.m_dirtyStateList, level.m_dirtyStateList + level.m_numDirtyStates);
}

// The order in which the defaults are set, state by state.
std::vector<uint32_t> defaultOrder() {
    // The comparison is on the whole vector, so order and count both matter. The parts add up to
    // 25 + 16 + 7 + 8 + 3 + 40 + 6 = 105 entries, and no number occurs twice.
    std::vector<uint32_t> order = {19, 20, 7,  8,  10, 9,  4,  5,  6,  12, 14, 13, 11,
                                   15, 16, 17, 18, 24, 25, 31, 32, 33, 29, 26, 28};
    for (uint32_t i = 52; i <= 67; ++i) order.push_back(i);
    for (uint32_t s : {37u, 39u, 38u, 40u, 41u, 42u, 43u}) order.push_back(s);
    for (uint32_t i = 44; i <= 51; ++i) order.push_back(i);
    for (uint32_t s : {21u, 22u, 23u}) order.push_back(s);
    // The stage is the outer loop: s = 1 gives 74, 78, 70, 82 and so on before stage 2 starts.
    // Swapping the loops would yield the same numbers in an order that no longer matches.
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t base : {73u, 77u, 69u, 81u, 89u, 85u, 97u, 93u, 109u, 101u}) order.push_back(base + s);
    for (uint32_t s : {68u, 0u, 1u, 35u, 36u, 126u}) order.push_back(s);
    return order;
}

class StatesTest : public ::testing::Test {
protected:
    // init pushes the bottom level itself, so a case begins at depth 1, and one that needs an
    // empty stack has to pop that level first.
    void SetUp() override { States::init(); }
    // Looping on the depth works for any number of levels a case leaves behind, none included.
    void TearDown() override {
        while (States::m_stackDepth > 0) States::pop();
    }
};

TEST_F(StatesTest, InitPushesTheDefaultsInTheirOrder) {
    EXPECT_EQ(States::m_stackDepth, 1);
    // A fatal check, because everything below reads through this pointer.
    ASSERT_EQ(States::m_topStack, &States::m_stack[0]);
    const States::Stack& top = *States::m_topStack;
    EXPECT_EQ(dirtyList(top), defaultOrder());
    EXPECT_EQ(top.m_worldMatrix, Mat4::getIdentity());
    EXPECT_EQ(top.m_ambient, Color32(51, 51, 51, 255));
    EXPECT_EQ(top.m_fogColor, Color32(255, 255, 255, 0));
    EXPECT_EQ(top.m_materialComponent, 3u);  // the last of the four material sources
    EXPECT_EQ(top.m_materialSource, 0u);
    EXPECT_EQ(top.m_colorOp[0], 256u);
    EXPECT_EQ(top.m_colorOp[2], 1u);
    EXPECT_EQ(top.m_alphaArg2[3], 4u);
    EXPECT_EQ(top.m_textureCoord[3], 3u);
    EXPECT_EQ(top.m_lights[5].direction[1], -1.0f);
    EXPECT_EQ(top.m_lights[5].range, 1000.0f);
    EXPECT_EQ(top.m_colorWrite, 0x1Eu);
    EXPECT_FLOAT_EQ(top.m_pointSpriteSizeMax, 64.0f);
    EXPECT_FLOAT_EQ(top.m_material.power, 20.0f);
    EXPECT_EQ(top.m_material.colors[3][0], 0.0f);
    // The constants belong to the class and not to a level, so push and pop have no copy of them
    // to switch.
    for (float c : States::m_pixelShaderConstants) EXPECT_EQ(c, 1.0f);
    // The defaults are listed as dirty on the level itself; the restore list is filled by pop, and
    // none has run yet.
    EXPECT_EQ(States::m_numRestoreStates, 0u);
}

TEST_F(StatesTest, DefaultProjectionIsThePerspectiveOfThirtyDegrees) {
    const Mat4& p = States::m_topStack->m_projectionMatrix;
    // Pi / 6 is half the opening angle, so this is the cotangent of 30 degrees, about 1.732, the
    // vertical scale. The horizontal scale is 0.75 of it, about 1.299.
    const float c = std::cos(float(M_PI) / 6) / std::sin(float(M_PI) / 6);
    // This is far / (far - near) with 2000 and 0.1. Depth 0.1 then maps to 0.1q - 0.1q = 0, and
    // depth 2000 to (2000 - 0.1)q / 2000 = 1 after the division by w.
    const float q = 2000.0f / (2000.0f - 0.1f);
    const float expected[16] = {0.75f * c, 0, 0, 0, 0, c, 0, 0, 0, 0, q, 1, 0, 0, -0.1f * q, 0};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(p[i], expected[i]) << i;
    EXPECT_NEAR(c, 1.7320508f, 1e-6f);
}

TEST_F(StatesTest, ImmediateSettersAnswerWhetherTheValueChanged) {
    EXPECT_FALSE(States::setAlphaBlendEnableIM(false));  // the default already set it
    EXPECT_TRUE(States::setAlphaBlendEnableIM(true));
    EXPECT_FALSE(States::setAlphaBlendEnableIM(true));

    EXPECT_TRUE(States::setTextureAddressModeIM(0, 1, 1, 2));
    EXPECT_EQ(States::m_curStack.m_addressModes[0][2], 2u);
    // Nothing but the last value differs from the call before, 2 against 1, so a setter that
    // compared just the first two would wrongly answer false here.
    EXPECT_TRUE(States::setTextureAddressModeIM(0, 1, 1, 1));
    EXPECT_EQ(States::m_curStack.m_addressModes[0][2], 1u);
    EXPECT_FALSE(States::setTextureAddressModeIM(0, 1, 1, 1));

    // The pair (2, 1) is already in the mirror from the defaults; changing the second half alone
    // is enough to count as a change.
    EXPECT_FALSE(States::setBlendModeIM(2, 1));
    EXPECT_TRUE(States::setBlendModeIM(2, 5));
    EXPECT_FALSE(States::setFogStartIM(0.0f));
    EXPECT_TRUE(States::setFogStartIM(0.5f));

    // The mirrors that keep nothing.
    EXPECT_TRUE(States::setWorldMatrixIM(Mat4::getIdentity()));
    EXPECT_TRUE(States::setTextureIM(0, nullptr));
    EXPECT_FALSE(States::setPixelShaderIM(nullptr));
    // The answer is no comparison: the mirror's depth function still holds the fill pattern, as
    // the next test shows, so 0x20 differs from it and yet the call says false.
    EXPECT_FALSE(States::setDepthFuncIM(0x20));
}

TEST_F(StatesTest, InitFillsTheMirrorSoEveryFirstImmediateSetCounts) {
    // Values no immediate setter keeps still hold the fill pattern after the defaults.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&States::m_curStack.m_blendColor);
    // The fill is done per byte, which is why the 32-bit value below reads as the same byte four
    // times.
    for (size_t i = 0; i < sizeof(Color32); ++i) EXPECT_EQ(bytes[i], 0xDE);
    EXPECT_EQ(States::m_curStack.m_depthFunc, 0xDEDEDEDEu);
    EXPECT_EQ(States::m_curStack.m_stencilTestValue, 0u);  // set by the defaults
    // Plants 0 in the mirror by hand. Unless init fills the mirror again, the set to 0 below would
    // find its value already there and answer false.
    States::m_curStack.m_shadeMode = 0;
    States::init();
    EXPECT_TRUE(States::setShadeModeIM(0));  // the fill came back: 0 counts as a change again
}

TEST_F(StatesTest, PopPutsTheLevelsStatesInTheRestoreListOnce) {
    States::push();
    EXPECT_EQ(States::m_stackDepth, 2);
    // A new level starts with an empty list, so its pop passes on what was changed on that level
    // and not the 105 defaults below it.
    EXPECT_EQ(States::m_topStack->m_numDirtyStates, 0u);
    States::setFogStart(5.0f);
    States::setFogStart(6.0f);  // listed once on the level
    EXPECT_EQ(dirtyList(*States::m_topStack), std::vector<uint32_t>{SFogStart});
    EXPECT_FLOAT_EQ(States::m_topStack->m_fogStart, 6.0f);
    States::pop();
    EXPECT_EQ(States::m_stackDepth, 1);
    EXPECT_EQ(States::m_topStack, &States::m_stack[0]);
    ASSERT_EQ(States::m_numRestoreStates, 1u);
    EXPECT_EQ(States::m_restoreStatesList[0], uint32_t(SFogStart));
    EXPECT_TRUE(States::m_restoreStates[SFogStart]);

    States::push();
    States::setFogStart(7.0f);
    EXPECT_FALSE(States::m_restoreStates[SFogStart]);  // the setter clears the wait
    States::pop();
    // The setter clears the flag but leaves the old list entry, so the second pop sees no wait and
    // appends again. SFogStart now stands at 0 and 1: code that walks the list has to expect
    // duplicates, and m_restoreStates tells whether a state is still waiting.
    EXPECT_EQ(States::m_numRestoreStates, 2u);
    EXPECT_EQ(States::m_restoreStatesList[1], uint32_t(SFogStart));
}

TEST_F(StatesTest, SixteenthPushIsReportedAndRefusedAndTheStackStaysUsable) {
    AssertCapture reports;
    // Counting starts at 1 because init has already pushed one level, so 14 pushes fill the stack
    // to 15.
    for (int i = 1; i < States::MaxStackDepth; ++i) States::push();
    EXPECT_EQ(States::m_stackDepth, 15);
    States::Stack* top = States::m_topStack;
    States::push();
    EXPECT_EQ(reports.expressions(), "15 > m_stackDepth|State stack overflow;");
    EXPECT_EQ(States::m_stackDepth, 15);
    EXPECT_EQ(States::m_topStack, top);
    // The refused push left the top where it was, so the setter has to land on the fifteenth
    // level.
    States::setCullMode(2);
    EXPECT_EQ(top->m_cullMode, 2u);
    for (int i = 0; i < 15; ++i) States::pop();
    EXPECT_EQ(States::m_stackDepth, 0);
    EXPECT_EQ(States::m_topStack, nullptr);
    States::pop();  // below the bottom: reported, nothing changes
    EXPECT_EQ(States::m_stackDepth, 0);
    States::setFogEnd(3.0f);  // no level to keep it: still no crash
    // Pushing from empty takes the bottom slot again, and TearDown pops it.
    States::push();
    EXPECT_EQ(States::m_topStack, &States::m_stack[0]);
}

TEST_F(StatesTest, InvalidStateNumbersAndIndexesMarkNothing) {
    AssertCapture reports;
    const uint32_t before = States::m_topStack->m_numDirtyStates;
    // One bad call of each kind: a number beyond the states, a fifth texture stage where 0 to 3
    // exist, and a ninth light where 0 to 7 exist.
    States::setDirty(200);
    States::setTexture(4, nullptr);
    States::setLight(8, Light::makeDefault());
    EXPECT_EQ(States::m_topStack->m_numDirtyStates, before);
    const auto& r = reports.get();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].expression, "state < NumStates");
    EXPECT_EQ(r[0].message, "Setting invalid state Unknown State 200");
}

TEST_F(StatesTest, PixelShaderConstantsPastTheEighthAreRefused) {
    AssertCapture reports;
    const float four[8] = {2, 3, 4, 5, 6, 7, 8, 9};
    // Constants 6 and 7 are floats 24 to 31, the very end of the array, so this is the last range
    // that fits.
    States::setPixelShaderConstant(6, four, 2);
    EXPECT_EQ(States::m_pixelShaderConstants[24], 2.0f);
    EXPECT_EQ(States::m_pixelShaderConstants[31], 9.0f);
    // 7 + 2 = 9 passes the eighth constant, and the whole copy is dropped, even the part that
    // would fit: float 28 keeps 6 from the call above instead of becoming 2.
    States::setPixelShaderConstant(7, four, 2);
    // A start beyond the end is reported even with a count of zero, when nothing would be copied.
    States::setPixelShaderConstant(9, four, 0);
    EXPECT_EQ(reports.get().size(), 2u);
    EXPECT_EQ(States::m_pixelShaderConstants[28], 6.0f);  // unchanged by the refused copy
    const uint32_t words[4] = {};
    States::setPixelShaderConstantU32(0, words, 1);
    EXPECT_EQ(reports.output(), "\nSTREAM_ERROR: setPixelShaderConstantU32 is not supported on PC");
}

TEST(StateText, NamesAndUnknownStates) {
    // A text is no test of validity: 36, 38 and 53 are in the default order above, yet print as
    // unknown. In the run from 52 the first number has the name and 53 has none, while a texture
    // stage has its own, as 72 shows.
    const struct {
        uint32_t state;
        const char* text;
    } cases[] = {{0, "SVertexShader"},      {36, "Unknown State 36"}, {38, "Unknown State 38"},
                 {39, "SFogEnable"},        {52, "SLight"},           {53, "Unknown State 53"},
                 {60, "SLightEnable"},      {72, "STexture3"},        {127, "SLineAntialiasingEnable"},
                 {200, "Unknown State 200"}};
    for (const auto& c : cases) {
        std::ostringstream out;
        out << State(c.state);
        EXPECT_EQ(out.str(), c.text) << c.state;
    }
}

TEST(Color32Test, ByteOrderAndConversions) {
    Color32 c(51, 102, 153, 255);
    unsigned char bytes[4];
    // Reading the raw bytes pins the memory layout. In the 32-bit value alpha is the top byte,
    // then red, green and blue, which on a little-endian machine puts blue first.
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 153);  // blue first in memory
    EXPECT_EQ(bytes[2], 51);
    EXPECT_EQ(c.getValue(), 0xFF336699u);
    const Vec3& v = c.getVec3();
    EXPECT_FLOAT_EQ(v.x, 0.2f);
    EXPECT_FLOAT_EQ(v.y, 0.4f);
    EXPECT_FLOAT_EQ(v.z, 0.6f);
    EXPECT_EQ(Color32(Vec3(0.2f, 0.2f, 0.2f)), Color32(51, 51, 51, 255));
    // 0.999 * 255 is 254.7, which rounding would turn into 255.
    EXPECT_EQ(Color32(Vec3(1.0f, 0.999f, 0.0f), 7), Color32(255, 254, 0, 7));  // truncated
    EXPECT_EQ(Color32::fromValue(0x80112233u), Color32(0x11, 0x22, 0x33, 0x80));
}

}  // namespace

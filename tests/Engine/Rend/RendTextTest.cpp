// Renderer values as text in both namespaces, and the shader-parameter operations without and
// with a shader manager.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Rend/RendText.h"

using namespace vosk::zarn;
using namespace vosk::zarn::rend;

namespace {

// The operator is called by its qualified name because rend and console each have their own
// version for the same types, and the tests need to choose between them.
template <class T>
std::string writeRend(T value) {
    std::ostringstream out;
    rend::operator<<(out, value);
    return out.str();
}

template <class T>
std::string writeConsole(T value) {
    std::ostringstream out;
    console::operator<<(out, value);
    return out.str();
}

// The start value shows what the reader does with text it does not know: if it comes back
// unchanged, the reader left its target alone.
template <class T>
T readRend(const std::string& text, T start) {
    std::istringstream in(text);
    rend::operator>>(in, start);
    return start;
}

TEST(RendText, MultiSampleModes) {
    EXPECT_EQ(writeRend(MultiSampleMode(4096)), "MSMPrefilter_XRGB_1555");
    EXPECT_EQ(readRend("MSMPrefilter_XRGB_1555", MultiSampleMode(1)), 4096u);
    // Each named mode is a single bit, so 3, with two bits set, has no name, and neither has 0.
    // Both write empty text.
    EXPECT_EQ(writeRend(MultiSampleMode(3)), "");
    EXPECT_EQ(writeRend(MultiSampleMode(0)), "");
    EXPECT_EQ(readRend("MSMNone", MultiSampleMode(2)), 1u);
    // Names are case-sensitive. Unknown text does not keep the start value here but gives 65536,
    // one bit above the highest named mode.
    EXPECT_EQ(readRend("msmnone", MultiSampleMode(2)), 65536u);
    // Sends all 16 single-bit modes out and back. Starting from 0 makes sure the value really came
    // from the text.
    for (uint32_t bit = 1; bit <= 32768; bit <<= 1)
        EXPECT_EQ(readRend(writeRend(MultiSampleMode(bit)), MultiSampleMode(0)), bit);
    EXPECT_EQ(writeConsole(MultiSampleMode(32768)), "MSMPrefilter_ARGB_8888");
}

TEST(RendText, DeviceBehaviourModes) {
    // These modes are plain numbers and not bits, so 3 has a name of its own.
    EXPECT_EQ(readRend("DBMPureDevice", DeviceBehaviourMode(1)), 3u);
    // Unlike the multisample reader, this one keeps the old value when the word is unknown or the
    // text is empty.
    EXPECT_EQ(readRend("DBMSomethingElse", DeviceBehaviourMode(2)), 2u);
    EXPECT_EQ(readRend("", DeviceBehaviourMode(4)), 4u);
    EXPECT_EQ(writeRend(DeviceBehaviourMode(4)), "DBMSoftwareVertexProcessing");
    EXPECT_EQ(writeRend(DeviceBehaviourMode(5)), "");
    EXPECT_EQ(writeConsole(DeviceBehaviourMode(1)), "DBMHardwareVertexProcessing");
}

TEST(RendText, TextureFormats) {
    const struct {
        const char* text;
        uint32_t value;
    } reads[] = {{"RGB 565", 6}, {"DXT3", 14},   {"ARGB 8888", 2}, {"Pal 8", 10},
                 {"RGB", 1},     {"RGB 999", 1}, {"Nothing", 1},   {"dxt3", 1}};
    // The start value 9 is not expected in any row, so each result must come from the reader. Text
    // that matches no format gives 1, as "RGB 999", "Nothing" and the lower-case "dxt3" show.
    for (const auto& r : reads) EXPECT_EQ(readRend(r.text, TextureFormat(9)), r.value) << r.text;
    // A format name may have one or two words. The first read must take exactly "Alpha 8" and
    // leave "DXT5" for the second.
    std::istringstream rest("Alpha 8 DXT5");
    TextureFormat a{}, b{};
    rest >> a >> b;
    EXPECT_EQ(a, 8u);
    EXPECT_EQ(b, 16u);
    // 11 is a gap inside the range 1 to 16, while 0 and 17 lie just outside it. All three write
    // the same fallback text.
    EXPECT_EQ(writeRend(TextureFormat(11)), "Unknown format");
    EXPECT_EQ(writeRend(TextureFormat(0)), "Unknown format");
    EXPECT_EQ(writeRend(TextureFormat(17)), "Unknown format");
    for (uint32_t f = 1; f <= 16; ++f)
        if (f != 11) {
            EXPECT_EQ(readRend(writeRend(TextureFormat(f)), TextureFormat(0)), f);
        }
    EXPECT_EQ(writeConsole(TextureFormat(6)), "RGB 565");
}

// A texture manager that knows one texture by name, for the paths a drawing renderer would take.
class OneTextureManager : public ITextureManager {
public:
    // The manager lives on the test's stack, so the counting calls return a constant and release
    // never deletes it.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    ITexture* findTexture(const std::string& name) override { return name == "grass" ? texture : nullptr; }
    // Null gets a name of its own, which reveals whether a writer asked the manager or answered by
    // itself. For a foreign pointer the name is left untouched and false is returned.
    bool getTextureName(ITexture* t, std::string& name) override {
        if (t == nullptr) {
            name = "none-by-manager";
            return true;
        }
        if (t != texture) return false;
        name = "grass";
        return true;
    }
    // The manager's own address serves as a unique non-null texture pointer. It is only compared
    // here, never dereferenced.
    ITexture* texture = reinterpret_cast<ITexture*>(this);
};

TEST(RendText, TexturesDifferBetweenTheNamespaces) {
    // The manager is a global pointer, so the test stops at once if another one is already
    // installed.
    ASSERT_EQ(textureManager, nullptr);
    EXPECT_EQ(writeRend<ITexture*>(nullptr), "Null Texture");
    EXPECT_EQ(writeConsole<ITexture*>(nullptr), "Unknown Texture");
    // A non-null start value proves that the reader stores null when there is no manager to look
    // the name up.
    ITexture* read = reinterpret_cast<ITexture*>(1);
    std::istringstream("grass") >> read;
    EXPECT_EQ(read, nullptr);

    OneTextureManager manager;
    textureManager = &manager;
    // The rend writer handles null itself even with a manager present, while the console writer
    // passes null on to the manager.
    EXPECT_EQ(writeRend<ITexture*>(nullptr), "Null Texture");
    EXPECT_EQ(writeConsole<ITexture*>(nullptr), "none-by-manager");
    EXPECT_EQ(writeRend(manager.texture), "grass");
    EXPECT_EQ(writeConsole(manager.texture), "grass");
    // The address of a local variable stands for a texture the manager does not know, which makes
    // its name lookup return false.
    EXPECT_EQ(writeRend(reinterpret_cast<ITexture*>(&read)), "Unknown Texture");
    EXPECT_EQ(readRend<ITexture*>("grass", nullptr), manager.texture);
    // An unknown name replaces a valid pointer with null and does not keep the old texture.
    EXPECT_EQ(readRend<ITexture*>("sand", manager.texture), nullptr);
    // The manager is about to leave scope, so the global must be cleared or later users would
    // follow a dangling pointer.
    textureManager = nullptr;
}

TEST(RendText, ScaleFilterIsMadeByItsClassName) {
    IScaleFilter* filter = reinterpret_cast<IScaleFilter*>(1);
    std::istringstream("AverageMipmap") >> filter;
    EXPECT_EQ(filter, nullptr);  // no scale filter class exists
    uint32_t cid = 0;
    // The text read above is only the last part of the class name. Asking for the full name
    // confirms that no such class is registered.
    EXPECT_FALSE(classManager->getClassID("vosk.zarn.rend.ScaleFilter.AverageMipmap", cid));
    // A null filter writes nothing at all, unlike a null texture, which has a text of its own.
    EXPECT_EQ(writeRend<IScaleFilter*>(nullptr), "");
}

// Keeps each kind of parameter in its own map, keyed by handle. Only "glow" has a real handle, 7,
// and other names get 0. Reading a handle that was never set inserts a zero value and returns it.
class RecordingShaderManager : public IShaderManager {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getParameterHandle(const std::string& name) override { return name == "glow" ? 7 : 0; }
    void setTextureParam(uint32_t h, ITexture* t) override { textures[h] = t; }
    ITexture* getTextureParam(uint32_t h) override { return textures[h]; }
    void setFloatParam(uint32_t h, float v) override { floats[h] = v; }
    float getFloatParam(uint32_t h) override { return floats[h]; }
    void setIntegerParam(uint32_t h, int v) override { ints[h] = v; }
    int getIntegerParam(uint32_t h) override { return ints[h]; }
    void setVectorParam(uint32_t h, const Vec4& v) override { vectors[h] = v; }
    Vec4 getVectorParam(uint32_t h) override { return vectors[h]; }
    std::map<uint32_t, ITexture*> textures;
    std::map<uint32_t, float> floats;
    std::map<uint32_t, int> ints;
    std::map<uint32_t, Vec4> vectors;
};

TEST(ShaderParams, ZeroValuesWithoutAManagerAndHandlesWithOne) {
    ASSERT_EQ(shaderManager, nullptr);
    // Without a manager the setters must be harmless and drop their values, so the getters below
    // still return zero or null.
    shaderManager_setFloatParam("glow", 2.5f);
    shaderManager_setTextureParam("glow", reinterpret_cast<ITexture*>(8));
    shaderManager_setIntegerParam("glow", 3);
    shaderManager_setVectorParam("glow", Vec4(1, 2, 3, 4));
    EXPECT_EQ(shaderManager_getFloatParam("glow"), 0.0f);
    EXPECT_EQ(shaderManager_getIntegerParam("glow"), 0);
    EXPECT_EQ(shaderManager_getTextureParam("glow"), nullptr);
    const Vec4 zero = shaderManager_getVectorParam("glow");
    EXPECT_EQ(zero.x + zero.y + zero.z + zero.w, 0.0f);

    RecordingShaderManager manager;
    shaderManager = &manager;
    shaderManager_setFloatParam("glow", 2.5f);
    shaderManager_setIntegerParam("glow", 3);
    shaderManager_setVectorParam("glow", Vec4(1, 2, 3, 4));
    // Looks into the map directly, which shows that the name was turned into handle 7 before the
    // value was stored.
    EXPECT_EQ(manager.floats[7], 2.5f);
    EXPECT_EQ(shaderManager_getFloatParam("glow"), 2.5f);
    EXPECT_EQ(shaderManager_getIntegerParam("glow"), 3);
    EXPECT_EQ(shaderManager_getVectorParam("glow").w, 4.0f);
    // A name without a handle reads as zero and does not pick up the value stored for "glow".
    EXPECT_EQ(shaderManager_getFloatParam("other"), 0.0f);
    // Cleared for the same reason as the texture manager: the object it points to ends with this
    // test.
    shaderManager = nullptr;
}

}  // namespace

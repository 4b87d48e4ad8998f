#pragma once
// The render states: 128 numbered states set on a stack of at most 15 levels, and a mirror of the
// values last applied immediately so that an immediate setter can tell a real change. The server
// draws nothing: no state reaches a device, but the stack, the dirty bookkeeping and the mirror
// work in full for the menu layer's paint step.
#include <cstdint>
#include <ostream>
#include <string>

#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::rend {

class IVertexShader;
class IPixelShader;
class ITexture;
class ITexturePalette;

using AlphaFunc = uint32_t;
using BlendMode = uint32_t;
using BlendOp = uint32_t;
// Blend factors.
inline constexpr BlendMode BMZero = 1, BMOne = 2, BMSourceColor = 4, BMInvSourceColor = 8, BMSourceAlpha = 16,
                           BMInvSourceAlpha = 32, BMDestColor = 64, BMInvDestColor = 128, BMDestAlpha = 256,
                           BMInvDestAlpha = 512, BMSourceAlphaSaturate = 1024;
// A blend factor's script name, "BMZero" to "BMSourceAlphaSaturate"; the empty text for a value that
// is no single factor.
const char* getBlendModeName(BlendMode mode);
// The factor named `word`, letter case ignored, the names tried in the order of their values; false,
// `mode` untouched, for any other word.
bool findBlendMode(const std::string& word, BlendMode& mode);
using DepthBufferMode = uint32_t;
using DepthStencilFunc = uint32_t;
using StencilOperation = uint32_t;
using CullMode = uint32_t;
using FillMode = uint32_t;
using ShadeMode = uint32_t;
using MaterialComponent = uint32_t;
using MaterialSource = uint32_t;
using FogMode = uint32_t;
using TextureCombineOperation = uint32_t;
using TextureTransformMode = uint32_t;
using TextureCoordinateAddressMode = uint32_t;

// A packed colour: in memory blue, green, red, alpha (0xAARRGGBB as one 32-bit value).
struct Color32 {
    uint8_t b = 0, g = 0, r = 0, a = 0;

    Color32() = default;
    Color32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : b(blue), g(green), r(red), a(alpha) {}
    // Each channel is the component times 255, truncated: red from x, green from y, blue from z.
    explicit Color32(const Vec3& rgb, uint8_t alpha = 255);
    static Color32 fromValue(uint32_t argb);

    uint32_t getValue() const { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    // (red, green, blue) / 255 in one shared vector that the next call overwrites.
    const Vec3& getVec3() const;
    bool operator==(const Color32& o) const { return getValue() == o.getValue(); }
};

// Ambient, diffuse, specular and emissive colours (RGBA each), then the specular power.
struct LightingMaterial {
    float colors[4][4];
    float power;
};

struct Light {
    uint32_t kind;
    float position[3];
    float direction[3];
    float colors[3][3];
    float range;
    float further[6];

    static Light makeDefault();
};

enum State : uint32_t {
    SVertexShader = 0,
    SPixelShader = 1,
    SVertexShaderConstant = 2,
    SPixelShaderConstant = 3,
    SBlendMode = 4,
    SBlendOp = 5,
    SBlendColor = 6,
    SAlphaBlendEnable = 7,
    SAlphaTestEnable = 8,
    SAlphaTestRef = 9,
    SAlphaTestFunc = 10,
    SDepthBufferMode = 11,
    SDepthWriteEnable = 12,
    SDepthBias = 13,
    SDepthFunc = 14,
    SStencilEnable = 15,
    SStencilPassOp = 16,
    SStencilFunc = 17,
    SStencilTestValue = 18,
    SWorldMatrix = 19,
    SViewMatrix = 20,
    SProjectionMatrix = 21,
    SCullMode = 22,
    SFillMode = 23,
    SLightingEnable = 24,
    SSpecularEnable = 25,
    SMaterial = 26,
    SBackMaterial = 27,
    SMaterialSource = 28,
    SShadeMode = 29,
    STwosidedLightingEnable = 30,
    SNormalizeNormalsEnable = 31,
    SLocalViewerEnable = 32,
    SAmbient = 33,
    SBackAmbient = 34,
    SColorWrite = 35,
    SUnnamed36 = 36,
    SFogEnable = 37,
    SVertexFog = 38,
    SPixelFog = 39,
    SFogStart = 40,
    SFogEnd = 41,
    SFogDensity = 42,
    SFogColor = 43,
    SPointSpriteEnable = 44,
    SPointSpriteScaleEnable = 45,
    SPointSpriteSize = 46,
    SPointSpriteSizeMin = 47,
    SPointSpriteSizeMax = 48,
    SPointSpriteScaleA = 49,
    SPointSpriteScaleB = 50,
    SPointSpriteScaleC = 51,
    SLight = 52,        // to 59, one per light
    SLightEnable = 60,  // to 67
    STextureFactor = 68,
    STexture0 = 69,  // to 72, one per stage
    SColorCombine0 = 73,
    SAlphaCombine0 = 77,
    STexturePalette0 = 81,
    STextureFilter0 = 85,
    STextureCoord0 = 89,
    STextureTransform0 = 93,
    STextureAddressMode0 = 97,
    STextureMatrix0 = 101,
    STextureAlphaKill0 = 105,
    STextureMipmapBias0 = 109,
    SBumpEnvLumScale0 = 113,
    SBumpEnvLumOffset0 = 117,
    SBumpEnvDuDvMatrix0 = 121,
    SFrontFaceVertexOrder = 125,
    SLineWidth = 126,
    SLineAntialiasingEnable = 127,
};

std::ostream& operator<<(std::ostream& out, State state);

class States {
public:
    static constexpr uint32_t NumStates = 128;
    static constexpr int MaxStackDepth = 15;
    static constexpr uint32_t NumLights = 8;
    static constexpr uint32_t NumStages = 4;
    static constexpr uint32_t NumPixelShaderConstants = 8;

    // One level: which states were set while it was on top, in first-set order, and their values.
    // The switches a level keeps: one byte each, so that the mirror's fill pattern is a value too.
    using StateBool = uint8_t;

    struct Stack {
        Stack();

        bool m_dirtyStates[NumStates];  // never read on the mirror
        uint32_t m_dirtyStateList[NumStates];
        uint32_t m_numDirtyStates;

        Mat4 m_worldMatrix, m_viewMatrix, m_projectionMatrix;
        StateBool m_alphaTestEnable;
        AlphaFunc m_alphaTestFunc;
        uint32_t m_alphaTestRef;
        StateBool m_alphaBlendEnable;
        BlendMode m_blendSrc, m_blendDest;
        BlendOp m_blendOp;
        Color32 m_blendColor;
        DepthStencilFunc m_depthFunc;
        StateBool m_depthWriteEnable;
        uint32_t m_depthBias;
        DepthBufferMode m_depthBufferMode;
        StateBool m_stencilEnable;
        StencilOperation m_stencilPassOp;
        DepthStencilFunc m_stencilFunc;
        uint32_t m_stencilTestValue;
        StateBool m_lightingEnable, m_specularEnable, m_normalizeNormalsEnable, m_localViewerEnable;
        Color32 m_ambient;
        ShadeMode m_shadeMode;
        LightingMaterial m_material;
        MaterialComponent m_materialComponent;
        MaterialSource m_materialSource;
        Light m_lights[NumLights];
        StateBool m_lightEnable[NumLights];
        StateBool m_fogEnable;
        FogMode m_pixelFogMode;
        FogMode m_vertexFogMode;
        StateBool m_vertexFogFlag;
        float m_fogStart, m_fogEnd, m_fogDensity;
        Color32 m_fogColor;
        StateBool m_pointSpriteEnable, m_pointSpriteScaleEnable;
        float m_pointSpriteSize, m_pointSpriteSizeMin, m_pointSpriteSizeMax;
        float m_pointSpriteScaleA, m_pointSpriteScaleB, m_pointSpriteScaleC;
        Color32 m_textureFactor;
        ITexture* m_textures[NumStages];
        ITexturePalette* m_texturePalettes[NumStages];
        TextureCombineOperation m_colorOp[NumStages];
        uint32_t m_colorArg1[NumStages], m_colorArg2[NumStages];
        TextureCombineOperation m_alphaOp[NumStages];
        uint32_t m_alphaArg1[NumStages], m_alphaArg2[NumStages];
        TextureCoordinateAddressMode m_addressModes[NumStages][3];
        float m_mipmapBias[NumStages];
        TextureTransformMode m_textureTransform[NumStages];
        uint32_t m_textureCoord[NumStages];
        Mat4 m_textureMatrix[NumStages];
        IVertexShader* m_vertexShader;
        IPixelShader* m_pixelShader;
        FillMode m_fillMode;
        CullMode m_cullMode;
        uint32_t m_colorWrite;
    };

    static Stack m_stack[MaxStackDepth];
    static int32_t m_stackDepth;
    static Stack* m_topStack;
    static Stack m_curStack;
    static bool m_immediateMode;
    static bool m_restoreStates[NumStates];
    static uint32_t m_restoreStatesList[NumStates];
    static uint32_t m_numRestoreStates;
    static float m_pixelShaderConstants[NumPixelShaderConstants * 4];
    static IPixelShader* m_activePixelShader;
    static bool m_pixelShaderChanged;
    static uint32_t m_activeVertexShaderHandle;
    static uint32_t m_activePixelShaderHandle;
    static bool m_usingSoftwareVertexProcessing;

    static void init();
    static void close() {}
    static void pushDefaultStates();
    static void push();
    static void pop();
    static void beginIM();
    static void endIM() { m_immediateMode = false; }
    static void applyStack() {}  // no device to hand states to
    static void setDirty(uint32_t state);

    // The default projection: 30 degrees half-angle vertically, height to width 0.75, near 0.1, far 2000.
    static const Mat4& defaultProjection();

    // Immediate setters: true when the value differs from the mirror (which then keeps it).
    static bool setVertexShaderIM(IVertexShader* shader);
    static bool setPixelShaderIM(IPixelShader* shader);
    static bool setBlendModeIM(BlendMode source, BlendMode destination);
    static bool setBlendOpIM(BlendOp op);
    static bool setAlphaBlendEnableIM(bool on);
    static bool setAlphaTestEnableIM(bool on);
    static bool setAlphaTestRefIM(uint32_t ref);
    static bool setAlphaTestFuncIM(AlphaFunc func);
    static bool setDepthBufferModeIM(DepthBufferMode mode);
    static bool setDepthWriteEnableIM(bool on);
    static bool setDepthBiasIM(uint32_t bias);
    static bool setDepthFuncIM(DepthStencilFunc func);
    static bool setStencilEnableIM(bool on);
    static bool setStencilPassOpIM(StencilOperation op);
    static bool setStencilFuncIM(DepthStencilFunc func);
    static bool setStencilTestValueIM(uint32_t value);
    static bool setWorldMatrixIM(const Mat4& m);
    static bool setViewMatrixIM(const Mat4& m);
    static bool setProjectionMatrixIM(const Mat4& m);
    static bool setCullModeIM(CullMode mode);
    static bool setFillModeIM(FillMode mode);
    static bool setLightingEnableIM(bool on);
    static bool setSpecularEnableIM(bool on);
    static bool setMaterialIM(const LightingMaterial& material);
    static bool setMaterialSourceIM(MaterialComponent component, MaterialSource source);
    static bool setShadeModeIM(ShadeMode mode);
    static bool setNormalizeNormalsEnableIM(bool on);
    static bool setLocalViewerEnableIM(bool on);
    static bool setAmbientIM(Color32 color);
    static bool setColorWriteIM(uint32_t mask);
    static bool setFogEnableIM(bool on);
    static bool setVertexFogModeIM(FogMode mode, bool flag);
    static bool setPixelFogModeIM(FogMode mode);
    static bool setFogStartIM(float value);
    static bool setFogEndIM(float value);
    static bool setFogDensityIM(float value);
    static bool setFogColorIM(Color32 color);
    static bool setPointSpriteEnableIM(bool on);
    static bool setPointSpriteScaleEnableIM(bool on);
    static bool setPointSpriteSizeIM(float value);
    static bool setPointSpriteSizeMinIM(float value);
    static bool setPointSpriteSizeMaxIM(float value);
    static bool setPointSpriteScaleAIM(float value);
    static bool setPointSpriteScaleBIM(float value);
    static bool setPointSpriteScaleCIM(float value);
    static bool setLightIM(uint32_t index, const Light& light);
    static bool setLightEnableIM(uint32_t index, bool on);
    static bool setTextureFactorIM(Color32 color);
    static bool setTextureIM(uint32_t stage, ITexture* texture);
    static bool setColorCombineIM(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2);
    static bool setAlphaCombineIM(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2);
    static bool setTexturePaletteIM(uint32_t stage, ITexturePalette* palette);
    static bool setTextureCoordIM(uint32_t stage, uint32_t set);
    static bool setTextureTransformIM(uint32_t stage, TextureTransformMode mode);
    static bool setTextureAddressModeIM(uint32_t stage, TextureCoordinateAddressMode mode1,
                                        TextureCoordinateAddressMode mode2, TextureCoordinateAddressMode mode3);
    static bool setTextureMatrixIM(uint32_t stage, const Mat4& m);
    static bool setTextureMipmapBiasIM(uint32_t stage, float bias);

    // Stack setters: clear the state's restore flag, set it immediately, mark it dirty on the top
    // level and keep the value there.
    static void setVertexShader(IVertexShader* shader);
    static void setPixelShader(IPixelShader*) {}
    static void setBlendMode(BlendMode source, BlendMode destination);
    static void setBlendOp(BlendOp op);
    static void setBlendColor(Color32 color);  // marks the state dirty only
    static void setAlphaBlendEnable(bool on);
    static void setAlphaTestEnable(bool on);
    static void setAlphaTestRef(uint32_t ref);
    static void setAlphaTestFunc(AlphaFunc func);
    static void setDepthBufferMode(DepthBufferMode mode);
    static void setDepthWriteEnable(bool on);
    static void setDepthBias(uint32_t bias);
    static void setDepthFunc(DepthStencilFunc func);
    static void setStencilEnable(bool on);
    static void setStencilPassOp(StencilOperation op);
    static void setStencilFunc(DepthStencilFunc func);
    static void setStencilTestValue(uint32_t value);
    static void setWorldMatrix(const Mat4& m);
    static void setViewMatrix(const Mat4& m);
    static void setProjectionMatrix(const Mat4& m);
    static void setCullMode(CullMode mode);
    static void setFillMode(FillMode mode);
    static void setLightingEnable(bool on);
    static void setSpecularEnable(bool on);
    static void setMaterial(const LightingMaterial& material);
    static void setMaterialSource(MaterialComponent component, MaterialSource source);
    static void setShadeMode(ShadeMode mode);
    static void setNormalizeNormalsEnable(bool on);
    static void setLocalViewerEnable(bool on);
    static void setAmbient(Color32 color);
    static void setColorWrite(uint32_t mask);
    static void setFogEnable(bool on);
    static void setVertexFogMode(FogMode mode, bool flag);
    static void setPixelFogMode(FogMode mode);
    static void setFogStart(float value);
    static void setFogEnd(float value);
    static void setFogDensity(float value);
    static void setFogColor(Color32 color);
    static void setPointSpriteEnable(bool on);
    static void setPointSpriteScaleEnable(bool on);
    static void setPointSpriteSize(float value);
    static void setPointSpriteSizeMin(float value);
    static void setPointSpriteSizeMax(float value);
    static void setPointSpriteScaleA(float value);
    static void setPointSpriteScaleB(float value);
    static void setPointSpriteScaleC(float value);
    static void setLight(uint32_t index, const Light& light);
    static void setLightEnable(uint32_t index, bool on);
    static void setTextureFactor(Color32 color);
    static void setTexture(uint32_t stage, ITexture* texture);
    static void setColorCombine(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2);
    static void setAlphaCombine(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2);
    static void setTexturePalette(uint32_t, ITexturePalette*) {}
    static void setTextureFilter(uint32_t stage);  // marks the state dirty only
    static void setTextureCoord(uint32_t stage, uint32_t set);
    static void setTextureTransform(uint32_t stage, TextureTransformMode mode);
    static void setTextureAddressMode(uint32_t stage, TextureCoordinateAddressMode mode1,
                                      TextureCoordinateAddressMode mode2, TextureCoordinateAddressMode mode3);
    static void setTextureMatrix(uint32_t stage, const Mat4& m);
    static void setTextureMipmapBias(uint32_t stage, float bias);
    static void setLineWidth(float width);  // marks the state dirty only

    // Copies `count` constants of four floats from constant `index` on; refused past the eighth.
    static void setPixelShaderConstant(uint32_t index, const float* data, uint32_t count);
    static void setPixelShaderConstantU32(uint32_t index, const uint32_t* data, uint32_t count);
    static IPixelShader* getPixelShader() { return nullptr; }
    static void applyPixelShader() {}

private:
    // Clears the restore flag and marks the state dirty; the top level to keep the value in, or
    // null when the stack is empty.
    static Stack* beginSet(uint32_t state);
    // False (after a report) when index is not below count.
    static bool checkIndex(uint32_t index, uint32_t count, const char* expression);
};

// The one instance; it holds nothing.
inline States states;

}  // namespace vosk::zarn::rend

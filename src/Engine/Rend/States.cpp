/*
 * Tracks rendering state in a stack of up to 15 levels plus a mirror of values last set. An
 * ordinary setter marks its state dirty on the top level, updates the mirror through its IM
 * counterpart and stores the value on the level; the IM form alone deals with the mirror and tells
 * whether the value counts as changed. Popping a level turns its dirty states into a list of
 * states to restore. init must run first, because it creates the bottom level that the setters
 * write to. The data is static, so all callers share one stack.
 */
#include "Engine/Rend/States.h"

#include <cmath>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn::rend {

namespace {

constexpr const char* kStatesSource = "Engine/Rend/States";

// Indexed by state number; a null entry prints as unknown with its number. Positions matter: the
// names numbered 0 to 3 stand together, one per texture stage, in step with setters that add a
// stage to the first state of a group.
const char* const kStateNames[States::NumStates] = {
    "SVertexShader", "SPixelShader", "SVertexShaderConstant", "SPixelShaderConstant", "SBlendMode", "SBlendOp",
    "SBlendColor", "SAlphaBlendEnable", "SAlphaTestEnable", "SAlphaTestRef", "SAlphaTestFunc", "SDepthBufferMode",
    "SDepthWriteEnable", "SDepthBias", "SDepthFunc", "SStencilEnable", "SStencilPassOp", "SStencilFunc",
    "SStencilTestValue", "SWorldMatrix", "SViewMatrix", "SProjectionMatrix", "SCullMode", "SFillMode",
    "SLightingEnable", "SSpecularEnable", "SMaterial", "SBackMaterial", "SMaterialSource", "SShadeMode",
    "STwosidedLightingEnable", "SNormalizeNormalsEnable", "SLocalViewerEnable", "SAmbient", "SBackAmbient",
    "SColorWrite", nullptr, "SFogEnable", nullptr, "SFogEnable", "SFogStart", "SFogEnd", "SFogDensity", "SFogColor",
    "SPointSpriteEnable", "SPointSpriteScaleEnable", "SPointSpriteSize", "SPointSpriteSizeMin", "SPointSpriteSizeMax",
    "SPointSpriteScaleA", "SPointSpriteScaleB", "SPointSpriteScaleC",
    // 52 to 59: the lights; 60 to 67: their enables. Only the first of each has a text.
    "SLight", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "SLightEnable", nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, "STextureFactor", "STexture0", "STexture1", "STexture2", "STexture3",
    "SColorCombine0", "SColorCombine1", "SColorCombine2", "SColorCombine3", "SAlphaCombine0", "SAlphaCombine1",
    "SAlphaCombine2", "SAlphaCombine3", "STexturePalette0", "STexturePalette1", "STexturePalette2", "STexturePalette3",
    "STextureFilter0", "STextureFilter1", "STextureFilter2", "STextureFilter3", "STextureCoord0", "STextureCoord1",
    "STextureCoord2", "STextureCoord3", "STextureTransform0", "STextureTransform1", "STextureTransform2",
    "STextureTransform3", "STextureAddressMode0", "STextureAddressMode1", "STextureAddressMode2",
    "STextureAddressMode3", "STextureMatrix0", "STextureMatrix1", "STextureMatrix2", "STextureMatrix3",
    "STextureAlphaKill0", "STextureAlphaKill1", "STextureAlphaKill2", "STextureAlphaKill3", "STextureMipmapBias0",
    "STextureMipmapBias1", "STextureMipmapBias2", "STextureMipmapBias3", "SBumpEnvLumScale0", "SBumpEnvLumScale1",
    "SBumpEnvLumScale2", "SBumpEnvLumScale3", "SBumpEnvLumOffset0", "SBumpEnvLumOffset1", "SBumpEnvLumOffset2",
    "SBumpEnvLumOffset3", "SBumpEnvDuDvMatrix0", "SBumpEnvDuDvMatrix1", "SBumpEnvDuDvMatrix2", "SBumpEnvDuDvMatrix3",
    "SFrontFaceVertexOrder", "SLineWidth", "SLineAntialiasingEnable"};

// Keeps the value in the mirror when it differs; true then.
template <class T, class V>
bool changeMirror(T& mirror, const V& given) {
    // Converted first so that the comparison is made in the mirror's own type; otherwise a value
    // the cast alters would differ from the stored one on every call.
    const T value = static_cast<T>(given);
    if (mirror == value) return false;
    mirror = value;
    return true;
}

// The blend factors' names by bit: factor 1 << i is named kBlendModeNames[i].
const char* const kBlendModeNames[] = {
    "BMZero",      "BMOne",          "BMSourceColor", "BMInvSourceColor", "BMSourceAlpha",        "BMInvSourceAlpha",
    "BMDestColor", "BMInvDestColor", "BMDestAlpha",   "BMInvDestAlpha",   "BMSourceAlphaSaturate"};
// There are 11 entries, so the named factors run from 1 to 1 << 10 = 1024.
constexpr uint32_t kBlendModeCount = sizeof(kBlendModeNames) / sizeof(kBlendModeNames[0]);

}  // namespace

// Only a single known bit has a name: 2 is 1 << 1 and gives BMOne, while 0, 3 and 2048 give an
// empty string, never null.
const char* getBlendModeName(BlendMode mode) {
    for (uint32_t i = 0; i < kBlendModeCount; ++i)
        if (mode == (1u << i)) return kBlendModeNames[i];
    return "";
}

// mode is written only on a match, so a caller can keep its own default when this answers false.
bool findBlendMode(const std::string& word, BlendMode& mode) {
    for (uint32_t i = 0; i < kBlendModeCount; ++i) {
        if (equalsIgnoreCase(word, kBlendModeNames[i])) {
            mode = 1u << i;
            return true;
        }
    }
    return false;
}

// --- values -------------------------------------------------------------------------------------

Color32::Color32(const Vec3& rgb, uint8_t alpha)
    : b(static_cast<uint8_t>(rgb.z * 255.0f)), g(static_cast<uint8_t>(rgb.y * 255.0f)),
      r(static_cast<uint8_t>(rgb.x * 255.0f)), a(alpha) {}

// The casts keep the low eight bits of each shift, so no masks are needed: 0x80FF4020 passes on
// 0xFF, 0x40, 0x20 and, last, the top byte 0x80.
Color32 Color32::fromValue(uint32_t argb) {
    return Color32(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24));
}

// Returns a reference to one static object that the next call on any Color32 overwrites, so copy
// the result before converting a second colour. Alpha is left out.
const Vec3& Color32::getVec3() const {
    static Vec3 shared;
    shared.set(r / 255.0f, g / 255.0f, b / 255.0f);
    return shared;
}

// Gives direction (0, -1, 0), range 1000 and 1.0 in the first three components of colour sets 0
// and 1; the braces zero whatever is not assigned below.
Light Light::makeDefault() {
    Light l{};
    l.direction[1] = -1.0f;
    for (int i = 0; i < 3; ++i) l.colors[0][i] = l.colors[1][i] = 1.0f;
    l.range = 1000.0f;
    return l;
}

// The range check comes before the table access, so any number can be printed. State 53 lies
// inside the table but has no text there, and prints as Unknown State 53.
std::ostream& operator<<(std::ostream& out, State state) {
    const uint32_t n = state;
    if (n < States::NumStates && kStateNames[n] != nullptr) return out << kStateNames[n];
    return out << "Unknown State " << n;
}

// --- the stack ----------------------------------------------------------------------------------

States::Stack States::m_stack[MaxStackDepth];
// Number of levels in use; the top one is m_stack[m_stackDepth - 1].
int32_t States::m_stackDepth = 0;
// Null before init and again after the last level is popped; setters then still run their IM form
// but store nothing on a level.
States::Stack* States::m_topStack = nullptr;
// The mirror that the IM setters compare with. It does not belong to a level, and push and pop
// leave it alone.
States::Stack States::m_curStack;
bool States::m_immediateMode = false;
// Marks states that pop has queued in m_restoreStatesList. beginSet clears the mark when the state
// is set anew.
bool States::m_restoreStates[NumStates] = {};
uint32_t States::m_restoreStatesList[NumStates] = {};
uint32_t States::m_numRestoreStates = 0;
// Four floats per constant. These live outside the stack levels, so pop does not bring earlier
// values back.
float States::m_pixelShaderConstants[NumPixelShaderConstants * 4] = {};
IPixelShader* States::m_activePixelShader = nullptr;
bool States::m_pixelShaderChanged = false;
uint32_t States::m_activeVertexShaderHandle = 0;
uint32_t States::m_activePixelShaderHandle = 0;
bool States::m_usingSoftwareVertexProcessing = false;

// The values a new level leaves unset by design are zeroed here, so that no level ever holds
// indeterminate bytes.
States::Stack::Stack() {
    // Must come first, since it would wipe the colours and lights assigned below. It also
    // overwrites whatever the member constructors produced.
    std::memset(static_cast<void*>(this), 0, sizeof(Stack));
    m_blendColor = m_ambient = m_fogColor = m_textureFactor = Color32(255, 255, 255, 255);
    for (Light& l : m_lights) l = Light::makeDefault();
}

// A perspective projection with a 60 degree vertical field of view, a 4:3 aspect and depth planes
// at 0.1 and 2000. It is built once, on first use, and the same object is returned from then on.
const Mat4& States::defaultProjection() {
    static const Mat4 projection = [] {
        // The cotangent of half the angle, 30 degrees, is about 1.732. The factor 0.75 below
        // scales x to about 1.299 for the wider screen.
        const float c = std::cos(float(M_PI) / 6.0f) / std::sin(float(M_PI) / 6.0f);
        // q maps depth to the range 0 to 1: z = 0.1 gives 0.1q - 0.1q = 0, and z = 2000 gives
        // 1999.9q / 2000 = 1. The divisor is z itself, carried into w by m(2, 3).
        const float q = 2000.0f / (2000.0f - 0.1f);
        Mat4 m;
        for (float& e : m.m) e = 0.0f;
        m(0, 0) = 0.75f * c;
        m(1, 1) = c;
        m(2, 2) = q;
        m(2, 3) = 1.0f;
        m(3, 2) = -0.1f * q;
        return m;
    }();
    return projection;
}

// Resets the mirror, the restore list, the shader bookkeeping and the stack, then builds the
// bottom level. Calling it again drops the levels still open without popping them, as the depth
// simply returns to 0. m_immediateMode is not touched.
void States::init() {
    // The nonzero fill makes a first default of zero count as a change: with a zeroed mirror,
    // setAlphaTestRef(0) would compare equal and be reported as unchanged.
    std::memset(static_cast<void*>(&m_curStack), 0xDE, sizeof(Stack));
    std::memset(m_restoreStates, 0, sizeof m_restoreStates);
    std::memset(m_restoreStatesList, 0, sizeof m_restoreStatesList);
    m_numRestoreStates = 0;
    m_activePixelShader = nullptr;
    m_pixelShaderChanged = false;
    m_activeVertexShaderHandle = m_activePixelShaderHandle = 0;
    for (float& f : m_pixelShaderConstants) f = 1.0f;
    m_stackDepth = 0;
    m_topStack = &m_stack[0];
    pushDefaultStates();
}

// Pushes a level of its own, so it counts toward the depth limit and needs its own pop. The push
// has to come first because the setters below write to the top level; were it refused, they would
// overwrite the level already there.
void States::pushDefaultStates() {
    push();
    setWorldMatrix(Mat4::getIdentity());
    setViewMatrix(Mat4::getIdentity());
    setAlphaBlendEnable(false);
    setAlphaTestEnable(false);
    setAlphaTestFunc(0x100);
    setAlphaTestRef(0);
    // By the name table this is source BMOne and destination BMZero, so the drawn colour replaces
    // what is there.
    setBlendMode(2, 1);
    setBlendOp(0x8000);
    // No value is given, only the dirty mark, so that popping this level still covers the state.
    // The same goes for the other direct setDirty calls below.
    setDirty(SBlendColor);
    setDepthWriteEnable(true);
    setDepthFunc(0x10);
    setDepthBias(0);
    setDepthBufferMode(1);
    setStencilEnable(false);
    setStencilPassOp(1);
    setStencilFunc(0x100);
    setStencilTestValue(0);
    setLightingEnable(false);
    setSpecularEnable(false);
    setNormalizeNormalsEnable(true);
    setLocalViewerEnable(true);
    // Each channel becomes 0.2 * 255 = 51.
    setAmbient(Color32(Vec3(0.2f, 0.2f, 0.2f), 255));
    setShadeMode(1);
    LightingMaterial material{};
    for (int c = 0; c < 3; ++c)
        for (float& f : material.colors[c]) f = 1.0f;
    material.power = 20.0f;
    setMaterial(material);
    for (MaterialComponent c = 0; c < 4; ++c) setMaterialSource(c, 0);
    for (uint32_t i = 0; i < NumLights; ++i) setLight(i, Light::makeDefault());
    for (uint32_t i = 0; i < NumLights; ++i) setLightEnable(i, false);
    setFogEnable(false);
    setPixelFogMode(2);
    setVertexFogMode(2, false);
    setFogStart(0.0f);
    setFogEnd(0.0f);
    setFogDensity(1.0f);
    setFogColor(Color32(255, 255, 255, 0));
    setPointSpriteEnable(false);
    setPointSpriteScaleEnable(false);
    setPointSpriteSize(1.0f);
    setPointSpriteSizeMin(1.0f);
    setPointSpriteSizeMax(64.0f);
    setPointSpriteScaleA(1.0f);
    setPointSpriteScaleB(0.0f);
    setPointSpriteScaleC(0.0f);
    setProjectionMatrix(defaultProjection());
    setCullMode(4);
    setFillMode(4);
    for (uint32_t s = 0; s < NumStages; ++s) {
        setColorCombine(s, s == 0 ? 256 : 1, 2, 4);
        setAlphaCombine(s, s == 0 ? 256 : 1, 2, 4);
        setTexture(s, nullptr);
        setDirty(STexturePalette0 + s);
        setTextureCoord(s, s);
        setDirty(STextureFilter0 + s);
        setTextureAddressMode(s, 1, 1, 1);
        setTextureTransform(s, 1);
        setTextureMipmapBias(s, 0.0f);
        setTextureMatrix(s, Mat4::getIdentity());
    }
    setTextureFactor(Color32());
    setVertexShader(nullptr);
    setDirty(SPixelShader);
    setColorWrite(0x1E);
    setDirty(SUnnamed36);
    setDirty(SLineWidth);
}

// Opens a level with no dirty states. Its value fields are neither cleared nor copied from the
// level below, so they may hold leftovers from an earlier use; the dirty marks tell which states
// this level has set.
void States::push() {
    if (m_stackDepth >= MaxStackDepth) {
        // On refusal the depth and the top stay as they are, and later setters keep writing to the
        // 15th level.
        Debug::constdebug(DTAssert, kStatesSource, __LINE__, "15 > m_stackDepth") << "State stack overflow";
        return;  // the stack has room for 15 levels only: the push is refused
    }
    // The index is used before the increment: at depth 0 this takes m_stack[0], and the depth
    // becomes 1.
    m_topStack = &m_stack[m_stackDepth];
    ++m_stackDepth;
    std::memset(m_topStack->m_dirtyStates, 0, sizeof m_topStack->m_dirtyStates);
    // Resetting the count is enough for m_dirtyStateList, because pop reads only that many
    // entries.
    m_topStack->m_numDirtyStates = 0;
}

// Closes the top level by queueing the states it dirtied for restoring. No values are put back
// here, neither in the mirror nor in the level below.
void States::pop() {
    if (m_stackDepth <= 0 || m_topStack == nullptr) {
        Debug::constdebug(DTAssert, kStatesSource, __LINE__, "m_stackDepth > 0") << "State stack underflow";
        return;
    }
    for (uint32_t i = 0; i < m_topStack->m_numDirtyStates; ++i) {
        const uint32_t state = m_topStack->m_dirtyStateList[i];
        if (state >= NumStates) {
            Debug::constdebug(DTAssert, kStatesSource, __LINE__, "m_topStack->m_dirtyStateList[i] < NumStates")
                << "Setting invalid state:" << state;
            continue;
        }
        // When two levels popped in a row both dirtied a state, the second pop finds it marked and
        // does not queue it again.
        if (m_restoreStates[state]) continue;
        m_restoreStates[state] = true;
        m_restoreStatesList[m_numRestoreStates] = state;
        if (++m_numRestoreStates > NumStates - 1) m_numRestoreStates = NumStates - 1;
    }
    --m_stackDepth;
    // With a depth of 3 before the pop, m_stack[1] becomes the top. After the last level the
    // pointer goes null, which setDirty and the setters test for.
    m_topStack = m_stackDepth > 0 ? &m_stack[m_stackDepth - 1] : nullptr;
}

// applyStack runs before the flag goes up, so it still sees the earlier mode. No return follows
// the check, so a nested call is reported and then carries on.
void States::beginIM() {
    if (m_immediateMode) Debug::constdebug(DTAssert, kStatesSource, __LINE__, "m_immediateMode == false");
    applyStack();
    m_immediateMode = true;
}

// Records a state once per level, in the order of first setting. Without an open level it does
// nothing and reports nothing.
void States::setDirty(uint32_t state) {
    if (state >= NumStates) {
        Debug::constdebug(DTAssert, kStatesSource, __LINE__, "state < NumStates")
            << "Setting invalid state " << State(state);
        return;
    }
    Stack* top = m_topStack;
    // The flag test keeps duplicates out, which also bounds the list at NumStates entries however
    // often a state is set.
    if (top == nullptr || top->m_dirtyStates[state]) return;
    top->m_dirtyStateList[top->m_numDirtyStates++] = state;
    top->m_dirtyStates[state] = true;
}

// Common start of the stacked setters: cancels the restore mark, since a new value takes over,
// marks the state dirty and returns the level to store in. Callers must expect null, which means
// that no level is open or that state is out of range.
States::Stack* States::beginSet(uint32_t state) {
    if (state < NumStates) m_restoreStates[state] = false;
    setDirty(state);
    return state < NumStates ? m_topStack : nullptr;
}

// expression is only text for the report and is not evaluated, so it must be kept in step with
// count by hand.
bool States::checkIndex(uint32_t index, uint32_t count, const char* expression) {
    if (index < count) return true;
    Debug::constdebug(DTAssert, kStatesSource, __LINE__, expression) << "Setting invalid state index " << index;
    return false;
}

// --- immediate setters --------------------------------------------------------------------------

#define VOSK_STATE_MIRROR(name, Type, field) \
    bool States::name##IM(Type v) { return changeMirror(m_curStack.field, v); }
// The IM form's answer is dropped here, so a value equal to the mirror is still marked dirty and
// stored on the level. The level needs its own copy even when nothing changed.
#define VOSK_STATE_SETTER(name, Type, field, state) \
    void States::name(Type v) {                     \
        Stack* top = beginSet(state);               \
        name##IM(v);                                \
        if (top != nullptr) top->field = v;         \
    }
// Defines both forms for a state held in one field. The same field name serves the mirror and the
// levels, since both are Stack objects.
#define VOSK_STATE(name, Type, field, state) \
    VOSK_STATE_MIRROR(name, Type, field)     \
    VOSK_STATE_SETTER(name, Type, field, state)

VOSK_STATE(setBlendOp, BlendOp, m_blendOp, SBlendOp)
VOSK_STATE(setAlphaBlendEnable, bool, m_alphaBlendEnable, SAlphaBlendEnable)
VOSK_STATE(setAlphaTestEnable, bool, m_alphaTestEnable, SAlphaTestEnable)
VOSK_STATE(setAlphaTestRef, uint32_t, m_alphaTestRef, SAlphaTestRef)
VOSK_STATE(setAlphaTestFunc, AlphaFunc, m_alphaTestFunc, SAlphaTestFunc)
VOSK_STATE(setDepthBufferMode, DepthBufferMode, m_depthBufferMode, SDepthBufferMode)
VOSK_STATE(setDepthWriteEnable, bool, m_depthWriteEnable, SDepthWriteEnable)
VOSK_STATE(setDepthBias, uint32_t, m_depthBias, SDepthBias)
VOSK_STATE(setStencilEnable, bool, m_stencilEnable, SStencilEnable)
VOSK_STATE(setStencilPassOp, StencilOperation, m_stencilPassOp, SStencilPassOp)
VOSK_STATE(setStencilFunc, DepthStencilFunc, m_stencilFunc, SStencilFunc)
VOSK_STATE(setStencilTestValue, uint32_t, m_stencilTestValue, SStencilTestValue)
VOSK_STATE(setCullMode, CullMode, m_cullMode, SCullMode)
VOSK_STATE(setFillMode, FillMode, m_fillMode, SFillMode)
VOSK_STATE(setLightingEnable, bool, m_lightingEnable, SLightingEnable)
VOSK_STATE(setSpecularEnable, bool, m_specularEnable, SSpecularEnable)
VOSK_STATE(setShadeMode, ShadeMode, m_shadeMode, SShadeMode)
VOSK_STATE(setNormalizeNormalsEnable, bool, m_normalizeNormalsEnable, SNormalizeNormalsEnable)
VOSK_STATE(setLocalViewerEnable, bool, m_localViewerEnable, SLocalViewerEnable)
VOSK_STATE(setAmbient, Color32, m_ambient, SAmbient)
VOSK_STATE(setColorWrite, uint32_t, m_colorWrite, SColorWrite)
VOSK_STATE(setFogEnable, bool, m_fogEnable, SFogEnable)
VOSK_STATE(setPixelFogMode, FogMode, m_pixelFogMode, SPixelFog)
VOSK_STATE(setFogStart, float, m_fogStart, SFogStart)
VOSK_STATE(setFogEnd, float, m_fogEnd, SFogEnd)
VOSK_STATE(setFogDensity, float, m_fogDensity, SFogDensity)
VOSK_STATE(setFogColor, Color32, m_fogColor, SFogColor)
VOSK_STATE(setPointSpriteEnable, bool, m_pointSpriteEnable, SPointSpriteEnable)
VOSK_STATE(setPointSpriteScaleEnable, bool, m_pointSpriteScaleEnable, SPointSpriteScaleEnable)
VOSK_STATE(setPointSpriteSize, float, m_pointSpriteSize, SPointSpriteSize)
VOSK_STATE(setPointSpriteSizeMin, float, m_pointSpriteSizeMin, SPointSpriteSizeMin)
VOSK_STATE(setPointSpriteSizeMax, float, m_pointSpriteSizeMax, SPointSpriteSizeMax)
VOSK_STATE(setPointSpriteScaleA, float, m_pointSpriteScaleA, SPointSpriteScaleA)
VOSK_STATE(setPointSpriteScaleB, float, m_pointSpriteScaleB, SPointSpriteScaleB)
VOSK_STATE(setPointSpriteScaleC, float, m_pointSpriteScaleC, SPointSpriteScaleC)
VOSK_STATE(setTextureFactor, Color32, m_textureFactor, STextureFactor)

// These mirrors keep nothing: the matrices, material, lights, shaders and textures always count
// as changed, the pixel shader and the depth function never.
bool States::setWorldMatrixIM(const Mat4&) { return true; }
bool States::setViewMatrixIM(const Mat4&) { return true; }
bool States::setProjectionMatrixIM(const Mat4&) { return true; }
bool States::setMaterialIM(const LightingMaterial&) { return true; }
bool States::setLightIM(uint32_t, const Light&) { return true; }
bool States::setTextureMatrixIM(uint32_t, const Mat4&) { return true; }
bool States::setVertexShaderIM(IVertexShader*) { return true; }
bool States::setTextureIM(uint32_t, ITexture*) { return true; }
bool States::setTexturePaletteIM(uint32_t, ITexturePalette*) { return true; }
bool States::setPixelShaderIM(IPixelShader*) { return false; }
// The answer concerns only the IM form: setDepthFunc below ignores it, marks the state dirty and
// stores the function on the level.
bool States::setDepthFuncIM(DepthStencilFunc) { return false; }

VOSK_STATE_SETTER(setWorldMatrix, const Mat4&, m_worldMatrix, SWorldMatrix)
VOSK_STATE_SETTER(setViewMatrix, const Mat4&, m_viewMatrix, SViewMatrix)
VOSK_STATE_SETTER(setProjectionMatrix, const Mat4&, m_projectionMatrix, SProjectionMatrix)
VOSK_STATE_SETTER(setMaterial, const LightingMaterial&, m_material, SMaterial)
VOSK_STATE_SETTER(setVertexShader, IVertexShader*, m_vertexShader, SVertexShader)
VOSK_STATE_SETTER(setDepthFunc, DepthStencilFunc, m_depthFunc, SDepthFunc)

#undef VOSK_STATE
#undef VOSK_STATE_SETTER
#undef VOSK_STATE_MIRROR

bool States::setBlendModeIM(BlendMode source, BlendMode destination) {
    // Both factors form one state, so a change in either rewrites the pair and answers true.
    Stack& c = m_curStack;
    if (c.m_blendSrc == source && c.m_blendDest == destination) return false;
    c.m_blendSrc = source;
    c.m_blendDest = destination;
    return true;
}

void States::setBlendMode(BlendMode source, BlendMode destination) {
    Stack* top = beginSet(SBlendMode);
    setBlendModeIM(source, destination);
    // With no level open the mirror has already been updated, and only the store is skipped.
    if (top == nullptr) return;
    top->m_blendSrc = source;
    top->m_blendDest = destination;
}

// The mirror holds a single pair, not one per component: setting component 1 after component 0
// counts as a change even with the same source.
bool States::setMaterialSourceIM(MaterialComponent component, MaterialSource source) {
    Stack& c = m_curStack;
    if (c.m_materialComponent == component && c.m_materialSource == source) return false;
    c.m_materialComponent = component;
    c.m_materialSource = source;
    return true;
}

void States::setMaterialSource(MaterialComponent component, MaterialSource source) {
    Stack* top = beginSet(SMaterialSource);
    setMaterialSourceIM(component, source);
    if (top == nullptr) return;
    top->m_materialComponent = component;
    top->m_materialSource = source;
}

bool States::setVertexFogModeIM(FogMode mode, bool flag) {
    Stack& c = m_curStack;
    // The flag is part of the comparison, so the same mode with the other flag counts as a change.
    if (c.m_vertexFogMode == mode && c.m_vertexFogFlag == flag) return false;
    c.m_vertexFogMode = mode;
    c.m_vertexFogFlag = flag;
    return true;
}

void States::setVertexFogMode(FogMode mode, bool flag) {
    Stack* top = beginSet(SVertexFog);
    setVertexFogModeIM(mode, flag);
    if (top == nullptr) return;
    top->m_vertexFogMode = mode;
    top->m_vertexFogFlag = flag;
}

bool States::setLightEnableIM(uint32_t index, bool on) {
    // The order around && matters: for a bad index changeMirror is not reached, so the array is
    // not accessed out of bounds and the answer is no change.
    return checkIndex(index, NumLights, "index < 8") && changeMirror(m_curStack.m_lightEnable[index], on);
}

void States::setLight(uint32_t index, const Light& light) {
    // The index must be checked before it is added to SLight: 52 + 8 would be 60, the first light
    // enable, which setDirty would accept as a valid state.
    if (!checkIndex(index, NumLights, "index < 8")) return;
    Stack* top = beginSet(SLight + index);
    setLightIM(index, light);
    if (top != nullptr) top->m_lights[index] = light;
}

void States::setLightEnable(uint32_t index, bool on) {
    if (!checkIndex(index, NumLights, "index < 8")) return;
    Stack* top = beginSet(SLightEnable + index);
    setLightEnableIM(index, on);
    if (top != nullptr) top->m_lightEnable[index] = on;
}

void States::setTexture(uint32_t stage, ITexture* texture) {
    // In the name table STexture3 is followed by SColorCombine0, so an unchecked stage 4 would
    // dirty another group's state.
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(STexture0 + stage);
    setTextureIM(stage, texture);
    if (top != nullptr) top->m_textures[stage] = texture;
}

// Operation and arguments are compared as one: after the default (256, 2, 4) on stage 0, passing
// (256, 2, 5) rewrites all three and answers true.
bool States::setColorCombineIM(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return false;
    Stack& c = m_curStack;
    if (c.m_colorOp[stage] == op && c.m_colorArg1[stage] == arg1 && c.m_colorArg2[stage] == arg2) return false;
    c.m_colorOp[stage] = op;
    c.m_colorArg1[stage] = arg1;
    c.m_colorArg2[stage] = arg2;
    return true;
}

void States::setColorCombine(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2) {
    // Checked here although the IM form checks too, because beginSet marks the state dirty before
    // that form runs.
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(SColorCombine0 + stage);
    setColorCombineIM(stage, op, arg1, arg2);
    if (top == nullptr) return;
    top->m_colorOp[stage] = op;
    top->m_colorArg1[stage] = arg1;
    top->m_colorArg2[stage] = arg2;
}

bool States::setAlphaCombineIM(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return false;
    Stack& c = m_curStack;
    if (c.m_alphaOp[stage] == op && c.m_alphaArg1[stage] == arg1 && c.m_alphaArg2[stage] == arg2) return false;
    c.m_alphaOp[stage] = op;
    c.m_alphaArg1[stage] = arg1;
    c.m_alphaArg2[stage] = arg2;
    return true;
}

void States::setAlphaCombine(uint32_t stage, TextureCombineOperation op, uint32_t arg1, uint32_t arg2) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(SAlphaCombine0 + stage);
    setAlphaCombineIM(stage, op, arg1, arg2);
    if (top == nullptr) return;
    top->m_alphaOp[stage] = op;
    top->m_alphaArg1[stage] = arg1;
    top->m_alphaArg2[stage] = arg2;
}

bool States::setTextureCoordIM(uint32_t stage, uint32_t set) {
    return checkIndex(stage, NumStages, "stage < 4") && changeMirror(m_curStack.m_textureCoord[stage], set);
}

void States::setTextureCoord(uint32_t stage, uint32_t set) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(STextureCoord0 + stage);
    setTextureCoordIM(stage, set);
    if (top != nullptr) top->m_textureCoord[stage] = set;
}

bool States::setTextureTransformIM(uint32_t stage, TextureTransformMode mode) {
    return checkIndex(stage, NumStages, "stage < 4") && changeMirror(m_curStack.m_textureTransform[stage], mode);
}

void States::setTextureTransform(uint32_t stage, TextureTransformMode mode) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(STextureTransform0 + stage);
    setTextureTransformIM(stage, mode);
    if (top != nullptr) top->m_textureTransform[stage] = mode;
}

bool States::setTextureAddressModeIM(uint32_t stage, TextureCoordinateAddressMode mode1,
                                     TextureCoordinateAddressMode mode2, TextureCoordinateAddressMode mode3) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return false;
    // Taken only after the stage check. It points at the stage's own row in the mirror, so the
    // writes below change the mirror directly.
    TextureCoordinateAddressMode* kept = m_curStack.m_addressModes[stage];
    if (kept[0] == mode1 && kept[1] == mode2 && kept[2] == mode3) return false;
    kept[0] = mode1;
    kept[1] = mode2;
    kept[2] = mode3;
    return true;
}

void States::setTextureAddressMode(uint32_t stage, TextureCoordinateAddressMode mode1,
                                   TextureCoordinateAddressMode mode2, TextureCoordinateAddressMode mode3) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(STextureAddressMode0 + stage);
    setTextureAddressModeIM(stage, mode1, mode2, mode3);
    if (top == nullptr) return;
    top->m_addressModes[stage][0] = mode1;
    top->m_addressModes[stage][1] = mode2;
    top->m_addressModes[stage][2] = mode3;
}

// The IM form keeps no matrix, so the level holds the only copy made here.
void States::setTextureMatrix(uint32_t stage, const Mat4& m) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(STextureMatrix0 + stage);
    setTextureMatrixIM(stage, m);
    if (top != nullptr) top->m_textureMatrix[stage] = m;
}

// Floats are compared exactly: a NaN never equals the mirror and always counts as a change, while
// 0.0 and -0.0 count as equal.
bool States::setTextureMipmapBiasIM(uint32_t stage, float bias) {
    return checkIndex(stage, NumStages, "stage < 4") && changeMirror(m_curStack.m_mipmapBias[stage], bias);
}

void States::setTextureMipmapBias(uint32_t stage, float bias) {
    if (!checkIndex(stage, NumStages, "stage < 4")) return;
    Stack* top = beginSet(STextureMipmapBias0 + stage);
    setTextureMipmapBiasIM(stage, bias);
    if (top != nullptr) top->m_mipmapBias[stage] = bias;
}

// Only the dirty mark is set; the colour passed in is not stored.
void States::setBlendColor(Color32) { setDirty(SBlendColor); }

// Takes no filter value and only marks the stage's state, after the check that keeps
// STextureFilter0 + stage within its group.
void States::setTextureFilter(uint32_t stage) {
    if (checkIndex(stage, NumStages, "stage < 4")) setDirty(STextureFilter0 + stage);
}

void States::setLineWidth(float) { setDirty(SLineWidth); }

// --- pixel-shader constants ---------------------------------------------------------------------

void States::setPixelShaderConstant(uint32_t index, const float* data, uint32_t count) {
    // Written with a subtraction so that a huge count cannot wrap the sum: with the limit of 8,
    // index 6 and count 3 fail because 3 > 2. The first test keeps the subtraction itself from
    // wrapping. Index 8 with count 0 passes.
    if (index > NumPixelShaderConstants || count > NumPixelShaderConstants - index) {
        Debug::constdebug(DTAssert, kStatesSource, __LINE__, "index + count <= 8")
            << "Pixel shader constants " << index << " + " << count << " out of range";
        return;
    }
    // Index 2 with count 1 copies four floats, 16 bytes, to elements 8 to 11. A zero count is
    // skipped, so data may be null then, and index 8 never addresses an element past the array.
    if (count != 0) std::memcpy(&m_pixelShaderConstants[index * 4], data, count * 4 * sizeof(float));
}

// Stores nothing and ignores its arguments; the call only leaves a message on the error stream.
void States::setPixelShaderConstantU32(uint32_t, const uint32_t*, uint32_t) {
    streamError() << "setPixelShaderConstantU32 is not supported on PC";
}

}  // namespace vosk::zarn::rend

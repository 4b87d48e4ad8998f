// The geometry base commands: the tree renderer's settings, the active geometry template's, the
// active object's geometry and four class-wide switches. Several commands share a name; the
// first one whose target exists answers, so the active template's or object's kind chooses.
#include <limits>
#include <sstream>

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/GeomBase/AnimatedMesh.h"
#include "Engine/GeomBase/BaseModule.h"
#include "Engine/GeomBase/GeomConsoleTypes.h"
#include "Engine/GeomBase/ParticleSystem.h"
#include "Engine/GeomBase/StandardMesh.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn {

// Never fails: text without a leading number gives 0, and reading stops at the first character
// that is not a digit. So " 12abc" gives 12, while "-5" and an empty text give 0.
void ConsoleType<uint32_t>::parse(const std::string& text, uint32_t& value) {
    size_t i = text.find_first_not_of(" \t\r\n");
    unsigned long long number = 0;
    // The cap is applied after every digit, so however long the text is, number * 10 + 9 fits in
    // 64 bits. "4294967296" reaches 429496729 after nine digits, then 4294967296, which is cut to
    // 4294967295.
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = std::min(number * 10 + unsigned(text[i] - '0'), 0xFFFFFFFFull);
    value = static_cast<uint32_t>(number);
}

namespace {
// Reads up to count unsigned components, each after one separator character; a component that
// cannot be read (and every one after it) is 0.
void readUnsigned(const std::string& text, uint32_t* out, int count) {
    std::istringstream in(text);
    // Everything is zeroed first because the loop below returns at the first failure and leaves
    // the remaining components as they are.
    for (int i = 0; i < count; ++i) out[i] = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            char separator;
            // Extracting a char skips white space and takes whatever comes next, so "16/8", "16x8"
            // and "16 / 8" all give 16 and 8. A blank alone does not separate: in "16 18" the 1 is
            // taken as the separator and the second component is 8.
            if (!(in >> separator)) return;
        }
        // Read as a wider signed number so that values outside the 32-bit range can be seen and
        // clamped: -3 becomes 0 and 5000000000 becomes 4294967295. A number too large even for
        // long long fails the extraction and leaves 0.
        long long component = 0;
        if (!(in >> component)) return;
        out[i] = component < 0 ? 0u : uint32_t(std::min<long long>(component, 0xFFFFFFFFll));
    }
}
}  // namespace

// The array needs no initial values, since readUnsigned writes every component even on bad text:
// "16/8" gives {16, 8} and "16" gives {16, 0}.
void ConsoleType<geom::Tesselation>::parse(const std::string& text, geom::Tesselation& value) {
    uint32_t c[2];
    readUnsigned(text, c, 2);
    value = {c[0], c[1]};
}
// The slash is read back by parse as the one separator character, so a formatted value survives
// the round trip.
std::string ConsoleType<geom::Tesselation>::format(const geom::Tesselation& value) {
    return std::to_string(value.x) + "/" + std::to_string(value.y);
}
// Takes three components in the same way: "64/32" gives {64, 32, 0}.
void ConsoleType<geom::BillboardResolution>::parse(const std::string& text, geom::BillboardResolution& value) {
    uint32_t c[3];
    readUnsigned(text, c, 3);
    value = {c[0], c[1], c[2]};
}
std::string ConsoleType<geom::BillboardResolution>::format(const geom::BillboardResolution& value) {
    return std::to_string(value.x) + "/" + std::to_string(value.y) + "/" + std::to_string(value.z);
}

}  // namespace vosk::zarn

namespace vosk::zarn::geom {

// Created during static initialisation, ahead of the command objects further down, and not deleted
// here.
HelperClass* const helperClass = new HelperClass();

// Looks the template up once and applies the three pairs to it in order; without an active
// standard mesh template the call does nothing. The level numbers are converted without a check,
// so -1 is passed on as 4294967295.
void HelperClass::setLodRange(int lod0, float distance0, int lod1, float distance1, int lod2, float distance2) {
    IStandardMeshTemplate* mesh = getStandardMeshTemplate();
    if (mesh == nullptr) return;
    mesh->setLodDistance(uint32_t(lod0), distance0);
    mesh->setLodDistance(uint32_t(lod1), distance1);
    mesh->setLodDistance(uint32_t(lod2), distance2);
}

// These getters keep nothing: each call asks for the active template or object again, so the
// result follows a change of the active one and should not be stored across such a change.
IAnimatedMeshTemplate* getAnimatedMeshTemplate() {
    return queryActiveGeometryTemplate<IAnimatedMeshTemplate>(IID_IAnimatedMeshTemplate);
}
ITreeMeshTemplate* getTreeMeshTemplate() {
    return queryActiveGeometryTemplate<ITreeMeshTemplate>(IID_ITreeMeshTemplate);
}
ISimpleGeomTemplate* getSimpleGeomTemplate() {
    return queryActiveGeometryTemplate<ISimpleGeomTemplate>(IID_ISimpleGeomTemplate);
}
IStandardMeshTemplate* getStandardMeshTemplate() {
    return queryActiveGeometryTemplate<IStandardMeshTemplate>(IID_IStandardMeshTemplate);
}
// Uses the same interface id as getScaleable below, but asks the active template, where that one
// asks the active object's geometry.
IScaleable* getScaleableTemplate() { return queryActiveGeometryTemplate<IScaleable>(IID_IScaleable); }
ITreeMesh* getTreeMesh() { return queryActiveObjectGeometry<ITreeMesh>(IID_ITreeMesh); }
ISimpleGeom* getSimpleGeom() { return queryActiveObjectGeometry<ISimpleGeom>(IID_ISimpleGeom); }
IStandardMesh* getStandardMesh() { return queryActiveObjectGeometry<IStandardMesh>(IID_IStandardMesh); }
IScaleable* getScaleable() { return queryActiveObjectGeometry<IScaleable>(IID_IScaleable); }

// A static inside the function is built on first call, so the list exists no matter which source
// file's static initialisation runs first. It is also complete before the first command object
// below, and so is destroyed after the last of them.
std::list<ConsoleObject*>& baseCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

using Text = std::string;
using List = std::list<ConsoleObject*>;

// The conditions under which commands answer. They are plain functions because the options below
// store their addresses, and they test the state at the time of the call, not at registration.
bool hasTreeRenderer() { return treeRenderer != nullptr; }
bool hasMeshRenderer() { return standardMeshRenderer != nullptr; }
bool hasHelper() { return helperClass != nullptr; }
bool hasAnimatedTemplate() { return getAnimatedMeshTemplate() != nullptr; }
bool hasTreeTemplate() { return getTreeMeshTemplate() != nullptr; }
bool hasSimpleTemplate() { return getSimpleGeomTemplate() != nullptr; }
bool hasMeshTemplate() { return getStandardMeshTemplate() != nullptr; }
bool hasScaleableTemplate() { return getScaleableTemplate() != nullptr; }
bool hasTree() { return getTreeMesh() != nullptr; }
bool hasSimple() { return getSimpleGeom() != nullptr; }
bool hasMesh() { return getStandardMesh() != nullptr; }
bool hasScaleable() { return getScaleable() != nullptr; }

// These shorthands dereference without a null check. A command that uses one must therefore carry
// the options with the matching condition, as tt() goes with kOnTreeTemplate; with other options
// it could dereference null.
ITreeRenderer& tr() { return *treeRenderer; }
ITreeMeshTemplate& tt() { return *getTreeMeshTemplate(); }
ISimpleGeomTemplate& st() { return *getSimpleGeomTemplate(); }
IStandardMeshTemplate& mt() { return *getStandardMeshTemplate(); }
ISimpleGeom& sg() { return *getSimpleGeom(); }
ITreeMesh& tree() { return *getTreeMesh(); }

// The names of these constants matter as well as their values: KORRIN_PROPERTY pastes them into
// the names of the variables it defines.
constexpr ConsoleBindingOptions kOnTreeRenderer{.active = &hasTreeRenderer};
constexpr ConsoleBindingOptions kOnMeshRenderer{.active = &hasMeshRenderer};
constexpr ConsoleBindingOptions kOnHelper{.active = &hasHelper};
constexpr ConsoleBindingOptions kOnAnimatedTemplate{.active = &hasAnimatedTemplate};
constexpr ConsoleBindingOptions kOnTreeTemplate{.active = &hasTreeTemplate};
constexpr ConsoleBindingOptions kOnSimpleTemplate{.active = &hasSimpleTemplate};
constexpr ConsoleBindingOptions kOnMeshTemplate{.active = &hasMeshTemplate};
constexpr ConsoleBindingOptions kOnScaleableTemplate{.active = &hasScaleableTemplate};
constexpr ConsoleBindingOptions kOnTree{.active = &hasTree};
constexpr ConsoleBindingOptions kOnSimple{.active = &hasSimple};
constexpr ConsoleBindingOptions kOnMesh{.active = &hasMesh};
constexpr ConsoleBindingOptions kOnScaleable{.active = &hasScaleable};

// Must stand above every command object: static initialisation within a file runs from top to
// bottom, and the constructors below take this reference.
List& list = baseCommandList();

// Defines one property whose getter and setter are target().getName() and target().setName(v), the
// getter's result being converted to Type. The variable's name joins the options and Name, so
// Color can occur for two targets: skOnTreeTemplateColor and skOnSimpleTemplateColor. Hence
// options must be a plain identifier, not an expression. The lambdas capture nothing and look the
// target up at each use.
#define KORRIN_PROPERTY(Type, command, target, Name, options) \
    ConsoleProperty<Type> s##options##Name(                   \
        list, command, [] { return Type(target().get##Name()); }, [](Type v) { target().set##Name(v); }, options)

// ---- treeRenderer -------------------------------------------------------------------------------
SetConsoleClassDefaults sTreeRendererDefaults("treeRenderer", c_fullAccess);
// The commands give neither a class name nor an access level; both come from the defaults object
// defined before them. Moving a command past another such object would move it to a different
// class.
KORRIN_PROPERTY(bool, "enable", tr, Enable, kOnTreeRenderer);
KORRIN_PROPERTY(bool, "spritesEnable", tr, SpritesEnable, kOnTreeRenderer);
KORRIN_PROPERTY(bool, "swayEnable", tr, SwayEnable, kOnTreeRenderer);
KORRIN_PROPERTY(float, "billboardDistanceScale", tr, BillboardDistanceScale, kOnTreeRenderer);
KORRIN_PROPERTY(float, "billboardFadeScale", tr, BillboardFadeScale, kOnTreeRenderer);
KORRIN_PROPERTY(Text, "billboardPath", tr, BillboardPath, kOnTreeRenderer);
KORRIN_PROPERTY(Vec3, "billboardLightScale", tr, BillboardLightScale, kOnTreeRenderer);
KORRIN_PROPERTY(bool, "useNewBillboardFadeFunc", tr, UseNewBillboardFadeFunc, kOnTreeRenderer);
KORRIN_PROPERTY(float, "mipmapBias", tr, MipmapBias, kOnTreeRenderer);
KORRIN_PROPERTY(float, "textureLodBias", tr, TextureLodBias, kOnTreeRenderer);

// ---- GeometryTemplate: by the active template's kind --------------------------------------------
SetConsoleClassDefaults sTemplateDefaults("GeometryTemplate", c_fullAccess);
// Calls through the getter's result unchecked, relying on kOnAnimatedTemplate. It is a method
// because a skin is only set here, with no value to read back.
ConsoleMethod<void(Text)> sSetSkin(
    list, "setSkin", [](Text file) { getAnimatedMeshTemplate()->setSkin(file); }, kOnAnimatedTemplate);
// In this class "file", "reload" and "shadowAmbient" are defined for tree and standard mesh
// templates, and "color" for tree and simple geometry templates. The conditions tell them apart,
// so a new command that reuses a name needs a condition of its own.
KORRIN_PROPERTY(Text, "file", tt, File, kOnTreeTemplate);
KORRIN_PROPERTY(float, "alphaTestDistance", tt, AlphaTestDistance, kOnTreeTemplate);
// The command text and the pasted name are independent: scripts say "billboard", the interface
// says getBillboardEnable and setBillboardEnable.
KORRIN_PROPERTY(bool, "billboard", tt, BillboardEnable, kOnTreeTemplate);
// Its text form is three numbers such as "64/32/1", and parts left out become 0.
KORRIN_PROPERTY(BillboardResolution, "billboardResolution", tt, BillboardResolution, kOnTreeTemplate);
KORRIN_PROPERTY(float, "billboardDistance", tt, BillboardDistance, kOnTreeTemplate);
KORRIN_PROPERTY(Vec3, "color", tt, Color, kOnTreeTemplate);
KORRIN_PROPERTY(Vec3, "lightColor", tt, LightColor, kOnTreeTemplate);
KORRIN_PROPERTY(Vec3, "shadowColor", tt, ShadowColor, kOnTreeTemplate);
KORRIN_PROPERTY(Vec3, "specularColor", tt, SpecularColor, kOnTreeTemplate);
KORRIN_PROPERTY(float, "specularPower", tt, SpecularPower, kOnTreeTemplate);
KORRIN_PROPERTY(float, "gradiantFactor", tt, GradiantFactor, kOnTreeTemplate);
ConsoleMethod<void()> sTreeReload(
    list, "reload", [] { tt().reload(); }, kOnTreeTemplate);
KORRIN_PROPERTY(Vec2, "swayDirection", tt, SwayDirection, kOnTreeTemplate);
KORRIN_PROPERTY(bool, "mergeable", tt, Mergeable, kOnTreeTemplate);
KORRIN_PROPERTY(Vec3, "shadowAmbient", tt, ShadowAmbient, kOnTreeTemplate);
KORRIN_PROPERTY(float, "swayWindFactor", tt, SwayWindFactor, kOnTreeTemplate);
KORRIN_PROPERTY(float, "swayRangeDegrees", tt, SwayRangeDegrees, kOnTreeTemplate);
KORRIN_PROPERTY(float, "swayPeriodSeconds", tt, SwayPeriodSeconds, kOnTreeTemplate);
KORRIN_PROPERTY(float, "swayForceRangeDegrees", tt, SwayForceRangeDegrees, kOnTreeTemplate);
KORRIN_PROPERTY(float, "swayForcePeriodSeconds", tt, SwayForcePeriodSeconds, kOnTreeTemplate);
KORRIN_PROPERTY(float, "swayForceLengthSeconds", tt, SwayForceLengthSeconds, kOnTreeTemplate);
KORRIN_PROPERTY(bool, "swayEnable", tt, SwayEnable, kOnTreeTemplate);
KORRIN_PROPERTY(SimpleGeomType, "type", st, Type, kOnSimpleTemplate);
KORRIN_PROPERTY(Vec3, "color", st, Color, kOnSimpleTemplate);
// Written as two numbers, as in "16/8"; a single number leaves the second at 0.
KORRIN_PROPERTY(Tesselation, "tesselation", st, Tesselation, kOnSimpleTemplate);
ConsoleMethod<void()> sReloadShader(
    list, "reloadShader", [] { st().reloadShader(); }, kOnSimpleTemplate);
KORRIN_PROPERTY(Text, "file", mt, File, kOnMeshTemplate);
// Read-only, because the count comes from the mesh template and has no setter here.
ConsoleReadOnlyProperty<uint32_t> sLods(
    list, "lods", [] { return mt().getLodCount(); }, kOnMeshTemplate);
// The arguments alternate level and distance: 0 20 1 50 2 100 gives level 0 the distance 20, level
// 1 50 and level 2 100. Its condition tests the helper, not the template, so the command also
// answers when no standard mesh template is active, and setLodRange then returns without effect.
ConsoleMethod<void(int, float, int, float, int, float)> sSetLodRange(
    list, "setLodRange",
    [](int a, float b, int c, float d, int e, float f) { helperClass->setLodRange(a, b, c, d, e, f); }, kOnHelper);
// Sets one level and, unlike setLodRange, answers only while a standard mesh template is active.
// The level is unsigned here, so text read by the uint32_t parser above turns "-1" into level 0.
ConsoleMethod<void(uint32_t, float)> sSetLodDistance(
    list, "setLodDistance", [](uint32_t lod, float distance) { mt().setLodDistance(lod, distance); }, kOnMeshTemplate);
ConsoleMethod<float(uint32_t)> sGetLodDistance(
    list, "getLodDistance", [](uint32_t lod) { return mt().getLodDistance(lod); }, kOnMeshTemplate);
ConsoleMethod<void()> sMeshReload(
    list, "reload", [] { mt().reload(); }, kOnMeshTemplate);
KORRIN_PROPERTY(float, "textureFadeMaxDist", mt, TextureFadeMaxDist, kOnMeshTemplate);
KORRIN_PROPERTY(float, "alphaLodDistance", mt, AlphaLodDistance, kOnMeshTemplate);
KORRIN_PROPERTY(float, "alphaTestValue", mt, AlphaTestValue, kOnMeshTemplate);
KORRIN_PROPERTY(float, "triangleSortLodDistance", mt, TriangleSortLodDistance, kOnMeshTemplate);
KORRIN_PROPERTY(bool, "hasDynamicShadow", mt, HasDynamicShadow, kOnMeshTemplate);
KORRIN_PROPERTY(Vec3, "shadowAmbient", mt, ShadowAmbient, kOnMeshTemplate);
KORRIN_PROPERTY(float, "cullFactor", mt, CullFactor, kOnMeshTemplate);
// Written out because the macro needs a shorthand that returns a reference, and there is none for
// IScaleable. The condition asks for that interface, not for a kind of template, so whichever
// active template offers it is scaled.
ConsoleProperty<Vec3> sTemplateScale(
    list, "scale", [] { return getScaleableTemplate()->getScale(); },
    [](Vec3 v) { getScaleableTemplate()->setScale(v); }, kOnScaleableTemplate);

// ---- Object: the active object's geometry by its kind ---------------------------------------------
SetConsoleClassDefaults sObjectDefaults("Object", c_fullAccess);
// Defined again below for simple geometry; the active object's geometry decides which of the two
// applies.
KORRIN_PROPERTY(Vec3, "geometry.color", tree, Color, kOnTree);
ConsoleMethod<void(float)> sApplySwayForce(
    list, "geometry.applySwayForce", [](float force) { tree().applySwayForce(force); }, kOnTree);
// Takes a direction along with the force, where applySwayForce passes the force alone.
ConsoleMethod<void(Vec2, float)> sApplySway(
    list, "geometry.applySway", [](Vec2 direction, float force) { tree().applySway(direction, force); }, kOnTree);
ConsoleMethod<void()> sObjectReload(
    list, "geometry.reload", [] { getStandardMesh()->reload(); }, kOnMesh);
KORRIN_PROPERTY(SimpleGeomType, "geometry.type", sg, Type, kOnSimple);
KORRIN_PROPERTY(Vec3, "geometry.color", sg, Color, kOnSimple);
KORRIN_PROPERTY(Tesselation, "geometry.tesselation", sg, Tesselation, kOnSimple);
// Scales the active object's own geometry, whereas "scale" in the GeometryTemplate class acts on
// the template.
ConsoleProperty<Vec3> sObjectScale(
    list, "geometry.scale", [] { return getScaleable()->getScale(); }, [](Vec3 v) { getScaleable()->setScale(v); },
    kOnScaleable);

// ---- Class-wide switches ------------------------------------------------------------------------
SetConsoleClassDefaults sParticleDefaults("ParticleSystem", c_fullAccess);
// Carries no condition, because a static member exists without any particle system. Setting it
// changes the one value shared by the whole class.
ConsoleProperty<float> sCullFactorScale(
    list, "cullFactorScale", [] { return ParticleSystem::m_cullFactorScale; },
    [](float v) { ParticleSystem::m_cullFactorScale = v; });

SetConsoleClassDefaults sStandardMeshDefaults("StandardMesh", c_fullAccess);
// The three commands tied to kOnMeshRenderer reach the renderer through its global pointer, which
// the condition has to find non-null first.
ConsoleMethod<void()> sLoadLightmapPalette(
    list, "loadLightmapPalette", [] { standardMeshRenderer->loadLightmapPalette(); }, kOnMeshRenderer);
ConsoleMethod<void()> sReloadLightmaps(
    list, "reloadLightmaps", [] { standardMeshRenderer->reloadLightmaps(); }, kOnMeshRenderer);
ConsoleProperty<bool> sMeshRendererEnable(
    list, "enable", [] { return standardMeshRenderer->getEnable(); },
    [](bool v) { standardMeshRenderer->setEnable(v); }, kOnMeshRenderer);
// Shown as an int whatever type the switch is stored in; the setter assigns the number without a
// range check.
ConsoleProperty<int> sDrawCollisionLods(
    list, "drawCollisionLods", [] { return int(MeshClassSwitches::drawCollisionLod); },
    [](int v) { MeshClassSwitches::drawCollisionLod = v; });

SetConsoleClassDefaults sRendererDefaults("Renderer", c_endUserAccess);
// The defaults above this line switch from c_fullAccess to c_endUserAccess, so a command added
// from here on is open at that level too.
ConsoleProperty<int> sSimplifyMeshes(
    list, "simplifyMeshes", [] { return int(MeshClassSwitches::simplifyMeshes); },
    [](int v) { MeshClassSwitches::simplifyMeshes = v; });
// One static flag for all animated mesh templates, so it can be set before any template exists.
ConsoleProperty<bool> sForceSwSkinning(
    list, "forceSwSkinning", [] { return AnimatedMeshTemplate::m_forceSwSkinning; },
    [](bool v) { AnimatedMeshTemplate::m_forceSwSkinning = v; });

#undef KORRIN_PROPERTY

}  // namespace

}  // namespace vosk::zarn::geom

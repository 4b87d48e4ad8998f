/*
 * Binds script commands to the active terrain template, the global terrain and its water. The
 * bindings are static objects built around one shared list, which init registers with the console
 * and close unregisters. They keep no target: each use looks the object up again, and a predicate
 * attached to the binding tells whether there is one. The accessors dereference without a check,
 * so they depend on that predicate.
 */
#include "Engine/GeomPatchTerrain/PatchTerrainModule.h"

#include <cmath>

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/GeomPatchTerrain/PatchTerrain.h"
#include "Engine/GeomPatchTerrain/PatchTerrainTemplate.h"
#include "Engine/GeomPatchTerrain/TerrainTemplateCommands.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::geom {

// The list is a local static, built on the first call. Static bindings need it during program
// start, when a namespace-scope list in another source file might not be constructed yet.
std::list<ConsoleObject*>& patchTerrainCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

ITerrainTemplate* getPatchTerrainTemplate() {
    return queryActiveGeometryTemplate<ITerrainTemplate>(IID_ITerrainTemplate);
}

PatchTerrainTemplate* getRealPatchTerrainTemplate() {
    ITerrainTemplate* active = getPatchTerrainTemplate();
    // The class id is compared before the static_cast, which checks nothing itself. Another kind
    // of terrain template therefore gives null, which turns off the commands that need this class
    // while those on the common interface still work.
    return active != nullptr && active->getClassID() == CID_PatchTerrainTemplate
               ? static_cast<PatchTerrainTemplate*>(active)
               : nullptr;
}

ITerrain* getTerrain() {
    return terrainBase != nullptr ? static_cast<ITerrain*>(terrainBase->queryInterface(IID_ITerrain)) : nullptr;
}

WaterPatch* getWater() {
    // Only the patch terrain has this kind of water.
    auto* terrain = dynamic_cast<PatchTerrain*>(getTerrain());
    // dynamic_cast gives null both for a missing terrain and for a terrain of another class, so
    // this one test covers the two cases.
    return terrain != nullptr ? static_cast<WaterPatch*>(terrain->getWaterPatches()) : nullptr;
}

// With null here hasShaderBuilder is false, so the builder bindings below are listed but inactive,
// and builder() must not be called.
IPatchShaderBuilder* getPatchShaderBuilder() { return nullptr; }

namespace {

using Text = std::string;
using List = std::list<ConsoleObject*>;

// Each predicate repeats the lookup that its accessor below dereferences. Keep the pairs matched:
// a binding that uses water() under hasTerrain would dereference null on a terrain without water.
bool hasTemplate() { return getPatchTerrainTemplate() != nullptr; }
bool hasPatchTemplate() { return getRealPatchTerrainTemplate() != nullptr; }
bool hasTerrain() { return getTerrain() != nullptr; }
bool hasWater() { return getWater() != nullptr; }
bool hasShaderBuilder() { return getPatchShaderBuilder() != nullptr; }

ITerrainTemplate& tt() { return *getPatchTerrainTemplate(); }
ITerrain& terrain() { return *getTerrain(); }
WaterPatch& water() { return *getWater(); }
IPatchShaderBuilder& builder() { return *getPatchShaderBuilder(); }

// The options hold the address of a predicate, not its answer, because these constants are set up
// before any template or terrain exists.
constexpr ConsoleBindingOptions kOnTemplate{.active = &hasTemplate};
constexpr ConsoleBindingOptions kOnPatchTemplate{.active = &hasPatchTemplate};
constexpr ConsoleBindingOptions kOnTerrain{.active = &hasTerrain};
constexpr ConsoleBindingOptions kOnWater{.active = &hasWater};
constexpr ConsoleBindingOptions kOnBuilder{.active = &hasShaderBuilder};

// The script's shallow alpha (0 to 1) as the patch keeps it: times 255, truncated; values
// outside the range of int are held at its ends and not a number counts as 0.
int32_t shallowAlphaOf(float value) {
    // The product is formed in double, which holds a float times 255 exactly, so truncation sees
    // no rounding. 0.25 gives 63.75 and becomes 63; 2.0 gives 510 and is not cut to 255.
    const double scaled = std::trunc(double(value) * 255.0);
    // Only not-a-number differs from itself. The test must precede the limits, since fmin returns
    // its other operand for such a value and the result would be 2147483647 instead of 0.
    if (!(scaled == scaled)) return 0;
    // The limits come before the cast because converting a double outside the range of int is
    // undefined. Infinities end at the limits too.
    return int32_t(std::fmax(std::fmin(scaled, 2147483647.0), -2147483648.0));
}

// Must stay above the bindings: statics in one source file are initialized in order of
// declaration, and their constructors use this reference.
List& list = patchTerrainCommandList();

// ---- GeometryTemplate: the active terrain template ---------------------------------------------
SetConsoleClassDefaults sTemplateDefaults("GeometryTemplate", c_fullAccess);
// The bool exists so that the call runs during static initialization, in its place among the
// bindings. The array picks which of the shared terrain template properties are added.
const bool sTemplateProperties = addTerrainTemplateProperties(
    list, {TTPName, TTPFile, TTPMaterialMap, TTPMaterialSize, TTPTexBaseName, TTPDetailTexName, TTPDetailTexScale,
           TTPTexOffsetX, TTPTexOffsetY, TTPTargetTriCount, TTPWorldSize, TTPYScale, TTPWaterLevel, TTPWaveHeight,
           TTPWaterTexName, TTPWaterTexScale, TTPSeaFloorLevel, TTPShadowPrecision});
// Needs the concrete class, hence the narrower predicate. The setter enforces a minimum, so a
// script that sets 100 reads back 335.
ConsoleProperty<float> sLodDistance(
    list, "lodDistance", [] { return getRealPatchTerrainTemplate()->getLodDistance(); },
    [](float v) { getRealPatchTerrainTemplate()->setLodDistance(v); }, kOnPatchTemplate);
ConsoleProperty<bool> sCullBackFaces(
    list, "cullBackFaces", [] { return getRealPatchTerrainTemplate()->getCullBackFaces(); },
    [](bool v) { getRealPatchTerrainTemplate()->setCullBackFaces(v); }, kOnPatchTemplate);
// Goes through the common interface and returns nothing, so a script cannot tell from the call
// whether the file was replaced.
ConsoleMethod<void(float, float)> sMergeLightmaps(
    list, "mergeLightmaps", [](float a, float b) { tt().mergeLightmaps(a, b); }, kOnTemplate);

// ---- Terrain: the global terrain ----------------------------------------------------------------
SetConsoleClassDefaults sTerrainDefaults("Terrain", c_fullAccess);
// This group works through ITerrain alone, so it serves any terrain that offers that interface,
// not just the patch terrain.
ConsoleProperty<bool> sDebugRLEenabled(
    list, "debugRLEenabled", [] { return terrain().getDebugRLEenabled(); },
    [](bool v) { terrain().setDebugRLEenabled(v); }, kOnTerrain);
ConsoleProperty<Vec3> sShadowAmbient(
    list, "shadowAmbient", [] { return terrain().getShadowAmbient(); }, [](Vec3 v) { terrain().setShadowAmbient(v); },
    kOnTerrain);
ConsoleProperty<float> sShadowBorderFadeTime(
    list, "shadowBorderFadeTime", [] { return terrain().getShadowBorderFadeTime(); },
    [](float v) { terrain().setShadowBorderFadeTime(v); }, kOnTerrain);
ConsoleProperty<float> sShadowSamplingCullY(
    list, "shadowSamplingCullY", [] { return terrain().getShadowSamplingCullY(); },
    [](float v) { terrain().setShadowSamplingCullY(v); }, kOnTerrain);
ConsoleProperty<Vec3> sShadowStaticObjectsCullBox(
    list, "shadowStaticObjectsCullBox", [] { return terrain().getShadowStaticObjectsCullBox(); },
    [](Vec3 v) { terrain().setShadowStaticObjectsCullBox(v); }, kOnTerrain);
ConsoleProperty<float> sTextureLodFactor(
    list, "textureLodFactor", [] { return terrain().getTextureLodFactor(); },
    [](float v) { terrain().setTextureLodFactor(v); }, kOnTerrain);

// ---- Water: the patch terrain's water, then its shader builder -------------------------------------
SetConsoleClassDefaults sWaterDefaults("Water", c_fullAccess);
ConsoleProperty<Vec3> sDeepColor(
    list, "deepColor", [] { return water().deepColor; },
    [](Vec3 v) {
        // The field is written before the commit so that the commit sees the new value; the
        // colour, alpha and depth setters below keep the same order.
        water().deepColor = v;
        water().commitWaterSettings();
    },
    kOnWater);
// Shared by "shallowColor" and "Color", two names for one field: setting either changes what both
// read.
void setShallowColor(Vec3 v) {
    water().shallowColor = v;
    water().commitWaterSettings();
}
ConsoleProperty<Vec3> sShallowColor(
    list, "shallowColor", [] { return water().shallowColor; }, &setShallowColor, kOnWater);
ConsoleProperty<Vec3> sColor(
    list, "Color", [] { return water().shallowColor; }, &setShallowColor, kOnWater);
ConsoleProperty<float> sWaterAlphaDepth(
    list, "waterAlphaDepth", [] { return water().waterAlphaDepth; },
    [](float v) {
        water().waterAlphaDepth = v;
        water().commitWaterSettings();
    },
    kOnWater);
// The patch keeps an integer while scripts see a fraction, so a value may not read back exactly:
// 0.5 is stored as 127 and returns 127 / 255, about 0.498.
ConsoleProperty<float> sWaterShallowAlpha(
    list, "waterShallowAlpha", [] { return float(water().waterShallowAlpha) / 255.0f; },
    [](float v) {
        water().waterShallowAlpha = shallowAlphaOf(v);
        water().commitWaterSettings();
    },
    kOnWater);
ConsoleProperty<float> sWaterColorDepth(
    list, "waterColorDepth", [] { return water().waterColorDepth; },
    [](float v) {
        water().waterColorDepth = v;
        water().commitWaterSettings();
    },
    kOnWater);
ConsoleProperty<bool> sUseATIWin98Fix(
    list, "useATIWin98Fix", [] { return water().useATIWin98Fix; }, [](bool v) { water().useATIWin98Fix = v; },
    kOnWater);

// Name is pasted into three identifiers: TileLayer1 yields the object sBuilderTileLayer1 and the
// calls getTileLayer1 and setTileLayer1. The command is passed separately because its spelling
// starts in lower case. Type(...) converts the getter's result to the type the console handles.
#define KORRIN_BUILDER_PROPERTY(Type, command, Name) \
    ConsoleProperty<Type> sBuilder##Name(            \
        list, command, [] { return Type(builder().get##Name()); }, [](Type v) { builder().set##Name(v); }, kOnBuilder)
KORRIN_BUILDER_PROPERTY(float, "scrollLayer1", ScrollLayer1);
KORRIN_BUILDER_PROPERTY(float, "scrollLayer2", ScrollLayer2);
KORRIN_BUILDER_PROPERTY(float, "scrollNormalmap", ScrollNormalmap);
KORRIN_BUILDER_PROPERTY(Vec2, "scrollDirection1", ScrollDirection1);
KORRIN_BUILDER_PROPERTY(Vec2, "scrollDirection2", ScrollDirection2);
KORRIN_BUILDER_PROPERTY(Vec2, "scrollDirectionNormalmap", ScrollDirectionNormalmap);
KORRIN_BUILDER_PROPERTY(Vec3, "lightDirection", LightDirection);
KORRIN_BUILDER_PROPERTY(float, "tileLayer1", TileLayer1);
KORRIN_BUILDER_PROPERTY(float, "tileLayer2", TileLayer2);
KORRIN_BUILDER_PROPERTY(float, "tileNormalmap", TileNormalmap);
KORRIN_BUILDER_PROPERTY(bool, "addBlendEnable", AddBlendEnable);
KORRIN_BUILDER_PROPERTY(bool, "specularEnable", SpecularEnable);
KORRIN_BUILDER_PROPERTY(bool, "envMapEnable", EnvMapEnable);
KORRIN_BUILDER_PROPERTY(Vec3, "specularColor", SpecularColor);
KORRIN_BUILDER_PROPERTY(Vec3, "envmapColor", EnvmapColor);
KORRIN_BUILDER_PROPERTY(float, "specularStreakFactor", SpecularStreakFactor);
KORRIN_BUILDER_PROPERTY(Text, "texLayer1", TexLayer1);
KORRIN_BUILDER_PROPERTY(Text, "texLayer2", TexLayer2);
KORRIN_BUILDER_PROPERTY(Text, "normalmap", Normalmap);
KORRIN_BUILDER_PROPERTY(int, "renderMethod", RenderMethod);
#undef KORRIN_BUILDER_PROPERTY

}  // namespace

void PatchTerrainModule::getClassList(std::vector<ClassRegInfo>& classes) {
    // Objects made by this factory report the same id from getClassID, and
    // getRealPatchTerrainTemplate relies on that id to recognise them.
    classes.push_back(
        {CID_PatchTerrainTemplate, "vosk.zarn.geom.GeometryTemplate.PatchTerrain", &PatchTerrainTemplate::create});
}

bool PatchTerrainModule::init() {
    // The bindings were built during static initialization, so the list is complete by now and is
    // handed over in one go.
    mainConsoleObjects.registerConsoleObjects(patchTerrainCommandList());
    return true;
}

bool PatchTerrainModule::close() {
    // Takes the same list as init. The bindings are statics and outlive this call; only their
    // registration ends.
    mainConsoleObjects.unregisterConsoleObjects(patchTerrainCommandList());
    return true;
}

}  // namespace vosk::zarn::geom

/*
 * Publishes the ROAM terrain template class and binds console commands to terrain templates. The
 * bindings are built into one shared list during static initialisation; init() registers that list
 * with the console and close() takes it out again. The "Terrain" properties reach their target
 * through bt(), which looks the global terrain's template up on each call, so no pointer is kept
 * between uses.
 */
#include "Engine/GeomRoamTerrain/RoamTerrainModule.h"

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"
#include "Engine/GeomPatchTerrain/TerrainTemplateCommands.h"
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::geom {

// A function-local static is built on the first call, so the list exists before a static binding
// is added to it, whatever the order in which source files are initialised.
std::list<ConsoleObject*>& roamTerrainCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

ITerrainTemplate* getTerrainTemplate() { return queryActiveGeometryTemplate<ITerrainTemplate>(IID_ITerrainTemplate); }

// Follows terrainBase to its geometry and on to the template that owns it; a missing link at any
// step gives null.
ITerrainTemplate* getTerrainBaseTemplate() {
    if (terrainBase == nullptr) return nullptr;
    auto* geometry = static_cast<IGeometry*>(terrainBase->queryInterface(IID_IGeometry));
    IGeometryTemplate* owner = geometry != nullptr ? geometry->getTemplate() : nullptr;
    return owner != nullptr ? static_cast<ITerrainTemplate*>(owner->queryInterface(IID_ITerrainTemplate)) : nullptr;
}

namespace {

using Text = std::string;
using List = std::list<ConsoleObject*>;

bool hasBaseTemplate() { return getTerrainBaseTemplate() != nullptr; }
// Dereferences unchecked, so it may run only where hasBaseTemplate() holds; kOnBaseTemplate
// attaches that condition to the bindings below that use it.
ITerrainTemplate& bt() { return *getTerrainBaseTemplate(); }

constexpr ConsoleBindingOptions kOnBaseTemplate{.active = &hasBaseTemplate};

// Must stay above the properties that take it: objects in one source file are initialised in order
// of definition.
List& list = roamTerrainCommandList();

// ---- GeometryTemplate: the active terrain template ---------------------------------------------
SetConsoleClassDefaults sTemplateDefaults("GeometryTemplate", c_fullAccess);
// The bool exists so that the call runs during static initialisation.
const bool sTemplateProperties = addTerrainTemplateProperties(
    list, {TTPName, TTPFile, TTPMaterialMap, TTPMaterialSize, TTPTargetTriCount, TTPWorldSize, TTPYScale, TTPTexOffsetX,
           TTPTexOffsetY, TTPWaterLevel, TTPSeaFloorLevel, TTPTexBaseName, TTPDetailTexName, TTPDetailTexScale});

// ---- Terrain: the global terrain's template -------------------------------------------------------
SetConsoleClassDefaults sTerrainDefaults("Terrain", c_fullAccess);
ConsoleProperty<Text> sTerrainDetailTexName(
    list, "detailTexName", [] { return bt().getDetailTexName(); }, [](Text v) { bt().setDetailTexName(v); },
    kOnBaseTemplate);
ConsoleProperty<float> sTerrainDetailTexScale(
    list, "detailTexScale", [] { return bt().getDetailTexScale(); }, [](float v) { bt().setDetailTexScale(v); },
    kOnBaseTemplate);
ConsoleProperty<Vec3> sTerrainWaterTexScale(
    list, "waterTexScale", [] { return bt().getWaterTexScale(); }, [](Vec3 v) { bt().setWaterTexScale(v); },
    kOnBaseTemplate);

}  // namespace

void RoamTerrainModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back(
        {CID_RoamTerrainTemplate, "vosk.zarn.geom.GeometryTemplate.RoamTerrain", &RoamTerrainTemplate::create});
}

bool RoamTerrainModule::init() {
    mainConsoleObjects.registerConsoleObjects(roamTerrainCommandList());
    return true;
}

bool RoamTerrainModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(roamTerrainCommandList());
    return true;
}

}  // namespace vosk::zarn::geom

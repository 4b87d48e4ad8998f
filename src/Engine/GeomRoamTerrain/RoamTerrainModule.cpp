#include "Engine/GeomRoamTerrain/RoamTerrainModule.h"

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"
#include "Engine/GeomRoamTerrain/RoamTerrainTemplate.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::geom {

std::list<ConsoleObject*>& roamTerrainCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

ITerrainTemplate* getTerrainTemplate() { return queryActiveGeometryTemplate<ITerrainTemplate>(IID_ITerrainTemplate); }

ITerrainTemplate* getTerrainBaseTemplate() {
    if (terrainBase == nullptr) return nullptr;
    auto* geometry = static_cast<IGeometry*>(terrainBase->queryInterface(IID_IGeometry));
    IGeometryTemplate* owner = geometry != nullptr ? geometry->getTemplate() : nullptr;
    return owner != nullptr ? static_cast<ITerrainTemplate*>(owner->queryInterface(IID_ITerrainTemplate)) : nullptr;
}

namespace {

using Text = std::string;
using List = std::list<ConsoleObject*>;

bool hasTemplate() { return getTerrainTemplate() != nullptr; }
bool hasBaseTemplate() { return getTerrainBaseTemplate() != nullptr; }
ITerrainTemplate& tt() { return *getTerrainTemplate(); }
ITerrainTemplate& bt() { return *getTerrainBaseTemplate(); }

constexpr ConsoleBindingOptions kOnTemplate{.active = &hasTemplate};
constexpr ConsoleBindingOptions kOnBaseTemplate{.active = &hasBaseTemplate};

List& list = roamTerrainCommandList();

// ---- GeometryTemplate: the active terrain template ---------------------------------------------
SetConsoleClassDefaults sTemplateDefaults("GeometryTemplate", c_fullAccess);
ConsoleReadOnlyProperty<Text> sName(list, "name", [] { return tt().getName(); }, kOnTemplate);
ConsoleProperty<Text> sFile(
    list, "file", [] { return tt().getFile(); }, [](Text v) { tt().setFile(v); }, kOnTemplate);
ConsoleProperty<Text> sMaterialMap(
    list, "materialMap", [] { return tt().getMaterialMap(); }, [](Text v) { tt().setMaterialMap(v); }, kOnTemplate);
ConsoleProperty<int> sMaterialSize(
    list, "materialSize", [] { return tt().getMaterialSize(); }, [](int v) { tt().setMaterialSize(v); }, kOnTemplate);
ConsoleProperty<int> sTargetTriCount(
    list, "targetTriCount", [] { return tt().getTargetTriCount(); }, [](int v) { tt().setTargetTriCount(v); },
    kOnTemplate);
ConsoleProperty<float> sWorldSize(
    list, "worldSize", [] { return tt().getWorldSize(); }, [](float v) { tt().setWorldSize(v); }, kOnTemplate);
ConsoleProperty<float> sYScale(
    list, "yScale", [] { return tt().getYScale(); }, [](float v) { tt().setYScale(v); }, kOnTemplate);
ConsoleProperty<int> sTexOffsetX(
    list, "texOffsetX", [] { return tt().getTexOffsetX(); }, [](int v) { tt().setTexOffsetX(v); }, kOnTemplate);
ConsoleProperty<int> sTexOffsetY(
    list, "texOffsetY", [] { return tt().getTexOffsetY(); }, [](int v) { tt().setTexOffsetY(v); }, kOnTemplate);
ConsoleProperty<float> sWaterLevel(
    list, "waterLevel", [] { return tt().getWaterLevel(); }, [](float v) { tt().setWaterLevel(v); }, kOnTemplate);
ConsoleProperty<float> sSeaFloorLevel(
    list, "seaFloorLevel", [] { return tt().getSeaFloorLevel(); }, [](float v) { tt().setSeaFloorLevel(v); },
    kOnTemplate);
ConsoleProperty<Text> sTexBaseName(
    list, "texBaseName", [] { return tt().getTexBaseName(); }, [](Text v) { tt().setTexBaseName(v); }, kOnTemplate);
ConsoleProperty<Text> sDetailTexName(
    list, "detailTexName", [] { return tt().getDetailTexName(); }, [](Text v) { tt().setDetailTexName(v); },
    kOnTemplate);
ConsoleProperty<float> sDetailTexScale(
    list, "detailTexScale", [] { return tt().getDetailTexScale(); }, [](float v) { tt().setDetailTexScale(v); },
    kOnTemplate);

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

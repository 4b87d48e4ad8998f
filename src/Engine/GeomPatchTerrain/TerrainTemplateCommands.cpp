/*
 * Builds console properties that read and write whichever terrain template is active at the moment
 * of use. A property stores no template: its getter and setter look the active one up again, and a
 * shared predicate tells the console whether there is one. addTerrainTemplateProperties turns the
 * requested enum values into objects, which register with the caller's list and are owned here.
 */
#include "Engine/GeomPatchTerrain/TerrainTemplateCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "Engine/Geom/Module/GeomModule.h"
#include "Engine/GeomPatchTerrain/ITerrainTemplate.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::geom {

namespace {

ITerrainTemplate* activeTerrainTemplate() {
    return queryActiveGeometryTemplate<ITerrainTemplate>(IID_ITerrainTemplate);
}
bool hasActiveTerrainTemplate() { return activeTerrainTemplate() != nullptr; }
// The getters and setters below dereference the looked-up template without a null test, so they
// depend on this predicate being true when they run.
constexpr ConsoleBindingOptions kOnTerrainTemplate{.active = &hasActiveTerrainTemplate};

// A property bound to the template's getter and setter.
template <class T, auto Get, auto Set>
std::unique_ptr<ConsoleObject> templateProperty(std::list<ConsoleObject*>& list, const char* name) {
    // Get and Set are template arguments, so the lambdas need no captures. The getter's result is
    // converted to a T value, which turns a returned string reference into a copy. The setter's v
    // is a named variable and can therefore bind to the non-const Vec3& that setWaterTexScale
    // takes.
    return std::make_unique<ConsoleProperty<T>>(
        list, name, [] { return T((activeTerrainTemplate()->*Get)()); },
        [](T v) { (activeTerrainTemplate()->*Set)(v); }, kOnTerrainTemplate);
}

// Pairs an enum value with its console name, value type and accessors. A new enumerator needs a
// case here, or it yields null and no property.
std::unique_ptr<ConsoleObject> makeProperty(std::list<ConsoleObject*>& list, TerrainTemplateProperty property) {
    using T = ITerrainTemplate;
    using Text = std::string;
    switch (property) {
        case TTPName:
            // The name gets a getter only, so scripts can read it but not assign it.
            return std::make_unique<ConsoleReadOnlyProperty<Text>>(
                list, "name", [] { return Text(activeTerrainTemplate()->getName()); }, kOnTerrainTemplate);
        case TTPFile: return templateProperty<Text, &T::getFile, &T::setFile>(list, "file");
        case TTPMaterialMap: return templateProperty<Text, &T::getMaterialMap, &T::setMaterialMap>(list, "materialMap");
        case TTPMaterialSize:
            return templateProperty<int, &T::getMaterialSize, &T::setMaterialSize>(list, "materialSize");
        case TTPTexBaseName: return templateProperty<Text, &T::getTexBaseName, &T::setTexBaseName>(list, "texBaseName");
        case TTPDetailTexName:
            return templateProperty<Text, &T::getDetailTexName, &T::setDetailTexName>(list, "detailTexName");
        case TTPDetailTexScale:
            return templateProperty<float, &T::getDetailTexScale, &T::setDetailTexScale>(list, "detailTexScale");
        case TTPTexOffsetX: return templateProperty<int, &T::getTexOffsetX, &T::setTexOffsetX>(list, "texOffsetX");
        case TTPTexOffsetY: return templateProperty<int, &T::getTexOffsetY, &T::setTexOffsetY>(list, "texOffsetY");
        case TTPTargetTriCount:
            return templateProperty<int, &T::getTargetTriCount, &T::setTargetTriCount>(list, "targetTriCount");
        case TTPWorldSize: return templateProperty<float, &T::getWorldSize, &T::setWorldSize>(list, "worldSize");
        case TTPYScale: return templateProperty<float, &T::getYScale, &T::setYScale>(list, "yScale");
        case TTPWaterLevel: return templateProperty<float, &T::getWaterLevel, &T::setWaterLevel>(list, "waterLevel");
        case TTPWaveHeight: return templateProperty<float, &T::getWaveHeight, &T::setWaveHeight>(list, "waveHeight");
        case TTPWaterTexName:
            return templateProperty<Text, &T::getWaterTexName, &T::setWaterTexName>(list, "waterTexName");
        case TTPWaterTexScale:
            return templateProperty<Vec3, &T::getWaterTexScale, &T::setWaterTexScale>(list, "waterTexScale");
        case TTPSeaFloorLevel:
            return templateProperty<float, &T::getSeaFloorLevel, &T::setSeaFloorLevel>(list, "seaFloorLevel");
        case TTPShadowPrecision:
            return templateProperty<float, &T::getShadowPrecision, &T::setShadowPrecision>(list, "shadowPrecision");
    }
    return nullptr;
}

}  // namespace

bool addTerrainTemplateProperties(std::list<ConsoleObject*>& list,
                                  std::initializer_list<TerrainTemplateProperty> properties) {
    // The list holds raw pointers, so this vector keeps the objects alive until the program ends.
    // Being local to the function, it is constructed on the first call and is ready even when that
    // call comes from another file's static initialiser.
    static std::vector<std::unique_ptr<ConsoleObject>> made;
    for (TerrainTemplateProperty property : properties) made.push_back(makeProperty(list, property));
    return true;
}

}  // namespace vosk::zarn::geom

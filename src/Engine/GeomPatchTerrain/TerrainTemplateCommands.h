#pragma once
// The "GeometryTemplate" properties that every terrain template answers through ITerrainTemplate,
// made for a terrain module's command list in the order that module lists them.
#include <initializer_list>
#include <list>

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::geom {

enum TerrainTemplateProperty {
    TTPName,
    TTPFile,
    TTPMaterialMap,
    TTPMaterialSize,
    TTPTexBaseName,
    TTPDetailTexName,
    TTPDetailTexScale,
    TTPTexOffsetX,
    TTPTexOffsetY,
    TTPTargetTriCount,
    TTPWorldSize,
    TTPYScale,
    TTPWaterLevel,
    TTPWaveHeight,
    TTPWaterTexName,
    TTPWaterTexScale,
    TTPSeaFloorLevel,
    TTPShadowPrecision,
};

// Adds the properties to the list in the order given, under the console class defaults in force
// (a module calls it while its static bindings are made). They act on the active geometry
// template as a terrain template and are inactive while there is none; they last as long as the
// program. Answers true, so that a module can call it in a static initialiser.
bool addTerrainTemplateProperties(std::list<ConsoleObject*>& list,
                                  std::initializer_list<TerrainTemplateProperty> properties);

}  // namespace vosk::zarn::geom

#pragma once
// The patch terrain module: registers the patch terrain template class and the "GeometryTemplate",
// "Terrain" and "Water" commands of terrain templates, the global terrain and its water.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::geom {

class ITerrainTemplate;
class PatchTerrainTemplate;
class ITerrain;
class WaterPatch;
class IPatchShaderBuilder;

class PatchTerrainModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The module's command bindings, in registration order.
std::list<ConsoleObject*>& patchTerrainCommandList();

// The targets of the commands, looked up afresh for each use (null when absent): the active
// terrain template, the same when it is a patch terrain template, the global terrain, the patch
// terrain's water, and the water's shader builder (never made on the server).
ITerrainTemplate* getPatchTerrainTemplate();
PatchTerrainTemplate* getRealPatchTerrainTemplate();
ITerrain* getTerrain();
WaterPatch* getWater();
IPatchShaderBuilder* getPatchShaderBuilder();

}  // namespace vosk::zarn::geom

#pragma once
// The ROAM terrain module: registers the ROAM terrain template class and the 17 commands that set
// and read the active terrain template ("GeometryTemplate") and the global terrain's template
// ("Terrain").
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::geom {

class ITerrainTemplate;

class RoamTerrainModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The module's command bindings, in registration order.
std::list<ConsoleObject*>& roamTerrainCommandList();

// The targets of the commands, looked up afresh for each use (null when absent): the active
// geometry template as a terrain template, and the template of the global terrain.
ITerrainTemplate* getTerrainTemplate();
ITerrainTemplate* getTerrainBaseTemplate();

}  // namespace vosk::zarn::geom

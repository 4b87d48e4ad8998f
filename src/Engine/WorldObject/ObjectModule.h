#pragma once
// The object module: the object manager, the three plain object classes, the world's service
// classes and the two cullers; its init creates the pools world objects and their relative
// matrices come from, and registers "Terrain.refreshTerrainSampling".
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class ObjectModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The module's command bindings, built before main runs.
std::list<ConsoleObject*>& objectModuleCommandList();

}  // namespace vosk::zarn::world

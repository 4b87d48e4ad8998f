#pragma once
// The terrain editor module: it registers no classes and no singletons; its init hands the
// "TerrainEditor" commands to the main console and defines the edit-mode constants c_EM_PAINT,
// c_EM_LEVEL, c_EM_ROAD and c_EM_SMOOTH in every console.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::tool {

class TerrainModule : public ModuleBase {
public:
    bool init() override;
    // The registry keeps the records: the commands still run after close.
    bool close() override;
};

// The module's commands, in registration order.
std::list<ConsoleObject*>& terrainModuleCommandList();

}  // namespace vosk::zarn::tool

#pragma once
// The networkable module: it registers the networkable component classes and the networkable info
// manager's class, creates the components' memory pools and registers the "game" and
// "networkableInfo" script commands that set the prediction mode and define networkable infos.
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class ObjTemplNetworkModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Hands the module's commands to the main registry and creates the pools.
    bool init() override;
    bool close() override;
};

// The module's script commands, in registration order.
std::list<ConsoleObject*>& networkableCommandList();

}  // namespace vosk::zarn::world

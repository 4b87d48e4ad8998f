#pragma once
// The spawn system module: lists the spawn-point template and spawn-point manager classes, and in
// its init registers the "SpawnPointManager" and spawn-point "ObjectTemplate" script commands and
// the template kind "SpawnPoint".
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::qv {

class QVSpawnSystemModule : public zarn::ModuleBase {
public:
    void getClassList(std::vector<zarn::ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The module's 23 command bindings, in registration order.
std::list<zarn::ConsoleObject*>& spawnSystemCommandList();

}  // namespace vosk::qv

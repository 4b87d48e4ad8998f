#pragma once
// The material system module: registers the armour and material manager classes, and in its init
// the "MaterialManager" script commands and the armour pool, which its close releases again.
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class QVMaterialSystemModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The bindings of the "MaterialManager" console object.
std::list<ConsoleObject*>& materialCommandList();

}  // namespace vosk::zarn::world

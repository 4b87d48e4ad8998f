#pragma once
// The object assembler module: it registers the assembler's class (341801,
// "vosk.zarn.tool.ObjectAssembler") and hands the "objectAssembler" command to the main console.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::tool {

class ObjectAssemblerModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The module's console objects: "objectAssembler.addModifiedTemplate".
std::list<ConsoleObject*>& objectAssemblerCommandList();

}  // namespace vosk::zarn::tool

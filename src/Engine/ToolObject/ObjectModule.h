#pragma once
// The object tool module: it registers no classes and no singletons; its init hands the "Object",
// "ObjectTemplate" and "Editor" commands of the object administration to the main console.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::tool {

class ObjectModule : public ModuleBase {
public:
    bool init() override;
    // The registry keeps the records: the commands still run after close.
    bool close() override;
};

// The module's commands, in registration order.
std::list<ConsoleObject*>& objectModuleCommandList();

}  // namespace vosk::zarn::tool

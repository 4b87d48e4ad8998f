#pragma once
// The second object editor module: it registers the editor's class (241001,
// "vosk.zarn.tool.ObjectEditor") and hands the twenty "objectEditor" commands to the main console.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::tool {

class ObjectEditorModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The module's console objects, in registration order.
std::list<ConsoleObject*>& objectEditorCommandList();

}  // namespace vosk::zarn::tool

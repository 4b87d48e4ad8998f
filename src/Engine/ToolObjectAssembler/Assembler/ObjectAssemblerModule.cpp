// The object assembler module and its one command, built during static initialisation under the
// object name "ObjectAssembler" with full access and filed under "objectAssembler". The command is
// active only while the global assembler is set.
#include "Engine/ToolObjectAssembler/Assembler/ObjectAssemblerModule.h"

#include <string>

#include "Engine/ToolObjectAssembler/Assembler/ObjectAssembler.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::tool {

std::list<ConsoleObject*>& objectAssemblerCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

void ObjectAssemblerModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ObjectAssembler, "vosk.zarn.tool.ObjectAssembler", &ObjectAssembler::create});
}

bool ObjectAssemblerModule::init() {
    mainConsoleObjects.registerConsoleObjects(objectAssemblerCommandList());
    return true;
}

bool ObjectAssemblerModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(objectAssemblerCommandList());
    return true;
}

namespace {

bool assemblerSet() { return objectAssembler != nullptr; }

SetConsoleClassDefaults sObjectAssemblerDefaults("ObjectAssembler", c_fullAccess);

ConsoleMethod<void(const std::string&)> sAssemblerAddModifiedTemplate(
    objectAssemblerCommandList(), "addModifiedTemplate",
    [](const std::string& name) {
        if (objectAssembler) objectAssembler->addModifiedTemplate(name);
    },
    ConsoleBindingOptions{.active = &assemblerSet});

}  // namespace

}  // namespace vosk::zarn::tool

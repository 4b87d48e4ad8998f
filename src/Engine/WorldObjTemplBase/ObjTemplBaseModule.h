#pragma once
// The object template base module: the template manager's class and the base template kinds, the
// script names of the base kinds, and the script commands of the templates base.
#include <cstdint>
#include <list>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class IObject;
class IObjectTemplateManager;

class ObjTemplBaseModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Hands the module's commands to the main registry and gives the template manager the script
    // names of the base kinds.
    bool init() override;
    bool close() override;
};

// Gives the manager the script names of the seven base kinds ("Bundle", "Camera", ...).
void registerBaseTemplateClasses(IObjectTemplateManager& manager);

// The module's script commands, in registration order: the "Game" group (access 1), the "Sound"
// group (access 2) and the "ObjectTemplate" group (access 2, dynamic, reached as "objectTemplate").
std::list<ConsoleObject*>& objTemplBaseCommandList();

// The activity test of a dynamic template command acting on template class `ClassId`: active while
// the active template is of that class or of a class built on it.
template <uint32_t ClassId>
bool isActiveTemplateOf() {
    return getActiveTemplate(ClassId) != nullptr;
}

// The object manager's active object when its template reports class `classId` exactly (a kind
// built on it does not count); null otherwise.
IObject* getActiveObjectOfTemplate(uint32_t classId);

// The activity test of a dynamic object command acting on objects of template class `ClassId`.
template <uint32_t ClassId>
bool isActiveObjectOf() {
    return getActiveObjectOfTemplate(ClassId) != nullptr;
}

// Creates the object's networkable component of class `networkableClassId` from the networkable
// info its template names and attaches it. True when the template names none (the object is not
// replicated) or the component is attached; false when there is no info manager, the component
// cannot be made or bound to the object, or the info is unknown.
bool setNetworkableComp(IObject* object, uint32_t networkableClassId);

}  // namespace vosk::zarn::world

// The AI's command on the "Object" console object: "aiSide" reads and sets the side of the active
// world object's AI component. It acts only while the active object has one.
#include "AI/Module/AIModule.h"
#include "AIKnowledge/IAIObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::qv::ai {

// The AI component of the active world object, or null (no object active, or one without AI).
IAIObject* getActiveObjectAIObjectComponent() {
    zarn::world::IObject* active =
        zarn::world::objectManager != nullptr ? zarn::world::objectManager->getActiveObject() : nullptr;
    return active != nullptr ? active->getAIObject() : nullptr;
}

namespace {

bool hasActiveAIObject() { return getActiveObjectAIObjectComponent() != nullptr; }

constexpr zarn::ConsoleBindingOptions kWithAIObject{.active = &hasActiveAIObject};

// The object templates' defaults come first and no command follows them: the AI's vocabulary
// has none of its own there.
zarn::SetConsoleClassDefaults sAIObjectTemplateDefaults("ObjectTemplate", zarn::c_fullAccess);
zarn::SetConsoleClassDefaults sAIObjectDefaults("Object", zarn::c_fullAccess);
// A side the AI has no room for is reported and refused by the component itself.
zarn::ConsoleProperty<int> sObjectAiSide(
    aiObjectCommands(), "aiSide", [] { return getActiveObjectAIObjectComponent()->getSide(); },
    [](int side) { getActiveObjectAIObjectComponent()->setSide(side); }, kWithAIObject);

}  // namespace

}  // namespace vosk::qv::ai

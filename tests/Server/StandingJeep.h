#pragma once
// What the play cases read directly of the sample's jeep on the harness's server.
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace korrin_test {

// The jeep standing in the level (a root of the template Jeep, not destroyed), or null.
inline vosk::zarn::world::IObject* standingJeep() {
    namespace world = vosk::zarn::world;
    if (world::objectManager == nullptr) return nullptr;
    for (const auto& [id, object] : world::objectManager->getAllRegisteredObjects())
        if (object != nullptr && object->getParent() == nullptr && object->getTemplate() != nullptr &&
            object->getTemplate()->getName() == "Jeep" && !object->isObjectDestroyed())
            return object;
    return nullptr;
}

}  // namespace korrin_test

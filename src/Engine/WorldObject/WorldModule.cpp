#include "Engine/WorldObject/WorldModule.h"

#include "Engine/WorldObject/ObjectManager.h"

namespace vosk::zarn::world {

void WorldModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ObjectManager, "vosk.zarn.world.ObjectManager", &ObjectManager::create});
}

void WorldModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    // The manager answers IID_IObjectManager with itself, so the slot holds an IObjectManager.
    singletons.push_back(
        {"ObjectManager", reinterpret_cast<IBase**>(&objectManager), IID_IObjectManager, CID_ObjectManager});
}

}  // namespace vosk::zarn::world

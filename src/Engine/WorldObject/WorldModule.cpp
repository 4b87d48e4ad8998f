#include "Engine/WorldObject/WorldModule.h"

#include "Engine/WorldObject/ObjectManager.h"

namespace vosk::zarn::world {

void WorldModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ObjectManager, "vosk.zarn.world.ObjectManager", &ObjectManager::create});
}

void WorldModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"ObjectManager", singletonSlot(objectManager), IID_IObjectManager, CID_ObjectManager});
}

}  // namespace vosk::zarn::world

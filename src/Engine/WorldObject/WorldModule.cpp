#include "Engine/WorldObject/WorldModule.h"

#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldPhysics/IPhysics.h"

namespace vosk::zarn::world {

IPhysicsSystem* basicPhysicsSystem = nullptr;
IPhysicsNodeManager* physicsNodeManager = nullptr;
IResponsePhysicsManager* responsePhysicsManager = nullptr;

void WorldModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"ObjectManager", singletonSlot(objectManager), IID_IObjectManager, CID_ObjectManager});
}

}  // namespace vosk::zarn::world

/*
 * Connects the world's managers and script commands to the engine. Each singleton is described by
 * a name, a slot made from its global pointer, an interface id and a class id, while init and
 * close put one shared command list on the main console and take it off again. The set functions
 * exchange the manager behind a global pointer, so users should read the global afresh instead of
 * keeping a copy. The listing functions do so at each call and return empty text while the manager
 * is null.
 */
#include "Engine/WorldObject/WorldModule.h"

#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

// Null from program start, before any static object's constructor runs, so the physics commands'
// condition can test it at any time.
IPhysicsSystem* basicPhysicsSystem = nullptr;
IPhysicsNodeManager* physicsNodeManager = nullptr;
IResponsePhysicsManager* responsePhysicsManager = nullptr;

// Appends to the caller's list and leaves existing entries alone. In each entry the interface id
// must fit the type of the global, and the class id must name a class that offers that interface.
void WorldModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    singletons.push_back({"ObjectManager", singletonSlot(objectManager), IID_IObjectManager, CID_ObjectManager});
    singletons.push_back({"ObjectTemplateManager", singletonSlot(objectTemplateManager), IID_IObjectTemplateManager,
                          CID_ObjectTemplateManager});
    singletons.push_back({"PlayerManager", singletonSlot(playerManager), IID_IPlayerManager, CID_PlayerManager});
    singletons.push_back(
        {"BasicPhysicsSystem", singletonSlot(basicPhysicsSystem), IID_IPhysicsSystem, CID_BasicPhysicsSystem});
    singletons.push_back(
        {"PhysicsNodeManager", singletonSlot(physicsNodeManager), IID_IPhysicsNodeManager, CID_PhysicsNodeManager});
    singletons.push_back(
        {"SpawnPointManager", singletonSlot(spawnPointManager), IID_ISpawnPointManager, CID_SpawnPointManager});
    singletons.push_back({"ResponsePhysicsManager", singletonSlot(responsePhysicsManager), IID_IResponsePhysicsManager,
                          CID_ResponsePhysicsManager});
}

bool WorldModule::init() {
    // The command objects were constructed during static initialisation, so the list is filled by
    // the time the module is initialised.
    mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
    static const char* const conversions[][2] = {
        {"IObject*", "object"},
        {"world::IObject*", "object"},
        {"IObjectTemplate*", "objectTemplate"},
        {"world::IObjectTemplate*", "objectTemplate"},
        {"const IObjectTemplate*", "objectTemplate"},
        {"const world::IObjectTemplate*", "objectTemplate"},
    };
    // Spellings with and without const or the namespace lead to the same script name, so a
    // command's declared type finds its script class whichever way it was written.
    for (const auto& conversion : conversions) mainConsoleObjects.registerTypeConversion(conversion[0], conversion[1]);
    return true;
}

bool WorldModule::close() {
    // Must be the same list that init registered.
    mainConsoleObjects.unregisterConsoleObjects(worldModuleCommandList());
    return true;
}

namespace {

// Keeps the order of the list it is given and drops the class ids; an empty list gives empty text.
std::string namesOf(const std::list<std::pair<unsigned int, std::string>>& classes) {
    std::string text;
    for (const auto& entry : classes) text += entry.second + "\n";
    return text;
}

}  // namespace

void setPhysicsNodeManager(uint32_t classId) { replaceManager(physicsNodeManager, classId, IID_IPhysicsNodeManager); }

void setResponsePhysicsManager(uint32_t classId) {
    replaceManager(responsePhysicsManager, classId, IID_IResponsePhysicsManager);
}

void setSpawnPointManager(uint32_t classId) { replaceManager(spawnPointManager, classId, IID_ISpawnPointManager); }

std::string objectTemplateManager_listTemplateClasses() {
    if (objectTemplateManager == nullptr) return std::string();
    std::list<std::pair<uint32_t, std::string>> classes;
    objectTemplateManager->getTemplateClasses(classes);
    return namesOf(classes);
}

std::string playerManager_listTemplateClasses() {
    if (playerManager == nullptr) return std::string();
    std::list<std::pair<unsigned int, std::string>> classes;
    playerManager->getPlayerClasses(classes);
    return namesOf(classes);
}

std::string playerManager_list() {
    std::string text;
    if (playerManager == nullptr) return text;
    for (IPlayer* player : playerManager->getPlayers()) text += player->getName() + "\n";
    return text;
}

}  // namespace vosk::zarn::world

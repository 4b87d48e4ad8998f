#pragma once
// The world module: it names the seven world singletons (object, template and player managers,
// the three physics singletons and the spawn-point manager) and gives the console the "Object",
// "ObjectTemplate", "Player", "Physics" and "ObjectGrid" commands.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class WorldModule : public ModuleBase {
public:
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    // Hands the command list and the reference type names to the main console.
    bool init() override;
    bool close() override;
};

// The module's commands, in registration order.
std::list<ConsoleObject*>& worldModuleCommandList();

// Each replaces its manager by a new instance of the class (the old one is released first); the
// global stays null when the class cannot be made with the manager's interface.
void setPhysicsNodeManager(uint32_t classId);
void setResponsePhysicsManager(uint32_t classId);
void setSpawnPointManager(uint32_t classId);

// Names, each followed by "\n": the template classes and the player classes in ascending class
// id, and the players in the order they were added. Empty without the manager.
std::string objectTemplateManager_listTemplateClasses();
std::string playerManager_listTemplateClasses();
std::string playerManager_list();

}  // namespace vosk::zarn::world

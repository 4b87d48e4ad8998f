#pragma once
// The game object module: the nineteen game template classes for the class manager, the template
// kinds under their script names, the game objects' script commands and the projectile pool.
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObjectTemplateManager;

class ObjTemplQVModule : public ModuleBase {
public:
    // Appends the nineteen classes, "vosk.zarn.world.ObjectTemplate." and the kind name each.
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Makes the projectile pool, hands the module's commands to the main registry (once a process),
    // gives the template manager the nineteen kind names and publishes the game's constants. True.
    bool init() override;
    // Hands the commands to the registry's unregistering, which keeps them. True.
    bool close() override;
};

// Gives the manager the script names of the nineteen game kinds ("AnimatedBundle", "Item", ...).
void registerGameTemplateClasses(IObjectTemplateManager& manager);

}  // namespace vosk::zarn::world

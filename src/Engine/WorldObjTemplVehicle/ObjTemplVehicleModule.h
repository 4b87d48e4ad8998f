#pragma once
// The vehicle parts module: the five part template kinds (engine, floating bundle, spring, wing,
// landing gear), their script names, the engine kind constants and the "ObjectTemplate" commands
// that set the parts' settings, with the "Sound" switch of engine sounds.
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class IObjectTemplateManager;

class ObjTemplVehicleModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Registers the commands, publishes the six "c_ET..." constants and gives the template
    // manager the script names "Bundle", "Engine", "FloatingBundle", "Spring", "Wing",
    // "LandingGear".
    bool init() override;
    bool close() override;
};

// Gives the manager the script names "Bundle", "Engine", "FloatingBundle", "Spring", "Wing" and
// "LandingGear".
void registerVehicleTemplateClasses(IObjectTemplateManager& manager);

// The module's script commands, in registration order.
std::list<ConsoleObject*>& objTemplVehicleCommandList();

}  // namespace vosk::zarn::world

#pragma once
// For tests that run template commands: the world module's commands on the main console and the
// game object module registered and initialised while it lives; and a template's script as text
// (TemplateScriptText.h).
#include <string>

#include "TemplateScriptText.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/WorldObject/WorldModule.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "engine/console/ConsoleObjects.h"

namespace korrin_test {

struct GameModuleSetUp {
    GameModuleSetUp() {
        static const bool registered =
            vosk::zarn::mainConsoleObjects.registerConsoleObjects(vosk::zarn::world::worldModuleCommandList());
        (void)registered;
        module = new vosk::zarn::world::ObjTemplQVModule();
        vosk::zarn::classManager->registerServer(module);
        ok = module->init();
    }
    ~GameModuleSetUp() { module->release(); }
    GameModuleSetUp(const GameModuleSetUp&) = delete;
    GameModuleSetUp& operator=(const GameModuleSetUp&) = delete;

    vosk::zarn::world::ObjTemplQVModule* module = nullptr;
    bool ok = false;
};

}  // namespace korrin_test

#pragma once
// What the menu's script targets run on: the menu module's commands on the main console, a menu
// controller (its HUD and page manager with every page) and an empty level catalogue. Made once
// per target and never taken down.
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/QvMenu.h"

namespace korrin_fuzz {

struct MenuWorld {
    MenuWorld() {
        module->init();
        menu = new vosk::qv::QvMenu();
        catalogue = new vosk::qv::menu::LevelManager();
    }
    vosk::qv::menu::MenuModule* module = new vosk::qv::menu::MenuModule();
    vosk::qv::QvMenu* menu = nullptr;
    vosk::qv::menu::LevelManager* catalogue = nullptr;
};

}  // namespace korrin_fuzz

#pragma once
// The game menu's module. It registers no classes or singletons; its init registers the 95
// script commands of the object "Game" (the crosshair's scales, the level texts of the catalogue,
// the option, controls, profile, saved-server, skirmish and campaign settings of the pages) and
// its close takes them out again. Each command finds its target through the globals at every
// call and is active only while that target exists.
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}
namespace vosk::mosk {
class RuntimeClass;
}

namespace vosk::qv::menu {

// The menu's script commands, in registration order.
std::list<zarn::ConsoleObject*>& moduleConsoleObjects();

// The records of the game's menu classes, asked for by the module's init so that no program
// linking the static libraries drops a unit that registers one. A new menu class of the game is
// added here (the engine layer's own list, menuClasses, lies below the game's classes).
const std::vector<mosk::RuntimeClass*>& gameMenuClasses();

class MenuModule : public zarn::ModuleBase {
public:
    bool init() override;
    bool close() override;
};

}  // namespace vosk::qv::menu

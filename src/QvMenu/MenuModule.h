#pragma once
// The game menu's module. It registers no classes or singletons; its init registers the menu's
// script commands (the level texts of the catalogue and the crosshair's two scales so far) and
// its close takes them out again.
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

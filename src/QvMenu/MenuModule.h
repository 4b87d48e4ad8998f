#pragma once
// The game menu's module. It registers no classes or singletons; its init registers the menu's
// script commands (the level texts of the catalogue and the crosshair's two scales so far) and
// its close takes them out again.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::qv::menu {

// The menu's script commands, in registration order.
std::list<zarn::ConsoleObject*>& moduleConsoleObjects();

class MenuModule : public zarn::ModuleBase {
public:
    bool init() override;
    bool close() override;
};

}  // namespace vosk::qv::menu

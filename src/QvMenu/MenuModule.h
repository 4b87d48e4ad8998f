#pragma once
// The game menu's module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::qv::menu {

class MenuModule : public zarn::ModuleBase {};

}  // namespace vosk::qv::menu

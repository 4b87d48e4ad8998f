#pragma once
// The engine menu layer's module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::menu {

class Module : public ModuleBase {};

}  // namespace vosk::zarn::menu

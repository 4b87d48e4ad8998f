#pragma once
// The score system module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class ScoreSystemModule : public ModuleBase {};

}  // namespace vosk::zarn::world

#pragma once
// The terrain editor module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::tool {

class TerrainModule : public ModuleBase {};

}  // namespace vosk::zarn::tool

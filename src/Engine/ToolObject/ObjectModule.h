#pragma once
// The object administration module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::tool {

class ObjectModule : public ModuleBase {};

}  // namespace vosk::zarn::tool

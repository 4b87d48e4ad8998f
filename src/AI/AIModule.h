#pragma once
// The AI module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::qv::ai {

class Module : public zarn::ModuleBase {};

}  // namespace vosk::qv::ai

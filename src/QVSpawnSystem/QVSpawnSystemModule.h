#pragma once
// The spawn system module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::qv {

class QVSpawnSystemModule : public zarn::ModuleBase {};

}  // namespace vosk::qv

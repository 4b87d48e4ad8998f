#pragma once
// The effects module: a place in the start-up module table; it registers no classes or singletons.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::fx {

class Module : public ModuleBase {};

}  // namespace vosk::zarn::fx

#pragma once
// The math module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table; its init gives the console the display names of the vector types.
#include "Engine/Core/IBase.h"
#include "engine/console/Console2Manager.h"

namespace vosk::zarn {

class MathModule : public ModuleBase {
public:
    bool init() override { return console::registerVectorTypeNames(*console::manager); }
};

}  // namespace vosk::zarn

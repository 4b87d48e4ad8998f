#pragma once
// The math module: registers no classes or singletons; its init gives the console the display
// names of the vector types.
#include "Engine/Core/IBase.h"
#include "engine/console/Console2Manager.h"

namespace vosk::zarn {

class MathModule : public ModuleBase {
public:
    bool init() override {
        initMath();
        console::registerVectorTypeNames(*console::manager);
        return true;
    }
    bool close() override {
        closeMath();
        return true;
    }

private:
    // Nothing to set up or tear down for the math types.
    static bool initMath() { return true; }
    static void closeMath() {}
};

}  // namespace vosk::zarn

#pragma once
// The effect template module. Its init makes the pools of the effect objects made most often
// (emitters and effect bundles); it registers no classes or singletons yet.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class ObjTemplFxModule : public ModuleBase {
public:
    bool init() override;
};

}  // namespace vosk::zarn::world

#pragma once
// The material system module: it creates the armour pool in its init and releases it in its close.
// Its classes and singletons are not registered yet.
#include "Engine/Core/IBase.h"
#include "QVMaterialSystem/Armor.h"

namespace vosk::zarn::world {

class QVMaterialSystemModule : public ModuleBase {
public:
    bool init() override {
        Armor::initMemory();
        return true;
    }
    bool close() override {
        Armor::closeMemory();
        return true;
    }
};

}  // namespace vosk::zarn::world

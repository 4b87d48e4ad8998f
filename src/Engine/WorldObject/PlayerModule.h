#pragma once
// The player module: the player manager class and the base player class. The manager's
// singleton is declared by the world module.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class PlayerModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Registers the base player class with the player manager, when there is one.
    bool init() override;
};

}  // namespace vosk::zarn::world

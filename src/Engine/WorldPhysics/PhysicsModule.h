#pragma once
// The physics module: the physics system, node, response and manager classes.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class PhysicsModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Creates the memory pools of the node and response classes.
    bool init() override;
};

}  // namespace vosk::zarn::world

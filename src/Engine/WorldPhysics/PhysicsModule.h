#pragma once
// The physics module: the physics system, node, response and manager classes.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class PhysicsModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    // Creates the memory pools of the node and response classes and publishes the grip
    // constants to the consoles.
    bool init() override;

    struct GripConstant {
        const char* name;
        unsigned value;
    };
    static const GripConstant gripConstants[7];
};

}  // namespace vosk::zarn::world

#pragma once
// The object module. So far it registers the spawn-point manager, the object drawer, the priority
// calculator and the two culler classes of the object manager's grid.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class ObjectModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::world

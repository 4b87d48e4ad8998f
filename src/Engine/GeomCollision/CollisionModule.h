#pragma once
// The collision module: registers the simple, grid and portal collision mesh classes.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class CollisionModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::geom

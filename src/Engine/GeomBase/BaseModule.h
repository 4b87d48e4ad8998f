#pragma once
// The geometry base module: registers the geometry template manager, the tree mesh template and
// the tree renderer, the generic height map, the skeleton collision mesh, standard mesh and
// animated mesh templates and the standard mesh renderer, and keeps the instance pools of
// skeleton collision, standard and animated meshes.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class BaseModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn::geom

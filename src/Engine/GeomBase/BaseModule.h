#pragma once
// The geometry base module: registers the geometry template manager, the tree mesh template and
// the tree renderer, the generic height map and
// the skeleton collision mesh template, and keeps the skeleton collision meshes' pool.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class BaseModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn::geom

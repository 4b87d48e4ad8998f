#pragma once
// The geometry base module: registers the geometry template manager and the generic height map.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::geom {

class BaseModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::geom

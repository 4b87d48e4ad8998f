#pragma once
// The null renderer's module: registers the only renderer class there is.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {

class NullDModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::rend

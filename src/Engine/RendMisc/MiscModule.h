#pragma once
// The renderer helpers' module: registers the render view and the memory vertex and index blocks.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {

class MiscModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::rend

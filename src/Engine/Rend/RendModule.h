#pragma once
// The renderer interface's module: declares the "Renderer" and "RenderView" singletons and
// registers the two Renderer commands.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::rend {

class Module : public ModuleBase {
public:
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn::rend

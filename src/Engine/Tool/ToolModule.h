#pragma once
// The tool module: it registers the lexicon reader's class; its other classes and its singletons
// are not registered yet.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::tool {

class ToolModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::tool

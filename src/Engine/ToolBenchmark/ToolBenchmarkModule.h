#pragma once
// The tool benchmark module: it registers the benchmark fly-through class, from which the class
// manager makes the "ToolBenchmark" singleton that the tool module declares. No singleton of its
// own; init and close do nothing.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::tool {

class ToolBenchmarkModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::tool

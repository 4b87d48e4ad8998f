#pragma once
// The tool module: it registers the lexicon reader's class, declares the named singleton
// "ToolBenchmark" (whose class the tool benchmark module registers) and hands the nine
// "toolBenchmark" commands to the main console in its init.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::tool {

class ToolModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

// The module's console objects: the "toolBenchmark" commands in their order.
std::list<ConsoleObject*>& toolModuleCommandList();

}  // namespace vosk::zarn::tool

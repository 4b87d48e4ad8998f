#pragma once
// The engine core's module: registers the memory-pool classes and, in init, the core commands,
// the global allocator's size classes and the profiler.
#include "Engine/Core/IBase.h"

namespace vosk::zarn {

class Module : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn

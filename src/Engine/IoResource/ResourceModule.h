#pragma once
// The module of the cache and resource managers: registers their working classes.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class ResourceModule : public ModuleBase {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn::io

#pragma once
// The module that registers the file classes with the class manager.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class FileModule : public ModuleBase {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    void getClassList(std::vector<ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::io

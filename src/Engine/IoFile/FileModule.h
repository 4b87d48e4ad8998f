#pragma once
// The module that registers the file classes with the class manager.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class FileModule : public IModule, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>&) override {}
    bool init() override { return true; }
    bool close() override { return true; }
};

}  // namespace vosk::zarn::io

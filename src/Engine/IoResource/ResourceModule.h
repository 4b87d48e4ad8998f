#pragma once
// The module of the cache and resource managers: registers their working classes.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class ResourceModule : public IModule, public RefCounted {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>&) override {}
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn::io

#pragma once
// Modules whose folders are being built right now; each moves to its own folder.
#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class Module : public IModule, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IModule || iid == IID_IClassServer) return const_cast<Module*>(this);
        return nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>&) override {}
    void getSingletonList(std::vector<SingletonRegInfo>&) override {}
    bool init() override { return true; }
    bool close() override { return true; }
};
}  // namespace vosk::zarn

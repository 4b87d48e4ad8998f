#pragma once
// The game layer's module. So far it hands the game layer's start-up commands to the command
// registry; its classes and singletons are not registered yet.
#include "Engine/Core/IBase.h"

namespace vosk::qv {

class Module : public zarn::IModule, public zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == zarn::IID_IBase || iid == zarn::IID_IModule || iid == zarn::IID_IClassServer)
            return const_cast<Module*>(this);
        return nullptr;
    }
    void getClassList(std::vector<zarn::ClassRegInfo>&) override {}
    void getSingletonList(std::vector<zarn::SingletonRegInfo>&) override {}
    bool init() override;
    bool close() override { return true; }
};

}  // namespace vosk::qv

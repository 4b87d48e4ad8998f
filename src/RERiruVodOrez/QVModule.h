#pragma once
// The game layer's module: it hands the game layer's commands to the command registry and
// registers the game server class; its singletons are not registered yet.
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
    void getClassList(std::vector<zarn::ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<zarn::SingletonRegInfo>&) override {}
    bool init() override;
    bool close() override { return true; }
};

}  // namespace vosk::qv

#pragma once
// The AI module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table and registers nothing so far.
#include "Engine/Core/IBase.h"

namespace vosk::qv::ai {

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
    bool init() override { return true; }
    bool close() override { return true; }
};

}  // namespace vosk::qv::ai

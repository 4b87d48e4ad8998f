#pragma once
// The math module. Its classes and singletons are not registered yet: it takes its place in the
// start-up module table; its init gives the console the display names of the vector types.
#include "Engine/Core/IBase.h"
#include "engine/console/Console2Manager.h"

namespace vosk::zarn {

class MathModule : public IModule, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IModule || iid == IID_IClassServer)
            return const_cast<MathModule*>(this);
        return nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>&) override {}
    void getSingletonList(std::vector<SingletonRegInfo>&) override {}
    bool init() override { return console::registerVectorTypeNames(*console::manager); }
    bool close() override { return true; }
};

}  // namespace vosk::zarn

#pragma once
// The world module: so far it registers the object manager class and its singleton.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class WorldModule : public IModule, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IModule || iid == IID_IClassServer)
            return const_cast<WorldModule*>(this);
        return nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override { return true; }
    bool close() override { return true; }
};

}  // namespace vosk::zarn::world

#pragma once
// The module that registers the transport's server and client classes with the class manager.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class ProtocolModule : public vosk::zarn::IModule, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override;
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<vosk::zarn::SingletonRegInfo>& singletons) override {}
    bool init() override { return true; }
    bool close() override { return true; }
};

}  // namespace vosk::zarn::io

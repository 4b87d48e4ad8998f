#pragma once
// The module that registers the transport's server and client classes with the class manager.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class ProtocolModule : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override;
};

}  // namespace vosk::zarn::io

#pragma once
// The network module: prepares the state-mask memory of the network manager at start-up.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {

class NetworkModule : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<vosk::zarn::SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::zarn::io

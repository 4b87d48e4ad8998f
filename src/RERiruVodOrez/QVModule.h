#pragma once
// The game layer's module: it hands the game layer's commands to the command registry and
// registers the game server class; its singletons are not registered yet.
#include "Engine/Core/IBase.h"

namespace vosk::qv {

class Module : public zarn::ModuleBase {
public:
    void getClassList(std::vector<zarn::ClassRegInfo>& classes) override;
    bool init() override;
};

}  // namespace vosk::qv

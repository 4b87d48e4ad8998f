#pragma once
// The game layer's module: it registers the game classes, hands the game layer's commands to the
// command registry and makes the player record a player class of the player manager.
#include "Engine/Core/IBase.h"
#include "RERiruVodOrez/GameClassIds.h"

namespace vosk::qv {

class Module : public zarn::ModuleBase {
public:
    void getClassList(std::vector<zarn::ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

}  // namespace vosk::qv

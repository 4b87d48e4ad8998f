#pragma once
// The world module: so far it names the object manager singleton and keeps the physics
// singletons' globals.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class WorldModule : public ModuleBase {
public:
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
};

}  // namespace vosk::zarn::world

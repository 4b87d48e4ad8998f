#pragma once
// The world module: so far it registers the object manager class and its singleton.
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class WorldModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
};

}  // namespace vosk::zarn::world

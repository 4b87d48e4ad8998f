#pragma once
// The portal module: the standard portal manager class, the singleton "PortalManager" and the
// "Portal" script commands.
#include <list>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class ObjTemplPortalModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    void getSingletonList(std::vector<SingletonRegInfo>& singletons) override;
    bool init() override;
    bool close() override;
};

// The bindings of "Portal", in registration order.
std::list<ConsoleObject*>& portalCommandList();

}  // namespace vosk::zarn::world

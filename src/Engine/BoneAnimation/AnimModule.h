#pragma once
// The animation module: its init hands the 41 "AnimationStateMachine" commands to the main command
// registry, makes the skeleton memory pools and defines the script constants "c_True", "c_False",
// "c_AsmLooping" and "c_AsmPlayOnce"; its close releases the pools. The commands stay registered
// and the active state machine stays alive. It lists no classes and no singletons.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::animationTools {

class AnimModule : public ModuleBase {
public:
    bool init() override;
    bool close() override;
};

// The module's command list: "AnimationStateMachine.init" and the forty commands on the active
// machine and its active state, in registration order.
const std::list<ConsoleObject*>& animationStateMachineCommands();

}  // namespace vosk::zarn::animationTools

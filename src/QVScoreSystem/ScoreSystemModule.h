#pragma once
// The score system module: registers the score manager's class and, in its init, the "ScoreManager"
// script commands, which work on the global score manager while there is one.
#include <list>

#include "Engine/Core/IBase.h"

namespace vosk::zarn {
class ConsoleObject;
}

namespace vosk::zarn::world {

class ScoreSystemModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override;
    bool init() override;
    bool close() override;
};

// The bindings of the "ScoreManager" console object.
std::list<ConsoleObject*>& scoreCommandList();

}  // namespace vosk::zarn::world

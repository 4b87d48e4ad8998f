#pragma once
// The menu module's commands ("game.begin", the fifteen record fields, "game.end",
// "game.setDefaultIp" among them) registered with the main registry for as long as the object
// lives, for the tests and the fuzz target that read saved server lists without the program's
// module start.
#include "QvMenu/MenuModule.h"
#include "engine/console/ConsoleObjects.h"

namespace korrin_test {

class ServerRecordCommands {
public:
    ServerRecordCommands() {
        vosk::zarn::mainConsoleObjects.registerConsoleObjects(vosk::qv::menu::moduleConsoleObjects());
    }
    ~ServerRecordCommands() {
        vosk::zarn::mainConsoleObjects.unregisterConsoleObjects(vosk::qv::menu::moduleConsoleObjects());
    }
    ServerRecordCommands(const ServerRecordCommands&) = delete;
    ServerRecordCommands& operator=(const ServerRecordCommands&) = delete;
};

}  // namespace korrin_test

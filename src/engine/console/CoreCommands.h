#pragma once
// The script commands of the engine core: the objects Debug, debug, Memory, profiler and
// ConsoleProfiler.
#include <list>

namespace vosk::zarn {

class ConsoleObject;
class ICoreCommands;

// Built before main in command order; the core module's init registers them.
extern std::list<ConsoleObject*> coreConsoleObjects;

// Hands coreConsoleObjects to the main command registry for the core module.
ICoreCommands& coreCommandsRegistrar();

}  // namespace vosk::zarn

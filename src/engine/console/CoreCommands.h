#pragma once
// The script commands of the engine core: the objects Debug, debug, Memory, profiler and
// ConsoleProfiler.
#include <list>

namespace vosk::zarn {

class ConsoleObject;

// Built before main in command order; the core module's init registers them.
extern std::list<ConsoleObject*> coreConsoleObjects;

}  // namespace vosk::zarn

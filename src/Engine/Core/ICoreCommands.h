#pragma once
// The engine core's script commands (the objects Debug, debug, Memory, profiler and
// ConsoleProfiler) are declared with the console's binding family, in the console's library
// above the core. The console installs their registrar here when it is linked in; the core module
// hands the commands to the command registry through it when it initialises and closes.
namespace vosk::zarn {

class ICoreCommands {
public:
    virtual ~ICoreCommands() = default;
    virtual void registerCommands() = 0;
    virtual void unregisterCommands() = 0;
};

// Null while no console is linked in: the core module then has no commands to register.
extern ICoreCommands* coreCommands;

}  // namespace vosk::zarn

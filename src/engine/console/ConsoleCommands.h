#pragma once
// The commands of the console objects "Console" (the settings and scripts of the console that
// executes the line) and "Utils" (arithmetic for scripts). The IO module registers them in its
// init; registerConsoleAndUtilsCommands does that once, however often it is called.
#include <list>
#include <string>

namespace vosk::zarn {
class ConsoleObject;
class ConsoleObjects;
}  // namespace vosk::zarn

namespace vosk::zarn::io {

std::list<ConsoleObject*>& getConsoleCommandList();
std::list<ConsoleObject*>& getUtilsCommandList();
void registerConsoleAndUtilsCommands();

// Introspection of registered commands.
std::string Console_getArgumentTypes(const std::string& object, const std::string& method);
std::string Console_getReturnType(const std::string& object, const std::string& method);
std::string Console_isDynamic(const std::string& object, std::string method);
std::string Console_getActiveMethods(const std::string& object);
// The active bindings of the object in the registry, one method name a line, in registration order.
std::string activeMethodsOf(const ConsoleObjects& registry, const std::string& object);

// Define a numeric constant in every console; the result of the definition is not passed on.
void addConstantHelper(const std::string& name, unsigned int value);
void addConstantFloatHelper(const std::string& name, float value);

}  // namespace vosk::zarn::io

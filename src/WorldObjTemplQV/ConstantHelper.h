#pragma once
// Named numeric constants for scripts, published by the game object modules.
#include <string>

#include "engine/console/ConsoleCommands.h"

namespace vosk::zarn::world {

// Publishes `value`, written in decimal, to all consoles under `name`.
inline void addConstantHelper(const std::string& name, unsigned value) { io::addConstantHelper(name, value); }

}  // namespace vosk::zarn::world

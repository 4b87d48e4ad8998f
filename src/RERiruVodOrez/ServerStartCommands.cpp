// The Game commands of players, spawning, AI players, objects and the server start.
#include <string>

#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList serverStartCommands;

namespace {

using zarn::ConsoleMethod;

zarn::SetConsoleClassDefaults sServerStartDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void()> sRestartZoviduzod(
    serverStartCommands, "restartZoviduzod", [] { setup->restartZoviduzod(std::string(), std::string()); },
    kSetupTest);

}  // namespace

}  // namespace vosk::qv

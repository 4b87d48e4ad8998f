// The Game commands of players, spawning, AI players, objects and the server start.
#include <string>

#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList serverStartCommands;
BindingList levelCheckCommands;

namespace {

using zarn::ConsoleMethod;

zarn::SetConsoleClassDefaults sServerStartDefaults("Game", zarn::c_fullAccess);

// A level's Init.con gives the level's check value.
zarn::ConsoleProperty<U32> sLevelCheck(
    levelCheckCommands, "levelCheck", [] { return static_cast<U32>(game->getLevelCheck()); },
    [](U32 value) { game->setLevelCheck(static_cast<uint32_t>(value)); }, kGameTest);

ConsoleMethod<void()> sRestartZoviduzod(
    serverStartCommands, "restartZoviduzod", [] { setup->restartZoviduzod(std::string(), std::string()); },
    kSetupTest);

}  // namespace

}  // namespace vosk::qv

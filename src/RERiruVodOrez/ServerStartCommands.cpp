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

// Players by id: spawning, killing, the template they spawn with; the teams' skins and kits.
ConsoleMethod<void(int)> sSpawnPlayer(serverStartCommands, "spawnPlayer", [](int id) { game->spawnPlayer(id); },
                                      kGameTest);
ConsoleMethod<void(int)> sKillPlayer(serverStartCommands, "killPlayer", [](int id) { game->killPlayer(id); },
                                     kGameTest);
ConsoleMethod<void(int, const std::string&)> sSpawnTemplateName(
    serverStartCommands, "spawnTemplateName",
    [](int id, const std::string& name) { game->spawnTemplateName(id, name); }, kGameTest);
ConsoleMethod<void(int, const std::string&)> sSetTeamSkin(
    serverStartCommands, "setTeamSkin", [](int team, const std::string& skin) { game->setTeamSkin(team, skin); },
    kGameTest);
ConsoleMethod<void(int, KitType, const std::string&)> sSetKit(
    serverStartCommands, "setKit",
    [](int team, KitType kit, const std::string& name) { game->setKit(team, static_cast<int>(kit), name); },
    kGameTest);

ConsoleMethod<void()> sRestartZoviduzod(
    serverStartCommands, "restartZoviduzod", [] { setup->restartZoviduzod(std::string(), std::string()); },
    kSetupTest);

}  // namespace

}  // namespace vosk::qv

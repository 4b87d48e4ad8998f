// The Game commands of tickets, spawn waves, victory, level control and team names.
#include <string>

#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"
#include "RERiruVodOrez/IGame.h"
#include "REZudizUruruz/IGameServer.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv {

// Defined ahead of the bindings because objects in one file are constructed in order of
// definition, and each binding below hands this list to its constructor.
BindingList levelControlCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// The bindings below name neither a console class nor an access level of their own, so these
// defaults have to be constructed before them.
zarn::SetConsoleClassDefaults sLevelControlDefaults("Game", zarn::c_fullAccess);

// The tickets of a team: its loss per minute (for 16 players) and its count (for 16 players).
ConsoleMethod<void(zarn::U32, float)> sSetTicketLostPerMin(
    levelControlCommands, "setTicketLostPerMin",
    [](zarn::U32 team, float rate) { runningGameServer()->setTicketLostPerMin(unsigned(team), rate); },
    kGameServerTest);
// The lambda uses runningGameServer() without a null check and relies on kGameServerTest to keep
// the command out of reach while no game server runs.
ConsoleMethod<void(zarn::U32, zarn::U32)> sSetNumberOfTickets(
    levelControlCommands, "setNumberOfTickets",
    [](zarn::U32 team, zarn::U32 count) { runningGameServer()->setNumberOfTickets(unsigned(team), unsigned(count)); },
    kGameServerTest);

// Goes through setup and not through the game server, hence kSetupTest: the command does not
// depend on a game already running.
ConsoleMethod<void(const std::string&)> sRunLevel(
    levelControlCommands, "runLevel", [](const std::string& name) { setup->runLevel(name); }, kSetupTest);
ConsoleMethod<void(const std::string&)> sSetCurrentLevel(
    levelControlCommands, "setCurrentLevel", [](const std::string& name) { setup->setCurrentLevel(name); },
    kSetupTest);
// Setting this only stores the flag in setup; it starts no restart and ends nothing by itself.
ConsoleProperty<bool> sExitAtRestart(
    levelControlCommands, "exitAtRestart", [] { return setup->mExitAtRestart; },
    [](bool v) { setup->mExitAtRestart = v; }, kSetupTest);
ConsoleMethod<void()> sRestartServer(levelControlCommands, "restartServer", [] { setup->restartServer(); },
                                     kSetupTest);

// The name lists bots take their names from, per team.
ConsoleMethod<void(zarn::U32, const std::string&)> sAddFirstNameOnTeam(
    levelControlCommands, "addFirstNameOnTeam",
    [](zarn::U32 team, const std::string& name) { game->addFirstNameOnTeam(uint32_t(team), name); }, kGameTest);
// Kept by the game and not by setup, so the name commands are bound under kGameTest, which guards
// the unchecked use of game.
ConsoleMethod<void(zarn::U32, const std::string&)> sAddSecondNameOnTeam(
    levelControlCommands, "addSecondNameOnTeam",
    [](zarn::U32 team, const std::string& name) { game->addSecondNameOnTeam(uint32_t(team), name); }, kGameTest);
ConsoleMethod<std::string(zarn::U32)> sGetRandomNameForTeam(
    levelControlCommands, "getRandomNameForTeam", [](zarn::U32 team) { return game->getRandomNameForTeam(uint32_t(team)); },
    kGameTest);
// Read and written through the game's accessors, unlike exitAtRestart, which touches the field in
// setup directly.
ConsoleProperty<bool> sRandomNames(
    levelControlCommands, "randomNames", [] { return game->getRandomNames(); },
    [](bool v) { game->setRandomNames(v); }, kGameTest);

}  // namespace

}  // namespace vosk::qv

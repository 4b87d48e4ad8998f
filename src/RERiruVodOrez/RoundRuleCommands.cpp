// The round-rule commands: each exists under Game (full access, in block 7) and under Admin
// (end-user access, in block 8), with the same operation and activity test.
#include <string>

#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"
#include "REZudizUruruz/IGameServer.h"

namespace vosk::qv {

// The lists stand ahead of the commands because objects of one file are constructed from top to
// bottom, and each command is given its list on construction.
BindingList gameRoundRuleCommands;
BindingList adminRoundRuleCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

void toggleGamePause() { setup->toggleGamePause(true); }
// Restarts the running server and picks no level itself; a level chosen with setNextLevel has by
// then been written to the map list file.
void runNextLevel() { setup->runNextLevel(); }
// The bool result is dropped: when no mod path has an archive for the name, Setup warns "Invalid
// Mapname" and leaves the map list file as it was.
void setNextLevel(const std::string& name) { setup->setNextLevel(name); }
// The end-of-round countdown: the configured length, or the seconds left at the end of a round.
float timeBeforeRestartMap() { return runningGameServer()->getTimeBeforeRestartMap(); }
// runningGameServer() can be null and is not tested here, so the function relies on the
// kGameServerTest given at registration.
void setTimeBeforeRestartMap(float seconds) { runningGameServer()->setTimeBeforeRestartMap(seconds); }
void setNrOfRounds(int rounds) { runningGameServer()->setNrOfRounds(rounds); }

// The commands below pass neither class name nor access level; both come from the defaults object
// constructed before them, so the order of definitions matters.
zarn::SetConsoleClassDefaults sGameRoundRuleDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void()> sGameToggleGamePause(gameRoundRuleCommands, "toggleGamePause", &toggleGamePause, kSetupTest);
ConsoleMethod<void()> sGameRunNextLevel(gameRoundRuleCommands, "runNextLevel", &runNextLevel, kSetupTest);
ConsoleMethod<void(const std::string&)> sGameSetNextLevel(gameRoundRuleCommands, "setNextLevel", &setNextLevel,
                                                          kSetupTest);
ConsoleProperty<float> sGameTimeBeforeRestartMap(gameRoundRuleCommands, "timeBeforeRestartMap", &timeBeforeRestartMap,
                                                 &setTimeBeforeRestartMap, kGameServerTest);
ConsoleMethod<void(int)> sGameSetNrOfRounds(gameRoundRuleCommands, "setNrOfRounds", &setNrOfRounds, kGameServerTest);

// Replaces the Game defaults for what follows: a Game command moved below this line would become
// an end-user Admin command.
zarn::SetConsoleClassDefaults sAdminRoundRuleDefaults("Admin", zarn::c_endUserAccess);

ConsoleMethod<void()> sAdminToggleGamePause(adminRoundRuleCommands, "toggleGamePause", &toggleGamePause,
                                            kSetupTest);
ConsoleMethod<void()> sAdminRunNextLevel(adminRoundRuleCommands, "runNextLevel", &runNextLevel, kSetupTest);
ConsoleMethod<void(const std::string&)> sAdminSetNextLevel(adminRoundRuleCommands, "setNextLevel", &setNextLevel,
                                                           kSetupTest);
ConsoleProperty<float> sAdminTimeBeforeRestartMap(adminRoundRuleCommands, "timeBeforeRestartMap",
                                                  &timeBeforeRestartMap, &setTimeBeforeRestartMap, kGameServerTest);
// Bound to the same function as its Game counterpart, so a change to setNrOfRounds reaches both
// classes.
ConsoleMethod<void(int)> sAdminSetNrOfRounds(adminRoundRuleCommands, "setNrOfRounds", &setNrOfRounds,
                                             kGameServerTest);

}  // namespace

}  // namespace vosk::qv

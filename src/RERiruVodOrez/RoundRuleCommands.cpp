// The round-rule commands: each exists under Game (full access, in block 7) and under Admin
// (end-user access, in block 8), with the same operation and activity test.
#include <string>

#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList gameRoundRuleCommands;
BindingList adminRoundRuleCommands;

namespace {

using zarn::ConsoleMethod;

void toggleGamePause() { setup->toggleGamePause(true); }
void runNextLevel() { setup->runNextLevel(); }
void setNextLevel(const std::string& name) { setup->setNextLevel(name); }

zarn::SetConsoleClassDefaults sGameRoundRuleDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void()> sGameToggleGamePause(gameRoundRuleCommands, "toggleGamePause", &toggleGamePause, kSetupTest);
ConsoleMethod<void()> sGameRunNextLevel(gameRoundRuleCommands, "runNextLevel", &runNextLevel, kSetupTest);
ConsoleMethod<void(const std::string&)> sGameSetNextLevel(gameRoundRuleCommands, "setNextLevel", &setNextLevel,
                                                          kSetupTest);

zarn::SetConsoleClassDefaults sAdminRoundRuleDefaults("Admin", zarn::c_endUserAccess);

ConsoleMethod<void()> sAdminToggleGamePause(adminRoundRuleCommands, "toggleGamePause", &toggleGamePause,
                                            kSetupTest);
ConsoleMethod<void()> sAdminRunNextLevel(adminRoundRuleCommands, "runNextLevel", &runNextLevel, kSetupTest);
ConsoleMethod<void(const std::string&)> sAdminSetNextLevel(adminRoundRuleCommands, "setNextLevel", &setNextLevel,
                                                           kSetupTest);

}  // namespace

}  // namespace vosk::qv

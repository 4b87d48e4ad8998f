// The Game commands of tickets, spawn waves, victory, level control and team names.
#include <string>

#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList levelControlCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

zarn::SetConsoleClassDefaults sLevelControlDefaults("Game", zarn::c_fullAccess);

ConsoleMethod<void(const std::string&)> sRunLevel(
    levelControlCommands, "runLevel", [](const std::string& name) { setup->runLevel(name); }, kSetupTest);
ConsoleMethod<void(const std::string&)> sSetCurrentLevel(
    levelControlCommands, "setCurrentLevel", [](const std::string& name) { setup->setCurrentLevel(name); },
    kSetupTest);
ConsoleProperty<bool> sExitAtRestart(
    levelControlCommands, "exitAtRestart", [] { return setup->mExitAtRestart; },
    [](bool v) { setup->mExitAtRestart = v; }, kSetupTest);
ConsoleMethod<void()> sRestartServer(levelControlCommands, "restartServer", [] { setup->restartServer(); },
                                     kSetupTest);

}  // namespace

}  // namespace vosk::qv

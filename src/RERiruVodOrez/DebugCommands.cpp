// The Debug commands: a flag of Setup, the menu's message lists, the soldier animation and object
// grid switches, the hand-sign test and the free camera's use of entry points.
#include <string>

#include "RERiruVodOrez/Game.h"
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList debugCommands;
bool g_animationTweakingEnabled = false;
bool globalUseGrid = false;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// ---- Debug, end-user access ----
zarn::SetConsoleClassDefaults sDebugEndUserDefaults("Debug", zarn::c_endUserAccess);

ConsoleProperty<bool> sDoNotDisplayErrorWindow(
    debugCommands, "doNotDisplayErrorWindow", [] { return setup->mDoNotDisplayErrorWindow; },
    [](bool v) { setup->mDoNotDisplayErrorWindow = v; }, kSetupTest);
// The menu's message lists belong to the client program.
ConsoleMethod<void(const std::string&, int)> sDebugOutputMessage(
    debugCommands, "debugOutputMessage", [](const std::string&, int) {}, kClientMenuTest);
ConsoleMethod<void(const std::string&)> sOutputServerMessage(
    debugCommands, "outputServerMessage", [](const std::string&) {}, kClientMenuTest);

// ---- Debug, full access ----
zarn::SetConsoleClassDefaults sDebugFullDefaults("Debug", zarn::c_fullAccess);

ConsoleMethod<void(bool)> sAnimationTweakingEnabled(
    debugCommands, "animationTweakingEnabled", [](bool on) { g_animationTweakingEnabled = on; });
ConsoleMethod<void(bool)> sUseFrustumGrid(debugCommands, "useFrustumGrid", [](bool on) { globalUseGrid = on; });
// The hand sign of the first local player's soldier. This program has no local players (nothing
// fills Setup's list of them), so the command ends at its first step.
ConsoleMethod<void(int, const std::string&, const std::string&)> sSpeak(
    debugCommands, "speak", [](int, const std::string&, const std::string&) {
        if (setup == nullptr || setup->mLocalPlayerIds.empty()) return;
    });
ConsoleMethod<void(bool)> sSetDebugFreeCameraEnter(
    debugCommands, "setDebugFreeCameraEnter",
    [](bool on) {
        if (Game* base = runningGameBase()) base->setDebugFreeCameraEnter(on);
    },
    kGameTest);

}  // namespace

}  // namespace vosk::qv

// The Debug commands: a flag of Setup, the menu's message lists, the soldier animation and object
// grid switches, the hand-sign test and the free camera's use of entry points.
#include <string>

#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

BindingList debugCommands;
bool globalUseGrid = false;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// ---- Debug, end-user access ----
zarn::SetConsoleClassDefaults sDebugEndUserDefaults("Debug", zarn::c_endUserAccess);

ConsoleProperty<bool> sDoNotDisplayErrorWindow(
    debugCommands, "doNotDisplayErrorWindow", [] { return setup->mDoNotDisplayErrorWindow; },
    [](bool v) { setup->mDoNotDisplayErrorWindow = v; }, kSetupTest);
ConsoleMethod<void(const std::string&, int)> sDebugOutputMessage(
    debugCommands, "debugOutputMessage",
    [](const std::string& text, int kind) { runningMenu()->debugOutputMessage(text, kind); }, kMenuTest);
ConsoleMethod<void(const std::string&)> sOutputServerMessage(
    debugCommands, "outputServerMessage", [](const std::string& text) { runningMenu()->outputServerMessage(text); },
    kMenuTest);

// ---- Debug, full access ----
zarn::SetConsoleClassDefaults sDebugFullDefaults("Debug", zarn::c_fullAccess);

ConsoleMethod<void(bool)> sAnimationTweakingEnabled(debugCommands, "animationTweakingEnabled",
                                                    [](bool on) { g_animationTweakingEnabled = on; });
ConsoleMethod<void(bool)> sUseFrustumGrid(debugCommands, "useFrustumGrid", [](bool on) { globalUseGrid = on; });
// The hand sign and speech of player 255's soldier, once there are local players. This program
// has none (nothing fills Setup's list of them), so there the command ends at its first step.
ConsoleMethod<void(int, const std::string&, const std::string&)> sSpeak(
    debugCommands, "speak", [](int handSign, const std::string& text, const std::string& secondText) {
        if (setup == nullptr || setup->mLocalPlayerIds.empty()) return;
        if (zarn::world::SoldierFace* soldier = controlledSoldier(255)) soldier->speak(handSign, text, secondText);
    });
ConsoleMethod<void(bool)> sSetDebugFreeCameraEnter(
    debugCommands, "setDebugFreeCameraEnter",
    [](bool on) {
        if (Game* base = runningGameBase()) base->setDebugFreeCameraEnter(on);
    },
    kGameTest);

}  // namespace

}  // namespace vosk::qv

// The Game commands of the game mode, the menus and the client settings.
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

// Binds script commands for the border fog, billboards and play mode to the Setup object. The list
// is visible outside this file because the registration table takes its address. The callbacks use
// setup without a test of their own and rely on kSetupTest to keep them inactive while it is null.
BindingList gameModeCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

zarn::SetConsoleClassDefaults sGameModeDefaults("Game", zarn::c_fullAccess);

ConsoleProperty<bool> sWorldBorderFog(
    gameModeCommands, "worldBorderFog", [] { return setup->getWorldBorderFog(); },
    [](bool v) { setup->setWorldBorderFog(v); }, kSetupTest);
ConsoleMethod<void()> sCreateBillboards(gameModeCommands, "createBillboards", [] { setup->createBillboards(); },
                                        kSetupTest);
// "GPM_TDM" stores 3; an unknown word such as "TDM" stores 2, GPM_CQ.
ConsoleProperty<GamePlayMode> sGamePlayMode(
    gameModeCommands, "gamePlayMode", [] { return static_cast<GamePlayMode>(setup->mGamePlayMode); },
    [](GamePlayMode mode) { setup->mGamePlayMode = mode; }, kSetupTest);

}  // namespace

}  // namespace vosk::qv

// The Game commands of the game mode, the menus and the client settings.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Io/PathCheck.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

BindingList gameModeCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

zarn::SetConsoleClassDefaults sGameModeDefaults("Game", zarn::c_fullAccess);

// Setting the dedicated flag also switches the renderer off.
ConsoleProperty<bool> sDedicatedServer(
    gameModeCommands, "dedicatedServer", [] { return setup->mDedicated; },
    [](bool v) {
        setup->mRendererActive = false;
        setup->mDedicated = v;
    },
    kSetupTest);
ConsoleProperty<QVGameMode> sGameMode(
    gameModeCommands, "gameMode", [] { return static_cast<QVGameMode>(setup->mGameMode); },
    [](QVGameMode mode) { setup->mGameMode = mode; }, kSetupTest);
// The menu is used only with a renderer, which this program never starts.
ConsoleProperty<bool> sUseMenu(
    gameModeCommands, "useMenu", [] { return setup->mUseMenu; },
    [](bool v) {
        if (setup->mRendererActive) setup->mUseMenu = v;
    },
    kSetupTest);
ConsoleProperty<std::string> sGameLevelPath(
    gameModeCommands, "gameLevelPath", [] { return setup->mLevelPath; },
    [](std::string v) {
        if (zarn::io::checkRemotePath("game.gameLevelPath", v)) setup->mLevelPath = v;
    },
    kSetupTest);
ConsoleProperty<int> sSetupTeam(
    gameModeCommands, "team", [] { return setup->mTeam; }, [](int v) { setup->mTeam = v; }, kSetupTest);
ConsoleProperty<std::string> sMenuMain(
    gameModeCommands, "menuMain", [] { return setup->mMenuMain; }, [](std::string v) { setup->mMenuMain = v; },
    kSetupTest);
ConsoleProperty<std::string> sMenuInGame(
    gameModeCommands, "menuInGame", [] { return setup->mMenuInGame; }, [](std::string v) { setup->mMenuInGame = v; },
    kSetupTest);
ConsoleProperty<std::string> sMenuMap(
    gameModeCommands, "menuMap", [] { return setup->mMenuMap; }, [](std::string v) { setup->mMenuMap = v; },
    kSetupTest);
ConsoleProperty<bool> sAiPathfindingDebuggingActive(
    gameModeCommands, "aiPathfindingDebuggingActive", [] { return setup->mAiPathfindingDebuggingActive; },
    [](bool v) { setup->mAiPathfindingDebuggingActive = v; }, kSetupTest);
ConsoleProperty<bool> sAiSensingDebuggingActive(
    gameModeCommands, "aiSensingDebuggingActive", [] { return setup->mAiSensingDebuggingActive; },
    [](bool v) { setup->mAiSensingDebuggingActive = v; }, kSetupTest);

ConsoleProperty<bool> sWorldBorderFog(
    gameModeCommands, "worldBorderFog", [] { return setup->getWorldBorderFog(); },
    [](bool v) { setup->setWorldBorderFog(v); }, kSetupTest);
ConsoleMethod<void()> sCreateBillboards(
    gameModeCommands, "createBillboards", [] { setup->createBillboards(); }, kSetupTest);
// The mode of the game being played, else the one the host start will play. A game plays its mode
// until the program restarts, which plays game.serverGamePlayMode: a change while a game runs is
// refused, so the answer is always what is played.
ConsoleProperty<GamePlayMode> sGamePlayMode(
    gameModeCommands, "gamePlayMode",
    [] { return game != nullptr ? game->getGamePlayMode() : static_cast<GamePlayMode>(setup->mGamePlayMode); },
    [](GamePlayMode mode) {
        if (game == nullptr) {
            setup->mGamePlayMode = mode;
            return;
        }
        zarn::streamWarning() << "game.gamePlayMode: " << gamePlayModeText(mode) << " refused: the game plays "
                              << gamePlayModeText(game->getGamePlayMode())
                              << " until the server restarts; game.serverGamePlayMode sets the mode of the restarts";
    },
    kSetupTest);

}  // namespace

}  // namespace vosk::qv

// The in-game player commands of Game (end-user access): what a player may do and switch for
// himself during a game.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "engine/console/ConsoleStrictTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

BindingList inGamePlayerCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

IGameNetworked& networked() { return *runningNetworkedGame(); }

zarn::SetConsoleClassDefaults sInGamePlayerDefaults("Game", zarn::c_endUserAccess);

// Chat goes through the menu.
ConsoleMethod<void(const std::string&)> sSayAll(
    inGamePlayerCommands, "sayAll", [](const std::string& text) { runningMenu()->sayAll(text); }, kMenuTest);
// The players and the map list, one line each.
ConsoleMethod<std::string()> sListPlayers(
    inGamePlayerCommands, "listPlayers", [] { return game->listPlayers(); }, kGameTest);
ConsoleMethod<std::string()> sListMaps(
    inGamePlayerCommands, "listMaps", [] { return game->listMaps(); }, kGameTest);

// The local player's votes and his verdict on his last team killer.
ConsoleMethod<bool(int)> sVoteMap(
    inGamePlayerCommands, "voteMap", [](int map) { return networked().voteMap(map); }, kNetworkedGameTest);
ConsoleMethod<bool(zarn::WholeNumber)> sVoteKickPlayer(
    inGamePlayerCommands, "voteKickPlayer", [](zarn::WholeNumber id) { return networked().voteKickPlayer(id.value); },
    kNetworkedGameTest);
ConsoleMethod<bool(zarn::WholeNumber)> sVoteKickTeamPlayer(
    inGamePlayerCommands, "voteKickTeamPlayer",
    [](zarn::WholeNumber id) { return networked().voteKickTeamPlayer(id.value); }, kNetworkedGameTest);
ConsoleMethod<void()> sTKForgive(
    inGamePlayerCommands, "TKForgive", [] { networked().TKForgive(); }, kNetworkedGameTest);
ConsoleMethod<void()> sTKPunish(
    inGamePlayerCommands, "TKPunish", [] { networked().TKPunish(); }, kNetworkedGameTest);
ConsoleMethod<bool(const std::string&)> sChangePlayerName(
    inGamePlayerCommands, "changePlayerName", [](const std::string& name) { return game->changePlayerName(name); },
    kGameTest);

ConsoleProperty<bool> sDumpNetworkDebugStats(
    inGamePlayerCommands, "dumpNetworkDebugStats", [] { return zarn::io::networkManager->getDumpNetworkDebugStats(); },
    [](bool v) { zarn::io::networkManager->setDumpNetworkDebugStats(v); }, kNetworkManagerTest);
ConsoleProperty<bool> sDebugCallbackDisabled(
    inGamePlayerCommands, "debugCallbackDisabled", [] { return setup->mDebugCallbackDisabled; },
    [](bool v) {
        if (v) zarn::streamDebug() << "*** TURNING OFF DEBUG OUTPUT ***";
        setup->mDebugCallbackDisabled = v;
    },
    kSetupTest);
ConsoleProperty<bool> sUseHud(
    inGamePlayerCommands, "useHud", [] { return setup->mUseHud; }, [](bool v) { setup->mUseHud = v; }, kSetupTest);

// The joined server's address and the level's name, for a local human player; the buddy list of
// the menu's map node.
ConsoleMethod<void()> sGetIp(
    inGamePlayerCommands, "getIp", [] { runningMenu()->getIp(); }, kMenuTest);
ConsoleMethod<void()> sGetLevelName(
    inGamePlayerCommands, "getLevelName", [] { runningMenu()->getLevelName(); }, kMenuTest);
ConsoleMethod<std::string()> sBuddyList(
    inGamePlayerCommands, "buddyList", [] { return runningMenu()->getMapNode()->buddyList(); }, kMapNodeTest);
ConsoleMethod<void(zarn::WholeNumber)> sAddPlayerToBuddyList(
    inGamePlayerCommands, "addPlayerToBuddyList",
    [](zarn::WholeNumber id) { runningMenu()->getMapNode()->addPlayerToBuddyList(id.value); }, kMapNodeTest);
ConsoleMethod<void(zarn::WholeNumber)> sRemovePlayerFromBuddyList(
    inGamePlayerCommands, "removePlayerFromBuddyList",
    [](zarn::WholeNumber id) { runningMenu()->getMapNode()->removePlayerFromBuddyList(id.value); }, kMapNodeTest);

// -1 stands for the local human player.
ConsoleMethod<void()> sSuicide(
    inGamePlayerCommands, "suicide", [] { networked().suicide(-1); }, kNetworkedGameTest);
// Without an argument the line becomes empty.
ConsoleMethod<void(const std::string&)> sSetRemoteConsoleCurrentLine(
    inGamePlayerCommands, "setRemoteConsoleCurrentLine",
    [](const std::string& line) {
        setup->mRemoteConsoleCurrentLine = zarn::ConsoleBindingBase::callArgCount() < 1 ? std::string() : line;
        setup->mRemoteConsoleLineChanged = true;
    },
    {.minArgs = 0, .active = &setupExists});

}  // namespace

}  // namespace vosk::qv

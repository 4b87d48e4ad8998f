// The `admin` commands of the team-kill rules, the remote console and remote admin; the `game`
// commands of the view, name-tag, pause and restart settings; the `console` and `sound` settings.
#include "RERiruVodOrez/AdminCommands.h"

#include <list>
#include <string>

#include "Engine/Core/Debug.h"
#include "REZudizUruruz/IGameServer.h"
#include "REZudizUruruz/TeamKillRules.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "RERiruVodOrez/RemoteAdmin.h"
#include "RERiruVodOrez/Setup.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleMathTypes.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/RemoteConsoleServices.h"

namespace vosk::qv {
// A connection type as a command argument of the running game server's maximum.
struct ConnectionTypeArg {
    ConnectionType value = CTNumTypes;
};
}  // namespace vosk::qv

namespace vosk::zarn {
// Read and printed as a ConnectionType; a call without an argument holds CTNumTypes.
template <>
struct ConsoleType<qv::ConnectionTypeArg> {
    static constexpr const char* name = ConsoleType<qv::ConnectionType>::name;
    static void parse(const std::string& text, qv::ConnectionTypeArg& value) {
        ConsoleType<qv::ConnectionType>::parse(text, value.value);
    }
    static std::string format(qv::ConnectionTypeArg value) {
        return ConsoleType<qv::ConnectionType>::format(value.value);
    }
};
}  // namespace vosk::zarn

namespace vosk::qv {

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;
using zarn::Vec3;

std::list<zarn::ConsoleObject*> gAdminCommands;

bool hasSetup() { return setup != nullptr; }
bool hasGame() { return game != nullptr; }
IGameServer* gameServer() {
    return game ? static_cast<IGameServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
}
bool hasGameServer() { return gameServer() != nullptr && gameServer()->getTeamKillRules() != nullptr; }
TeamKillRules& tk() { return *gameServer()->getTeamKillRules(); }
// This program has no game client, and no display object on the server.
bool hasGameClient() { return false; }
bool hasDisplay() { return false; }

constexpr zarn::ConsoleBindingOptions kSetup{.active = &hasSetup};
constexpr zarn::ConsoleBindingOptions kGameServer{.active = &hasGameServer};

// ---- Admin ----
zarn::SetConsoleClassDefaults sAdminDefaults("Admin", zarn::c_endUserAccess);

ConsoleProperty<float> sSpawnDelayPenaltyForTK(
    gAdminCommands, "spawnDelayPenaltyForTK", [] { return tk().getSpawnDelayPenaltyForTK(); },
    [](float v) { tk().setSpawnDelayPenaltyForTK(v); }, kGameServer);
ConsoleProperty<int> sNrOfTKToKick(
    gAdminCommands, "nrOfTKToKick", [] { return static_cast<int>(tk().getNrOfTKToKick()); },
    [](int v) { tk().setNrOfTKToKick(static_cast<float>(v)); }, kGameServer);
ConsoleProperty<bool> sBanPlayerOnTKKick(
    gAdminCommands, "banPlayerOnTKKick", [] { return tk().getBanPlayerOnTKKick(); },
    [](bool v) { tk().setBanPlayerOnTKKick(v); }, kGameServer);
ConsoleProperty<bool> sTKPunishMode(
    gAdminCommands, "TKPunishMode", [] { return tk().getTKPunishMode(); },
    [](bool v) { tk().setTKPunishMode(v); }, kGameServer);
ConsoleMethod<bool()> sGetRemoteConsoleEnabled(
    gAdminCommands, "getRemoteConsoleEnabled", [] { return setup->mRemoteConsoleRunning; }, kSetup);
ConsoleMethod<void(const std::string&, const std::string&, int)> sEnableRemoteConsole(
    gAdminCommands, "enableRemoteConsole",
    [](const std::string& user, const std::string& password, int port) {
        int given = zarn::ConsoleBindingBase::callArgCount();
        setup->enableRemoteConsole(user, password, given < 3 ? kDefaultRemoteConsolePort : port);
    },
    {.minArgs = 2, .active = &hasSetup});
ConsoleMethod<void()> sDisableRemoteConsole(
    gAdminCommands, "disableRemoteConsole", [] { setup->disableRemoteConsole(); }, kSetup);
ConsoleMethod<void()> sEnableConsoleInfoServer(
    gAdminCommands, "enableConsoleInfoServer",
    [] {
        if (setup->mConsoleInfoService) setup->mConsoleInfoService->setActive(true);
    },
    kSetup);
ConsoleMethod<void()> sDisableConsoleInfoServer(
    gAdminCommands, "disableConsoleInfoServer",
    [] {
        if (setup->mConsoleInfoService) setup->mConsoleInfoService->setActive(false);
    },
    kSetup);
ConsoleProperty<ConnectionTypeArg> sMaxAllowedConnectionType(
    gAdminCommands, "maxAllowedConnectionType",
    [] { return ConnectionTypeArg{static_cast<ConnectionType>(gameServer()->getMaxAllowedConnectionType())}; },
    [](ConnectionTypeArg v) {
        // Connected clients faster than the new maximum are lowered to it by the game server.
        if (v.value != CTNumTypes) gameServer()->setMaxAllowedConnectionType(v.value);
    },
    kGameServer);
ConsoleMethod<void(const std::string&)> sEnableRemoteAdmin(
    gAdminCommands, "enableRemoteAdmin", [](const std::string& password) { gameRemoteAdmin().enable(password); },
    {.active = &hasGame});
ConsoleMethod<void()> sDisableRemoteAdmin(
    gAdminCommands, "disableRemoteAdmin", [] { gameRemoteAdmin().disable(); }, {.active = &hasGame});
ConsoleMethod<bool(const std::string&)> sExecRemoteCommand(
    gAdminCommands, "execRemoteCommand", [](const std::string&) { return true; }, {.active = &hasGameClient});
ConsoleMethod<void()> sAdminToggleGamePause(
    gAdminCommands, "toggleGamePause", [] { setup->toggleGamePause(true); }, kSetup);

// ---- Game: view, name tags, pause and restart ----
zarn::SetConsoleClassDefaults sGameDefaults("Game", zarn::c_fullAccess);

ConsoleProperty<float> sViewDistance(
    gAdminCommands, "viewDistance", [] { return setup->getViewDistance(); },
    [](float v) { setup->setViewDistance(v); }, kSetup);
ConsoleProperty<bool> sWorldBorderFog(
    gAdminCommands, "worldBorderFog", [] { return setup->getWorldBorderFog(); },
    [](bool v) { setup->setWorldBorderFog(v); }, kSetup);
ConsoleMethod<void(float, float)> sSetNameTagDistance(
    gAdminCommands, "setNameTagDistance", [](float n, float f) { setup->setNameTagDistance(n, f); }, kSetup);
ConsoleMethod<void()> sGetNameTagDistance(
    gAdminCommands, "getNameTagDistance", [] { setup->getNameTagDistance(); }, kSetup);
ConsoleMethod<void()> sGameToggleGamePause(
    gAdminCommands, "toggleGamePause", [] { setup->toggleGamePause(true); }, kSetup);
ConsoleMethod<void()> sCreateBillboards(gAdminCommands, "createBillboards", [] { setup->createBillboards(); }, kSetup);
ConsoleMethod<void()> sRestartZoviduzod(
    gAdminCommands, "restartZoviduzod", [] { setup->restartZoviduzod(std::string(), std::string()); }, kSetup);
ConsoleProperty<bool> sExitAtRestart(
    gAdminCommands, "exitAtRestart", [] { return setup->mExitAtRestart; }, [](bool v) { setup->mExitAtRestart = v; },
    kSetup);

// ---- Console ----
zarn::SetConsoleClassDefaults sConsoleDefaults("Console", zarn::c_fullAccess);

ConsoleProperty<float> sEngineSpeed(
    gAdminCommands, "engineSpeed", [] { return setup->getEngineSpeed(); }, [](float v) { setup->setEngineSpeed(v); },
    kSetup);
ConsoleProperty<int> sWorldSize(
    gAdminCommands, "worldsize", [] { return setup->getWorldSize(); }, [](int v) { setup->setWorldSize(v); }, kSetup);
constexpr zarn::ConsoleBindingOptions kSetupEndUser{.active = &hasSetup, .access = zarn::c_endUserAccess};
constexpr zarn::ConsoleBindingOptions kDisplay{.active = &hasDisplay, .access = zarn::c_endUserAccess};
ConsoleProperty<bool> sShowFPS(
    gAdminCommands, "showFPS", [] { return setup->getShowFPS(); }, [](bool v) { setup->setShowFPS(v); },
    kSetupEndUser);
// The display object's flags: the server has none, so these two are never active.
ConsoleProperty<bool> sShowClientPredictionStatus(
    gAdminCommands, "showClientPredictionStatus", [] { return false; }, [](bool) {}, kDisplay);
ConsoleProperty<bool> sDrawFpsGraph(gAdminCommands, "drawFpsGraph", [] { return false; }, [](bool) {}, kDisplay);
ConsoleProperty<bool> sShowStats(
    gAdminCommands, "showStats", [] { return setup->getShowStats(); }, [](bool v) { setup->setShowStats(v); },
    kSetupEndUser);
ConsoleProperty<bool> sShowNetGraph(
    gAdminCommands, "showNetGraph", [] { return setup->getShowNetGraph(); }, [](bool v) { setup->setShowNetGraph(v); },
    kSetupEndUser);

// ---- Sound ----
zarn::SetConsoleClassDefaults sSoundDefaults("Sound", zarn::c_fullAccess);

SoundSetup& sound() { return setup->mSoundSetup; }

ConsoleProperty<bool> sShowSoundInfo(
    gAdminCommands, "showSoundInfo", [] { return sound().getShowSoundInfo(); },
    [](bool v) { sound().setShowSoundInfo(v); }, kSetup);
ConsoleProperty<bool> sDrawSoundObjects(
    gAdminCommands, "drawSoundObjects", [] { return sound().getDrawSoundObjects(); },
    [](bool v) { sound().setDrawSoundObjects(v); }, kSetup);
ConsoleProperty<float> sUpdateFrequency(
    gAdminCommands, "updateFrequency", [] { return sound().getSoundUpdateFrequency(); },
    [](float v) { sound().setSoundUpdateFrequency(v); }, kSetup);
ConsoleProperty<int> sSoundBufferCacheSize(
    gAdminCommands, "soundBufferCacheSize", [] { return sound().getSoundBufferCacheSize(); },
    [](int v) { sound().setSoundBufferCacheSize(v); }, kSetup);
ConsoleProperty<Vec3> sReserve2dMonoChans(
    gAdminCommands, "reserve2dMonoChans", [] { return sound().getReserve2dMonoChans(); },
    [](Vec3 v) { sound().setReserve2dMonoChans(v); }, kSetup);
ConsoleProperty<Vec3> sReserve2dStereoChans(
    gAdminCommands, "reserve2dStereoChans", [] { return sound().getReserve2dStereoChans(); },
    [](Vec3 v) { sound().setReserve2dStereoChans(v); }, kSetup);
ConsoleProperty<Vec3> sRelaxHwReservations(
    gAdminCommands, "relaxHwReservations", [] { return sound().getRelaxHwReservations(); },
    [](Vec3 v) { sound().setRelaxHwReservations(v); }, kSetup);
ConsoleProperty<int> sSoundStreamUpdateFrequency(
    gAdminCommands, "soundStreamUpdateFrequency", [] { return sound().getSoundStreamUpdateFrequency(); },
    [](int v) { sound().setSoundStreamUpdateFrequency(v); }, kSetup);

}  // namespace

void registerAdminCommands() { zarn::mainConsoleObjects.registerConsoleObjects(gAdminCommands); }

}  // namespace vosk::qv

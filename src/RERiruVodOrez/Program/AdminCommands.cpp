// The Admin commands of the team-kill rules, the remote console and remote admin.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Math/MathUtils.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameServer.h"
#include "REZudizUruruz/TeamKillRules.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleStrictTypes.h"
#include "engine/console/RemoteConsoleServices.h"

namespace vosk::qv {

BindingList adminCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// The team-kill rules of the running game server.
bool teamKillRulesExist() {
    return runningGameServer() != nullptr && runningGameServer()->getTeamKillRules() != nullptr;
}
TeamKillRules& tk() { return *runningGameServer()->getTeamKillRules(); }

constexpr zarn::ConsoleBindingOptions kTeamKillRulesTest{.active = &teamKillRulesExist};

zarn::SetConsoleClassDefaults sAdminDefaults("Admin", zarn::c_endUserAccess);

ConsoleProperty<float> sSpawnDelayPenaltyForTK(
    adminCommands, "spawnDelayPenaltyForTK", [] { return tk().getSpawnDelayPenaltyForTK(); },
    [](float v) { tk().setSpawnDelayPenaltyForTK(v); }, kTeamKillRulesTest);
ConsoleProperty<int> sNrOfTKToKick(
    adminCommands, "nrOfTKToKick", [] { return zarn::wholeNumberOf(tk().getNrOfTKToKick()); },
    [](int v) { tk().setNrOfTKToKick(static_cast<float>(v)); }, kTeamKillRulesTest);
ConsoleProperty<bool> sBanPlayerOnTKKick(
    adminCommands, "banPlayerOnTKKick", [] { return tk().getBanPlayerOnTKKick(); },
    [](bool v) { tk().setBanPlayerOnTKKick(v); }, kTeamKillRulesTest);
ConsoleProperty<bool> sTKPunishMode(
    adminCommands, "TKPunishMode", [] { return tk().getTKPunishMode(); }, [](bool v) { tk().setTKPunishMode(v); },
    kTeamKillRulesTest);
ConsoleMethod<bool()> sGetRemoteConsoleEnabled(
    adminCommands, "getRemoteConsoleEnabled", [] { return setup->mRemoteConsoleRunning; }, kSetupTest);
ConsoleMethod<void(const std::string&, const std::string&, zarn::PortNumber)> sEnableRemoteConsole(
    adminCommands, "enableRemoteConsole",
    [](const std::string& user, const std::string& password, zarn::PortNumber port) {
        int given = zarn::ConsoleBindingBase::callArgCount();
        setup->enableRemoteConsole(user, password, given < 3 ? kDefaultRemoteConsolePort : port.value);
    },
    {.minArgs = 2, .active = &setupExists});
ConsoleMethod<void()> sDisableRemoteConsole(
    adminCommands, "disableRemoteConsole", [] { setup->disableRemoteConsole(); }, kSetupTest);
ConsoleMethod<void()> sEnableConsoleInfoServer(
    adminCommands, "enableConsoleInfoServer",
    [] {
        if (setup->mConsoleInfoService) setup->mConsoleInfoService->setActive(true);
    },
    kSetupTest);
ConsoleMethod<void()> sDisableConsoleInfoServer(
    adminCommands, "disableConsoleInfoServer",
    [] {
        if (setup->mConsoleInfoService) setup->mConsoleInfoService->setActive(false);
    },
    kSetupTest);
ConsoleProperty<ConnectionTypeArg> sMaxAllowedConnectionType(
    adminCommands, "maxAllowedConnectionType",
    [] { return ConnectionTypeArg{static_cast<ConnectionType>(runningGameServer()->getMaxAllowedConnectionType())}; },
    [](ConnectionTypeArg v) {
        // Connected clients faster than the new maximum are lowered to it by the game server.
        if (v.value != CTNumTypes)
            runningGameServer()->setMaxAllowedConnectionType(v.value);
        else
            zarn::ConsoleBindingBase::warnCallTaken(
                1, connectionTypeText(runningGameServer()->getMaxAllowedConnectionType()));
    },
    kGameServerTest);
ConsoleMethod<void(const std::string&)> sEnableRemoteAdmin(
    adminCommands, "enableRemoteAdmin", [](const std::string& password) { game->enableRemoteAdmin(password); },
    kGameTest);
ConsoleMethod<NoValue<bool>()> sDisableRemoteAdmin(
    adminCommands, "disableRemoteAdmin",
    [] {
        game->disableRemoteAdmin();
        return NoValue<bool>{};
    },
    kGameTest);
// A line for the remote admin of the server this client has joined.
ConsoleMethod<bool(const std::string&)> sExecRemoteCommand(
    adminCommands, "execRemoteCommand",
    [](const std::string& line) { return runningGameClient()->execRemoteCommand(line); }, kGameClientTest);

}  // namespace

}  // namespace vosk::qv

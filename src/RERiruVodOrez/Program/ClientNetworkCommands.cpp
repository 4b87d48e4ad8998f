// The Game commands of the network side of the game: joining a server, the client's prediction,
// physics and command rate (inactive on this program, whose game is the server), the team, the
// network manager's times, disconnecting, the connection type, the share of datagrams dropped to
// try the game on a lossy link, and a few switches.
#include <string>

#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/IGameClient.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

// Comes before the command objects because their constructors take it, and objects in one source
// file are initialized from top to bottom.
BindingList clientNetworkCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// Dereferences without a test: the commands that use it are tied to gameClientExists or
// kGameClientTest, and a new one needs the same condition. The client is looked up on each call,
// so no pointer outlives a change of game.
IGameClient& client() { return *runningGameClient(); }
// The same rule as for client(), with kNetworkedGameTest as the condition.
IGameNetworked& networkedGame() { return *runningNetworkedGame(); }

// What a join takes when the command leaves it out.
constexpr int kJoinDefaultPort = 14567;
constexpr float kJoinDefaultTimeout = 5.0f;

// Supplies the class name and access for the commands that follow, so it must be initialized
// before them.
zarn::SetConsoleClassDefaults sClientNetworkDefaults("Game", zarn::c_fullAccess);

// Only the address is required (minArgs is 1). The lambda fills in the other three values,
// depending on how many arguments were typed.
ConsoleMethod<ConnectResult(const std::string&, int, const std::string&, float)> sJoinServerAt(
    clientNetworkCommands, "connectToServer",
    [](const std::string& address, int port, const std::string& password, float timeout) {
        // The count decides, not the values, so a port of 0 that was really typed is passed on and
        // not mistaken for a missing one.
        const int given = zarn::ConsoleBindingBase::callArgCount();
        // Arguments are positional, so each threshold is the argument's own place. With an address
        // and port 14600, given is 2: the port stays 14600, the password becomes empty and the
        // timeout 5.0. With the address alone, the port is 14567 as well. A timeout can be given
        // only together with a port and a password.
        return ConnectResult(client().connectToServer(address, given < 2 ? kJoinDefaultPort : port,
                                                      given < 3 ? std::string() : password,
                                                      given < 4 ? kJoinDefaultTimeout : timeout));
    },
    {.minArgs = 1, .active = &gameClientExists});
ConsoleProperty<bool> sClientsidePrediction(
    clientNetworkCommands, "clientsidePrediction", [] { return client().getClientsidePrediction(); },
    [](bool v) { client().setClientsidePrediction(v); }, kGameClientTest);
ConsoleProperty<bool> sClientsideSleepingPhysics(
    clientNetworkCommands, "clientsideSleepingPhysics", [] { return client().getClientsideSleepingPhysics(); },
    [](bool v) { client().setClientsideSleepingPhysics(v); }, kGameClientTest);
ConsoleProperty<float> sClientsideSleepingPhysicsDist(
    clientNetworkCommands, "clientsideSleepingPhysicsDist", [] { return client().getClientsideSleepingPhysicsDist(); },
    [](float v) { client().setClientsideSleepingPhysicsDist(v); }, kGameClientTest);
ConsoleProperty<float> sCommandRate(
    clientNetworkCommands, "commandRate", [] { return client().getCommandRate(); },
    [](float v) { client().setCommandRate(v); }, kGameClientTest);
// Goes to the networked game and not to the client, hence the different condition. It is a method
// without a getter, so the team cannot be read back here.
ConsoleMethod<void(int)> sSetTeam(
    clientNetworkCommands, "setTeam", [](int team) { networkedGame().setTeam(team); }, kNetworkedGameTest);
// A switch shown as a number: any number but 0 turns it on.
ConsoleProperty<float> sNetworkStatsGatheringEnabled(
    clientNetworkCommands, "networkStatsGatheringEnabled",
    [] { return client().getStatsGatheringEnabled() ? 1.0f : 0.0f; },
    [](float v) { client().setStatsGatheringEnabled(v != 0.0f); }, kGameClientTest);
// U32 is the type the console reads and prints, while the manager works with uint32_t, so both
// directions convert. The manager is a global pointer used without a test; kNetworkManagerTest has
// to cover that.
ConsoleProperty<U32> sInterpolationTime(
    clientNetworkCommands, "interpolationTime", [] { return U32(zarn::io::networkManager->getInterpolationTime()); },
    [](U32 ms) { zarn::io::networkManager->setInterpolationTime(static_cast<uint32_t>(ms)); }, kNetworkManagerTest);
ConsoleProperty<U32> sExtrapolationTime(
    clientNetworkCommands, "extrapolationTime", [] { return U32(zarn::io::networkManager->getExtrapolationTime()); },
    [](U32 ms) { zarn::io::networkManager->setExtrapolationTime(static_cast<uint32_t>(ms)); }, kNetworkManagerTest);
// Reads and writes the field of Setup directly, so a change has no side effect at this point; code
// that uses the flag sees it at its next read.
ConsoleProperty<bool> sShowAIStats(
    clientNetworkCommands, "showAIStats", [] { return setup->mShowAIStats; }, [](bool v) { setup->mShowAIStats = v; },
    kSetupTest);
ConsoleProperty<bool> sIsAiLevel(
    clientNetworkCommands, "isAiLevel", [] { return game->getIsAiLevel(); }, [](bool v) { game->setIsAiLevel(v); },
    kGameTest);
// Registered with a result that it never gives.
ConsoleMethod<NoValue<bool>()> sDisconnect(
    clientNetworkCommands, "disconnect",
    [] {
        networkedGame().disconnect(0);
        return NoValue<bool>{};
    },
    kNetworkedGameTest);
ConsoleProperty<ConnectionType> sConnectionType(
    clientNetworkCommands, "connectionType", [] { return networkedGame().getConnectionType(); },
    [](ConnectionType type) { networkedGame().setConnectionType(type); }, kNetworkedGameTest);
// The ratio is handed on exactly as typed; no range is applied here.
ConsoleProperty<float> sPacketDropRatio(
    clientNetworkCommands, "packetDropRatio", [] { return networkedGame().getPacketDropRatio(); },
    [](float ratio) { networkedGame().setPacketDropRatio(ratio); }, kNetworkedGameTest);
ConsoleProperty<bool> sShowNetworkInfo(
    clientNetworkCommands, "showNetworkInfo", [] { return setup->mShowNetworkInfo; },
    [](bool v) { setup->mShowNetworkInfo = v; }, kSetupTest);
// A static member, which exists without any connection or game, so this property carries no
// activity test and can be set at any time.
ConsoleProperty<bool> sUseAutoPingAdjust(
    clientNetworkCommands, "useAutoPingAdjust", [] { return ClientConnection::m_useAutoPingAdjust; },
    [](bool v) { ClientConnection::m_useAutoPingAdjust = v; });
// kGameTest alone is not relied on for the Game base, which is looked up and tested separately.
// Without one, reading gives false and writing is dropped silently.
ConsoleProperty<bool> sSpawnAtCameraPosition(
    clientNetworkCommands, "spawnAtCameraPosition",
    [] {
        Game* base = runningGameBase();
        return base != nullptr && base->getSpawnAtCameraPosition();
    },
    [](bool v) {
        if (Game* base = runningGameBase()) base->setSpawnAtCameraPosition(v);
    },
    kGameTest);
// Uses static functions of Game, so it needs no running game and has no activity test.
ConsoleProperty<bool> sEnableConFileCache(
    clientNetworkCommands, "enableConFileCache", [] { return Game::getEnableConFileCache(); },
    [](bool v) { Game::setEnableConFileCache(v); });

}  // namespace

}  // namespace vosk::qv

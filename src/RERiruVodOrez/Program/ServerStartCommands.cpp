// The Game commands of players, spawning, AI players, objects and the server start.
#include <string>

#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "engine/console/ConsoleStrictTypes.h"
#include "RERiruVodOrez/GameConsoleTypes.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Program/Setup.h"

namespace vosk::qv {

BindingList serverStartCommands;

namespace {

using zarn::ConsoleMethod;
using zarn::ConsoleProperty;

// The game port when a command names none.
constexpr int kDefaultGamePort = 14567;

zarn::SetConsoleClassDefaults sServerStartDefaults("Game", zarn::c_fullAccess);

// The most players the game serves.
constexpr int kMostRunningPlayers = 64;

// The running player limit: a text that is no whole number is refused; a count the game cannot use
// as it is (below 1, above 64) is said, with the limit taken.
ConsoleProperty<zarn::WholeNumber> sMaxNrOfPlayers(
    serverStartCommands, "maxNrOfPlayers",
    [] { return zarn::WholeNumber{static_cast<int>(game->getMaxNrOfPlayers())}; },
    [](zarn::WholeNumber count) {
        game->setMaxNrOfPlayers(count.value);
        const std::string taken = std::to_string(game->getMaxNrOfPlayers());
        if (count.value < 1)
            zarn::ConsoleBindingBase::warnCallTaken(1, taken + ", a player limit below 1: no player can join");
        else if (count.value > kMostRunningPlayers)
            zarn::ConsoleBindingBase::warnCallTaken(
                1, taken + ": the game serves at most " + std::to_string(kMostRunningPlayers) + " players");
    },
    kGameTest);

// Players by id: spawning, killing, the template they spawn with; the teams' skins and kits.
// A player id that is not a whole number is refused: the command acts on nobody.
ConsoleMethod<void(zarn::WholeNumber)> sSpawnPlayer(
    serverStartCommands, "spawnPlayer", [](zarn::WholeNumber id) { game->spawnPlayer(id.value); }, kGameTest);
ConsoleMethod<void(zarn::WholeNumber)> sKillPlayer(
    serverStartCommands, "killPlayer", [](zarn::WholeNumber id) { game->killPlayer(id.value); }, kGameServerTest);
ConsoleMethod<void(zarn::WholeNumber, const std::string&)> sSpawnTemplateName(
    serverStartCommands, "spawnTemplateName",
    [](zarn::WholeNumber id, const std::string& name) { game->spawnTemplateName(id.value, name); }, kGameTest);
ConsoleMethod<void(int, const std::string&)> sSetTeamSkin(
    serverStartCommands, "setTeamSkin", [](int team, const std::string& skin) { game->setTeamSkin(team, skin); },
    kGameTest);
ConsoleMethod<void(int, KitType, const std::string&)> sSetKit(
    serverStartCommands, "setKit",
    [](int team, KitType kit, const std::string& name) { game->setKit(team, static_cast<int>(kit), name); }, kGameTest);
// The level's pre-cache script; false when there is no game base to write it.
ConsoleMethod<bool()> sWritePrecache(
    serverStartCommands, "writePrecache",
    [] {
        Game* base = runningGameBase();
        return base != nullptr && base->writePrecache();
    },
    kGameTest);
ConsoleMethod<std::string()> sGetGameLevelPath(
    serverStartCommands, "getGameLevelPath", [] { return game->getGameLevelPath(); }, kGameTest);
ConsoleMethod<void(bool)> sSetUseActiveCombatArea(
    serverStartCommands, "setUseActiveCombatArea", [](bool on) { game->setUseActiveCombatArea(on); }, kGameTest);
ConsoleMethod<void(float, float, float, float)> sSetActiveCombatArea(
    serverStartCommands, "setActiveCombatArea",
    [](float x, float z, float width, float depth) { game->setActiveCombatArea(x, z, width, depth); }, kGameTest);
ConsoleMethod<bool(const std::string&, int)> sCreateLocalPlayer(
    serverStartCommands, "createLocalPlayer",
    [](const std::string& name, int team) {
        return setup->createLocalPlayer(name, team, "defaultPlayerInputControlMap");
    },
    kSetupTest);
// Bots: with three arguments the start position is 0/0/0.
ConsoleMethod<void(const std::string&, int, KitType, FullPos3)> sCreateAIPlayer(serverStartCommands, "createAIPlayer",
                                                                                [](const std::string& name, int team,
                                                                                   KitType kit, FullPos3 position) {
                                                                                    game->createAIPlayer(name, team,
                                                                                                         kit, position);
                                                                                },
                                                                                {.minArgs = 3, .active = &gameExists});
ConsoleMethod<void(const std::string&, int)> sCreateUnspawnedAIPlayer(
    serverStartCommands, "createUnspawnedAIPlayer",
    [](const std::string& name, int team) { game->createUnspawnedAIPlayer(name, team); }, kGameTest);

// A hosted game restarts as at the end of a map's last round: the players get their reconnect
// password and the settings are saved. Without one, the settings are saved all the same.
ConsoleMethod<void()> sRestartZoviduzod(
    serverStartCommands, "restartZoviduzod",
    [] {
        if (IGameServer* server = runningGameServer()) server->restartProcessNow();
        setup->saveServerSettings(setup->mServerSettings);
        setup->restartZoviduzod(std::string(), std::string());
    },
    kSetupTest);
ConsoleMethod<void(int)> sSetCampaignScores(
    serverStartCommands, "setCampaignScores", [](int score) { setup->mCampaignScores = score; }, kSetupTest);
// "setCampaignDifficulty" is the menu module's: it stores the start-up's value and the campaign page's level.
ConsoleMethod<bool(const std::string&, const std::string&)> sConnectToServerWithPassword(
    serverStartCommands, "connectToServer",
    [](const std::string& address, const std::string& password) {
        return setup->connectToServer(address, password, 0, std::string());
    },
    kSetupTest);
ConsoleMethod<void()> sReconnect(
    serverStartCommands, "reconnect", [] { setup->reconnect(std::string()); }, kSetupTest);
// The game's transport on the address and port (all addresses and the game port when absent).
ConsoleMethod<bool(const std::string&, zarn::PortNumber)> sStartServer(
    serverStartCommands, "startServer",
    [](const std::string& address, zarn::PortNumber port) {
        const int given = zarn::ConsoleBindingBase::callArgCount();
        return runningGameServer()->startServer(given < 1 ? std::string() : address,
                                                given < 2 ? kDefaultGamePort : port.value, std::string(), 0);
    },
    {.minArgs = 0, .active = &gameServerExists});
// An object of the named template at the position, turned by the yaw, pitch and roll in degrees.
ConsoleMethod<bool(const std::string&, FullPos3, FullVec3)> sSpawnObjectAt(
    serverStartCommands, "spawnObjectAt",
    [](const std::string& name, FullPos3 position, FullVec3 rotation) {
        return game->spawnObject(name, position, rotation);
    },
    kGameTest);
ConsoleMethod<bool(const std::string&)> sSpawnObject(
    serverStartCommands, "spawnObject", [](const std::string& name) { return runningGameServer()->spawnObject(name); },
    kGameServerTest);
ConsoleMethod<bool(zarn::WholeNumber)> sGetStatsGatheringEnabled(
    serverStartCommands, "getStatsGatheringEnabled",
    [](zarn::WholeNumber id) { return runningGameServer()->getStatsGatheringEnabled(id.value); }, kGameServerTest);
ConsoleMethod<void(zarn::WholeNumber, bool)> sSetStatsGatheringEnabled(
    serverStartCommands, "setStatsGatheringEnabled",
    [](zarn::WholeNumber id, bool on) { runningGameServer()->setStatsGatheringEnabled(id.value, on); },
    kGameServerTest);

}  // namespace

}  // namespace vosk::qv

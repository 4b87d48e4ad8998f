/*
 * Runs the server side of a game: it owns the transport, the table of clients by connection id,
 * and the rules the clients are told. startServer creates and configures the transport, loads the
 * level and only then gives the transport its address and port; disconnect takes this down again.
 * In between, the tick methods drive the transport, sendGameEventToAll queues events for the
 * clients, and the ban methods keep the transport's list, mBannedHosts and the host's stored list
 * in step. A null mNetServer means the server is not running, and the methods that use the
 * transport test for it.
 */
#include "REZudizUruruz/GameServer.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <utility>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/IoNetworkProtocolNew/ProtocolIds.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ISpawnPointManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/IoNetworkProtocolNew/SWConnection.h"
#include "Engine/Io/System.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QvMenu/IGameMenu.h"
#include "Engine/WorldObject/INetworkable.h"
#include "RERiruVodOrez/GameEnums.h"
#include "REZudizUruruz/BanAddress.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEvent.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "REZudizUruruz/TeamEvents.h"

namespace vosk::qv {

namespace {
bool runScript(const std::string& path) { return gameServerHost && gameServerHost->runScript(path); }
}  // namespace

zarn::IBase* GameServer::create(uint32_t iid, zarn::IBase* outer) {
    return zarn::createInstanceOf<GameServer>(iid, outer);
}

// The event-type table and the ghost pools are needed before any client connects.
GameServer::GameServer() : mClock(&zarn::io::System::clock()) {
    // The pool belongs to the event class, not to this server, so a further server in the same
    // process keeps the one already there.
    if (!GameEvent::hasMemory()) GameEvent::initEvents();
    GhostManager::initMemoryPools();
}

GameServer::~GameServer() {
    disconnect(1);
    mClients.clear();
}

bool GameServer::init() {
    // The base goes first, so that the values below have the last word.
    Game::init();
    m_isAiLevel = false;
    m_nrOfPlayers = 0;
    m_nrOfAllPlayers = 0;
    m_maxNrOfPlayers = kInitialMaxPlayers;
    m_nrOfLocalPlayersCreated = 0;
    m_currentInputIndex = 0;
    mDelayBeforeStartingGame = 0;
    mRoundDelayBeforeStartingGame = 0;
    zarn::WorldPref::mTickCount = 0;
    zarn::WorldPref::mWorldTime = 0.0;
    // Until a rate is set the end drain runs at 1000 tickets a minute, unscaled: scaled by a
    // maximum of 0 players it would take one ticket and then none.
    mTicketLostAtEndPerMin = {1000.0f, 1000.0f};
    // This is the override that also tells the clients; without a transport it only stores the
    // status.
    setGameStatus(GSPreGame);
    mSpawnDelay = 3.0f;
    mWaveCountdown = 0.0f;
    mWaveTimer = 5.0f;
    mSpawnWaveTime = 5.0f;
    mTimeToNextWave = 20.0f;
    // The running timer and the length it starts from begin equal; setTimeBeforeRestartMap keeps
    // them so.
    mRestartMapTimer = 10.0f;
    mTimeBeforeRestartMap = 10.0f;
    mDamageForBeingOutSideWorld = 5.0f;
    m_timeLimit = 0;
    mScoreLimit = 0;
    mSpawnPlayers = true;
    mSpawnWaves = true;
    m_timeAllowedOutSideWorld = 10;
    m_minNrOfPlayersUsed = false;
    return true;
}

zarn::IBase* GameServer::queryInterface(uint32_t iid) const {
    auto* self = const_cast<GameServer*>(this);
    // IBase is answered through IGame, so repeated queries for it give the same pointer. The
    // caller casts the result back to the interface it asked for, so each branch has to convert
    // through that interface. No reference is added here.
    if (iid == zarn::IID_IBase || iid == IID_IGame) return static_cast<IGame*>(self);
    if (iid == IID_IGameServer || iid == IID_IGameNetworked) return static_cast<IGameServer*>(self);
    return nullptr;
}

int GameServer::ownPlayerId(const Client& client) {
    QVPlayer* player = client.connection ? client.connection->getPlayer() : nullptr;
    return player != nullptr ? player->getId() : -1;
}

bool GameServer::close() {
    Game::close();
    return true;
}

// The argument is ignored. A second call does no harm: the containers are already empty and the
// null transport is skipped.
int GameServer::disconnect(int) {
    mReceiveBuffer.clear();
    // clear() alone would keep the memory; the next startServer sizes the buffer anew.
    mReceiveBuffer.shrink_to_fit();
    // The table is emptied while the transport still exists, so no entry in it outlives the
    // release below.
    mClients.clear();
    mPendingDisconnects.clear();
    if (mNetServer != nullptr) {
        mNetServer->shutDown();
        mNetServer->release();
        // The null is what lets startServer run again and what the other methods read as not
        // running.
        mNetServer = nullptr;
    }
    // The transport is gone: the server-browser services stop reporting it.
    if (gameServerHost != nullptr)
        if (IGameMenu* menu = gameMenuOf(gameServerHost->getMenu())) menu->stopHost();
    return 0;
}

bool GameServer::load() {
    if (mGameLevelPath.empty()) return false;
    Game::load(mGameLevelPath, mGameStartup, "host");
    // An unset check only draws a warning; the level stays loaded and the load still succeeds.
    if (getLevelCheck() == kLevelCheckUnset)
        zarn::formatWarning("The setLevelCheck should be set to improve security for level %s", mGameLevelPath.c_str());
    registerManagerNetworkable(zarn::world::spawnPointManager, "Adding networkable for spawnPointManager");
    registerManagerNetworkable(zarn::world::scoreManager, "Adding networkable for ScoreManager");
    return true;
}

// A world manager that replicates its state: its networkable part is started, given the static
// (negative) priority and handed to the network manager.
void GameServer::registerManagerNetworkable(zarn::IBase* manager, const char* line) {
    if (manager == nullptr) return;
    auto* networkable = static_cast<zarn::io::INetworkable*>(manager->queryInterface(zarn::io::IID_INetworkable));
    if (networkable == nullptr) return;
    networkable->init(nullptr);
    zarn::streamDebug() << line;
    networkable->setBasePriority(-1.0f);
    if (zarn::io::networkManager) zarn::io::networkManager->addNetworkable(networkable);
}

void GameServer::setGameStatus(int32_t status) {
    Game::setGameStatus(status);
    // The false includes clients that have not been sent the database yet, so a status change
    // during their loading reaches them too.
    sendGameEventToAll(GameStatusEvent(static_cast<uint8_t>(status)), false);
}

// The event stays the caller's: addEvent queues a separate copy for each client, so a temporary
// may be passed.
void GameServer::sendGameEventToAll(const StreamableEvent& event, bool onlyDatabaseSent) {
    if (mNetServer == nullptr) return;
    for (auto& [id, client] : mClients) {
        if (!client.connection || (onlyDatabaseSent && !client.connection->getDatabaseSent())) continue;
        // The result is not looked at, so one client whose queue is full does not keep the event
        // from the others.
        if (GameEventManager* events = client.connection->getGameEventManager()) events->addEvent(event);
    }
}

bool GameServer::getConnectionStatus(int id, zarn::io::ConnectionStatus& out) {
    return mNetServer != nullptr && mNetServer->getConnectionStatus(id, out);
}

void GameServer::setStatsGatheringEnabled(int id, bool on) {
    if (mNetServer) mNetServer->setStatsGatheringEnabled(id, on);
}

bool GameServer::getStatsGatheringEnabled(int id) {
    return mNetServer != nullptr && mNetServer->getStatsGatheringEnabled(id);
}

void GameServer::setConnectionType(ConnectionType) {
    zarn::formatWarning("call to unimplemented method, should set the serverlimit for bandwidth");
}

float GameServer::getPacketDropRatio() { return mNetServer ? mNetServer->getPacketDropRatio() : 0.0f; }

void GameServer::setPacketDropRatio(float ratio) {
    if (mNetServer) mNetServer->setPacketDropRatio(ratio);
}

uint32_t GameServer::getTime() { return mNetServer ? mNetServer->getTime() : 0; }

void GameServer::setTimeBeforeRestartMap(float seconds) {
    // Values outside the range are moved to its nearer end: 0 becomes 1 and 45 becomes 30. The
    // timer is set as well, so a countdown under way starts again from the new length.
    seconds = std::clamp(seconds, 1.0f, 30.0f);
    mTimeBeforeRestartMap = seconds;
    mRestartMapTimer = seconds;
}

namespace {

// A scaled player count within 0 to 64: a count below 0 (or not a number) is 0, a larger one 64,
// so that no value a command gives is converted out of the integer's range.
int32_t playerCountWithin(float scaled) {
    // Written as a negation because a comparison with NaN is false: a test for scaled <= 0 would
    // let NaN through to the cast below.
    if (!(scaled > 0.0f)) return 0;
    // The cast drops the fraction, so 9.6 players become 9. Anything from 64 up never reaches it.
    return scaled >= 64.0f ? 64 : static_cast<int32_t>(scaled);
}

}  // namespace

void GameServer::setTeamPercentage(float percentage) {
    mTeamPercentage = percentage;
    m_maxNrOfPlayers = playerCountWithin(static_cast<float>(m_maxNrOfPlayers) * percentage);
}

// A negative count is taken as 0: the transport's limit is unsigned.
void GameServer::setMaxNrOfPlayers(int count) {
    // The count is given unscaled: 32 with a percentage of 0.75 becomes 24, and that is also the
    // transport's limit. Without a transport the value is only kept, and startServer passes it on.
    m_maxNrOfPlayers = playerCountWithin(static_cast<float>(count) * mTeamPercentage);
    if (mNetServer) mNetServer->setMaxNumberOfConnections(static_cast<uint32_t>(m_maxNrOfPlayers));
}

void GameServer::setGameInfo(int timeLimitSeconds, int scoreLimit, int value, int maxPlayers) {
    m_timeLimit = static_cast<uint32_t>(std::max(timeLimitSeconds, 0));
    mScoreLimit = static_cast<uint32_t>(std::max(scoreLimit, 0));
    mGameInfo = static_cast<uint32_t>(value);
    // A maximum of 0 or less means no change, not a server without places.
    if (maxPlayers > 0) setMaxNrOfPlayers(maxPlayers);
    // Sent last, so that the rules go out with the new values.
    sendGameRules();
}

void GameServer::setMaxNameTagDistance(float near, float far) {
    m_maxNameTagDistance = near;
    m_maxNameTagDistanceScoop = far;
    // The call carries no values, so both distances have to be stored before it.
    if (gameServerHost != nullptr) gameServerHost->setNameTagDistance();
}

void GameServer::setPassword(const std::string& password) {
    if (mNetServer) mNetServer->setPassword(password);
}

// The steps depend on their order: settings go to the transport first, then the level is loaded
// and the script files are checked, and the address and port come last. False means that no new
// server is running; one that was already up is left untouched.
bool GameServer::startServer(const std::string& address, int port, const std::string& password, int botMode) {
    zarn::formatDebug("StartServer");
    if (mNetServer != nullptr) {
        zarn::formatWarning("Server is already up and running.");
        return false;
    }
    // Port 0 is allowed and leaves the choice to the system.
    if (port < 0 || port > 65535) return false;
    auto* server = zarn::classManager ? static_cast<zarn::io::INetServer*>(zarn::classManager->createInstance(
                                            zarn::io::CID_NetServer, zarn::io::IID_INetServer, nullptr))
                                      : nullptr;
    if (server == nullptr) {
        zarn::formatError("Failed to create server instance");
        return false;
    }
    // Set before the level loads, so that a call made during loading, such as setMaxNrOfPlayers,
    // reaches the new transport. In return, a failed init below has to put the null back.
    mNetServer = server;
    server->setClock(*mClock);
    server->setPeerLines(mPeerLines);
    if (gameServerHost) server->setName(gameServerHost->getServerName());
    server->setVersion(kProtocolVersion);
    server->setPassword(password);
    // The clamp comes before the cast: -1 would otherwise become 4294967295 connections.
    server->setMaxNumberOfConnections(static_cast<uint32_t>(std::max(m_maxNrOfPlayers, 0)));
    if (!server->setReconnectPassword(m_reconnectPassword, static_cast<uint32_t>(std::max(mNumReconnectSlots, 0))))
        zarn::streamWarning() << "Reconnect password refused: it has more than four characters";
    // Sized to the transport's largest packet, so that any packet it hands over fits.
    mReceiveBuffer.assign(server->getMaxPacketSize(), 0);
    load();
    findNetworkableObjects();
    mConFilesCheck = checkAllConFiles();
    mConFilesOk = mConFilesCheck != 0;
    // Only now does the transport get its address, so clients cannot arrive before the level is
    // loaded. On failure the transport is released and the buffer emptied, and a later call can
    // try again; the level stays loaded.
    if (server->init(address, static_cast<uint32_t>(port), true) != zarn::io::PROk) {
        server->release();
        mNetServer = nullptr;
        mReceiveBuffer.clear();
        return false;
    }
    mClients.clear();
    // Raised but never lowered: with 40 held and a limit of 32 it stays 40.
    mClientIds = std::max(mClientIds, static_cast<int32_t>(server->getMaxNumberOfConnections()));
    // The port the socket holds: the one asked for, or the system's pick for 0. It is the game's
    // port from now on, the one the server browsers are told and find the game on (a transport
    // without a socket of its own keeps the one asked for).
    const uint16_t bound = server->getLocalPort();
    mPort = bound != 0 ? bound : port;
    zarn::streamLog() << "Game clients connect on UDP port " << mPort;
    zarn::formatWarning("Server is up and running");
    loadBots(botMode);
    // Runs last, so its commands meet a server that is up and can change what the level set.
    if (gameServerHost && gameServerHost->isHostingNetworkGame())
        runScript(gameServerHost->getValidLoadSettingsDir("Settings/ServerAutoexec.con"));
    return true;
}

void GameServer::findNetworkableObjects() {
    auto* objects = zarn::world::objectManager;
    if (objects == nullptr) return;
    // Done before the scan, so that objects this call removes are not registered, and done even
    // when there is no network manager.
    objects->destroyObjects();
    if (zarn::io::networkManager == nullptr) return;
    for (zarn::world::ObjectMap* grid :
         {&objects->getAllObjectsFromGrid(), &objects->getAllNoCollisionObjectsFromGrid()})
        for (const auto& [id, object] : *grid)
            if (object && object->getNetworkable()) zarn::io::networkManager->addObject(object);
}

bool GameServer::loadBots(int botMode) {
    if (mGameLevelPath.empty() || !m_isAiLevel) return false;
    // The parts are joined without a separator, so the level path has to end in a slash. Mode 2
    // picks the first script and any other mode the second. The script's own result is not passed
    // on: true only says that it was started.
    runScript(mGameLevelPath + (botMode == 2 ? "SinglePlayer/Bots.con" : "SinglePlayer/Skirmish.con"));
    return true;
}

std::string GameServer::getServerAddress() { return mNetServer ? mNetServer->getServerAddress() : std::string(); }

// Waits on the socket for up to the time given, updates the transport's connections and takes in
// what has arrived; the frame's receive loop drains it.
void GameServer::serverSingleThreadedTick(float seconds) {
    if (mNetServer) mNetServer->tick(seconds);
}

// The dedicated pause: what comes during it is read and answered then, gathered for a moment.
void GameServer::serverGatheringTick(float seconds) {
    if (mNetServer) mNetServer->pauseTick(seconds);
}

InfoBuffer* GameServer::getGhostManagerInfoBuffer(int id) {
    ClientConnection* connection = getClient(id);
    GhostManager* ghosts = connection != nullptr ? connection->getGhostManager() : nullptr;
    return ghosts != nullptr ? ghosts->getInfoBuffer() : nullptr;
}

// The pointer is borrowed from the table, so it must not be kept beyond the removal of the
// client's entry.
ClientConnection* GameServer::getClient(int id) const {
    auto it = mClients.find(id);
    return it == mClients.end() ? nullptr : it->second.connection.get();
}

bool GameServer::acceptClient(int id) {
    auto it = mClients.find(id);
    if (it == mClients.end()) return false;
    // This alone does not make the client count as joined: hasJoined also wants a connection with
    // a player.
    it->second.accepted = true;
    return true;
}

// Asks the same budget that the client's event manager uses, so lines written here and there count
// together. Without a connection or manager there is no budget and the answer is no.
bool GameServer::allowLine(Client& client, int clientId) {
    GameEventManager* events = client.connection ? client.connection->getGameEventManager() : nullptr;
    return events != nullptr && events->getLogLimit().allow(clientId);
}

bool GameServer::allowLineFor(int clientId) {
    auto it = mClients.find(clientId);
    // An id that is not in the table has no budget to ask, so its line is allowed, unlike that of
    // a known client without a connection.
    return it == mClients.end() || allowLine(it->second, clientId);
}

// Null means that the line must not be written, so callers have to test the result before
// streaming into it.
std::ostream* GameServer::clientWarning(Client& client, int clientId) {
    if (!allowLine(client, clientId)) return nullptr;
    return &zarn::streamWarning();
}

bool GameServer::hasJoined(const Client& client) {
    return client.accepted && client.connection && client.connection->getPlayer() != nullptr;
}

bool GameServer::getBanList(std::list<std::string>& out) {
    if (mNetServer == nullptr) return false;
    return mNetServer->getBanList(out);
}

namespace {

void refuseBanAddress(const std::string& address, const char* what) {
    zarn::streamWarning() << "Address \"" << zarn::escapeForLog(address) << "\" refused " << what
                          << ": an address is four dotted decimal numbers of 0 to 255, with or without \":port\"";
}

}  // namespace

bool GameServer::banAddress(const std::string& address) {
    if (mNetServer == nullptr) return false;
    // Reduces the address to its host part, the form that is listed and compared; an empty result
    // marks text that is not an address.
    const std::string host = bannableHost(address);
    if (host.empty()) {
        refuseBanAddress(address, "for the ban list");
        return false;
    }
    // An address is on the list once, whatever port it was given with.
    std::list<std::string> banned;
    // The set is the quick test and the transport's list the deciding one: a host in the set but
    // gone from the list is added again below.
    if (mBannedHosts.count(host) != 0 && mNetServer->getBanList(banned))
        for (const std::string& entry : banned)
            if (hostOf(entry) == host) {
                zarn::streamWarning() << "Address " << host << " is already in banList";
                // Already banned counts as success, so addAddressToBanList goes on to remove
                // connections from that address.
                return true;
            }
    // The set follows only after the transport has accepted the address, so a refusal leaves both
    // as they were and nothing is stored.
    if (!mNetServer->addAddressToBanList(host)) return false;
    mBannedHosts.insert(host);
    zarn::streamWarning() << "Address " << host << " added to banList";
    if (gameServerHost) gameServerHost->storeBanList();
    return true;
}

void GameServer::addAddressToBanList(const std::string& address) {
    // A true also proves that the transport exists, which is why the loop below uses mNetServer
    // without a test.
    if (!banAddress(address)) return;
    // Every connection from the address goes, with a player or without: the transport compares
    // addresses without their ports, and so does this.
    const std::string host = bannableHost(address);
    // kickPlayer is called while the table is being walked, so it must not erase entries from it:
    // that would invalidate the loop's iterator.
    for (const auto& [id, client] : mClients) {
        std::string peer;
        if (client.connection && mNetServer->getConnectionIp(id, peer) && hostOf(peer) == host)
            static_cast<IGameServer*>(this)->kickPlayer(id);
    }
}

void GameServer::removeAddressFromBanList(const std::string& address) {
    if (mNetServer == nullptr) return;
    const std::string host = bannableHost(address);
    if (host.empty()) {
        refuseBanAddress(address, "for removal from the ban list");
        return;
    }
    // Removed by the same reduced form under which banAddress entered it, so the port given here
    // does not matter.
    mNetServer->removeAddressFromBanList(host);
    mBannedHosts.erase(host);
    if (gameServerHost) gameServerHost->storeBanList();
}

void GameServer::clearBanList() {
    if (mNetServer == nullptr) return;
    // The transport's list and the set are emptied before the host stores the list, so what is
    // stored is the state after the change.
    mNetServer->clearBanList();
    mBannedHosts.clear();
    if (gameServerHost) gameServerHost->storeBanList();
}

}  // namespace vosk::qv

// The game server's receive side: the transport's events drained once per frame, each payload
// taken apart section by section for its connection's stream managers, and the connections that
// timed out, left, sent what cannot be read or did not answer the challenge in time closed with
// their players destroyed. Also the local players' input of the frame.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include "AI/IAILODManager.h"
#include "AI/IBotManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/PeerLineBudget.h"
#include "Engine/Core/SilencedLines.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "QvMenu/IGameMenu.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/MatchEvents.h"

namespace vosk::qv {

using zarn::io::PResult;

namespace {
// The lines of a closed connection's statistics that the transport writes as it lets it go.
constexpr int kTransportStatisticsLines = 20;
}  // namespace

namespace {

// Times one stage while the profiler is on; each call site keeps its own timer id.
#define VOSK_NET_TIMER(label)                                         \
    static unsigned int netTimerId_##label = zarn::Profiler::NoTimer; \
    zarn::ScopedProfilerTimer netTimer_##label(netTimerId_##label, #label)

std::string nameOf(QVPlayer* player) {
    zarn::world::IPlayer* engine = enginePlayer(player);
    return engine != nullptr ? engine->getName() : std::string();
}

}  // namespace

PResult GameServer::receive(int* connectionId, ClientConnection** loaded) {
    if (loaded != nullptr) *loaded = nullptr;
    if (mNetServer == nullptr) return zarn::io::PROk;
    // A transport that keeps no block of its own copies it whole into this buffer: it holds the largest.
    if (mReceiveBuffer.size() < mNetServer->getMaxPacketSize())
        mReceiveBuffer.assign(mNetServer->getMaxPacketSize(), 0);
    int id = -1;
    uint32_t length = static_cast<uint32_t>(mReceiveBuffer.size());
    // The block is copied once, from where the transport keeps it into the connection's stream.
    const unsigned char* block = nullptr;
    const PResult result = mNetServer->receiveInPlace(id, block, length, mReceiveBuffer.data());
    if (connectionId != nullptr) *connectionId = id;
    if (result != zarn::io::PROk) return result;
    auto it = mClients.find(id);
    if (it == mClients.end() || !it->second.connection) return zarn::io::PROk;
    zarn::io::BitStream& stream = it->second.connection->getReceiveStream();
    if (stream.getByteLimit() != 0) stream.setByteLimit(0);
    if (length > stream.getBufferSize()) {
        stream.reset();
        if (allowLine(it->second, id)) zarn::formatDebug("Failed to write to stream");
        return zarn::io::PRFailed;
    }
    stream.loadReceived(block, length);  // emptied first, as reset() empties it
    if (loaded != nullptr) *loaded = it->second.connection.get();
    return zarn::io::PROk;
}

void GameServer::processReceivedPackets() {
    if (mNetServer == nullptr) return;
    VOSK_NET_TIMER(Network);
    VOSK_NET_TIMER(ProcessReceivedPackets);
    // The transport's own pass over its socket and connections, without waiting.
    mNetServer->tick(0.0f);
    for (;;) {
        int id = -1;
        ClientConnection* loaded = nullptr;
        PResult result;
        {
            VOSK_NET_TIMER(Receive);
            result = receive(&id, &loaded);
        }
        if (result == zarn::io::PRNoPacket) break;
        // A connection beyond its address's quota of logged lives writes nothing.
        std::optional<zarn::SilencedLines> quiet;
        if (result != zarn::io::PRNewConnection && (loaded != nullptr ? !loaded->lifeLogged() : !lifeLogged(id)))
            quiet.emplace();
        switch (result) {
            case zarn::io::PRNewConnection: addClient(id); break;
            case zarn::io::PRTimeOut: {
                const zarn::PeerLineBudget::Lines stranger(strangerLines(id), mClock->seconds());
                if (lifeLogged(id)) zarn::streamDebug() << "conn:" << id << " Timed out!";
                mPendingDisconnects.emplace_back(id, kReasonTimeOut);
                break;
            }
            case zarn::io::PRDisconnect: {
                // A leave comes as several disconnect datagrams, each stored twice (the reason
                // and the leave): it is said once.
                const bool said =
                    std::any_of(mPendingDisconnects.begin(), mPendingDisconnects.end(), [id](const auto& pending) {
                        return pending.first == id && pending.second == static_cast<int32_t>(kReasonLeft);
                    });
                if (said) break;
                const zarn::PeerLineBudget::Lines stranger(strangerLines(id), mClock->seconds());
                if (lifeLogged(id)) zarn::streamDebug() << "conn:" << id << " Disconnect!";
                mPendingDisconnects.emplace_back(id, kReasonLeft);
                break;
            }
            case zarn::io::PROk:
                if (loaded != nullptr) processPayload(id, *loaded);
                break;
            default: break;
        }
    }
    if (const double now = mClock->seconds(); now >= mNextAnswerDue) closeUnanswered(now);
    std::list<std::pair<int32_t, int32_t>> pending;
    pending.swap(mPendingDisconnects);
    for (const auto& [id, reason] : pending) {
        // A connection is closed once, with its lines written once: a leave comes as several
        // disconnect datagrams, and a payload may fail more than once.
        if (mClients.count(id) == 0) {
            if (mNetServer != nullptr) mNetServer->closeConnection(id, static_cast<unsigned int>(reason));
            continue;
        }
        const bool logged = lifeLogged(id);
        const zarn::SilencedLines quiet(!logged);
        const zarn::PeerLineBudget::Lines stranger(strangerLines(id), mClock->seconds());
        removeClientPlayer(id);
        closeClientConnection(id, static_cast<unsigned int>(reason));
        if (!logged) continue;
        zarn::formatWarning("Client %d disconnected at frame %d, time %d", id, mFrameCount,
                            static_cast<int>(mNetServer->getTime()));
        zarn::streamLog() << "conn:" << id << " Disconnected.";
    }
}

void GameServer::addClient(int id) {
    if (mClients.count(id) != 0) {
        // The transport gives the id to a new client only once the old connection is closed and
        // removed; should the game still hold the old client then (its close not yet taken in), the
        // old one is let go here, its player leaving the game as on a disconnect.
        if (allowLine(mClients.find(id)->second, id)) zarn::formatWarning("Connection %d replaced by a new client", id);
        const zarn::PeerLineBudget::Lines stranger(strangerLines(id), mClock->seconds());
        removeClientPlayer(id);
        mClients.erase(id);
    }
    ClientConnection* connection = new (std::nothrow) ClientConnection();
    if (connection == nullptr) {
        zarn::formatError("Failed to create client connection");
        return;
    }
    connection->setConnectionId(id);
    Client* client = mClients.take(id);
    if (client == nullptr) {
        // The transport's ids are its slots: none lies outside the table.
        zarn::formatError("Connection %d: no client slot for the id", id);
        delete connection;
        return;
    }
    client->connection.reset(connection);
    // Its lines count against its address's budget, which outlives its connections.
    const double now = mClock->seconds();
    const std::string address = clientAddress(id);
    AddressLog& log = addressLog(address, now);
    log.lines->setClock(*mClock);
    log.lines->share(mPeerLines);
    connection->shareLogLimit(log.lines);
    // A new connection is a stranger's: its lines pass the budget of lines about strangers.
    const zarn::PeerLineBudget::Lines stranger(mPeerLines, now);
    // Within the address's quota and the one all addresses share.
    bool logged = log.lives.take(now);
    if (logged && !mSharedLives.take(now)) {
        log.lives.giveBack();
        logged = false;
    }
    connection->setLifeLogged(logged);
    if (!logged) ++log.unloggedLives;
    if (logged && log.unloggedLives > 0) {
        zarn::streamLog() << "conn:" << id << ' ' << log.unloggedLives << " more connections from " << address
                          << " were not logged";
        log.unloggedLives = 0;
    }
    // A life beyond the quota writes nothing from here on.
    const zarn::SilencedLines quiet(!logged);
    const std::string mapId = gameServerHost != nullptr ? gameServerHost->getMapId() : std::string();
    GameEventManager* events = connection->getGameEventManager();
    if (events != nullptr) {
        events->addEvent(ServerInfoEvent(gameServerHost != nullptr ? gameServerHost->getGameId() : std::string(),
                                         gameServerHost != nullptr ? gameServerHost->getModId() : std::string(),
                                         mapId));
        const bool elmor = zarn::equalsIgnoreCase(mapId, "Elmor1");
        events->addEvent(ModEditionEvent(elmor ? "Elmor1" : "korrin", elmor ? 713 : -1));
    }
    setConnectionType(id, CTConnecting);
    chokeBandwidth();
    client->answerBy = now + kJoinSeconds;
    mNextAnswerDue = std::min(mNextAnswerDue, client->answerBy);
    if (logged) {
        zarn::formatWarning("New connection detected id %d", id);
        zarn::streamLog() << "New Client id " << id << " has connected";
    }
}

void GameServer::closeUnanswered(double now) {
    mNextAnswerDue = std::numeric_limits<double>::infinity();
    // The clients to close, by address: one line says why for all of an address's.
    std::map<std::string, std::vector<int>> due;
    for (auto& [id, client] : mClients) {
        if (!client.connection || client.accepted) continue;
        if (client.answerBy > now) {
            mNextAnswerDue = std::min(mNextAnswerDue, client.answerBy);
            continue;
        }
        client.answerBy = std::numeric_limits<double>::infinity();  // listed once
        due[clientAddress(id)].push_back(id);
        mPendingDisconnects.emplace_back(id, kReasonTimeOut);
    }
    for (const auto& [address, ids] : due) {
        if (!allowLine(mClients.find(ids.front())->second, ids.front())) continue;
        auto& line = zarn::streamWarning();
        line << ids.size() << (ids.size() == 1 ? " connection" : " connections") << " from " << address
             << " closed: no answer to the challenge within " << kJoinSeconds << " seconds (conn:";
        for (size_t i = 0; i < ids.size(); ++i) line << (i == 0 ? "" : ",") << ids[i];
        line << ")";
    }
}

ClientBudgets::AddressLog& GameServer::addressLog(const std::string& address, double now) {
    auto it = mAddressLogs.find(address);
    if (it == mAddressLogs.end()) {
        const auto unused = [](const AddressLog& log) { return log.lines->users() == 0; };
        if (mAddressLogs.size() >= kMaxAddressLogs)
            std::erase_if(mAddressLogs, [&](const auto& entry) {
                return unused(entry.second) && now - entry.second.lastStart >= kAddressLogMemory;
            });
        if (mAddressLogs.size() >= kMaxAddressLogs) {
            auto oldest = mAddressLogs.end();
            for (auto e = mAddressLogs.begin(); e != mAddressLogs.end(); ++e)
                if (unused(e->second) &&
                    (oldest == mAddressLogs.end() || e->second.lastStart < oldest->second.lastStart))
                    oldest = e;
            if (oldest != mAddressLogs.end()) mAddressLogs.erase(oldest);
        }
        it = mAddressLogs.emplace(address, AddressLog{}).first;
    }
    it->second.lastStart = now;
    return it->second;
}

bool GameServer::lifeLogged(int clientId) const {
    auto it = mClients.find(clientId);
    return it == mClients.end() || !it->second.connection || it->second.connection->lifeLogged();
}

zarn::PeerLineBudget* GameServer::strangerLines(int clientId) const {
    auto it = mClients.find(clientId);
    return it == mClients.end() || it->second.accepted ? nullptr : mPeerLines;
}

void GameServer::processPayload(int id, ClientConnection& connection) {
    // A handler may close this very connection: it is then kept until its payload is done.
    mReceivingId = id;
    connection.processReceivedPacket();
    int failures = 0;
    auto onGameEvent = [this](int clientId, GameEvent* event) { handleGameEventManagerEvent(clientId, event); };
    auto onStringEvent = [this](int clientId, GameEvent* event) { handleStringManagerEvent(clientId, event); };
    connection.processSections(connection.getReceiveStream(), onGameEvent, onStringEvent, &failures);
    for (int i = 0; i < failures; ++i) mPendingDisconnects.emplace_back(id, kReasonUnreadablePacket);
    mReceivingId = -1;
    const zarn::PeerLineBudget::Lines stranger(mRetiredStranger ? mPeerLines : nullptr, mClock->seconds());
    mRetiredConnection.reset();
}

void GameServer::removeClientPlayer(int id) {
    QVPlayer* player = getPlayer(id);
    if (player == nullptr) return;
    zarn::streamDebug() << "Destroying Player " << nameOf(player);
    takeOutOfGame(player);
}

void GameServer::takeOutOfGame(QVPlayer* player) {
    if (player->getIsAlive()) killPlayer(player, false);
    exitVehicle(player);
    if (zarn::world::IObject* camera = player->getDefaultCamera()) destroyObject(camera);
    destroyPlayer(player);
}

void GameServer::closeClientConnection(int connectionId, unsigned int reason) {
    auto it = mClients.find(connectionId);
    if (it == mClients.end()) return;
    const bool logged = !it->second.connection || it->second.connection->lifeLogged();
    // The lines about a client that never joined (its close, the statistics its connection and the
    // transport's write) pass the budget of lines about strangers: the transport's as one block.
    const double now = mClock->seconds();
    zarn::PeerLineBudget* stranger = strangerLines(connectionId);
    const zarn::PeerLineBudget::Lines lines(stranger, now);
    const bool transportStatistics =
        logged && (stranger == nullptr || stranger->allowBlock(now, kTransportStatisticsLines));
    if (logged) zarn::formatWarning("Erasing connection %d from the connectionmap", connectionId);
    if (!transportStatistics && mNetServer != nullptr) mNetServer->setStatsGatheringEnabled(connectionId, false);
    std::unique_ptr<ClientConnection> connection = std::move(it->second.connection);
    mClients.erase(it);
    if (connectionId == mReceivingId) {
        mRetiredConnection = std::move(connection);
        mRetiredStranger = stranger != nullptr;
    } else {
        connection.reset();
    }
    if (mNetServer != nullptr) mNetServer->closeConnection(connectionId, reason);
}

bool GameServer::destroyPlayer(QVPlayer* player) {
    if (player == nullptr) return false;
    zarn::world::IPlayer* engine = enginePlayer(player);
    const std::string name = nameOf(player);
    const int id = player->getId();
    TeamKillRecord record;
    record.punishTaken = player->getTKPunishTaken();
    std::string address;
    if (mTeamKillRules.banOnRemoval(record) && getClient(id) != nullptr && mNetServer != nullptr &&
        mNetServer->getConnectionIp(id, address))
        banAddress(address);
    // The menu forgets the player in its ignore and buddy lists.
    if (gameServerHost != nullptr)
        if (IGameMenu* menu = gameMenuOf(gameServerHost->getMenu())) menu->userDisconnected(id);
    if (engine == nullptr || !engine->getIsAIPlayer()) --m_nrOfPlayers;
    --m_nrOfAllPlayers;
    for (auto& [connectionId, client] : mClients) {
        if (!client.connection) continue;
        if (client.connection->getDatabaseSent())
            if (GameEventManager* events = client.connection->getGameEventManager())
                events->destroyPlayer(static_cast<uint8_t>(id));
        // A connection does not keep a player that is gone.
        if (client.connection->getPlayer() == player) client.connection->setPlayer(nullptr);
    }
    zarn::streamDebug() << "destroy player: " << name;
    if (zarn::io::networkManager != nullptr && player->getNetworkId() != 0)
        zarn::io::networkManager->removeObject(player->getNetworkId());
    if (ai::IAILODManager::m_instance != nullptr && engine != nullptr)
        ai::IAILODManager::m_instance->removePlayer(engine);
    // A bot may serve the player of a client (an admin made it one): it lets go first.
    if (ai::IBotManager::instance != nullptr && engine != nullptr) ai::IBotManager::instance->playerLeaving(engine);
    if (zarn::world::playerManager != nullptr && engine != nullptr) zarn::world::playerManager->removePlayer(engine);
    if (auto it = m_playerInputs.find(id); it != m_playerInputs.end()) {
        for (zarn::io::PlayerInput* input : it->second) delete input;
        m_playerInputs.erase(it);
    }
    mPendingRemovals.remove(player);
    player->release();
    return true;
}

void GameServer::processLocalPlayersInputs(int steps) {
    for (auto entry = m_playerInputs.begin(); entry != m_playerInputs.end();) {
        auto& [id, inputs] = *entry;
        QVPlayer* player = getPlayer(id);
        if (player == nullptr) {
            // Said once: the entry that no player owns goes with its inputs.
            vosk::zarn::printStub("Standard Template Library bug?", "REZudizUruruz/GameServer", 3044);
            for (zarn::io::PlayerInput* input : inputs) delete input;
            entry = m_playerInputs.erase(entry);
            continue;
        }
        ++entry;
        zarn::world::IPlayer* engine = enginePlayer(player);
        ActionBuffer* buffer = player->getActionBuffer();
        if ((engine != nullptr && engine->getIsAIPlayer()) || buffer == nullptr) continue;
        auto next = inputs.begin();
        const zarn::io::PlayerInput none;
        for (int i = 0; i < steps; ++i) {
            PlayerAction action(next != inputs.end() && *next != nullptr ? **next : none);
            if (next != inputs.end()) ++next;
            action.tick = mFrameCount;
            buffer->pushBack(action);
        }
    }
}

bool GameServer::destroyObject(int networkableId) {
    zarn::world::IObject* object = zarn::io::networkManager != nullptr
                                       ? zarn::io::networkManager->getObject(static_cast<uint16_t>(networkableId))
                                       : nullptr;
    return destroyObject(object);
}

bool GameServer::sendSimulationMsg(int connectionId, bool flag) {
    SimulationEvent event;
    event.simulate = flag;
    event.worldTime = static_cast<float>(zarn::WorldPref::mWorldTime);
    if (connectionId != -1) {
        ClientConnection* connection = getClient(connectionId);
        GameEventManager* events = connection != nullptr ? connection->getGameEventManager() : nullptr;
        return events != nullptr && events->addEvent(event);
    }
    bool ok = true;
    for (auto& [id, client] : mClients) {
        GameEventManager* events = client.connection ? client.connection->getGameEventManager() : nullptr;
        if (events == nullptr || !events->addEvent(event)) ok = false;
    }
    return ok;
}

}  // namespace vosk::qv

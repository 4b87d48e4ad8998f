// The sending side of the game server: each connection's type, update rate and packet size under
// the server's bandwidth limit, the state masks of a frame, the connections' timers and delivery
// reports, and one packet per connection whenever its send timer runs out.
#include <time.h>

#include <cmath>
#include <cstdint>

#include "Engine/Core/Debug.h"
#include "Engine/Core/SilencedLines.h"
#include "REZudizUruruz/ProfileSection.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetworkProtocolNew/INetServer.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/WorldPref.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/DescriptorObjects.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/SharedGhostStates.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::qv {

namespace {

double threadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

// ---- Connection types and bandwidth ----

bool GameServer::setConnectionType(int clientId, int type) {
    ClientConnection* connection = getClient(clientId);
    for (;;) {
        if (allowLineFor(clientId))
            zarn::streamWarning() << "SetConnectionType for client " << clientId << " type "
                                  << connectionTypeText(type);
        if (connection == nullptr || type == CTNumTypes) return false;
        // A client's field carries up to 7, and a negative number is no type either: anything
        // outside the table or above the fastest type allowed is lowered to that type.
        if (type <= mMaxAllowedConnectionType && type >= 0) break;
        type = mMaxAllowedConnectionType;
    }
    connection->setConnectionType(type);
    const ConnectionTypeInfo& info = g_connectionTypes[static_cast<size_t>(type)];
    changeUpdateFrequency(connection, info.updateRate);
    connection->setServerPacketSize(info.packetSize);
    connection->setServerUpdateRate(info.updateRate);
    chokeBandwidth();
    return true;
}

void GameServer::setMaxAllowedConnectionType(int type) {
    if (type < 0 || type >= CTNumTypes) return;
    mMaxAllowedConnectionType = type;
    for (auto& [id, client] : mClients)
        if (client.connection && client.connection->getConnectionType() > type) setConnectionType(id, type);
}

void GameServer::setBandwidthChokeLimit(int limit) {
    mBandwidthChokeLimit = limit;
    chokeBandwidth();
}

void GameServer::chokeBandwidth() {
    if (mBandwidthChokeLimit == 0) return;
    int32_t sum = 0;
    for (auto& [id, client] : mClients) {
        if (!client.connection) continue;
        const double total = double(sum) + double(client.connection->getServerUpdateRate()) *
                                               double(client.connection->getServerPacketSize());
        // Truncated toward zero after each addition, held to 32 bits.
        sum = total >= double(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(total);
    }
    zarn::streamWarning() << "server bandwidth sum " << sum << " bytes/sec";
    if (mBandwidthChokeLimit <= 0 || sum <= mBandwidthChokeLimit || mClients.empty()) return;
    const int share = mBandwidthChokeLimit / static_cast<int>(mClients.size());
    for (auto& [id, client] : mClients) {
        ClientConnection* connection = client.connection.get();
        if (connection == nullptr) continue;
        const int rate = connection->getServerUpdateRate();
        if (double(rate) * double(connection->getServerPacketSize()) <= double(share)) continue;
        const int newSize = rate > 0 ? share / rate : share;
        if (newSize > kMinChokedPacketSize) {
            connection->setServerPacketSize(newSize);
            zarn::streamWarning() << "DownGrading packetSize for conn:" << id << " to " << newSize;
        } else if (rate > kMinChokedUpdateRate) {
            const int newRate = std::max(rate - kChokeRateStep, kMinChokedUpdateRate);
            zarn::streamWarning() << "DownGrading updaterate for conn:" << id << " to " << newRate;
            changeUpdateFrequency(connection, newRate);
            if (GameEventManager* events = connection->getGameEventManager())
                events->addEvent(UpdateRateEvent(static_cast<uint8_t>(newRate)));
        }
    }
}

bool GameServer::changeUpdateFrequency(ClientConnection* connection, int rate) {
    connection->setServerUpdateRate(rate);
    return true;
}

void GameServer::setUpdateRate(int rate) {
    zarn::formatInfo("Setting update rate to %d for all clients", rate);
    for (auto& [id, client] : mClients)
        if (client.connection) changeUpdateFrequency(client.connection.get(), rate);
}

void GameServer::setPacketSize(int) { zarn::formatWarning("Unimplemented method"); }

// ---- The frame's state masks ----

void GameServer::updateStateMasks() {
    if (mClients.empty()) return;
    VOSK_PROFILE_SECTION(Network);
    VOSK_PROFILE_SECTION(UpdateStateMasks);
    mStateMaskList.clear();
    mRelevantDescriptors.clear();
    if (zarn::io::NetworkManager* network = zarn::io::networkManager) {
        VOSK_PROFILE_SECTION(UpdateStateMasksDescriptors);
        mSampledDescriptors.sample(*network, mStateMaskList, mRelevantDescriptors);
    }
    // The changes go into their descriptors once; each connection's send pass marks its ghosts of
    // the objects changed since its last pass and folds their changes in.
    VOSK_PROFILE_SECTION(UpdateStateMasksGhostManagers);
    GhostManager::recordChanges(mStateMaskList);
}

// ---- Connection upkeep ----

void GameServer::updateConnections(float frameTime) {
    if (mNetServer == nullptr) return;
    mTimeSyncTimer -= frameTime;
    if (mTimeSyncTimer <= 0.0f) {
        const TimerSyncEvent sync(getTimeLimit(),
                                  static_cast<uint32_t>(static_cast<int32_t>(zarn::WorldPref::mWorldTime)));
        sendGameEventToAll(sync, true);
        mTimeSyncTimer = kTimeSyncPeriod;
        chokeBandwidth();
    }
    for (auto& [id, client] : mClients) {
        ClientConnection* connection = client.connection.get();
        if (connection == nullptr) continue;
        connection->sendTimer() -= frameTime;
        connection->ghostUpdateTimer() -= frameTime;
        int ping = 0;
        if (mNetServer->getPing(id, ping)) connection->setPing(ping);
        bool delivered = false;
        while (mNetServer->getPacketDeliveryStatus(id, delivered))
            if (!connection->handlePacketStatusNotification(delivered))
                mPendingDisconnects.emplace_back(id, kReasonBookkeeping);
        // A client that lets its reliable events pile up goes, and its queue with it.
        if (GameEventManager* events = connection->getGameEventManager();
            events != nullptr && events->sendQueueOverflowed())
            mPendingDisconnects.emplace_back(id, kReasonQueueFull);
    }
}

// ---- Sending ----

// Defined here, before the pass: the pass runs it inline, at no cost of a call per connection.
inline bool GameServer::sendNextPacket(int id, ClientConnection& connection) {
    bool written = false;
    {
        VOSK_PROFILE_SECTION(TransmitManagers);
        written = connection.transmitMsgs();
    }
    if (connection.hasPacketToSend()) {
        VOSK_PROFILE_SECTION(BufferPacket);
        const zarn::io::PResult result = mNetServer->bufferPacket(id, &connection.getOutStream(), 0);
        if (result == zarn::io::PROk) {
            ++mSendPassTime.datagrams;
            connection.setSendBufferFull(false);
        } else if (result == zarn::io::PRSendBufferOverflow) {
            connection.setSendBufferFull(true);
        } else {
            zarn::streamError() << "Error buffering packet. Reason " << zarn::io::resultName(result);
            connection.packetRefused();
        }
    }
    mNetServer->send(id);
    return written;
}

void GameServer::processGameStateAndSendPackets(float) {
    if (mNetServer == nullptr) return;
    VOSK_PROFILE_SECTION(Network);
    VOSK_PROFILE_SECTION(ProcessGameState);
    // Nothing moves while the pass sends: the scoping takes the objects once for all clients,
    // and each changed object's ghost state is written once for all packets.
    mInSendingPass = true;
    mScopedObjectsTaken = false;
    static SharedGhostStates sharedStates;
    sharedStates.clear();
    GhostManager::setSharedStates(&sharedStates);
    struct PassEnd {
        GameServer& server;
        double started;
        ~PassEnd() {
            server.mInSendingPass = false;
            GhostManager::setSharedStates(nullptr);
            if (server.mSendPassTime.on) server.mSendPassTime.seconds += threadProcessorSeconds() - started;
        }
    } passEnd{*this, mSendPassTime.on ? threadProcessorSeconds() : 0.0};
    for (auto& [id, client] : mClients) {
        ClientConnection* connection = client.connection.get();
        if (connection == nullptr || connection->sendTimer() > 0.0f) continue;
        // A connection beyond its address's quota of logged lives writes nothing.
        const zarn::SilencedLines quiet(!connection->lifeLogged());
        // However late the connection is, it gets one packet; the next is due at the next multiple
        // of the period.
        const int rate = connection->getServerUpdateRate();
        const float period = rate > 0 ? 1.0f / static_cast<float>(rate) : 1.0f;
        // A lateness below the period is its own remainder (fmod's answer, exactly).
        const float late = std::fabs(connection->sendTimer());
        connection->sendTimer() = period - (late < period ? late : std::fmod(late, period));
        if (connection->getReady() && connection->getGhostingEnabled()) {
            updatePlayerControlObject(connection);
            if (connection->ghostUpdateTimer() <= 0.0f) {
                VOSK_PROFILE_SECTION(UpdateGhostManager);
                updateGhostManager(connection);
                connection->ghostUpdateTimer() = kGhostUpdatePeriod;
            }
            if (GhostManager* ghosts = connection->getGhostManager()) {
                VOSK_PROFILE_SECTION(GMUpdate);
                ghosts->update(zarn::WorldPref::mTickCount);
            }
        }
        if (!sendNextPacket(id, *connection)) mPendingDisconnects.emplace_back(id, kReasonBookkeeping);
    }
}

void GameServer::flushGameEvents(int id, ClientConnection& connection) {
    GameEventManager* events = connection.getGameEventManager();
    if (mNetServer == nullptr || events == nullptr) return;
    const zarn::SilencedLines quiet(!connection.lifeLogged());
    // A packet that takes no event (the transport's window or the stream's unconfirmed blocks are
    // full) ends it: the next would not either.
    for (int packet = 0; packet < kMaxFlushPackets && events->getSendQueueSize() > 0; ++packet) {
        const int waiting = events->getSendQueueSize();
        if (!sendNextPacket(id, connection) || events->getSendQueueSize() == waiting) break;
    }
}

}  // namespace vosk::qv

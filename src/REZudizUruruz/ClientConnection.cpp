#include "REZudizUruruz/ClientConnection.h"

#include <chrono>

#include "Engine/Core/Debug.h"
#include "REZudizUruruz/DownloadManager.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StringManager.h"

namespace vosk::qv {

using zarn::io::BitStream;
using zarn::io::BSPosition;

namespace {
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ClientConnection::ClientConnection() {
    addStreamManager(new PlayerActionManager());
    addStreamManager(new GameEventManager());
    addStreamManager(new GhostManager(GhostManager::ServerSide));
    addStreamManager(new StringManager());
    addStreamManager(new DownloadManager(DownloadManager::ServerSide));
    mOutStream.setByteLimit(mPacketSize);
}

ClientConnection::~ClientConnection() {
    for (IStreamManager*& m : mManagers) {
        if (m) m->release();
        m = nullptr;
    }
}

bool ClientConnection::addStreamManager(IStreamManager* manager) {
    if (mManagerCount >= kMaxStreamManagers) {
        zarn::formatError("Too many streamManagers");
        if (manager) manager->release();
        return false;
    }
    if (manager) {
        manager->setStreamManagerId(mManagerCount);
        manager->setConnectionId(mConnectionId);
    }
    mManagers[mManagerCount++] = manager;
    return true;
}

IStreamManager* ClientConnection::getStreamManager(int id) const {
    return id >= 0 && id < mManagerCount ? mManagers[id] : nullptr;
}

GameEventManager* ClientConnection::getGameEventManager() const {
    return static_cast<GameEventManager*>(getStreamManager(SMGameEvents));
}

PlayerActionManager* ClientConnection::getPlayerActionManager() const {
    return static_cast<PlayerActionManager*>(getStreamManager(SMPlayerActions));
}

GhostManager* ClientConnection::getGhostManager() const {
    return static_cast<GhostManager*>(getStreamManager(SMGhosts));
}

StringManager* ClientConnection::getStringManager() const {
    return static_cast<StringManager*>(getStreamManager(SMStrings));
}

void ClientConnection::setPlayer(QVPlayer* player) {
    mPlayer = player;
    if (PlayerActionManager* actions = getPlayerActionManager()) actions->setPlayer(player);
    if (GhostManager* ghosts = getGhostManager()) ghosts->setPlayer(player);
}

DownloadManager* ClientConnection::getDownloadManager() const {
    return static_cast<DownloadManager*>(getStreamManager(SMDownloads));
}

void ClientConnection::setConnectionId(int id) {
    mConnectionId = id;
    for (IStreamManager* m : mManagers)
        if (m) m->setConnectionId(id);
}

void ClientConnection::setPacketSize(uint32_t bytes) {
    if (bytes == 0 || bytes > mOutStream.getBufferSize()) bytes = mOutStream.getBufferSize();
    mPacketSize = bytes;
    mOutStream.setByteLimit(bytes);
}

int64_t ClientConnection::getBytesSent(int managerId) const {
    return managerId >= 0 && managerId < kMaxStreamManagers ? mBytesSent[managerId] : 0;
}

bool ClientConnection::transmitMsgs() {
    mOutStream.reset();
    mOutStream.setByteLimit(mPacketSize);
    PacketStatus status;
    status.packetId = mPacketNumber;
    status.secondPacketNumber = mPacketNumber;

    BSPosition header;
    mOutStream.getPosition(header);
    mOutStream.skipBits(mPacketNumberTracing ? 38 : 6);
    uint32_t mask = 0;
    for (int id = 0; id < mManagerCount; ++id) {
        IStreamManager* m = mManagers[id];
        if (m == nullptr) continue;
        const uint32_t bitsBefore = mOutStream.getBitSize();
        int added = m->transmit(mOutStream, status, kByteBudgets[id]);
        // A section counts when it wrote any bits: one that fits into the partial last byte of the
        // section before it adds no whole byte, and must still be flagged to be read.
        if (added > 0 || mOutStream.getBitSize() > bitsBefore) mask |= 1u << id;
        if (added > 0) mBytesSent[id] += added;
        if (m->getError() != 0) {
            mOutStream.reset();
            return false;
        }
    }
    status.streamMask = mask;
    mOutStream.setWritePosition(header);
    if (mPacketNumberTracing) mOutStream.writeUInt(static_cast<uint32_t>(mPacketNumber), 32);
    mOutStream.writeUInt(mask, kStreamMaskBits);
    mOutStream.resetWritePosition();
    if (mOutStream.hasError()) {
        mOutStream.clearError();
        zarn::streamWarning() << "Failed to Transmit";
        mOutStream.reset();
        return false;
    }
    if (mask == 0) {
        mOutStream.reset();
        mOutStream.setByteLimit(mPacketSize);
        return true;
    }
    status.sendTime = monotonicSeconds();
    mStatusQueue.push_back(status);
    ++mPacketNumber;
    return true;
}

bool ClientConnection::processReceivedPacket(BitStream& stream) {
    mReceivedStatus = PacketStatus();
    uint32_t number = mPacketNumberTracing ? stream.readUInt(32) : 0;
    uint32_t mask = stream.readUInt(kStreamMaskBits);
    if (stream.hasError()) {
        stream.clearError();
        zarn::streamWarning() << "Failed to read";
        return false;
    }
    mReceivedStatus.packetId = static_cast<int32_t>(number);
    mReceivedStatus.streamMask = mask;
    return true;
}

bool ClientConnection::processSections(BitStream& stream, const GameEventHandler& onGameEvent,
                                       const GameEventHandler& onStringEvent) {
    bool ok = true;
    for (int id = 0; id < kMaxStreamManagers; ++id) {
        if (!(mReceivedStatus.streamMask & (1u << id))) continue;
        IStreamManager* m = getStreamManager(id);
        if (m == nullptr) {
            // A stream this connection does not carry: its section cannot be read, nor any after it.
            zarn::streamWarning() << "Conn " << mConnectionId << ": no stream manager " << id;
            return false;
        }
        if (!m->processReceivedPacket(stream)) ok = false;
        if (id == SMGameEvents) {
            auto* events = static_cast<GameEventManager*>(m);
            while (GameEvent* e = events->getNextRcvdEvent()) {
                if (onGameEvent) onGameEvent(mConnectionId, e);
                delete e;
            }
        } else if (id == SMStrings) {
            auto* strings = static_cast<StringManager*>(m);
            while (GameEvent* e = strings->getNextRcvdEvent()) {
                if (onStringEvent) onStringEvent(mConnectionId, e);
                delete e;
            }
        }
    }
    return ok;
}

void ClientConnection::handlePacketStatusNotification(bool& delivered) {
    if (mStatusQueue.empty()) {
        zarn::formatWarning("Conn %d: PacketStatusQueue empty", mConnectionId);
        return;
    }
    PacketStatus status = mStatusQueue.front();
    for (int id = 0; id < mManagerCount; ++id)
        if ((status.streamMask & (1u << id)) && mManagers[id]) mManagers[id]->handlePacketStatus(status, delivered);
    mStatusQueue.pop_front();
    if (delivered) mLastRoundTrip = monotonicSeconds() - status.sendTime;
}

}  // namespace vosk::qv

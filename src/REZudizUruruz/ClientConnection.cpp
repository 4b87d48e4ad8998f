/*
 * Builds, reads and accounts for the datagrams between the server and one client. On the way out,
 * transmitMsgs lets the registered stream managers write one after another behind a section mask
 * and queues a record of which of them wrote. Delivery reports are matched to these records by
 * order alone, so a packet that the transport refuses must go through packetRefused to keep queue
 * and reports in step. On the way in, processReceivedPacket must read the mask before
 * processSections hands the flagged sections to their managers and the decoded events to the
 * caller. A manager's position in the list is its id, which ties together its mask bit, byte
 * budget and statistics.
 */
#include "REZudizUruruz/ClientConnection.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Engine/Core/Debug.h"
#include "Engine/Io/System.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "REZudizUruruz/DownloadManager.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/StringManager.h"

namespace vosk::qv {

using zarn::io::BitStream;
using zarn::io::BSPosition;

namespace {
// Writing and reading use the same width, and kMaxStreamManagers equals it, so every manager that
// can be registered has a bit of its own.
constexpr uint32_t kHeaderBits = kStreamMaskBits;
}  // namespace

// The ghost and download streams are the server's ends: they refuse every section a client sends.
ClientConnection::ClientConnection() {
    if (m_sendStream.getData() == nullptr || m_receiveStream.getData() == nullptr)
        zarn::formatError("failed to create bitstream");
    m_streamManagers.reserve(kMaxStreamManagers);
    m_streamManagerStats.reserve(kMaxStreamManagers);
    m_playerActionManager = new PlayerActionManager();
    m_gameEventManager = new GameEventManager();
    m_ghostManager = new GhostManager(GhostManager::ServerSide);
    m_stringManager = new StringManager();
    m_downloadManager = new DownloadManager(DownloadManager::ServerSide);
    // The order of these calls fixes the ids: player actions 0, game events 1, ghosts 2, strings
    // 3, downloads 4. Reordering them would change the meaning of the mask bits and move the
    // 250-byte budget, entry 1 of kByteBudgets, away from the game events.
    addStreamManager(m_playerActionManager);
    addStreamManager(m_gameEventManager);
    addStreamManager(m_ghostManager);
    addStreamManager(m_stringManager);
    addStreamManager(m_downloadManager);
    // Lines about what the peer sends count against the connection's one limit.
    StreamLogLimit* limit = &m_gameEventManager->getLogLimit();
    m_playerActionManager->setLogLimit(limit);
    m_ghostManager->setLogLimit(limit);
    m_stringManager->setLogLimit(limit);
    m_downloadManager->setLogLimit(limit);
    // A first value only: GameServer::onCreatePlayerAck sets the time anew once the client
    // acknowledges its own player.
    m_connectTime = static_cast<float>(zarn::io::System::getExactTime());
    setConnectionType(CTConnecting);
}

ClientConnection::~ClientConnection() {
    // The statistics have to be written before the vector that holds them is cleared below.
    if (m_lifeLogged) outputStreamManagerStats();
    // Gives up the references taken by addStreamManager. The typed pointers, such as
    // m_ghostManager, name the same objects and own nothing. The shared log limit outlives this
    // loop, because its shared_ptr member is destroyed only after the destructor's body.
    for (IStreamManager* m : m_streamManagers) m->release();
    m_streamManagers.clear();
    if (m_sharedLogLimit) m_sharedLogLimit->removeUser();
    m_streamManagerStats.clear();
    m_packetStatusQueue.clear();
}

void ClientConnection::shareLogLimit(std::shared_ptr<StreamLogLimit> limit) {
    // Passing the limit already in use changes nothing, so the connection is counted once among
    // its users; the destructor takes back that one count.
    if (!limit || limit == m_sharedLogLimit) return;
    if (m_sharedLogLimit) m_sharedLogLimit->removeUser();
    m_sharedLogLimit = std::move(limit);
    m_sharedLogLimit->addUser();
    // The element type is spelled out because the five pointers have different types, from which
    // no common list type could be deduced. The managers get a plain pointer, which
    // m_sharedLogLimit keeps valid.
    for (StreamManagerBase* manager : std::initializer_list<StreamManagerBase*>{
             m_playerActionManager, m_gameEventManager, m_ghostManager, m_stringManager, m_downloadManager})
        if (manager != nullptr) manager->setLogLimit(m_sharedLogLimit.get());
}

void ClientConnection::setLifeLogged(bool on) {
    m_lifeLogged = on;
    if (m_gameEventManager != nullptr) m_gameEventManager->setStatsLogged(on);
}

bool ClientConnection::addStreamManager(IStreamManager* manager) {
    if (m_streamManagers.size() >= size_t(kMaxStreamManagers)) {
        zarn::formatError("Too many streamManagers");
        if (manager) manager->release();
        return false;
    }
    if (manager == nullptr) return false;
    // The size before push_back is the index that the manager is about to get. The connection id
    // may still be -1 here; setConnectionId passes the real one on later.
    manager->setStreamManagerId(static_cast<int>(m_streamManagers.size()));
    manager->setConnectionId(m_connectionId);
    m_streamManagers.push_back(manager);
    // Grows in step with the managers, so that one id indexes both vectors.
    m_streamManagerStats.emplace_back();
    return true;
}

IStreamManager* ClientConnection::getStreamManager(int index) const {
    return index >= 0 && index < getStreamManagerCount() ? m_streamManagers[size_t(index)] : nullptr;
}

void ClientConnection::setPlayer(QVPlayer* player) {
    // The player is borrowed: the connection never deletes it.
    m_player = player;
    if (m_playerActionManager) m_playerActionManager->setPlayer(player);
    if (m_ghostManager) m_ghostManager->setPlayer(player);
}

void ClientConnection::setConnectionId(int id) {
    m_connectionId = id;
    for (IStreamManager* m : m_streamManagers) m->setConnectionId(id);
}

void ClientConnection::setConnectionType(int type) {
    m_connectionType = type;
    if (type >= 0 && type < CTNumTypes) m_connectionTypeInfo = g_connectionTypes[size_t(type)];
}

void ClientConnection::newPacket(int packetSize) {
    m_sendStream.reset();  // positions, marks and error; every byte zero; write mode
    // A size beyond the stream (the default 1400) is held to the stream: the managers fill a
    // packet up to the limit, and what went past the buffer would fail the whole packet.
    uint32_t limit = packetSize > 0 ? static_cast<uint32_t>(packetSize) : 0;
    // A size of zero or less also means the whole stream. With a buffer of 1024 bytes, 1400 and 0
    // both give 1024, while 500 stays 500.
    if (limit == 0 || limit > m_sendStream.getBufferSize()) limit = m_sendStream.getBufferSize();
    if (limit != m_sendStream.getByteLimit()) m_sendStream.setByteLimit(limit);
}

bool ClientConnection::transmitMsgs() {
    // Not a failure: the waiting packet already has its record in the queue, and building over it
    // would lose its bytes.
    if (m_sendBufferFull) return true;
    PacketStatus record;
    newPacket(m_serverPacketSize);
    record.packetId = m_nextPacketId;
    record.secondPacketNumber = m_nextPacketId;
    BSPosition header;
    // The mask is known only after all managers have written, so its place is skipped now and
    // filled in at the end.
    m_sendStream.getPosition(header);
    m_sendStream.skipBits(kHeaderBits);

    uint32_t mask = 0;
    for (size_t id = 0; id < m_streamManagers.size(); ++id) {
        IStreamManager* m = m_streamManagers[id];
        const uint32_t bitsBefore = m_sendStream.getBitSize();
        const int added = m->transmit(m_sendStream, record, kByteBudgets[id]);
        // A section counts when it wrote any bits: one that fits into the partial last byte of the
        // section before it adds no whole byte, and must still be flagged to be read.
        if (added > 0 || m_sendStream.getBitSize() > bitsBefore) mask |= 1u << id;
        if (m->getError() != 0) {
            newPacket(m_serverPacketSize);
            return false;
        }
        m_streamManagerStats[id].lastPacketBytes = added;
        m_streamManagerStats[id].totalBytes += added;
    }
    record.streamMask = mask;
    // Example: sections from managers 0, 1 and 3 give the mask 1 + 2 + 8 = 11.
    fillIn(m_sendStream, header, mask, kHeaderBits);
    if (m_sendStream.hasError()) {
        m_sendStream.clearError();
        zarn::streamWarning() << "Failed to Transmit";
        newPacket(m_serverPacketSize);
        return false;
    }
    // The skipped header bits alone would make hasPacketToSend true, so the stream has to be
    // emptied.
    if (mask == 0) {
        newPacket(m_serverPacketSize);
        return true;
    }
    // Queued as soon as the packet is built, before the transport has taken it. That is why
    // packetRefused finds the record of the packet in the stream at the back.
    m_packetStatusQueue.push_back(record);
    ++m_nextPacketId;
    return true;
}

bool ClientConnection::processReceivedPacket(BitStream& stream) {
    // Cleared first, so that after a failed read the mask is 0 and processSections would visit no
    // section.
    m_receivedHeader = PacketStatus();
    const uint32_t mask = stream.readUInt(kHeaderBits);  // "Buffer underrun numBits 6" when short
    if (stream.hasError()) {
        stream.clearError();
        if (m_gameEventManager->getLogLimit().allow(m_connectionId)) zarn::streamWarning() << "Failed to read";
        return false;
    }
    m_receivedHeader.streamMask = mask;
    return true;
}

bool ClientConnection::processSections(BitStream& stream, EventHandlerRef onGameEvent, EventHandlerRef onStringEvent,
                                       int* failures) {
    // The mask comes from the last processReceivedPacket call, so `stream` must be the one read
    // there, still standing right behind its header.
    const uint32_t mask = m_receivedHeader.streamMask;
    if (mask & kServerRefusedSections) {
        if (m_gameEventManager->getLogLimit().allow(m_connectionId))
            zarn::streamWarning() << "Conn " << m_connectionId << ": a payload with a ghost or download section (mask "
                                  << mask << ") refused";
        if (failures) ++*failures;
        return false;
    }
    bool ok = true;
    // The flagged sections in order of their managers' ids, the unflagged ones not visited.
    const size_t managers = m_streamManagers.size();
    // Drops bits that no manager stands behind: with five managers the mask is cut with 31, so a
    // set bit 5 cannot index past the vector. The test against 32 avoids a shift by the full width
    // of the type, which is undefined.
    uint32_t flagged = managers < 32 ? mask & ((1u << managers) - 1) : mask;
    // Each round clears the lowest set bit, and countr_zero gives its position: a mask of 11
    // visits ids 0, 1 and 3.
    for (; flagged != 0; flagged &= flagged - 1) {
        IStreamManager* m = m_streamManagers[size_t(std::countr_zero(flagged))];
        if (!m->processReceivedPacket(stream)) {
            ok = false;
            if (failures) ++*failures;
        }
        // The events decoded before a failure are handed on all the same.
        if (m == m_gameEventManager) {
            // The event is owned here and deleted right after the call, so a handler must not keep
            // the pointer. Nor may it destroy this connection, whose members the loop goes on
            // using.
            while (GameEvent* e = m_gameEventManager->getNextRcvdEvent()) {
                if (onGameEvent) onGameEvent(m_connectionId, e);
                delete e;
            }
        } else if (m == m_stringManager) {
            while (GameEvent* e = m_stringManager->getNextRcvdEvent()) {
                if (onStringEvent) onStringEvent(m_connectionId, e);
                delete e;
            }
        }
    }
    return ok;
}

void ClientConnection::packetRefused() {
    m_sendBufferFull = false;
    newPacket(m_serverPacketSize);
    if (m_packetStatusQueue.empty()) return;
    // The refused packet is the newest, so older records may still await their reports. With 7, 8
    // and 9 queued and 9 refused, 9 is only noted here and settled once 7 and 8 are gone.
    m_refusedPackets.insert(m_packetStatusQueue.back().packetId);
    settleRefusedPackets();
}

void ClientConnection::settleRefusedPackets() {
    // erase both asks whether the front record was refused and forgets its id; the loop stops at
    // the first record that still awaits a real report.
    while (!m_packetStatusQueue.empty() && m_refusedPackets.erase(m_packetStatusQueue.front().packetId) != 0) {
        PacketStatus record = m_packetStatusQueue.front();
        m_packetStatusQueue.pop_front();
        for (size_t id = 0; id < m_streamManagers.size(); ++id) {
            // Declared inside the loop, so each manager starts from false whatever an earlier one
            // did with the variable.
            bool delivered = false;
            if (record.streamMask & (1u << id)) m_streamManagers[id]->handlePacketStatus(record, delivered);
        }
    }
}

bool ClientConnection::handlePacketStatusNotification(bool& delivered) {
    // The transport reports only on packets it took, so refused records must leave the front
    // before this report is matched.
    settleRefusedPackets();
    if (m_packetStatusQueue.empty()) {
        zarn::formatWarning("Conn %d: PacketStatusQueue empty", m_connectionId);
        return false;
    }
    PacketStatus record = m_packetStatusQueue.front();
    for (size_t id = 0; id < m_streamManagers.size(); ++id)
        if (record.streamMask & (1u << id)) m_streamManagers[id]->handlePacketStatus(record, delivered);
    if (delivered) {
        // The sample is the transport's latest ping, not a time measured for this packet: 80 ms is
        // stored as 0.08.
        m_roundTripSamples[m_sampleIndex] = static_cast<float>(m_ping) / 1000.0f;
        if (++m_sampleIndex >= kRoundTripSamples) {
            double sum = 0.0;
            int counted = 0;
            for (float sample : m_roundTripSamples)
                if (sample < kRoundTripCut) {
                    sum += sample;
                    ++counted;
                }
            // Half the new mean, half the old average. From the initial 0, a steady 80 ms gives
            // 40, 60, then 70 ms, one step per 32 delivered packets. When every sample was cut,
            // the old average stays and nothing is divided by zero.
            if (counted > 0) m_averageRoundTripTime = (sum / counted + m_averageRoundTripTime) * 0.5;
            if (!std::isfinite(m_averageRoundTripTime)) {
                // The ring stays full: the next delivered report measures again.
                m_sampleIndex = kRoundTripSamples - 1;
                zarn::streamWarning() << "infinite averageRoundtripTime";
                return false;
            }
            m_sampleIndex = 0;
            if (m_player != nullptr && m_player->getIsRemote()) {
                const double ms = m_averageRoundTripTime * 1000.0;
                // Limited before the cast, since converting a double outside the integer's range
                // is undefined. An average of 1.2 s gives 1023, and 87.5 ms is truncated to 87.
                const uint32_t ping = ms >= double(kMaxPing) ? kMaxPing : ms > 0.0 ? static_cast<uint32_t>(ms) : 0;
                m_player->setPing(ping);
            }
        }
    }
    m_packetStatusQueue.pop_front();
    // Removing this record may have brought refused ones to the front.
    settleRefusedPackets();
    return true;
}

void ClientConnection::resetStreamManagerStats() {
    for (StreamManagerStats& s : m_streamManagerStats) s.reset();
}

void ClientConnection::outputStreamManagerStats() const {
    // Wider than the 32-bit totals it adds up, so the sum of all managers fits.
    int64_t sum = 0;
    for (const StreamManagerStats& s : m_streamManagerStats) sum += s.totalBytes;
    for (size_t i = 0; i < m_streamManagerStats.size(); ++i) {
        // Example: totals of 300 and 100 bytes give 75% and 25%.
        const double share = sum > 0 ? double(m_streamManagerStats[i].totalBytes) * 100.0 / double(sum) : 0.0;
        zarn::streamWarning() << "StreamManager " << i << " wrote " << share << "%";
    }
}

}  // namespace vosk::qv

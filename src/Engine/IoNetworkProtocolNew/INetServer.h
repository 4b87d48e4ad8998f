#pragma once
// The transport server as the game server sees it.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/ProtocolIds.h"

namespace vosk::zarn {
class Clock;
class PeerLineBudget;
}  // namespace vosk::zarn

namespace vosk::zarn::io {

class BitStream;
struct ConnectionStatus;

class INetServer : public vosk::zarn::IBase {
public:
    virtual PResult init(const std::string& address, uint32_t port, bool flag) = 0;
    virtual void shutDown() = 0;
    virtual PResult bufferPacket(int id, const unsigned char* bytes, uint32_t length, uint32_t flags) = 0;
    virtual PResult bufferPacket(int id, BitStream* stream, uint32_t flags) = 0;
    virtual PResult send() = 0;
    virtual PResult send(int id) = 0;
    // `buffer` must hold 1472 bytes.
    virtual PResult receive(int& id, unsigned char* buffer, uint32_t& length) = 0;
    // receive() without the copy where the transport keeps the block: `block` points at its
    // `length` bytes until the transport next reads the socket. A transport that keeps none
    // receives into `spare` (1472 bytes) and points there.
    virtual PResult receiveInPlace(int& id, const unsigned char*& block, uint32_t& length, unsigned char* spare) {
        block = spare;
        return receive(id, spare, length);
    }
    virtual PResult update(int& id) = 0;
    // The game server's frame entry: waits up to `seconds` for a datagram, updates the connections
    // and takes in what has come. A transport without a wait of its own only updates.
    virtual void tick(float) {
        int id = -1;
        update(id);
    }
    // The same within the dedicated pause between frames, where what comes may be gathered for a
    // moment (one wake for several datagrams) but is answered within the pause; game data may be
    // left for the frame's read.
    virtual void pauseTick(float seconds) { tick(seconds); }
    // The clock the transport's time follows, set before init (the game's own); the name its
    // server-info replies carry. A transport without them ignores them.
    virtual void setClock(const vosk::zarn::Clock&) {}
    virtual void setName(const std::string&) {}
    // The budget its lines about peers share with the others' (it reads the transport's clock,
    // the game's); without one they keep their own limits only.
    virtual void setPeerLines(vosk::zarn::PeerLineBudget*) {}
    virtual void setConnectionTimeOut(uint32_t ms) = 0;
    virtual uint32_t getConnectionTimeOut() const = 0;
    virtual void setVersion(uint32_t version) = 0;
    virtual uint32_t getVersion() const = 0;
    virtual bool setPassword(const std::string& text) = 0;
    virtual bool setReconnectPassword(const std::string& text, uint32_t slots) = 0;
    virtual bool setReservedPassword(const std::string& text, uint32_t slots) = 0;
    virtual const std::string& getPassword() const = 0;
    virtual void setMaxNumberOfConnections(uint32_t count) = 0;
    virtual uint32_t getMaxNumberOfConnections() const = 0;
    virtual bool addAddressToBanList(const std::string& text) = 0;
    virtual bool removeAddressFromBanList(const std::string& text) = 0;
    virtual void clearBanList() = 0;
    virtual bool getBanList(std::list<std::string>& out) = 0;
    virtual void setBanTime(float seconds) = 0;
    virtual float getBanTime() const = 0;
    virtual bool getPacketDeliveryStatus(int id, bool& delivered) = 0;
    virtual PResult closeConnection(int id, uint32_t reason) = 0;
    virtual uint32_t getNumberOfConnections() const = 0;
    virtual uint32_t getTime() const = 0;
    virtual uint32_t getMaxPacketSize() const = 0;
    virtual float getPacketDropRatio() const = 0;
    virtual void setPacketDropRatio(float ratio) = 0;
    virtual void setStatsGatheringEnabled(int id, bool on) = 0;
    virtual bool getStatsGatheringEnabled(int id) const = 0;
    virtual bool getConnectionStatus(int id, ConnectionStatus& status) = 0;
    virtual bool getPing(int id, int& ms) = 0;
    virtual bool getConnectionIp(int id, std::string& out) = 0;
    virtual uint32_t getChallengeIp(int id) = 0;
    virtual std::string getServerAddress() = 0;
    // The UDP port the socket holds (the system's pick for port 0), 0 without one.
    virtual uint16_t getLocalPort() const { return 0; }
    // The game tells the transport that the connection's client answered its first message (the
    // challenge): such connections make their address a group of real players, whose provers may
    // take more of the free slots. A transport without slot rules ignores it. Connections are
    // reported (PRNewConnection) only once their peer proved it reads what it is sent.
    virtual void markJoined(int) {}

protected:
    ~INetServer() = default;
};

}  // namespace vosk::zarn::io

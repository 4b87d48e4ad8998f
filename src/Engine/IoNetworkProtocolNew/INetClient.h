/*
 * Declares the abstract calls through which a game opens one connection to a server, queues and
 * sends blocks, and takes in received ones. The order is init, then connect, then bufferPacket and
 * send for writing, update and receive for reading, and shutDown at the end. Outcomes come back as
 * PResult, while lengths, ping and status are filled in through reference parameters.
 */
#pragma once
// The transport client as a game client sees it.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/IoNetworkProtocolNew/PResult.h"
#include "Engine/IoNetworkProtocolNew/ProtocolIds.h"

namespace vosk::zarn::io {

class BitStream;
struct ConnectionStatus;

class INetClient : public vosk::zarn::IBase {
public:
    virtual PResult init(bool useReceiveThread) = 0;
    // When `blocking` is false, the caller repeats the call for as long as it returns
    // PRConnecting.
    virtual PResult connect(const std::string& address, uint32_t port, bool blocking, const std::string& password,
                            uint32_t timeOut, const std::string& reconnectPassword) = 0;
    virtual void shutDown() = 0;
    virtual PResult closeConnection(uint32_t reason) = 0;
    virtual PResult bufferPacket(const unsigned char* bytes, uint32_t length, uint32_t flags) = 0;
    virtual PResult bufferPacket(BitStream* stream, uint32_t flags) = 0;
    virtual PResult send() = 0;
    virtual bool getPacketDeliveryStatus(bool& delivered) = 0;
    // `buffer` must hold 1472 bytes.
    virtual PResult receive(unsigned char* buffer, uint32_t& length) = 0;
    virtual PResult receive(BitStream* stream) = 0;
    virtual PResult update() = 0;
    virtual void setConnectionTimeOut(uint32_t ms) = 0;
    virtual uint32_t getConnectionTimeOut() const = 0;
    virtual void setVersion(uint32_t version) = 0;
    virtual uint32_t getVersion() const = 0;
    virtual uint32_t getTime() const = 0;
    virtual uint32_t getMaxPacketSize() const = 0;
    virtual float getPacketDropRatio() const = 0;
    virtual void setPacketDropRatio(float ratio) = 0;
    virtual void setStatsGatheringEnabled(bool on) = 0;
    virtual bool getStatsGatheringEnabled() const = 0;
    virtual bool getIsConnected() const = 0;
    virtual bool getPing(int& ms) = 0;
    virtual bool getConnectionStatus(ConnectionStatus& status) = 0;

protected:
    // Protected and not virtual, so that code holding only this interface cannot delete the object
    // through it.
    ~INetClient() = default;
};

}  // namespace vosk::zarn::io

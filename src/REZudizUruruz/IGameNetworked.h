#pragma once
// What the server game and the client game share beside the game interface: the transport's
// values, and what a client has confirmed of the objects created on it and of a map reset. The
// bodies answer neutral values, for a game without a transport.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv {

class InfoBuffer;

inline constexpr uint32_t IID_IGameNetworked = 120003;

class IGameNetworked : public vosk::zarn::IBase {
public:
    virtual void setConnectionType(ConnectionType) {}
    virtual ConnectionType getConnectionType() { return CTLanT1; }
    virtual float getPacketDropRatio() { return 0.0f; }
    virtual void setPacketDropRatio(float) {}
    // The transport's time; 0 without one.
    virtual uint32_t getTime() { return 0; }
    virtual bool simulationActive() { return false; }
    // Stops the transport and hosting.
    virtual int disconnect(int) { return 0; }
    virtual std::string getStateString() { return std::string(); }
    // The game's info lines; null for a game without them.
    virtual InfoBuffer* getInfoBuffer() { return nullptr; }
    // The client of the connection has created the object: its state may be replicated to it.
    virtual void confirmGhost(int /*connectionId*/, uint16_t /*networkId*/) {}
    // The client of the connection has taken the map reset.
    virtual void confirmReset(int /*connectionId*/) {}
    // The local player forgives or punishes its last team killer.
    virtual void TKForgive() {}
    virtual void TKPunish() {}

protected:
    ~IGameNetworked() = default;
};

// The global game's networked interface, or null when there is no game or it has none.
IGameNetworked* getGameNetworked();

}  // namespace vosk::qv

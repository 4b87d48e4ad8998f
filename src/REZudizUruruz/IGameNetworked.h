#pragma once
// What the server game and the client game share beside the game interface: the transport's
// values, a player's own requests (suicide, team, polls, the verdict on a team kill), and what a
// client has confirmed of the objects created on it and of a map reset. The bodies answer neutral
// values, for a game without a transport. Declared in the order of the interface's table.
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
    // The player of the id (the client: its own player) dies at its own request.
    virtual void suicide(int /*playerId*/) {}
    // The local player asks for the team.
    virtual void setTeam(int /*team*/) {}
    // The client of the connection has created the object: its state may be replicated to it.
    virtual void confirmGhost(int /*connectionId*/, uint16_t /*networkId*/) {}
    // The client of the connection has taken the map reset.
    virtual void confirmReset(int /*connectionId*/) {}
    // The local player's votes: for a map of the list, to kick a player or a player of its own
    // team; false when the vote was not cast.
    virtual bool voteMap(int /*mapIndex*/) { return false; }
    virtual bool voteKickPlayer(int /*playerId*/) { return false; }
    virtual bool voteKickPlayer(const std::string& /*name*/) { return false; }
    virtual bool voteKickTeamPlayer(int /*playerId*/) { return false; }
    virtual bool voteKickTeamPlayer(const std::string& /*name*/) { return false; }
    // The local player forgives or punishes its last team killer.
    virtual void TKForgive() {}
    virtual void TKPunish() {}

protected:
    ~IGameNetworked() = default;
};

// The global game's networked interface, or null when there is no game or it has none.
IGameNetworked* getGameNetworked();

}  // namespace vosk::qv

#pragma once
// What the server game and the client game share beside the game interface: the transport's
// values, a player's own requests (suicide, team, polls, the verdict on a team kill), and what a
// client has confirmed of the objects created on it and of a map reset. Both games implement every
// operation. Declared in the order of the interface's table.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv {

class InfoBuffer;

inline constexpr uint32_t IID_IGameNetworked = 120003;

class IGameNetworked : public vosk::zarn::IBase {
public:
    virtual void setConnectionType(ConnectionType) = 0;
    virtual ConnectionType getConnectionType() = 0;
    virtual float getPacketDropRatio() = 0;
    virtual void setPacketDropRatio(float) = 0;
    // The transport's time; 0 without one.
    virtual uint32_t getTime() = 0;
    virtual bool simulationActive() = 0;
    // Stops the transport and hosting.
    virtual int disconnect(int) = 0;
    virtual std::string getStateString() = 0;
    // The game's info lines; null for a game without them.
    virtual InfoBuffer* getInfoBuffer() = 0;
    // The player of the id (the client: its own player) dies at its own request.
    virtual void suicide(int playerId) = 0;
    // The local player asks for the team.
    virtual void setTeam(int team) = 0;
    // The client of the connection has created the object: its state may be replicated to it.
    virtual void confirmGhost(int connectionId, uint16_t networkId) = 0;
    // The client of the connection has taken the map reset.
    virtual void confirmReset(int connectionId) = 0;
    // The local player's votes: for a map of the list, to kick a player or a player of its own
    // team; false when the vote was not cast.
    virtual bool voteMap(int mapIndex) = 0;
    virtual bool voteKickPlayer(int playerId) = 0;
    virtual bool voteKickPlayer(const std::string& name) = 0;
    virtual bool voteKickTeamPlayer(int playerId) = 0;
    virtual bool voteKickTeamPlayer(const std::string& name) = 0;
    // The local player forgives or punishes its last team killer.
    virtual void TKForgive() = 0;
    virtual void TKPunish() = 0;

protected:
    ~IGameNetworked() = default;
};

// The global game's networked interface, or null when there is no game or it has none.
IGameNetworked* getGameNetworked();

}  // namespace vosk::qv

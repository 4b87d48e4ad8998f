#pragma once
// The game server as the player records reach it: a leaving player is taken out of the game, and a
// player's statistics script records the campaign's score and mission. The game server's face
// (REZudizUruruz/IGameServer.h) extends it, so the records find it under the game's IID_IGameServer
// without seeing the rest of the server.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/IWorldGame.h"

namespace vosk::qv {

class QVPlayer;

class IPlayerRecordsServer {
public:
    virtual int getCampaignScores() = 0;
    virtual uint32_t getMissionNr() = 0;
    // Takes the player out of the game and releases it; false for null.
    virtual bool destroyPlayer(QVPlayer* player) = 0;

protected:
    ~IPlayerRecordsServer() = default;
};

// The game's server as the records reach it; null without a game or when the game serves no
// clients.
inline IPlayerRecordsServer* playerRecordsServerOf(const zarn::IBase* game) {
    return game != nullptr ? dynamic_cast<IPlayerRecordsServer*>(game->queryInterface(IID_IGameServer)) : nullptr;
}

}  // namespace vosk::qv

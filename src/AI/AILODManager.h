#pragma once
// The AI's level-of-detail bookkeeping of players: what the game server tells it when a player
// leaves. No instance exists until the AI creates one, and callers then skip it.
namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv::ai {

class AILODManager {
public:
    // Forgets the player.
    virtual void removePlayer(zarn::world::IPlayer* player) = 0;

    // The one manager; null when the AI did not create it.
    inline static AILODManager* instance = nullptr;

protected:
    ~AILODManager() = default;
};

}  // namespace vosk::qv::ai

#pragma once
// The AI's level-of-detail bookkeeping of players and bots: how far the level-of-detail rings
// reach, and what the game server tells it when a player leaves. No instance exists until the AI
// creates one, and callers then skip it.
namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv::ai {

class AILODManager {
public:
    virtual ~AILODManager() = default;

    // Forgets the player.
    virtual void removePlayer(zarn::world::IPlayer* player) = 0;
    // The distance of the innermost ring, and the farthest it may reach.
    virtual float getBasicLODDistance() const = 0;
    virtual float getMaxLODDistance() const = 0;
    virtual void setBasicLODDistance(float distance) = 0;
    // Once per AI frame: the level of detail of the players, then of the bots.
    virtual void updatePlayers() {}
    virtual void updateBots() {}
    // Forgets every player and bot; true.
    virtual bool reset() = 0;

    static AILODManager* getInstance() { return m_instance; }
    // The one manager; null when the AI did not create it.
    inline static AILODManager* m_instance = nullptr;
};

}  // namespace vosk::qv::ai

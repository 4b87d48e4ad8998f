#pragma once
// The AI's level of detail: for each connected human player where it is and how far its attention
// reaches, and for each bot the level it is served at, from its distance to the nearest such
// player. Each AI frame brings at most three players and four bots up to date. No instance exists
// until a script creates one, and callers then skip it.
#include <map>
#include <memory>
#include <set>

#include "AI/IAILODManager.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class AIPlayer;
class Bot;

// One tracked human player. Each record, copies included, has its own view of the game player.
class PlayerLODStats {
public:
    PlayerLODStats() = default;
    explicit PlayerLODStats(AIPlayer* player);
    PlayerLODStats(const PlayerLODStats& other);
    PlayerLODStats& operator=(const PlayerLODStats& other);
    ~PlayerLODStats();

    // Where the player is now, and its reach: (basic + speed factor × speed) × its field-of-view
    // modifier.
    void update(float basicLODDistance, float speedFactor);
    const zarn::Vec3& getPosition() const { return m_position; }
    float getLODDistance() const { return m_lodDistance; }
    AIPlayer* getPlayer() const { return m_player.get(); }

private:
    zarn::Vec3 m_position{0.0f, 0.0f, 0.0f};
    std::unique_ptr<AIPlayer> m_player;
    float m_lodDistance = 0.0f;
};

class AILODManager : public IAILODManager {
public:
    // Tracks every player at once; the first manager made is the instance.
    AILODManager(float basicLODDistance, float speedFactor);
    ~AILODManager() override;
    AILODManager(const AILODManager&) = delete;
    AILODManager& operator=(const AILODManager&) = delete;

    // A step of the player pass, then every record forgotten and the level of detail enabled. True.
    virtual bool reset();
    // Forgets the player at once; null is ignored.
    void removePlayer(zarn::world::IPlayer* player) override;

    bool lodEnable(bool on) { return m_enabled = on; }
    bool lodEnable() const { return m_enabled; }
    void setBasicLODDistance(float distance) { m_basicLODDistance = distance; }
    float getBasicLODDistance() const { return m_basicLODDistance; }
    // The basic distance the manager was made with.
    float getOriginalLODDistance() const { return m_startingLODDistance; }
    float getSpeedFactor() const { return m_speedFactor; }

    // One step of the pass over the game's players: at most three tracked.
    void updatePlayers();
    void updateAllPlayers();
    // Tracks a connected human player: true; false for a bot or a player not connected.
    bool updatePlayer(zarn::world::IPlayer* player);
    // Forgets the players not met in the pass.
    void updatePlayerMap();
    // One step of the pass over the bots: at most four levels set.
    void updateBots();
    // Sets the bot's level from its distance to the nearest tracked player; false, leaving it
    // light, for a dead bot or one without equipment.
    bool updateBot(Bot* bot);

    const std::map<int, PlayerLODStats>& getPlayerStats() const { return m_playerStats; }
    const std::set<int>& getSeenPlayers() const { return m_seenPlayers; }
    int getNextPlayerId() const { return m_nextPlayerId; }
    unsigned int getNextBotIndex() const { return m_nextBotIndex; }

    // The one manager (the interface's instance); null when the AI did not create it.
    static AILODManager* getInstance() { return static_cast<AILODManager*>(m_instance); }

private:
    std::map<int, PlayerLODStats> m_playerStats;
    std::set<int> m_seenPlayers;
    float m_basicLODDistance;
    float m_startingLODDistance;
    float m_speedFactor;
    bool m_enabled = true;
    int m_nextPlayerId = -1;
    unsigned int m_nextBotIndex = 0;
};

}  // namespace vosk::qv::ai

#pragma once
// The game's record of a player as the engine's libraries read and count it: the team, whether the
// soldier lives, the score-board values, the default camera and the statistics that the armour
// and the score manager add to. The game layer's player record implements it.
#include <cstdint>

#include "Engine/WorldObject/IPlayer.h"

namespace vosk::zarn::world {

class IObject;

// A player class with this face answers IPlayer::getGamePlayer with itself.
class IGamePlayer {
public:
    virtual int getTeam() const = 0;
    virtual bool getIsAlive() const = 0;
    virtual int getScore() const = 0;
    virtual int getKills() const = 0;
    virtual int getDeaths() const = 0;
    // Seconds since the player joined.
    virtual double getTimeConnected() const = 0;
    virtual IObject* getDefaultCamera() const = 0;

    // Each adds one to the round's count and to the total over the rounds.
    virtual void addDeath() = 0;
    virtual void addKill() = 0;
    virtual void addCapture() = 0;
    virtual void addTK() = 0;
    virtual void addAttack() = 0;
    virtual void addDefence() = 0;
    virtual void addScore(int amount) = 0;
    // One more vehicle of the template id destroyed by the player.
    virtual void addVehicleDestroyed(uint32_t templateId) = 0;

protected:
    ~IGamePlayer() = default;
};

// The game's record of the player, or null (no player, or one the game did not make).
inline IGamePlayer* gamePlayerOf(IPlayer* player) { return player != nullptr ? player->getGamePlayer() : nullptr; }

}  // namespace vosk::zarn::world

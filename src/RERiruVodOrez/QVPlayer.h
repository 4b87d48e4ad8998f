#pragma once
// The player record and the global game object: what the network manager and the player
// manager need so far.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPlayer.h"
#include "RERiruVodOrez/IGame.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv {

class ActionBuffer;

// A player slot; answers IID_INetworkable with its networkable component.
class QVPlayer : public vosk::zarn::IBase {
public:
    virtual int getId() const = 0;
    // What the clients are told of a player when it is created (its name and bot flag are those of
    // the engine player it also is); a record that does not keep a value gives 0 or null.
    virtual uint16_t getNetworkId() const { return 0; }  // the player's own network id
    virtual int getSpawnGroup() const { return mSpawnGroup; }
    virtual void setSpawnGroup(int group) { mSpawnGroup = group; }
    // The template the player spawns as.
    virtual void setSpawnTemplateName(const std::string& name) { mSpawnTemplateName = name; }
    const std::string& getSpawnTemplateName() const { return mSpawnTemplateName; }
    virtual zarn::world::IObject* getDefaultCamera() const { return nullptr; }
    // The soldier.
    virtual zarn::world::IObject* getDefaultVehicle() const { return nullptr; }
    // The queue of actions that the simulation takes the player's input from; null for a player
    // without one.
    virtual ActionBuffer* getActionBuffer() { return nullptr; }

    // The score-board values that the player manager reads: the side (1 or 2), the score, the
    // kills, the deaths and the seconds connected.
    int getTeam() const { return mTeam; }
    virtual void setTeam(int team) { mTeam = team; }
    int getScore() const { return mScore; }
    int getKills() const { return mKills; }
    int getDeaths() const { return mDeaths; }
    double getTimeConnected() const { return mTimeConnected; }
    // Whether the player's soldier lives.
    virtual bool getIsAlive() const { return mIsAlive; }
    virtual void setIsAlive(bool alive) { mIsAlive = alive; }
    // Set when the player's input was applied in this simulation step: its vehicle's physics and
    // collision then run in the same step, and the collision pass clears it.
    virtual void setHasSimulatedFrame(bool on) { mHasSimulatedFrame = on; }
    virtual bool getHasSimulatedFrame() const { return mHasSimulatedFrame; }

protected:
    ~QVPlayer() = default;

    int mTeam = 0;
    int mSpawnGroup = 0;
    std::string mSpawnTemplateName;
    int mScore = 0;
    int mKills = 0;
    int mDeaths = 0;
    double mTimeConnected = 0.0;
    bool mIsAlive = false;
    bool mHasSimulatedFrame = false;
};

// The game's record of a player slot: the same object seen as the record, or null when the
// player is no game record.
inline QVPlayer* getQVPlayer(vosk::zarn::world::IPlayer* player) { return dynamic_cast<QVPlayer*>(player); }

}  // namespace vosk::qv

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
    // The round's statistics and their totals over the rounds; an add raises both.
    void setDeaths(int n) { mDeaths = n; }
    void addDeath() { ++mDeaths, ++m_totDeaths; }
    void setKills(int n) { mKills = n; }
    void addKill() { ++mKills, ++m_totKills; }
    void setCaptures(int n) { m_captures = n; }
    int getCaptures() const { return m_captures; }
    void addCapture() { ++m_captures, ++m_totCaptures; }
    void setTKs(int n) { m_TKs = n; }
    int getTKs() const { return m_TKs; }
    void addTK() { ++m_TKs, ++m_totTKs; }
    void setAttacks(int n) { m_attacks = n; }
    int getAttacks() const { return m_attacks; }
    void addAttack() { ++m_attacks, ++m_totAttacks; }
    void setDefences(int n) { m_defences = n; }
    int getDefences() const { return m_defences; }
    void addDefence() { ++m_defences, ++m_totDefences; }
    void setScore(int n) { mScore = n; }
    void addScore(int amount) { mScore += amount, m_totScore += amount; }
    void setTotDeaths(int n) { m_totDeaths = n; }
    int getTotDeaths() const { return m_totDeaths; }
    void setTotKills(int n) { m_totKills = n; }
    int getTotKills() const { return m_totKills; }
    void setTotCaptures(int n) { m_totCaptures = n; }
    int getTotCaptures() const { return m_totCaptures; }
    void setTotTKs(int n) { m_totTKs = n; }
    int getTotTKs() const { return m_totTKs; }
    void setTotAttacks(int n) { m_totAttacks = n; }
    int getTotAttacks() const { return m_totAttacks; }
    void setTotDefences(int n) { m_totDefences = n; }
    int getTotDefences() const { return m_totDefences; }
    void setTotScore(int n) { m_totScore = n; }
    int getTotScore() const { return m_totScore; }
    // The seven round counters to 0 (a record also empties its round maps); the totals stay.
    virtual void resetStats() { mDeaths = mKills = m_captures = m_defences = m_attacks = m_TKs = mScore = 0; }
    // Seconds until the player may spawn again.
    void setTimeToSpawn(float t) { m_timeToSpawn = t; }
    float getTimeToSpawn() const { return m_timeToSpawn; }
    bool getIsConnected() const { return m_isConnected; }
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
    int32_t m_captures = 0, m_defences = 0, m_attacks = 0, m_TKs = 0;
    float m_timeToSpawn = -1.0f;
    bool m_isConnected = false;
    int32_t m_totDeaths = 0, m_totKills = 0, m_totCaptures = 0, m_totDefences = 0, m_totAttacks = 0, m_totTKs = 0,
            m_totScore = 0;
    bool mHasSimulatedFrame = false;
};

// The game's record of a player slot: the same object seen as the record, or null when the
// player is no game record.
inline QVPlayer* getQVPlayer(vosk::zarn::world::IPlayer* player) { return dynamic_cast<QVPlayer*>(player); }

}  // namespace vosk::qv

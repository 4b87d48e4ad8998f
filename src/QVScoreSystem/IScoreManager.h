#pragma once
// The score manager: the points of the score events, the teams' scores and the round's winner.
#include <cstdint>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/GameStatus.h"

namespace vosk::zarn::world {

class IGamePlayer;

inline constexpr uint32_t IID_IScoreManager = 50360;
inline constexpr uint32_t CID_ScoreManager = 50361;

// One team's scores: the round's counters, their totals over the rounds, the tickets and the rounds
// won. A reset clears the round's counters and the tickets and keeps the totals and the wins.
struct TeamScore {
    int32_t deaths = 0, kills = 0, captures = 0, defences = 0, attacks = 0, TKs = 0, score = 0;
    int32_t totalDeaths = 0, totalKills = 0, totalCaptures = 0, totalDefences = 0, totalAttacks = 0, totalTKs = 0,
            totalScore = 0;
    int32_t tickets = 0;
    int32_t wins = 0;

    // A negative count is stored as 0.
    void setTickets(int n) { tickets = n < 0 ? 0 : n; }
    // Never below 0 (nor beyond the largest count when n is negative).
    void subTicket(int n) {
        const int64_t left = int64_t(tickets) - n;
        tickets = left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : int32_t(left);
    }
};

class IScoreManager : public IBase {
public:
    // Books one score event for the player and its team; ignored for a player without a side, outside
    // the round and for unknown kinds.
    virtual void scoreEvent(IGamePlayer* player, ScoreMsg msg) = 0;
    // Team 1 or 2; any other number is reported and gives null.
    virtual TeamScore* getTeamScore(unsigned team) = 0;
    // The points of each kind of event.
    virtual void setDeath(int points) = 0;
    virtual int getDeath() const = 0;
    virtual void setKill(int points) = 0;
    virtual int getKill() const = 0;
    virtual void setCapture(int points) = 0;
    virtual int getCapture() const = 0;
    virtual void setTK(int points) = 0;
    virtual int getTK() const = 0;
    virtual void setAttack(int points) = 0;
    virtual int getAttack() const = 0;
    virtual void setDefence(int points) = 0;
    virtual int getDefence() const = 0;
    // The round's winner (0 none or a draw, 1, 2) and how it was won (0 draw, 1 to 3 by margin, 4
    // after a reset).
    virtual void setWinner(uint8_t team) = 0;
    virtual uint8_t getWinner() const = 0;
    virtual void setVictoryType(uint8_t type) = 0;
    virtual uint8_t getVictoryType() const = 0;
    // The start of a round.
    virtual void reset() = 0;

protected:
    ~IScoreManager() = default;
};

// The score manager of the world; null until start-up makes it.
inline IScoreManager* scoreManager = nullptr;

// Releases the score manager there is and makes one of the class; null when the class is unknown.
inline void setScoreManager(uint32_t classId) { replaceManager(scoreManager, classId, IID_IScoreManager); }

}  // namespace vosk::zarn::world

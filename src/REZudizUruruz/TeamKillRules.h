#pragma once
// The team-kill rules of the game server: the spawn delay penalty, the team-kill limit, banning on
// a team-kill kick and punish mode, applied to the team-kill counts of the players involved.
namespace vosk::qv {

// A player's team-kill counts.
struct TeamKillRecord {
    // Who last killed this player as a team mate, plus kCountedMark; -1 for nobody.
    int tkPlayerId = -1;
    int punishTaken = 0;  // team kills counted against this player
    int pending = 0;      // team kills still waiting for their spawn penalty
};

class TeamKillRules {
public:
    static constexpr int kCountedMark = 256;
    enum class Action { None, Kill, Kick };

    void setSpawnDelayPenaltyForTK(float v) { mSpawnDelayPenalty = v; }
    float getSpawnDelayPenaltyForTK() const { return mSpawnDelayPenalty; }
    // A value below 0 is stored as 0, which switches the limit off.
    void setNrOfTKToKick(float v) { mNrOfTKToKick = v < 0 ? 0.0f : v; }
    float getNrOfTKToKick() const { return mNrOfTKToKick; }
    void setBanPlayerOnTKKick(bool v) { mBanPlayerOnTKKick = v; }
    bool getBanPlayerOnTKKick() const { return mBanPlayerOnTKKick; }
    void setTKPunishMode(bool v) { mTKPunishMode = v; }
    bool getTKPunishMode() const { return mTKPunishMode; }

    // The limit is on and the player's counted team kills have reached it.
    bool limitReached(const TeamKillRecord& player) const;

    // A human killed a human of his own team. In the normal mode the kill counts at once and the
    // killer is to be killed when he reaches the limit; in punish mode only the victim's record
    // is set, and the kill counts when the victim punishes.
    Action teamKill(int killerId, TeamKillRecord& killer, TeamKillRecord& victim) const;
    // The victim forgives (normal mode only). `killer` is the record of the player the victim's
    // record names, or null when that player is gone.
    void forgive(TeamKillRecord& victim, TeamKillRecord* killer) const;
    // The victim punishes (punish mode only): Kick when the killer reaches the limit.
    Action punish(TeamKillRecord& victim, TeamKillRecord* killer) const;
    // A player asks to spawn: false (he is to be kicked) when he has reached the limit.
    bool maySpawn(const TeamKillRecord& player) const { return !limitReached(player); }
    // A player leaves or is kicked: true when his address is to be banned.
    bool banOnRemoval(const TeamKillRecord& player) const { return mBanPlayerOnTKKick && limitReached(player); }
    // A player died in a game with spawn waves: the time added to his wait for the next spawn;
    // his pending team kills are then settled.
    float spawnPenalty(TeamKillRecord& player, float timeToNextWave, float spawnWaveTime) const;

    // The player id a victim's record names, or -1.
    static int killerOf(const TeamKillRecord& victim);

private:
    float mSpawnDelayPenalty = 1.0f;
    float mNrOfTKToKick = 5.0f;
    bool mBanPlayerOnTKKick = false;
    bool mTKPunishMode = false;
};

}  // namespace vosk::qv

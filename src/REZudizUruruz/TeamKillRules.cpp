/*
 * Keeps the team-kill counts of killer and victim and returns the action the caller must carry
 * out. teamKill marks the victim's record with the killer's id; forgive in the normal mode, or
 * punish in punish mode, later uses that mark and clears it, so each kill is settled once.
 */
#include "REZudizUruruz/TeamKillRules.h"

#include <cmath>

namespace vosk::qv {

bool TeamKillRules::limitReached(const TeamKillRecord& player) const {
    return mNrOfTKToKick != 0.0f && static_cast<float>(player.punishTaken) >= mNrOfTKToKick;
}

int TeamKillRules::killerOf(const TeamKillRecord& victim) {
    if (victim.tkPlayerId < 0) return -1;
    // Killer 7 is stored as 263 and comes back as 7; ids must stay below 256 for this to work.
    return victim.tkPlayerId >= kCountedMark ? victim.tkPlayerId - kCountedMark : victim.tkPlayerId;
}

TeamKillRules::Action TeamKillRules::teamKill(int killerId, TeamKillRecord& killer, TeamKillRecord& victim) const {
    victim.tkPlayerId = killerId + kCountedMark;
    if (mTKPunishMode) return Action::None;
    ++killer.punishTaken;
    ++killer.pending;
    return limitReached(killer) ? Action::Kill : Action::None;
}

void TeamKillRules::forgive(TeamKillRecord& victim, TeamKillRecord* killer) const {
    if (mTKPunishMode || victim.tkPlayerId < 0) return;
    if (killer) {
        if (killer->punishTaken > 0) --killer->punishTaken;
        if (victim.tkPlayerId >= kCountedMark && killer->pending > 0) --killer->pending;
    }
    victim.tkPlayerId = -1;
}

TeamKillRules::Action TeamKillRules::punish(TeamKillRecord& victim, TeamKillRecord* killer) const {
    if (!mTKPunishMode || victim.tkPlayerId < 0) return Action::None;
    victim.tkPlayerId = -1;
    if (killer == nullptr) return Action::None;
    ++killer->punishTaken;
    ++killer->pending;
    return limitReached(*killer) ? Action::Kick : Action::None;
}

float TeamKillRules::spawnPenalty(TeamKillRecord& player, float timeToNextWave, float spawnWaveTime) const {
    // Part waves round up: 3 pending kills at 0.5 make 2 waves, so with times 10 and 20 the
    // penalty is 60.
    float waves = std::ceil(static_cast<float>(player.pending) * mSpawnDelayPenalty);
    player.pending = 0;
    return waves * (timeToNextWave + spawnWaveTime);
}

}  // namespace vosk::qv

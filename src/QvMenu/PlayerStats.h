#pragma once
// The menu's record of one player's campaign statistics, as the PlayerStats lines of the
// statistics scripts fill it: the last battle's counters and per-template counts, its victory
// type and winner, then the campaign's places and running totals.
#include <cstdint>
#include <map>
#include <string>

namespace vosk::qv {

struct PlayerStats {
    // Template name to count.
    using CountMap = std::map<std::string, uint16_t>;

    // Adds the name with the count taken modulo 65536, unless the map has the name already: the
    // first count stays.
    static void addCount(CountMap& map, const std::string& name, int count) {
        map.emplace(name, static_cast<uint16_t>(count));
    }

    // The battle's values as a load starts from them; the places and totals stay.
    void clearBattle() {
        deaths = kills = captures = defences = attacks = teamKills = score = 0;
        vehicleDestroyed.clear();
        bulletsFired.clear();
        bulletsGivingDamage.clear();
        victoryType = winner = -1;
    }

    int32_t deaths = 0;
    int32_t kills = 0;
    int32_t captures = 0;
    int32_t defences = 0;
    int32_t attacks = 0;
    int32_t teamKills = 0;
    int32_t score = 0;
    CountMap vehicleDestroyed;
    CountMap bulletsFired;
    CountMap bulletsGivingDamage;
    int32_t victoryType = -1;
    int32_t winner = -1;
    int32_t firstPlace = 0;
    int32_t secondPlace = 0;
    int32_t thirdPlace = 0;
    int32_t totDeaths = 0;
    int32_t totKills = 0;
    int32_t totCaptures = 0;
    int32_t totDefences = 0;
    int32_t totAttacks = 0;
    int32_t totTeamKills = 0;
    int32_t totScore = 0;
    CountMap totVehicleDestroyed;
    CountMap totBulletsFired;
    CountMap totBulletsGivingDamage;
};

}  // namespace vosk::qv

#pragma once
// What the debriefing and the campaign's round end ask of the running game, which lies above the
// menu: a player's statistics (the round's, or the campaign's totals) and, from the game server,
// the campaign's score, progress and end and its save. The game layer installs its view at
// start-up; without one there is no game to ask.
#include <cstdint>
#include <map>
#include <string>

namespace vosk::zarn::world {
class IPlayer;
}

namespace vosk::qv::menu {

// A player's record as the debriefing lists read it.
struct PlayerStatistics {
    // Template id to count.
    using CountMap = std::map<uint32_t, uint16_t>;
    std::string name;
    int team = 0;
    int score = 0;
    int kills = 0;
    int deaths = 0;
    int ping = 0;
    CountMap bulletsFired;
    CountMap bulletsGivingDamage;
    CountMap vehicleDestroyed;
};

class CampaignGame {
public:
    // The player's statistics of the running round, or (totals) his campaign totals with the
    // score, kills and deaths of the campaign; false for a player the game keeps no record of.
    virtual bool getStatistics(zarn::world::IPlayer* player, bool totals, PlayerStatistics& out) = 0;
    // Whether the running game is the game server; the campaign's questions are asked only then.
    virtual bool isGameServer() = 0;
    virtual int getCampaignScores() = 0;
    // The share of the campaign played, 0 to 1.
    virtual float getCampaignProgress() = 0;
    // The campaign has been lost and ends.
    virtual bool getEndCampaign() = 0;
    // Writes the campaign's progress script and the local player's statistics of the level.
    virtual void saveCampaign(const std::string& profile) = 0;

protected:
    ~CampaignGame() = default;
};

// The installed view, or null.
inline CampaignGame* campaignGame = nullptr;

// The view when the running game is the game server, else null.
inline CampaignGame* campaignGameServer() {
    return campaignGame != nullptr && campaignGame->isGameServer() ? campaignGame : nullptr;
}

// The classes of destroyed vehicles that the statistics count, in the order of their rows.
enum VehicleClass : int {
    VCTanks = 0,
    VCAirplanes,
    VCSupportVehicles,
    VCStationaryWeapons,
    VCCarriers,
    VCDestroyers,
    VCBattleships,
    VCSubmarines,
    VCCount,
    VCNone = -1
};

// The class of a vehicle type and category: the first rule that holds (a tank type, then the air
// category, then the types of each class); VCNone for the rest.
VehicleClass vehicleClassOf(int type, int category);

// The sums a statistics list shows: shots and hits without the knives and without templates the
// template manager does not know, the hit ratio in whole percent, and the vehicles destroyed by
// class (vehicle templates only) with their total.
struct StatisticsTally {
    int bulletsFired = 0;
    int bulletsHit = 0;
    int hitRatio = 0;
    int vehicles[VCCount] = {};
    int vehiclesTotal = 0;
};
StatisticsTally tallyStatistics(const PlayerStatistics& statistics);
// Hits of the shots in whole percent (cut, never rounded up); 0 without a shot.
int hitRatioOf(int hits, int shots);
// The ratio as the lists show it: "33%".
std::string percentText(int percent);

}  // namespace vosk::qv::menu

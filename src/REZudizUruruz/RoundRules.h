#pragma once
// The arithmetic of a round: starting tickets, the ticket bleed of one team, the winner, the victory
// type and the campaign score. The game server gathers the facts and applies the results.
#include <array>
#include <cstdint>

namespace vosk::qv {

// A float value as a 32-bit count: cut toward zero, held to the count's range, 0 for NaN.
int32_t saturatedCount(double value);

// The share of the maximum number of players that the rates and starting tickets are counted for.
inline double playerScale(int32_t maxNrOfPlayers) { return double(float(maxNrOfPlayers) * 0.0625f); }

// trunc(numberOfTickets × ticketRatio × maxNrOfPlayers / 16), in floating point.
int32_t startingTickets(uint32_t numberOfTickets, float ticketRatio, int32_t maxNrOfPlayers);
// trunc(own share / other share × (maxNrOfPlayers / 2) × perPlayer) for team 1 or 2.
uint32_t ticketsForPlayers(unsigned team, uint32_t perPlayer, int32_t maxNrOfPlayers,
                           const std::array<float, 2>& teamRatio);

// What the bleed of one team depends on in a step.
struct BleedFacts {
    float enemyArea = 0;     // the area value of the control points the other team holds
    bool noneAlive = false;  // nobody of the team lives (only looked at when a team has no group)
    bool noSpawn = false;    // no spawn group and no way to get one
    bool lost = false;       // no spawn group and (nobody alive or no way to get one)
};
// One step of a team's bleed: moves its countdown and answers the tickets it loses. `scaledRate`
// and `scaledEndRate` are tickets per minute.
int32_t bleedTickets(float& countdown, float dt, const BleedFacts& facts, float scaledRate, float scaledEndRate);

// The round's result: none yet, a draw or a team.
inline constexpr int kNoResult = -1;
struct RoundFacts {
    int gamePlayMode = 0;
    std::array<int32_t, 2> tickets{};     // running tickets of team 1 and 2
    std::array<double, 2> fullTickets{};  // the starting tickets the ratios are measured against
    std::array<int32_t, 2> teamScore{};   // the team scores (capture the flag, team deathmatch)
    uint32_t timeLimit = 0;               // seconds, 0 none
    double worldTime = 0;                 // seconds of playing time
    uint8_t assultTeam = 0;
};
// The share of its starting tickets a team kept: infinite for tickets out of none, NaN for none of none.
inline double keptShare(const RoundFacts& facts, int team) {
    return double(facts.tickets[team - 1]) / facts.fullTickets[team - 1];
}
// kNoResult, 0 for a draw, or the winning team.
int decideRound(const RoundFacts& facts);
// 0 for a draw; else 1 to 3 by the winner's margin of kept tickets (ticket modes) or 1 (other modes).
uint8_t victoryTypeOf(const RoundFacts& facts, int winner, float minorVictory, float majorVictory);

// The campaign after a result of the local player's team in a mission 1 to 16.
struct CampaignScore {
    int32_t scores = 0;
    int32_t previousScores = 0;
    bool endCampaign = false;
    float progress = 0;
};
void scoreCampaign(CampaignScore& campaign, uint32_t missionNr, bool localTeamWon, uint8_t victoryType);

}  // namespace vosk::qv

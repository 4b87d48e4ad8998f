/*
 * Holds the arithmetic of a round: starting tickets, ticket bleed, the winner, the grade of the
 * victory and the campaign score. The functions work on their arguments alone; what lasts between
 * calls, the bleed countdown and the campaign score, is the caller's and is changed by reference.
 * A winner from decideRound can go on to victoryTypeOf, whose grade is what scoreCampaign adds or
 * subtracts.
 */
#include "REZudizUruruz/RoundRules.h"

#include <cmath>
#include <limits>

#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv {

namespace {

// Below the lowest score of a mission the campaign is lost; its highest caps the score.
constexpr int32_t kMissionLowest[16] = {-2, -2, -2, -2, -3, -3, -3, -3, -4, -4, -4, -4, -4, -4, -4, -4};
constexpr int32_t kMissionHighest[16] = {5, 7, 9, 11, 13, 15, 17, 17, 17, 19, 20, 21, 22, 23, 24, 25};

bool ticketMode(int mode) { return mode == GPM_CQ || mode == GPM_COOP; }

}  // namespace

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and values out of range are handled first,
// since converting them to int32_t is undefined.
int32_t saturatedCount(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(value));
}

int32_t startingTickets(uint32_t numberOfTickets, float ticketRatio, int32_t maxNrOfPlayers) {
    // The factor is 1/16: 100 tickets at ratio 1 for 32 players give 200.
    return saturatedCount(double(float(numberOfTickets) * ticketRatio * float(maxNrOfPlayers) * 0.0625f));
}

uint32_t ticketsForPlayers(unsigned team, uint32_t perPlayer, int32_t maxNrOfPlayers,
                           const std::array<float, 2>& teamRatio) {
    const float ratio = team == 1 ? teamRatio[0] / teamRatio[1] : teamRatio[1] / teamRatio[0];
    // The halving is in integers, so 33 players count as 16.
    const double tickets = double(ratio * float(maxNrOfPlayers / 2) * float(perPlayer));
    // Written as a negation so that NaN, as from a ratio of 0/0, also gives 0.
    if (!(tickets > 0)) return 0;
    if (tickets >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    return uint32_t(tickets);
}

int32_t bleedTickets(float& countdown, float dt, const BleedFacts& facts, float scaledRate, float scaledEndRate) {
    if (!facts.lost && facts.enemyArea < 100.0f) {
        countdown = 60.0f / scaledRate;
        return 0;
    }
    if (facts.noneAlive || facts.noSpawn)
        countdown -= dt;
    else
        countdown -= dt * facts.enemyArea / 100.0f;
    if (!(countdown < 0.0f)) return 0;
    const float period = facts.lost ? 60.0f / scaledEndRate : 60.0f / scaledRate;
    // With a period of 30 and a countdown of -65, whole is 2, lost is 3 and the countdown becomes
    // 25.
    const int32_t whole = saturatedCount(double(-countdown / period));
    const int32_t lost = whole < std::numeric_limits<int32_t>::max() ? whole + 1 : whole;
    countdown += float(lost) * period;
    return lost;
}

int decideRound(const RoundFacts& facts) {
    int result = kNoResult;
    if (ticketMode(facts.gamePlayMode)) {
        const bool out1 = facts.tickets[0] <= 0, out2 = facts.tickets[1] <= 0;
        result = out1 && out2 ? 0 : out1 ? 2 : out2 ? 1 : kNoResult;
    }
    // A passed time limit overrides the ticket result; an assaulting team then loses.
    if (facts.timeLimit != 0 && double(facts.timeLimit) < facts.worldTime) {
        if (ticketMode(facts.gamePlayMode) && (facts.assultTeam == 1 || facts.assultTeam == 2)) {
            result = facts.assultTeam == 1 ? 2 : 1;
        } else if (ticketMode(facts.gamePlayMode)) {
            const double r1 = keptShare(facts, 1), r2 = keptShare(facts, 2);
            result = r1 > r2 ? 1 : r2 > r1 ? 2 : 0;
        } else {
            result = facts.teamScore[0] > facts.teamScore[1] ? 1 : facts.teamScore[1] > facts.teamScore[0] ? 2 : 0;
        }
    }
    return result;
}

uint8_t victoryTypeOf(const RoundFacts& facts, int winner, float minorVictory, float majorVictory) {
    if (winner != 1 && winner != 2) return 0;
    if (!ticketMode(facts.gamePlayMode)) return 1;
    // 3 - winner is the other team. With limits 0.25 and 0.5, a margin of 0.3 gives 2.
    const double margin = keptShare(facts, winner) - keptShare(facts, 3 - winner);
    const double m = margin > 0 ? margin : 0;
    return m < minorVictory ? 1 : m < majorVictory ? 2 : 3;
}

void scoreCampaign(CampaignScore& campaign, uint32_t missionNr, bool localTeamWon, uint8_t victoryType) {
    if (missionNr < 1 || missionNr > 16) return;
    const int32_t lowest = kMissionLowest[missionNr - 1], highest = kMissionHighest[missionNr - 1];
    campaign.previousScores = campaign.scores;
    campaign.scores += localTeamWon ? victoryType : -2 * victoryType;
    // Tested before the cap. In mission 1, a loss of grade 2 from 0 gives -4, below -2, and ends
    // the campaign.
    campaign.endCampaign = campaign.scores < lowest;
    if (campaign.scores > highest) campaign.scores = highest;
    campaign.progress = float(campaign.scores - lowest) / float(highest - lowest);
}

}  // namespace vosk::qv

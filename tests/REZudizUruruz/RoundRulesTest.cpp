// The arithmetic of a round: starting tickets, tickets per player, the bleed, the winner, the
// victory type and the campaign score.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RERiruVodOrez/GameEnums.h"
#include "REZudizUruruz/RoundRules.h"

using namespace vosk::qv;

namespace {

TEST(RoundRules, StartingTicketsAndTicketsPerPlayerSaturate) {
    EXPECT_EQ(startingTickets(100, 1.5f, 32), 300);
    EXPECT_EQ(startingTickets(100, 1.5f, 20), 187);  // 187.5 cut
    EXPECT_EQ(startingTickets(4000000000u, 1000.0f, 64), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(startingTickets(100, -1.0f, 16), -100);
    EXPECT_EQ(ticketsForPlayers(1, 3, 31, {2.0f, 1.0f}), 90u);
    EXPECT_EQ(ticketsForPlayers(2, 3, 31, {2.0f, 1.0f}), 22u);
    EXPECT_EQ(ticketsForPlayers(1, 2, 32, {1.0f, 1.0f}), 32u);
    // A zero share: no overflow, no undefined conversion.
    EXPECT_EQ(ticketsForPlayers(1, 3, 32, {1.0f, 0.0f}), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(ticketsForPlayers(1, 3, 32, {0.0f, 0.0f}), 0u);
    EXPECT_EQ(saturatedCount(std::nan("")), 0);
}

TEST(RoundRules, BleedFollowsTheEnemyAreaAndTheEndRate) {
    // Rate 4 with 16 players: a ticket every 15 s while the enemy holds 100, none at 99.
    const float scaled = 4.0f * 16 * 0.0625f;
    float countdown = 60.0f / scaled;
    BleedFacts held{.enemyArea = 100.0f};
    int32_t lost = 0;
    for (int step = 0; step < 320; ++step) lost += bleedTickets(countdown, 0.1f, held, scaled, 1000.0f);
    EXPECT_EQ(lost, 2);  // at 15 s and at 30 s
    BleedFacts notHeld{.enemyArea = 99.0f};
    countdown = 3.0f;
    lost = 0;
    for (int step = 0; step < 300; ++step) lost += bleedTickets(countdown, 0.1f, notHeld, scaled, 1000.0f);
    EXPECT_EQ(lost, 0);
    EXPECT_FLOAT_EQ(countdown, 15.0f);  // held full

    // Full rate, countdown 0.05 before a step of 0.1 with a period of 0.02: three tickets, 0.01 left.
    countdown = 0.05f;
    EXPECT_EQ(bleedTickets(countdown, 0.1f, held, 3000.0f, 1000.0f), 3);
    EXPECT_NEAR(countdown, 0.01f, 1e-5f);

    // A team without groups and nobody alive bleeds at the end rate whatever the area.
    BleedFacts lostTeam{.enemyArea = 0.0f, .noneAlive = true, .noSpawn = true, .lost = true};
    countdown = 0.0f;
    EXPECT_EQ(bleedTickets(countdown, 0.1f, lostTeam, scaled, 1000.0f), 2);  // period 0.06
    // A rate of 0 never bleeds.
    countdown = 60.0f / 0.0f;
    EXPECT_EQ(bleedTickets(countdown, 0.1f, held, 0.0f, 1000.0f), 0);
}

TEST(RoundRules, WinnerVictoryTypeAndCampaign) {
    RoundFacts facts;
    facts.gamePlayMode = GPM_CQ;
    facts.tickets = {50, 0};
    facts.fullTickets = {100, 100};
    EXPECT_EQ(decideRound(facts), 1);
    facts.tickets = {0, 0};
    EXPECT_EQ(decideRound(facts), 0);
    facts.tickets = {50, 40};
    EXPECT_EQ(decideRound(facts), kNoResult);
    // Once the time limit is passed the time decides, not the tickets.
    facts.timeLimit = 60;
    facts.worldTime = 60.0;
    EXPECT_EQ(decideRound(facts), kNoResult);  // not yet beyond the limit
    facts.worldTime = 60.1;
    facts.tickets = {0, 10};
    facts.fullTickets = {100, 0};  // team 2 kept 10 out of none: an infinite share
    EXPECT_EQ(decideRound(facts), 2);
    facts.tickets = {30, 20};
    facts.fullTickets = {100, 40};
    EXPECT_EQ(decideRound(facts), 2);  // 0.5 beats 0.3
    facts.assultTeam = 1;
    EXPECT_EQ(decideRound(facts), 2);
    facts.tickets = {90, 1};
    EXPECT_EQ(decideRound(facts), 2);  // the defenders win when the time is up
    facts.assultTeam = 2;
    EXPECT_EQ(decideRound(facts), 1);
    facts.gamePlayMode = GPM_TDM;
    facts.teamScore = {5, 5};
    EXPECT_EQ(decideRound(facts), 0);

    facts.gamePlayMode = GPM_CQ;
    facts.fullTickets = {100, 100};
    const struct {
        int32_t t1, t2;
        uint8_t type;
    } margins[] = {{100, 70, 1}, {100, 50, 2}, {100, 10, 3}, {100, 0, 3}};
    for (const auto& m : margins) {
        facts.tickets = {m.t1, m.t2};
        EXPECT_EQ(victoryTypeOf(facts, 1, 0.4f, 0.8f), m.type) << m.t2;
    }
    EXPECT_EQ(victoryTypeOf(facts, 2, 0.4f, 0.8f), 1);  // a negative margin counts as 0
    EXPECT_EQ(victoryTypeOf(facts, 0, 0.4f, 0.8f), 0);
    facts.gamePlayMode = GPM_CTF;
    EXPECT_EQ(victoryTypeOf(facts, 2, 0.4f, 0.8f), 1);

    CampaignScore campaign{.scores = 4};
    scoreCampaign(campaign, 1, true, 3);
    EXPECT_EQ(campaign.scores, 5);
    EXPECT_EQ(campaign.previousScores, 4);
    EXPECT_FLOAT_EQ(campaign.progress, 1.0f);
    EXPECT_FALSE(campaign.endCampaign);
    CampaignScore lost{};
    scoreCampaign(lost, 1, false, 2);
    EXPECT_EQ(lost.scores, -4);
    EXPECT_TRUE(lost.endCampaign);
    CampaignScore none{.scores = 3};
    scoreCampaign(none, 0, true, 3);  // not a campaign
    EXPECT_EQ(none.scores, 3);
}

}  // namespace

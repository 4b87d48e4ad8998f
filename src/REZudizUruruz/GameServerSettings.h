#pragma once
// The values the game server's settings commands set (rounds, tickets, spawns and waves, friendly
// fire and kick-back, victories and the campaign, views, bots, bandwidth and connection types) with
// their defaults, and the timers that count down from them: the game server holds them as its
// base, and its setters, getters and round rules read and write them.
#include <array>
#include <cstdint>
#include <string>

#include "RERiruVodOrez/GameEnums.h"

namespace vosk::qv {

struct GameServerSettings {
    float mDelayBeforeStartingGame = 0, mRoundDelayBeforeStartingGame = 0;
    uint32_t mScoreLimit = 0;
    bool mAutoBalanceTeam = false;
    std::array<std::array<float, 3>, 2> mTicketLostPerMin{};
    std::array<float, 2> mTicketLostAtEndPerMin{};
    float mTicketRatio = 1.0f;
    uint32_t mTicketLosePerDeath = 1;
    bool mSpawnPlayers = true, mSpawnWaves = true;
    float mSpawnDelay = 3.0f, mWaveTimer = 5.0f, mSpawnWaveTime = 5.0f, mTimeToNextWave = 20.0f;
    float mTimeBeforeRestartMap = 10.0f, mRestartMapTimer = 10.0f;
    bool mDebugDamage = false;
    bool mForcePlayerToTeam = false;
    std::array<float, 2> mTeamRatio{1.0f, 1.0f};
    float mTeamPercentage = 1.0f;
    float mSoldierFFRatio = 0.3f, mVehicleFFRatio = 0.8f, mSoldierFFRatioOnSplash = 1.0f,
          mVehicleFFRatioOnSplash = 1.0f;
    float mKickBack = 0, mKickBackOnSplash = 0;
    std::string mUniqueSessionString;
    float mDamageForBeingOutSideWorld = 5.0f;
    bool mGodMode = false;
    std::array<int32_t, 2> mNrOfRounds{};  // configured, left
    float mMinorVictory = 0.4f, mMajorVictory = 0.8f;
    int32_t mCampaignScores = 0;
    uint32_t mCampaignNr = 0;
    uint32_t mMissionNr = 0xFFFFFFFFu;  // none
    bool mEndCampaign = false;
    float mCampaignProgress = 0.0f;
    bool mAutoSpawnBots = true;
    int mBandwidthChokeLimit = 0;
    bool mExternalViews = true, mAllowNoseCam = true;
    uint8_t mAssultTeam = 0;
    uint8_t mMaterialToGiveDamage = 7;
    bool mDrawDebug = false;
    int mMaxAllowedConnectionType = CTLanT1;
    int32_t mNumReconnectSlots = 0;
};

}  // namespace vosk::qv

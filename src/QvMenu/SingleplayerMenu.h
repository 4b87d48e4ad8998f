#pragma once
// The single-player page: so far the four campaign grades the campaign save writes, with the
// page's initial values.
namespace vosk::qv::menu {

class SingleplayerMenu {
public:
    void setCampaignAiSkill(int v) { mAiSkill = v; }
    int getCampaignAiSkill() const { return mAiSkill; }
    void setCampaignBotRatio(int v) { mBotRatio = v; }
    int getCampaignBotRatio() const { return mBotRatio; }
    void setCampaignNrOfLives(int v) { mNrOfLives = v; }
    int getCampaignNrOfLives() const { return mNrOfLives; }
    void setCampaignDifficultyLevel(int v) { mDifficultyLevel = v; }
    int getCampaignDifficultyLevel() const { return mDifficultyLevel; }

private:
    int mAiSkill = 2;
    int mBotRatio = 2;
    int mNrOfLives = 1;
    int mDifficultyLevel = 1;
};

}  // namespace vosk::qv::menu

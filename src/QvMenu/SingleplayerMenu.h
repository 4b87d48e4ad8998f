#pragma once
// The single-player page with its campaign and skirmish pages: so far the four campaign grades
// the campaign save writes, the chosen team, the team ratios, the campaign's save slot and
// new-campaign flag, and the pages' text offsets, with the pages' initial values.
#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class CampaignMenu {
public:
    unsigned getSaveSlot() const { return mSaveSlot; }
    void setSaveSlot(unsigned slot) { mSaveSlot = slot; }
    bool getNewCampaign() const { return mNewCampaign; }
    void setNewCampaign(bool on) { mNewCampaign = on; }
    void setYTextOffset(int offset) { mYTextOffset = offset; }
    int getYTextOffset() const { return mYTextOffset; }

private:
    unsigned mSaveSlot = 0;
    bool mNewCampaign = false;
    int mYTextOffset = 0;
};

class SkirmishMenu {
public:
    void setYTextOffset(int offset) { mYTextOffset = offset; }
    int getYTextOffset() const { return mYTextOffset; }
    // The grade of the skirmish's number of lives.
    void setSkirmishNrOfLives(int grade) { mNrOfLives = grade; }
    int getSkirmishNrOfLives() const { return mNrOfLives; }

private:
    int mYTextOffset = 0;
    int mNrOfLives = 2;
};

class SingleplayerMenu final : public MenuPage {
public:
    void setCampaignAiSkill(int v) { mAiSkill = v; }
    int getCampaignAiSkill() const { return mAiSkill; }
    void setCampaignBotRatio(int v) { mBotRatio = v; }
    int getCampaignBotRatio() const { return mBotRatio; }
    void setCampaignNrOfLives(int v) { mNrOfLives = v; }
    int getCampaignNrOfLives() const { return mNrOfLives; }
    void setCampaignDifficultyLevel(int v) { mDifficultyLevel = v; }
    int getCampaignDifficultyLevel() const { return mDifficultyLevel; }

    // The chosen team, the page's "Team" value.
    int getTeam() const { return mTeam; }
    void setTeam(int team) { mTeam = team; }
    // The two teams' ratios the settings give.
    void setTeamRatios(int first, int second) { mRatio1 = first, mRatio2 = second; }
    // The team ratios, the number of lives and the AI skill of the settings.
    void convertSinglePlayerSettings(bool /*campaign*/, int* ratio1, int* ratio2, int* lives, float* aiSkill) const {
        *ratio1 = mRatio1;
        *ratio2 = mRatio2;
        *lives = mNrOfLives;
        *aiSkill = static_cast<float>(mAiSkill);
    }
    void setSkirmishNrOfLives(int grade) { mSkirmish.setSkirmishNrOfLives(grade); }
    int getSkirmishNrOfLives() const { return mSkirmish.getSkirmishNrOfLives(); }
    // The lives of a grade: 1, 5, 10 and 20 for grades 1 to 4, any other grade itself.
    static int getNumberOfLives(int grade) {
        static const int kLives[] = {1, 5, 10, 20};
        return grade >= 1 && grade <= 4 ? kLives[grade - 1] : grade;
    }
    CampaignMenu* getCampaignMenu() { return &mCampaign; }
    SkirmishMenu* getSkirmishMenu() { return &mSkirmish; }

private:
    int mAiSkill = 2;
    int mBotRatio = 2;
    int mNrOfLives = 1;
    int mDifficultyLevel = 1;
    int mTeam = 2;
    int mRatio1 = 1;
    int mRatio2 = 1;
    CampaignMenu mCampaign;
    SkirmishMenu mSkirmish;
};

}  // namespace vosk::qv::menu

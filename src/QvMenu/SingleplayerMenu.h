#pragma once
// The single-player page with its campaign and skirmish pages: the campaign and skirmish grades
// the settings scripts and the campaign save write, the chosen team, the team ratios, the
// campaign's save slot and new-campaign flag, the skirmish page's state, and the pages' text
// offsets, with the pages' initial values.
#include <string>
#include <utility>

#include "Engine/Core/Debug.h"
#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class SingleplayerMenu;

class CampaignMenu {
public:
    unsigned getSaveSlot() const { return mSaveSlot; }
    void setSaveSlot(unsigned slot) { mSaveSlot = slot; }
    bool getNewCampaign() const { return mNewCampaign; }
    void setNewCampaign(bool on) { mNewCampaign = on; }
    void setYTextOffset(int offset) { mYTextOffset = offset; }
    int getYTextOffset() const { return mYTextOffset; }

    // The campaign's grades, stored as given.
    void setCampaignAiSkill(int v) { mAiSkill = v; }
    int getCampaignAiSkill() const { return mAiSkill; }
    void setCampaignBotRatio(int v) { mBotRatio = v; }
    int getCampaignBotRatio() const { return mBotRatio; }
    void setCampaignNrOfLives(int v) { mNrOfLives = v; }
    int getCampaignNrOfLives() const { return mNrOfLives; }
    void setCampaignDifficulty(int v) { mDifficultyLevel = v; }
    int getCampaignDifficulty() const { return mDifficultyLevel; }

private:
    unsigned mSaveSlot = 0;
    bool mNewCampaign = false;
    int mYTextOffset = 0;
    int mAiSkill = 2;
    int mBotRatio = 2;
    int mNrOfLives = 1;
    int mDifficultyLevel = 1;
};

class SkirmishMenu {
public:
    explicit SkirmishMenu(SingleplayerMenu* page) : mPage(page) {}
    void setYTextOffset(int offset) { mYTextOffset = offset; }
    int getYTextOffset() const { return mYTextOffset; }

    // The skirmish grades and the saved map (the folder of the level a skirmish start plays),
    // stored as given.
    void setSkirmishAiSkill(int v) { mAiSkill = v; }
    int getSkirmishAiSkill() const { return mAiSkill; }
    void setSkirmishBotRatio(int v) { mBotRatio = v; }
    int getSkirmishBotRatio() const { return mBotRatio; }
    void setSkirmishNrOfLives(int v) { mNrOfLives = v; }
    int getSkirmishNrOfLives() const { return mNrOfLives; }
    void setSavedSkirmishMap(std::string map) { mSavedSkirmishMap = std::move(map); }
    std::string getSavedSkirmishMap() const { return mSavedSkirmishMap; }
    // "setSkirmishTeam: " and the team on the debug stream; the team is the single-player page's.
    void setSkirmishTeam(int team);

    void setSkirmishDifficulty(int v) { mDifficultyLevel = v; }
    int getSkirmishDifficulty() const { return mDifficultyLevel; }
    void setSkirmishCustom(bool on) { mCustom = on; }
    bool getSkirmishCustom() const { return mCustom; }
    void setShowSkirmishDisconnectConfirm(int v) { mShowDisconnectConfirm = v; }
    int getShowSkirmishDisconnectConfirm() const { return mShowDisconnectConfirm; }
    void setDoneSkirmish(bool on) { mDone = on; }
    bool getDoneSkirmish() const { return mDone; }

private:
    SingleplayerMenu* mPage;
    int mYTextOffset = 0;
    std::string mSavedSkirmishMap;
    int mAiSkill = 2;
    int mBotRatio = 2;
    int mNrOfLives = 2;
    int mDifficultyLevel = 1;
    bool mCustom = false;
    int mShowDisconnectConfirm = 0;
    bool mDone = false;
};

class SingleplayerMenu final : public MenuPage {
public:
    // The campaign page's grades.
    void setCampaignAiSkill(int v) { mCampaign.setCampaignAiSkill(v); }
    int getCampaignAiSkill() const { return mCampaign.getCampaignAiSkill(); }
    void setCampaignBotRatio(int v) { mCampaign.setCampaignBotRatio(v); }
    int getCampaignBotRatio() const { return mCampaign.getCampaignBotRatio(); }
    void setCampaignNrOfLives(int v) { mCampaign.setCampaignNrOfLives(v); }
    int getCampaignNrOfLives() const { return mCampaign.getCampaignNrOfLives(); }
    void setCampaignDifficultyLevel(int v) { mCampaign.setCampaignDifficulty(v); }
    int getCampaignDifficultyLevel() const { return mCampaign.getCampaignDifficulty(); }

    // The chosen team, the page's "Team" value.
    int getTeam() const { return mTeam; }
    void setTeam(int team) { mTeam = team; }
    // The two teams' ratios the settings give.
    void setTeamRatios(int first, int second) { mRatio1 = first, mRatio2 = second; }
    // The team ratios, the number of lives and the AI skill of the settings.
    void convertSinglePlayerSettings(bool /*campaign*/, int* ratio1, int* ratio2, int* lives, float* aiSkill) const {
        *ratio1 = mRatio1;
        *ratio2 = mRatio2;
        *lives = getCampaignNrOfLives();
        *aiSkill = static_cast<float>(getCampaignAiSkill());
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
    int mTeam = 2;
    int mRatio1 = 1;
    int mRatio2 = 1;
    CampaignMenu mCampaign;
    SkirmishMenu mSkirmish{this};
};

inline void SkirmishMenu::setSkirmishTeam(int team) {
    zarn::streamDebug() << "setSkirmishTeam: " << team;
    mPage->setTeam(team);
}

}  // namespace vosk::qv::menu

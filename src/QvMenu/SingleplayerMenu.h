#pragma once
// The single-player page with its campaign and skirmish pages: the single-player settings (AI
// skill, bot ratio, lives and difficulty grades of the campaign and of the skirmish, the skirmish
// ticket ratio) kept by the two pages, their profile file "SinglePlayerSettings.con" and their
// conversion into a single-player game's start values; the skirmish page's level list, its start
// through the set-up or a restart of the program, and its replay and leave buttons.
#include <string>
#include <utility>

#include "QvMenu/MenuPage.h"
#include "QvMenu/QvListBoxData.h"

namespace vosk::mosk {
class StringData;
}

namespace vosk::qv::menu {

class SingleplayerMenu;

// A single-player start while a game started from the menus loads or runs: the player is asked
// first (confirmation 1 and the cancel sound; true, and the start stops there); a confirmation
// given (2) is taken back to 0.
bool askBeforeLeavingGame(int& confirmation);
// A replay: the running game's map restarted, the message lists cleared, the spawn menu opened.
void replayRunningMap();

// The campaign page ("Campaign"): the campaign's maps in play order for one team, its progress
// ("save/<profile>/<team>/campaign.con" of the settings folder) and the statistics of each level
// played, the start of the next level (or a restart of the program into the campaign), and the
// round end's buttons with the end statistics.
class CampaignMenu final : public MenuPage {
public:
    explicit CampaignMenu(SingleplayerMenu* page) : mPage(page) {}
    // Gives the two lists back to the menu system's name tree.
    ~CampaignMenu();
    CampaignMenu(const CampaignMenu&) = delete;
    CampaignMenu& operator=(const CampaignMenu&) = delete;

    // "CampaignMap" first, the grades, the levels list (columns 200 and a hidden one), the flags
    // and confirmations, the statistics list (120 and 300) in "Campaign", then "CampaignVictory"
    // in the root. False when a list could not be registered (the data after it are not).
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // The overall difficulty: (AI skill + bot ratio + lives) / 3 x 25, truncated.
    void update(void* = nullptr) override;

    // Both lists' text y offset.
    void setYTextOffset(int offset);
    int getYTextOffset() const { return mYTextOffset; }

    bool scrollUpCampaignLevelsList() { return mLevelsList.scrollUp(), true; }
    bool scrollDownCampaignLevelsList() { return mLevelsList.scrollDown(), true; }
    bool scrollUpCampaignStatisticsList() { return mStatisticsList.scrollUp(), true; }
    bool scrollDownCampaignStatisticsList() { return mStatisticsList.scrollDown(), true; }
    // The settings read again, the map list rebuilt by "Korrin/Game/CampaignMapList.con", the
    // progress loaded; continue is disabled while the list has one row.
    bool initCampaign();
    // Loads the progress of the profile and team and lists the maps played (half alpha) and the
    // next one; a new campaign starts on the first map, a finished one shows its last map and
    // every row at half alpha. A next map the catalogue lacks leaves the list empty.
    bool selectCampaign();
    // The active row's level becomes current; its saved statistics fill the statistics list
    // (nothing for the next map, which has none yet).
    bool selectCampaignLevel();
    // With saved progress the player is asked first (confirmation 1); then the plain files of the
    // save folder are deleted and the campaign loaded again (a finished one starts at once).
    bool newCampaign();
    // The progress loaded again; the OK sound, or the cancel sound when it turned out new.
    bool continueCampaign();

    // ---- The level start ----
    // Asks for the confirmations it needs, saves the settings and prepares the next level, or
    // restarts the program into the campaign while a game exists. False without a current level.
    bool startCampaign();
    // Loads the progress, shows the next level and fills the controller's briefing and loading
    // data for the team.
    void restartStartCampaign(const std::string& profile, int team, bool newCampaign);
    // The running map restarted, the message lists cleared, the spawn menu opened.
    bool replayCampaign();

    // ---- The round end ----
    bool doneCampaign();
    bool nextCampaign();
    // The local player's campaign totals into the controller's two debriefing lists.
    void drawEndCampaignStats();
    // The outcome's text and side keys; a code below 1 counts as 3, above 12 as 12.
    static std::string outcomeTextKey(int code);
    static std::string outcomeHeadingKey(int code);
    static bool isVictory(int code) { return code <= 6; }

    float getCampaignAiSkillPercent() const { return static_cast<float>(mAiSkill) / 100.0f; }
    void setCampaignAiSkill(int v) { mAiSkill = v; }
    int getCampaignAiSkill() const { return mAiSkill; }
    void setCampaignBotRatio(int v) { mBotRatio = v; }
    int getCampaignBotRatio() const { return mBotRatio; }
    void setCampaignNrOfLives(int v) { mNrOfLives = v; }
    int getCampaignNrOfLives() const { return mNrOfLives; }
    void setCampaignDifficulty(int v) { mDifficultyLevel = v; }
    int getCampaignDifficulty() const { return mDifficultyLevel; }
    int getCampaignOverallDifficulty() const { return mOverallDifficulty; }
    void setCampaignCustom(bool on) { mCustom = on; }
    bool getCampaignCustom() const { return mCustom; }
    void setShowCampaignDisconnectConfirm(int v) { mShowDisconnectConfirm = v; }
    int getShowCampaignDisconnectConfirm() const { return mShowDisconnectConfirm; }
    void setDoneCampaign(bool on) { mDone = on; }
    bool getDoneCampaign() const { return mDone; }
    // The round's outcome, 1 to 12.
    void setCampaignVictory(int v) { mVictory = v; }
    int getCampaignVictory() const { return mVictory; }
    void setNextCampaignMap(std::string map) { mNextMap = std::move(map); }
    std::string getNextCampaignMap() const { return mNextMap; }
    bool getNewCampaign() const { return mNewCampaign; }
    void setNewCampaign(bool on) { mNewCampaign = on; }
    // The team the campaign is played for, which also numbers its save folder.
    void setCampaignTeam(int team) { mCampaignTeam = team; }
    int getCampaignTeam() const { return mCampaignTeam; }
    bool getDisableContinueCampaign() const { return mDisableContinue; }
    bool getFinishedCampaign() const { return mFinished; }
    int getShowCampaignConfirm() const { return m_showCampaignConfirm; }
    void setShowCampaignConfirm(int v) { m_showCampaignConfirm = v; }
    const std::string& getCampaignMap() const { return mCampaignMap; }
    const std::u16string& getCampaignMapName() const { return mCampaignMapName; }
    mosk::QvListBoxData& getLevelsList() { return mLevelsList; }
    mosk::QvListBoxData& getStatisticsList() { return mStatisticsList; }

    // The campaign's save folder of the profile and team ("save/<profile>/<team>/"), empty with a
    // warning for a profile that is not one plain settings name.
    static std::string saveFolder(const std::string& profile, int team);

private:
    // The thumbnail into "CampaignMap", then the page's copy.
    void showCampaignMap(const std::string& thumbnail);
    // The round-end screen of both buttons: the outcome's texts, the end statistics.
    bool showRoundEnd();
    // Deletes the plain files of the save folder, nothing through a link or below it.
    void deleteSaveFolderFiles(const std::string& folder);

    SingleplayerMenu* mPage;
    std::string mCampaignMap;
    mosk::StringData* mCampaignMapData = nullptr;
    std::u16string mCampaignMapName;
    int mAiSkill = 2;
    int mBotRatio = 2;
    int mTicketRatio = 2;
    int mNrOfLives = 1;
    int mOverallDifficulty = 0;
    int mDifficultyLevel = 1;
    bool mCustom = false;
    int mShowDisconnectConfirm = 0;
    int mCampaignTeam = 0;
    mosk::QvListBoxData mStatisticsList{"CampaignStatisticsList"};
    bool mNewCampaign = true;
    bool mDisableContinue = false;
    bool mFinished = false;
    int m_showCampaignConfirm = 0;
    mosk::QvListBoxData mLevelsList{"CampaignLevelsList"};
    int mVictory = 0;
    std::string mNextMap = "El_Alamein";
    bool mDone = false;
    bool mLevelsListRegistered = false;
    bool mStatisticsListRegistered = false;
    int mYTextOffset = 0;
};

// The skirmish page ("Skirmish"): one level played against bots. Its list shows the catalogue's
// levels that have a single-player file; a start saves the settings and starts the chosen level
// (the saved skirmish map) through the set-up, or restarts the program when a game exists.
class SkirmishMenu final : public MenuPage {
public:
    explicit SkirmishMenu(SingleplayerMenu* page) : mPage(page) {}
    // Gives the levels list back to the menu system's name tree.
    ~SkirmishMenu();
    SkirmishMenu(const SkirmishMenu&) = delete;
    SkirmishMenu& operator=(const SkirmishMenu&) = delete;

    // "SkirmishMap" first, the grades, the custom flag, the confirmation, then the levels list
    // with its columns 8, 200 and a hidden one (the level's key); true only when the list was made.
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    // The overall difficulty: (AI skill + bot ratio + lives) / 3 x 25, truncated.
    void update(void* = nullptr) override;

    bool scrollUpSkirmishLevelsList() { return mLevelsList.scrollUp(), true; }
    bool scrollDownSkirmishLevelsList() { return mLevelsList.scrollDown(), true; }
    // The settings read again and the list filled: one row per level with a single-player file,
    // the catalogue's skirmish level (the first such level the first time) current and focused.
    bool initSkirmish();
    // The level of the active row's key (case aside) becomes the current and the skirmish level.
    bool selectSkirmishLevel();
    // While a game is being started or played the player is asked first (confirmation 1); once
    // agreed (2, consumed) or not needed: the settings saved, then a restart of the program when
    // a game exists, else restartStartSkirmish. False without a current level.
    bool startSkirmish();
    // The saved skirmish map's level (exact folder) made current and its loading screen set up,
    // then continueStartSkirmish; nothing when no level has that folder.
    void restartStartSkirmish();
    // The single-player game started with the converted settings, the served game's data copied
    // to the controller, the game unpaused and the info menu opened.
    void continueStartSkirmish();
    // The game server's map restarted, the message lists cleared, the spawn menu opened.
    bool replaySkirmish();
    // Both restart the program into the skirmish page.
    bool doneSkirmish();
    bool nextSkirmish() { return doneSkirmish(); }
    // "setSkirmishTeam: " and the team on the debug stream; the team is the single-player page's.
    void setSkirmishTeam(int team);
    void setYTextOffset(int offset) {
        mYTextOffset = offset;
        mLevelsList.setYTextOffset(static_cast<float>(offset));
    }
    int getYTextOffset() const { return mYTextOffset; }

    // The grades and the saved map (the folder of the level a skirmish start plays), stored as
    // given.
    void setSkirmishAiSkill(int v) { mAiSkill = v; }
    int getSkirmishAiSkill() const { return mAiSkill; }
    void setSkirmishBotRatio(int v) { mBotRatio = v; }
    int getSkirmishBotRatio() const { return mBotRatio; }
    void setSkirmishTicketRatio(int v) { mTicketRatio = v; }
    int getSkirmishTicketRatio() const { return mTicketRatio; }
    void setSkirmishNrOfLives(int v) { mNrOfLives = v; }
    int getSkirmishNrOfLives() const { return mNrOfLives; }
    void setSkirmishDifficulty(int v) { mDifficultyLevel = v; }
    int getSkirmishDifficulty() const { return mDifficultyLevel; }
    int getSkirmishOverallDifficulty() const { return mOverallDifficulty; }
    void setSkirmishCustom(bool on) { mCustom = on; }
    bool getSkirmishCustom() const { return mCustom; }
    void setShowSkirmishDisconnectConfirm(int v) { mShowDisconnectConfirm = v; }
    int getShowSkirmishDisconnectConfirm() const { return mShowDisconnectConfirm; }
    void setDoneSkirmish(bool on) { mDone = on; }
    bool getDoneSkirmish() const { return mDone; }
    // The shown level's thumbnail; set here it is the page's copy only.
    void setSkirmishMap(std::string map) { mSkirmishMap = std::move(map); }
    std::string getSkirmishMap() const { return mSkirmishMap; }
    void setSavedSkirmishMap(std::string map) { mSavedSkirmishMap = std::move(map); }
    std::string getSavedSkirmishMap() const { return mSavedSkirmishMap; }
    mosk::QvListBoxData& getLevelsList() { return mLevelsList; }

private:
    // The thumbnail into "SkirmishMap", then the page's copy.
    void showSkirmishMap(const std::string& thumbnail);

    SingleplayerMenu* mPage;
    std::string mSkirmishMap;
    mosk::StringData* mSkirmishMapData = nullptr;
    std::string mSavedSkirmishMap;
    int mAiSkill = 2;
    int mBotRatio = 2;
    int mTicketRatio = 2;
    int mNrOfLives = 2;
    int mOverallDifficulty = 0;
    int mDifficultyLevel = 1;
    bool mCustom = false;
    int mShowDisconnectConfirm = 0;
    mosk::QvListBoxData mLevelsList{"SkirmishLevelsList"};
    bool mListRegistered = false;
    bool mDone = false;
    int mYTextOffset = 0;
};

// The parent of the campaign and skirmish pages: the player's team ("Team" in "Campaign"), the
// settings file and conversion, and the loading and cancel steps of a single-player start.
class SingleplayerMenu final : public MenuPage {
public:
    // Team 2; the campaign page, then the skirmish page.
    SingleplayerMenu();
    // The campaign page, then the skirmish page.
    ~SingleplayerMenu();
    SingleplayerMenu(const SingleplayerMenu&) = delete;
    SingleplayerMenu& operator=(const SingleplayerMenu&) = delete;

    // Each passes on to the campaign page, then the skirmish page; the data registration then
    // adds "Team", the function registration "LoadSinglePlayer", "StartSinglePlayer" and
    // "CancelSinglePlayer" in the root.
    void init(zarn::menu::ZarnSystem* system) override;
    bool registerMenuData() override;
    bool registerMenuFunctions() override;
    void update(void* = nullptr) override;

    // "LoadSinglePlayer": LoadState 1, the current level's loading text, and the campaign start
    // request while a campaign level is being started.
    bool loadSinglePlayer();
    bool startSinglePlayer() { return true; }
    // "CancelSinglePlayer": back to the menus with the menu music and the main-menu countdown.
    bool cancelSinglePlayer();

    // ---- The settings file ----
    // The relative name of the current profile's file; empty, with a warning naming the file,
    // for a profile name that is not one plain settings name.
    static std::string settingsFileName();
    // The file's lines for the page's settings (the saved-map line only with a current level,
    // which first becomes the saved map).
    std::string settingsScript();
    // Writes the file (replacing it whole); a file that cannot be written keeps its old text.
    void saveSinglePlayerSettings();
    // Runs the file, sets the custom flags from the difficulty levels, and once the skirmish
    // page has chosen a level puts the team and the skirmish values back.
    void loadSinglePlayerSettings();

    // The grades of the campaign (true) or the skirmish converted: the bot ratio into the own and
    // the enemy side's shares, the lives and the AI skill factor. Grades outside 1 to 4 take 1, 1,
    // 5 lives and 0.5.
    void convertSinglePlayerSettings(bool campaign, int* ownShare, int* enemyShare, int* lives, float* aiSkill) const;
    // The lives of a grade: 1, 5, 10 and 20 for grades 1 to 4, any other grade itself.
    static int getNumberOfLives(int grade) {
        static const int kLives[] = {1, 5, 10, 20};
        return grade >= 1 && grade <= 4 ? kLives[grade - 1] : grade;
    }

    // ---- The campaign page's settings ----
    void setCampaignAiSkill(int v) { mCampaign->setCampaignAiSkill(v); }
    int getCampaignAiSkill() const { return mCampaign->getCampaignAiSkill(); }
    void setCampaignBotRatio(int v) { mCampaign->setCampaignBotRatio(v); }
    int getCampaignBotRatio() const { return mCampaign->getCampaignBotRatio(); }
    void setCampaignNrOfLives(int v) { mCampaign->setCampaignNrOfLives(v); }
    int getCampaignNrOfLives() const { return mCampaign->getCampaignNrOfLives(); }
    void setCampaignDifficultyLevel(int v) { mCampaign->setCampaignDifficulty(v); }
    int getCampaignDifficultyLevel() const { return mCampaign->getCampaignDifficulty(); }
    void setNextCampaignMap(std::string map) { mCampaign->setNextCampaignMap(std::move(map)); }
    std::string getNextCampaignMap() const { return mCampaign->getNextCampaignMap(); }
    void setDoneCampaign(bool on) { mCampaign->setDoneCampaign(on); }
    bool getDoneCampaign() const { return mCampaign->getDoneCampaign(); }
    void setCampaignVictory(int v) { mCampaign->setCampaignVictory(v); }
    int getCampaignVictory() const { return mCampaign->getCampaignVictory(); }
    void setShowCampaignDisconnectConfirm(int v) { mCampaign->setShowCampaignDisconnectConfirm(v); }
    int getShowCampaignDisconnectConfirm() const { return mCampaign->getShowCampaignDisconnectConfirm(); }
    void setCampaignCustom(bool on) { mCampaign->setCampaignCustom(on); }
    bool getCampaignCustom() const { return mCampaign->getCampaignCustom(); }

    // ---- The skirmish page's settings ----
    void setSkirmishAiSkill(int v) { mSkirmish->setSkirmishAiSkill(v); }
    int getSkirmishAiSkill() const { return mSkirmish->getSkirmishAiSkill(); }
    void setSkirmishBotRatio(int v) { mSkirmish->setSkirmishBotRatio(v); }
    int getSkirmishBotRatio() const { return mSkirmish->getSkirmishBotRatio(); }
    void setSkirmishTicketRatio(int v) { mSkirmish->setSkirmishTicketRatio(v); }
    int getSkirmishTicketRatio() const { return mSkirmish->getSkirmishTicketRatio(); }
    void setSkirmishNrOfLives(int v) { mSkirmish->setSkirmishNrOfLives(v); }
    int getSkirmishNrOfLives() const { return mSkirmish->getSkirmishNrOfLives(); }
    void setSkirmishMap(std::string map) { mSkirmish->setSkirmishMap(std::move(map)); }
    std::string getSkirmishMap() const { return mSkirmish->getSkirmishMap(); }
    void setSkirmishDifficultyLevel(int v) { mSkirmish->setSkirmishDifficulty(v); }
    int getSkirmishDifficultyLevel() const { return mSkirmish->getSkirmishDifficulty(); }
    void setDoneSkirmish(bool on) { mSkirmish->setDoneSkirmish(on); }
    bool getDoneSkirmish() const { return mSkirmish->getDoneSkirmish(); }
    void setShowSkirmishDisconnectConfirm(int v) { mSkirmish->setShowSkirmishDisconnectConfirm(v); }
    int getShowSkirmishDisconnectConfirm() const { return mSkirmish->getShowSkirmishDisconnectConfirm(); }
    void setSkirmishCustom(bool on) { mSkirmish->setSkirmishCustom(on); }
    bool getSkirmishCustom() const { return mSkirmish->getSkirmishCustom(); }

    // The chosen team, the page's "Team" value: 1 the Axis, 2 the Allies.
    int getTeam() const { return mTeam; }
    void setTeam(int team) { mTeam = team; }
    CampaignMenu* getCampaignMenu() { return mCampaign; }
    SkirmishMenu* getSkirmishMenu() { return mSkirmish; }
    const CampaignMenu* getCampaignMenu() const { return mCampaign; }
    const SkirmishMenu* getSkirmishMenu() const { return mSkirmish; }

private:
    CampaignMenu* mCampaign = nullptr;
    SkirmishMenu* mSkirmish = nullptr;
    int mTeam = 2;
};

}  // namespace vosk::qv::menu

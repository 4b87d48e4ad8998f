// The single-player page: its two child pages, its team, the profile's settings file of "Game"
// lines with its conversion into start values, and the loading and cancel steps of a start.
#include "QvMenu/SingleplayerMenu.h"

#include <cstdio>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileReplace.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/ISettingsFolders.h"

namespace vosk::qv::menu {

namespace {

// One row of the grade conversion.
struct GradeValues {
    // Each column is read by a grade of its own, so one row's values need not end up together in a
    // game.
    float aiSkill;
    // Own and enemy share are read as a pair from the row of the bot ratio: ratio 2 gives 3 to 4,
    // ratio 4 gives 1 to 3.
    int ownShare;
    int enemyShare;
    int lives;
};

// Grades 1 to 4, then the row of every other value.
constexpr GradeValues kGradeValues[5] = {
    {0.25f, 1, 1, 1}, {0.5f, 3, 4, 5}, {0.75f, 1, 2, 10}, {1.0f, 1, 3, 20}, {0.5f, 1, 1, 5},
};

// Any int is accepted: grade 3 reads index 2, while 0, -1 or 7 all read index 4, so the index
// stays inside the table. The reference points into a constant table and stays valid.
const GradeValues& gradeValues(int grade) { return kGradeValues[grade >= 1 && grade <= 4 ? grade - 1 : 4]; }

// A "Game.<command> <number>" line.
std::string settingLine(const char* command, int value) {
    // A longer line would be cut at 95 characters and lose its line break, joining it to the next
    // command. The commands used here stay well below that, even with an 11-character number.
    char line[96];
    std::snprintf(line, sizeof line, "Game.%s %d\n", command, value);
    return line;
}

}  // namespace

bool askBeforeLeavingGame(int& confirmation) {
    if (qvMenu != nullptr && qvMenu->getStartingGame() != -1 && qvMenu->getLoadState() != 0 && confirmation == 0) {
        confirmation = 1;
        qvMenu->playMenuCancel();
        return true;
    }
    // Using up the 2 makes the next start ask again.
    if (confirmation == 2) confirmation = 0;
    return false;
}

void replayRunningMap() {
    // Each step has its own guard, so the messages are cleared and the spawn menu opens even when
    // there is no map to restart.
    if (game != nullptr && gameServerHost != nullptr) gameServerHost->restartMap();
    if (qvMenu != nullptr) qvMenu->clearMessages();
    if (hudManager != nullptr && hudManager->getSpawnInterface() != nullptr)
        hudManager->getSpawnInterface()->activateSpawnMenu(true);
}

// The pages get this pointer before construction has finished; their constructors may store it but
// not call through it. Both are owned here and deleted in the destructor.
SingleplayerMenu::SingleplayerMenu() : mCampaign(new CampaignMenu(this)), mSkirmish(new SkirmishMenu(this)) {}

SingleplayerMenu::~SingleplayerMenu() {
    delete mCampaign;
    delete mSkirmish;
}

void SingleplayerMenu::init(zarn::menu::ZarnSystem* system) {
    mSystem = system;
    mCampaign->init(system);
    mSkirmish->init(system);
}

// The results of the two pages are dropped, so true does not tell that their lists were
// registered.
bool SingleplayerMenu::registerMenuData() {
    mCampaign->registerMenuData();
    mSkirmish->registerMenuData();
    if (mSystem == nullptr) return true;
    HudDataRegistrar data(mSystem, "Campaign");
    // The member's address is handed over, not a copy of the team.
    data.add(&mTeam, "Team");
    return true;
}

bool SingleplayerMenu::registerMenuFunctions() {
    mCampaign->registerMenuFunctions();
    mSkirmish->registerMenuFunctions();
    using M = SingleplayerMenu;
    // The table holds member pointers only and the object is passed separately, so one static
    // table serves every instance.
    static const PageFunction<M> kFunctions[] = {
        {"", "LoadSinglePlayer", &M::loadSinglePlayer},
        {"", "StartSinglePlayer", &M::startSinglePlayer},
        {"", "CancelSinglePlayer", &M::cancelSinglePlayer},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

void SingleplayerMenu::update(void*) {
    mCampaign->update(nullptr);
    mSkirmish->update(nullptr);
}

bool SingleplayerMenu::loadSinglePlayer() {
    if (qvMenu == nullptr) return true;
    // A load state other than 0, together with a starting game other than -1, is what makes
    // askBeforeLeavingGame ask.
    qvMenu->setLoadState(1);
    // The menu files call it once a level has been chosen; without one there is no text to show.
    if (levelManager != nullptr && levelManager->mCurrentLevel != nullptr)
        qvMenu->setLoadText(qvMenu->getLoadText(levelManager->mCurrentLevel->mDirectory));
    // Only the request is noted here; the campaign is not started by this call.
    if (qvMenu->startingCampaign()) qvMenu->setStartCampaignPending(true);
    return true;
}

bool SingleplayerMenu::cancelSinglePlayer() {
    if (qvMenu != nullptr) {
        qvMenu->setShowDisconnect(0);
        // With -1 askBeforeLeavingGame no longer asks, whatever the load state is.
        qvMenu->setStartingGame(-1);
        qvMenu->setMenuState(0);
        qvMenu->stopMusic();
        qvMenu->playMusic(MMMenu);
    }
    if (gameServerHost != nullptr) gameServerHost->setMenuReturn(true);
    if (qvMenu != nullptr) qvMenu->setMainMenuDelay(2.0f);
    return true;
}

// ---- The settings file ----

std::string SingleplayerMenu::settingsFileName() {
    const std::string profile = menuManager != nullptr ? menuManager->getProfile() : std::string();
    // The profile becomes a folder of the path, so it is checked before the path is built.
    if (zarn::isSettingsName(profile)) {
        char path[256];
        // The fixed parts take 43 characters, which leaves 212 for the profile; a higher
        // kMaxSettingsNameLength would need a larger buffer.
        std::snprintf(path, sizeof path, "%s/%s/%s", "Settings/Profiles", profile.c_str(), "SinglePlayerSettings.con");
        return path;
    }
    zarn::streamWarning() << "SinglePlayerSettings.con not read or written: the profile \""
                          << zarn::escapeForLog(profile) << "\" is not one plain name of at most "
                          << zarn::kMaxSettingsNameLength << " characters";
    // The empty name is the sign by which saving and loading skip the file.
    return std::string();
}

std::string SingleplayerMenu::settingsScript() {
    std::string text = "rem *** SinglePlayerSettings ***\n\n";
    text += settingLine("setSkirmishAiSkill", getSkirmishAiSkill());
    text += settingLine("setSkirmishBotRatio", getSkirmishBotRatio());
    text += settingLine("setSkirmishNrOfLives", getSkirmishNrOfLives());
    // The team belongs to this page and is shared, but is stored by a skirmish command.
    text += settingLine("setSkirmishTeam", mTeam);
    if (levelManager != nullptr && levelManager->mCurrentLevel != nullptr) {
        const std::string& folder = levelManager->mCurrentLevel->mDirectory;
        // The line is read back as one word: a folder that would not be is left out.
        if (!folder.empty() && zarn::isScriptSafeValue(folder, false)) {
            // Building the text therefore changes the page's state too, even if writing the file
            // fails afterwards.
            mSkirmish->setSavedSkirmishMap(folder);
            text += "Game.setSavedSkirmishMap " + folder + "\n";
        } else {
            zarn::streamWarning() << "SinglePlayerSettings.con: the level folder \"" << zarn::escapeForLog(folder)
                                  << "\" would not read back as one word; no saved skirmish map written";
        }
    }
    // The extra line break leaves a blank line between the skirmish and the campaign settings.
    text += settingLine("setSkirmishDifficulty", getSkirmishDifficultyLevel()) + "\n";
    text += settingLine("setCampaignAiSkill", getCampaignAiSkill());
    text += settingLine("setCampaignBotRatio", getCampaignBotRatio());
    text += settingLine("setCampaignNrOfLives", getCampaignNrOfLives());
    text += settingLine("setCampaignDifficulty", getCampaignDifficultyLevel());
    return text;
}

void SingleplayerMenu::saveSinglePlayerSettings() {
    const std::string name = settingsFileName();
    // Leaving here, or at the empty path below, also skips settingsScript, so the saved skirmish
    // map keeps its old value.
    if (name.empty()) return;
    const std::string path = settingsFolders != nullptr ? settingsFolders->getValidSaveSettingsDir(name) : name;
    if (path.empty()) return;
    zarn::io::replaceFileContents(path, settingsScript());
}

void SingleplayerMenu::loadSinglePlayerSettings() {
    // Taken before the file runs, like the values below, because its commands overwrite the page's
    // settings.
    const bool chosen = levelManager != nullptr && levelManager->mSkirmishLevel != nullptr;
    const int team = mTeam;
    // The order must match the indexes used when the values are put back at the end.
    const int kept[5] = {getSkirmishAiSkill(), getSkirmishBotRatio(), getSkirmishTicketRatio(), getSkirmishNrOfLives(),
                         getSkirmishDifficultyLevel()};
    const std::string name = settingsFileName();
    // The lines below count on the file's commands having taken effect when this returns.
    if (!name.empty()) runOnMainConsole(settingsLoadPath(name));
    // Level 1 is the custom difficulty on both pages; the flags are set even when no file was run.
    mSkirmish->setSkirmishCustom(getSkirmishDifficultyLevel() == 1);
    mCampaign->setCampaignCustom(getCampaignDifficultyLevel() == 1);
    // The campaign values are never put back: they stay as the file left them.
    if (!chosen) return;
    mTeam = team;
    setSkirmishAiSkill(kept[0]);
    setSkirmishBotRatio(kept[1]);
    setSkirmishTicketRatio(kept[2]);
    setSkirmishNrOfLives(kept[3]);
    setSkirmishDifficultyLevel(kept[4]);
}

// The four results must not be null. With ratio 2, lives grade 4 and skill 3 they become 3, 4, 20
// and 0.75. An unknown lives grade such as 7 gives 5 here, whereas getNumberOfLives returns the 7
// itself.
void SingleplayerMenu::convertSinglePlayerSettings(bool campaign, int* ownShare, int* enemyShare, int* lives,
                                                   float* aiSkill) const {
    const int skill = campaign ? getCampaignAiSkill() : getSkirmishAiSkill();
    const int ratio = campaign ? getCampaignBotRatio() : getSkirmishBotRatio();
    const int grade = campaign ? getCampaignNrOfLives() : getSkirmishNrOfLives();
    *ownShare = gradeValues(ratio).ownShare;
    *enemyShare = gradeValues(ratio).enemyShare;
    *lives = gradeValues(grade).lives;
    *aiSkill = gradeValues(skill).aiSkill;
}

}  // namespace vosk::qv::menu

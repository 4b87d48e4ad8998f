// The campaign page: its data and functions, the campaign's maps and progress, a played level's
// statistics, a new or continued campaign, the start of its next level (through the controller,
// or a restart of the program while a game exists), the replay, and the round end's buttons with
// the campaign's end statistics.
#include <cstdio>
#include <filesystem>
#include <list>
#include <string>
#include <strings.h>
#include <system_error>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/WorldObject/IGamePlayer.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "QvMenu/CampaignGame.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "menuframework/Data.h"

namespace vosk::qv::menu {

namespace {

std::string currentProfile() { return menuManager != nullptr ? menuManager->getProfile() : std::string(); }

// The campaign script leaves the next level in the game server host, and this reads it back. Empty
// means that there is no host or that no level is set; selectCampaign builds its decision on that.
std::string setupCurrentLevel() {
    return gameServerHost != nullptr ? gameServerHost->getCurrentLevel() : std::string();
}

void setSetupCurrentLevel(const std::string& level) {
    if (gameServerHost != nullptr) gameServerHost->setCurrentLevel(level);
}

std::vector<std::string> campaignMapList() {
    return gameServerHost != nullptr ? gameServerHost->getMapList() : std::vector<std::string>();
}

// Ignores letter case, so map list entries, level directories and level names match however they
// are capitalised.
bool sameCampaignName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A profile names a folder of the save path: one plain settings name, else a warning.
bool isSettingsNameOrWarn(const std::string& profile) {
    if (zarn::isSettingsName(profile)) return true;
    zarn::streamWarning() << "Campaign files not read, listed or deleted: the profile \"" << zarn::escapeForLog(profile)
                          << "\" is not one plain name of at most " << zarn::kMaxSettingsNameLength << " characters";
    return false;
}

// The restart's options carry the profile as one word of the command line and name its folder.
bool profileFitsRestart(const std::string& profile) {
    // startCampaign and nextCampaign paste the profile unquoted into the restart options. A name
    // with a blank would fall apart into two words there, so it has to pass as a script word as
    // well as a folder name.
    if (!isSettingsNameOrWarn(profile)) return false;
    return zarn::acceptsScriptWord("campaignProfile", profile);
}

// Works on its own copy. It turns a map list entry such as "some_map" into "some map", the form in
// which level names and lexicon keys are looked up.
std::string underscoresAsBlanks(std::string name) {
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

std::u16string lexiconText(const std::string& key) { return zarn::locale.getWideLocale(key); }

}  // namespace

// Gives a relative folder with a closing slash, such as "save/Default/2/", so that callers can
// append a file name directly. A refused profile gives an empty string, which callers must test
// before appending: otherwise "campaign.con" alone would name a file outside any profile's folder.
std::string CampaignMenu::saveFolder(const std::string& profile, int team) {
    if (!isSettingsNameOrWarn(profile)) return std::string();
    return "save/" + profile + "/" + std::to_string(team) + "/";
}

// The menu system holds the addresses of these two member lists, so they have to be withdrawn
// before the members are destroyed. The flags limit this to lists whose registration succeeded.
CampaignMenu::~CampaignMenu() {
    if (mSystem == nullptr) return;
    if (mLevelsListRegistered) mSystem->removeNamedObject(&mLevelsList);
    if (mStatisticsListRegistered) mSystem->removeNamedObject(&mStatisticsList);
}

bool CampaignMenu::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Campaign");
    data.addText(mCampaignMapData, mCampaignMap, "CampaignMap");
    data.add(&mAiSkill, "CampaignAiSkill");
    data.add(&mBotRatio, "CampaignBotRatio");
    data.add(&mTicketRatio, "CampaignTicketRatio");
    data.add(&mNrOfLives, "CampaignNrOfLives");
    data.add(&mOverallDifficulty, "CampaignOverallDifficulty");
    data.add(&mDifficultyLevel, "CampaignDifficultyLevel");
    data.add(&mCustom, "CampaignCustom");
    // The flag keeps a repeated call from registering the list again and from adding its columns a
    // second time.
    if (!mLevelsListRegistered) {
        mLevelsListRegistered = mSystem->registerData(&mLevelsList, "Campaign") != nullptr;
        if (!mLevelsListRegistered) return false;
        mLevelsList.addColumn(200);
        mLevelsList.addHiddenColumn();
    }
    data.add(&mNewCampaign, "NewCampaignFlag");
    data.add(&mDisableContinue, "DisableContinueCampaign");
    data.add(&mFinished, "FinishedCampaign");
    data.add(&mShowDisconnectConfirm, "ShowCampaignDisconnectConfirm");
    data.add(&m_showCampaignConfirm, "ShowCampaignConfirm");
    if (!mStatisticsListRegistered) {
        mStatisticsListRegistered = mSystem->registerData(&mStatisticsList, "Campaign") != nullptr;
        if (!mStatisticsListRegistered) return false;
        mStatisticsList.addColumn(120);
        mStatisticsList.addColumn(300);
    }
    // From here on names are registered without the "Campaign" directory, so the pages find the
    // outcome as plain "CampaignVictory".
    data.setDirectory("");
    data.add(&mVictory, "CampaignVictory");
    return true;
}

bool CampaignMenu::registerMenuFunctions() {
    using M = CampaignMenu;
    // The table is shared by all instances, since it holds member pointers only; the object comes
    // from the this pointer passed along below. The three entries with an empty directory are the
    // round end's buttons.
    static const PageFunction<M> kFunctions[] = {
        {"Campaign", "ScrollUpCampaignLevelsList", &M::scrollUpCampaignLevelsList},
        {"Campaign", "ScrollDownCampaignLevelsList", &M::scrollDownCampaignLevelsList},
        {"Campaign", "ScrollUpCampaignStatisticsList", &M::scrollUpCampaignStatisticsList},
        {"Campaign", "ScrollDownCampaignStatisticsList", &M::scrollDownCampaignStatisticsList},
        {"Campaign", "InitCampaign", &M::initCampaign},
        {"Campaign", "StartCampaign", &M::startCampaign},
        {"", "ReplayCampaign", &M::replayCampaign},
        {"", "DoneCampaign", &M::doneCampaign},
        {"", "NextCampaign", &M::nextCampaign},
        {"Campaign", "SelectCampaignLevel", &M::selectCampaignLevel},
        {"Campaign", "SelectCampaign", &M::selectCampaign},
        {"Campaign", "NewCampaign", &M::newCampaign},
        {"Campaign", "ContinueCampaign", &M::continueCampaign},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

void CampaignMenu::update(void*) {
    // The mean of the three settings, with 25 points for each step: 1, 2 and 3 give 6 / 3 * 25 =
    // 50. The ticket ratio does not count.
    mOverallDifficulty = zarn::wholeNumberOf(static_cast<float>(mAiSkill + mBotRatio + mNrOfLives) / 3.0f * 25.0f);
}

void CampaignMenu::setYTextOffset(int offset) {
    mYTextOffset = offset;
    mLevelsList.setYTextOffset(static_cast<float>(offset));
    mStatisticsList.setYTextOffset(static_cast<float>(offset));
}

// The member is updated even while there is no data object or menu system, so the chosen picture
// is not lost.
void CampaignMenu::showCampaignMap(const std::string& thumbnail) {
    if (mCampaignMapData != nullptr && mSystem != nullptr) mCampaignMapData->set(*mSystem, thumbnail.c_str());
    mCampaignMap = thumbnail;
}

// ---- The campaign's maps and progress ----

bool CampaignMenu::initCampaign() {
    zarn::streamDebug() << "initCampaign";
    mPage->loadSinglePlayerSettings();
    // Emptied before the script runs, so that opening the page again does not add the maps to
    // those of the last visit. selectCampaign reads the list and therefore comes after both.
    if (gameServerHost != nullptr) gameServerHost->clearMapList();
    runOnMainConsole("Korrin/Game/CampaignMapList.con");
    selectCampaign();
    // A single row is the level to be played with no played level before it, so there is nothing
    // to continue.
    mDisableContinue = mLevelsList.getNumberOfRows() == 1;
    return true;
}

// Reads the saved campaign of the page's team and rebuilds the level list from it. There are three
// outcomes: no script could be run, so a new campaign starts at the first map; the script names a
// level, which is next; or it ran and names none, so the campaign is finished and its last map is
// shown.
bool CampaignMenu::selectCampaign() {
    const int team = mPage->getTeam();
    const std::string profile = currentProfile();
    // This text serves the log only and is cut at 159 characters. The path that is really opened
    // comes from saveFolder, which can refuse the profile.
    char shown[160];
    std::snprintf(shown, sizeof shown, "save/%s/%d/campaign.con", profile.c_str(), team);
    zarn::streamDebug() << "loading campaign: " << zarn::escapeForLog(shown);
    const std::string folder = saveFolder(profile, team);
    // The empty test has to come first: a refused profile must not lead to running a campaign.con
    // from another folder.
    const bool loaded = !folder.empty() && runOnMainConsole(settingsLoadPath(folder + "campaign.con"));
    mNewCampaign = false;
    // Clears the level left by an earlier selection. Otherwise the new campaign would find a level
    // set below and begin there instead of at the first map.
    if (!loaded) {
        setSetupCurrentLevel(std::string());
        mNewCampaign = true;
    }
    mLevelsList.clearAll();
    mNextMap = setupCurrentLevel();
    float alpha = 1.0f;
    mFinished = false;
    const std::vector<std::string> maps = campaignMapList();
    if (mNextMap.empty()) {
        if (mNewCampaign) {
            // The level is stored in the host first and read back, so that the host and mNextMap
            // agree on it.
            setSetupCurrentLevel(gameServerHost != nullptr ? gameServerHost->nextLevelInMaplist(true) : std::string());
            mNextMap = setupCurrentLevel();
        } else {
            alpha = 0.5f;
            mFinished = true;
            mNextMap = maps.empty() ? std::string() : maps.back();
        }
    }
    Level* level = nullptr;
    if (levelManager != nullptr) {
        for (Level* entry : levelManager->mLevels)
            if (sameCampaignName(entry->mDirectory, mNextMap)) {
                level = entry;
                break;
            }
        // Also stores null when no level matches, and startCampaign then refuses to start.
        levelManager->mCurrentLevel = level;
    }
    if (level != nullptr) {
        mCampaignMapName = lexiconText(level->mName);
        // Lists the maps before the next level, dimmed as played, and then the level itself. With
        // maps A, B, C and B next, the rows are A and B and the focus goes to row 1. Column 0 is
        // the translated name; column 2 holds the plain name that selectCampaignLevel looks up.
        for (const std::string& entry : maps) {
            if (sameCampaignName(entry, level->mDirectory)) break;
            const std::string key = underscoresAsBlanks(entry);
            mLevelsList.addCellData(0, lexiconText(key), 1, 1, 1, 0.5f);
            mLevelsList.addCellData(2, key, 1, 1, 1, 1);
        }
        showCampaignMap(level->mThumbnail);
        mLevelsList.addCellData(0, mCampaignMapName, 1, 1, 1, alpha);
        mLevelsList.addCellData(2, level->mName, 1, 1, 1, alpha);
        const int last = mLevelsList.getNumberOfRows() - 1;
        mLevelsList.setFocusIndex(last);
        mLevelsList.setScrollIndex(last);
    }
    // Without a saved campaign the focused level is selected at once, which also clears statistics
    // left from another campaign.
    if (!loaded) selectCampaignLevel();
    return true;
}

// Makes the focused row's level the current one and shows its picture and saved statistics. It
// returns true even when the row matches no level or no statistics load; those cases only end
// earlier, with the same sound.
bool CampaignMenu::selectCampaignLevel() {
    const std::string key = mLevelsList.getActiveCellData(2);
    Level* level = nullptr;
    if (levelManager != nullptr)
        for (Level* entry : levelManager->mLevels)
            if (sameCampaignName(entry->mName, key)) {
                level = entry;
                break;
            }
    if (level == nullptr) {
        if (qvMenu != nullptr) qvMenu->playMenuHighLight();
        return true;
    }
    // No null test is needed: a level can only have been found through levelManager.
    levelManager->mCurrentLevel = level;
    showCampaignMap(level->mThumbnail);
    // Cleared before loading, so a level without saved statistics shows an empty list and not the
    // rows of the level selected before.
    mStatisticsList.clearAll();
    if (qvMenu == nullptr || !qvMenu->loadPlayerStats(currentProfile(), mPage->getTeam(), level->mDirectory)) {
        if (qvMenu != nullptr) qvMenu->playMenuHighLight();
        return true;
    }
    // The level that is still to be played gets no rows, even if statistics for it could be
    // loaded. In a finished campaign the host's level is empty, so the last map shows its rows
    // too.
    if (setupCurrentLevel() != level->mDirectory) {
        const PlayerStats& stats = qvMenu->getPlayerStats();
        static const char* const kVictory[4] = {"DEBRIEFING_DRAW", "DEBRIEFING_MINOR_VICTORY",
                                                "DEBRIEFING_MAJOR_VICTORY", "DEBRIEFING_TOTAL_VICTORY"};
        static const char* const kDefeat[4] = {"DEBRIEFING_DRAW", "DEBRIEFING_MINOR_DEFEAT", "DEBRIEFING_MAJOR_DEFEAT",
                                               "DEBRIEFING_TOTAL_DEFEAT"};
        std::u16string result;
        // The range test protects the index into the four-entry tables. With another type the
        // first row stays blank, and the remaining rows are still written.
        if (stats.victoryType >= 0 && stats.victoryType <= 3)
            result = lexiconText((stats.winner == mPage->getTeam() ? kVictory : kDefeat)[stats.victoryType]);
        auto sum = [](const PlayerStats::CountMap& counts) {
            int total = 0;
            for (const auto& entry : counts) total += entry.second;
            return total;
        };
        // Adds up every template's count, whereas tallyStatistics leaves out knives and unknown
        // templates, so these figures can be higher than those of the campaign's end. 5 hits of 15
        // shots show as "33%".
        const int shots = sum(stats.bulletsFired), hits = sum(stats.bulletsGivingDamage);
        auto row = [this](const std::u16string& label, const std::string& value) {
            mStatisticsList.addCellData(0, label, 1, 1, 1, 1);
            mStatisticsList.addCellData(1, value, 1, 1, 1, 1);
        };
        row(result, std::string());
        row(lexiconText("STATISTICS_SCORE"), std::to_string(stats.score));
        row(lexiconText("STATISTICS_KILLS"), std::to_string(stats.kills));
        row(lexiconText("STATISTICS_DEATHS"), std::to_string(stats.deaths));
        row(lexiconText("STATISTICS_SHOTS_FIRD"), std::to_string(shots));
        row(lexiconText("STATISTICS_HITS"), std::to_string(hits));
        row(lexiconText("STATISTICS_HITRATIO"), percentText(hitRatioOf(hits, shots)));
        row(lexiconText("STATISTICS_VEHICLES_DESTROYED"), std::to_string(sum(stats.vehicleDestroyed)));
    }
    qvMenu->playMenuHighLight();
    return true;
}

// Expects the folder with its closing slash, as saveFolder builds it, because file names are
// appended directly.
void CampaignMenu::deleteSaveFolderFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string path = settingsLoadPath(folder);
    // The settings folder itself can come back as an empty path; the check below then takes "." in
    // its place.
    const std::string root = settingsLoadPath(std::string());
    if (path.empty() || zarn::io::fileManager == nullptr) return;
    // The folder itself must not lead out of the settings folder through a link.
    const std::string outside = zarn::io::pathOutsideFolder(folder, root.empty() ? std::string(".") : root);
    if (!outside.empty()) {
        zarn::streamWarning() << "Campaign files not deleted: \"" << zarn::escapeForLog(path) << "\" " << outside;
        return;
    }
    std::list<zarn::io::FileInfo> entries;
    zarn::io::fileManager->findFiles(path, false, entries);
    for (const zarn::io::FileInfo& entry : entries) {
        const std::string file = path + entry.name;
        // symlink_status looks at the entry itself and does not follow a link. If the query fails,
        // the type is not regular, so the entry is skipped and no exception is thrown.
        std::error_code error;
        // Only a plain file of this folder: never a folder, never a link (wherever it leads).
        if (entry.isDirectory || !zarn::isPlainFileName(entry.name) ||
            fs::symlink_status(file, error).type() != fs::file_type::regular)
            continue;
        zarn::io::fileManager->deleteFile(file);
    }
}

// Works in two steps when a save exists: the first call only raises the flag that makes the page
// ask, and the second call, with the flag still 1, deletes the save and begins anew. Without a
// save the first call goes straight through.
bool CampaignMenu::newCampaign() {
    zarn::streamDebug() << "newCampaign: " << m_showCampaignConfirm;
    // Read before loadSinglePlayerSettings, which may change the page's team; the restart of a
    // finished campaign below puts this one back.
    const int team = mPage->getTeam();
    const std::string folder = saveFolder(currentProfile(), team);
    const bool saved = !folder.empty() && zarn::io::fileManager != nullptr &&
                       zarn::io::fileManager->fileExists(settingsLoadPath(folder + "campaign.con"));
    if (saved && m_showCampaignConfirm != 1) {
        m_showCampaignConfirm = 1;
        zarn::streamDebug() << "m_showCampaignConfirm = 1";
        return true;
    }
    zarn::streamDebug() << "m_showCampaignConfirm = 0";
    m_showCampaignConfirm = 0;
    if (!folder.empty()) deleteSaveFolderFiles(folder);
    mPage->loadSinglePlayerSettings();
    GeneralOptions::current().loadGeneralOptions();
    // Remembered here because selectCampaign resets mFinished. A campaign begun anew after a
    // finished one starts its first level at once; otherwise the player stays on the page.
    const bool finished = mFinished;
    selectCampaign();
    if (finished) {
        mPage->setTeam(team);
        startCampaign();
    }
    return true;
}

bool CampaignMenu::continueCampaign() {
    // Compares the state before and after reading the save again: an unchanged state gets the
    // confirming sound, a changed one the cancel sound.
    const bool wasNew = mNewCampaign;
    selectCampaign();
    if (qvMenu != nullptr) {
        if (wasNew == mNewCampaign)
            qvMenu->playMenuOk();
        else
            qvMenu->playMenuCancel();
    }
    return true;
}

// ---- The level start ----

bool CampaignMenu::startCampaign() {
    if (levelManager == nullptr || levelManager->mCurrentLevel == nullptr) return false;
    if (askBeforeLeavingGame(mShowDisconnectConfirm)) return true;
    // A finished campaign has no level to start. Raising the flag makes the page ask for a new
    // campaign, and the next newCampaign call then takes the question as answered.
    if (mFinished) {
        m_showCampaignConfirm = 1;
        if (qvMenu != nullptr) qvMenu->playMenuCancel();
        return true;
    }
    const std::string profile = currentProfile();
    // Tested only while a game exists, since only then does the profile travel in the restart
    // options. It comes before the settings are saved and the sound is played, so a refusal leaves
    // both undone.
    if (game != nullptr && !profileFitsRestart(profile)) return false;
    mPage->saveSinglePlayerSettings();
    GeneralOptions::saveGeneralOptionsFromCode();
    if (qvMenu != nullptr) qvMenu->playMenuOk();
    mCampaignTeam = mPage->getTeam();
    // Without a running game the level is prepared in this process; with one, the program is
    // restarted and the options carry the choice over.
    if (game == nullptr) {
        restartStartCampaign(profile, mCampaignTeam, mNewCampaign);
        return true;
    }
    char options[160];
    std::snprintf(options, sizeof options, "+continueCampaign 1 +campaignProfile %s +campaignId %d +newCampaign 1",
                  profile.c_str(), mCampaignTeam);
    if (gameServerHost != nullptr) gameServerHost->restart(options, "");
    return true;
}

// Prepares the menu for loading the campaign's next level: it selects the level, then sets
// briefing, picture and texts, and last the load state and transition. startCampaign calls it
// directly when no game exists.
void CampaignMenu::restartStartCampaign(const std::string& profile, int team, bool newCampaign) {
    zarn::streamDebug() << "tempStartCampaign: " << team << " new: " << newCampaign;
    if (qvMenu != nullptr) qvMenu->setNavigate(1);
    mCampaignTeam = team;
    mNewCampaign = newCampaign;
    const std::string folder = saveFolder(profile, team);
    if (!folder.empty()) runOnMainConsole(settingsLoadPath(folder + "campaign.con"));
    // After a restart the page has not been opened yet, so the map list, the settings and the
    // level rows are loaded here. A direct start already has them.
    if (gameServerHost != nullptr && gameServerHost->wasRestarted()) {
        initCampaign();
        GeneralOptions::current().loadGeneralOptions();
    }
    // The last row is the level to be played. Without this step, an earlier level that the player
    // had focused to see its statistics would be started instead.
    mLevelsList.setFocusIndex(mLevelsList.getNumberOfRows() - 1);
    selectCampaignLevel();
    // selectCampaignLevel may have found nothing, so the level and the menu are tested before they
    // are used below.
    if (levelManager == nullptr || levelManager->mCurrentLevel == nullptr || qvMenu == nullptr) return;
    const Level& level = *levelManager->mCurrentLevel;
    zarn::streamDebug() << "startCampaign: " << level.mName;
    if (gameServerHost != nullptr) gameServerHost->setMenuReturn(false);
    qvMenu->playMusic(MMCampaign);
    qvMenu->setInitEffect(2);
    qvMenu->setShowBackground(true);
    qvMenu->setMenuState(3);
    // Team 2 gets the Allied briefing, and any other number the Axis one.
    const Briefing& briefing = team == 2 ? level.mAlliedBriefing : level.mAxisBriefing;
    qvMenu->setBriefing(lexiconText(briefing.mCampaign), lexiconText(briefing.mObjectives),
                        lexiconText(briefing.mHints));
    qvMenu->setStartingGame(team == 2 ? 1 : 4);
    qvMenu->setBriefingPicture(level.mBriefingPicture);
    qvMenu->setCurrentMap(level.mName);
    qvMenu->setLevelNameText(lexiconText(level.mName));
    qvMenu->setEscapeToCancel(lexiconText("LOADING_PRESS_ESCAPE_TO_CANCEL"));
    qvMenu->setLoadState(0);
    qvMenu->setTransitionEffect(3);
}

bool CampaignMenu::replayCampaign() {
    if (qvMenu != nullptr) qvMenu->setShowDebriefing(0);
    replayRunningMap();
    return true;
}

// ---- The round end ----

namespace {

// The outcome code as the texts take it: 1 to 12.
int outcomeRow(int code) { return code < 1 ? 3 : code > 12 ? 12 : code; }

}  // namespace

// The codes run in blocks of three: Allied victory, Axis victory, Allied defeat, Axis defeat, each
// from total to minor. Code 5 becomes row 4: block 1 is Axis, 4 % 3 = 1 is MAJOR, and below 6 is a
// victory, so "DEBRIEFING_AXIS_MAJOR_VICTORY". Code 9 gives "DEBRIEFING_ALLIED_MINOR_DEFEAT".
// Codes below 1 count as 3, codes above 12 as 12.
std::string CampaignMenu::outcomeTextKey(int code) {
    static const char* const kGrades[3] = {"TOTAL", "MAJOR", "MINOR"};
    const int row = outcomeRow(code) - 1;
    const bool allied = row / 3 == 0 || row / 3 == 2;
    return std::string("DEBRIEFING_") + (allied ? "ALLIED_" : "AXIS_") + kGrades[row % 3] +
           (row < 6 ? "_VICTORY" : "_DEFEAT");
}

// The same blocks without the grade: code 5 gives "DEBRIEFING_AXIS_VICTORY". The side rule has to
// stay equal to that of outcomeTextKey, or heading and text would name different sides.
std::string CampaignMenu::outcomeHeadingKey(int code) {
    const int row = outcomeRow(code) - 1;
    const bool allied = row / 3 == 0 || row / 3 == 2;
    return std::string("DEBRIEFING_") + (allied ? "ALLIED" : "AXIS") + (row < 6 ? "_VICTORY" : "_DEFEAT");
}

bool CampaignMenu::showRoundEnd() {
    if (qvMenu == nullptr) return true;
    const bool victory = isVictory(mVictory);
    // The flag is cleared after the music starts, so showing the screen again does not start it
    // over.
    if (qvMenu->getEndMusic()) {
        qvMenu->playMusic(victory ? MMMissionEarly : MMMissionLate);
        qvMenu->setEndMusic(false);
    }
    qvMenu->setDebriefingText(lexiconText(outcomeTextKey(mVictory)));
    qvMenu->setDebriefingHeading(lexiconText(outcomeHeadingKey(mVictory)));
    zarn::streamDebug() << "Show splash screen!";
    // State 3 changes what the buttons do: in state 2 doneCampaign and nextCampaign lead here, and
    // once it is 3 they leave the campaign.
    qvMenu->setShowDebriefing(3);
    drawEndCampaignStats();
    return true;
}

bool CampaignMenu::doneCampaign() {
    zarn::streamDebug() << "doneCampaign";
    const int state = qvMenu != nullptr ? qvMenu->getShowDebriefing() : 0;
    if (state == 2) return showRoundEnd();
    // Saving comes before the restart, which ends the running game that holds the results. From
    // the end screen (state 3) only a victory is saved; in the other states the outcome does not
    // matter.
    if (CampaignGame* server = campaignGameServer())
        if (state != 3 || isVictory(mVictory)) server->saveCampaign(currentProfile());
    if (gameServerHost != nullptr) gameServerHost->restart("+goToInterface 1", "");
    return true;
}

bool CampaignMenu::nextCampaign() {
    if (levelManager == nullptr || levelManager->mCurrentLevel == nullptr) return false;
    const int state = qvMenu != nullptr ? qvMenu->getShowDebriefing() : 0;
    zarn::streamDebug() << "qvMenu->mShowDebriefing: " << state;
    // From the end screen the player goes back to the menu without a restart: the briefing and
    // debriefing states are reset, the menu music replaces the round's, and the pause is lifted.
    if (state == 3 && qvMenu != nullptr) {
        qvMenu->setShowDisconnect(0);
        qvMenu->setStartingGame(-1);
        mDone = true;
        qvMenu->setMenuState(0);
        qvMenu->stopMusic();
        qvMenu->playMusic(MMMenu);
        if (gameServerHost != nullptr) {
            gameServerHost->toggleGamePause(false);
            gameServerHost->setMenuReturn(true);
        }
        // The level just played is removed from the host before selectCampaign reads the save, so
        // it cannot pass for the next level when the script sets none.
        setSetupCurrentLevel(std::string());
        selectCampaign();
        return true;
    }
    if (state == 2) return showRoundEnd();
    const std::string profile = currentProfile();
    // An unfit profile ends the call before anything is saved or restarted, though the button
    // still counts as handled.
    if (!profileFitsRestart(profile)) return true;
    // Must precede the restart: the restarted program finds its next level in the progress script
    // written here.
    if (CampaignGame* server = campaignGameServer()) server->saveCampaign(profile);
    char options[160];
    // The team is the one the campaign was started with, not the page's present choice, and it
    // selects the save folder after the restart.
    std::snprintf(options, sizeof options, "+continueCampaign 1 +campaignProfile %s +campaignId %d +newCampaign 0",
                  profile.c_str(), mCampaignTeam);
    if (gameServerHost != nullptr) gameServerHost->restart(options, "");
    return true;
}

// Fills the debriefing with the local player's campaign totals: the tally rows first, then a list
// with his single row.
void CampaignMenu::drawEndCampaignStats() {
    zarn::world::IPlayer* local =
        zarn::world::playerManager != nullptr ? zarn::world::playerManager->getLocalHumanPlayer() : nullptr;
    if (local == nullptr || qvMenu == nullptr) return;
    PlayerStatistics totals;
    totals.name = local->getName();
    // The result is not tested: without a game view or a record the counts keep their zeros, and
    // the name set above still stands.
    if (campaignGame != nullptr) campaignGame->getStatistics(local, true, totals);
    qvMenu->addStatisticsRows(tallyStatistics(totals), true);
    const zarn::world::IGamePlayer* record = zarn::world::gamePlayerOf(local);
    // A player without a game record counts as team 0 and gets an empty flag name.
    const int team = record != nullptr ? record->getTeam() : 0;
    const std::string flag = team == 2   ? qvMenu->getAlliedTicketFlag()
                             : team == 1 ? qvMenu->getAxisTicketFlag()
                                         : std::string();
    mosk::QvListBoxData& list = qvMenu->getDebriefingList();
    // Clears the rows of the round's debriefing, so only the local player's row remains.
    list.clearAll();
    list.addCellData(0, std::string(), 1, 1, 1, 1);
    list.addCellData(1, mosk::QvListBoxData::getPictureHandle(mSystem, flag), 16, 16, 16, 11);
    list.addCellData(2, local->getName(), 1, 1, 1, 1);
    list.addCellData(3, std::to_string(totals.score), 1, 1, 1, 1);
    list.addCellData(4, std::to_string(totals.kills), 1, 1, 1, 1);
    list.addCellData(5, std::to_string(totals.deaths), 1, 1, 1, 1);
    list.addCellData(6, std::string(), 1, 1, 1, 1);
}

}  // namespace vosk::qv::menu

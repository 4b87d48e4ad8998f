// The menu controller's hosting: the create-game page and its copy of the server settings, the
// host start in this process or by a restart, the map ids of the level catalogue, the dialogs, the
// disconnect and the jumps to the interface pages.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Matchmaking/IHostedGame.h"
#include "QvMenu/Controls.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "RERiruVodOrez/ServerSettings.h"
#include "menuframework/Data.h"

namespace vosk::qv {

namespace {

// The levels' keys and texts kept by the two selection handlers.
std::string sLastLevelKey;
// These keys are file-wide, not per controller. Each handler compares the focused row's key with
// its own string and returns early when they match, so a repeated event on one row neither reloads
// the picture nor plays the sound again.
std::string sLastSelectedLevelKey;

constexpr float kHostTextColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Limits just the computer name used as a fallback in hostGame; a name typed on the page is not
// cut to it there.
constexpr int kLongestServerName = 31;

bool sameTextIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A game type's name as the game mode, with its debug line; conquest for any other name.
int gameModeOf(const std::string& name) {
    // The match ignores case, so the catalogue's "Conquest" finds "CONQUEST" and gives 2, and
    // "ctf" gives 1. An unknown name also gives 2 but writes no debug line.
    static const struct {
        const char* name;
        int mode;
        const char* line;
    } kTypes[] = {{"CONQUEST", 2, "GPM_CQ"}, {"CTF", 1, "GPM_CTF"}, {"TDM", 3, "GPM_TDM"}, {"COOP", 4, "GPM_COOP"}};
    for (const auto& type : kTypes)
        if (sameTextIgnoringCase(name, type.name)) {
            zarn::streamDebug() << type.line;
            return type.mode;
        }
    return 2;
}

// Returns the first catalogue entry whose mName matches, or null when there is no catalogue or no
// match. The pointer refers to the level manager's own entry, so callers must not delete it.
menu::Level* levelByKey(const std::string& key, bool ignoreCase) {
    if (menu::levelManager == nullptr) return nullptr;
    for (menu::Level* level : menu::levelManager->mLevels)
        if (ignoreCase ? sameTextIgnoringCase(level->mName, key) : level->mName == key) return level;
    return nullptr;
}

std::u16string loadingTitle(const std::string& level) {
    return zarn::locale.getWideLocale("BRIEFING_LOADING") + u" " + zarn::locale.getWideLocale(level);
}

}  // namespace

// Does nothing when the menu system is absent or no object has this path. The cast is unchecked,
// so the path must name a mosk::Data item.
void QvMenu::setDataText(const char* path, const std::u16string& text) {
    if (mSystem == nullptr) return;
    if (auto* data = static_cast<mosk::Data*>(mSystem->findNamedObject(path))) data->set(*mSystem, text.c_str());
}

void QvMenu::setDataText(const char* path, const std::string& text) {
    if (mSystem == nullptr) return;
    if (auto* data = static_cast<mosk::Data*>(mSystem->findNamedObject(path))) data->set(*mSystem, text.c_str());
}

// ---- Hosting ----

bool QvMenu::hostInternetGame() {
    zarn::streamDebug() << "HostInternetGame";
    // With a game started and a load state other than 0, the first call just raises the
    // confirmation and returns. A later call finds the confirm state no longer 0 and goes on to
    // host; state 2 is put back to 0 so that the next attempt asks again.
    if (mStartingGame != -1 && mLoadState != 0 && mShowInternetHostDisconnectConfirm == 0) {
        mShowInternetHostDisconnectConfirm = 1;
        playMenuCancel();
        return true;
    }
    if (mShowInternetHostDisconnectConfirm == 2) mShowInternetHostDisconnectConfirm = 0;
    // Must be set before hostGame, which writes it into the server settings; restartStartHost then
    // reads it back from there.
    mHostInternet = true;
    hostGame();
    return true;
}

bool QvMenu::hostLanGame() {
    zarn::streamDebug() << "HostLanGame";
    if (mStartingGame != -1 && mLoadState != 0 && mShowLanHostDisconnectConfirm == 0) {
        mShowLanHostDisconnectConfirm = 1;
        playMenuCancel();
        return true;
    }
    if (mShowLanHostDisconnectConfirm == 2) mShowLanHostDisconnectConfirm = 0;
    mHostInternet = false;
    return hostGame();
}

bool QvMenu::initCreateGame() {
    // The lists are filled on the first visit, so the chosen levels and typed settings survive
    // leaving the page and coming back.
    if (!mCreateGameInitialised) {
        mLevelsList.clearAll();
        mSelectedLevelsList.clearAll();
        mGameTypeList.clearAll();
        if (menu::levelManager != nullptr) {
            int row = 0;
            for (const std::string& type : menu::levelManager->mGameTypes) {
                // The row counter follows the catalogue's order: with CTF, Conquest and TDM, the
                // focus goes to row 1. The comparison is case-sensitive, unlike the one in
                // gameModeOf.
                if (type == "Conquest") mGameTypeList.setFocusIndex(row);
                mGameTypeList.addCellData(0, zarn::locale.getWideLocale(type), kHostTextColour[0], kHostTextColour[1],
                                          kHostTextColour[2], kHostTextColour[3]);
                // Column 0 shows the translated name while column 2 keeps the untranslated key,
                // which selectGameType and hostGame read. Comparing the shown text instead would
                // break in other languages.
                mGameTypeList.addCellData(2, type, kHostTextColour[0], kHostTextColour[1], kHostTextColour[2],
                                          kHostTextColour[3]);
                ++row;
            }
        }
        // Runs before the settings are loaded because it sets mGameType from the focused row; a
        // stored mode from 1 to 4 then replaces that value.
        selectGameType();
        loadServerSettings();
        // Drops the dedicated flag just loaded from the settings, so the page starts with a
        // non-dedicated game.
        mDedicated = false;
        mCreateGameInitialised = true;
    }
    // Done on each visit, not just the first, so that the rows focused now count as already
    // handled by the two selection handlers.
    sLastLevelKey = mLevelsList.getActiveCellData(3);
    sLastSelectedLevelKey = mSelectedLevelsList.getActiveCellData(3);
    return true;
}

void QvMenu::appendLevelRow(mosk::QvListBoxData& list, int picture, const std::u16string& title,
                            const std::string& key) {
    // Level rows use column 0 for the icon, 1 for the translated title and 3 for the level's key;
    // column 2 is not filled. The handlers, moveLevel and hostGame rely on these numbers, and
    // insertLevelRow must keep the same layout.
    list.addCellData(0, picture, 16.0f, 16.0f, -5.0f, 14.0f);
    list.addCellData(1, title, kHostTextColour[0], kHostTextColour[1], kHostTextColour[2], kHostTextColour[3]);
    list.addCellData(3, key, kHostTextColour[0], kHostTextColour[1], kHostTextColour[2], kHostTextColour[3]);
}

void QvMenu::insertLevelRow(mosk::QvListBoxData& list, int row, int picture, const std::u16string& title,
                            const std::string& key) {
    list.insertCellData(0, row, picture, 16.0f, 16.0f, -5.0f, 14.0f);
    list.insertCellData(1, row, title, kHostTextColour[0], kHostTextColour[1], kHostTextColour[2], kHostTextColour[3]);
    list.insertCellData(3, row, key, kHostTextColour[0], kHostTextColour[1], kHostTextColour[2], kHostTextColour[3]);
}

bool QvMenu::selectGameType() {
    // Both lists are emptied, so levels already picked for the previous game type are dropped when
    // the type changes.
    mLevelsList.clearAll();
    mSelectedLevelsList.clearAll();
    const std::string type = mGameTypeList.getActiveCellData(2);
    // A level is added for each of its offered types that equals the chosen key exactly, case
    // included. A level offering Conquest and CTF therefore appears under either type.
    if (menu::levelManager != nullptr)
        for (const menu::Level* level : menu::levelManager->mLevels)
            for (const std::string& offered : level->mGameTypes)
                if (offered == type)
                    appendLevelRow(mLevelsList, mosk::QvListBoxData::getPictureHandle(mSystem, level->mServerInfoIcon),
                                   zarn::locale.getWideLocale(level->mName), level->mName);
    mLevelsList.setFocusIndex(0);
    mGameType = gameModeOf(type);
    playMenuHighLight();
    selectLevel();
    return true;
}

bool QvMenu::selectLevel() {
    // The guard makes the two list handlers take turns. While it is true, a call here is swallowed
    // and clears it; while it is false, a call to selectSelectedLevel is swallowed and sets it. A
    // handler that completes leaves the guard so that the other list's next event goes through.
    if (mLevelSelectGuard) {
        mLevelSelectGuard = false;
        return true;
    }
    std::string key = mLevelsList.getActiveCellData(3);
    if (key == sLastLevelKey) return true;
    sLastLevelKey = key;
    // An empty key means no usable row is focused, so row 0 is tried. If that is empty too, the
    // list has nothing to show and the old picture stays.
    if (key.empty()) {
        mLevelsList.setFocusIndex(0);
        key = mLevelsList.getActiveCellData(3);
        if (key.empty()) return true;
    }
    if (const menu::Level* level = levelByKey(key, false)) {
        mLevelPicture = level->mThumbnail;
        setDataText("Host/Create/LevelPicture", mLevelPicture);
        // Moves the other list's focus past its end, so that just one list shows a selection. With
        // three rows, 0 to 2, it asks for index 3, which arrowLevelsList's range test treats as no
        // row.
        mSelectedLevelsList.setFocusIndex(mSelectedLevelsList.getNumberOfRows());
    }
    playMenuHighLight();
    mLevelSelectGuard = true;
    return true;
}

bool QvMenu::selectSelectedLevel() {
    // The mirror of the test in selectLevel: here a false guard swallows the call and a true one
    // lets it through.
    if (!mLevelSelectGuard) {
        mLevelSelectGuard = true;
        return true;
    }
    std::string key = mSelectedLevelsList.getActiveCellData(3);
    if (key == sLastSelectedLevelKey) return true;
    sLastSelectedLevelKey = key;
    if (key.empty()) {
        mSelectedLevelsList.setFocusIndex(0);
        key = mSelectedLevelsList.getActiveCellData(3);
        if (key.empty()) return true;
    }
    // Looks the key up without regard to case, as hostGame does for the same list; selectLevel
    // needs an exact match.
    if (const menu::Level* level = levelByKey(key, true)) {
        mLevelPicture = level->mThumbnail;
        setDataText("Host/Create/LevelPicture", mLevelPicture);
        mLevelsList.setFocusIndex(mLevelsList.getNumberOfRows());
    }
    playMenuHighLight();
    mLevelSelectGuard = false;
    return true;
}

bool QvMenu::arrowLevelsList() {
    // The available levels are tested first, so they win if both lists have a row in range. The
    // selection handlers normally push one list's focus past its end, which leaves the other to
    // answer.
    const int levels = mLevelsList.getActiveRow();
    if (levels >= 0 && levels < mLevelsList.getNumberOfRows()) return selectLevel();
    const int selected = mSelectedLevelsList.getActiveRow();
    if (selected >= 0 && selected < mSelectedLevelsList.getNumberOfRows()) return selectSelectedLevel();
    return true;
}

void QvMenu::moveLevel(mosk::QvListBoxData& from, mosk::QvListBoxData& to) {
    // The icon, title and key are copied out before the row is removed, because afterwards the
    // same index refers to the next row or to none.
    const int row = from.getActiveRow();
    const int picture = from.getPicture(0, row);
    const std::u16string title = from.getWActiveCellData(1);
    const std::string key = from.getActiveCellData(3);
    // An empty title stands for no focused row and nothing moves. The method does not report this,
    // so addLevel and removeLevel make the same test beforehand to decide on the sound and the
    // guard.
    if (title.empty()) return;
    appendLevelRow(to, picture, title, key);
    to.setFocusIndex(to.getNumberOfRows() - 1);
    from.removeRow(row);
    // True when the last row was taken: removing row 2 of three leaves two rows, so the focus goes
    // to row 1 and the list scrolls up with it. Removing row 1 of three instead focuses row 0.
    if (row == from.getNumberOfRows()) {
        from.setFocusIndex(from.getNumberOfRows() - 1);
        from.scrollUp();
    } else {
        from.setFocusIndex(row - 1);
    }
}

bool QvMenu::addLevel() {
    const bool moved = !mLevelsList.getWActiveCellData(1).empty();
    moveLevel(mLevelsList, mSelectedLevelsList);
    if (moved) {
        // The moved level now has the focus in the selected list, so the guard is set to let that
        // list's next event through. removeLevel sets the opposite value for the same reason.
        mLevelSelectGuard = true;
        playMenuOk();
    }
    return true;
}

bool QvMenu::removeLevel() {
    const bool moved = !mSelectedLevelsList.getWActiveCellData(1).empty();
    moveLevel(mSelectedLevelsList, mLevelsList);
    if (moved) {
        mLevelSelectGuard = false;
        playMenuOk();
    }
    return true;
}

bool QvMenu::moveUpLevelsList() {
    const int row = mSelectedLevelsList.getActiveRow();
    // Leaves the list alone for the top row, for no row and for a focus past the end. The order
    // matters because hostGame adds the maps in it and starts with row 0.
    if (row <= 0 || row >= mSelectedLevelsList.getNumberOfRows()) return true;
    const int picture = mSelectedLevelsList.getPicture(0, row);
    const std::u16string title = mSelectedLevelsList.getWCellData(1, row);
    const std::string key = mSelectedLevelsList.getCellData(3, row);
    mSelectedLevelsList.removeRow(row);
    // In A, B, C with C focused at row 2, the removal leaves A, B and the insertion at 1 gives A,
    // C, B, with the focus following C.
    insertLevelRow(mSelectedLevelsList, row - 1, picture, title, key);
    mSelectedLevelsList.setFocusIndex(row - 1);
    return true;
}

bool QvMenu::moveDownLevelsList() {
    const int row = mSelectedLevelsList.getActiveRow();
    zarn::streamDebug() << "row: " << row << " nrOfRows: " << mSelectedLevelsList.getNumberOfRows();
    if (row >= mSelectedLevelsList.getNumberOfRows() - 1 || row < 0) return true;
    const int picture = mSelectedLevelsList.getPicture(0, row);
    const std::u16string title = mSelectedLevelsList.getWCellData(1, row);
    const std::string key = mSelectedLevelsList.getCellData(3, row);
    mSelectedLevelsList.removeRow(row);
    // The count has already dropped by one here. Moving B down in A, B, C has row 1 and two rows
    // left, so 1 + 1 equals the count and B is appended; moving A has row 0 and is inserted at 1.
    if (row + 1 == mSelectedLevelsList.getNumberOfRows()) {
        zarn::streamDebug() << "AddCellData!";
        appendLevelRow(mSelectedLevelsList, picture, title, key);
    } else {
        zarn::streamDebug() << "insertCellData: " << row;
        insertLevelRow(mSelectedLevelsList, row + 1, picture, title, key);
    }
    zarn::streamDebug() << "setFocusIndex: " << row + 1;
    mSelectedLevelsList.setFocusIndex(row + 1);
    return true;
}

bool QvMenu::scrollUpLevelsList() {
    mLevelsList.scrollUp();
    return true;
}
bool QvMenu::scrollDownLevelstList() {
    mLevelsList.scrollDown();
    return true;
}
bool QvMenu::scrollUpSelectedLevelsList() {
    mSelectedLevelsList.scrollUp();
    return true;
}
bool QvMenu::scrollDownSelectedLevelsList() {
    mSelectedLevelsList.scrollDown();
    return true;
}

void QvMenu::loadServerSettings() {
    if (gameServerHost == nullptr) return;
    const ServerSettings s = gameServerHost->loadServerSettings();
    mServerName = s.serverName;
    mDedicated = s.serverDedicated;
    // A stored mode outside 1 to 4 is ignored and mGameType keeps its earlier value;
    // saveServerSettings applies the same range when writing.
    if (s.serverGamePlayMode >= 1 && s.serverGamePlayMode <= 4) mGameType = static_cast<int>(s.serverGamePlayMode);
    mGameTime = s.serverGameTime;
    mMaxPlayers = s.serverMaxPlayers;
    mScoreLimit = s.serverScoreLimit;
    mHostInternet = s.serverInternet;
    mNrOfRounds = s.serverNumberOfRounds;
    mSpawnTime = s.serverSpawnTime;
    mGameStartDelay = s.serverGameStartDelay;
    mFriendlyFire = s.serverSoldierFriendlyFire;
    mTicketRatio = s.serverTicketRatio;
    mAlliedTeamRatio = s.serverAlliedTeamRatio;
    mAxisTeamRatio = s.serverAxisTeamRatio;
    mCoopAiSkill = s.serverCoopAiSkill;
    mCoopCpu = s.serverCoopCpu;
    mPassword = s.serverPassword;
    mWelcomeCount = s.welcomeLineCount;
    // Bounded by the count as well as by the array's size, since the stored count is taken over
    // unchecked and could be larger than the array.
    for (int i = 0; i < mWelcomeCount && i < ServerSettings::MaxWelcomeLines; ++i)
        setWelcomeMessage(i, s.welcomeLines[i]);
}

void QvMenu::saveServerSettings() {
    if (gameServerHost == nullptr) return;
    // Starts from the stored settings rather than an empty set, so values that the page does not
    // hold are written back unchanged.
    ServerSettings s = gameServerHost->loadServerSettings();
    s.serverName = mServerName;
    s.serverDedicated = mDedicated;
    if (mGameType >= 1 && mGameType <= 4) s.serverGamePlayMode = static_cast<GamePlayMode>(mGameType);
    s.serverGameTime = mGameTime;
    s.serverMaxPlayers = mMaxPlayers;
    s.serverScoreLimit = mScoreLimit;
    s.serverInternet = mHostInternet;
    // Zero rounds is stored as -1. Loading copies the stored number as it is and does not turn -1
    // back into 0.
    s.serverNumberOfRounds = mNrOfRounds == 0 ? -1 : mNrOfRounds;
    s.serverSpawnTime = mSpawnTime;
    s.serverGameStartDelay = mGameStartDelay;
    s.serverSoldierFriendlyFire = mFriendlyFire;
    // The page has one friendly-fire value, written to both soldiers and vehicles; loading takes
    // it from the soldiers' setting.
    s.serverVehicleFriendlyFire = mFriendlyFire;
    s.serverTicketRatio = mTicketRatio;
    s.serverAlliedTeamRatio = mAlliedTeamRatio;
    s.serverAxisTeamRatio = mAxisTeamRatio;
    s.serverCoopAiSkill = mCoopAiSkill;
    s.serverCoopCpu = mCoopCpu;
    s.serverPassword = mPassword;
    // Clamped on both sides before it serves as the loop's bound: a count of -1 becomes 0, and one
    // above MaxWelcomeLines is cut to it.
    s.welcomeLineCount = std::min(std::max(mWelcomeCount, 0), int(ServerSettings::MaxWelcomeLines));
    for (int i = 0; i < s.welcomeLineCount; ++i) s.welcomeLines[i] = mInfoMenuComments[i];
    gameServerHost->saveServerSettings(s);
}

bool QvMenu::hostGame() {
    if (mSystem != nullptr) {
        convertToString(static_cast<mosk::Data*>(mSystem->findNamedObject("Host/Create/ServerName")), mServerName);
        convertToString(static_cast<mosk::Data*>(mSystem->findNamedObject("Host/Create/Password")), mPassword);
    }
    // The fallback runs after the page's text has been read, so a typed name wins. If the computer
    // name cannot be had either, an error is logged and hosting goes on with an empty name.
    if (mServerName.empty()) {
        std::string name;
        if (gameServerHost != nullptr && gameServerHost->getComputerName(name))
            mServerName = name.substr(0, kLongestServerName);  // as the settings script keeps it
        else
            zarn::streamError() << "Unable to retrive computername";
    }
    const auto refuse = [this](const char* key) {
        showErrorDialog(key);
        playMenuInvalid();
        return false;
    };
    if (mPassword.find(' ') != std::string::npos) return refuse("ERROR_PASSWORD");
    if (mMaxPlayers <= 0) return refuse("ERROR_MAX_PLAYERS");
    // The options are saved and the host's map list is emptied before the check for selected
    // levels, so a refusal for an empty list leaves both of these done.
    menu::GeneralOptions::saveGeneralOptionsFromCode();
    if (gameServerHost != nullptr) gameServerHost->clearMapList();
    if (mSelectedLevelsList.getNumberOfRows() == 0) return refuse("ERROR_SERVER_LIST");
    // Rows are added in list order, which becomes the map order. A key that the catalogue no
    // longer has is skipped without a message.
    for (int row = 0; row < mSelectedLevelsList.getNumberOfRows(); ++row)
        if (const menu::Level* level = levelByKey(mSelectedLevelsList.getCellData(3, row), true))
            if (gameServerHost != nullptr) gameServerHost->addToMapList(level->mDirectory);
    // Row 0 decides the starting level. Without a match the method ends here, before the settings
    // are saved or mStartingGame changes.
    const menu::Level* first = levelByKey(mSelectedLevelsList.getCellData(3, 0), true);
    if (first == nullptr) return true;
    if (gameServerHost != nullptr) {
        gameServerHost->storeMaplist(first->mDirectory);
        gameServerHost->setCurrentLevel(first->mDirectory);
        gameServerHost->setDedicated(mDedicated);
    }
    mCurrentMap = first->mName;
    mLevelName = loadingTitle(mCurrentMap);
    setDataText("Load/LevelName", mLevelName);
    const std::string type = mGameTypeList.getActiveCellData(2);
    zarn::streamDebug() << "gameType: " << type;
    // Taken again from the page's list, because the mode loaded from the settings may differ from
    // the focused type. It must come before saveServerSettings, which stores it.
    mGameType = gameModeOf(type);
    if (gameServerHost != nullptr) gameServerHost->setGamePlayMode(mGameType);
    mStartingGame = 3;
    // Must come before the start below: restartStartHost reloads these fields from the stored
    // settings, so unsaved page values would be overwritten there.
    saveServerSettings();
    playMenuOk();
    // A non-dedicated game with none existing yet starts in this process. A dedicated one, or one
    // hosted while a game exists, goes through a restart that carries "+hostServer 1".
    const bool gameExists = hostedGame != nullptr && hostedGame->hasGame();
    if (!gameExists && !mDedicated)
        restartStartHost();
    else if (gameServerHost != nullptr)
        gameServerHost->restart("+hostServer 1", "");
    return true;
}

void QvMenu::restartStartHost() {
    zarn::streamDebug() << "restartStartHost";
    loadServerSettings();
    if (mMenuManager != nullptr) mMenuManager->getGeneralOptions()->loadGeneralOptions();
    if (gameServerHost != nullptr) {
        // Emptied before the script runs, so that its entries do not come on top of those hostGame
        // has just added.
        gameServerHost->clearMapList();
        gameServerHost->runScript(gameServerHost->getValidLoadSettingsDir("Settings/maplist.con"));
        gameServerHost->storeMaplist(gameServerHost->nextLevelInMaplist(true));
        // From here mCurrentMap holds the host's level name, which the loop below compares with
        // mDirectory; hostGame had put the catalogue's mName in it.
        mCurrentMap = gameServerHost->getCurrentLevel();
    }
    zarn::streamDebug() << "setup->getCurrentLevel(): " << mCurrentMap;
    mEscapeToCancel = zarn::locale.getWideLocale("LOADING_PRESS_ESCAPE_TO_CANCEL");
    setDataText("Briefing/EscapeToCancel", mEscapeToCancel);
    mLevelName = loadingTitle(mCurrentMap);
    setDataText("Load/LevelName", mLevelName);
    if (menu::levelManager != nullptr)
        for (menu::Level* level : menu::levelManager->mLevels)
            if (level->mDirectory == mCurrentMap) {
                // The catalogue's current level is what setLoadText takes its picture from and
                // getCurrentMapId its id. Without a match, the earlier level and picture stay.
                menu::levelManager->mCurrentLevel = level;
                mLoadPicture = level->mLoadPicture;
                setDataText("Load/LoadPicture", mLoadPicture);
                break;
            }
    // Mode 3 with load state 1 keeps updateMainMenu from falling back to mode 0 while no game is
    // running yet, so both are set before the host is started.
    mMenuMode = 3;
    mLoadState = 1;
    mStartingGame = 3;
    mTransitionEffect = 2;
    continueStartHost();
}

void QvMenu::continueStartHost() {
    zarn::streamDebug() << "continueStartHost: startHostGame: " << mServerName << " MaxPlayers: " << mMaxPlayers
                        << " mScoreLimit: " << mScoreLimit << " mGameTime: " << mGameTime
                        << " mNrOfRounds: " << mNrOfRounds << " mSpawnTime: " << mSpawnTime
                        << " mFriendlyFire: " << mFriendlyFire << " mTicketRatio: " << mTicketRatio
                        << " mGameStartDelay: " << mGameStartDelay;
    const std::string current = gameServerHost != nullptr ? gameServerHost->getCurrentLevel() : std::string();
    zarn::streamDebug() << "continueStartHost: mCurrentMap: " << mCurrentMap << " setup->getCurrentLevel: " << current;
    if (gameServerHost != nullptr) {
        // The page holds percentages and the host takes fractions: 50 becomes 0.5. The one value
        // is passed for both friendly-fire arguments, and the start delay likewise fills two.
        const float friendlyFire = static_cast<float>(mFriendlyFire) / 100.0f;
        gameServerHost->startHostGame(mServerName, mMaxPlayers, mScoreLimit, mGameTime,
                                      static_cast<float>(mGameStartDelay), static_cast<float>(mGameStartDelay),
                                      friendlyFire, friendlyFire, static_cast<float>(mTicketRatio) / 100.0f,
                                      mNrOfRounds, mSpawnTime, mPassword, false);
    }
    activateInfoMenu();
    // Cleared after the start, since updateMainMenu reads this flag and would otherwise put the
    // menu back to mode 0 once the load state is no longer 1.
    if (gameServerHost != nullptr) gameServerHost->setNoGameRunning(false);
}

// ---- The loading screen ----

std::u16string QvMenu::getLoadText(const std::string& level) {
    zarn::streamDebug() << "getLoadText: " << level;
    std::u16string text = zarn::locale.getWideLocale("BRIEFING_LOADING");
    if (menu::levelManager == nullptr) return text;
    // Accepts the full path in any case or the bare directory in exact case: with path "levels/"
    // and directory "harbor", both "Levels/Harbor/" and "harbor" match.
    for (menu::Level* entry : menu::levelManager->mLevels)
        if (sameTextIgnoringCase(entry->mLevelsPath + entry->mDirectory + "/", level) || entry->mDirectory == level) {
            // Besides building the text, this records the level. setLoadText takes its picture
            // from that record, so it should be called after this method for the same level.
            menu::levelManager->mCurrentLevel = entry;
            return text + u" " + zarn::locale.getWideLocale(entry->mName);
        }
    return text;
}

void QvMenu::setLoadText(const std::u16string& text) {
    setMenuText("Load/LevelName", mLevelName, text);
    const menu::Level* level = menu::levelManager != nullptr ? menu::levelManager->mCurrentLevel : nullptr;
    if (level != nullptr) setMenuText("Load/LoadPicture", mLoadPicture, level->mLoadPicture);
    mTransitionEffect = 6;
}

void QvMenu::setEscapeToCancel(const std::u16string& text) {
    setMenuText("Briefing/EscapeToCancel", mEscapeToCancel, text);
}

// ---- Map ids ----

void QvMenu::setCurrentLevel() {
    if (menu::levelManager == nullptr) return;
    const std::string current = gameServerHost != nullptr ? gameServerHost->getCurrentLevel() : std::string();
    // Reset first, so that a host level missing from the catalogue leaves null and getCurrentMapId
    // returns an empty id rather than that of the previous level.
    menu::levelManager->mCurrentLevel = nullptr;
    for (menu::Level* level : menu::levelManager->mLevels)
        if (sameTextIgnoringCase(level->mDirectory, current)) {
            menu::levelManager->mCurrentLevel = level;
            return;
        }
}

std::string QvMenu::getCurrentMapId() const {
    if (menu::levelManager == nullptr || menu::levelManager->mCurrentLevel == nullptr) return std::string();
    return menu::levelManager->mCurrentLevel->mMapId;
}

std::string QvMenu::getMapId(const std::string& levelName) const {
    if (menu::levelManager == nullptr) return std::string();
    // Bare directory names are tried over the whole catalogue before full paths, so a directory
    // match wins even over a path match that stands earlier. An unknown name gives an empty id.
    for (const menu::Level* level : menu::levelManager->mLevels)
        if (sameTextIgnoringCase(level->mDirectory, levelName)) return level->mMapId;
    for (const menu::Level* level : menu::levelManager->mLevels) {
        zarn::streamDebug() << "level->getDirectory(): " << level->mLevelsPath
                            << "level->getFilename(): " << level->mDirectory;
        if (sameTextIgnoringCase(level->mLevelsPath + level->mDirectory + "/", levelName)) return level->mMapId;
    }
    return std::string();
}

void QvMenu::userDisconnected(int playerId) {
    removeFromIgnoreList(playerId);
    mMapNode.removePlayerFromBuddyList(playerId);
}

// ---- Dialogs and navigation ----

void QvMenu::showDialog(int& state, int value, std::u16string& text, const char* path, const std::string& key) {
    releaseEditBoxFocus();
    // State and text are the caller's error pair or info pair, and the value picks the variant:
    // for errors 1 is plain and 2 has an exit; for information 1 is plain, 2 has no OK and 3 asks
    // yes or no.
    state = value;
    text = zarn::locale.getWideLocale(key);
    setDataText(path, text);
}

void QvMenu::showErrorDialog(const std::string& key) {
    showDialog(mShowErrorText, 1, mErrorText, "InfoErrorMessage/ErrorText", key);
}
void QvMenu::showErrorDialogWithExit(const std::string& key) {
    showDialog(mShowErrorText, 2, mErrorText, "InfoErrorMessage/ErrorText", key);
}
void QvMenu::showInfoDialog(const std::string& key) {
    showDialog(mShowInfoText, 1, mInfoText, "InfoErrorMessage/InfoText", key);
}
void QvMenu::showInfoDialogNoOk(const std::string& key) {
    showDialog(mShowInfoText, 2, mInfoText, "InfoErrorMessage/InfoText", key);
}
void QvMenu::showInfoDialogYesNo(const std::string& key) {
    showDialog(mShowInfoText, 3, mInfoText, "InfoErrorMessage/InfoText", key);
}

void QvMenu::releaseEditBoxFocus() {
    // Opening a dialog releases the focus of these fields through showDialog. A new text field has
    // to be added here by hand to be included.
    mosk::QvEditData* const fields[] = {&mConfirmEditJoinServerIp, &mConfirmEditJoinServerPort, &mConfirmEditPlayerName,
                                        &mConfirmEditProfileName,  &mPlayerNameEditData,        &mServerNameEditData,
                                        &mPasswordEditData,        &mFilterServerEditData,      &mFilterPlayersEditData,
                                        &mFilterPingEditData,      &mFilterGameTypeEditData,    &mFilterMapEditData};
    if (mSystem != nullptr) {
        for (mosk::QvEditData* field : fields) field->releaseFocus(*mSystem);
    }
    mEditDataInt.setIsInt(true);
    if (mSystem != nullptr) mEditDataInt.releaseFocusMultiple(*mSystem);
}

bool QvMenu::disconnect() {
    if (mStartingGame == 0 || mStartingGame == 1 || mStartingGame == 3 || mStartingGame == 4) {
        // States 1 and 4 both lead to page 1, while 0 and 3 keep their own number, so state 4
        // gives "+goToInterface 1". Other values, such as -1, skip the restart and disconnect
        // within this process.
        const int page = (mStartingGame == 1 || mStartingGame == 4) ? 1 : mStartingGame;
        char options[64];
        std::snprintf(options, sizeof options, "+goToInterface %d", page);
        if (gameServerHost != nullptr) gameServerHost->restart(options, "");
        return true;
    }
    mShowDisconnect = 0;
    mStartingGame = -1;
    mDisconnectRequested = true;
    if (gameServerHost != nullptr) gameServerHost->disconnectGame();
    return true;
}

void QvMenu::goToInterface(int page) {
    zarn::streamDebug() << "goToInterface: " << page;
    mInitEffect = 2;
    mShowBackground = true;
    mNavigate = page;
    // These pages need their lists or searches prepared on entry. Any other number is just stored
    // in mNavigate.
    switch (page) {
        case 0:
            if (mMenuManager != nullptr) mMenuManager->getSingleplayerMenu()->getSkirmishMenu()->initSkirmish();
            break;
        case 1:
            if (mMenuManager != nullptr) mMenuManager->getSingleplayerMenu()->getCampaignMenu()->initCampaign();
            break;
        case 3: initCreateGame(); break;
        case 6:
            if (mMenuManager != nullptr) mMenuManager->getInternetMenu()->startInternetJoin();
            break;
        case 7:
            if (mMenuManager != nullptr) mMenuManager->getLanMenu()->startLanJoin();
            break;
        default: break;
    }
    // updateMainMenu counts this down and shows the main menu once it is below 1.0, so the wait is
    // about 1.0 of frame time, not 2.0.
    mMainMenuDelay = 2.0f;
}

void QvMenu::updateMainMenu(float frameTime, float timeScale) {
    if (mMenuMode != 3 && !mLoadingInProgress) mMenuMode = 0;
    const bool noGame = gameServerHost != nullptr && gameServerHost->getNoGameRunning();
    // Without a running game even mode 3 falls back to 0, unless a password prompt, a reconnect, a
    // failed join or load state 1 still needs the current screen.
    if (noGame && mShowPassword == 0 && !mReconnectPending && mShowFailedToJoin == 0 && mLoadState != 1) mMenuMode = 0;
    // The start-up keeps no list of pending work here: nothing mutes the menu's sounds.
    const int pending = 0;
    mMuteMenuSounds = pending != 0;
    if (mInitEffect == -1 && pending == 0) startInitEffect();
    // The start-up's sound update does nothing on the server, so only the music is told the time.
    updateMusic(frameTime * timeScale);
    if (mMenuMode == 3 && (mLoadState == 0 || mLoadState == 1)) mIsMainMenu = false;
    // With a frame time of 0.25, the delay goes from 2.0 to 0.75 in five calls and the sixth shows
    // the main menu. This stands after the loading test above, so an expiring delay wins over it
    // in the same frame.
    if (mMainMenuDelay > 0.0f) {
        if (mMainMenuDelay < 1.0f) {
            mMainMenuDelay = 0.0f;
            mIsMainMenu = true;
        } else {
            mMainMenuDelay -= frameTime;
        }
    }
    if (mMenuManager != nullptr) {
        if (mMenuMode == 0) {
            mMenuManager->getVideoOptions()->updateVideoPerformance();
            mMenuManager->getSingleplayerMenu()->update(nullptr);
        }
        // The internet and LAN pages are updated in every menu mode, unlike the video and
        // single-player pages above, which need mode 0.
        mMenuManager->getInternetMenu()->update(&frameTime);
        mMenuManager->getLanMenu()->update(&frameTime);
        if (menu::Controls* controls = mMenuManager->getControls())
            controls->forceSetMouse(false, controls->getCommonMouseSensitivity());
    }
    if (gameServerHost != nullptr) gameServerHost->clearSkipStandardUpdate();
}

}  // namespace vosk::qv

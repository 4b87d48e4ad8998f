// The skirmish page: its data and functions, the level list, the start of a skirmish (through the
// set-up, or a restart of the program while a game exists), its replay and the way back to it.
#include <cstring>
#include <string>
#include <strings.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Math/MathUtils.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPage.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "menuframework/Data.h"

namespace vosk::qv::menu {

// The list is a member whose address was given to mSystem, so it is taken out here before the
// member is destroyed; otherwise mSystem would be left with a dangling pointer. If the list was
// never registered there is nothing to remove.
SkirmishMenu::~SkirmishMenu() {
    if (mListRegistered && mSystem != nullptr) mSystem->removeNamedObject(&mLevelsList);
}

bool SkirmishMenu::registerMenuData() {
    if (mSystem == nullptr) return false;
    HudDataRegistrar data(mSystem, "Skirmish");
    data.addText(mSkirmishMapData, mSkirmishMap, "SkirmishMap");
    data.add(&mAiSkill, "SkirmishAiSkill");
    data.add(&mBotRatio, "SkirmishBotRatio");
    data.add(&mTicketRatio, "SkirmishTicketRatio");
    data.add(&mNrOfLives, "SkirmishNrOfLives");
    data.add(&mOverallDifficulty, "SkirmishOverallDifficulty");
    data.add(&mDifficultyLevel, "SkirmishDifficultyLevel");
    data.add(&mCustom, "SkirmishCustom");
    data.add(&mShowDisconnectConfirm, "ShowSkirmishDisconnectConfirm");
    // The flag makes a second call skip this block, so the columns are added once. After a failed
    // registration it stays false and no columns exist yet, so a later call can try again.
    if (!mListRegistered) {
        mListRegistered = mSystem->registerData(&mLevelsList, "Skirmish") != nullptr;
        if (!mListRegistered) {
            data.reportFailure("SkirmishLevelsList");
            return false;
        }
        mLevelsList.addColumn(8);
        mLevelsList.addColumn(200);
        mLevelsList.addHiddenColumn();
    }
    return true;
}

bool SkirmishMenu::registerMenuFunctions() {
    using M = SkirmishMenu;
    static const PageFunction<M> kFunctions[] = {
        {"Skirmish", "ScrollUpSkirmishLevelsList", &M::scrollUpSkirmishLevelsList},
        {"Skirmish", "ScrollDownSkirmishLevelsList", &M::scrollDownSkirmishLevelsList},
        {"Skirmish", "InitSkirmish", &M::initSkirmish},
        {"Skirmish", "StartSkirmish", &M::startSkirmish},
        {"", "ReplaySkirmish", &M::replaySkirmish},
        {"", "DoneSkirmish", &M::doneSkirmish},
        {"", "NextSkirmish", &M::nextSkirmish},
        {"Skirmish", "SelectSkirmishLevel", &M::selectSkirmishLevel},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

// Averages three of the settings and scales the result by 25; the ticket ratio does not count. The
// cast to float comes before the division, so fractions survive until the final conversion. With a
// skill of 2, a bot ratio of 1 and a lives setting of 3, the sum 6 gives 2.0 and then 50.
void SkirmishMenu::update(void*) {
    mOverallDifficulty = zarn::wholeNumberOf(static_cast<float>(mAiSkill + mBotRatio + mNrOfLives) / 3.0f * 25.0f);
}

// The member is stored even when the data object does not exist yet, so a thumbnail chosen before
// registration is not lost.
void SkirmishMenu::showSkirmishMap(const std::string& thumbnail) {
    if (mSkirmishMapData != nullptr && mSystem != nullptr) mSkirmishMapData->set(*mSystem, thumbnail.c_str());
    mSkirmishMap = thumbnail;
}

// Rebuilds the list from the level manager and restores the earlier choice. It also runs from
// restartStartSkirmish after a program restart, so it must not depend on the page having been
// opened before.
bool SkirmishMenu::initSkirmish() {
    zarn::streamDebug() << "initSkirmish";
    mPage->loadSinglePlayerSettings();
    mLevelsList.clearAll();
    if (levelManager == nullptr) return true;
    // row counts the listed levels, not the position in mLevels, because skipped levels take no
    // row. If the first of three levels is skipped and the third is the skirmish level, selected
    // becomes 1.
    int row = 0, selected = 0;
    for (Level* level : levelManager->mLevels) {
        if (!level->mSinglePlayerAllied && !level->mSinglePlayerAxis) continue;
        // With no earlier choice the first playable level is taken, so a non-empty list has a
        // selection.
        if (levelManager->mSkirmishLevel == nullptr) levelManager->mSkirmishLevel = level;
        if (levelManager->mSkirmishLevel == level) selected = row;
        // A level without an icon still gets a cell in column 0, so every row is filled alike.
        if (level->mServerInfoIcon.empty())
            mLevelsList.addCellData(0, std::string(), 1, 1, 1, 1);
        else
            mLevelsList.addCellData(0, mosk::QvListBoxData::getPictureHandle(mSystem, level->mServerInfoIcon), 16, 16,
                                    -5, 14);
        mLevelsList.addCellData(1, zarn::locale.getWideLocale(level->mName), 1, 1, 1, 1);
        // Column 3 keeps the untranslated name as the row's key. selectSkirmishLevel reads it
        // back, since the localized text in column 1 cannot be matched against mName.
        mLevelsList.addCellData(3, level->mName, 1, 1, 1, 1);
        ++row;
    }
    // Null here means that no level was listed and none had been chosen; the current level and the
    // shown map then stay as they were.
    if (Level* level = levelManager->mSkirmishLevel) {
        levelManager->mCurrentLevel = level;
        showSkirmishMap(level->mThumbnail);
        mLevelsList.setFocusIndex(selected);
        zarn::streamDebug() << "m_skirmishMap: " << mSkirmishMap;
    }
    return true;
}

// Finds the level of the active row by its key, ignoring case, and stops at the first match.
// Without a match both level pointers keep their values, yet the sound is played and the result is
// still true.
bool SkirmishMenu::selectSkirmishLevel() {
    const std::string key = mLevelsList.getActiveCellData(3);
    if (levelManager != nullptr)
        for (Level* level : levelManager->mLevels)
            if (strcasecmp(level->mName.c_str(), key.c_str()) == 0) {
                levelManager->mCurrentLevel = level;
                levelManager->mSkirmishLevel = level;
                zarn::streamDebug() << "Setting currentlevel to: " << level->mName;
                showSkirmishMap(level->mThumbnail);
                break;
            }
    if (qvMenu != nullptr) qvMenu->playMenuHighLight();
    return true;
}

// Returns false when there is no level to start. True does not mean that a game has begun: the
// player may first be asked about leaving the running one.
bool SkirmishMenu::startSkirmish() {
    if (levelManager == nullptr || levelManager->mCurrentLevel == nullptr) return false;
    if (askBeforeLeavingGame(mShowDisconnectConfirm)) return true;
    // Settings are saved before either way of starting, because a restart ends this process and
    // restartStartSkirmish loads the options again.
    mPage->saveSinglePlayerSettings();
    GeneralOptions::saveGeneralOptionsFromCode();
    if (qvMenu != nullptr) qvMenu->playMenuOk();
    if (game != nullptr) {
        if (gameServerHost != nullptr) gameServerHost->restart("+continueSkirmish 1", "");
    } else {
        restartStartSkirmish();
    }
    return true;
}

// Picks the level by the saved directory name, not by mCurrentLevel, so it works the same in a
// freshly restarted program. If no directory matches exactly, it returns before any menu state is
// changed.
void SkirmishMenu::restartStartSkirmish() {
    // After a restart the list and the page settings of the earlier process are gone, so they are
    // built again first.
    if (gameServerHost != nullptr && gameServerHost->wasRestarted()) initSkirmish();
    GeneralOptions::current().loadGeneralOptions();
    if (levelManager == nullptr) return;
    Level* level = nullptr;
    for (Level* entry : levelManager->mLevels)
        if (entry->mDirectory == mSavedSkirmishMap) {
            level = entry;
            break;
        }
    if (level == nullptr) return;
    levelManager->mCurrentLevel = level;
    // Nothing is inserted between the two parts of the path, so mLevelsPath has to bring its own
    // separator.
    if (gameServerHost != nullptr) gameServerHost->setLevelPath(level->mLevelsPath + level->mDirectory + "/");
    zarn::streamDebug() << "startSkirmish: " << level->mName;
    if (qvMenu != nullptr) {
        qvMenu->setCurrentMap(level->mName);
        qvMenu->setMenuState(3);
        qvMenu->setStartingGame(0);
        qvMenu->setLoadState(1);
        qvMenu->setLoadText(qvMenu->getLoadText(level->mDirectory));
        qvMenu->setTransitionEffect(2);
        qvMenu->setEscapeToCancel(zarn::locale.getWideLocale("LOADING_PRESS_ESCAPE_TO_CANCEL"));
    }
    continueStartSkirmish();
}

// Needs mCurrentLevel, which restartStartSkirmish sets before calling this. The order matters: the
// game is started first, then its served settings are read for the menu, and the pause is lifted
// last.
void SkirmishMenu::continueStartSkirmish() {
    if (levelManager == nullptr || levelManager->mCurrentLevel == nullptr) return;
    int own = 0, enemy = 0, lives = 0;
    float aiSkill = 0.0f;
    mPage->convertSinglePlayerSettings(false, &own, &enemy, &lives, &aiSkill);
    const int team = mPage->getTeam();
    // The two middle values go by team, not by side: the first belongs to team 1. With own 4 and
    // enemy 8, team 1 passes 4, 8 and any other team passes 8, 4.
    if (gameServerHost != nullptr)
        gameServerHost->startSinglePlayerGame(team, 1, team == 1 ? own : enemy, team == 1 ? enemy : own, lives,
                                              aiSkill);
    IGameServerHost::ServedGameSettings served;
    if (qvMenu != nullptr && game != nullptr && gameServerHost != nullptr &&
        gameServerHost->getServedGameSettings(served)) {
        // The served ratios are fractions and the menu takes whole percentages, so 0.5 becomes 50.
        qvMenu->setHostGameData(zarn::wholeNumberOf(served.ticketRatio * 100.0f), served.scoreLimit,
                                zarn::wholeNumberOf(served.soldierFFRatio * 100.0f), served.timeLimit);
        qvMenu->setWelcomeInfo(static_cast<float>(qvMenu->getFriendlyFire()),
                               static_cast<float>(SingleplayerMenu::getNumberOfLives(mNrOfLives)),
                               !served.allowNoseCam);
    }
    if (gameServerHost != nullptr) gameServerHost->toggleGamePause(false);
    if (qvMenu != nullptr) qvMenu->activateInfoMenu();
    if (gameServerHost != nullptr) gameServerHost->setMenuReturn(false);
}

bool SkirmishMenu::replaySkirmish() {
    replayRunningMap();
    return true;
}

// Leaves through a program restart whose argument carries the destination, so nothing kept in
// memory survives.
bool SkirmishMenu::doneSkirmish() {
    if (gameServerHost != nullptr) gameServerHost->restart("+goToInterface 0", "");
    return true;
}

// The team is kept by the shared page, where continueStartSkirmish reads it back when the game
// starts.
void SkirmishMenu::setSkirmishTeam(int team) {
    zarn::streamDebug() << "setSkirmishTeam: " << team;
    mPage->setTeam(team);
}

}  // namespace vosk::qv::menu

// The info menu: the briefing page of the level being played (heading, game type, objectives, the
// general settings lines) with the server's welcome lines, opened when a level has been loaded and
// closed by its menu function.
#include <cstdio>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Math/MathUtils.h"
#include "QvMenu/HudManager.h"
#include "QvMenu/HudPages.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/GameEnums.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv {

namespace {

// A number formatted narrow ("%d", with '%' after it for a percentage) and widened byte by byte.
std::u16string infoNumber(float value, bool percent) {
    // 24 characters are ample: the longest 32-bit number takes 11 with its sign, then come the
    // percent sign and the closing zero.
    char text[24];
    if (percent)
        std::snprintf(text, sizeof text, "%d%c", zarn::wholeNumberOf(value), '%');
    else
        std::snprintf(text, sizeof text, "%d", zarn::wholeNumberOf(value));
    return QvMenu::stringToWideString(text);
}

// The order matches mInfoMenuGeneralInfo: friendly fire, nose camera, then the score limit,
// tickets or lives.
const char* const kGeneralInfoPaths[3] = {"InfoMenu/InfoMenuGeneralInfo1", "InfoMenu/InfoMenuGeneralInfo2",
                                          "InfoMenu/InfoMenuGeneralInfo3"};

}  // namespace

// Moves the menu to the info page and fills it. The load state is set before the level is looked
// at, so the page opens even when there is no current level to describe.
void QvMenu::activateInfoMenu() {
    zarn::streamDebug() << "activateInfoMenu: " << mStartingGame;
    if (mStartingGame == -1) return;
    // With the loading text on, only the two states change; none of the page's texts are written
    // on this path.
    if (mShowLoadingText) {
        mMenuState = 3;
        mLoadState = 6;
        return;
    }
    // The welcome lines are rebuilt only for start kinds 0 and 3, and only if the server host
    // hands over its settings; otherwise they keep their earlier text.
    IGameServerHost::ServedGameSettings served;
    if ((mStartingGame == 0 || mStartingGame == 3) && gameServerHost != nullptr &&
        gameServerHost->getServedGameSettings(served)) {
        // Ratios become percentages: 0.5 gives 50.
        const int friendlyFire = zarn::wholeNumberOf(served.soldierFFRatio * 100.0f);
        const int mode = game != nullptr ? static_cast<int>(game->getGamePlayMode()) : 0;
        // The second value depends on the kind of game: lives for kind 0, a ticket percentage for
        // conquest and co-op, a score limit for the other two modes. It stays 0 when no mode
        // matches, for instance without a game.
        int second = 0;
        if (mStartingGame == 0)
            second = menu::SingleplayerMenu::getNumberOfLives(getSingleplayerMenu().getSkirmishNrOfLives());
        else if (mode == GPM_CQ || mode == GPM_COOP)
            second = zarn::wholeNumberOf(served.ticketRatio * 100.0f);
        else if (mode == GPM_CTF || mode == GPM_TDM)
            second = served.scoreLimit;
        // The setting says allowed while the parameter says off, hence the negation.
        // setWelcomeInfo picks the percent sign by the host's set-up mode, which must agree with
        // the game's mode used above for the sign to fit the value.
        setWelcomeInfo(static_cast<float>(friendlyFire), static_cast<float>(second), !served.allowNoseCam);
    }
    initNationalities();
    mLoadState = 5;
    mTransitionEffect = 1;
    const menu::Level* level = menu::levelManager != nullptr ? menu::levelManager->mCurrentLevel : nullptr;
    if (level == nullptr) return;
    setMenuText("InfoMenu/InfoMenuHeading", mInfoMenuHeading, zarn::locale.getWideLocale(level->mName));
    // The level's texts are lexicon keys from its scripts; one without an entry shows as itself.
    const menu::MultiplayerBriefing& briefing = level->mMultiplayerBriefing;
    const int mode = game != nullptr ? static_cast<int>(game->getGamePlayMode()) : 0;
    // This check keeps the table index below within its four rows. For a mode outside them the
    // objectives and game type keep their earlier texts, though the heading is already new.
    if (mode < GPM_CTF || mode > GPM_COOP) return;
    // By mode from 1: the objectives' key (none: the level's objectives) and the game type's.
    static const char* const kModeTexts[4][2] = {{"MULTIPLAYER_BRIEFING_CAPTURE_THE_FLAG", "CTF"},
                                                 {nullptr, "CONQUEST"},
                                                 {"MULTIPLAYER_BRIEFING_TEAM_DEATH_MATCH", "TDM"},
                                                 {nullptr, "COOP"}};
    // Rows follow the mode numbers, so mode 2 takes row 1, "CONQUEST". A new mode needs its row at
    // the same position and a wider range check.
    const char* const* texts = kModeTexts[mode - GPM_CTF];
    std::u16string objectives, gameType = zarn::locale.getWideLocale(texts[1]);
    // A null key marks the modes whose objectives come from the level itself. Those also get the
    // map type after the game type: with the map type "ISLANDS" and no lexicon entries the line
    // reads "CONQUEST - ISLANDS".
    if (texts[0] != nullptr) {
        objectives = zarn::locale.getWideLocale(texts[0]);
    } else {
        objectives = zarn::locale.getWideLocale(briefing.mObjectives);
        gameType += u" - " + zarn::locale.getWideLocale(briefing.mMapType);
    }
    setMenuText("InfoMenu/InfoMenuObjectives", mInfoMenuObjectives, objectives);
    setMenuText("InfoMenu/InfoMenuGameType", mInfoMenuGameType, gameType);
}

// Leaves the info page: resets both states, lifts the pause for start kind 0 and opens the spawn
// menu if there is one. The result is true in every case.
bool QvMenu::deActivateInfoMenu() {
    zarn::streamDebug() << "deActivateInfoMenu";
    mMenuState = 1;
    mLoadState = 3;
    if (mStartingGame == 0 && gameServerHost != nullptr) gameServerHost->toggleGamePause(false);
    if (menu::hudManager != nullptr && menu::hudManager->getSpawnInterface() != nullptr)
        menu::hudManager->getSpawnInterface()->activateSpawnMenu(true);
    mLocaleValid = false;
    return true;
}

void QvMenu::setWelcomeInfo(float friendlyFirePercent, float scoreOrLives, bool noseCamOff) {
    zarn::streamDebug() << "ff: " << friendlyFirePercent << " score: " << scoreOrLives
                        << " nosecam: " << (noseCamOff ? 1 : 0);
    setMenuText(kGeneralInfoPaths[0], mInfoMenuGeneralInfo[0], infoNumber(friendlyFirePercent, true));
    setMenuText(kGeneralInfoPaths[1], mInfoMenuGeneralInfo[1],
                zarn::locale.getWideLocale(noseCamOff ? "INFO_MENU_OFF" : "INFO_MENU_ON"));
    // Starting from the present text means that a mode without a case below writes the line back
    // unchanged.
    std::u16string third = mInfoMenuGeneralInfo[2];
    if (mStartingGame == 0) {
        third = infoNumber(scoreOrLives, false);
    } else {
        // Without a server host the mode counts as 1, capture the flag, so the value is shown as a
        // plain number. With a host, 150 reads "150%" in conquest and "150" in team death match.
        switch (gameServerHost != nullptr ? gameServerHost->getSetupGamePlayMode() : 1) {
            case GPM_CTF:
            case GPM_TDM: third = infoNumber(scoreOrLives, false); break;
            case GPM_CQ:
            case GPM_COOP: third = infoNumber(scoreOrLives, true); break;
            default: break;
        }
    }
    setMenuText(kGeneralInfoPaths[2], mInfoMenuGeneralInfo[2], third);
}

// Indexes start at 0 and the menu objects at 1, so index 0 writes InfoMenuComments1. An index
// outside the kInfoLines lines is ignored.
void QvMenu::setWelcomeMessage(int index, const std::string& text) {
    if (index < 0 || index >= kInfoLines) return;
    const std::string path = "InfoMenu/InfoMenuComments" + std::to_string(index + 1);
    setMenuText(path.c_str(), mInfoMenuComments[index], text);
}

}  // namespace vosk::qv

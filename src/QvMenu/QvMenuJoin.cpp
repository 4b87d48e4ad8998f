// The menu controller's join progress: joining by address through a restart, the password prompt,
// the loading screen with its Escape, the returns to the idle menus and the one end-of-game message
// of a run; and the custom game page, which restarts the program into another installed mod.
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Engine/Io/InputDevice.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "QvMenu/SingleplayerMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv {

namespace {

// The row colours of the custom game page: the running custom game's and every other one's.
const float kRunningGameColour[4] = {0.6796f, 0.7109f, 0.5195f, 1.0f};
const float kOtherGameColour[4] = {0.8f, 0.8f, 0.8f, 1.0f};

// The information text of a custom game: the lexicon's entry, or the text with blanks for "_".
std::u16string customGameInfoText(const std::string& info) {
    const std::u16string localised = zarn::locale.getWideLocale(info);
    // A key no lexicon holds comes back widened as the locale widens it.
    if (localised != zarn::Locale::asciiToUnicode(info)) return localised;
    // Reached also when an entry reads exactly like its own key. An unlisted "A_new_mod" is shown
    // as "A new mod", while a text found in the lexicon keeps any underscores it has.
    std::u16string shown = localised;
    for (char16_t& c : shown)
        if (c == u'_') c = u' ';
    return shown;
}

}  // namespace

// ---- Restart options ----

bool QvMenu::isRestartWord(const std::string& text) {
    // The new process reads a value that begins with a double quote up to the next one.
    if (text.empty() || text.front() == '"') return false;
    // Blanks, control characters and "+" would end the value or start another option in the line
    // that joinServer builds, so one of them anywhere refuses the whole word. A double quote is
    // refused only in front.
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below the
        // blank. The cast lets them through, so a UTF-8 "é" (0xC3 0xA9) is accepted.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '+') return false;
    }
    return true;
}

bool QvMenu::isRestartPort(const std::string& port) {
    // Five digits give at most 99999, so the sum below can't overflow an int however long the
    // typed text is.
    if (port.empty() || port.size() > 5) return false;
    int number = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    // The range is tested on the value, not the spelling: "00080" passes as 80, while "0" and
    // "65536" fail.
    return number >= 1 && number <= 65535;
}

// True means refused, with the warning logged and the dialog already shown, so the caller only has
// to return. Both parts must pass, since they go unquoted into the restart options.
bool QvMenu::restartAddressRefused(const std::string& host, const std::string& port) {
    if (isRestartWord(host) && isRestartPort(port)) return false;
    zarn::streamWarning() << "Join refused: \"" << zarn::escapeForLog(host) << ":" << zarn::escapeForLog(port)
                          << "\" is not one host address and a port of 1 to 65535";
    showErrorDialog("ERROR_DISCONNECT_FROM_SERVER");
    return true;
}

// ---- Joining by address ----

void QvMenu::joinServer(const std::string& address) {
    zarn::streamDebug() << "joinServer: " << address << " mInternetJoin: " << (internetJoin ? 1 : 0);
    const size_t colon = address.rfind(':');
    const std::string host = colon == std::string::npos ? address : address.substr(0, colon);
    const std::string port = colon == std::string::npos ? std::string() : address.substr(colon + 1);
    if (restartAddressRefused(host, port)) return;
    // An empty password is no error; it just leaves the +password option out further down.
    if (!mNewPassword.empty() && !isRestartWord(mNewPassword)) {
        zarn::streamWarning() << "Join refused: the password typed is not one word (it holds a blank, a \"+\" or a "
                                 "control character, or begins with a double quote)";
        showErrorDialog("ERROR_DISCONNECT_FROM_SERVER");
        return;
    }
    // Set only once address and password have passed, so a refused join leaves the earlier value.
    // updateLoadBar reads 2 as a join and picks the page for Escape by it.
    mStartingGame = 2;
    std::string options = "+joinServer " + address + " +isInternet " + (internetJoin ? "1" : "0");
    if (!mNewPassword.empty()) options += " +password " + mNewPassword;
    options += " +reconnectPassword " + (game != nullptr ? game->getReconnectPassword() : std::string());
    if (gameServerHost != nullptr) gameServerHost->restart(options, std::string());
}

// ---- The password prompt and the returns to the idle menus ----

bool QvMenu::joinPassword() {
    // Without a menu system the password stored earlier stays in mNewPassword and is used again.
    if (mSystem != nullptr)
        convertToString(static_cast<mosk::Data*>(mSystem->findNamedObject("Password/NewPassword")), mNewPassword);
    mShowPassword = 0;
    // The count goes up before the test: the first and second prompts ask for a reconnect, the
    // third cancels. Nothing here sets the count back.
    if (++mPasswordAttempts > 2)
        cancelPassword();
    else
        mReconnectPending = true;
    return true;
}

// The half of the return that concerns the host, the menu mode and the music. Its callers follow
// it with idleMenuState, which clears the loading state. Mode 0 is the one load announces as the
// main menu.
void QvMenu::leaveToMenus() {
    if (gameServerHost != nullptr) gameServerHost->setNoGameRunning(true);
    mMenuMode = 0;
    stopMusic();
    playMusic(MMMenu);
}

void QvMenu::idleMenuState() {
    mMainMenuDelay = 2.0f;
    mLoadState = -1;
    mLoadingInProgress = false;
    mShowDisconnect = 0;
    // Forgets which page the given-up game came from; updateLoadBar would otherwise still send
    // Escape to a join's server list.
    mStartingGame = -1;
    mShowLoadingText = false;
    mShowInfoText = 0;
    mInitEffect = 2;
}

// The immediate way back: mode, music and loading state all change within this call, whereas
// cancelLoadingEffect only sets the transition.
bool QvMenu::cancelLoading() {
    zarn::streamDebug() << "CancelLoading";
    leaveToMenus();
    idleMenuState();
    return true;
}

void QvMenu::cancelLoadingEffect() {
    zarn::streamDebug() << "CancelLoadingEffect";
    mTransitionEffect = 4;
}

bool QvMenu::failedToJoin() {
    mShowFailedToJoin = 0;
    cancelLoadingEffect();
    return true;
}

void QvMenu::cancelMultiplayer(CancelMultiplayerType reason) {
    zarn::streamDebug() << "cancelMultiplayer";
    // Once a disconnect has been requested, the call ends after its log line: no message is shown
    // and the menus stay as they are.
    if (mDisconnectRequested) return;
    disconnectFromServerMessage(reason);
}

// Leaves the game for the idle menus and tells the player why. Only the first reason gets through:
// if CMTKicked is followed by CMTCustomMessage, the second call returns at once and its text is
// never shown.
void QvMenu::disconnectFromServerMessage(CancelMultiplayerType reason) {
    if (mDisconnectMessageShown) return;
    zarn::streamDebug() << "disconnectFromServerMessage: " << static_cast<int>(reason);
    leaveToMenus();
    // Set before any dialog opens, so a call that arrives while one is being shown already finds
    // it set.
    mDisconnectMessageShown = true;
    playMenuInvalid();
    idleMenuState();
    switch (reason) {
        case CMTKicked: showErrorDialog("ERROR_KICKED_FROM_SERVER"); break;
        case CMTBanned: showErrorDialog("ERROR_BANNED_FROM_SERVER"); break;
        // Shares its text with CMTCorruptData; the difference is the dialog, which here is the one
        // with the exit.
        case CMTCorruptDataFatal: showErrorDialogWithExit("ERROR_MESSAGE_CORRUPT_DATA"); break;
        case CMTCorruptData: showErrorDialog("ERROR_MESSAGE_CORRUPT_DATA"); break;
        case CMTDataDiffers: showErrorDialog("ERROR_MESSAGE_DATA_DIFFERS"); break;
        case CMTMapNotFound: showErrorDialog("INFO_MESSAGE_MAP_NOT_FOUND"); break;
        case CMTMapNotFoundDownload: showInfoDialogYesNo("INFO_MESSAGE_MAP_NOT_FOUND_DOWNLOAD_QUESTION"); break;
        // The caller has to store the key in mDisconnectMessageKey before passing this reason.
        case CMTCustomMessage: showErrorDialog(mDisconnectMessageKey); break;
        default: showErrorDialog("ERROR_DISCONNECT_FROM_SERVER"); break;
    }
}

// ---- The loading screen ----

void QvMenu::updateLoadBar(float progress, float timeStep) {
    // Looks up the level only while none is current, so a level chosen earlier is kept. If no
    // entry matches, it stays null and the next call searches again.
    if (menu::levelManager != nullptr && menu::levelManager->mCurrentLevel == nullptr) {
        const std::string running = gameServerHost != nullptr ? gameServerHost->getLevelPath() : std::string();
        for (menu::Level* entry : menu::levelManager->mLevels)
            if (zarn::equalsIgnoreCase(entry->mLevelsPath + entry->mDirectory + "/", running)) {
                menu::levelManager->mCurrentLevel = entry;
                break;
            }
    }
    if (zarn::io::inputDeviceManager != nullptr) {
        // The devices are read here, before the key test, so that Escape is seen as it stands in
        // this call.
        zarn::io::inputDeviceManager->update(timeStep);
        const zarn::io::IInputDevice* keyboard = zarn::io::inputDeviceManager->getInputDevice(zarn::io::IDFKeyboard);
        if (keyboard != nullptr && keyboard->isKeyDown(zarn::io::IDKey_Escape)) {
            // Back to the page the game was started from: the joins to their server lists.
            const int page = mStartingGame == 2 ? (internetJoin ? 6 : 7) : mStartingGame;
            // A join from the LAN list restarts with "+goToInterface 7", one from the internet
            // list with 6; other games use mStartingGame itself. The return skips the loading
            // state below.
            if (gameServerHost != nullptr) gameServerHost->restart("+goToInterface " + std::to_string(page), "");
            return;
        }
    }
    mShowBackground = true;
    mLoadingInProgress = true;
    mIsMainMenu = false;
    mInitEffect = 2;
    // Withdraws the disconnect questions of the other pages, so none of them is left open over the
    // loading screen.
    if (mMenuManager != nullptr) {
        mMenuManager->getInternetMenu()->setShowJoinDisconnectConfirm(0);
        mMenuManager->getInternetMenu()->setShowJoinAddDisconnectConfirm(0);
        mMenuManager->getLanMenu()->setShowJoinDisconnectConfirm(0);
        getSingleplayerMenu().setShowSkirmishDisconnectConfirm(0);
        getSingleplayerMenu().setShowCampaignDisconnectConfirm(0);
    }
    mShowInternetHostDisconnectConfirm = 0;
    mShowLanHostDisconnectConfirm = 0;
    mLoadPercent = progress;
    playMusic(MMCampaign);
    // Comes last so that the menus update with the progress and flags set above.
    if (mSystem != nullptr) mSystem->update(timeStep);
}

// ---- Custom games ----

std::vector<CustomGame> QvMenu::installedCustomGames() {
    return gameServerHost != nullptr ? gameServerHost->getCustomGames() : std::vector<CustomGame>();
}

CustomGame QvMenu::currentCustomGame() {
    return gameServerHost != nullptr ? gameServerHost->getCurrentCustomGame() : CustomGame();
}

// An unknown id yields the running custom game, and without a host a default one, so the caller
// can't tell from the result alone that nothing was found. The loop variable hides the member game
// that joinServer uses.
CustomGame QvMenu::findCustomGame(const std::string& id) {
    for (const CustomGame& game : installedCustomGames())
        if (zarn::equalsIgnoreCase(game.id, id)) return game;
    return currentCustomGame();
}

// Rebuilds the list from nothing, one row for each installed game, so opening the page again adds
// no duplicates.
bool QvMenu::initCustomGame() {
    mosk::QvListBoxData& list = mCustomGameList;
    list.clearAll();
    const std::vector<CustomGame> games = installedCustomGames();
    const std::string running = currentCustomGame().id;
    int row = 0;
    for (const CustomGame& game : games) {
        const float* colour = game.id == running ? kRunningGameColour : kOtherGameColour;
        list.addCellData(0, mosk::QvListBoxData::getPictureHandle(mSystem, game.serverInfoIcon), 16, 16, -5, 14);
        list.addCellData(1, zarn::locale.getWideLocale(game.name), colour[0], colour[1], colour[2], colour[3]);
        list.addCellData(2, game.version, colour[0], colour[1], colour[2], colour[3]);
        list.addCellData(3, std::string(), colour[0], colour[1], colour[2], colour[3]);
        // This column carries the row's identity: selectedCustomGameId reads it back, and
        // selecting, activating and visiting all go by it. Moving it means changing the column
        // there too.
        list.addCellData(4, game.id, 1, 1, 1, 1);
        if (zarn::equalsIgnoreCase(game.id, running)) {
            setMenuText("CustomGame/CustomGameInfo", mCustomGameInfo, customGameInfoText(game.info));
            setMenuText("CustomGame/CustomGameUrl", mCustomGameUrl, game.url);
            // The counter is still this game's own index, as it goes up only at the end of the
            // pass. The row's cells, the id among them, must be in place before selectCustomGame
            // reads the list.
            list.setFocusIndex(row);
            selectCustomGame();
        }
        ++row;
    }
    return true;
}

// The id in column 4 of the custom game list's active row; empty without one.
std::string QvMenu::selectedCustomGameId() const {
    // The active row may be negative or lie past the end after the list has changed, so it is
    // checked against both limits before the cell is read.
    const int row = mCustomGameList.getActiveRow();
    return row >= 0 && row < mCustomGameList.getNumberOfRows() ? mCustomGameList.getCellData(4, row) : std::string();
}

// Finds the game again by its id rather than by row number. With no row active, or an id no longer
// installed, both texts stay as they were.
bool QvMenu::selectCustomGame() {
    const std::string id = selectedCustomGameId();
    for (const CustomGame& game : installedCustomGames()) {
        if (!zarn::equalsIgnoreCase(game.id, id)) continue;
        setMenuText("CustomGame/CustomGameInfo", mCustomGameInfo, customGameInfoText(game.info));
        setMenuText("CustomGame/CustomGameUrl", mCustomGameUrl, game.url);
    }
    return true;
}

bool QvMenu::activateCustomGame() {
    const std::string id = selectedCustomGameId();
    // Only a custom game the start-up found installed, under the id it found it by.
    for (const CustomGame& game : installedCustomGames())
        if (zarn::equalsIgnoreCase(game.id, id)) {
            // Passes the installed game's own spelling of the id, not the text from the list,
            // since the comparison ignores case.
            if (gameServerHost != nullptr) gameServerHost->restart("+goToInterface 8", game.id);
            return true;
        }
    zarn::streamWarning() << "ActivateCustomGame: \"" << zarn::escapeForLog(id) << "\" is no installed custom game";
    return true;
}

bool QvMenu::visitWebPage() {
    const std::string id = selectedCustomGameId();
    bool installed = false;
    // Only establishes whether the active row still names an installed game; exit is called
    // whatever the answer.
    for (const CustomGame& game : installedCustomGames()) installed = installed || zarn::equalsIgnoreCase(game.id, id);
    if (!mCustomGameUrl.empty() && installed)
        std::fprintf(stderr, "STUB: %s {%s:%d}.\n", "launch a webbrowser here", "QvMenu/CustomGame", 136);
    return exit();
}

}  // namespace vosk::qv

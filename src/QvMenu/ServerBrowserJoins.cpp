// Joining from the server lists: the internet page's join of its active row and of a typed
// address, the LAN page's join of its active row, and the two stages of a join in this process.
// Every other join restarts the program with the join options.
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/Core/StringUtils.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace vosk::qv::menu {

namespace {

// The first steps of every join: while a game is being started or played an idle confirmation
// asks the player (false: the join stops); a given one is taken back to idle.
bool joinConfirmed(const QvMenu& menu, int& confirmation) {
    if (menu.getStartingGame() != -1 && confirmation == 0) {
        confirmation = 1;
        return false;
    }
    if (confirmation == 2) confirmation = 0;
    return true;
}

// The restart road of a join: the kind of game, the dedicated flag cleared, then the program
// executed again with the server's options and the mod id. Refused for an address that could not
// stand in the options.
void restartIntoJoin(QvMenu& menu, const std::string& host, const std::string& port, bool internet,
                     bool reconnectPassword, const std::string& modId) {
    if (menu.restartAddressRefused(host, port)) return;
    menu.setStartingGame(2);
    if (gameServerHost != nullptr) gameServerHost->setDedicatedFlag(false);
    std::string options = "+joinServer " + host + ":" + port + (internet ? " +isInternet 1" : " +isInternet 0");
    if (reconnectPassword && game != nullptr) options += " +reconnectPassword " + game->getReconnectPassword();
    if (gameServerHost != nullptr) gameServerHost->restart(options, modId);
}

// The join of a list's active row (steps shared by the internet and the LAN page); `inProcess` is
// the page's first in-process stage.
template <typename Page>
void joinActiveRow(QvMenu& menu, Page& page, const mosk::QvListBoxData& list, int& confirmation, int gameColumn,
                   bool internet, void (Page::*inProcess)(const std::string&)) {
    if (!joinConfirmed(menu, confirmation)) return;
    const std::string host = list.getActiveCellData(9), port = list.getActiveCellData(10);
    if (host.empty()) return;
    GeneralOptions::saveGeneralOptionsFromCode();
    const std::string found = QvMenu::findCustomGame(list.getActiveCellData(gameColumn)).id;
    const std::string current = QvMenu::currentCustomGame().id;
    const bool sameMod = zarn::equalsIgnoreCase(found, current) ||
                         (zarn::equalsIgnoreCase(found, "KORRIN") && zarn::equalsIgnoreCase(current, "Elmor1"));
    if (game == nullptr && sameMod) {
        menu.setPasswordAttempts(0);
        (page.*inProcess)(host + ":" + port);
        return;
    }
    restartIntoJoin(menu, host, port, internet, true, found);
}

// The first in-process stage shared by both pages: the loading state, the general options read
// again and, with a current level, the loading screen's texts for the address.
void startLoadingForJoin(QvMenu& menu, const std::string& address, bool internet) {
    menu.setMenuMode(3);
    menu.setLoadState(1);
    menu.setInternetJoin(internet);
    menu.setStartingGame(2);
    GeneralOptions::current().loadGeneralOptions();
    if (!internet) zarn::streamDebug() << "Joining LAN game!";
    if (const Level* level = levelManager != nullptr ? levelManager->mCurrentLevel : nullptr) {
        menu.setEscapeToCancel(zarn::locale.getWideLocale("LOADING_PRESS_ESCAPE_TO_CANCEL"));
        menu.setLevelNameText(zarn::locale.getWideLocale("BRIEFING_CONNECT") + u" " +
                              QvMenu::stringToWideString(address));
        menu.setShowDefaultLoadingPicture(true);
        menu.setLoadingLevelKey(level->mName);
    }
    menu.setJoinAddress(address);
    menu.setTransitionEffect(2);
}

// The second in-process stage: the start-up asked to connect; once a game runs, its connection
// type, the information menu and the left-game flag cleared.
void connectForJoin(QvMenu& menu, bool internet) {
    const std::string player = GeneralOptions::current().convertPlayerName();
    const std::string password = menu.getJoinPassword();
    const bool started =
        gameServerHost != nullptr && gameServerHost->startJoinGame(menu.getJoinAddress(), player, 0, password);
    if (!internet) zarn::streamDebug() << "continueLanJoin - startJoinGame: " << (started ? 1 : 0);
    if (game == nullptr || !started) return;
    // Connection choices 1 to 4: modem 56K, cable 128K, cable 256K, LAN; a LAN join is always LAN.
    const int choice = GeneralOptions::current().getConnection();
    if (gameServerHost != nullptr) {
        if (!internet)
            gameServerHost->setConnectionType(5);
        else if (choice >= 1 && choice <= 4)
            gameServerHost->setConnectionType(choice + 1);
    }
    menu.activateInfoMenu();
    if (gameServerHost != nullptr) gameServerHost->setNoGameRunning(false);
}

}  // namespace

bool InternetMenu::joinInternetGame() {
    if (mMenu == nullptr) return true;
    if (mMenu->getSkipNextJoin()) {
        mMenu->setSkipNextJoin(false);
        return true;
    }
    joinActiveRow(*mMenu, *this, mServerList, mShowJoinDisconnectConfirm, 15, true, &InternetMenu::restartInternetJoin);
    return true;
}

bool InternetMenu::joinAddServer() {
    if (mMenu == nullptr) return true;
    mMenu->convertToString(mIpData, mIp);
    const std::string port = std::to_string(mPort);
    if (!joinConfirmed(*mMenu, mShowJoinAddDisconnectConfirm)) return true;
    zarn::streamDebug() << "Joining: " << mIp;
    if (mIp.empty()) {
        mShowJoinAddDisconnectConfirm = 0;
        mMenu->setMainMenuDelay(2.0f);
        return true;
    }
    GeneralOptions::saveGeneralOptionsFromCode();
    if (game == nullptr)
        restartInternetJoin(mIp + ":" + port);
    else
        restartIntoJoin(*mMenu, mIp, port, true, false, std::string());
    return true;
}

void InternetMenu::restartInternetJoin(const std::string& address) {
    if (mMenu == nullptr) return;
    startLoadingForJoin(*mMenu, address, true);
    continueInternetJoin();
}

void InternetMenu::continueInternetJoin() {
    if (mMenu != nullptr) connectForJoin(*mMenu, true);
}

bool LanMenu::joinLanGame() {
    if (mMenu != nullptr)
        joinActiveRow(*mMenu, *this, mServerList, mShowJoinDisconnectConfirm, 12, false, &LanMenu::restartLanJoin);
    return true;
}

void LanMenu::restartLanJoin(const std::string& address) {
    if (mMenu == nullptr) return;
    startLoadingForJoin(*mMenu, address, false);
    continueLanJoin();
}

void LanMenu::continueLanJoin() {
    if (mMenu != nullptr) connectForJoin(*mMenu, false);
}

}  // namespace vosk::qv::menu

// The server browser's pages: the server-information page, the internet server list and the LAN
// server list, with their data objects and menu functions, their frame updates, the selection of
// a server and the requests they make of the lobby's join front end. The saved server list is in
// SavedServerList.cpp.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Locale.h"
#include "Engine/GameMenu/ZarnSystem.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/PageFunctions.h"
#include "QvMenu/QvMenu.h"
#include "menuframework/Data.h"
#include "menuframework/Function.h"

namespace vosk::qv::menu {

namespace {

// The value colour of the information page's player numbers and rule values.
const float kValueColour[4] = {0.6796f, 0.7109f, 0.5195f, 1.0f};

// The visible columns of both server lists after the first, with their start offsets.
const int kServerListOffsets[] = {16, 20, 30, 195, 263, 315, 425, 540};

// With the column a list starts with, the eight offsets make columns 0 to 8 visible, so the hidden
// ones begin at 9. There the pages keep the address (9) and the port (10), and the LAN page also
// keeps a row's age (11). Adding a visible column would shift each of those numbers.
void layOutServerList(mosk::QvListBoxData& list, int hidden) {
    for (int offset : kServerListOffsets) list.addColumn(offset);
    for (int c = 0; c < hidden; ++c) list.addHiddenColumn();
    list.setNumberOfElementsToDraw(20);
}

// A player or rules list: its visible columns after the first and its hidden ones; half the
// default scroll step.
void layOutDetailsList(mosk::QvListBoxData& list, std::initializer_list<int> offsets, int hidden) {
    // Hidden columns follow the visible ones: six offsets give columns 0 to 6, which makes a
    // player list's one hidden column number 7, the mark that writeDetails uses.
    for (int offset : offsets) list.addColumn(offset);
    for (int c = 0; c < hidden; ++c) list.addHiddenColumn();
    list.setScrollModifier(0.5f);
}

// Null without a lobby, so callers test the result or rely on isNewQuery having done so.
matchmaking::JoinMatchmaking* browserFrontEnd() {
    return multiplayerLobby != nullptr ? multiplayerLobby->getJoinMatchmaking() : nullptr;
}

// A list the page holds, given to the name tree; false when the tree refused it.
bool registerHeldList(zarn::menu::ZarnSystem* system, mosk::QvListBoxData& list, const char* directory) {
    return system->registerData(&list, directory) != nullptr;
}

// The lists are members of their pages, so the name tree must let go of them before the page is
// destroyed. A list the tree refused is left alone.
void giveBackHeldList(zarn::menu::ZarnSystem* system, mosk::QvListBoxData& list, bool registered) {
    if (registered && system != nullptr) system->removeNamedObject(&list);
}

// The ping cell of a row shows "9999" in its own colour while the server is asked again.
void markPingAsked(mosk::QvListBoxData& list, int row) {
    float r = 1, g = 1, b = 1, a = 1;
    list.getColor(5, row, &r, &g, &b, &a);
    list.replaceCellData(5, row, "9999", r, g, b, a);
}

// The lists hold the port players join on, while the request needs the query port, which the front
// end looks up from it. This asks for one server's details, not for a new list.
void queryServer(matchmaking::JoinMatchmaking& join, const char* service, const std::string& address,
                 const std::string& port) {
    join.serverListAuxUpdate(service, address, join.getQueryPort(address, port), matchmaking::QTServerDetails);
}

// Whether selecting the server asks for it: a front end, a server that is not the one asked for
// last, and not an empty row.
bool isNewQuery(const ServerInfo& info, const std::string& address, const std::string& port) {
    // Callers dereference browserFrontEnd() without a test once this has returned true, so this
    // check must stay.
    if (browserFrontEnd() == nullptr) return false;
    // Keeps a repeated selection of the same server from sending another request. Callers store
    // the new address with setQueryHost as soon as this returns true.
    if (address == info.getQueryHostIp() && port == info.getQueryHostPort()) return false;
    return !(address.empty() && port.empty());
}

// The number a text begins with, after blanks and a sign; 0 for none.
int leadingNumber(const std::string& text) { return matchmaking::DataStorage::readInt(text); }

}  // namespace

// ---- The server-information page ----

ServerInfo::ServerInfo(QvMenu* menu) : mMenu(menu) {
    // The internet and the LAN side have their own pair of lists with the same layout, so details
    // of one never overwrite those of the other.
    for (mosk::QvListBoxData* players : {&mInternetPlayers, &mLanPlayers})
        layOutDetailsList(*players, {132, 172, 215, 257, 290, 350}, 1);
    for (mosk::QvListBoxData* rules : {&mInternetRules, &mLanRules}) layOutDetailsList(*rules, {150, 160, 220}, 0);
}

// Gives back as many lists as were registered, counted from the front. The array must therefore
// keep the order used in registerMenuData.
ServerInfo::~ServerInfo() {
    mosk::QvListBoxData* lists[] = {&mInternetPlayers, &mInternetRules, &mLanPlayers, &mLanRules};
    for (int i = 0; i < mListsRegistered; ++i) giveBackHeldList(mSystem, *lists[i], true);
}

// Remembers the two list pages. Their server lists are fetched later, in done(), so init must run
// before it.
void ServerInfo::init(zarn::menu::ZarnSystem* system) {
    mSystem = system;
    if (menuManager != nullptr) {
        mInternetMenu = menuManager->getInternetMenu();
        mLanMenu = menuManager->getLanMenu();
    }
}

// Stops at the first list the tree refuses, which leaves mListsRegistered as the exact number the
// destructor has to give back. The page's texts are then not registered either. The result is true
// in every case.
bool ServerInfo::registerMenuData() {
    if (mSystem == nullptr) return true;
    HudDataRegistrar join(mSystem, "Join");
    join.add(&mNumServers, "NumServers");
    join.add(&mTotServers, "TotServers");
    join.add(&mNumPlayers, "NumPlayers");
    join.add(&mShowServerInfo, "ShowServerInfo");
    mosk::QvListBoxData* lists[] = {&mInternetPlayers, &mInternetRules, &mLanPlayers, &mLanRules};
    for (mosk::QvListBoxData* list : lists) {
        if (!registerHeldList(mSystem, *list, "ServerInfo")) return true;
        ++mListsRegistered;
    }
    HudDataRegistrar page(mSystem, "ServerInfo");
    page.addText(mServerIpPortData, mServerIpPort, "ServerIpPort");
    page.addText(mServerInfoNameData, mServerInfoName, "ServerInfoName");
    page.addWideText(mServerPingData, mServerPing, "ServerPing");
    return true;
}

bool ServerInfo::registerMenuFunctions() {
    // Ties the names the menu calls to the methods of this page. The table is static, so it is
    // built once and shared, while the object is passed separately at registration.
    static const PageFunction<ServerInfo> kFunctions[] = {
        {"ServerInfo", "ShowServerInfo", &ServerInfo::showServerInfo},
        {"ServerInfo", "HideServerInfo", &ServerInfo::hideServerInfo},
        {"ServerInfo", "ScrollUpPlayerInfoList", &ServerInfo::scrollUpPlayerInfoList},
        {"ServerInfo", "ScrollDownPlayerInfoList", &ServerInfo::scrollDownPlayerInfoList},
        {"ServerInfo", "ScrollUpRulesList", &ServerInfo::scrollUpRulesList},
        {"ServerInfo", "ScrollDownRulesList", &ServerInfo::scrollDownRulesList},
        {"ServerInfo", "ScrollUpLanPlayerInfoList", &ServerInfo::scrollUpLanPlayerInfoList},
        {"ServerInfo", "ScrollDownLanPlayerInfoList", &ServerInfo::scrollDownLanPlayerInfoList},
        {"ServerInfo", "ScrollUpLanRulesList", &ServerInfo::scrollUpLanRulesList},
        {"ServerInfo", "ScrollDownLanRulesList", &ServerInfo::scrollDownLanRulesList},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

// Keeps pointers to lists that belong to the internet and LAN pages. hideServerInfo uses them to
// correct the scrolling of both.
void ServerInfo::done() {
    if (mInternetMenu != nullptr) mInternetServerList = mInternetMenu->getServerList();
    if (mLanMenu != nullptr) mLanServerList = mLanMenu->getServerList();
}

// Decides which pair of detail lists is written. The flag is set when a page's join starts.
// Without a menu the LAN side is used.
bool ServerInfo::internetMode() const { return mMenu != nullptr && mMenu->getInternetJoin(); }

// Derives the totals from the rows of the browsed list, so they follow whatever the list holds at
// the moment. A cell "12/32" adds 12 players, while "/32" or a cell without a slash adds none.
void ServerInfo::updatePlayersAndServerCount() {
    const mosk::QvListBoxData* list = browsedList();
    if (list == nullptr) return;
    int players = 0;
    for (int row = 0; row < list->getNumberOfRows(); ++row) {
        // The number before a "/" that is not the cell's first character; a count too large for
        // the sum is left out.
        const std::string cell = list->getCellData(4, row);
        const std::size_t slash = cell.find('/');
        if (slash == std::string::npos || slash == 0) continue;
        const int count = leadingNumber(cell.substr(0, slash));
        // The comparison is made by subtraction, so the test itself cannot overflow.
        if (count > 0 && players <= std::numeric_limits<int>::max() - count) players += count;
    }
    mNumPlayers = players;
    // Both server counts come from the same number of rows.
    mNumServers = list->getNumberOfRows();
    mTotServers = mNumServers;
}

namespace {

// How one of the two writers of the details lists writes a player row and a rule.
struct DetailsStyle {
    const char* positionFormat;  // the position and what follows it before the name
    const char* missing;         // a value the record does not hold
    const char* columns[4];      // the player keys of columns 1 to 4
    const float* colour;         // of the player cells and the rule values
};

// Rewrites the player list in place instead of emptying it. Existing rows are first marked "1" in
// hidden column 7, rows that get a player are set to "0", and rows still marked afterwards are
// removed. With 5 old rows and 3 players, rows 3 and 4 keep their "1" and go. A count of zero or
// less writes nothing and so empties the list.
void writeDetails(const matchmaking::ServerData& record, mosk::QvListBoxData& players, mosk::QvListBoxData& rules,
                  const DetailsStyle& style) {
    const float r = style.colour[0], g = style.colour[1], b = style.colour[2];
    // The focus is noted before the rows change and put back after the removal, so an update does
    // not move the player's place in the list.
    const int focus = players.getFocusIndex();
    for (int row = 0; row < players.getNumberOfRows(); ++row) players.replaceCellData(7, row, "1", 1, 1, 1, 1);
    // A remote server's count: a huge one would have the page write rows without end.
    const int count = std::min(record.infoData.getIntData("numplayers"), ServerInfo::kMaxListedPlayers);
    for (int i = 0; i < count; ++i) {
        const unsigned int index = static_cast<unsigned int>(i);
        // An empty value from the record is replaced by the style's text for missing ones, which
        // may itself be empty.
        auto value = [&](const char* key) {
            std::string text = record.playersData.getStringData(index, key);
            return text.empty() ? std::string(style.missing) : text;
        };
        char position[16];
        // Positions are shown from 1 although rows count from 0. The size limit cuts a longer text
        // instead of writing past the buffer.
        std::snprintf(position, sizeof position, style.positionFormat, i + 1);
        players.replaceCellData(0, i, QvMenu::stringToWideString(position + value("playername")), r, g, b, 1.0f);
        // The style's column array starts at 0 while column 0 holds the name, hence the shift by
        // one.
        for (int column = 1; column <= 4; ++column)
            players.replaceCellData(column, i, value(style.columns[column - 1]), r, g, b, 1.0f);
        players.replaceCellData(7, i, "0", 1, 1, 1, 1);
    }
    // Runs from the last row upwards, because removing a row moves those below it and a forward
    // loop would pass over one.
    for (int row = players.getNumberOfRows() - 1; row >= 0; --row)
        if (players.getCellData(7, row) != "0") players.removeRow(row);
    players.setFocusIndex(focus);

    int row = 0;
    // The row number advances only for a pair that is written, so a skipped "(NONE)" leaves no gap
    // in the list.
    for (const matchmaking::DataPair* pair = record.rulesData.getFirst(); pair != nullptr; pair = pair->getNext()) {
        if (std::string(pair->getValue()) == "(NONE)") continue;
        rules.replaceCellData(0, row, std::string(pair->getKey()) + ":", 1, 1, 1, 1);
        rules.replaceCellData(2, row, pair->getValue(), r, g, b, 1.0f);
        ++row;
    }
    rules.setFocusIndex(0);
}

}  // namespace

// Writes a record the caller already holds, with a dash for missing values. The colour must point
// to at least three floats, since writeDetails reads red, green and blue from it and sets the
// alpha itself.
void ServerInfo::refreshLists(const matchmaking::ServerData& record, const float* colour) {
    const bool internet = internetMode();
    writeDetails(record, internet ? mInternetPlayers : mLanPlayers, internet ? mInternetRules : mLanRules,
                 {"%d  ", "-", {"score", "kills", "deaths", "ping"}, colour});
}

// Brings the focused row into view, asks for the server if it is not the one asked for last, and
// shows what is already known about it at once. An answer that comes later is not waited for.
bool ServerInfo::showServerInfo() {
    const bool internet = internetMode();
    mosk::QvListBoxData* list = browsedList();
    if (list == nullptr) return true;
    const int scroll = list->getScrollIndex(), focus = list->getFocusIndex();
    if (internet) zarn::streamDebug() << "ShowServerInfo - scrollIndex: " << scroll << " focusIndex: " << focus;
    // The focused row becomes the fifth one shown (no list scrolls further than its rows).
    const int steps = std::min(focus - scroll - 4, list->getNumberOfRows());
    for (int step = 0; step < steps; ++step) list->scrollDown();
    const std::string address = list->getActiveCellData(9), port = list->getActiveCellData(10);
    if (isNewQuery(*this, address, port)) {
        // Stored before the request, so selecting the same server again counts as already asked.
        setQueryHost(address, port);
        queryServer(*browserFrontEnd(), internet ? "gamespy" : "lan", address, port);
    }
    if (mMenu != nullptr) mMenu->playMenuHighLight();
    outputServerInfo(address, port);
    return true;
}

// Applies to both pages' lists, whichever one was browsed. A list not yet fetched by done() is
// skipped.
bool ServerInfo::hideServerInfo() {
    for (mosk::QvListBoxData* list : {mInternetServerList, mLanServerList}) {
        if (list == nullptr) continue;
        // A list scrolled past the rows it can fill shows its last full page instead.
        const int rows = list->getNumberOfRows(), shown = list->getNumberOfElementsToDraw();
        // With 30 rows, 20 shown and a scroll index of 15, only 15 rows would be visible, so the
        // index goes back to 10. With 8 rows the difference is negative and the index becomes 0.
        if (rows - list->getScrollIndex() < shown) list->setScrollIndex(std::max(0, rows - shown));
    }
    return true;
}

// Fills the page from two sources: name and ping from the active row of the browsed list, players
// and rules from the front end's record. An empty address blanks the texts. The active row must
// therefore be the server passed in.
void ServerInfo::outputServerInfo(const std::string& address, const std::string& port) {
    const bool internet = internetMode();
    mosk::QvListBoxData* list = browsedList();
    if (address.empty()) {
        setServerInfoName(std::string());
        setServerPing(std::u16string());
        setServerIpPort(std::string());
    } else {
        setServerIpPort(address + ":" + port);
        setServerInfoName(list != nullptr ? list->getActiveCellData(3) : std::string());
        const std::string ping = list != nullptr ? list->getActiveCellData(5) : std::string();
        setServerPing(QvMenu::stringToWideString(ping) + u" " + zarn::locale.getWideLocale("MULTIPLAYER_MS"));
    }
    matchmaking::JoinMatchmaking* join = browserFrontEnd();
    // The details are written only while the page is shown. Without a record for the server, the
    // detail lists keep what they hold.
    if (mShowServerInfo && join != nullptr) {
        // The services keep each record under its query port, which the game port leads to.
        const matchmaking::ServerData* record = join->getServer(address, join->getQueryPort(address, port));
        if (record != nullptr)
            writeDetails(*record, internet ? mInternetPlayers : mLanPlayers, internet ? mInternetRules : mLanRules,
                         {"%d ", "", {"kills", "deaths", "score", "ping"}, kValueColour});
    }
    // Runs in every case, so the totals are renewed even when no server is selected.
    updatePlayersAndServerCount();
}

void ServerInfo::setServerIpPort(const std::string& text) {
    setPageText(mSystem, mServerIpPortData, mServerIpPort, text);
}

void ServerInfo::setServerInfoName(const std::string& text) {
    setPageText(mSystem, mServerInfoNameData, mServerInfoName, text);
}

void ServerInfo::setServerPing(const std::u16string& text) {
    // The menu's data object is updated only once it is registered, but the member text is stored
    // either way.
    if (mServerPingData != nullptr && mSystem != nullptr) mServerPingData->set(*mSystem, text.c_str());
    mServerPing = text;
}

// Blanks the three texts alone. The detail lists and the server asked for last are cleared by
// separate calls.
void ServerInfo::clearServerInfo() {
    setServerIpPort(std::string());
    setServerInfoName(std::string());
    setServerPing(std::u16string());
}

// ---- The internet page ----

InternetMenu::InternetMenu(QvMenu* menu, ServerInfo* info) : mMenu(menu), mServerInfo(info) {
    // Eight hidden columns reach from 9 to 16, which covers column 15, where the join reads the
    // server's game.
    layOutServerList(mServerList, 8);
}

InternetMenu::~InternetMenu() { giveBackHeldList(mSystem, mServerList, mListRegistered); }

// If the tree refuses the list, the update flag and the address prompt are not registered.
// mListRegistered tells the destructor whether there is a list to give back.
bool InternetMenu::registerMenuData() {
    if (mSystem == nullptr) return true;
    HudDataRegistrar internet(mSystem, "Join/Internet");
    internet.add(&mShowJoinDisconnectConfirm, "ShowInternetJoinDisconnectConfirm");
    internet.add(&mShowJoinAddDisconnectConfirm, "ShowInternetJoinAddDisconnectConfirm");
    mListRegistered = registerHeldList(mSystem, mServerList, "Join/Internet");
    if (!mListRegistered) return true;
    internet.add(&mUpdating, "Updating");
    HudDataRegistrar prompt(mSystem, "Join/AddServer");
    prompt.addText(mIpData, mIp, "IP1");
    prompt.add(&mPort, "Port");
    return true;
}

bool InternetMenu::registerMenuFunctions() {
    using M = InternetMenu;
    // The sort functions are registered under "Headings" rather than under the page's own
    // directory, next to the list's functions and those of the address prompt.
    static const PageFunction<M> kFunctions[] = {
        {"Join/Internet", "StartInternetJoin", &M::startInternetJoin},
        {"Join/Internet", "UpdateInternetServers", &M::updateInternetServers},
        {"Join/Internet", "RefreshInternetServers", &M::refreshInternetServers},
        {"Join/Internet", "JoinInternetGame", &M::joinInternetGame},
        {"Join/Internet", "SelectInternetServer", &M::selectInternetServer},
        {"Join/Internet", "PostHideInternetServers", &M::postHideInternetServers},
        {"Join/Internet", "LoadInternetServers", &M::loadInternetServers},
        {"Join/Internet", "ScrollUpInternetServerList", &M::scrollUpInternetServerList},
        {"Join/Internet", "ScrollDownInternetServerList", &M::scrollDownInternetServerList},
        {"Join/AddServer", "AddServer", &M::addServer},
        {"Join/AddServer", "JoinAddServer", &M::joinAddServer},
        {"Headings", "SortServerAsc", &M::sortServerAsc},
        {"Headings", "SortServerDesc", &M::sortServerDesc},
        {"Headings", "SortPlayersAsc", &M::sortPlayersAsc},
        {"Headings", "SortPlayersDesc", &M::sortPlayersDesc},
        {"Headings", "SortPingAsc", &M::sortPingAsc},
        {"Headings", "SortPingDesc", &M::sortPingDesc},
        {"Headings", "SortGameAsc", &M::sortGameAsc},
        {"Headings", "SortGameDesc", &M::sortGameDesc},
        {"Headings", "SortMapAsc", &M::sortMapAsc},
        {"Headings", "SortMapDesc", &M::sortMapDesc},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

// Runs the page's timers once a frame. The argument points to the frame time as a float, and a
// null pointer skips the frame.
void InternetMenu::update(void* frameTime) {
    if (frameTime == nullptr) return;
    const float dt = *static_cast<const float*>(frameTime);
    // While the information page is open over the internet list, the selection is repeated after
    // more than 15 seconds. It is the same server, so isNewQuery stops a new request, and the call
    // instead shows what the front end has recorded by then. Leaving this state sets the timer
    // back to zero.
    if (mServerInfo->getShowServerInfo() && mMenu != nullptr && mMenu->getIsInMultiplayerMenu() == 2) {
        mShowInternetServerTime += dt;
        if (mShowInternetServerTime > 15.0f) {
            selectInternetServer();
            mShowInternetServerTime = 0.0f;
        }
    } else {
        mShowInternetServerTime = 0.0f;
    }
    if (mAddingServer) {
        // Checked before the frame's time is added, so the dialog comes on the frame after the sum
        // has passed 6 seconds. Resetting the timer keeps it from opening again on the next frame.
        if (mAddServerTime > 6.0f) {
            if (mMenu != nullptr) mMenu->showErrorDialog("ADD_SERVER_TIME_OUT");
            mAddServerTime = 0.0f;
        }
        mAddServerTime += dt;
    } else {
        mAddServerTime = 0.0f;
    }
    // The end of a list update is found by asking the front end each frame, not by a call from it.
    if (mUpdating)
        if (matchmaking::JoinMatchmaking* join = browserFrontEnd(); join != nullptr && !join->isUpdating("gamespy"))
            mUpdating = false;
}

// Internet mode must be set before the server is selected, because the output of the details picks
// its lists by that flag.
bool InternetMenu::startInternetJoin() {
    if (multiplayerLobby != nullptr) multiplayerLobby->join();
    if (mMenu != nullptr) {
        mMenu->setInternetJoin(true);
        mMenu->fillCustomGameFilterList();
    }
    selectInternetServer();
    zarn::streamDebug() << "startInternetJoin";
    return true;
}

// Old details and rows are dropped before the full update is requested, so new rows do not mix
// with those of an earlier one.
bool InternetMenu::updateInternetServers() {
    mServerInfo->clearAll();
    mServerList.clearAll();
    if (matchmaking::JoinMatchmaking* join = browserFrontEnd()) join->serverListFullUpdate("gamespy");
    mUpdating = true;
    return true;
}

// Asks the listed servers again one by one, without fetching a new list. The rows stay, with their
// pings marked as asked.
bool InternetMenu::refreshInternetServers() {
    matchmaking::JoinMatchmaking* join = browserFrontEnd();
    if (join == nullptr) return true;
    // A full update still running is stopped first. Going through postHideInternetServers also
    // saves the filter and the server list.
    if (mUpdating) postHideInternetServers();
    mUpdating = false;
    for (int row = mServerList.getNumberOfRows() - 1; row >= 0; --row) {
        const std::string address = mServerList.getCellData(9, row), port = mServerList.getCellData(10, row);
        markPingAsked(mServerList, row);
        queryServer(*join, "gamespy", address, port);
    }
    return true;
}

// For a server not asked for last, the order matters: its address is stored, the previous server's
// details are cleared, and the ping is marked before the request goes out. Otherwise the old
// players would stand under the new name until an answer came.
bool InternetMenu::selectInternetServer() {
    const std::string address = mServerList.getActiveCellData(9), port = mServerList.getActiveCellData(10);
    if (isNewQuery(*mServerInfo, address, port)) {
        mServerInfo->setQueryHost(address, port);
        mServerInfo->clearInternetLists();
        markPingAsked(mServerList, mServerList.getActiveRow());
        queryServer(*browserFrontEnd(), "gamespy", address, port);
    }
    // An empty selection makes no sound, but it is still passed on below, where it blanks the
    // texts.
    if (!address.empty() && !port.empty() && mMenu != nullptr) mMenu->playMenuHighLight();
    mServerInfo->outputServerInfo(address, port);
    return true;
}

// Serves both as a menu function and as the way refreshInternetServers stops an update, so
// anything added here also happens on a refresh.
bool InternetMenu::postHideInternetServers() {
    if (matchmaking::JoinMatchmaking* join = browserFrontEnd()) join->stopUpdate("gamespy");
    mUpdating = false;
    if (mMenu != nullptr) mMenu->saveFilter();
    saveInternetServers();
    return true;
}

// Does nothing in LAN mode. The visible rows are not sorted themselves: they and the counts are
// dropped, and the front end is asked to sort its own servers by the key.
bool InternetMenu::sort(bool ascending, const std::string& key, int compareMode) {
    matchmaking::JoinMatchmaking* join = browserFrontEnd();
    if (mMenu == nullptr || !mMenu->getInternetJoin() || join == nullptr) return true;
    mServerList.clearAll();
    mServerInfo->setNumServers(0);
    mServerInfo->setTotServers(0);
    mServerInfo->setNumPlayers(0);
    join->sortServers("gamespy", ascending, key, static_cast<matchmaking::CompareMode>(compareMode));
    return true;
}

// ---- The LAN page ----

LanMenu::LanMenu(QvMenu* menu, ServerInfo* info) : mMenu(menu), mServerInfo(info) { layOutServerList(mServerList, 4); }

LanMenu::~LanMenu() { giveBackHeldList(mSystem, mServerList, mListRegistered); }

// The list's registration comes last and its result is kept, since the destructor may give back
// only a list the tree accepted.
bool LanMenu::registerMenuData() {
    if (mSystem == nullptr) return true;
    HudDataRegistrar lan(mSystem, "Join/Lan");
    lan.add(&mShowJoinDisconnectConfirm, "ShowLanJoinDisconnectConfirm");
    mListRegistered = registerHeldList(mSystem, mServerList, "Join/Lan");
    return true;
}

bool LanMenu::registerMenuFunctions() {
    using M = LanMenu;
    static const PageFunction<M> kFunctions[] = {
        {"Join/Lan", "StartLanJoin", &M::startLanJoin},
        {"Join/Lan", "UpdateLanServers", &M::updateLanServers},
        {"Join/Lan", "JoinLanGame", &M::joinLanGame},
        {"Join/Lan", "SelectLanServer", &M::selectLanServer},
        {"Join/Lan", "ClearLanServers", &M::clearLanServers},
        {"Join/Lan", "PostHideLanServers", &M::postHideLanServers},
        {"Join/Lan", "ScrollUpLanServerList", &M::scrollUpLanServerList},
        {"Join/Lan", "ScrollDownLanServerList", &M::scrollDownLanServerList},
    };
    registerPageFunctions(mSystem, this, kFunctions);
    return true;
}

void LanMenu::update(void* frameTime) {
    if (frameTime == nullptr) return;
    const float dt = *static_cast<const float*>(frameTime);
    // The time stops growing at about 20 seconds, which is enough because updateLanServers only
    // asks whether more than 5 have passed.
    if (mAgeingTime < 20.0f) mAgeingTime += dt;
    // The same repeated selection as on the internet page, here for multiplayer menu state 1.
    if (mServerInfo->getShowServerInfo() && mMenu != nullptr && mMenu->getIsInMultiplayerMenu() == 1) {
        mReselectTime += dt;
        if (mReselectTime > 15.0f) {
            selectLanServer();
            mReselectTime = 0.0f;
        }
    } else {
        mReselectTime = 0.0f;
    }
}

// Internet mode is cleared before the selection, so that the details go to the LAN lists.
bool LanMenu::startLanJoin() {
    if (multiplayerLobby != nullptr) multiplayerLobby->join();
    if (mMenu != nullptr) mMenu->setInternetJoin(false);
    selectLanServer();
    zarn::streamDebug() << "startLanJoin";
    return true;
}

// Works like the internet page's selection, except that the row's ping is not marked while the
// server is asked.
bool LanMenu::selectLanServer() {
    const std::string address = mServerList.getActiveCellData(9), port = mServerList.getActiveCellData(10);
    if (isNewQuery(*mServerInfo, address, port)) {
        mServerInfo->setQueryHost(address, port);
        mServerInfo->clearLanLists();
        queryServer(*browserFrontEnd(), "lan", address, port);
    }
    if (!address.empty() && !port.empty() && mMenu != nullptr) mMenu->playMenuHighLight();
    mServerInfo->outputServerInfo(address, port);
    return true;
}

// Ages the rows by one step and then searches the network again. Calls within 5 seconds of the
// last run, or outside the LAN page, do nothing. A row left at "Found" becomes "Search",
// "TimeOut1" and "TimeOut2" in three runs and is removed in the fourth.
bool LanMenu::updateLanServers() {
    if (!(mAgeingTime > 5.0f && mMenu != nullptr && mMenu->getIsInMultiplayerMenu() == 1)) return true;
    zarn::streamDebug() << "updateLanServers";
    mAgeingTime = 0.0f;
    static const char* const kAges[] = {"Found", "Search", "TimeOut1", "TimeOut2"};
    ServerInfo& info = *mServerInfo;
    for (int row = 0; row < mServerList.getNumberOfRows();) {
        const std::string age = mServerList.getCellData(11, row);
        if (age == "TimeOut2") {
            // Address and port are copied before the removal, because afterwards the same row
            // number belongs to another server.
            const std::string address = mServerList.getCellData(9, row), port = mServerList.getCellData(10, row);
            mServerList.removeRow(row);
            if (address == info.getQueryHostIp() && port == info.getQueryHostPort()) {
                // The shown server is gone.
                info.clearLanLists();
                info.clearQueryHost();
                info.clearServerInfo();
            } else if (const int shown = mServerList.findRow(9, info.getQueryHostIp(), 10, info.getQueryHostPort());
                       shown != -1) {
                // Removing a row shifts those below it, so focus and scrolling are set again to
                // the row that holds the server asked for last.
                mServerList.setFocusIndex(shown);
                mServerList.setScrollIndex(shown);
            }
            // The row number is not advanced, since the next row has moved into the removed one's
            // place.
            continue;
        }
        // Also the step for an age text that is not in the table, so such a row joins the cycle
        // instead of staying for good.
        const char* next = "Search";
        // Stops before the last age, which was handled above, so the entry after a match always
        // exists.
        for (int a = 0; a < 3; ++a)
            if (age == kAges[a]) next = kAges[a + 1];
        mServerList.replaceCellData(11, row, next, 1.0f, 1.0f, 1.0f, 1.0f);
        ++row;
    }
    // The search follows the ageing, so rows added by it are not aged in the same run.
    if (matchmaking::JoinMatchmaking* join = browserFrontEnd()) join->serverListFullUpdate("lan");
    return true;
}

// Besides the rows, this forgets the server asked for last. Without that, selecting the same
// server again would not count as new and its cleared details would not be requested.
bool LanMenu::clearLanServers() {
    mServerList.clearAll();
    mServerInfo->clearLanLists();
    mServerInfo->clearAll();
    mServerList.setScrollIndex(0);
    mServerList.setFocusIndex(0);
    mServerInfo->clearQueryHost();
    return true;
}

// Unlike the internet page, it stops the update without saving a filter or a list.
bool LanMenu::postHideLanServers() {
    if (matchmaking::JoinMatchmaking* join = browserFrontEnd()) join->stopUpdate("lan");
    return true;
}

}  // namespace vosk::qv::menu

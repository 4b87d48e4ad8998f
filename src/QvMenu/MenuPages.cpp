#include "QvMenu/MenuPages.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Matchmaking/DataStorage.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/QvMenu.h"

namespace vosk::qv::menu {

namespace {

// A list with `shown` visible columns (the first included) and `hidden` data columns after them.
void addColumns(mosk::QvListBoxData& list, int shown, int hidden) {
    for (int c = 1; c < shown; ++c) list.addColumn(0);
    for (int c = 0; c < hidden; ++c) list.addHiddenColumn();
}

matchmaking::JoinMatchmaking* joinFrontEnd() {
    return multiplayerLobby != nullptr ? multiplayerLobby->getJoinMatchmaking() : nullptr;
}

// The list being browsed: the internet list while the menu's flag says so, else the LAN list.
mosk::QvListBoxData* browsedList(const QvMenu* menu) {
    if (menuManager == nullptr) return nullptr;
    return menu != nullptr && menu->getInternetJoin() ? menuManager->getInternetMenu()->getServerList()
                                                      : menuManager->getLanMenu()->getServerList();
}

// The list's active row becomes the information page's server; a server the page did not show
// yet is asked for its details through the service.
void selectServer(mosk::QvListBoxData& list, const char* service) {
    if (menuManager == nullptr) return;
    const std::string address = list.getActiveCellData(9), port = list.getActiveCellData(10);
    ServerInfo& info = *menuManager->getServerInfo();
    if (address == info.getQueryHostIp() && port == info.getQueryHostPort()) return;
    info.setQueryHost(address, port);
    if (matchmaking::JoinMatchmaking* join = joinFrontEnd())
        join->serverListAuxUpdate(service, address, join->getQueryPort(address, port),
                                  matchmaking::QTServerDetails);
}

}  // namespace

// ---- The internet page ----

InternetMenu::InternetMenu(QvMenu* menu) : mMenu(menu) { addColumns(mServerList, 9, 8); }

void InternetMenu::startInternetJoin() {
    if (mMenu != nullptr) mMenu->setInternetJoin(true);
    if (multiplayerLobby != nullptr) multiplayerLobby->join();
}

void InternetMenu::addServer(const std::string& address, const std::string& port) {
    mAddHostIp = address;
    mAddHostPort = port;
    mAddingServer = true;
}

void InternetMenu::selectInternetServer() { selectServer(mServerList, "gamespy"); }

void InternetMenu::end() {
    const ServerRecord& r = mRecord;
    if (multiplayerLobby != nullptr)
        multiplayerLobby->outputNewServer(false, r.hostname, r.hostip, r.hostport, r.mapname, r.numPlayers,
                                          r.maxPlayers, r.gameType, r.ping, r.password, r.dedicated, r.status,
                                          r.version, r.gameName, r.mapId);
    if (menuManager != nullptr) menuManager->getServerInfo()->updatePlayersAndServerCount();
    matchmaking::JoinMatchmaking* join = joinFrontEnd();
    if (join == nullptr) return;
    // A negative port from a file written by hand is no port.
    const int port = matchmaking::DataStorage::readInt(r.queryport);
    const unsigned int queryPort = port > 0 ? static_cast<unsigned int>(port) : 0u;
    if (join->getServer(r.hostip, queryPort) != nullptr) return;
    if (matchmaking::ServerData* server = join->createServer("gamespy", 0, r.hostip, queryPort, nullptr))
        server->addData("info", "hostport", r.hostport.c_str());
}

// ---- The LAN page ----

LanMenu::LanMenu(QvMenu* menu) : mMenu(menu) { addColumns(mServerList, 9, 4); }

void LanMenu::startLanJoin() {
    if (mMenu != nullptr) mMenu->setInternetJoin(false);
    if (multiplayerLobby != nullptr) multiplayerLobby->join();
}

void LanMenu::selectLanServer() { selectServer(mServerList, "lan"); }

void LanMenu::updateLanServers() {
    static const char* const kAges[] = {"Found", "Search", "TimeOut1", "TimeOut2"};
    for (int row = 0; row < mServerList.getNumberOfRows();) {
        const std::string age = mServerList.getCellData(11, row);
        if (age == "TimeOut2") {
            mServerList.removeRow(row);
            continue;
        }
        for (int a = 0; a < 3; ++a)
            if (age == kAges[a]) mServerList.replaceCellData(11, row, kAges[a + 1], 1.0f, 1.0f, 1.0f, 1.0f);
        ++row;
    }
}

// ---- The server-information page ----

ServerInfo::ServerInfo(QvMenu* menu) : mMenu(menu) {
    for (mosk::QvListBoxData* players : {&mInternetPlayers, &mLanPlayers}) addColumns(*players, 7, 1);
    for (mosk::QvListBoxData* rules : {&mInternetRules, &mLanRules}) addColumns(*rules, 3, 0);
}

void ServerInfo::updatePlayersAndServerCount() {
    const mosk::QvListBoxData* list = browsedList(mMenu);
    if (list == nullptr) return;
    int players = 0;
    for (int row = 0; row < list->getNumberOfRows(); ++row) {
        // The players before the "/", read as a number; a count too large for the sum is left out.
        const int count = matchmaking::DataStorage::readInt(list->getCellData(4, row));
        if (count > 0 && players <= std::numeric_limits<int>::max() - count) players += count;
    }
    mNumPlayers = players;
    mNumServers = list->getNumberOfRows();
    mTotServers = mNumServers;
}

void ServerInfo::refreshLists(const matchmaking::ServerData& record, const float* colour) {
    const bool internet = mMenu != nullptr && mMenu->getInternetJoin();
    mosk::QvListBoxData& players = internet ? mInternetPlayers : mLanPlayers;
    mosk::QvListBoxData& rules = internet ? mInternetRules : mLanRules;
    const float r = colour[0], g = colour[1], b = colour[2];

    const int focus = players.getFocusIndex();
    for (int row = 0; row < players.getNumberOfRows(); ++row) players.replaceCellData(7, row, "1", 1, 1, 1, 1);
    // A remote server's count: a huge one would have the page write rows without end.
    const int count = std::min(record.infoData.getIntData("numplayers"), kMaxListedPlayers);
    for (int i = 0; i < count; ++i) {
        const unsigned int index = static_cast<unsigned int>(i);
        auto value = [&](const char* key) {
            std::string text = record.playersData.getStringData(index, key);
            return text.empty() ? std::string("-") : text;
        };
        char position[16];
        std::snprintf(position, sizeof position, "%d  ", i + 1);
        players.replaceCellData(0, i, QvMenu::stringToWideString(position + value("playername")), r, g, b, 1.0f);
        players.replaceCellData(1, i, value("score"), r, g, b, 1.0f);
        players.replaceCellData(2, i, value("kills"), r, g, b, 1.0f);
        players.replaceCellData(3, i, value("deaths"), r, g, b, 1.0f);
        players.replaceCellData(4, i, value("ping"), r, g, b, 1.0f);
        players.replaceCellData(7, i, "0", 1, 1, 1, 1);
    }
    for (int row = players.getNumberOfRows() - 1; row >= 0; --row)
        if (players.getCellData(7, row) != "0") players.removeRow(row);
    players.setFocusIndex(focus);

    int row = 0;
    for (const matchmaking::DataPair* pair = record.rulesData.getFirst(); pair != nullptr; pair = pair->getNext()) {
        if (std::string(pair->getValue()) == "(NONE)") continue;
        rules.replaceCellData(0, row, std::string(pair->getKey()) + ":", 1, 1, 1, 1);
        rules.replaceCellData(2, row, pair->getValue(), r, g, b, 1.0f);
        ++row;
    }
    rules.setFocusIndex(0);
}

void ServerInfo::outputServerInfo(const std::string& address, const std::string& gamePort) {
    matchmaking::JoinMatchmaking* join = joinFrontEnd();
    if (join != nullptr) {
        const matchmaking::ServerData* record = join->getServer(address, join->getQueryPort(address, gamePort));
        if (record != nullptr) {
            setQueryHost(address, gamePort);
            refreshLists(*record, multiplayerLobby->getListTextColour());
        }
    }
    updatePlayersAndServerCount();
}

// ---- The page manager ----

MenuManager::MenuManager(QvMenu* menu) {
    menuManager = this;
    mProfile = new Profile();
    mGeneralOptions = new GeneralOptions();
    mSoundOptions = new SoundOptions();
    mVideoOptions = new VideoOptions();
    mControls = new Controls();
    mServerInfo = new ServerInfo(menu);
    mInternetMenu = new InternetMenu(menu);
    mLanMenu = new LanMenu(menu);
    mSingleplayerMenu = new SingleplayerMenu();
}

MenuManager::~MenuManager() {
    // Each through its own class: the pages have no virtual destructor.
    delete mProfile;
    delete mGeneralOptions;
    delete mSoundOptions;
    delete mVideoOptions;
    delete mControls;
    delete mServerInfo;
    delete mInternetMenu;
    delete mLanMenu;
    delete mSingleplayerMenu;
    if (menuManager == this) menuManager = nullptr;
}

template <class F>
void MenuManager::forEachPage(F f) {
    IMenuObject* const pages[] = {mProfile,   mGeneralOptions, mSoundOptions, mVideoOptions,    mControls,
                                  mServerInfo, mInternetMenu,  mLanMenu,      mSingleplayerMenu};
    for (IMenuObject* page : pages) f(*page);
}

void MenuManager::init(zarn::menu::ZarnSystem* system) {
    mSystem = system;
    forEachPage([system](IMenuObject& page) { page.init(system); });
}

bool MenuManager::registerMenuData() {
    forEachPage([](IMenuObject& page) { page.registerMenuData(); });
    return true;
}

bool MenuManager::registerMenuFunctions() {
    forEachPage([](IMenuObject& page) { page.registerMenuFunctions(); });
    return true;
}

void MenuManager::update(void* data) {
    mSoundOptions->update(data);
    mVideoOptions->update(data);
}

}  // namespace vosk::qv::menu

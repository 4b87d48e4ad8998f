// The lobby's join side: it makes the join front end when a browser page starts browsing, and
// turns every server report into a row of the internet or LAN list and a refresh of the
// server-information page. Built with the menu, whose pages and lists it writes.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Matchmaking/DataStorage.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Base/Game.h"

namespace vosk::qv {

namespace {

const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Gives the limit on concurrent updates that join() hands to the join front end. A connection
// value outside 1 to 4 gets 10, the same as value 2.
unsigned int concurrentUpdates(int connection) {
    switch (connection) {
        case 1: return 5;
        case 2: return 10;
        case 3: return 15;
        case 4: return 25;
        default: return 10;
    }
}

// Works on its own copy and changes only the bytes a to z; digits, punctuation and bytes of
// accented letters pass through unchanged.
std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The fourteen values of a listed server, in the order the row operations take them.
struct RowValues {
    // The struct is filled by position in valuesOf, outputNewServer and outputUpdatedServer. As
    // all the fields are strings, the compiler would accept two swapped values, so a change of
    // order here must be made in those places too.
    std::string hostname, hostip, hostport, mapname, numPlayers, maxPlayers, gameType, ping, password, dedicated,
        status, version, gameName, mapId;
};

// Reads the report into row values. The address comes from the record itself and the rest from its
// data by key; the key "gameId" fills gameName. Map name and game type are upper-cased for
// display.
RowValues valuesOf(const matchmaking::ServerData& record, bool pingDefault) {
    const matchmaking::DataStorage& info = record.infoData;
    RowValues v{info.getStringData("hostname"),
                record.address,
                info.getStringData("hostport"),
                upperCased(info.getStringData("mapname")),
                info.getStringData("numplayers"),
                info.getStringData("maxplayers"),
                upperCased(info.getStringData("gametype")),
                info.getStringData("ping"),
                info.getStringData("password"),
                info.getStringData("dedicated"),
                info.getStringData("status"),
                info.getStringData("version"),
                info.getStringData("gameId"),
                info.getStringData("mapId")};
    // Only updateServer asks for this default. A first internet report goes out with its ping
    // empty if the server sent none.
    if (pingDefault && v.ping.empty()) v.ping = "0";
    return v;
}

// The cells of one row, in column order, as outputNewServer appends them and outputUpdatedServer
// writes them over a row.
struct RowCell {
    // The colour is a borrowed pointer, either to kWhite or to the local array in outputServer, so
    // a cell must not outlive that call. Handle and offsets count for pictures only, text and
    // colour for text cells only.
    int column;
    bool picture;
    int handle;
    float x, y;  // a picture's offsets (16 by 16)
    std::string text;
    const float* colour;
};

// The dedicated value picks the icon family and the status its colour. A server that is not
// dedicated gets the player icon whatever its status; "linux" with status "2" gets the yellow
// Linux icon, and an unlisted status the plain one.
const char* serverTypePicture(const std::string& dedicated, const std::string& status) {
    if (dedicated != "yes" && dedicated != "1" && dedicated != "linux")
        return "Menu/serverinfo/menu_icon_player_16x16.dds";
    const bool onLinux = dedicated == "linux";
    if (status == "1")
        return onLinux ? "Menu/serverinfo/menu_icon_linux_red_16x16.tga"
                       : "Menu/serverinfo/menu_icon_dedicated_red_16x16.tga";
    if (status == "2")
        return onLinux ? "Menu/serverinfo/menu_icon_linux_yellow_16x16.tga"
                       : "Menu/serverinfo/menu_icon_dedicated_yellow_16x16.tga";
    if (status == "3" || status == "4")
        return onLinux ? "Menu/serverinfo/menu_icon_linux_green_16x16.tga"
                       : "Menu/serverinfo/menu_icon_dedicated_green_16x16.tga";
    return onLinux ? "Menu/serverinfo/menu_icon_linux_16x16.tga" : "Menu/serverinfo/menu_icon_dedicated_16x16.tga";
}

}  // namespace

// ---- Joining ----

void ReZudizururuzLobby::join() {
    // A front end that exists is kept, so browsing again neither replaces it nor adds its services
    // twice.
    if (mJoinMatchmaking != nullptr) return;
    // The connection setting is read once, when the front end is made; this function does not pass
    // on later changes to it.
    const unsigned int limit = concurrentUpdates(menu::GeneralOptions::current().getConnection());
    const std::string engine = hostedGame != nullptr && hostedGame->getGameId() == "Elmor1" ? "tessiqvx" : "tessiq";
    // The lobby goes along as the user pointer and comes back as the last argument of
    // qvNewServerData, which casts it to this same type.
    mJoinMatchmaking =
        new matchmaking::JoinMatchmaking(qvNewServerData, qvServerStateChanged, this, limit, "tessiq", engine);
    // Without a plugin folder the front end stays in place but gets no backend service.
    const std::string folder = pluginFolder();
    if (folder.empty()) return;
    for (const auto& [name, file] :
         {std::pair<const char*, const char*>{"gamespy", "Quedrin.so"}, {"lan", "Quedrinlan.so"}}) {
        // The two parts are joined as they are, so the folder must already end in its separator.
        const std::string path = folder + file;
        zarn::streamDebug() << "Adding backend service: " << path;
        if (!mJoinMatchmaking->addBackendService(name, path)) zarn::formatError("Failed to load %s", path.c_str());
    }
}

// The front end is given this handler along with qvNewServerData, but a change of server state has
// no effect on the menu.
void qvServerStateChanged(unsigned int, void*) {}

// Takes one of two ways. A new server from a service other than "lan" is appended directly during
// internet browsing; every other report goes through updateServer, which first looks for an
// existing row.
void qvNewServerData(matchmaking::ServerData* record, unsigned int progress, bool newServer, void* user) {
    auto* lobby = static_cast<ReZudizururuzLobby*>(user);
    if (lobby == nullptr || record == nullptr || menu::menuManager == nullptr) return;
    menu::ServerInfo& info = *menu::menuManager->getServerInfo();
    if (newServer && lobby->isInternetJoin() && record->serviceName != "lan") {
        const RowValues v = valuesOf(*record, false);
        lobby->outputNewServer(false, v.hostname, v.hostip, v.hostport, v.mapname, v.numPlayers, v.maxPlayers,
                               v.gameType, v.ping, v.password, v.dedicated, v.status, v.version, v.gameName, v.mapId);
        if (info.getNumServers() == 0) menu::menuManager->getInternetMenu()->selectInternetServer();
        // The refresh comes before the estimate below, which reads progress as a percentage: 30
        // servers at progress 50 give a total of 30 / 0.5 = 60.
        info.updatePlayersAndServerCount();
        // Progress 0 estimates nothing: the total stays as it was.
        if (progress != 0)
            info.setTotServers(static_cast<int>(static_cast<double>(info.getNumServers()) / (progress * 0.01)));
        return;
    }
    // Read before updateServer, which refreshes the counts itself; asked afterwards, the first
    // server could no longer be told from later ones.
    const bool firstServer = info.getNumServers() == 0;
    lobby->updateServer(record);
    if (firstServer) {
        if (lobby->isInternetJoin())
            menu::menuManager->getInternetMenu()->selectInternetServer();
        else
            menu::menuManager->getLanMenu()->selectLanServer();
    }
    info.updatePlayersAndServerCount();
}

// Sorts a report into one of three cases: the server selected in the list, a server that has a
// row, or one not listed yet. The first two write over the row, the last appends one.
void ReZudizururuzLobby::updateServer(matchmaking::ServerData* record) {
    if (record == nullptr || menu::menuManager == nullptr) return;
    const bool internet = isInternetJoin();
    // LAN servers have no place in the internet list, so their reports are dropped while internet
    // browsing is on.
    if (internet && record->serviceName == "lan") return;
    mosk::QvListBoxData* list = internet ? menu::menuManager->getInternetMenu()->getServerList()
                                         : menu::menuManager->getLanMenu()->getServerList();
    // Columns 9 and 10 hold the address and port, which together identify a server. The selection
    // is read before any cell is written.
    const std::string selectedAddress = list->getActiveCellData(9), selectedPort = list->getActiveCellData(10);
    const RowValues v = valuesOf(*record, true);
    const int row = list->findRow(9, v.hostip, 10, v.hostport);
    // A report without a host name changes neither the rows nor the server-information page.
    if (v.hostname.empty()) return;
    const bool lan = record->serviceName == "lan";
    menu::ServerInfo& info = *menu::menuManager->getServerInfo();
    // Shared by the two cases that have a row. It captures by reference, so it uses the row and
    // values found above and must be called within this function.
    auto rewrite = [&] {
        outputUpdatedServer(row, lan, v.hostname, v.hostip, v.hostport, v.mapname, v.numPlayers, v.maxPlayers,
                            v.gameType, v.ping, v.password, v.dedicated, v.status, v.version, v.gameName, v.mapId);
    };
    if (v.hostip == selectedAddress && v.hostport == selectedPort) {
        // The lists of the server-information page are rebuilt only while that page is showing,
        // but the row and the output below are renewed either way.
        if (info.getShowServerInfo()) info.refreshLists(*record, mListTextColour);
        info.updatePlayersAndServerCount();
        rewrite();
        info.outputServerInfo(v.hostip, v.hostport);
    } else if (row != -1) {
        info.updatePlayersAndServerCount();
        rewrite();
    } else {
        info.updatePlayersAndServerCount();
        outputNewServer(lan, v.hostname, v.hostip, v.hostport, v.mapname, v.numPlayers, v.maxPlayers, v.gameType,
                        v.ping, v.password, v.dedicated, v.status, v.version, v.gameName, v.mapId);
    }
}

// ---- Rows and filters ----

bool ReZudizururuzLobby::isInternetJoin() const { return mMenu != nullptr && mMenu->getInternetJoin(); }

// Address and port must both match, so two servers on one machine with different ports count as
// different. A null list contains nothing.
bool ReZudizururuzLobby::checkIfExists(mosk::QvListBoxData* list, const std::string& hostip,
                                       const std::string& hostport) const {
    return list != nullptr && list->findRow(9, hostip, 10, hostport) != -1;
}

// Tells whether a server's ping lets it be listed. With a value of 100, a ping of 100 fails modes
// 1 and 2 but passes 3, 4 and 5. Mode 0 or no menu lets everything through, and a mode beyond 5
// lets nothing through.
bool ReZudizururuzLobby::applyPingFilter(std::string ping) const {
    if (mMenu == nullptr) return true;
    const int mode = mMenu->getPingFilterMode(), value = mMenu->getPingFilterValue();
    if (mode == 0) return true;
    const int measured = matchmaking::DataStorage::readInt(ping);
    switch (mode) {
        case 1: return measured < value;
        case 2: return measured > value;
        case 3: return measured >= value;
        case 4: return measured <= value;
        case 5: return measured == value;
        default: return false;
    }
}

// Each test can only turn a server away, so it has to pass all that are switched on. The status is
// accepted but plays no part in the decision.
bool ReZudizururuzLobby::applyFilter(std::string gameName, std::string dedicated, std::string password,
                                     std::string) const {
    if (mMenu == nullptr) return true;
    const ClientSideFilter filter = mMenu->getFilter();
    // Both "FILTER_ALL" and an empty filter mean no restriction by game; anything else must equal
    // the game name exactly, letter case included.
    if (filter.customGameFilter != "FILTER_ALL" && !filter.customGameFilter.empty() &&
        filter.customGameFilter != gameName)
        return false;
    if (filter.openServersOnlyFilter && password == "1") return false;
    if (filter.dedicatedOnlyFilter && (dedicated == "no" || dedicated == "0" || dedicated == "linux")) return false;
    return true;
}

namespace {

// What outputNewServer and outputUpdatedServer share: the filters, the default game, the colour,
// the pictures and the cells of the row; `rowFor` gets the list and answers the row to write over
// (-1: append), or stops the output by answering -2.
template <typename RowFor>
void outputServer(ReZudizururuzLobby& lobby, bool lan, const RowValues& given, RowFor rowFor) {
    // A copy, because the game name may be replaced below while the caller's values stay as
    // reported.
    RowValues v = given;
    // LAN rows skip both filters. The filters see the game name as reported, before the default
    // below is filled in.
    if (!lan && (!lobby.applyPingFilter(v.ping) || !lobby.applyFilter(v.gameName, v.dedicated, v.password, v.status)))
        return;
    // The default has to be in place before the compatibility check, the icon lookup and the
    // cells, which all use this name.
    if (v.gameName.empty() || v.gameName == "(NONE)") v.gameName = "KORRIN";
    const float* text = lobby.getListTextColour();
    // Copied so that greying one row leaves the lobby's own list colour untouched.
    float colour[4] = {text[0], text[1], text[2], text[3]};
    const std::string gameVersion = hostedGame != nullptr ? hostedGame->getVersionNumber() : Game::getVersionNumber();
    const bool compatible = hostedGame == nullptr || hostedGame->isCompatibleServer(v.gameName, v.mapId);
    // A different version or an incompatible game and map turns the text grey. Only red, green and
    // blue change; the alpha stays as the lobby set it.
    if (v.version != gameVersion || !compatible) colour[0] = colour[1] = colour[2] = 0.5f;

    if (menu::menuManager == nullptr) return;
    mosk::QvListBoxData* list =
        lan ? menu::menuManager->getLanMenu()->getServerList() : menu::menuManager->getInternetMenu()->getServerList();
    // Called only after the filters have passed, so the caller's lambda can note that a row is
    // really being written. Its side effects do not happen for a filtered server.
    const int row = rowFor(list, v);
    if (row == -2) return;
    mosk::System* system = lobby.getMenu() != nullptr ? lobby.getMenu()->getMenuSystem() : nullptr;
    auto picture = [&](const std::string& path) { return mosk::QvListBoxData::getPictureHandle(system, path); };
    const std::string icon = hostedGame != nullptr ? hostedGame->getServerInfoIcon(v.gameName) : std::string();
    // Both layouts agree up to column 10 and leave column 8 without a cell. Address and port must
    // stay in 9 and 10, where findRow and the selection lookup expect them.
    const std::vector<RowCell> cells = [&] {
        std::vector<RowCell> c = {
            {0, true, picture(icon), -8, 14, {}, kWhite},
            {1,
             true,
             picture(v.password == "1" ? "Menu/serverinfo/menu_icon_password_16x16.tga"
                                       : "Debriefing/medals/empty_8x8.tga"),
             4,
             11,
             {},
             kWhite},
            {2, true, picture(serverTypePicture(v.dedicated, v.status)), 15, 11, {}, kWhite},
            {3, false, 0, 0, 0, "> " + v.hostname, colour},
            {4, false, 0, 0, 0, v.numPlayers + "/" + v.maxPlayers, colour},
            {5, false, 0, 0, 0, v.ping, colour},
            {6, false, 0, 0, 0, v.gameType, colour},
            {7, false, 0, 0, 0, v.mapname, colour},
            {9, false, 0, 0, 0, v.hostip, kWhite},
            {10, false, 0, 0, 0, v.hostport, kWhite},
        };
        // From column 11 on the meaning depends on the list: 12 is the game name in the LAN list
        // but the dedicated value in the internet list.
        if (lan) {
            c.push_back({11, false, 0, 0, 0, "Found", kWhite});
            c.push_back({12, false, 0, 0, 0, v.gameName, kWhite});
        } else {
            for (auto [column, value] : {std::pair<int, const std::string*>{11, &v.password},
                                         {12, &v.dedicated},
                                         {13, &v.version},
                                         {14, &v.status},
                                         {15, &v.gameName},
                                         {16, &v.mapId}})
                c.push_back({column, false, 0, 0, 0, *value, kWhite});
        }
        return c;
    }();
    // The same row value holds for all cells of a server: -1 appends each one to its column, any
    // other value replaces the cell in that row.
    for (const RowCell& cell : cells) {
        const float* k = cell.colour;
        if (row == -1 && cell.picture)
            list->addCellData(cell.column, cell.handle, 16, 16, cell.x, cell.y);
        else if (row == -1)
            list->addCellData(cell.column, cell.text, k[0], k[1], k[2], k[3]);
        else if (cell.picture)
            list->replaceCellData(cell.column, row, cell.handle, 16, 16, cell.x, cell.y);
        else
            list->replaceCellData(cell.column, row, cell.text, k[0], k[1], k[2], k[3]);
    }
}

}  // namespace

// Appends a server that is not listed yet and, for an internet server the player is adding by
// address, moves the list to its new row.
void ReZudizururuzLobby::outputNewServer(bool lan, std::string hostname, std::string hostip, std::string hostport,
                                         std::string mapname, std::string numPlayers, std::string maxPlayers,
                                         std::string gameType, std::string ping, std::string password,
                                         std::string dedicated, std::string status, std::string version,
                                         std::string gameName, std::string mapId) {
    const RowValues values{hostname, hostip,   hostport,  mapname, numPlayers, maxPlayers, gameType,
                           ping,     password, dedicated, status,  version,    gameName,   mapId};
    bool appended = false;
    mosk::QvListBoxData* written = nullptr;
    outputServer(*this, lan, values, [&](mosk::QvListBoxData* list, const RowValues& v) {
        // Internet servers without a usable name are not listed; LAN servers are taken even so.
        if (!lan && (v.hostname.empty() || v.hostname == "(NONE)")) return -2;
        // An existing row is left as it is; rewriting it is the work of outputUpdatedServer.
        if (checkIfExists(list, v.hostip, v.hostport)) return -2;
        appended = true;
        written = list;
        return -1;
    });
    // The flag is still false when a filter or the lambda turned the server away, so the focus
    // moves only for a row just appended.
    if (!appended || lan || menu::menuManager == nullptr) return;
    menu::InternetMenu& page = *menu::menuManager->getInternetMenu();
    if (page.getAddingServer() && hostip == page.getAddHostIp() && hostport == page.getAddHostPort()) {
        // The new row is the last one: in a list that now has 8 rows it is index 7.
        const int row = written->getNumberOfRows() - 1;
        written->setFocusIndex(row);
        written->setScrollIndex(row);
        // Ends the pending request, so servers appended later do not pull the focus away again.
        page.setAddingServer(false);
    }
}

// Writes a server's new values over its row. If the server no longer passes the filters, nothing
// is written and the row keeps its old cells.
void ReZudizururuzLobby::outputUpdatedServer(int row, bool lan, std::string hostname, std::string hostip,
                                             std::string hostport, std::string mapname, std::string numPlayers,
                                             std::string maxPlayers, std::string gameType, std::string ping,
                                             std::string password, std::string dedicated, std::string status,
                                             std::string version, std::string gameName, std::string mapId) {
    const RowValues values{hostname, hostip,   hostport,  mapname, numPlayers, maxPlayers, gameType,
                           ping,     password, dedicated, status,  version,    gameName,   mapId};
    mosk::QvListBoxData* written = nullptr;
    outputServer(*this, lan, values, [&](mosk::QvListBoxData* list, const RowValues& v) {
        if (!lan && (v.hostname.empty() || v.hostname == "(NONE)")) return -2;
        // A row the list does not have is outside what the callers pass; it is not written.
        if (row < 0 || row >= list->getNumberOfRows()) return -2;
        written = list;
        return row;
    });
    // A null list here means that nothing was written. The focus step below is for LAN rows only.
    if (written == nullptr || !lan || menu::menuManager == nullptr) return;
    const menu::ServerInfo& info = *menu::menuManager->getServerInfo();
    // When the server is the one the server-information page is querying, its row gets the focus
    // and is scrolled to.
    if (hostip == info.getQueryHostIp() && hostport == info.getQueryHostPort()) {
        written->setFocusIndex(row);
        written->setScrollIndex(row);
    }
}

}  // namespace vosk::qv

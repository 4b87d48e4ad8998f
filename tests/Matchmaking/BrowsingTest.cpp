// The client's side of the server browser, in the process: the join front end with the recording
// stand-in as its join services, the list-box data, the filters, the rows of the internet and LAN
// lists, and the lobby's joining and server reports with the server-information page.
#include <functional>
#include <map>

#include "Engine/GameMenu/Texture.h"
#include "LobbyFixture.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/GeneralOptions.h"
#include "QvMenu/MenuPages.h"
#include "support/ListRows.h"
#include "QvMenu/QvListBoxNode.h"

namespace {

using korrin_test::CellColour;
using korrin_test::cellCount;
using korrin_test::cellOf;
using korrin_test::colourOf;

using namespace lobby_test;
using vosk::matchmaking::JoinMatchmaking;
using vosk::matchmaking::ServerData;
using vosk::mosk::QvListBoxData;
namespace pg = vosk::qv::menu;
namespace mm = vosk::matchmaking;

// What the join front end's callbacks were handed.
struct Reports {
    // Each callback appends one line of text, so a single comparison checks the order, the count
    // and the arguments of the reports together.
    Lines lines;
    static void newServer(ServerData* record, unsigned int progress, bool isNew, void* user) {
        static_cast<Reports*>(user)->lines.push_back("new " + record->address + " " + std::to_string(progress) +
                                                     (isNew ? " true" : " false"));
    }
    static void stateChanged(unsigned int state, void* user) {
        static_cast<Reports*>(user)->lines.push_back("state " + std::to_string(state));
    }
};

// Both services of a front end may be given this one path; the library is then loaded once and
// serves each service name with a join object of its own.
std::string recorder() { return korrin_test::binaryPath(RECORDER_FILE); }

// The pictures the browsing pages show, as a texture loader finds them under the menu's folder.
bool browsingPictures(const std::string& fileName, int& width, int& height) {
    // The lambda runs on the first call only; later lookups share the finished table. Its keys
    // carry "Menu/Texture/" in front of the names the tests read back from cells, so
    // "Menu/serverinfo/menu_icon_player_16x16.dds" is looked up as
    // "Menu/Texture/Menu/serverinfo/menu_icon_player_16x16.dds".
    static const std::map<std::string, std::pair<int, int>> pictures = [] {
        std::map<std::string, std::pair<int, int>> table;
        for (const char* icon : {"password_16x16.tga", "player_16x16.dds", "linux_16x16.tga", "dedicated_16x16.tga",
                                 "linux_red_16x16.tga", "dedicated_red_16x16.tga", "linux_yellow_16x16.tga",
                                 "dedicated_yellow_16x16.tga", "linux_green_16x16.tga", "dedicated_green_16x16.tga"})
            table["Menu/Texture/Menu/serverinfo/menu_icon_" + std::string(icon)] = {16, 16};
        table["Menu/Texture/Debriefing/medals/empty_8x8.tga"] = {8, 8};
        table["Menu/Texture/Mods/Elmor1/serverInfo.tga"] = {16, 16};
        return table;
    }();
    auto found = pictures.find(fileName);
    // A picture outside the table fails to load and leaves width and height as the caller had
    // them. A new icon in a row therefore needs an entry above before a test can read its name.
    if (found == pictures.end()) return false;
    width = found->second.first;
    height = found->second.second;
    return true;
}

// The fixture puts the menu's pages on top of the lobby. Tests push servers in at one end, either
// directly as rows (output, outputUpdated) or as reports of a join service (joined, then report),
// and read the result from the lists that the pages own.
class Browsing : public Lobby {
protected:
    void SetUp() override {
        Lobby::SetUp();
        // The loader is set through a static call and so outlives the test. The one it replaces is
        // kept for TearDown, or later tests would look their pictures up in this table.
        mPreviousLoader = vosk::zarn::menu::Texture::setLoader(&browsingPictures);
        pages = std::make_unique<pg::MenuManager>(menu.get());
        // Without a menu system: the pages register nothing, the information page takes the lists.
        pages->init(nullptr);
        pages->done();
        // The options are reached through a static accessor, so a connection chosen by an earlier
        // test would still be there. Setting 0 gives a front end with 10 concurrent updates.
        pg::GeneralOptions::current().setConnection(0);
        taken();  // the page's debug line
        // Shown by list boxes, so that the scroll requests are kept.
        internetNode.setListBoxData(&internetList());
        lanNode.setListBoxData(&lanList());
    }
    void TearDown() override {
        // The pages were built on a raw pointer to the menu, so they go before the base fixture
        // takes its own part down.
        pages.reset();
        vosk::zarn::menu::Texture::setLoader(mPreviousLoader);
        Lobby::TearDown();
    }
    vosk::zarn::menu::Texture::Loader mPreviousLoader = nullptr;
    vosk::mosk::QvNewListBoxNode internetNode, lanNode;

    ReZudizururuzLobby& lobby() { return *menu->getLobby(); }
    QvListBoxData& internetList() { return *pages->getInternetMenu()->getServerList(); }
    QvListBoxData& lanList() { return *pages->getLanMenu()->getServerList(); }
    pg::ServerInfo& info() { return *pages->getServerInfo(); }

    void output(bool lan, const Server& s) { outputRow(lobby(), lan, s); }
    // The row counts from 0 in the list that lan selects. The server's fields are handed over one
    // by one, most of them as texts, so a swapped pair would still compile; keep the order in step
    // with the lobby's parameters.
    void outputUpdated(int row, bool lan, const Server& s) {
        lobby().outputUpdatedServer(row, lan, s.hostname, s.hostip, s.hostport, s.mapname, s.numPlayers, s.maxPlayers,
                                    s.gameType, s.ping, s.password, s.dedicated, s.status, s.version, s.gameName,
                                    s.mapId);
    }
    // The path of a picture cell's handle; "" for a text cell or a missing one.
    std::string picture(const QvListBoxData& list, int column, int row) {
        // Three different states give the same "": no cell, a text cell, and a picture whose
        // handle has no name. A test that must tell them apart has to look at the cell itself.
        const QvListBoxData::CellData* cell = cellOf(list, column, row);
        const char* name =
            cell != nullptr && cell->isPicture ? menu->getMenuSystem()->pictureName(cell->picture) : nullptr;
        return name != nullptr ? name : "";
    }
    // Joins with the stand-in installed as both join plug-ins.
    JoinMatchmaking& joined() {
        // The files have to be in place before join(), which loads them. Afterwards the debug text
        // and the recorded calls of the loading are dropped, so a test sees only what it causes
        // itself.
        install("Quedrin.so");
        install("Quedrinlan.so");
        lobby().join();
        taken();
        takeStandInCalls();
        return *lobby().getJoinMatchmaking();
    }
    // Progress is the service's percentage and feeds the estimate of the total. The last argument
    // adds further entries to the record, written as backslash-separated keys and values such as
    // \rules\a\1; "@" makes the report go by address and port instead.
    void report(const char* service, unsigned int queryPort, const std::map<std::string, std::string>& values,
                unsigned int progress = 100, const std::string& more = "") {
        reportServer(lobby(), service, queryPort, values, progress, more);
    }

    // One ageing pass of the LAN page: over the LAN list, 5 seconds after the last.
    void ageLanRows() {
        // The pass takes 5.5 seconds at once, which is past the 5-second interval, so each call of
        // this helper ages the rows exactly one step. A row that is not refreshed shows "Search"
        // after the first step, is still there after three and is gone after four.
        menu->setIsInMultiplayerMenu(1);
        float seconds = 5.5f;
        pages->getLanMenu()->update(&seconds);
        pages->getLanMenu()->updateLanServers();
    }

    std::unique_ptr<pg::MenuManager> pages;
};

// Names are matched exactly, the empty name means the service added last, and a call for an
// unknown name reaches no service and gives false where there is a result.
TEST_F(Browsing, TheJoinFrontEndForwardsToTheServiceTheNameSelects) {
    JoinMatchmaking join(nullptr, nullptr, nullptr, 10, "tessiq", "tessiq");
    ASSERT_TRUE(join.addBackendService("gamespy", recorder()));
    ASSERT_TRUE(join.addBackendService("lan", recorder()));
    // The library is loaded once for two services because both were given the same path. Taking
    // the calls here also empties the record, so the table below starts from nothing.
    EXPECT_EQ(takeStandInCalls(), (Lines{"load Recorder", "create join gamespy join side, engine tessiq",
                                         "create join lan join side, engine tessiq"}));
    struct Case {
        const char* what;
        // Calls without a result are written with a comma and true, which makes them fit this
        // type. For those cases only the recorded calls say something.
        std::function<bool()> call;
        bool result;
        Lines calls;
    };
    // "lan" was added after "gamespy", so it answers for the empty name and comes first when every
    // service is updated. The recorder writes query types and compare modes as numbers: the
    // filtered list appears as 1 and the server details as 5.
    const Case cases[] = {
        {"the empty name: the newest", [&] { return join.isUpdating(""); }, true, {"isUpdating lan"}},
        {"exact name", [&] { return join.isUpdating("gamespy"); }, true, {"isUpdating gamespy"}},
        {"names differ in case", [&] { return join.isUpdating("GameSpy"); }, false, {}},
        {"no such service", [&] { return join.isUpdating("ase"); }, false, {}},
        {"stop", [&] { return join.stopUpdate("gamespy"), true; }, true, {"stopUpdate gamespy"}},
        {"filtered list",
         [&] { return join.serverListInfoUpdate("gamespy", "numplayers>0", mm::QTFilteredList), true; },
         true,
         {"serverListInfoUpdate gamespy numplayers>0 1"}},
        {"details",
         [&] { return join.serverListAuxUpdate("lan", "10.0.0.1", 22000, mm::QTServerDetails), true; },
         true,
         {"serverListAuxUpdate lan 10.0.0.1:22000 5"}},
        {"sort",
         [&] { return join.sortServers("gamespy", true, "ping", mm::CompareMode(2)), true; },
         true,
         {"sortServers gamespy 1 ping 2"}},
        {"clear for nobody", [&] { return join.clearServers("nobody"), true; }, true, {}},
        {"every service, newest first",
         [&] { return join.update(), true; },
         true,
         {"update join lan", "update join gamespy"}},
    };
    for (const Case& c : cases) {
        // The call must run before the record is taken, and taking it empties it, so no case sees
        // the calls of the one before.
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(takeStandInCalls(), c.calls) << c.what;
    }
}

TEST_F(Browsing, TheJoinFrontEndKeepsTheRecordsAndHandsOnTheReports) {
    // Declared outside the block because the front end holds its address until it is destroyed at
    // the block's end.
    Reports seen;
    {
        JoinMatchmaking join(Reports::newServer, Reports::stateChanged, &seen, 25, "tessiq", "tessiq");
        EXPECT_EQ(join.getMaxConcurrentUpdates(), 25u);
        ASSERT_TRUE(join.addBackendService("gamespy", recorder()));
        ASSERT_TRUE(join.addBackendService("lan", recorder()));
        // Two records share an address and differ only in query port, so a lookup that ignored the
        // port would return the wrong one. The third belongs to the other service and gets no game
        // port.
        ServerData* a = join.createServer("gamespy", 0, "10.0.0.1", 23000, nullptr);
        ServerData* b = join.createServer("gamespy", 0, "10.0.0.1", 23001, nullptr);
        join.createServer("lan", 0, "10.0.0.2", 22000, nullptr);
        EXPECT_EQ(join.getServerCount(), 3u);
        a->addData("info", "hostport", "14567");
        b->addData("info", "hostport", "14568");
        EXPECT_EQ(join.getServer("10.0.0.1", 23001), b);
        EXPECT_EQ(join.getServer("10.0.0.1", 23002), nullptr);
        EXPECT_EQ(join.getQueryPort("10.0.0.1", "14567"), 23000u);
        EXPECT_EQ(join.getQueryPort("10.0.0.1", "14568"), 23001u);
        EXPECT_EQ(join.getQueryPort("10.0.0.1", "14569"), 0u);
        EXPECT_EQ(join.getQueryPort("10.0.0.2", "14567"), 0u);

        join.newServerData(a, 40, false);
        join.newServerData("10.0.0.1", 23001, 50, false);  // by address: always new
        join.newServerData("10.0.0.9", 23001, 60, true);   // no record: nothing
        join.serverStateChanged(3);
        // Four calls give three lines. The report by record passes its false through, the one by
        // address turns false into true, and the one for an unknown address is dropped.
        EXPECT_EQ(seen.lines, (Lines{"new 10.0.0.1 40 false", "new 10.0.0.1 50 true", "state 3"}));

        takeStandInCalls();
        // A full update of one service empties the records of both. The clearing call goes to the
        // newest service, "lan", and only the update itself goes to the service that was named.
        join.serverListFullUpdate("gamespy");
        EXPECT_EQ(join.getServerCount(), 0u);
        EXPECT_EQ(join.getFirstServer(), nullptr);
        EXPECT_EQ(takeStandInCalls(), (Lines{"clearServers lan", "serverListFullUpdate gamespy"}));
        // Gives the destructor a record to drop. Creating a record calls no service, which is why
        // the calls checked after the block begin with the clearing.
        join.createServer("lan", 0, "10.0.0.2", 22000, nullptr);
        // The records go, then the services, newest first.
    }
    EXPECT_EQ(takeStandInCalls(),
              (Lines{"clearServers lan", "release join lan", "release join gamespy", "unload Recorder"}));

    // No service was added here, yet a record can be created under the name "lan". The test has no
    // expectation to state: it passes if the null callbacks are skipped and not called.
    JoinMatchmaking silent(nullptr, nullptr, nullptr, 10, "tessiq", "tessiq");
    silent.newServerData(silent.createServer("lan", 0, "10.0.0.2", 22000, nullptr), 10, true);
    silent.serverStateChanged(1);  // no callbacks: nothing is called
}

TEST_F(Browsing, AServicePathWithoutADotIsAFolderThatIsNotScanned) {
    JoinMatchmaking join(nullptr, nullptr, nullptr, 10, "tessiq", "tessiq");
    // The message goes to the process's error stream and not to the text that taken() returns, so
    // it is captured there. The capture ends with GetCapturedStderr, before the second path is
    // tried.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(join.addBackendService("gamespy", program + "/MultiplayerServers"));
    const std::string error = testing::internal::GetCapturedStderr();
    // rfind with position 0 can only match at the start, so this asks whether the text begins with
    // the prefix. Together with the check of the last three characters it leaves the middle of the
    // message open.
    EXPECT_EQ(error.rfind("STUB: FindFirst/FindNext {Matchmaking/JoinMatchmaking:", 0), 0u) << error;
    EXPECT_EQ(error.substr(error.size() - 3), "}.\n") << error;
    // This path has a dot and is therefore tried as a file, which does not exist. Either way no
    // service is added and the recorder hears nothing.
    EXPECT_FALSE(join.addBackendService("gamespy", program + "/none.so"));
    EXPECT_EQ(join.getContainerCount(), 0);
    EXPECT_EQ(takeStandInCalls(), Lines{});
}

TEST(ListBoxData, CellsRowsAndFocus) {
    // A new list already has column 0: one plain and one hidden column added to it make three, and
    // the hidden one is column 2.
    QvListBoxData list("Servers");
    list.addColumn(0);
    list.addHiddenColumn();
    EXPECT_EQ(list.getNumberOfCols(), 3);
    EXPECT_FALSE(list.isVisible(2));
    for (const char* name : {"a", "b", "c"}) {
        // A cell is appended to its column, not written to a row, so each pass of the loop
        // completes one row by adding to every column. The columns can also have different
        // lengths, as the later steps show.
        list.addCellData(0, std::string(name), 0.5f, 0.5f, 0.5f, 1.0f);
        list.addCellData(1, 7, 16, 16, 4, 11);
        list.addCellData(2, std::string(name) + "2", 1, 1, 1, 1);
    }
    list.addCellData(3, std::string("lost"), 1, 1, 1, 1);  // no such column
    EXPECT_EQ(list.getNumberOfRows(), 3);
    EXPECT_EQ(cellOf(list, 1, 2)->picture, 7);
    EXPECT_EQ(colourOf(list, 1, 2), (CellColour{1, 1, 1, 1}));
    EXPECT_EQ(colourOf(list, 0, 0), (CellColour{0.5f, 0.5f, 0.5f, 1.0f}));

    // Both values must stand in the same row. "b" and "b2" do, in row 1; "c2" exists, but in row
    // 2, so that pair gives -1, as does column 5, which does not exist.
    EXPECT_EQ(list.findRow(0, "b", 2, "b2"), 1);
    EXPECT_EQ(list.findRow(0, "b", 2, "c2"), -1);
    EXPECT_EQ(list.findRow(0, "b", 5, "b2"), -1);
    EXPECT_EQ(list.getCellData(2, 5), "");
    EXPECT_EQ(list.getCellData(7, 0), "");

    // A picture cell becomes a text cell and back; a row past the end is appended.
    list.replaceCellData(1, 1, std::string("text"), 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(cellOf(list, 1, 1)->isPicture);
    EXPECT_EQ(list.getCellData(1, 1), "text");
    list.replaceCellData(1, 1, 9, 8, 8, 0, 0);
    EXPECT_TRUE(cellOf(list, 1, 1)->isPicture);
    EXPECT_EQ(colourOf(list, 1, 1), (CellColour{0.1f, 0.2f, 0.3f, 0.4f}));  // a picture keeps the colour
    list.replaceCellData(0, 9, std::u16string(u"d\u0100"), 1, 1, 1, 1);
    EXPECT_EQ(list.getNumberOfRows(), 4);
    EXPECT_EQ(list.getWCellData(0, 3), u"d\u0100");
    EXPECT_EQ(list.getCellData(0, 3), "");

    list.setFocusIndex(2);
    EXPECT_EQ(list.getActiveCellData(2), "c2");
    // Each column drops its own second cell. Column 0 goes from four cells to three and column 2
    // from three to two, so "c" and "c2" move up together to row 1 although the columns differ in
    // length.
    list.removeRow(1);  // the fourth row has no cell in columns 1 and 2
    EXPECT_EQ(list.getNumberOfRows(), 3);
    EXPECT_EQ(list.getCellData(0, 1), "c");
    EXPECT_EQ(list.getCellData(2, 1), "c2");
    EXPECT_EQ(cellCount(list, 2), 2);
    // A scroll request is kept only while a node shows the list. Without the node the index would
    // be 0 before clearAll, and the last check would prove nothing.
    vosk::mosk::QvNewListBoxNode node;
    node.setListBoxData(&list);
    list.setScrollIndex(2);
    EXPECT_TRUE(list.clearAll());
    EXPECT_EQ(list.getNumberOfRows(), 0);
    EXPECT_EQ(cellCount(list, 2), 0);
    EXPECT_EQ(list.getScrollIndex(), 0);
}

TEST_F(Browsing, ThePingFilterOfTheLastFilteringChecksEveryInternetServer) {
    // The ping field takes its code and number when the filter runs; a text that is no ping filter
    // checks nothing and says so.
    menu->setPingFilter("<=100");
    EXPECT_TRUE(menu->filter());
    EXPECT_EQ(menu->getPingFilterMode(), 4);
    EXPECT_EQ(menu->getPingFilterValue(), 100);
    menu->setPingFilter("fast");
    // filter() returns true for a text it cannot read as well, so the return value does not tell
    // failure; the error flag and text do. The mode and value of the earlier filter are not kept
    // but fall back to 0 and -1.
    EXPECT_TRUE(menu->filter());
    EXPECT_EQ(menu->getShowErrorText(), 1);
    EXPECT_EQ(menu->getErrorText(), u"ERROR_INVALID_FILTER");
    EXPECT_EQ(menu->getPingFilterMode(), 0);
    EXPECT_EQ(menu->getPingFilterValue(), -1);
}

TEST_F(Browsing, FiltersDecideWhichInternetServersGetARow) {
    struct Case {
        const char* what;
        const char* pingFilter;
        bool openOnly, dedicatedOnly;
        const char* gameFilter;  // a custom game's id, or "" for none
        Server server;
        bool internetRow;
    };
    // Starts from a default server, which passes when no filter is set, and changes one field.
    // Each case therefore depends on that field alone.
    auto with = [](auto change) {
        Server s;
        change(s);
        return s;
    };
    // A bare number means "below": with "100" a ping of 99 passes. A ping without digits counts as
    // 0, so "abc" passes "<100" and fails ">5". The dedicated filter passes "1" and "2" and turns
    // away "no", "0" and "linux". For the game, both "" and "FILTER_ALL" let every server through.
    const Case cases[] = {
        {"no filter", "", false, false, "", Server{}, true},
        {"ping 99 below 100", "100", false, false, "", with([](Server& s) { s.ping = "99"; }), true},
        {"ping 100 not below 100", "<100", false, false, "", with([](Server& s) { s.ping = "100"; }), false},
        {"ping without digits counts 0", "<100", false, false, "", with([](Server& s) { s.ping = "abc"; }), true},
        {"ping 100 at most 100", "<=100", false, false, "", with([](Server& s) { s.ping = "100"; }), true},
        {"ping 0 above 5", ">5", false, false, "", with([](Server& s) { s.ping = "abc"; }), false},
        {"password needed, open only", "", true, false, "", with([](Server& s) { s.password = "1"; }), false},
        {"no password, open only", "", true, false, "", with([](Server& s) { s.password = "0"; }), true},
        {"listen server, dedicated only", "", false, true, "", with([](Server& s) { s.dedicated = "no"; }), false},
        {"\"0\", dedicated only", "", false, true, "", with([](Server& s) { s.dedicated = "0"; }), false},
        {"linux, dedicated only", "", false, true, "", with([](Server& s) { s.dedicated = "linux"; }), false},
        {"\"1\", dedicated only", "", false, true, "", with([](Server& s) { s.dedicated = "1"; }), true},
        {"\"2\", dedicated only", "", false, true, "", with([](Server& s) { s.dedicated = "2"; }), true},
        {"the game filtered for", "", false, false, "Elmor1", with([](Server& s) { s.gameName = "Elmor1"; }), true},
        {"another game", "", false, false, "Elmor1", Server{}, false},
        {"every game", "", false, false, "FILTER_ALL", with([](Server& s) { s.gameName = "Elmor1"; }), true},
        {"no game name and the base game's filter", "", false, false, "KORRIN",
         with([](Server& s) { s.gameName = "(NONE)"; }), false},
        {"host name (NONE)", "", false, false, "", with([](Server& s) { s.hostname = "(NONE)"; }), false},
        {"no host name", "", false, false, "", with([](Server& s) { s.hostname = ""; }), false},
    };
    // The filter list's keys are the custom games' names, after the "all" row's "FILTER_ALL".
    for (const char* name : {"Elmor1", "KORRIN", ""})
        settingsHost.customGames.push_back(vosk::qv::CustomGame{name, name, "", "", "", "", {}});
    // Filled after the games are added to the host, whose list it is made from, and before the
    // first case chooses a game by its key.
    menu->fillCustomGameFilterList();
    for (const Case& c : cases) {
        // The order matters: filter() reads the ping text, the setters change the other
        // conditions, and applyFilter() puts them in force. The lists are cleared last, so that
        // the counts below, 0 or 1, belong to this case's server only.
        menu->setPingFilter(c.pingFilter);
        menu->filter();
        menu->setNonPasswordOnlyFilter(c.openOnly);
        menu->setDedicatedOnlyFilter(c.dedicatedOnly);
        menu->setCustomGameFilter(c.gameFilter);
        menu->applyFilter();
        internetList().clearAll();
        lanList().clearAll();
        EXPECT_EQ(menu->getFilter().customGameFilter, c.gameFilter) << c.what;
        output(false, c.server);
        EXPECT_EQ(internetList().getNumberOfRows(), c.internetRow ? 1 : 0) << c.what;
        // The LAN list filters nothing and takes any host name.
        output(true, c.server);
        EXPECT_EQ(lanList().getNumberOfRows(), 1) << c.what;
    }
}

TEST_F(Browsing, ARowShowsTheServersValuesPicturesAndColour) {
    struct Case {
        const char* what;
        std::function<void(Server&)> change;
        std::string passwordPicture, typePicture;
        bool grey;
    };
    // Handles name their pictures without the "Menu/Texture/" that the loader sees.
    const std::string icons = "Menu/serverinfo/menu_icon_";
    // The status picks the colour of the server icon: 1 red, 2 yellow, 4 green, 5 the plain one. A
    // listen server has a single icon whatever its status. Another version or a game that cannot
    // be joined greys the texts and leaves the icons as they are.
    const Case cases[] = {
        {"password, linux status 2", [](Server& s) { s.password = "1", s.dedicated = "linux", s.status = "2"; },
         icons + "password_16x16.tga", icons + "linux_yellow_16x16.tga", false},
        {"dedicated \"1\" status 5", [](Server& s) { s.dedicated = "1", s.status = "5"; },
         "Debriefing/medals/empty_8x8.tga", icons + "dedicated_16x16.tga", false},
        {"listen server, status ignored", [](Server& s) { s.dedicated = "no", s.status = "1"; },
         "Debriefing/medals/empty_8x8.tga", icons + "player_16x16.dds", false},
        {"linux status 4", [](Server& s) { s.dedicated = "linux", s.status = "4"; }, "Debriefing/medals/empty_8x8.tga",
         icons + "linux_green_16x16.tga", false},
        {"yes status 1", [](Server& s) { s.status = "1"; }, "Debriefing/medals/empty_8x8.tga",
         icons + "dedicated_red_16x16.tga", false},
        {"another version", [](Server& s) { s.version = "v1.0"; }, "Debriefing/medals/empty_8x8.tga",
         icons + "dedicated_red_16x16.tga", true},
        {"a game this client cannot join", [](Server& s) { s.gameName = "Other"; }, "Debriefing/medals/empty_8x8.tga",
         icons + "dedicated_red_16x16.tga", true},
    };
    const float* text = lobby().getListTextColour();
    for (const Case& c : cases) {
        // Columns 0 to 10 mean the same in both lists, so one set of checks serves both; they part
        // from column 11 on.
        for (bool lan : {false, true}) {
            QvListBoxData& list = lan ? lanList() : internetList();
            list.clearAll();
            Server s;
            c.change(s);
            output(lan, s);
            ASSERT_EQ(list.getNumberOfRows(), 1) << c.what;
            EXPECT_EQ(picture(list, 1, 0), c.passwordPicture) << c.what;
            EXPECT_EQ(picture(list, 2, 0), c.typePicture) << c.what;
            const CellColour colour =
                c.grey ? CellColour{0.5f, 0.5f, 0.5f, 1.0f} : CellColour{text[0], text[1], text[2], text[3]};
            for (int column = 3; column <= 7; ++column)
                EXPECT_EQ(colourOf(list, column, 0), colour) << c.what << " " << column;
            // The columns from 9 on hold the values that other code reads back, such as address
            // and port, and carry the default colour instead of the text colour. Column 8 has no
            // cell at all.
            for (int column = 9; column < list.getNumberOfCols(); ++column)
                EXPECT_EQ(colourOf(list, column, 0), (CellColour{})) << c.what << " " << column;
            EXPECT_EQ(cellOf(list, 8, 0), nullptr);
        }
    }

    // The cells of both lists; an empty game is the base game's, shown with its icon.
    internetList().clearAll();
    lanList().clearAll();
    Server s;
    s.gameName = "";
    s.mapId = "m1";
    output(false, s);
    output(true, s);
    // Columns 0 to 2 are pictures, so the texts begin at 3. The missing cell of column 8 reads as
    // "", which is the empty entry in the middle of both expected rows. Column 11 of the LAN list
    // holds the ageing text, "Found", and column 12 the game.
    auto row = [](const QvListBoxData& list) {
        Lines cells;
        for (int column = 3; column < list.getNumberOfCols(); ++column) cells.push_back(list.getCellData(column, 0));
        return cells;
    };
    EXPECT_EQ(row(internetList()), (Lines{"> Alpha", "12/32", "50", "CONQUEST", "GULF", "", "10.0.0.1", "14567", "0",
                                          "yes", "v1.31", "1", "KORRIN", "m1"}));
    EXPECT_EQ(row(lanList()),
              (Lines{"> Alpha", "12/32", "50", "CONQUEST", "GULF", "", "10.0.0.1", "14567", "Found", "KORRIN"}));
    const QvListBoxData::CellData& icon = *cellOf(internetList(), 0, 0);
    EXPECT_EQ(std::vector<float>({icon.pictureWidth, icon.pictureHeight, icon.pictureXOffset, icon.pictureYOffset}),
              (std::vector<float>{16, 16, -8, 14}));
    EXPECT_EQ(picture(internetList(), 0, 0), "");  // the base game's icon path
    s.gameName = "Elmor1";
    s.hostport = "14568";
    output(false, s);
    EXPECT_EQ(picture(internetList(), 0, 1), "Mods/Elmor1/serverInfo.tga");
    EXPECT_EQ(cellOf(internetList(), 2, 1)->pictureXOffset, 15);

    // The same address and port make no second row; another port does.
    output(false, s);
    // Rows are told apart by address and port together. The internet list has 14567 and 14568
    // already, so only 14569 makes a third row; the repeat just before it adds nothing.
    s.hostport = "14569";
    output(false, s);
    EXPECT_EQ(internetList().getNumberOfRows(), 3);
    output(true, s);
    output(true, s);
    EXPECT_EQ(lanList().getNumberOfRows(), 2);
    // 14568 was put out to the internet list only, so the LAN list does not know it: each list is
    // searched on its own.
    EXPECT_TRUE(lobby().checkIfExists(&lanList(), "10.0.0.1", "14569"));
    EXPECT_FALSE(lobby().checkIfExists(&lanList(), "10.0.0.1", "14568"));
}

TEST_F(Browsing, AServerAddedByAddressIsSelectedWhenItsRowArrives) {
    pg::InternetMenu& page = *pages->getInternetMenu();
    page.setAddHostIp("10.0.0.7");
    page.setAddHostPort("14567");
    page.setAddingServer(true);
    // The address fits but the port does not, so the page goes on waiting. An unrelated server
    // then takes row 1, which leaves row 2 for the awaited one and keeps its index apart from the
    // starting focus of 0.
    Server other;
    other.hostip = "10.0.0.7";
    other.hostport = "14568";
    output(false, other);
    EXPECT_TRUE(page.getAddingServer());
    output(false, Server{});
    Server added;
    // The port is the default server's 14567, so address and port now both match. The row is
    // focused and scrolled to, and the waiting ends, so later rows no longer move the selection.
    added.hostip = "10.0.0.7";
    output(false, added);
    EXPECT_FALSE(page.getAddingServer());
    EXPECT_EQ(internetList().getFocusIndex(), 2);
    EXPECT_EQ(internetList().getScrollIndex(), 2);
}

TEST_F(Browsing, AnUpdatedServerIsWrittenOverItsRow) {
    Server first, second;
    second.hostip = "10.0.0.2";
    output(true, first);
    output(true, second);
    // Turns both rows to "Search" first. Otherwise "Found" after the update could be left over
    // from when the row was made.
    ageLanRows();
    EXPECT_EQ(lanList().getCellData(11, 1), "Search");
    second.hostname = "Beta";
    second.numPlayers = "13";
    second.password = "1";
    outputUpdated(1, true, second);
    EXPECT_EQ(lanList().getNumberOfRows(), 2);
    EXPECT_EQ(lanList().getCellData(3, 1), "> Beta");
    EXPECT_EQ(lanList().getCellData(4, 1), "13/32");
    EXPECT_EQ(lanList().getCellData(11, 1), "Found");  // the ageing starts again
    EXPECT_EQ(lanList().getCellData(11, 0), "Search");
    EXPECT_EQ(picture(lanList(), 1, 1), "Menu/serverinfo/menu_icon_password_16x16.tga");
    // Rewriting a row does not select it while the information page shows some other server.
    EXPECT_EQ(lanList().getFocusIndex(), 0);
    // The server the information page shows gets the LAN focus.
    info().setQueryHost("10.0.0.2", "14567");
    outputUpdated(1, true, second);
    EXPECT_EQ(lanList().getFocusIndex(), 1);
    EXPECT_EQ(lanList().getScrollIndex(), 1);
    // A row that is not there is not written.
    outputUpdated(5, true, second);
    EXPECT_EQ(lanList().getNumberOfRows(), 2);
    EXPECT_EQ(cellCount(lanList(), 12), 2);

    // A server that no longer passes the filters keeps its old row.
    output(false, first);
    menu->setNonPasswordOnlyFilter(true);
    menu->applyFilter();
    first.password = "1";
    first.hostname = "Changed";
    // The password now fails the open-only filter, so nothing is written: neither the new name nor
    // the removal of the row.
    outputUpdated(0, false, first);
    EXPECT_EQ(internetList().getCellData(3, 0), "> Alpha");

    // Rows not refreshed age out.
    for (int pass = 0; pass < 3; ++pass) ageLanRows();
    EXPECT_EQ(lanList().getNumberOfRows(), 1);
    EXPECT_EQ(lanList().getCellData(9, 0), "10.0.0.2");
}

TEST_F(Browsing, JoiningMakesTheFrontEndOnceWithTheJoinPlugIns) {
    struct Case {
        int connection;
        const char* gameId;
        unsigned int updates;
        const char* engine;
    };
    // Connections 1 to 4 allow 5, 10, 15 and 25 concurrent updates; values outside that range,
    // here 0 and 7, give 10. The engine name depends on the exact spelling of the game: "Elmor1"
    // gives "tessiqvx", "elmor1" does not.
    const Case cases[] = {{1, "KORRIN", 5, "tessiq"},  {2, "Elmor1", 10, "tessiqvx"}, {3, "elmor1", 15, "tessiq"},
                          {4, "KORRIN", 25, "tessiq"}, {0, "KORRIN", 10, "tessiq"},   {7, "KORRIN", 10, "tessiq"}};
    install("Quedrin.so");
    install("Quedrinlan.so");
    for (const Case& c : cases) {
        // Every case needs a lobby that has not joined yet, because the front end is made once and
        // then kept. The pages point to the menu, so they are destroyed before it and rebuilt
        // after it.
        pages.reset();
        menu.reset();
        menu = std::make_unique<QvMenu>();
        pages = std::make_unique<pg::MenuManager>(menu.get());
        taken();
        takeStandInCalls();
        pg::GeneralOptions::current().setConnection(c.connection);
        // The general options page says what it stored.
        EXPECT_EQ(taken(), "\nSTREAM_DEBUG: setConnection: " + std::to_string(c.connection));
        // Set before the first join, since the engine name is fixed when the front end is made.
        game.gameId = c.gameId;
        pages->getLanMenu()->startLanJoin();
        JoinMatchmaking* join = lobby().getJoinMatchmaking();
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->getMaxConcurrentUpdates(), c.updates) << c.connection;
        EXPECT_EQ(join->getEngineName(), c.engine) << c.gameId;
        EXPECT_EQ(join->getGameName(), "tessiq");
        EXPECT_FALSE(lobby().isInternetJoin());
        EXPECT_EQ(taken(), "\nSTREAM_DEBUG: Adding backend service: " + plugin("Quedrin.so") +
                               "\nSTREAM_DEBUG: Adding backend service: " + plugin("Quedrinlan.so") +
                               "\nSTREAM_DEBUG: startLanJoin");
        // The library reports being loaded twice here because the two plug-ins are separate files,
        // unlike two services on one path.
        EXPECT_EQ(takeStandInCalls(),
                  (Lines{"load Recorder", "create join gamespy join side, engine " + std::string(c.engine),
                         "load Recorder", "create join lan join side, engine " + std::string(c.engine)}));
        // Later joins, from either page and with another setting, change nothing.
        pg::GeneralOptions::current().setConnection(1);
        taken();
        pages->getInternetMenu()->startInternetJoin();
        EXPECT_TRUE(lobby().isInternetJoin());
        EXPECT_EQ(lobby().getJoinMatchmaking(), join);
        EXPECT_EQ(join->getMaxConcurrentUpdates(), c.updates);
        EXPECT_EQ(taken(), "\nSTREAM_DEBUG: startInternetJoin");
        // The lobby's update pumps the join services.
        menu->update();
        EXPECT_EQ(takeStandInCalls(), (Lines{"update join lan", "update join gamespy"}));
    }
}

TEST_F(Browsing, AMissingJoinPlugInIsNamedAndTheOtherLoads) {
    install("Quedrinlan.so");
    lobby().join();
    const std::string missing = plugin("Quedrin.so");
    const std::string text = taken();
    // Only the beginning is compared. What follows "failed!" is the loader's own wording, which
    // differs between systems.
    EXPECT_EQ(text.rfind("\nSTREAM_DEBUG: Adding backend service: " + missing + "\nSTREAM_WARNING: dlopen(\"" +
                             missing + "\") failed!",
                         0),
              0u)
        << text;
    const size_t failed = text.find("\nFORMAT_ERROR: Failed to load " + missing);
    ASSERT_NE(failed, std::string::npos) << text;
    // The position equals the text's length less the line's length, so the line must be the very
    // end: the second plug-in loads without a further message, even though the first one failed.
    EXPECT_EQ(text.find("\nSTREAM_DEBUG: Adding backend service: " + plugin("Quedrinlan.so")),
              text.size() - ("\nSTREAM_DEBUG: Adding backend service: " + plugin("Quedrinlan.so")).size())
        << text;
    EXPECT_EQ(lobby().getJoinMatchmaking()->getContainerCount(), 1);
}

TEST_F(Browsing, NewInternetServersGetRowsAndEstimateTheTotal) {
    joined();
    // Puts the lobby in internet mode, which decides that "gamespy" reports get rows and "lan"
    // reports do not.
    pages->getInternetMenu()->startInternetJoin();
    auto values = [](int n) {
        return std::map<std::string, std::string>{{"address", "10.0.0." + std::to_string(n)},
                                                  {"hostname", "S" + std::to_string(n)},
                                                  {"hostport", "14567"},
                                                  {"numplayers", "2"},
                                                  {"maxplayers", "16"},
                                                  {"mapname", "gulf_of oman2"},
                                                  {"gametype", "ctf"},
                                                  {"version", "v1.31"}};
    };
    // The first server is selected and asked for its details.
    report("gamespy", 23000, values(1), 5);
    EXPECT_EQ(takeStandInCalls(),
              (Lines{"addServer gamespy 10.0.0.1:23000", "serverListAuxUpdate gamespy 10.0.0.1:23000 5"}));
    EXPECT_EQ(info().getQueryHostIp(), "10.0.0.1");
    EXPECT_EQ(internetList().getCellData(7, 0), "GULF_OF OMAN2");
    EXPECT_EQ(internetList().getCellData(6, 0), "CTF");
    EXPECT_EQ(info().getTotServers(), 20);
    for (int n = 2; n <= 19; ++n) report("gamespy", 23000, values(n), 40);
    // 20 servers at 50 percent give a total of 40. The player count is 40 as well, from 20 servers
    // with 2 players each.
    report("gamespy", 23000, values(20), 50);
    EXPECT_EQ(info().getNumServers(), 20);
    EXPECT_EQ(info().getNumPlayers(), 40);
    EXPECT_EQ(info().getTotServers(), 40);
    // Progress 0 estimates nothing: the total stays the recount's.
    report("gamespy", 23000, values(21), 0);
    EXPECT_EQ(info().getNumServers(), 21);
    EXPECT_EQ(info().getTotServers(), 21);

    // A "lan" report while the internet page browses adds no row to either list.
    takeStandInCalls();
    // The front end still makes a record for the server and tells its service. Only the row is
    // held back.
    report("lan", 22000, values(30));
    EXPECT_EQ(internetList().getNumberOfRows(), 21);
    EXPECT_EQ(lanList().getNumberOfRows(), 0);
    EXPECT_EQ(takeStandInCalls(), Lines{"addServer lan 10.0.0.30:22000"});
}

TEST_F(Browsing, ReportsOfKnownServersRewriteTheirRowsAndRefreshTheInformationPage) {
    joined();
    pages->getLanMenu()->startLanJoin();
    auto values = [](const char* address, const char* name, const char* players) {
        return std::map<std::string, std::string>{{"address", address},    {"hostname", name},   {"hostport", "14567"},
                                                  {"numplayers", players}, {"maxplayers", "16"}, {"version", "v1.31"}};
    };
    report("lan", 22000, values("10.0.0.1", "One", "5"));
    report("lan", 22000, values("10.0.0.2", "Two", "1"));
    ASSERT_EQ(lanList().getNumberOfRows(), 2);
    EXPECT_EQ(lanList().getCellData(5, 0), "0");  // no ping reported
    EXPECT_EQ(info().getQueryHostIp(), "10.0.0.1");
    EXPECT_EQ(info().getNumServers(), 2);
    EXPECT_EQ(info().getNumPlayers(), 6);

    // A report without a host name changes nothing.
    report("lan", 22000, values("10.0.0.2", "", "9"));
    EXPECT_EQ(lanList().getCellData(4, 1), "1/16");

    // The selected server with five players, then three: the rows beyond go, the focus stays.
    info().setShowServerInfo(true);
    std::string players;
    // Player 2, for example, gets the name "P2", the score "20" and the kills "2". Player 1 has no
    // kills and nobody has deaths, so that both kinds of gap can be checked.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        players += "\\players\\" + n + ":playername\\P" + n + "\\players\\" + n + ":score\\" + n + "0";
        if (i != 1) players += "\\players\\" + n + ":kills\\" + n;
    }
    report("lan", 22000, values("10.0.0.1", "One", "5"), 100, players + "\\rules\\a\\1\\rules\\b\\(NONE)\\rules\\c\\3");
    QvListBoxData& list = *info().getLanPlayerInfoList();
    ASSERT_EQ(list.getNumberOfRows(), 5);
    list.setFocusIndex(4);
    // This report carries no player entries. The names and scores checked below come from the
    // record, which keeps what the earlier report stored, while the number of rows follows the new
    // count of 3. The focus of 4 now lies past the last row.
    report("lan", 22000, values("10.0.0.1", "One", "3"));
    ASSERT_EQ(list.getNumberOfRows(), 3);
    // The lobby refreshes the lists, then the information page writes them again in its own form;
    // the lobby's form is checked on its own with the same record.
    struct Form {
        const char* name;
        const char* gap;
        int score, kills, deaths;  // their columns
        const char* missing;
        CellColour colour;
    };
    const float* lobbyColour = lobby().getListTextColour();
    const Form forms[] = {
        {"information page", " ", 3, 1, 2, "", {0.6796f, 0.7109f, 0.5195f, 1.0f}},
        {"lobby", "  ", 1, 2, 3, "-", {lobbyColour[0], lobbyColour[1], lobbyColour[2], 1.0f}},
    };
    for (const Form& f : forms) {
        // The first pass checks what the report left in the list; the second writes the lobby's
        // form over it from the same record. Comparing addresses works because the loop variable
        // is a reference into the array.
        if (&f == &forms[1]) {
            list.setFocusIndex(4);
            info().refreshLists(*lobby().getJoinMatchmaking()->getServer("10.0.0.1", 22000), lobbyColour);
        }
        ASSERT_EQ(list.getNumberOfRows(), 3) << f.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(list.getWCellData(0, i)),
                      std::to_string(i + 1) + f.gap + "P" + std::to_string(i))
                << f.name << i;
            EXPECT_EQ(list.getCellData(f.score, i), std::to_string(i) + "0") << f.name << i;
            EXPECT_EQ(list.getCellData(f.deaths, i), f.missing) << f.name << i;  // no deaths reported
            // Column 7 keeps the player's index from 0, while the visible number in column 0
            // counts from 1.
            EXPECT_EQ(list.getCellData(7, i), "0") << f.name << i;
            EXPECT_EQ(colourOf(list, 0, i), f.colour) << f.name << i;
            EXPECT_EQ(colourOf(list, 7, i), CellColour{}) << f.name << i;
        }
        EXPECT_EQ(list.getCellData(f.kills, 1), f.missing) << f.name;  // no kills for the second player
        EXPECT_EQ(list.getCellData(f.kills, 2), "2") << f.name;
        EXPECT_EQ(list.getFocusIndex(), 4) << f.name;
    }
    EXPECT_EQ(lanList().getCellData(4, 0), "3/16");
    // The newest rule first; "(NONE)" leaves no gap.
    const QvListBoxData& rules = *info().getLanRulesList();
    EXPECT_EQ(rules.getCellData(0, 0), "c:");
    EXPECT_EQ(rules.getCellData(2, 0), "3");
    EXPECT_EQ(rules.getCellData(0, 1), "a:");
    EXPECT_EQ(rules.getNumberOfRows(), 2);
    EXPECT_EQ(info().getInternetPlayerInfoList()->getNumberOfRows(), 0);

    // A remote server's count of two billion players gives at most 256 rows.
    report("lan", 22000, values("10.0.0.1", "One", "2000000000"));
    EXPECT_EQ(list.getNumberOfRows(), pg::ServerInfo::kMaxListedPlayers);
    EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(list.getWCellData(0, 255)), "256 ");

    // A report by address and port, as a service may make it, reaches the same row.
    takeStandInCalls();
    // The new name in row 1 and the unchanged count of two rows show that the record was found by
    // address and port and not made a second time.
    report("lan", 22000, values("10.0.0.2", "Two again", "1"), 100, "@");
    EXPECT_EQ(lanList().getCellData(3, 1), "> Two again");
    EXPECT_EQ(lanList().getNumberOfRows(), 2);
}

}  // namespace

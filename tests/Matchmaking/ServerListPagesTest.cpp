// The server browser's pages in the process, on the menu controller's own page manager and menu
// system: the internet and LAN lists driven by frames of a given length, their requests to the
// join front end (the recording stand-in as both join services), the server-information page, and
// the internet list saved to and run back from the profile's "ServerList.con" through the record
// commands on a main console of the test's own.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Engine/GameMenu/ZarnSystem.h"
#include "support/DiskConsole.h"
#include "BrowserPagesFixture.h"
#include "support/ListRows.h"
#include "Matchmaking/ServerData.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvListBoxNode.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "support/ServerRecordCommands.h"
#include "support/SettingsFolderRoot.h"
#include "menuframework/Data.h"

namespace {

using namespace lobby_test;
using korrin_test::CellColour;
using korrin_test::colourOf;
using vosk::matchmaking::JoinMatchmaking;
using vosk::mosk::QvListBoxData;
namespace pg = vosk::qv::menu;

// The lists belong to the menu that the base fixture builds, so SetUp runs the base first and only
// then binds the list box nodes. TearDown goes the other way, releasing the record commands before
// the disk console and both before the base takes down its part. A test that replaces the menu has
// to bind the nodes again if it needs them, because the old lists are gone with it.
class ServerLists : public BrowserPages {
protected:
    void SetUp() override {
        BrowserPages::SetUp();
        disk = std::make_unique<korrin_test::DiskConsole>();
        commands = std::make_unique<korrin_test::ServerRecordCommands>();
        // Shown by list boxes, so that focus and scroll requests are kept.
        internetNode.setListBoxData(&internetList());
        lanNode.setListBoxData(&lanList());
    }
    void TearDown() override {
        commands.reset();
        disk.reset();
        BrowserPages::TearDown();
    }

    std::string listFile() const { return folders.root + "/Settings/Profiles/Custom/ServerList.con"; }
    // Runs a page's update with the frame length passed by address, since a null pointer means a
    // frame without a time. At the default of half a second, 30 calls make exactly 15 seconds,
    // because halves add up in a float without rounding.
    void frames(pg::IMenuObject& page, int count, float seconds = 0.5f) {
        for (int i = 0; i < count; ++i) page.update(&seconds);
    }

    // Held by pointer so that TearDown can end them ahead of the base fixture.
    std::unique_ptr<korrin_test::DiskConsole> disk;
    std::unique_ptr<korrin_test::ServerRecordCommands> commands;
    // The nodes queue the requests made through their lists, and one test reads that queue back to
    // see how the view was moved.
    vosk::mosk::QvNewListBoxNode internetNode, lanNode;
};

// ---- The pages in the menu system ----

TEST_F(ServerLists, ThePagesNamesResolveInTheMenuSystem) {
    // Fields, functions and lists are found through the same lookup, so one loop can check them
    // together. A failure prints the path that did not resolve.
    for (const char* path : {"Join/NumServers",
                             "Join/TotServers",
                             "Join/NumPlayers",
                             "Join/ShowServerInfo",
                             "ServerInfo/PlayerInfoList",
                             "ServerInfo/RulesList",
                             "ServerInfo/LanPlayerInfoList",
                             "ServerInfo/LanRulesList",
                             "ServerInfo/ServerIpPort",
                             "ServerInfo/ServerInfoName",
                             "ServerInfo/ServerPing",
                             "ServerInfo/ShowServerInfo",
                             "ServerInfo/HideServerInfo",
                             "ServerInfo/ScrollDownLanRulesList",
                             "Join/Internet/InternetServerList",
                             "Join/Internet/ShowInternetJoinDisconnectConfirm",
                             "Join/Internet/ShowInternetJoinAddDisconnectConfirm",
                             "Join/Internet/Updating",
                             "Join/AddServer/IP1",
                             "Join/AddServer/Port",
                             "Join/Internet/StartInternetJoin",
                             "Join/Internet/LoadInternetServers",
                             "Join/Internet/PostHideInternetServers",
                             "Join/AddServer/AddServer",
                             "Join/AddServer/JoinAddServer",
                             "Headings/SortServerAsc",
                             "Headings/SortMapDesc",
                             "Join/Lan/LanServerList",
                             "Join/Lan/ShowLanJoinDisconnectConfirm",
                             "Join/Lan/UpdateLanServers",
                             "Join/Lan/ClearLanServers",
                             "Join/Lan/ScrollDownLanServerList"})
        EXPECT_NE(system().findNamedObject(path), nullptr) << path;
    // The bound items are the pages' fields; the lists are the pages' own.
    EXPECT_EQ(system().findNamedObject("Join/Internet/InternetServerList"), &internetList());
    EXPECT_EQ(system().findNamedObject("Join/Lan/LanServerList"), &lanList());
    // Items carry numbers as floats while the page holds the port as an integer; values of this
    // size convert exactly. In the other direction, the page's bool below is read as 1.0.
    item("Join/AddServer/Port")->set(system(), 16567.0f);
    EXPECT_EQ(internet().getPort(), 16567);
    internet().setUpdating(true);
    EXPECT_EQ(item("Join/Internet/Updating")->value(system()), 1.0f);
    EXPECT_EQ(internetList().getNumberOfCols(), 17);
    EXPECT_EQ(lanList().getNumberOfCols(), 13);
    EXPECT_EQ(internetList().getNumberOfElementsToDraw(), 20);
    internetList().setActiveCol(4);
    EXPECT_EQ(internetList().getColOffset(), 195);
    EXPECT_EQ(info().getLanPlayerInfoList()->getScrollModifier(), 0.5f);
    // A menu function runs the page's member.
    EXPECT_TRUE(system().callFunction("Join/Internet/UpdateInternetServers"));
    EXPECT_TRUE(internet().getUpdating());
}

// ---- The internet page ----

TEST_F(ServerLists, TheSelectedInternetServerIsShownAgainAfterFifteenSeconds) {
    joinWith();
    reportInternetServers(1);
    info().setShowServerInfo(true);
    // The value 2 has the internet list open, as 1 has the LAN list. The timer runs only while the
    // details are shown and this value fits the page, so both are set before frames are counted.
    menu->setIsInMultiplayerMenu(2);
    EXPECT_EQ(info().getServerInfoName(), "> S1");
    // A frame without its time changes nothing, not even the timer.
    internet().setShowInternetServerTime(3.0f);
    internet().update(nullptr);
    EXPECT_EQ(internet().getShowInternetServerTime(), 3.0f);
    internet().setShowInternetServerTime(0.0f);

    // Changing the held row directly makes the next showing visible, because the details keep the
    // old name until the page reads the row again. 30 frames bring the timer to 15.0 seconds,
    // which is not yet past the limit; the 31st brings 15.5, shows the row and sets the timer back
    // to 0.
    internetList().replaceCellData(3, 0, "> Renamed", 1, 1, 1, 1);
    frames(internet(), 30);
    EXPECT_EQ(info().getServerInfoName(), "> S1");
    frames(internet(), 1);
    EXPECT_EQ(info().getServerInfoName(), "> Renamed");
    EXPECT_EQ(internet().getShowInternetServerTime(), 0.0f);
    // The same server again: shown from what is held, not queried.
    EXPECT_EQ(takeStandInCalls(), Lines{});

    // Hidden details, or another list open, start the timer again.
    for (const auto& [shown, list] : {std::pair{false, 2}, std::pair{true, 1}}) {
        // Ten frames put 5 seconds on the timer first, so the 0 read after the single frame under
        // the changed condition is a reset and not the starting value. Both conditions are
        // restored for the next round.
        frames(internet(), 10);
        info().setShowServerInfo(shown);
        menu->setIsInMultiplayerMenu(list);
        frames(internet(), 1);
        EXPECT_EQ(internet().getShowInternetServerTime(), 0.0f) << shown << list;
        info().setShowServerInfo(true);
        menu->setIsInMultiplayerMenu(2);
    }
}

TEST_F(ServerLists, AServerThatNeverArrivesTimesOutOnThe14thFrameAndEvery13th) {
    internet().setAddingServer(true);
    std::vector<int> dialogs;
    // The first dialog comes after 7 seconds and the later ones 6.5 seconds apart. 45 frames are
    // enough for those at 14, 27 and 40 and stop short of the next at 53. The flag is cleared
    // after each dialog, or the frames that follow would be counted as dialogs too.
    for (int frame = 1; frame <= 45; ++frame) {
        frames(internet(), 1);
        if (menu->getShowErrorText() == 1) {
            dialogs.push_back(frame);
            // The menu closes the dialog.
            item("InfoErrorMessage/ShowErrorText")->set(system(), 0.0f);
        }
    }
    EXPECT_EQ(dialogs, (std::vector<int>{14, 27, 40}));
    EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(menu->getErrorText()), "ADD_SERVER_TIME_OUT");
    // Timing out reports but does not give up: the page keeps waiting, which is why the dialog
    // repeats. The wait ends when the flag is cleared, and the next frame then zeroes the timer.
    EXPECT_TRUE(internet().getAddingServer());
    internet().setAddingServer(false);
    frames(internet(), 1);
    EXPECT_EQ(internet().getAddServerTime(), 0.0f);
}

TEST_F(ServerLists, UpdatingEndsWhenTheInternetServiceSaysItsUpdateIsOver) {
    struct Case {
        std::initializer_list<const char*> plugins;  // none: no front end
        bool stillUpdating;
    };
    // The cases differ in the service libraries the front end is given. With none there is no
    // front end to ask, and with the first library alone the update goes on; with the second alone
    // a single frame ends it.
    const Case cases[] = {{{}, true}, {{"Quedrin.so"}, true}, {{"Quedrinlan.so"}, false}};
    for (const Case& c : cases) {
        // The menu is destroyed before its server folder is emptied, and a new one is built
        // afterwards, so no page state passes from case to case. The new menu brings new lists,
        // and the nodes have to be bound to those.
        menu.reset();
        fs::remove_all(program + "/MultiplayerServers");
        fs::create_directory(program + "/MultiplayerServers");
        menu = std::make_unique<QvMenu>();
        internetNode.setListBoxData(&internetList());
        lanNode.setListBoxData(&lanList());
        if (c.plugins.size() != 0) joinWith(c.plugins);
        internet().updateInternetServers();
        EXPECT_TRUE(internet().getUpdating());
        frames(internet(), 1);
        EXPECT_EQ(internet().getUpdating(), c.stillUpdating) << c.plugins.size();
    }
}

TEST_F(ServerLists, AFullUpdateEmptiesTheListAndAsksTheServiceAgain) {
    // Without a front end the list still empties and the page is updating.
    outputRow(theLobby(), false, Server{});
    // Put above 0 by hand so that the reset made by the update can be seen.
    info().setNumServers(1);
    internet().updateInternetServers();
    EXPECT_EQ(internetList().getNumberOfRows(), 0);
    EXPECT_EQ(info().getNumServers(), 0);
    EXPECT_TRUE(internet().getUpdating());

    joinWith();
    internet().updateInternetServers();
    // A full update clears the LAN service's servers before it starts the internet service, so the
    // order of the two calls is part of the check.
    EXPECT_EQ(takeStandInCalls(), (Lines{"clearServers lan", "serverListFullUpdate gamespy"}));
}

TEST_F(ServerLists, ARefreshAsksEveryRowFromTheLastAndSavesARunningUpdateFirst) {
    // Without a front end nothing happens.
    outputRow(theLobby(), false, Server{});
    internet().refreshInternetServers();
    EXPECT_EQ(internetList().getCellData(5, 0), "50");
    internetList().clearAll();

    joinWith();
    reportInternetServers(3);
    // A distinctive colour on one ping cell shows that a refresh replaces the text and keeps the
    // cell's colour.
    internetList().setColor(5, 1, 0.5f, 0.25f, 0.125f, 1.0f);
    internet().setUpdating(true);
    // The order of the recorded calls matters: the running update is stopped first, then the rows
    // are asked from index 2 down to 0. Each ping cell reads "9999" while its answer is
    // outstanding.
    internet().refreshInternetServers();
    EXPECT_EQ(takeStandInCalls(),
              (Lines{"stopUpdate gamespy", "serverListAuxUpdate gamespy 10.0.0.3:23003 5",
                     "serverListAuxUpdate gamespy 10.0.0.2:23002 5", "serverListAuxUpdate gamespy 10.0.0.1:23001 5"}));
    EXPECT_FALSE(internet().getUpdating());
    for (int row = 0; row < 3; ++row) EXPECT_EQ(internetList().getCellData(5, row), "9999") << row;
    EXPECT_EQ(colourOf(internetList(), 5, 1), (CellColour{0.5f, 0.25f, 0.125f, 1.0f}));
    // The running update was stopped and saved: the filter, then the list.
    EXPECT_TRUE(fs::exists(folders.root + "/Settings/Profiles/Custom/Filter.con"));
    EXPECT_NE(fileText(listFile()).find("game.hostip 10.0.0.3\n"), std::string::npos);
}

TEST_F(ServerLists, SelectingAServerQueriesItOnceAndAnEmptyRowNever) {
    joinWith();
    reportInternetServers(2);
    // The first server was selected when it arrived.
    EXPECT_EQ(internetList().getCellData(5, 0), "9999");
    // The first row's ping is set to another value so that a stray second query to it would show
    // as "9999". It still reads "40" after row 1 has been queried.
    internetList().replaceCellData(5, 0, "40", 1, 1, 1, 1);
    internetList().setFocusIndex(1);
    info().getInternetPlayerInfoList()->addCellData(0, "stale", 1, 1, 1, 1);
    // The second pass selects the server that is already shown, so it must not add another query.
    for (int pass = 0; pass < 2; ++pass) internet().selectInternetServer();
    EXPECT_EQ(takeStandInCalls(), Lines{"serverListAuxUpdate gamespy 10.0.0.2:23002 5"});
    EXPECT_EQ(info().getQueryHostIp(), "10.0.0.2");
    EXPECT_EQ(internetList().getCellData(5, 1), "9999");
    EXPECT_EQ(internetList().getCellData(5, 0), "40");
    EXPECT_EQ(info().getInternetPlayerInfoList()->getNumberOfRows(), 0);
    // Two ports are in play: the query went to 23002, while the text that is shown uses the game
    // port 14567.
    EXPECT_EQ(info().getServerIpPort(), "10.0.0.2:14567");
    EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(info().getServerPing()), "9999 MULTIPLAYER_MS");

    // A row past the list: nothing asked, the shown texts emptied.
    internetList().setFocusIndex(5);
    internet().selectInternetServer();
    EXPECT_EQ(takeStandInCalls(), Lines{});
    EXPECT_EQ(info().getServerIpPort(), "");
    EXPECT_EQ(info().getServerInfoName(), "");
    // Selecting an empty row clears the texts but keeps the address of the server queried last.
    EXPECT_EQ(info().getQueryHostIp(), "10.0.0.2");
}

TEST_F(ServerLists, HidingTheInternetListStopsTheUpdateThenSavesTheFilterAndTheList) {
    joinWith();
    reportInternetServers(1);
    internet().setUpdating(true);
    internet().postHideInternetServers();
    EXPECT_EQ(takeStandInCalls(), Lines{"stopUpdate gamespy"});
    EXPECT_FALSE(internet().getUpdating());
    // rfind with position 0 can match only at the start, so a result of 0 means that the file
    // begins with this text.
    EXPECT_EQ(fileText(folders.root + "/Settings/Profiles/Custom/Filter.con").rfind("rem *** Saved Filters ***", 0),
              0u);
    EXPECT_EQ(fileText(listFile()).rfind("game.begin\ngame.hostname \"S1\"\n", 0), 0u);
}

TEST_F(ServerLists, TheHeadingsSortThroughTheServiceOnlyWhileTheInternetListIsBrowsed) {
    struct Case {
        // A pointer to member lets one loop run the ten heading functions. In the expected text
        // the first digit is 1 for ascending and 0 for descending, followed by the key that the
        // service sorts by.
        bool (pg::InternetMenu::*sort)();
        const char* call;
    };
    const Case cases[] = {
        {&pg::InternetMenu::sortServerAsc, "1 hostname 2"},    {&pg::InternetMenu::sortServerDesc, "0 hostname 2"},
        {&pg::InternetMenu::sortPlayersAsc, "1 numplayers 0"}, {&pg::InternetMenu::sortPlayersDesc, "0 numplayers 0"},
        {&pg::InternetMenu::sortPingAsc, "1 ping 0"},          {&pg::InternetMenu::sortPingDesc, "0 ping 0"},
        {&pg::InternetMenu::sortGameAsc, "1 gametype 3"},      {&pg::InternetMenu::sortGameDesc, "0 gametype 3"},
        {&pg::InternetMenu::sortMapAsc, "1 mapname 3"},        {&pg::InternetMenu::sortMapDesc, "0 mapname 3"},
    };
    joinWith();
    for (const Case& c : cases) {
        // Sorting empties the list and the counters, so each round has to report its two servers
        // again before the next heading is tried.
        reportInternetServers(2);
        ASSERT_EQ(info().getNumServers(), 2);
        EXPECT_TRUE((internet().*c.sort)());
        EXPECT_EQ(takeStandInCalls(), Lines{std::string("sortServers gamespy ") + c.call});
        EXPECT_EQ(internetList().getNumberOfRows(), 0) << c.call;
        EXPECT_EQ(info().getNumServers() + info().getTotServers() + info().getNumPlayers(), 0) << c.call;
    }
    // Started last from the LAN page: the list stays as it is.
    reportInternetServers(2);
    lan().startLanJoin();
    internet().sortPingAsc();
    EXPECT_EQ(takeStandInCalls(), Lines{});
    EXPECT_EQ(internetList().getNumberOfRows(), 2);
}

// ---- The saved server list ----

TEST_F(ServerLists, TheSavedListWritesOneRecordPerRowAsTheConsoleReadsIt) {
    joinWith();
    // Starting a join from a page decides which list the shared pages work on. startLanJoin
    // switches them to the LAN list in the same way.
    internet().startInternetJoin();
    Server first;
    // The values try the rules of the writer. A space becomes %32 and a percent sign %69, so this
    // name is saved as My%32100%69%32Server. The underscores of the map name end up as spaces, and
    // the quote inside the game type is dropped, since it would end the quoted argument early.
    first.hostname = "My 100% Server";
    first.mapname = "Harbour_at_Dawn";
    first.numPlayers = "12";
    first.maxPlayers = "32";
    first.gameType = "CON\"QUEST";
    first.version = "v1.31";
    first.mapId = "v_map";
    outputRow(theLobby(), false, first);
    Server second;
    // A line feed and a tab are saved like spaces, hence %32 for both. Half a player count is not
    // kept: with the number empty, numPlayers and maxPlayers are both written as empty quotes. The
    // empty game name is written as KORRIN, and a status of two words gets the quotes that the
    // status 1 does without.
    second.hostname = "Line\nfeed\ttab";
    second.hostip = "10.0.0.2";
    second.numPlayers = "";
    second.maxPlayers = "32";
    second.status = "two words";
    second.gameName = "";
    outputRow(theLobby(), false, second);
    ASSERT_EQ(internetList().getNumberOfRows(), 2);
    // The query port is taken from the front end's record with the same address and game port. The
    // first server therefore saves 23001, and the second, which has no record, saves 0.
    theLobby()
        .getJoinMatchmaking()
        ->createServer("gamespy", 0, "10.0.0.1", 23001, nullptr)
        ->addData("info", "hostport", "14567");
    internet().saveInternetServers();
    // A record runs from game.begin to game.end and is followed by a blank line. The "> " that
    // stands before a name in the list is not saved.
    EXPECT_EQ(fileText(listFile()),
              "game.begin\ngame.hostname \"My%32100%69%32Server\"\ngame.hostip 10.0.0.1\ngame.hostport 14567\n"
              "game.queryport 23001\ngame.mapname \"Harbour at Dawn\"\ngame.numPlayers 12\ngame.maxPlayers 32\n"
              "game.gameType \"CONQUEST\"\ngame.ping 50\ngame.password 0\ngame.dedicated yes\n"
              "game.version \"v1.31\"\ngame.status 1\ngame.gameName KORRIN\ngame.mapId \"v_map\"\ngame.end\n\n"
              "game.begin\ngame.hostname \"Line%32feed%32tab\"\ngame.hostip 10.0.0.2\ngame.hostport 14567\n"
              "game.queryport 0\ngame.mapname \"GULF\"\ngame.numPlayers \"\"\ngame.maxPlayers \"\"\n"
              "game.gameType \"CONQUEST\"\ngame.ping 50\ngame.password 0\ngame.dedicated yes\n"
              "game.version \"v1.31\"\ngame.status \"two words\"\ngame.gameName KORRIN\ngame.mapId \"\"\n"
              "game.end\n\n");
    // The game quits: the list is saved again, the same.
    const std::string saved = fileText(listFile());
    // The file is removed first, so its return shows that exit() wrote it.
    fs::remove(listFile());
    menu->exit();
    EXPECT_EQ(fileText(listFile()), saved);

    // Zero rows save zero bytes; without a front end nothing is written.
    internetList().clearAll();
    internet().saveInternetServers();
    EXPECT_TRUE(fs::exists(listFile()));
    EXPECT_EQ(fs::file_size(listFile()), 0u);
    // The old menu is gone before the new one is built, and the marker text is written after that.
    // Saving from the menu without a front end is then the one step that could still change the
    // file.
    menu.reset();
    menu = std::make_unique<QvMenu>();
    std::ofstream(listFile()) << "kept";
    outputRow(theLobby(), false, Server{});
    internet().saveInternetServers();
    EXPECT_EQ(fileText(listFile()), "kept");
}

TEST_F(ServerLists, TheSavedListRunsBackIntoTheSameRowsAndHandsEachServerToTheService) {
    JoinMatchmaking& join = joinWith();
    internet().startInternetJoin();
    struct Name {
        const char* listed;
        const char* loaded;
    };
    // The first value is what is listed before saving, the second what returns. Percent signs are
    // escaped too, so a literal %32 is stored as %6932 and must come back as %32 and not as a
    // space. A line feed was saved as a space, so it returns as one.
    const Name names[] = {{"My 100% Server", "My 100% Server"},
                          {"Has %32 in it", "Has %32 in it"},
                          {"Holds %69 and %6969", "Holds %69 and %6969"},
                          {"Line\nfeed", "Line feed"},
                          {"A\\ping\\0", "A\\ping\\0"}};
    for (int i = 0; i < 5; ++i) {
        Server s;
        s.hostname = names[i].listed;
        s.hostip = "10.0.0." + std::to_string(i + 1);
        s.mapname = "Harbour_at_Dawn";
        outputRow(theLobby(), false, s);
    }
    internet().saveInternetServers();
    const std::string saved = fileText(listFile());
    // With the rows and the recorded calls cleared, what is checked from here on came out of the
    // file.
    internetList().clearAll();
    takeStandInCalls();

    EXPECT_TRUE(internet().loadInternetServers());
    ASSERT_EQ(internetList().getNumberOfRows(), 5);
    // The servers had no record in the front end when they were saved, so their query port was
    // written as 0. That is the port under which the loaded records are found.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(internetList().getCellData(3, i), std::string("> ") + names[i].loaded) << i;
        EXPECT_EQ(internetList().getCellData(7, i), "Harbour at Dawn") << i;
        EXPECT_EQ(internetList().getCellData(4, i), "12/32") << i;
        // A record of the front end leads from the address and game port to the query port 0.
        EXPECT_NE(join.getServer("10.0.0." + std::to_string(i + 1), 0), nullptr) << i;
    }
    const Lines calls = takeStandInCalls();
    ASSERT_EQ(calls.size(), 5u);
    // A backslash would start another key for the service: it is left out of the values.
    EXPECT_NE(calls[4].find("\\hostname\\Aping0\\ping\\50"), std::string::npos) << calls[4];
    // Keys and values alternate, each led by a backslash. An empty value leaves two backslashes in
    // a row, as after mapId.
    EXPECT_EQ(calls[0],
              "addServer gamespy 10.0.0.1:0 50 \\status\\1\\mapId\\\\gameName\\KORRIN\\version\\v1.31\\dedicated\\yes"
              "\\password\\0\\maxplayers\\32\\numplayers\\12\\gametype\\CONQUEST\\mapname\\Harbour at Dawn"
              "\\hostport\\14567\\hostname\\My 100% Server\\ping\\50");
    // Saved again, the file is the same.
    internet().saveInternetServers();
    EXPECT_EQ(fileText(listFile()), saved);
}

TEST_F(ServerLists, RecordsKeepTheirValuesUntilTheNextBegin) {
    JoinMatchmaking& join = joinWith();
    internet().startInternetJoin();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(listFile()) << "game.begin\ngame.hostname \"One\"\ngame.hostip 10.0.0.1\ngame.hostport 14567\n"
                                 "game.queryport abc\ngame.end\n\n"
                                 // No begin: the values of the record before, but another address.
                                 "game.hostip 10.0.0.2\ngame.end\n\n"
                                 // No end: no row.
                                 "game.begin\ngame.hostname \"Three\"\ngame.hostip 10.0.0.3\n"
                                 "game.hostport 14567\ngame.queryport 23003\n";
    internet().loadInternetServers();
    ASSERT_EQ(internetList().getNumberOfRows(), 2);
    EXPECT_EQ(internetList().getCellData(3, 1), "> One");
    EXPECT_EQ(internetList().getCellData(9, 1), "10.0.0.2");
    // A query port that is no number is 0.
    const vosk::matchmaking::ServerData* record = join.getServer("10.0.0.1", 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->infoData.getStringData("hostport"), "14567");
    // Without game.end the third server reaches neither the list nor the front end. Its values
    // stay in the page's record until a game.begin clears them, as the one-line file below does.
    EXPECT_EQ(join.getServer("10.0.0.3", 23003), nullptr);
    EXPECT_EQ(internet().getServer().hostname, "Three");
    std::ofstream(listFile()) << "game.begin\n";
    internet().loadInternetServers();
    EXPECT_EQ(internet().getServer().hostname, "");
}

TEST_F(ServerLists, AMissingListFileStartsAFullUpdate) {
    joinWith();
    reportInternetServers(1);
    // Nothing has saved a list in this test, so there is no file to run. The load falls back on a
    // full update, which empties the reported row, and still returns true.
    EXPECT_TRUE(internet().loadInternetServers());
    EXPECT_EQ(internetList().getNumberOfRows(), 0);
    EXPECT_TRUE(internet().getUpdating());
    EXPECT_EQ(takeStandInCalls(), (Lines{"clearServers lan", "serverListFullUpdate gamespy"}));
}

TEST_F(ServerLists, AddingAServerSelectsAListedOneRefusesALanOneAndAwaitsAnyOther) {
    joinWith();
    reportInternetServers(3);
    // Types an address and a port into the prompt's items and confirms. The output gathered so far
    // is taken first, so the debug line that is looked for has to come from this call.
    auto add = [&](const char* address, int port) {
        item("Join/AddServer/IP1")->set(system(), address);
        item("Join/AddServer/Port")->set(system(), static_cast<float>(port));
        taken();
        internet().addServer();
        EXPECT_NE(taken().find(std::string("\nSTREAM_DEBUG: Adding: ") + address), std::string::npos) << address;
    };
    // Listed: that row is selected and scrolled to.
    add("10.0.0.3", 14567);
    EXPECT_EQ(internetList().getFocusIndex(), 2);
    EXPECT_EQ(internetList().getScrollIndex(), 2);
    EXPECT_FALSE(internet().getAddingServer());
    // On the LAN list: refused.
    Server local;
    // The row keeps the default game port 14567 while the prompt asks for 14600, so a matching
    // address is enough for the refusal.
    local.hostip = "192.168.0.9";
    outputRow(theLobby(), true, local);
    add("192.168.0.9", 14600);
    EXPECT_EQ(menu->getShowErrorText(), 1);
    EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(menu->getErrorText()), "ADD_SERVER_ALREADY_EXISTS_LOCAL");
    EXPECT_FALSE(internet().getAddingServer());
    // Any other: asked for and awaited; a second one while waiting does nothing.
    takeStandInCalls();
    add("10.0.0.9", 14600);
    EXPECT_TRUE(internet().getAddingServer());
    EXPECT_EQ(internet().getAddHostIp(), "10.0.0.9");
    EXPECT_EQ(internet().getAddHostPort(), "14600");
    // The query port of an unlisted server is not known yet and goes out as 0. The typed game port
    // 14600 is kept in the page together with the address.
    EXPECT_EQ(takeStandInCalls(), Lines{"serverListAuxUpdate gamespy 10.0.0.9:0 5"});
    item("Join/AddServer/IP1")->set(system(), "10.0.0.8");
    internet().addServer();
    EXPECT_EQ(takeStandInCalls(), Lines{});
    EXPECT_EQ(internet().getAddHostIp(), "10.0.0.9");

    // The default address reaches the prompt.
    internet().setDefaultIp("10.1.1.1", 15000);
    char typed[64] = "";
    // Reads the text through the menu item into a buffer, with the buffer's size as the limit, to
    // show that the item and the page's getter agree.
    item("Join/AddServer/IP1")->stringCopy(system(), typed, sizeof typed);
    EXPECT_STREQ(typed, "10.1.1.1");
    EXPECT_EQ(internet().getIp(), "10.1.1.1");
    EXPECT_EQ(internet().getPort(), 15000);
}

// ---- The LAN page ----

class LanAgeing : public ServerLists {
protected:
    // Rows for the servers .1 to .n, as the lobby writes them.
    void list(int n) {
        // Rows count from 0, so the server .n stands in row n - 1 until a row above it is removed.
        for (int i = 1; i <= n; ++i) {
            Server s;
            s.hostip = "10.0.1." + std::to_string(i);
            outputRow(theLobby(), true, s);
        }
    }
    // Five and a half seconds over the LAN list, then the menu's call.
    void pass() {
        // Ageing needs both the LAN list open and the 5-second wait behind it. The single long
        // frame supplies the time in one step.
        menu->setIsInMultiplayerMenu(1);
        frames(lan(), 1, 5.5f);
        lan().updateLanServers();
    }
    // Gives the list as text such as "1=Search 2=TimeOut2 ". Column 9 holds the address, whose
    // first seven characters "10.0.1." are cut off, and column 11 the state. Each entry ends with
    // a space, so the expected texts do too.
    std::string states() {
        std::string text;
        for (int row = 0; row < lanList().getNumberOfRows(); ++row)
            text += lanList().getCellData(9, row).substr(7) + "=" + lanList().getCellData(11, row) + " ";
        return text;
    }
    // An answer is written as the state "Found", which starts the ageing of that row from the
    // beginning.
    void answer(int row) { lanList().replaceCellData(11, row, "Found", 1, 1, 1, 1); }
    // The server .n answers, where it is still listed.
    void answerServer(int n) {
        // Looked up by address because a removed row shifts the ones below it. findRow gives -1
        // for a server that is gone.
        const int row = lanList().findRow(9, "10.0.1." + std::to_string(n));
        if (row != -1) answer(row);
    }
};

TEST_F(LanAgeing, SilentServersAgeOutOnTheFourthPassAndAnsweringOnesStay) {
    joinWith();
    lan().startLanJoin();
    list(3);
    // Each pass moves a silent row one state on, to "Search", "TimeOut1" and "TimeOut2", and the
    // fourth removes it. An unfamiliar text such as "odd" goes to "Search" like the others.
    lanList().replaceCellData(11, 2, "odd", 1, 1, 1, 1);
    taken();
    pass();
    EXPECT_EQ(states(), "1=Search 2=Search 3=Search ");
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: updateLanServers");
    // A pass that ages the rows also clears the LAN service and starts a new search, which gives
    // the servers their next chance to answer.
    EXPECT_EQ(takeStandInCalls(), (Lines{"clearServers lan", "serverListFullUpdate lan"}));
    // A second call within 5 seconds ages nothing.
    frames(lan(), 1, 4.0f);
    lan().updateLanServers();
    EXPECT_EQ(states(), "1=Search 2=Search 3=Search ");
    // Not over the LAN list: nothing either.
    menu->setIsInMultiplayerMenu(2);
    // This time the wait is long enough, so the open internet list is what holds the ageing back.
    frames(lan(), 1, 5.5f);
    lan().updateLanServers();
    EXPECT_EQ(states(), "1=Search 2=Search 3=Search ");
    for (int p = 0; p < 2; ++p) {
        // Row 0 answers before each of the two passes and so returns to "Search". The other two
        // rows go through "TimeOut1" to "TimeOut2".
        answer(0);
        pass();
    }
    EXPECT_EQ(states(), "1=Search 2=TimeOut2 3=TimeOut2 ");
    // Two neighbours in "TimeOut2" both go in one pass.
    pass();
    // Removing a row moves the next one into its place, so a loop that stepped on regardless would
    // skip server 3. Server 1 did not answer before this pass and is therefore one state further.
    EXPECT_EQ(states(), "1=TimeOut1 ");
    EXPECT_EQ(lan().getNumberOfLanServers(), 1);
}

TEST_F(LanAgeing, RemovingTheShownServerClearsTheDetailsAndAnyOtherKeepsTheFocus) {
    joinWith();
    lan().startLanJoin();
    list(4);
    // Server 3 is shown; server 1 goes silent.
    lanList().setFocusIndex(2);
    info().setShowServerInfo(true);
    lan().selectLanServer();
    EXPECT_EQ(info().getServerIpPort(), "10.0.1.3:14567");
    // Rows 1 to 3 answer before each pass, so server 1 in row 0 ages alone. Three passes take it
    // to "TimeOut2", and the fourth, below, removes it.
    for (int p = 0; p < 3; ++p) {
        for (int row = 1; row < 4; ++row) answer(row);
        pass();
    }
    EXPECT_EQ(states(), "1=TimeOut2 2=Search 3=Search 4=Search ");
    for (int row = 1; row < 4; ++row) answer(row);
    pass();
    EXPECT_EQ(states(), "2=Search 3=Search 4=Search ");
    // Server 3 moved up from row 2 to row 1 and the focus moved with it, so the same server stays
    // selected.
    EXPECT_EQ(lanList().getFocusIndex(), 1);
    EXPECT_EQ(lanList().getScrollIndex(), 1);
    // Now the shown server goes silent: it is in "Search" already, so the third pass removes it.
    info().getLanRulesList()->addCellData(0, "rule:", 1, 1, 1, 1);
    for (int p = 0; p < 3; ++p) {
        // Checked before each pass: the shown server has to stay through the first two and is
        // cleared by the third, which removes its row.
        EXPECT_EQ(info().getQueryHostIp(), "10.0.1.3") << p;
        answerServer(2);
        answerServer(4);
        pass();
    }
    EXPECT_EQ(states(), "2=Search 4=Search ");
    EXPECT_EQ(info().getQueryHostIp(), "");
    EXPECT_EQ(info().getServerIpPort(), "");
    EXPECT_EQ(info().getServerInfoName(), "");
    EXPECT_EQ(info().getLanRulesList()->getNumberOfRows(), 0);
}

TEST_F(LanAgeing, TheShownLanServerIsSelectedAgainOnThe31stHalfSecond) {
    joinWith();
    lan().startLanJoin();
    list(2);
    info().setShowServerInfo(true);
    menu->setIsInMultiplayerMenu(1);
    // The second call finds the server already shown and sends nothing, so one query is expected
    // for the two.
    lan().selectLanServer();
    lan().selectLanServer();
    EXPECT_EQ(takeStandInCalls(), Lines{"serverListAuxUpdate lan 10.0.1.1:0 5"});
    EXPECT_EQ(lanList().getCellData(5, 0), "50");  // the LAN page keeps the ping
    lanList().replaceCellData(3, 0, "> Renamed", 1, 1, 1, 1);
    // As on the internet page, 30 half seconds reach 15.0 without passing the limit, and one more
    // frame passes it.
    frames(lan(), 30);
    EXPECT_EQ(info().getServerInfoName(), "> Alpha");
    frames(lan(), 1);
    EXPECT_EQ(info().getServerInfoName(), "> Renamed");
    EXPECT_EQ(takeStandInCalls(), Lines{});
    // The ageing timer stops growing at 20 seconds.
    EXPECT_EQ(lan().getAgeingTime(), 15.5f);
    // The 31 frames gave 15.5 seconds. 20 more would make 25.5, but the timer is held at 20.
    frames(lan(), 20);
    EXPECT_EQ(lan().getAgeingTime(), 20.0f);
    // Nothing selected: no query, the texts emptied.
    lanList().setFocusIndex(7);
    lan().selectLanServer();
    EXPECT_EQ(takeStandInCalls(), Lines{});
    EXPECT_EQ(info().getServerIpPort(), "");

    // Clearing the list empties the LAN details and the shown server, and searches nothing.
    lanList().setFocusIndex(1);
    lan().selectLanServer();
    takeStandInCalls();
    // The added player row, the focus on row 1 and the selected server are set up so that clearing
    // has something to remove.
    info().getLanPlayerInfoList()->addCellData(0, "p", 1, 1, 1, 1);
    lan().clearLanServers();
    EXPECT_EQ(lan().getNumberOfLanServers(), 0);
    EXPECT_EQ(lanList().getFocusIndex(), 0);
    EXPECT_EQ(info().getLanPlayerInfoList()->getNumberOfRows(), 0);
    EXPECT_EQ(info().getQueryHostIp(), "");
    EXPECT_EQ(info().getNumServers(), 0);
    EXPECT_EQ(takeStandInCalls(), Lines{});
    lan().postHideLanServers();
    EXPECT_EQ(takeStandInCalls(), Lines{"stopUpdate lan"});
}

// ---- The server-information page ----

TEST_F(ServerLists, PlayersAreCountedOnlyFromANumberBeforeASlash) {
    internet().startInternetJoin();
    // The player cells are built as number, slash, maximum, and the last one is then replaced by
    // "5" without a slash. 12 and 7 count and the other two add nothing, hence 19. Servers are
    // counted by rows, whatever the cell holds, so there are 4.
    const std::pair<const char*, const char*> cells[] = {{"12", "32"}, {"", "32"}, {"7", ""}, {"x", "4"}};
    for (int i = 0; i < 4; ++i) {
        Server s;
        s.hostip = "10.0.2." + std::to_string(i);
        s.numPlayers = cells[i].first;
        s.maxPlayers = cells[i].second;
        outputRow(theLobby(), false, s);
    }
    internetList().replaceCellData(4, 3, "5", 1, 1, 1, 1);  // no "/"
    info().updatePlayersAndServerCount();
    EXPECT_EQ(info().getNumPlayers(), 19);
    EXPECT_EQ(info().getNumServers(), 4);
    EXPECT_EQ(info().getTotServers(), 4);
    // The LAN list counts while the LAN list is browsed.
    lan().startLanJoin();
    info().updatePlayersAndServerCount();
    EXPECT_EQ(info().getNumServers(), 0);
}

TEST_F(ServerLists, TheDetailsShowTheRecordsPlayersAndRules) {
    joinWith();
    internet().startInternetJoin();
    std::string players;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        // Each key carries the player's index in front of a colon, for example 2:score with the
        // value 200. No key here fills column 2 of the list, which is why that cell is checked to
        // be empty.
        players += "\\players\\" + n + ":playername\\P" + n + "\\players\\" + n + ":kills\\" + n + "\\players\\" + n +
                   ":score\\" + n + "00";
    }
    // The count is a parameter because it changes apart from the player data. The text still
    // describes four players when "2" or "0" is reported, and the count decides how many rows
    // remain.
    auto reportPlayers = [&](const char* count) {
        reportServer(theLobby(), "gamespy", 23001,
                     {{"address", "10.0.0.1"},
                      {"hostname", "S1"},
                      {"hostport", "14567"},
                      {"numplayers", count},
                      {"maxplayers", "16"},
                      {"ping", "40"},
                      {"version", "v1.31"}},
                     100, players + "\\rules\\a\\1\\rules\\b\\(NONE)\\rules\\c\\(none)");
    };
    reportPlayers("4");
    internetList().replaceCellData(5, 0, "40", 1, 1, 1, 1);  // answered since it was selected
    info().setShowServerInfo(true);
    info().outputServerInfo("10.0.0.1", "14567");
    QvListBoxData& list = *info().getInternetPlayerInfoList();
    ASSERT_EQ(list.getNumberOfRows(), 4);
    // The indices in the report start at 0 but the shown numbers at 1, so player 0 appears as "1
    // P0".
    EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(list.getWCellData(0, 0)), "1 P0");
    EXPECT_EQ(list.getCellData(1, 3), "3");
    EXPECT_EQ(list.getCellData(2, 3), "");
    EXPECT_EQ(list.getCellData(3, 3), "300");
    EXPECT_EQ(colourOf(list, 3, 3), (CellColour{0.6796f, 0.7109f, 0.5195f, 1.0f}));
    const QvListBoxData& rules = *info().getInternetRulesList();
    // The value "(NONE)" leaves its rule out, so b is missing, while "(none)" in small letters is
    // shown. The rows run against the order of the report, with c before a.
    ASSERT_EQ(rules.getNumberOfRows(), 2);
    EXPECT_EQ(rules.getCellData(0, 0), "c:");
    EXPECT_EQ(rules.getCellData(2, 0), "(none)");
    EXPECT_EQ(rules.getCellData(0, 1), "a:");
    EXPECT_EQ(info().getServerInfoName(), "> S1");
    EXPECT_EQ(vosk::qv::QvMenu::wideStringToString(info().getServerPing()), "40 MULTIPLAYER_MS");
    char shown[64] = "";
    item("ServerInfo/ServerIpPort")->stringCopy(system(), shown, sizeof shown);
    EXPECT_STREQ(shown, "10.0.0.1:14567");
    // Fewer players: every row past the count goes in one refresh; none: the list empties.
    for (const auto& [count, rows] : {std::pair{"2", 2}, std::pair{"0", 0}}) {
        reportPlayers(count);
        info().outputServerInfo("10.0.0.1", "14567");
        EXPECT_EQ(list.getNumberOfRows(), rows) << count;
    }
    // Hidden details: the texts follow, the lists stay.
    reportPlayers("4");
    info().setShowServerInfo(false);
    info().outputServerInfo("10.0.0.1", "14567");
    // The refresh with a count of 0 had emptied the list. It stays empty although four players are
    // reported again, since hidden details do not fill it.
    EXPECT_EQ(list.getNumberOfRows(), 0);
    info().outputServerInfo("", "");
    EXPECT_EQ(info().getServerIpPort(), "");
}

TEST_F(ServerLists, ShowingTheDetailsBringsTheFocusedRowIntoViewAndAsksForTheServer) {
    joinWith();
    reportInternetServers(12);
    internetList().setScrollIndex(1);
    internetList().setFocusIndex(11);
    // The queue may already hold requests from setting the scroll and the focus, so its length is
    // noted and the comparison below starts there.
    const size_t before = internetNode.commands().size();
    taken();
    info().showServerInfo();
    EXPECT_EQ(taken().find("\nSTREAM_DEBUG: ShowServerInfo - scrollIndex: 1 focusIndex: 11"), 0u);
    const std::vector<int>& queued = internetNode.commands();
    // The view is moved by repeating one request: six entries with the value 4 were added for a
    // scroll position of 1 and a focus on row 11.
    EXPECT_EQ(std::vector<int>(queued.begin() + static_cast<long>(before), queued.end()), std::vector<int>(6, 4));
    EXPECT_EQ(takeStandInCalls(), Lines{"serverListAuxUpdate gamespy 10.0.0.12:23012 5"});
    EXPECT_EQ(info().getServerIpPort(), "10.0.0.12:14567");
    info().showServerInfo();
    EXPECT_EQ(takeStandInCalls(), Lines{});

    // LAN mode: no debug line, the "lan" service.
    lan().startLanJoin();
    Server s;
    s.hostip = "10.0.1.1";
    outputRow(theLobby(), true, s);
    taken();
    info().showServerInfo();
    EXPECT_EQ(taken().find("ShowServerInfo"), std::string::npos);
    EXPECT_EQ(takeStandInCalls(), Lines{"serverListAuxUpdate lan 10.0.1.1:0 5"});

    // Hiding the details keeps a list scrolled past its rows on its last full page.
    internetList().setScrollIndex(10);
    info().hideServerInfo();
    // The list has 12 rows and room to draw 20, so its last full page starts at row 0 and the
    // scroll position of 10 is pulled back to that.
    EXPECT_EQ(internetList().getScrollIndex(), 0);
}

}  // namespace

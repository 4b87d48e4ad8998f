// The server filter page and the joins from the server lists, in the process on the menu
// controller's own page manager and menu system, with the recording stand-in as both join services
// and a start-up that records its restarts and join starts.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../QvMenu/StandInMenuGame.h"
#include "BrowserPagesFixture.h"
#include "QvMenu/LevelManager.h"

namespace {

using namespace lobby_test;
using vosk::mosk::QvListBoxData;
namespace pg = vosk::qv::menu;

// The start-up as the joins see it: the installed custom games and the running one, and every
// restart, join start and flag change recorded.
struct JoinHost : Lobby::SettingsHost {
    Lines calls;
    // The answer startJoinGame gives. While it is false a join ends right after its start was
    // recorded, so most tests here see that one call and no connecting.
    bool joinStarts = false;
    bool noGame = true;
    // Starts raised so that a join which clears it can be told from one which leaves it alone.
    bool dedicated = true;
    // Only writes down what was asked. Nothing restarts, so the test can go on and look at the
    // menu's state afterwards.
    void restart(const std::string& options, const std::string& modId) override {
        calls.push_back("restart " + options + " [" + modId + "]");
    }
    bool startJoinGame(const std::string& address, const std::string& player, int unused,
                       const std::string& password) override {
        calls.push_back("startJoinGame " + address + " " + player + " " + std::to_string(unused) + " [" + password +
                        "]");
        return joinStarts;
    }
    void setConnectionType(int type) override { calls.push_back("connection " + std::to_string(type)); }
    // This flag and the next are stored and not added to the calls, so they do not show up in the
    // expected call lists.
    void setDedicatedFlag(bool on) override { dedicated = on; }
    void setNoGameRunning(bool on) override { noGame = on; }
    bool getNoGameRunning() const override { return noGame; }
};

// Puts a recording start-up in place of the one the base fixture uses, so that a join ends in a
// list of calls the test can compare.
class JoinPages : public BrowserPages {
protected:
    void SetUp() override {
        BrowserPages::SetUp();
        vosk::qv::gameServerHost = &host;
        // Three games that differ where the tests need it: the base game has no picture, Elmor1
        // has one, and the third has two texts that differ, which shows which of them the list
        // uses.
        host.customGames = {vosk::qv::CustomGame{"KORRIN", "KORRIN", "", "", "", "", {}},
                            vosk::qv::CustomGame{"Elmor1", "Elmor1", "Mods/Elmor1/serverInfo.tga", "", "", "", {}},
                            vosk::qv::CustomGame{"Desert", "DESERT_NAME", "", "", "", "", {}}};
    }
    void TearDown() override {
        // The tests point this at a MenuGame in their own body, which no longer exists by now.
        vosk::qv::game = nullptr;
        // The base fixture's start-up goes back in, because the one here is a member and is
        // destroyed with this fixture.
        vosk::qv::gameServerHost = &settingsHost;
        BrowserPages::TearDown();
    }

    std::string filterFile() const { return folders.root + "/Settings/Profiles/Custom/Filter.con"; }
    // The five filter fields typed into their items.
    void type(const char* server, const char* players, const char* ping, const char* game, const char* map) {
        const char* paths[] = {"Filter/ServerFilter", "Filter/PlayersFilter", "Filter/PingFilter", "Filter/GameFilter",
                               "Filter/MapFilter"};
        const char* texts[] = {server, players, ping, game, map};
        // Paths and texts are matched by position, so the two arrays must keep the same order and
        // the same five entries.
        for (int f = 0; f < 5; ++f) item(paths[f])->set(system(), texts[f]);
    }

    JoinHost host;
};

// ---- The filter page ----

TEST_F(JoinPages, TheFieldsBecomeOneQueryForTheInternetService) {
    joinWith();
    // A plain text becomes a prefix match and a plain number "more than": "abc" and "5" give
    // hostname LIKE 'abc%' and numplayers>5. An operator in front is kept, so "=a" gives
    // hostname='a' and ">=2" gives numplayers>=2, and a typed * turns into %. With no text for the
    // query the whole list is fetched instead.
    const struct {
        const char* server;
        const char* players;
        const char* ping;
        const char* game;
        const char* map;
        Lines sent;
        // Without a ping check these are 0 and -1. A bare "100" gives code 1 with value 100, and
        // ">=50" gives code 3 with value 50.
        int pingCode, pingValue;
    } cases[] = {
        {"", "", "", "", "", {"clearServers lan", "serverListFullUpdate gamespy"}, 0, -1},
        {"abc",
         "5",
         "",
         "",
         "",
         {"stopUpdate gamespy", "serverListInfoUpdate gamespy (hostname LIKE 'abc%' and numplayers>5) 1"},
         0,
         -1},
        {"",
         "",
         "",
         "",
         "Gulf",
         {"stopUpdate gamespy", "serverListInfoUpdate gamespy (mapname LIKE 'Gulf%') 1"},
         0,
         -1},
        {"=a",
         ">=2",
         "",
         "ctf",
         "b*",
         {"stopUpdate gamespy",
          "serverListInfoUpdate gamespy (hostname='a' and numplayers>=2 and gametype LIKE 'ctf%' and mapname LIKE "
          "'b%') 1"},
         0,
         -1},
        // The ping field is the lobby's check, never part of the query.
        {"", "", "100", "", "", {"clearServers lan", "serverListFullUpdate gamespy"}, 1, 100},
        {"x", "", ">=50", "", "", {"stopUpdate gamespy", "serverListInfoUpdate gamespy (hostname LIKE 'x%') 1"}, 3, 50},
    };
    for (const auto& c : cases) {
        // An update still running would add one more stopUpdate in front of the expected calls.
        internet().setUpdating(false);
        // One row here and a server count of 3 below give the filter something to clear; otherwise
        // the zeros checked later would prove nothing.
        outputRow(theLobby(), false, Server{});
        info().setNumServers(3);
        type(c.server, c.players, c.ping, c.game, c.map);
        taken();
        EXPECT_TRUE(menu->filter());
        EXPECT_EQ(takeStandInCalls(), c.sent) << c.server << c.players << c.map;
        EXPECT_EQ(menu->getPingFilterMode(), c.pingCode) << c.ping;
        EXPECT_EQ(menu->getPingFilterValue(), c.pingValue) << c.ping;
        EXPECT_EQ(internetList().getNumberOfRows(), 0);
        EXPECT_EQ(info().getNumServers(), 0);
        // Filtering raises this flag, and the next internet join request then only lowers it
        // again.
        EXPECT_TRUE(menu->getSkipNextJoin());
        EXPECT_EQ(menu->getShowErrorText(), 0);
    }
    // The debug line names the expression without its parentheses.
    type("abc", "", "", "", "");
    // Throws away the output collected so far, so that the debug line found below comes from this
    // one filtering.
    taken();
    menu->filter();
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: Filter: hostname LIKE 'abc%'"), std::string::npos);
    takeStandInCalls();
    // A running update is stopped and saved first.
    internet().setUpdating(true);
    menu->filter();
    // Two stops: the first ends the running update, the second is the one sent ahead of each
    // filtered query.
    EXPECT_EQ(takeStandInCalls(), (Lines{"stopUpdate gamespy", "stopUpdate gamespy",
                                         "serverListInfoUpdate gamespy (hostname LIKE 'abc%') 1"}));
    EXPECT_TRUE(fs::exists(filterFile()));
}

TEST_F(JoinPages, AnInvalidFieldShowsTheErrorAndSendsNothing) {
    joinWith();
    // A players text that is no number, a ping with a space after its operator, and a bare ping of
    // 7. The server field is valid in each case, so one bad field is enough to hold back the whole
    // query.
    for (const auto& [players, ping] : {std::pair{"x", ""}, std::pair{"", "> 5"}, std::pair{"", "7"}}) {
        outputRow(theLobby(), false, Server{});
        // Lowered first, so the check below shows that a refused filtering raises it too.
        menu->setSkipNextJoin(false);
        type("abc", players, ping, "", "");
        menu->filter();
        EXPECT_TRUE(takeStandInCalls().empty()) << players << ping;
        EXPECT_EQ(menu->getShowErrorText(), 1);
        EXPECT_EQ(menu->getErrorText(), u"ERROR_INVALID_FILTER");
        EXPECT_EQ(internetList().getNumberOfRows(), 0) << "the list stays cleared";
        EXPECT_TRUE(menu->getSkipNextJoin());
        // A refused filtering leaves no ping check behind.
        EXPECT_EQ(menu->getPingFilterMode(), 0);
        EXPECT_EQ(menu->getPingFilterValue(), -1);
    }
}

TEST_F(JoinPages, ApplyingEmptyTextsAsksEveryListedServerAgainAndKeepsThePingCheck) {
    joinWith();
    internet().startInternetJoin();
    type("", "", "100", "", "");
    // Sets the ping check to code 1 and value 100. The clear that follows empties the texts but
    // not this check.
    menu->filter();
    menu->clearFilter();
    reportInternetServers(3);
    info().setServerInfoName("> S1");
    // Set after the clear, which would have reset both this flag and the custom game key.
    menu->setNonPasswordOnlyFilter(true);
    menu->setCustomGameFilter("Elmor1");
    EXPECT_TRUE(menu->applyFilter());
    // With all texts empty, applying sends no new query. It asks the listed servers one at a time,
    // beginning with the one reported last.
    EXPECT_EQ(takeStandInCalls(),
              (Lines{"serverListAuxUpdate gamespy 10.0.0.3:23003 5", "serverListAuxUpdate gamespy 10.0.0.2:23002 5",
                     "serverListAuxUpdate gamespy 10.0.0.1:23001 5"}));
    // The rows are gone and so is the name shown in the server details; the list is empty once the
    // servers have been asked.
    EXPECT_EQ(internetList().getNumberOfRows(), 0);
    EXPECT_EQ(info().getServerInfoName(), "");
    // The clear ended neither the ping check nor, without a filtering, does the apply.
    EXPECT_EQ(menu->getPingFilterMode(), 1);
    EXPECT_EQ(menu->getPingFilterValue(), 100);
    // The applied filter holds the key and the flag set above. The flag for servers without a
    // password appears here as openServersOnlyFilter.
    const vosk::qv::ClientSideFilter applied = menu->getFilter();
    EXPECT_EQ(applied.customGameFilter, "Elmor1");
    EXPECT_TRUE(applied.openServersOnlyFilter);
    EXPECT_FALSE(applied.dedicatedOnlyFilter);
    // Only the next filtering of empty fields ends it.
    menu->filter();
    EXPECT_EQ(menu->getPingFilterMode(), 0);
    EXPECT_EQ(menu->getPingFilterValue(), -1);

    // With a text the apply takes the texts and filters.
    internet().setUpdating(false);
    // Drops the calls of the filtering just before.
    takeStandInCalls();
    type("", "", "", "", "Gulf");
    menu->applyFilter();
    EXPECT_EQ(menu->getAppliedFilter().map, "Gulf");
    EXPECT_EQ(takeStandInCalls(),
              (Lines{"stopUpdate gamespy", "serverListInfoUpdate gamespy (mapname LIKE 'Gulf%') 1"}));
}

TEST_F(JoinPages, TheCustomGameFilterListAndTheFilterFile) {
    // Opening the internet list lists "all" first, active and shown, then the installed games by name.
    joinWith();
    internet().startInternetJoin();
    QvListBoxData& list = *menu->getCustomGameFilterList();
    // One row for "all" and one for each of the three installed games.
    ASSERT_EQ(list.getNumberOfRows(), 4);
    // The column comes first and the row second: (3, 0) is column 3 of row 0, and (3, 3) is the
    // same column in the last game's row.
    EXPECT_EQ(list.getCellData(3, 0), "FILTER_ALL");
    EXPECT_EQ(list.getWCellData(1, 0), u"FILTER_ALL");
    EXPECT_EQ(list.getCellData(3, 3), "DESERT_NAME");
    // Row 2 is Elmor1, the game with a picture of its own.
    EXPECT_EQ(list.getPictureXoffset(0, 2), -5.0f);
    EXPECT_EQ(list.getPictureYoffset(0, 2), 14.0f);
    EXPECT_EQ(list.getActiveRow(), 0);
    EXPECT_EQ(menu->getCustomGameField(), u"FILTER_ALL");
    EXPECT_TRUE(menu->getInternetJoin());
    EXPECT_NE(taken().find("STREAM_DEBUG: startInternetJoin"), std::string::npos);
    // Selecting a row shows it; only the apply takes its key.
    list.setFocusIndex(3);
    menu->selectCustomGameFilter();
    EXPECT_EQ(menu->getCustomGameField(), u"DESERT_NAME");
    // The key is still empty at this point, although the field already shows the new name.
    EXPECT_EQ(menu->getCustomGameFilter(), "");
    // The texts are left empty so that the apply takes over the key without starting a filtering.
    type("", "", "", "", "");
    menu->applyFilter();
    EXPECT_EQ(menu->getFilter().customGameFilter, "DESERT_NAME");

    // The file holds the page's texts, flags and key; the clear writes it emptied.
    menu->setServerFilter("Alpha");
    menu->setNonPasswordOnlyFilter(true);
    menu->saveFilter();
    // The flags are written as 0 or 1, and the last line carries the key taken by the apply above.
    EXPECT_EQ(fileText(filterFile()),
              "rem *** Saved Filters ***\ngame.setServerFilter \"Alpha\"\ngame.setPlayersFilter \"\"\n"
              "game.setPingFilter \"\"\ngame.setGameTypeFilter \"\"\ngame.setMapFilter \"\"\n"
              "game.setNonPasswordOnlyFilter 1\ngame.setDedicatedOnlyFilter 0\n"
              "game.setCustomGameFilter \"DESERT_NAME\"\n");
    EXPECT_TRUE(menu->clearFilter());
    EXPECT_EQ(fileText(filterFile()),
              "rem *** Saved Filters ***\ngame.setServerFilter \"\"\ngame.setPlayersFilter \"\"\n"
              "game.setPingFilter \"\"\ngame.setGameTypeFilter \"\"\ngame.setMapFilter \"\"\n"
              "game.setNonPasswordOnlyFilter 0\ngame.setDedicatedOnlyFilter 0\ngame.setCustomGameFilter \"\"\n");
    // Clearing also moves the list back to its first row and the field back to that row's text.
    EXPECT_EQ(list.getActiveRow(), 0);
    EXPECT_EQ(menu->getCustomGameField(), u"FILTER_ALL");
    // Reads the text back from the menu item itself, to show that the page was emptied along with
    // the file.
    std::string shown;
    menu->convertToString(item("Filter/ServerFilter"), shown);
    EXPECT_EQ(shown, "");
    // A key no row holds changes nothing.
    menu->setCustomGameFilter("Nothing");
    EXPECT_EQ(menu->getCustomGameFilter(), "");
    EXPECT_EQ(list.getActiveRow(), 0);
}

// ---- Joining from the lists ----

TEST_F(JoinPages, AListedServerIsJoinedInThisProcessOrByARestart) {
    korrin_test::MenuGame running;
    running.setReconnectPassword("abcd");
    // A restart is needed if a game is running, or if the server's mod is installed and cannot be
    // joined from the current one. Case is ignored when mods are compared, so "korrin" matches
    // "KORRIN". A base game server can be joined from the expansion, but not the other way round,
    // and a mod that is not installed causes no restart.
    const struct {
        const char* what;
        bool gameRuns;
        const char* serverMod;
        const char* currentMod;
        bool lan;
        const char* port;
        const char* reconnect;
        std::string restart;  // empty: joined in this process
        std::string address;
    } cases[] = {
        {"the running mod in another case", false, "korrin", "KORRIN", false, "14567", "", "", "10.0.0.1:14567"},
        {"the base game under its expansion", false, "korrin", "ELMOR1", false, "14567", "", "", "10.0.0.1:14567"},
        {"the expansion under the base game", false, "Elmor1", "korrin", false, "14567", "",
         "restart +joinServer 10.0.0.1:14567 +isInternet 1 [Elmor1]", ""},
        {"a mod that is not installed", false, "Other", "KORRIN", false, "14567", "", "", "10.0.0.1:14567"},
        {"no port", false, "KORRIN", "KORRIN", false, "", "", "", "10.0.0.1:"},
        {"a game runs", true, "KORRIN", "KORRIN", false, "14567", "abcd",
         "restart +joinServer 10.0.0.1:14567 +isInternet 1 +reconnectPassword abcd [KORRIN]", ""},
        {"a game without a reconnect password", true, "KORRIN", "KORRIN", false, "14567", "",
         "restart +joinServer 10.0.0.1:14567 +isInternet 1 +reconnectPassword  [KORRIN]", ""},
        {"a LAN server while a game runs", true, "Elmor1", "KORRIN", true, "14567", "abcd",
         "restart +joinServer 10.0.0.1:14567 +isInternet 0 +reconnectPassword abcd [Elmor1]", ""},
    };
    for (const auto& c : cases) {
        // The cases share one menu and one start-up, so all that a join changes is set back before
        // each of them.
        host.calls.clear();
        host.currentGame.id = c.currentMod;
        host.dedicated = true;
        running.setReconnectPassword(c.reconnect);
        vosk::qv::game = c.gameRuns ? &running : nullptr;
        menu->setStartingGame(-1);
        // Neither 0 nor the default matters here: 2 lets the test see whether the join resets the
        // count, which only a join in this process does.
        menu->setPasswordAttempts(2);
        menu->setSkipNextJoin(false);
        Server server;
        server.hostport = c.port;
        server.gameName = c.serverMod;
        // Both pages share the same lobby. The second argument of outputRow decides which list
        // gets the row.
        if (c.lan) {
            lan().getServerList()->clearAll();
            outputRow(theLobby(), true, server);
            lan().getServerList()->setFocusIndex(0);
            lan().joinLanGame();
        } else {
            internetList().clearAll();
            outputRow(theLobby(), false, server);
            // A join acts on the selected row, so the row has to be selected before the request.
            internetList().setFocusIndex(0);
            internet().joinInternetGame();
        }
        if (c.restart.empty()) {
            EXPECT_EQ(menu->getJoinAddress(), c.address) << c.what;
            EXPECT_EQ(menu->getPasswordAttempts(), 0) << c.what;
            // The join start is the only call, with the player's name from the current options and
            // an empty password.
            EXPECT_EQ(host.calls, (Lines{"startJoinGame " + c.address + " " +
                                         pg::GeneralOptions::current().convertPlayerName() + " 0 []"}))
                << c.what;
            EXPECT_TRUE(host.dedicated) << c.what;
        } else {
            EXPECT_EQ(host.calls, Lines{c.restart}) << c.what;
            EXPECT_FALSE(host.dedicated) << c.what << ": a restart to join clears the dedicated flag";
            // A restart leaves the password attempts as they were.
            EXPECT_EQ(menu->getPasswordAttempts(), 2) << c.what;
        }
        // Both ways of joining end in the same starting state.
        EXPECT_EQ(menu->getStartingGame(), 2) << c.what;
    }
}

TEST_F(JoinPages, AReportedAddressThatCouldSetOtherOptionsIsNotRestartedWith) {
    korrin_test::MenuGame running;
    // A running game forces the restart path, the one that puts the address into an option text.
    vosk::qv::game = &running;
    // The options are separated by spaces and begin with a plus, so "14567 +config x" would add an
    // option of its own. The last two pairs are port numbers just outside the valid range of 1 to
    // 65535.
    for (const auto& [address, port] :
         {std::pair{"10.0.0.1", "14567 +config x"}, std::pair{"10.0.0.1 +game x", "14567"}, std::pair{"10.0.0.1", "0"},
          std::pair{"10.0.0.1", "65536"}}) {
        menu->setStartingGame(-1);
        Server server;
        server.hostip = address;
        server.hostport = port;
        internetList().clearAll();
        outputRow(theLobby(), false, server);
        internetList().setFocusIndex(0);
        internet().joinInternetGame();
        // Neither a restart nor a join start was made, so a refused address does not fall back to
        // the other way of joining.
        EXPECT_TRUE(host.calls.empty()) << address << ":" << port;
        EXPECT_EQ(menu->getErrorText(), u"ERROR_DISCONNECT_FROM_SERVER");
        EXPECT_EQ(menu->getStartingGame(), -1);
    }
    // Still raised after four refusals, since only a restart that really happens clears it.
    EXPECT_TRUE(host.dedicated);
}

TEST_F(JoinPages, TheSkipFlagAndTheConfirmationsComeFirst) {
    outputRow(theLobby(), false, Server{});
    internetList().setFocusIndex(0);
    // After a filtering the first request only lowers the flag.
    menu->setSkipNextJoin(true);
    // The flag uses up this request: the row is selected and valid, yet no call reaches the
    // start-up.
    internet().joinInternetGame();
    EXPECT_FALSE(menu->getSkipNextJoin());
    EXPECT_TRUE(host.calls.empty());
    // While a game is being started an idle confirmation asks; nothing else happens.
    korrin_test::MenuGame running;
    vosk::qv::game = &running;
    // 0 stands for a game being started, in contrast to the idle -1 used elsewhere. It is what
    // brings the confirmation into play.
    menu->setStartingGame(0);
    internet().joinInternetGame();
    // The confirmation moves from 0 to 1 and the request ends there.
    EXPECT_EQ(internet().getShowJoinDisconnectConfirm(), 1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(menu->getStartingGame(), 0);
    // Asked (1) the join goes on and stays 1; confirmed (2) it goes on and is idle again.
    for (const auto& [given, left] : {std::pair{1, 1}, std::pair{2, 0}}) {
        host.calls.clear();
        // The previous round's join changed the starting state, so it has to be put back for the
        // confirmation to count again.
        menu->setStartingGame(0);
        internet().setShowJoinDisconnectConfirm(given);
        internet().joinInternetGame();
        EXPECT_EQ(internet().getShowJoinDisconnectConfirm(), left);
        // Exactly one call, so the join went through once whether it was merely asked or
        // confirmed.
        EXPECT_EQ(host.calls.size(), 1u) << given;
    }
    // The LAN page has no skip flag.
    vosk::qv::game = nullptr;
    menu->setStartingGame(-1);
    // Raised on purpose: the LAN join below goes ahead in spite of it and leaves it raised.
    menu->setSkipNextJoin(true);
    outputRow(theLobby(), true, Server{});
    lan().getServerList()->setFocusIndex(0);
    host.calls.clear();
    lan().joinLanGame();
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(menu->getSkipNextJoin());
    // No selected row: nothing after the confirmation.
    host.calls.clear();
    // Without rows there is no selection, so the request has no address to join.
    internetList().clearAll();
    menu->setSkipNextJoin(false);
    menu->setStartingGame(-1);
    internet().joinInternetGame();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(JoinPages, ATypedAddressIsJoined) {
    // 300 characters typed: the first 255 are the address.
    const std::string typed(300, 'h');
    item("Join/AddServer/IP1")->set(system(), typed.c_str());
    // The port is kept apart from the typed text and joined to it afterwards, which is why the
    // full address is longer than 255 characters.
    internet().setPort(14570);
    internet().joinAddServer();
    // The cut applies to the typed part only; the port behind it is not lost.
    EXPECT_EQ(internet().getIp(), typed.substr(0, 255));
    EXPECT_EQ(menu->getJoinAddress(), typed.substr(0, 255) + ":14570");
    EXPECT_NE(taken().find("\nSTREAM_DEBUG: Joining: " + typed.substr(0, 255)), std::string::npos);

    // While a game runs: a restart that keeps the mod and carries no reconnect password.
    korrin_test::MenuGame running;
    // Set although it must not appear: the expected restart below has no reconnectPassword option,
    // unlike a join from the list.
    running.setReconnectPassword("abcd");
    vosk::qv::game = &running;
    host.calls.clear();
    menu->setStartingGame(-1);
    item("Join/AddServer/IP1")->set(system(), "192.168.0.9");
    internet().joinAddServer();
    // The empty brackets are the mod id, which is empty for a typed address because no server has
    // reported one.
    EXPECT_EQ(host.calls, (Lines{"restart +joinServer 192.168.0.9:14570 +isInternet 1 []"}));
    EXPECT_FALSE(host.dedicated);
    // An address that would carry another option is refused.
    host.calls.clear();
    menu->setStartingGame(-1);
    // No space is needed for a refusal; a plus sign within the address is enough.
    item("Join/AddServer/IP1")->set(system(), "a+b");
    internet().joinAddServer();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(menu->getErrorText(), u"ERROR_DISCONNECT_FROM_SERVER");

    // Nothing typed: the confirmation back to idle and the main menu after 2 seconds.
    item("Join/AddServer/IP1")->set(system(), "");
    internet().setShowJoinAddDisconnectConfirm(1);
    // Set to zero so that the 2 seconds found below can only come from this request.
    menu->setMainMenuDelay(0.0f);
    internet().joinAddServer();
    EXPECT_EQ(internet().getShowJoinAddDisconnectConfirm(), 0);
    EXPECT_EQ(menu->getMainMenuDelay(), 2.0f);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(JoinPages, TheInProcessJoinShowsTheLoadingScreenAndConnects) {
    korrin_test::MenuGame running;
    pg::LevelManager catalogue;
    catalogue.mLevels.push_back(new pg::Level("GULF_OF_OMAN", "Gulf_of_Oman", "Korrin/Levels/", "gulf.tga"));
    // Without a current level the loading texts stay as they were.
    menu->setLoadingLevelKey("before");
    // The start-up still answers false here, so the join stops after preparing the loading screen
    // and does not connect.
    internet().restartInternetJoin("10.0.0.1:14567");
    EXPECT_EQ(menu->getLoadingLevelKey(), "before");
    EXPECT_FALSE(menu->getShowDefaultLoadingPicture());
    // The address, the transition and the menu state are set even without a level; only the
    // loading texts depend on one.
    EXPECT_EQ(menu->getJoinAddress(), "10.0.0.1:14567");
    EXPECT_EQ(menu->getTransitionEffect(), 2);
    EXPECT_EQ(menu->getMenuMode(), 3);
    EXPECT_EQ(menu->getLoadState(), 1);

    // With a current level the loading screen takes its key from that level, so "before" is
    // replaced in the cases below.
    catalogue.mCurrentLevel = catalogue.mLevels.front();
    // Connecting takes both a join start that succeeded and a running game; the last two cases
    // lack one of them each. A connection type is passed on only for certain line speeds: 2 on an
    // internet join gives 3, and 1 on a LAN join gives 5, while 0 and 5 on the internet pass on
    // nothing.
    const struct {
        bool lan;
        int lineSpeed;
        bool started, gameRuns;
        Lines after;  // after the join start
    } cases[] = {
        {false, 2, true, true, {"connection 3"}}, {false, 0, true, true, {}},  {false, 5, true, true, {}},
        {true, 1, true, true, {"connection 5"}},  {false, 4, false, true, {}}, {false, 4, true, false, {}},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        host.joinStarts = c.started;
        // Raised before each case, so finding it lowered shows that this case connected.
        host.noGame = true;
        vosk::qv::game = c.gameRuns ? &running : nullptr;
        pg::GeneralOptions::current().setConnection(c.lineSpeed);
        // Set to match the kind of join in this case; the check after the join shows that it was
        // left alone.
        menu->setInternetJoin(!c.lan);
        taken();
        if (c.lan)
            lan().restartLanJoin("10.0.0.2:14567");
        else
            internet().restartInternetJoin("10.0.0.2:14567");
        const bool connected = c.started && c.gameRuns;
        // Has to stop the test when it fails, because the next line steps past the first call and
        // needs at least one to be there.
        ASSERT_FALSE(host.calls.empty());
        // The first call is the join start, so the comparison begins with the one after it.
        EXPECT_EQ(Lines(host.calls.begin() + 1, host.calls.end()), c.after) << c.lineSpeed;
        EXPECT_EQ(host.noGame, !connected) << c.lineSpeed;
        EXPECT_EQ(menu->getInternetJoin(), !c.lan);
        EXPECT_EQ(menu->getStartingGame(), 2);
        EXPECT_EQ(menu->getLoadingLevelKey(), "GULF_OF_OMAN");
        EXPECT_TRUE(menu->getShowDefaultLoadingPicture());
        // The text is the key followed by a space and the address being joined.
        EXPECT_EQ(menu->getLevelNameText(), u"BRIEFING_CONNECT 10.0.0.2:14567");
        EXPECT_EQ(menu->getEscapeToCancel(), u"LOADING_PRESS_ESCAPE_TO_CANCEL");
        // Taken once and kept, because taking the output also empties it and three checks need the
        // same lines.
        const std::string lines = taken();
        // Comparing with the flag tests both directions: the message must be there for a LAN join
        // and must be missing for an internet join.
        EXPECT_EQ(lines.find("Joining LAN game!") != std::string::npos, c.lan);
        EXPECT_EQ(
            lines.find(std::string("continueLanJoin - startJoinGame: ") + (c.started ? "1" : "0")) != std::string::npos,
            c.lan);
        // The info menu is activated only by a join that connected, not by one that merely showed
        // the loading screen.
        EXPECT_EQ(lines.find("activateInfoMenu: 2") != std::string::npos, connected);
    }
}

}  // namespace

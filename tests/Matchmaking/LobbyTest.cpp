// The lobby's hosting and the game's query callbacks, in the process: the menu hosts through its
// lobby, which loads the recording stand-in under the plug-ins' names from a program folder of the
// test's own, and the callbacks fill the lists from a hosted game the test sets up.
#include "LobbyFixture.h"

namespace {

using namespace lobby_test;

// Follows one host through its whole life: loading, LAN start, a frame, the switch to internet,
// stopping and destruction. The steps build on each other, since each comparison covers what was
// logged and called after the one before.
TEST_F(Lobby, HostingLoadsTheThreeServicesStoppedAndStartsLanOrInternet) {
    installBoth();
    game.settings.gamespyPort = 27000;  // the others keep their defaults
    EXPECT_EQ(multiplayerLobby, menu->getLobby());
    EXPECT_EQ(menu->getLobby()->getMenu(), menu.get());
    const float* colour = menu->getLobby()->getListTextColour();
    // Copied into vectors so that the four components are compared by value; comparing the
    // pointers would say nothing about the colour.
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.6796f, 0.7109f, 0.5195f, 1.0f}));
    menu->update();  // neither hosting nor joining: nothing to pump
    EXPECT_EQ(host(), nullptr);

    menu->startHost("10.0.0.5", 14567, false);
    // Quellar.so is added twice because it serves both gamespy and lan; Ostrel.so serves ase.
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: Adding backend service: " + plugin("Quellar.so") +
                           "\nSTREAM_DEBUG: Adding backend service: " + plugin("Quellar.so") +
                           "\nSTREAM_DEBUG: Adding backend service: " + plugin("Ostrel.so") +
                           "\nSTREAM_DEBUG: Starting lan dll");
    // Two services share Quellar.so, but the library reports loading once, as a second dlopen of
    // an open file returns the same library. Ostrel.so is a separate copy and so reports a load of
    // its own.
    EXPECT_EQ(takeStandInCalls(), (Lines{"load Recorder", "create gamespy 10.0.0.5:27000 engine tessiq",
                                         "create lan 10.0.0.5:22000 engine tessiq", "load Recorder",
                                         "create ase 10.0.0.5:23001 engine tessiq", "start lan game port 14567"}));
    Lines order;
    // New containers go to the front, so the chain runs in reverse order of creation; the frame
    // updates and the final releases below follow this same order.
    for (const ServiceContainer* c = host()->getFirstContainer(); c != nullptr; c = c->getNext())
        order.push_back(c->getName());
    EXPECT_EQ(order, (Lines{"ase", "lan", "gamespy"}));
    EXPECT_EQ(host()->getGameName(), "tessiq");

    // Every frame pumps every service; the started one asks for its lists.
    menu->update();
    const Lines frame = takeStandInCalls();
    // Fatal because the lines below index into the list. Entry 0 is ase, 1 is lan, 2 to 5 are the
    // requests of the started lan service, and 6 is gamespy.
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame[0], "update ase");
    EXPECT_EQ(frame[1], "update lan");
    EXPECT_EQ(frame[2], "basic lan \\gamever\\v1.31\\gamename\\tessiq");
    EXPECT_EQ(frame[6], "update gamespy");

    // A second start loads nothing again; the internet flag starts the two others and stops LAN.
    menu->startHost("10.0.0.5", 14567, true);
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: Starting gamespy dll");
    // The two internet services are started before LAN is stopped, and no load or create call
    // appears because the containers of the first start are kept.
    EXPECT_EQ(takeStandInCalls(), (Lines{"start gamespy game port 14567", "start ase game port 14567", "stop lan"}));

    menu->stopHost();
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: StopHost");
    // LAN was already stopped by the switch, so it gets no second stop; only running services are
    // told.
    EXPECT_EQ(takeStandInCalls(), (Lines{"stop gamespy", "stop ase"}));
    // Destroying the menu logs another StopHost, but nothing is running any more and no stop call
    // follows. A library is unloaded with the last service that uses it: Ostrel.so right after
    // ase, Quellar.so only after both lan and gamespy.
    menu.reset();
    EXPECT_EQ(taken(), "\nSTREAM_DEBUG: StopHost");
    EXPECT_EQ(takeStandInCalls(),
              (Lines{"release ase", "unload Recorder", "release lan", "release gamespy", "unload Recorder"}));
    // The global is cleared along with the menu, so it does not keep pointing at a destroyed
    // lobby.
    EXPECT_EQ(multiplayerLobby, nullptr);
}

// One plug-in that fails to load must not keep the host from starting the rest, so the ase service
// is simply absent from the calls at the end.
TEST_F(Lobby, AMissingPlugInIsNamedAndTheOthersServe) {
    install("Quellar.so");
    menu->startHost("0.0.0.0", 14567, true);
    const std::string text = taken();
    const std::string missing = plugin("Ostrel.so");
    // The output is searched in two pieces because the system's own words for the failed dlopen
    // stand between them and differ from one system to another.
    EXPECT_NE(text.find("\nSTREAM_DEBUG: Adding backend service: " + missing + "\nSTREAM_WARNING: dlopen(\"" + missing +
                        "\") failed!"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nFORMAT_ERROR: Failed to load " + missing + "\nSTREAM_DEBUG: Starting gamespy dll"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Failed to load " + plugin("Quellar.so")), std::string::npos) << text;
    // "ase" is not there to start.
    EXPECT_EQ(takeStandInCalls(), (Lines{"load Recorder", "create gamespy 0.0.0.0:23000 engine tessiq",
                                         "create lan 0.0.0.0:22000 engine tessiq", "start gamespy game port 14567"}));
}

// Both plug-ins are installed in every case, so an empty call record means the folder was refused,
// not that the files were absent. A refusal costs the services but not the hosting itself.
TEST_F(Lobby, PlugInsAreLoadedOnlyFromAProgramFolderOutsideTheGameFolder) {
    struct Case {
        const char* what;
        bool knownFolder;
        bool runInProgramFolder;  // the game folder is the program's folder
        mode_t mode;              // of the plug-in folder
        // Only the start is given, as the wording after it is not checked. The second case needs
        // program, which SetUp has already filled when the table is built.
        std::string error;        // the start of the error line
    };
    const Case cases[] = {
        {"unknown program folder", false, false, 0755, "\nFORMAT_ERROR: The program's own folder is unknown"},
        {"the game folder itself", true, true, 0755,
         "\nFORMAT_ERROR: The plug-in folder " + plugin("") + " lies inside the game folder " + program + ","},
        {"writable by everyone", true, false, 0777, "\nFORMAT_ERROR: Every user may write into the plug-in folder"},
    };
    installBoth();
    // Given a null buffer, getcwd allocates one with malloc, so it is copied into a string and
    // then released with free.
    char* cwd = getcwd(nullptr, 0);
    const std::string workingFolder = cwd;
    std::free(cwd);
    for (const Case& c : cases) {
        // A host that has started once does not load again, so each case needs a new menu. The old
        // one is destroyed first, and its StopHost line is thrown away below; otherwise the error
        // would not be the first text found.
        menu.reset();
        menu = std::make_unique<QvMenu>();
        taken();
        takeStandInCalls();
        game.programFolder = c.knownFolder ? program : std::string();
        // plugin("") is the plug-in folder itself. chmod sets the mode exactly, whereas a mode
        // given at creation would be narrowed by the umask and 0777 might never come about.
        chmod(plugin("").c_str(), c.mode);
        if (c.runInProgramFolder) {
            ASSERT_EQ(chdir(program.c_str()), 0);
        }
        menu->startHost("0.0.0.0", 14567, false);
        // Restored straight after the start and before the checks, so a fatal check cannot leave
        // the process standing in a folder that TearDown removes.
        ASSERT_EQ(chdir(workingFolder.c_str()), 0);
        const std::string text = taken();
        // rfind with position 0 can match only at the very start, so this tests that the refusal
        // is the first thing logged.
        EXPECT_EQ(text.rfind(c.error, 0), 0u) << c.what << ": " << text;
        // The line is logged although no service was loaded, so it tells that a LAN start was
        // attempted and not that a service runs; the container count settles that.
        EXPECT_NE(text.find("\nSTREAM_DEBUG: Starting lan dll"), std::string::npos) << c.what;
        EXPECT_EQ(text.find("Adding backend service"), std::string::npos) << c.what;
        ASSERT_NE(host(), nullptr) << c.what;
        EXPECT_EQ(host()->getContainerCount(), 0) << c.what;
        EXPECT_EQ(takeStandInCalls(), Lines{}) << c.what;
    }
    chmod(plugin("").c_str(), 0755);
}

TEST_F(Lobby, WithoutAGameTheCallbacksLeaveEveryList) {
    HostMatchmaking* front = hostWithoutServices();
    // A marker pair in each list: it survives if the callback returns early and vanishes if the
    // callback clears the list.
    for (DataStorage* list : {front->getBasicData(), front->getInfoData(), front->getPlayersData(),
                              front->getTeamsData(), front->getRulesData()})
        list->addData("kept", "1");
    auto fillAll = [this] {
        for (auto callback : {qvBasicCallback, qvInfoCallback, qvPlayersCallback, qvTeamsCallback, qvRulesCallback})
            callback(lobby(), nullptr);
    };
    // The game itself is still on, so basic, players and teams are filled in this pass. The basic
    // list is not compared until the game is off as well.
    game.server = false;  // info and rules need the game server too
    fillAll();
    EXPECT_EQ(pairs(front->getInfoData()), Lines{"kept=1"});
    EXPECT_EQ(pairs(front->getRulesData()), Lines{"kept=1"});
    // The marker is still there because the teams fill sets its two pairs without clearing first;
    // the players fill does clear, so that list ends up empty.
    EXPECT_EQ(pairs(front->getTeamsData()), (Lines{"teamname_1=allied", "teamname_0=axis", "kept=1"}));
    EXPECT_EQ(pairs(front->getPlayersData()), Lines{});  // no players
    game.game = false;
    // Only these three were changed by the first pass; info and rules still hold nothing but their
    // marker.
    for (DataStorage* list : {front->getBasicData(), front->getPlayersData(), front->getTeamsData()}) {
        list->clear();
        list->addData("kept", "1");
    }
    fillAll();
    for (DataStorage* list : {front->getBasicData(), front->getPlayersData(), front->getTeamsData()})
        EXPECT_EQ(pairs(list), Lines{"kept=1"});
    // The last step up: with no hosted game object at all, the callbacks have to test the pointer
    // before they ask it anything.
    hostedGame = nullptr;
    fillAll();
    EXPECT_EQ(pairs(front->getBasicData()), Lines{"kept=1"});
}

TEST_F(Lobby, TheInfoListTellsTheGamesValues) {
    HostMatchmaking* front = hostWithoutServices();
    // Humans and bots are mixed so that a count of all entries would give 5; the list below must
    // say numplayers=3.
    game.players = {human("Ann", 1), bot("B1"), human("Bob", 2), bot("B2"), human("Cid", 1)};
    qvInfoCallback(lobby(), nullptr);
    EXPECT_EQ(pairs(front->getInfoData()),
              (Lines{"mapId=", "gameId=KORRIN", "version=v1.31", "status=2", "dedicated=2", "password=0",
                     "gamemode=openplaying", "maxplayers=16", "numplayers=3", "gametype=conquest",
                     "mapname=Gulf of Oman", "hostport=14567", "hostname=Korrin_Sample_Server"}));

    struct Case {
        // The idle values sit on both sides of each step: 27 gives status 1, 26 and 19 give 2, 18
        // and 11 give 3, 10 and 0 give 4. Play modes 0 and 7 have no name and give an empty game
        // type.
        int humans, status, idle, playMode;
        const char* password;
        const char* gamemode;
        const char* statusText;
        const char* gametype;
    };
    // Status 1 is closed when the humans fill the 16 slots and open at 15. Status 2 gives "end"
    // even with 16 humans, so fullness matters only while playing; the unknown status 9 gives an
    // empty mode.
    const Case cases[] = {
        {16, 1, 27, 1, "x", "closedplaying", "1", "ctf"},
        {15, 1, 26, 3, "", "openplaying", "2", "tdm"},
        {16, 2, 19, 4, "", "end", "2", "coop"},
        {0, 3, 18, 2, "", "pre", "3", "conquest"},
        {1, 4, 11, 0, "", "pause", "3", ""},
        {1, 9, 10, 7, "", "", "4", ""},
        {1, 1, 0, 2, "", "openplaying", "4", "conquest"},
    };
    for (const Case& c : cases) {
        game.players.assign(static_cast<size_t>(c.humans), human("P", 1));
        // The extra bot makes 16 entries in the 15-human case, which still has to read
        // "openplaying": bots take no slot in this reckoning.
        game.players.push_back(bot("B"));
        game.status = c.status;
        game.idleTime = c.idle;
        game.playMode = c.playMode;
        game.password = c.password;
        qvInfoCallback(lobby(), nullptr);
        const DataStorage* info = front->getInfoData();
        // The list is not cleared between the cases, so a steady 13 shows that a refill replaces
        // values and does not add a second set.
        EXPECT_EQ(info->getCount(), 13);
        EXPECT_EQ(info->getStringData("numplayers"), std::to_string(c.humans));
        EXPECT_EQ(info->getStringData("gamemode"), c.gamemode) << c.humans << " " << c.status;
        EXPECT_EQ(info->getStringData("status"), c.statusText) << c.idle;
        EXPECT_EQ(info->getStringData("gametype"), c.gametype) << c.playMode;
        // The list tells whether a password is set, never its text; an empty one is recognised by
        // its first character being the terminator.
        EXPECT_EQ(info->getStringData("password"), *c.password ? "1" : "0");
    }
}

TEST_F(Lobby, ThePlayersListHoldsTheHumansOfTheLatestFill) {
    HostMatchmaking* front = hostWithoutServices();
    game.players = {human("Ann", 1), bot("B1"), human("Bob", 2), bot("B2"), human("Cid", 1)};
    qvPlayersCallback(lobby(), nullptr);
    const Lines first = pairs(front->getPlayersData());
    // Three humans with six pairs each. Numbers are given to humans alone: Bob is the third entry
    // but gets number 1, and Cid, the fifth, gets number 2.
    ASSERT_EQ(first.size(), 18u);
    EXPECT_EQ(first.front(), "team_2=1");
    EXPECT_EQ(first.back(), "playername_0=Ann");
    EXPECT_TRUE(has(first, "playername_1=Bob"));
    EXPECT_TRUE(has(first, "ping_1=40"));
    EXPECT_TRUE(has(first, "score_2=5"));
    EXPECT_FALSE(has(first, "playername_3=B2"));

    // Bob leaves: Cid moves up and nothing of the third number stays; the order is a first fill's.
    game.players = {human("Ann", 1), bot("B1"), bot("B2"), human("Cid", 1)};
    qvPlayersCallback(lobby(), nullptr);
    const Lines second = pairs(front->getPlayersData());
    // Two humans with six pairs each. Had the old pairs stayed, number 2 would still name Cid and
    // he would be listed twice.
    EXPECT_EQ(second.size(), 12u);
    EXPECT_TRUE(has(second, "playername_1=Cid"));
    EXPECT_FALSE(has(second, "playername_2=Cid"));
    EXPECT_EQ(second.front(), "team_1=1");
    EXPECT_EQ(second.back(), "playername_0=Ann");

    // Filled twice to show that the pairs are replaced under the same key and index; adding them
    // again would give four lines.
    qvTeamsCallback(lobby(), nullptr);
    qvTeamsCallback(lobby(), nullptr);
    EXPECT_EQ(pairs(front->getTeamsData()), (Lines{"teamname_1=allied", "teamname_0=axis"}));
}

TEST_F(Lobby, TheRulesListFollowsTheModeAndCutsTowardZero) {
    HostMatchmaking* front = hostWithoutServices();
    // The fractions become whole percentages with the rest cut off: 0.25 gives 25%, 0.999 gives
    // 99% and not 100%. In the same way a spawn delay of 4.9 reads 4s.
    game.settings.serverKickBack = 0.25f;
    game.settings.serverKickBackOnSplash = 0.999f;
    game.spawnDelay = 4.9f;
    game.settings.serverGamePlayMode = 2;
    qvRulesCallback(lobby(), nullptr);
    EXPECT_EQ(pairs(front->getRulesData()), (Lines{"CPU=2400",
                                                   "Vehicle Friendly Fire On Splash=100%",
                                                   "Soldier Friendly Fire On Splash=100%",
                                                   "Kickback On Splash=99%",
                                                   "Kickback=25%",
                                                   "Name Tag Distance Scope=300",
                                                   "Name Tag Distance=50",
                                                   "Auto Balance Teams=off",
                                                   "Free Camera=off",
                                                   "Bandwidth Choke Limit=0",
                                                   "Axis Team Ratio=1",
                                                   "Allied Team Ratio=1",
                                                   "External View=on",
                                                   "Allow Nose Cam=yes",
                                                   "Ticket Ratio=100%",
                                                   "Game Start Delay=20s",
                                                   "Vehicle Friendly Fire=100%",
                                                   "Soldier Friendly Fire=100%",
                                                   "Spawn Delay=4s",
                                                   "Spawn Wave Time=20s",
                                                   "Number Of Rounds=5",
                                                   "Dedicated=linux",
                                                   "password=0",
                                                   "Time Limit=unlimited",
                                                   "Game Id=KORRIN",
                                                   "Version=v1.31"}));
    // One fill asks for the processor speed a single time; the count is read here, before the
    // cases below call again.
    EXPECT_EQ(game.mhzCalls, 1);

    struct Case {
        int mode, gameTime, rounds;
        // 25 keys are common to all modes. Modes 1 and 3 add the score limit and mode 2 the ticket
        // ratio, giving 26; mode 4 adds the ticket ratio and the two bot keys, giving 28.
        size_t keys;
        bool scoreLimit, ticketRatio, coop;
        const char* timeLimit;
        const char* roundsText;
    };
    // Zero means different things in the two columns: a game time of 0 reads "unlimited", but 0
    // rounds reads "0" and it takes -1 to be unlimited.
    const Case cases[] = {
        {1, 0, -1, 26, true, false, false, "unlimited", "unlimited"},
        {3, 30, 0, 26, true, false, false, "30", "0"},
        {4, 0, 5, 28, false, true, true, "unlimited", "5"},
        {0, 0, 5, 25, false, false, false, "unlimited", "5"},
        {2, 0, 5, 26, false, true, false, "unlimited", "5"},  // back from co-operative play
    };
    for (const Case& c : cases) {
        game.settings.serverGamePlayMode = c.mode;
        game.settings.serverGameTime = c.gameTime;
        game.settings.serverNumberOfRounds = c.rounds;
        game.settings.serverDedicated = false;
        game.password = "secret";
        qvRulesCallback(lobby(), nullptr);
        const Lines rules = pairs(front->getRulesData());
        // The cases run on one list, so the exact size also catches keys left from the mode
        // before: mode 0 after mode 4 must drop from 28 to 25.
        EXPECT_EQ(rules.size(), c.keys) << c.mode;
        EXPECT_EQ(has(rules, "Score Limit=unlimited"), c.scoreLimit) << c.mode;
        EXPECT_EQ(has(rules, "Ticket Ratio=100%"), c.ticketRatio) << c.mode;
        EXPECT_EQ(has(rules, "Bot Skill=75%"), c.coop) << c.mode;
        EXPECT_EQ(has(rules, "CPU Given to AI=20%"), c.coop) << c.mode;
        EXPECT_TRUE(has(rules, std::string("Time Limit=") + c.timeLimit)) << c.mode;
        EXPECT_TRUE(has(rules, std::string("Number Of Rounds=") + c.roundsText)) << c.mode;
        EXPECT_TRUE(has(rules, "Dedicated=no"));
        EXPECT_TRUE(has(rules, "password=1"));
        // Version is the first pair added and so the last one walked; finding it there after a
        // refill shows that the order has stayed that of a first fill.
        EXPECT_EQ(rules.back(), "Version=v1.31");
    }
}

}  // namespace

// The game layer's commands of what players are told: the debug lines and message lists (placing,
// pushing out and timing out their lines, none placed on a dedicated server), notice texts and countdowns, the
// ignore and buddy lists, "say all" and the chat box (the fixture: GameLayerCommandsFixture.h).
#include <gtest/gtest.h>

#include "GameLayerCommandsFixture.h"

namespace {

// The texts of the message rows that hold one, as "row:text", in row order.
std::string messageRows(const vosk::qv::QvMenu& menu) {
    vosk::qv::QvMenu& m = const_cast<vosk::qv::QvMenu&>(menu);
    std::string rows;
    for (int r = 0; r < m.getChatMessages()->getNumberOfRows(); ++r)
        if (!m.getChatMessages()->getWCellData(1, r).empty())
            rows += std::to_string(r) + ":" +
                    vosk::qv::QvMenu::wideStringToString(m.getChatMessages()->getWCellData(1, r)) + " ";
    return rows;
}

}  // namespace

TEST(GameLayerCommands, DebugLinesReachTheirMessageLists) {
    MenuWorld world;
    world.setup.mDedicated = false;
    vosk::qv::QvMenu& menu = world.menu();
    for (const char* line :
         {"debug.debugOutputMessage Chat 1", "debug.debugOutputMessage Info 2", "debug.debugOutputMessage Radio 3",
          "debug.debugOutputMessage Kill 4", "debug.debugOutputMessage None 0", "debug.debugOutputMessage None 5",
          "debug.debugOutputMessage None -1"})
        EXPECT_EQ(typeLine(line).answer, "") << line;
    EXPECT_EQ(messageRows(menu), "0:Kill 4:Info 7:Chat 8:Radio ");

    world.setup.mDedicated = true;
    typeLine("debug.outputServerMessage Welcome");
    EXPECT_FALSE(menu.getServerMessageShown());
    EXPECT_EQ(menu.getServerMessage(), "");
    world.setup.mDedicated = false;
    typeLine("debug.outputServerMessage Welcome");
    EXPECT_TRUE(menu.getServerMessageShown());
    EXPECT_EQ(menu.getServerMessage(), "Welcome");
    // Its time-out writes it to the console, also when it is empty.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(menu.timeOutServerMessage());
    EXPECT_TRUE(menu.timeOutServerMessage());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nWelcome\n\n\n");
    EXPECT_FALSE(menu.getServerMessageShown());
}

// The message lists as lines come, go and time out, with the program not running as a dedicated
// server: each step's console record and warnings, the rows that hold a line afterwards, and the
// lists' start rows and row Y values.
TEST(GameLayerCommands, MessageListsPlacePushOutAndTimeOutTheirLines) {
    using vosk::qv::QvMenu;
    MenuWorld world;
    world.setup.mDedicated = false;
    korrin_test::PlayerRecord ann(0);
    ann.setName("Ann");
    world.players.players = {&ann};
    QvMenu& menu = world.menu();
    menu.setTicketFlags("axis_flag", "allied_flag");
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string printed;
        const char* rows;
        std::vector<int> startRows;  // kill, game info, chat
        std::vector<int> rowY;
    };
    const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12\n";
    const auto kill = [&](const char16_t* text) { menu.outputKillMessage(text, 1); };
    const Step steps[] = {
        {"default layout", [] {}, "", "", {0, 4, 7}, {17, 73, 115}},
        {"three kill lines", [&] { kill(u"K1"), kill(u"K2"), kill(u"K3"); }, "", "0:K1 1:K2 2:K3 ", {0, 4, 7}, {}},
        {"a fourth kill line pushes the oldest out", [&] { kill(u"K4"); }, "K1\n", "0:K2 1:K3 2:K4 ", {}, {}},
        {"game info and chat below",
         [&] {
             menu.outputGameInfoMessage(u"G1", 2);
             menu.outputChatMessage(u"C1", nullptr, 2);
             menu.outputRadioMessage(u"R1", 0);
         },
         "",
         "0:K2 1:K3 2:K4 4:G1 7:C1 8:R1 ",
         {},
         {}},
        {"team 3 is type 5: a warning, and the line counts empty",
         [&] { menu.outputChatMessage(u"C2", nullptr, 3); },
         "STREAM_WARNING: ERROR: Trying to output unknown messagetype: 5\n",
         "0:K2 1:K3 2:K4 4:G1 7:C1 8:R1 ",
         {},
         {}},
        {"an ignored sender's line is dropped",
         [&] {
             menu.addToIgnoreList(0);
             menu.outputChatMessage(u"Ignored", &ann, 1);
             menu.outputChatMessage(u"C3", nullptr, 1);
         },
         "",
         "0:K2 1:K3 2:K4 4:G1 7:C1 8:R1 10:C3 ",
         {},
         {}},
        {"6/3/3 is taken: the lines go to the console in row order",
         [&] { menu.setChatHistory(6, 3, 3); },
         "K2\nK3\nK4\nG1\nC1\nR1\nC3\n",
         "",
         {0, 4, 8},
         {17, 73, 129}},
        {"6/3/4 is refused", [&] { menu.setChatHistory(6, 3, 4); }, tooHigh, "", {0, 4, 8}, {}},
        {"kill size 5 moves the lists below",
         [&] { menu.setChatHistory(4, 2, 3), menu.setKillMessageSize(5); },
         "",
         "",
         {0, 6, 9},
         {17, 101, 143}},
        {"10 s without a new line times the oldest out",
         [&] { kill(u"T1"), kill(u"T2"), menu.updateMessages(6.0f), menu.updateMessages(4.0f); },
         "",
         "0:T1 1:T2 ",
         {},
         {}},
        {"and one more each further 10 s",
         [&] { menu.updateMessages(0.5f), menu.updateMessages(10.5f); },
         "T1\nT2\n",
         "",
         {},
         {}},
        {"the old style puts every line into rows 0 on",
         [&] {
             menu.setOldChatListStyle(true);
             kill(u"K5");
             menu.outputGameInfoMessage(u"G5", 0);
             menu.outputChatMessage(u"C5", nullptr, 1);
         },
         "Switching to old chatlist style!\n",
         "0:K5 1:G5 2:C5 ",
         {},
         {}},
    };
    for (const Step& step : steps) {
        testing::internal::CaptureStdout();
        step.act();
        vosk::zarn::Debug::flushPending();
        std::string printed = printedLines(testing::internal::GetCapturedStdout() + channels.str());
        channels.str("");
        EXPECT_EQ(printed, step.printed) << step.what;
        EXPECT_EQ(messageRows(menu), step.rows) << step.what;
        const QvMenu::MessageArea lists[] = {QvMenu::MAKill, QvMenu::MAGameInfo, QvMenu::MAChat};
        for (size_t i = 0; i < step.startRows.size(); ++i) EXPECT_EQ(menu.getStartRow(lists[i]), step.startRows[i]);
        for (size_t i = 0; i < step.rowY.size(); ++i) EXPECT_EQ(menu.getRowY(lists[i]), step.rowY[i]) << step.what;
    }
    vosk::zarn::setChannelStream(nullptr);
    EXPECT_EQ(menu.getLineCount(QvMenu::MAKill), 3);
    EXPECT_EQ(menu.getRowHeight(QvMenu::MAKill), 42);
    // The look of a line: an Axis chat line's picture and its colour.
    const vosk::mosk::QvListBoxData& rows = *menu.getChatMessages();
    const vosk::mosk::QvListBoxData::CellData* picture = cellOf(rows, 0, 2);
    const vosk::mosk::QvListBoxData::CellData* text = cellOf(rows, 1, 2);
    ASSERT_TRUE(picture != nullptr && text != nullptr);
    EXPECT_TRUE(picture->isPicture);
    EXPECT_EQ(picture->picture, vosk::mosk::QvListBoxData::getPictureHandle(menu.getMenuSystem(), "axis_flag"));
    EXPECT_EQ(std::vector<float>(
                  {picture->pictureWidth, picture->pictureHeight, picture->pictureXOffset, picture->pictureYOffset}),
              std::vector<float>({16, 16, 0, 11}));
    EXPECT_EQ(colourOf(rows, 1, 2), (CellColour{0.644531f, 0.101563f, 0.101563f, 1}));
    EXPECT_FALSE(cellOf(rows, 0, 1)->isPicture);
    EXPECT_EQ(colourOf(rows, 1, 1), (CellColour{0.332031f, 0.402344f, 0.0f, 1}));
    EXPECT_EQ(rows.getNumberOfCols(), 2);
    vosk::mosk::QvListBoxData& columns = *menu.getChatMessages();
    columns.setActiveCol(1);
    EXPECT_EQ(columns.getMaxStringWidth(), 600);
    EXPECT_EQ(rows.getNrOfCahcheLines(), 8);
}

// A dedicated server places no line, whatever the output, and sets the HUD up once.
TEST(GameLayerCommands, ADedicatedServerPlacesNoLineButSetsTheHudUpOnce) {
    vosk::qv::Setup setup;
    ASSERT_TRUE(setup.mDedicated);
    korrin_test::RecordingMenu menu;
    menu.outputKillMessage(u"K", 1);
    menu.outputGameInfoMessage(u"G", 2);
    menu.outputChatMessage(u"C", nullptr, 1);
    menu.outputRadioMessage(u"R", 2);
    menu.debugOutputMessage("D", 1);
    EXPECT_EQ(messageRows(menu), "");
    for (auto list : {vosk::qv::QvMenu::MAChat, vosk::qv::QvMenu::MAGameInfo, vosk::qv::QvMenu::MAKill})
        EXPECT_EQ(menu.getLineCount(list), 0);
    EXPECT_EQ(menu.hudSetUps, 1);
    EXPECT_TRUE(menu.getHudInitialised());
}

// The one-line texts and the countdowns as the client pages read them. A clear of an empty text
// changes nothing; the server message and the local kill message wait for a program that is no
// dedicated server, the pause text for a pause asked for with its message; a camera timer that
// reaches 0 leaves the scout view.
TEST(GameLayerCommands, NoticeTextsAndCountdowns) {
    using vosk::qv::QvMenu;
    MenuWorld world;
    QvMenu& menu = world.menu();
    RecordingServerGame server;
    vosk::qv::game = &server;
    const auto notice = [&](QvMenu::Notice n) {
        const QvMenu::NoticeText& t = menu.getNotice(n);
        return std::string(t.shown ? "shown:" : "hidden:") + QvMenu::wideStringToString(t.text);
    };
    const auto serverText = [&] {
        return std::string(menu.getServerMessageShown() ? "shown:" : "hidden:") + menu.getServerMessage();
    };
    const auto killText = [&] {
        return std::string(menu.getLocalKillMessageShown() ? "shown:" : "hidden:") +
               QvMenu::wideStringToString(menu.getLocalKillMessage());
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<std::string()> read;
        const char* shows;
    };
    const Step steps[] = {
        {"status", [&] { menu.outputStatusMessage(u"Loading"); }, [&] { return notice(QvMenu::NStatus); },
         "shown:Loading"},
        {"status cleared", [&] { menu.clearStatusMessage(); }, [&] { return notice(QvMenu::NStatus); }, "hidden:"},
        {"disconnect", [&] { menu.outputDisconnectMessage(u"Lost"); }, [&] { return notice(QvMenu::NDisconnect); },
         "shown:Lost"},
        {"an empty disconnect text is not cleared: it stays shown",
         [&] { menu.outputDisconnectMessage(u""), menu.clearDisconnectMessage(); },
         [&] { return notice(QvMenu::NDisconnect); }, "shown:"},
        {"pause without its message", [&] { world.setup.mPauseValue = false, menu.outputPauseMessage(); },
         [&] { return notice(QvMenu::NPause); }, "hidden:"},
        {"pause with its message", [&] { world.setup.mPauseValue = true, menu.outputPauseMessage(); },
         [&] { return notice(QvMenu::NPause); }, "shown:GAME_PAUSE"},
        {"dedicated: no server message", [&] { menu.outputServerMessage("Hi"); }, serverText, "hidden:"},
        {"dedicated: no kill message", [&] { menu.outputLocalKillMessage(u"You killed"); }, killText, "hidden:"},
        {"server message", [&] { world.setup.mDedicated = false, menu.outputServerMessage("Hi"); }, serverText,
         "shown:Hi"},
        {"kill message", [&] { menu.outputLocalKillMessage(u"You killed"); }, killText, "shown:You killed"},
        {"dedicated again: the kill message stays",
         [&] { world.setup.mDedicated = true, menu.clearLocalKillMessage(); }, killText, "shown:You killed"},
        {"kill message cleared", [&] { world.setup.mDedicated = false, menu.clearLocalKillMessage(); }, killText,
         "hidden:"},
        {"timer", [&] { menu.setTimer(u"Round", 30), menu.updateTimer(29); },
         [&] {
             return std::to_string(menu.getCountdown(QvMenu::CTimer).value) + ":" +
                    QvMenu::wideStringToString(menu.getCountdown(QvMenu::CTimer).text);
         },
         "29:Round"},
        {"outside", [&] { menu.setOutsideText(u"Back", 10), menu.updateOutsideTime(9); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::COutside).value); }, "9"},
        {"camera at 5 only stores it", [&] { menu.setCameraTimer(u"Cam", 6), menu.updateCameraTimer(5); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::CCamera).value) + server.log; }, "5"},
        {"camera at 0 leaves the scout view", [&] { menu.updateCameraTimer(0); },
         [&] { return std::to_string(menu.getCountdown(QvMenu::CCamera).value) + server.log; },
         "0toggleScoutCamera(4294967295)"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(step.read(), step.shows) << step.what;
    }
    // The pause toggle of the set-up shows the text with the pause and clears it after.
    menu.clearPauseMessage();
    server.setGameStatus(vosk::qv::GSPlaying);
    world.setup.toggleGamePause(true);
    world.setup.toggleGamePause(true);
    EXPECT_EQ(notice(QvMenu::NPause), "shown:GAME_PAUSE");
    world.setup.toggleGamePause(false);
    world.setup.toggleGamePause(false);
    EXPECT_EQ(notice(QvMenu::NPause), "hidden:");
    vosk::qv::game = nullptr;
}

// The ignore list (newest first) and the buddy list (in the order added) follow the players: a bot, an unknown id,
// a repeat, a player who leaves and a new player with the same id.
TEST(GameLayerCommands, IgnoreAndBuddyListsFollowThePlayers) {
    MenuWorld world;
    korrin_test::PlayerRecord ann(0), bot(3), cid(5), dan(0);
    ann.setName("Ann");
    bot.setName("Bot");
    bot.setIsAIPlayer(true);
    cid.setName("Cid");
    dan.setName("Dan");
    world.players.players = {&ann, &bot, &cid};
    struct Step {
        const char* line;
        std::string printed;
        std::string answer;
    };
    const Step before[] = {
        {"chat.addToIgnoreList 77", "Error: Could not locate player: 77\n", ""},
        {"chat.addToIgnoreList 0", "", ""},
        {"chat.addToIgnoreList 0", "Error: Player is already ignored!\n", ""},
        {"chat.addToIgnoreList 3", "", ""},
        {"chat.ignoreList", "", "id: 3 name: Bot\nid: 0 name: Ann\n"},
        {"chat.removeFromIgnoreList 3", "", ""},
        {"chat.removeFromIgnoreList 9", "", ""},
        {"game.addPlayerToBuddyList 3", "", ""},
        {"game.addPlayerToBuddyList 77", "", ""},
        {"game.addPlayerToBuddyList 0", "Adding Ann (0) to buddylist\n", ""},
        {"game.addPlayerToBuddyList 0", "", ""},
        {"game.addPlayerToBuddyList 5", "Adding Cid (5) to buddylist\n", ""},
        {"game.buddyList", "", "id: 0 name: Ann\nid: 5 name: Cid\n"},
    };
    const auto run = [](const auto& steps) {
        for (const Step& step : steps) {
            const Typed t = typeLine(step.line);
            EXPECT_EQ(t.printed, step.printed) << step.line;
            EXPECT_EQ(t.answer, step.answer) << step.line;
        }
    };
    run(before);
    EXPECT_TRUE(world.menu().isInIgnoreList(0));
    EXPECT_TRUE(world.menu().getMapNode()->isInBuddyList(0));

    // Ann leaves: both lists drop her when they are listed; Dan then gets her id.
    world.players.players = {&bot, &cid};
    EXPECT_EQ(typeLine("chat.ignoreList").answer, "");
    EXPECT_EQ(typeLine("game.buddyList").answer, "id: 5 name: Cid\n");
    EXPECT_FALSE(world.menu().isInIgnoreList(0));
    EXPECT_FALSE(world.menu().getMapNode()->isInBuddyList(0));
    world.players.players = {&bot, &cid, &dan};
    const Step after[] = {
        {"chat.addToIgnoreList 0", "", ""},
        {"chat.ignoreList", "", "id: 0 name: Dan\n"},
        {"game.addPlayerToBuddyList 0", "Adding Dan (0) to buddylist\n", ""},
        {"game.removePlayerFromBuddyList 5", "", ""},
        {"game.removePlayerFromBuddyList 5", "", ""},
        {"game.buddyList", "", "id: 0 name: Dan\n"},
    };
    run(after);
}

// Game.sayAll: the game server says the line as an ordinary chat line in the server's name, or
// the local human player's; a game client says it and shows it in the own chat list unless the
// own id is ignored. Nothing while the loading text shows, nothing for an empty text.
TEST(GameLayerCommands, SayAllGoesThroughTheRunningGame) {
    MenuWorld world;
    korrin_test::PlayerRecord ann(4);
    ann.setName("Ann");
    world.players.players = {&ann};
    vosk::qv::QvMenu& menu = world.menu();
    {
        RecordingServerGame server;
        vosk::qv::game = &server;
        EXPECT_EQ(typeLine("game.sayAll \"Hello all\"").answer, "");
        EXPECT_EQ(menu.getChatLine(), "Hello");
        menu.sayAll("");
        menu.setShowLoadingText(true);
        typeLine("game.sayAll Later");
        menu.setShowLoadingText(false);
        world.players.localHuman = &ann;
        typeLine("game.sayAll Mine");
        EXPECT_EQ(server.log, "say(-1,Hello,0,0)say(4,Mine,0,0)");
        vosk::qv::game = nullptr;
    }
    {
        // The echo is a line of the chat list (a client is no dedicated server).
        world.setup.mDedicated = false;
        RecordingClientGame client;
        vosk::qv::game = &client;
        typeLine("game.sayAll hi");
        menu.addToIgnoreList(4);
        typeLine("game.sayAll quiet");
        EXPECT_EQ(client.log, "sayAll(hi)sayAll(quiet)");
        EXPECT_EQ(messageRows(menu), "7:Ann: hi ");
        vosk::qv::game = nullptr;
    }
}

// Saying the chat box's text to everybody or to the own team on a game client (the game client's
// call and the echo line with its type) and on a game server (the game server's call only).
TEST(GameLayerCommands, ChatSaysTheChatBoxTextAndEchoesTheOwnLine) {
    using vosk::qv::QvMenu;
    MenuWorld world;
    world.setup.mDedicated = false;
    korrin_test::PlayerRecord bob(4);
    bob.setName("Bob");
    world.players.players = {&bob};
    QvMenu& menu = world.menu();
    const std::string longText(300, 'x');
    struct Case {
        const char* what;
        bool client;
        int localTeam;  // -1: no local player
        bool ownIdIgnored;
        bool team;  // sayTeam, else sayAll
        std::string box;
        std::string sent;
        std::string echo;  // the chat list's line, "" for none
        QvMenu::MessageKind type;
    };
    const Case cases[] = {
        {"say to all on a client", true, 1, false, false, "hi", "sayAll(hi)", "Bob: hi", QvMenu::MKAxisChat},
        {"say to the team on a client", true, 2, false, true, "go", "sayTeam(go)", "Bob [TEAM_CHAT_ALLIES]: go",
         QvMenu::MKAlliedChat},
        {"an Axis team line", true, 1, false, true, "up", "sayTeam(up)", "Bob [TEAM_CHAT_AXIS]: up",
         QvMenu::MKAxisChat},
        {"a player of no side", true, 0, false, true, "hm", "sayTeam(hm)", "Bob: hm", QvMenu::MKNormalChat},
        {"the own id ignored: said, not echoed", true, 2, true, false, "quiet", "sayAll(quiet)", "",
         QvMenu::MKNormalChat},
        {"the first 255 characters", true, 2, false, false, longText, "sayAll(" + longText.substr(0, 255) + ")",
         "Bob: " + longText.substr(0, 255), QvMenu::MKAlliedChat},
        {"an empty box says nothing", true, 2, false, false, "", "", "", QvMenu::MKNormalChat},
        {"the server says to all for itself", false, -1, false, false, "hello", "say(-1,hello,0,0)", "",
         QvMenu::MKNormalChat},
        {"a server without a local player says nothing to a team", false, -1, false, true, "hello", "", "",
         QvMenu::MKNormalChat},
        {"a server's local player to his team", false, 2, false, true, "go", "say(4,go,1,0)", "", QvMenu::MKNormalChat},
    };
    for (const Case& c : cases) {
        RecordingClientGame client;
        RecordingServerGame server;
        vosk::qv::game = c.client ? static_cast<vosk::qv::IGame*>(&client) : &server;
        world.players.localHuman = c.localTeam >= 0 ? &bob : nullptr;
        bob.setTeam(c.localTeam < 0 ? 0 : c.localTeam);
        menu.removeFromIgnoreList(4);
        if (c.ownIdIgnored) menu.addToIgnoreList(4);
        menu.clearMessages();
        menu.setChatBox(c.box);
        EXPECT_TRUE(c.team ? menu.sayTeam() : menu.sayAll()) << c.what;
        EXPECT_EQ(c.client ? client.log : server.log, c.sent) << c.what;
        EXPECT_EQ(messageRows(menu), c.echo.empty() ? "" : "7:" + c.echo + " ") << c.what;
        if (!c.echo.empty()) {
            const vosk::zarn::Vec3& colour = menu.getMessageColor(c.type);
            EXPECT_EQ(colourOf(*menu.getChatMessages(), 1, 7), (CellColour{colour.x, colour.y, colour.z, 1})) << c.what;
        }
        vosk::qv::game = nullptr;
    }

    // The boxes: opening one locks its field and closes the other, the set-up's chat-active flag
    // follows; keys go to the say-all field while it is open, else to the say-team field, and a
    // field takes them only while locked. The fields are those a menu file binds to the edit data.
    vosk::mosk::System& system = *menu.getMenuSystem();
    vosk::mosk::StringData allText, teamText;
    vosk::mosk::QvEditNode all, team;
    all.m_line.text = &allText;
    team.m_line.text = &teamText;
    menu.getSayAllData().bind(&all);
    menu.getSayTeamData().bind(&team);
    const auto texts = [&] {
        char one[16], other[16];
        allText.stringCopy(system, one, sizeof one);
        teamText.stringCopy(system, other, sizeof other);
        return std::string(one) + "|" + other;
    };
    const auto typed = [&](unsigned char c) {
        menu.handleChatKeyInput(c);
        vosk::mosk::Mode mode;
        vosk::mosk::Rectangle rectangle(0, 0, 200, 20);
        for (vosk::mosk::QvEditNode* field : {&all, &team}) field->onUpdate(system, mode, rectangle, 0.1f);
        return texts();
    };
    EXPECT_EQ(typed('a'), "|");  // the say-team field is not locked yet
    menu.enableSayAllChatBox();
    EXPECT_TRUE(world.setup.mChatActive);
    EXPECT_TRUE(all.hasFocus());
    EXPECT_EQ(typed('b'), "b|");
    menu.enableSayTeamChatBox();
    EXPECT_FALSE(menu.isSayAllBoxOpen());
    EXPECT_EQ(typed('c'), "b|c");
    menu.setChatBox("typed");
    EXPECT_TRUE(menu.disableChatBox());
    EXPECT_FALSE(world.setup.mChatActive || menu.isSayAllBoxOpen() || menu.isSayTeamBoxOpen());
    EXPECT_EQ(menu.getChatBox(), "");
    EXPECT_EQ(texts(), "|");
    EXPECT_FALSE(all.hasFocus() || team.hasFocus());
    EXPECT_EQ(system.focusLockCount(), 0);  // locking touches no count
    menu.setShowLoadingText(true);
    menu.enableSayTeamChatBox();
    EXPECT_FALSE(menu.isSayTeamBoxOpen());
    menu.setShowLoadingText(false);
}

// The game layer's commands: every descriptor in registration order against the golden list
// written from the command lists (object, method, type, access, counts, return and argument type
// names, value kinds, dynamic flag), the activity of each command before and with a game, and what
// a user of the running program sees of them: the commands active on the server, in order, and
// the access masks at level 1 (the fixture: GameLayerCommandsFixture.h).
#include <gtest/gtest.h>

#include "GameLayerCommandsFixture.h"

TEST(GameLayerCommands, EveryDescriptorInRegistrationOrderMatchesTheGoldenList) {
    const std::vector<GoldenCommand>& golden = goldenCommands();
    ASSERT_FALSE(golden.empty()) << "golden list not found";
    const vosk::qv::BindingList& all = vosk::qv::gameLayerCommands();
    size_t i = 0;
    for (vosk::zarn::ConsoleObject* binding : all) {
        ASSERT_LT(i, golden.size()) << "more commands than the list, from " << descriptorOf(binding);
        EXPECT_EQ(descriptorOf(binding), golden[i].descriptor) << "line " << i;
        ++i;
    }
    EXPECT_EQ(i, golden.size()) << "fewer commands than the list";

    // The registry receives all of them, in this order.
    vosk::qv::registerGameLayerCommands();
    auto next = all.begin();
    for (vosk::zarn::ConsoleObject* registered : vosk::zarn::mainConsoleObjects.getConsoleObjects())
        if (next != all.end() && registered == *next) ++next;
    EXPECT_TRUE(next == all.end()) << "not registered in order: " << descriptorOf(*next);
}

TEST(GameLayerCommands, ActiveOnlyWhileTheirObjectExists) {
    ASSERT_EQ(vosk::qv::setup, nullptr);
    ASSERT_EQ(vosk::qv::game, nullptr);
    ASSERT_EQ(vosk::zarn::io::networkManager, nullptr);
    ASSERT_EQ(vosk::zarn::rend::renderView, nullptr);
    ASSERT_EQ(vosk::zarn::world::playerManager, nullptr);
    const std::vector<GoldenCommand>& golden = goldenCommands();
    const vosk::qv::BindingList& all = vosk::qv::gameLayerCommands();
    ASSERT_EQ(all.size(), golden.size());

    // With Setup and its menu, the commands of Setup, the menu and its map node answer; the
    // settings of the menu that this program does not keep stay inactive.
    {
        MenuWorld world;
        vosk::zarn::world::playerManager = nullptr;
        size_t i = 0;
        for (vosk::zarn::ConsoleObject* binding : all) {
            const GoldenCommand& c = golden[i++];
            const bool expected = c.activity == "always" || c.activity == "setup" || c.activity == "menu" ||
                                  c.activity == "mapnode" || c.activity == "chatlist";
            EXPECT_EQ(binding->isActive(), expected) << c.object << "." << c.method << " (" << c.activity << ")";
        }
        // The menu goes with the engine.
        world.setup.mMenu.reset();
        for (const char* method : {"chatInfo", "buddyList"})
            EXPECT_FALSE(commandOf(method[0] == 'c' ? "chat" : "game", method, 0)->isActive()) << method;
    }

    // Before anything exists only the class-name commands answer; a game base adds the commands
    // of the game interface, while those of the server, client and networked game stay inactive.
    CommandsGame base;
    for (bool withGame : {false, true}) {
        vosk::qv::game = withGame ? &base : nullptr;
        size_t i = 0;
        for (vosk::zarn::ConsoleObject* binding : all) {
            const GoldenCommand& c = golden[i++];
            const bool expected = c.activity == "always" || (withGame && c.activity == "game");
            EXPECT_EQ(binding->isActive(), expected) << c.object << "." << c.method << " (" << c.activity << ")"
                                                     << (withGame ? " with a game" : " before a game");
        }
    }
    vosk::qv::game = nullptr;
}

TEST(GameLayerCommands, ArgumentsReachTheGameAndResultsComeBack) {
    // Each line's arguments as the console hands them over (a quoted text arrives whole), the
    // command's result text and what the game was handed.
    struct Case {
        bool client;
        const char* object;
        const char* method;
        int maxArgs;
        std::vector<std::string> args;
        const char* result;
        const char* handed;
    };
    const Case cases[] = {
        {false, "game", "startServer", 2, {}, "1", "startServer(,14567)"},
        {false, "game", "startServer", 2, {"10.0.0.1"}, "1", "startServer(10.0.0.1,14567)"},
        {false, "game", "startServer", 2, {"10.0.0.1", "2000"}, "1", "startServer(10.0.0.1,2000)"},
        {false, "game", "createAIPlayer", 4, {"Bot", "2", "KTAssault"}, "", "createAIPlayer(Bot,2,1,0/0/0)"},
        {false, "game", "createAIPlayer", 4, {"Bot", "1", "Medic", "1/2/3"}, "", "createAIPlayer(Bot,1,3,1/2/3)"},
        {false, "game", "spawnObjectAt", 3, {"Jeep Two", "1/2/3", "90/0/0"}, "1", "spawnObject(Jeep,1/2/3,90/0/0)"},
        {false, "game", "spawnObjectAt", 3, {"Nothing", "0/0/0", "0/0/0"}, "0", "spawnObject(Nothing,0/0/0,0/0/0)"},
        {false, "game", "timeLimit", 1, {"600.7"}, "", "setTimeLimit(600)"},
        // A limit outside 0 to 4294967295 reaches nothing (before, its low 32 bits did).
        {false, "admin", "scoreLimit", 1, {"4294967295"}, "", "setScoreLimit(4294967295)"},
        {false, "admin", "scoreLimit", 1, {"-1.5"}, "", ""},
        {false, "admin", "scoreLimit", 1, {"1e40"}, "", ""},
        {false, "admin", "scoreLimit", 1, {"-1e20"}, "", ""},
        {false, "game", "debugDamage", 1, {"2"}, "", "setDebugDamage(1)"},
        {false, "game", "debugDamage", 1, {"0"}, "", "setDebugDamage(0)"},
        {false, "game", "setTeamRatio", 2, {"3", "7"}, "", "setTeamRatio(3,7)"},
        {false, "game", "assultTeam", 1, {"300"}, "", "setAssultTeam(255)"},
        {false, "game", "disconnect", 0, {}, "", "disconnect(0)"},
        {false, "game", "suicide", 0, {}, "", "suicide(-1)"},
        {false, "admin", "changeMap", 1, {"Outpost"}, "", "changeMap$(Outpost)"},
        {false, "admin", "kickPlayer", 1, {"1"}, "", "kickPlayer(1)"},
        {false, "game", "getGameLevelPath", 0, {}, "levels/x/", ""},
        {true, "game", "connectToServer", 4, {"1.2.3.4"}, "3", "connectToServer(1.2.3.4,14567,,5)"},
        {true, "game", "connectToServer", 4, {"1.2.3.4", "99", "pw", "2.5"}, "3", "connectToServer(1.2.3.4,99,pw,2.5)"},
        {true, "admin", "execRemoteCommand", 1, {"game.listMaps now"}, "1", "execRemoteCommand(game.listMaps)"},
        {true, "game", "networkStatsGatheringEnabled", 1, {"0.5"}, "", "setStatsGatheringEnabled(1)"},
    };
    for (const Case& c : cases) {
        RecordingServerGame server;
        RecordingClientGame client;
        vosk::qv::game = c.client ? static_cast<vosk::qv::IGame*>(&client) : static_cast<vosk::qv::IGame*>(&server);
        vosk::zarn::ConsoleObject* command = commandOf(c.object, c.method, c.maxArgs);
        ASSERT_NE(command, nullptr) << c.object << "." << c.method;
        ASSERT_TRUE(command->isActive()) << c.object << "." << c.method;
        std::vector<std::string> args = c.args;
        const std::string result = command->execute(args.data(), static_cast<int>(args.size()));
        EXPECT_EQ(result, c.result) << c.object << "." << c.method << " " << c.args.size();
        EXPECT_EQ(c.client ? client.log : server.log, c.handed) << c.object << "." << c.method << " " << c.args.size();
        vosk::qv::game = nullptr;
    }
}

TEST(GameLayerCommands, PlayerCommandsActOnTheActivePlayer) {
    ActivePlayerOnly manager;
    vosk::zarn::world::playerManager = &manager;
    auto run = [](const char* method, std::vector<std::string> args) {
        vosk::zarn::ConsoleObject* command = commandOf("player", method, method == std::string("debugStats") ? 0 : 1);
        EXPECT_NE(command, nullptr) << method;
        if (command == nullptr || !command->isActive()) return std::string("<inactive>");
        return command->execute(args.data(), static_cast<int>(args.size()));
    };
    EXPECT_EQ(run("team", {}), "<inactive>") << "no active player";

    korrin_test::PlayerRecord record;
    manager.active = &record;
    // A team change clears the spawn group; the same team keeps it.
    const struct {
        const char* method;
        std::vector<std::string> args;
        const char* result;
    } steps[] = {
        {"team", {"1"}, ""},       {"spawnGroup", {"4"}, ""}, {"team", {"1"}, ""},  {"spawnGroup", {}, "4"},
        {"team", {"2"}, ""},       {"spawnGroup", {}, "0"},   {"team", {}, "2"},    {"kit", {"3"}, ""},
        {"kit", {}, "3"},          {"isAlive", {"1"}, ""},    {"isAlive", {}, "1"}, {"vehicleHp", {}, "-1"},
        {"vehicleHp", {"50"}, ""}, {"vehicleHp", {}, "-1"},
    };
    for (const auto& step : steps) EXPECT_EQ(run(step.method, step.args), step.result) << step.method;
    vosk::zarn::world::playerManager = nullptr;
}

// The message lists' sizes, style and radio switches as typed lines set them: each line's printed
// refusals or cleared rows, its answer, and where the chat list starts afterwards. Kill and
// game-info lines fill rows of their lists before some lines.
TEST(GameLayerCommands, ChatSettingsCheckTheirValuesAndClearTheRows) {
    MenuWorld world;
    world.setup.mDedicated = false;
    const std::string tooHigh = "Error: Value to high! Total number of lines may not be higher than: 12\n";
    const std::string oldStyle = "Error: You are using the old chat list style!\n";
    struct Step {
        const char* killLine;
        const char* infoLine;
        const char* line;
        std::string printed;
        std::string answer;
        int chatRow;  // the chat list's first row afterwards
    };
    const Step steps[] = {
        {nullptr, nullptr, "chat.chatInfo", "",
         "number of lines used: 9\nchat message history size: 4\ngameInfo message history size: 2\n"
         "kill message history size: 3\n",
         7},
        // An unchanged count prints nothing and keeps the rows; a change prints and clears them,
        // in row order: kill, game info, chat.
        {"K1", "G1", "chat.chatMessageSize 4", "", "", 7},
        {nullptr, nullptr, "chat.chatMessageSize 8", tooHigh, "", 7},
        {nullptr, nullptr, "chat.chatMessageSize 7", "K1\nG1\n", "", 7},
        {nullptr, nullptr, "chat.chatMessageSize", "", "7", 7},
        {nullptr, nullptr, "chat.chatMessageSize 0", "Error: Value must be at least 1!\n", "", 7},
        // Counts from a remote line may be any 32-bit value: the sums do not overflow.
        {nullptr, nullptr, "chat.gameInfoMessageSize 2147483647", tooHigh, "", 7},
        {nullptr, nullptr, "chat.killMessageSize -2147483648", "Error: Value must be at least 1!\n", "", 7},
        {nullptr, nullptr, "chat.setChatHistory 0 0 20", tooHigh, "", 7},
        {nullptr, nullptr, "chat.setChatHistory 0 1 1", "Error: Each value must be at least 1!\n", "", 7},
        {nullptr, nullptr, "chat.setChatHistory 2147483647 2147483647 2", tooHigh, "", 7},
        {nullptr, nullptr, "chat.setChatHistory -2147483648 -2147483648 5", "Error: Each value must be at least 1!\n",
         "", 7},
        {"K2", nullptr, "chat.setChatHistory 5 3 4", "K2\n", "", 9},
        {nullptr, nullptr, "chat.chatInfo", "",
         "number of lines used: 12\nchat message history size: 5\ngameInfo message history size: 3\n"
         "kill message history size: 4\n",
         9},
        // Old chat list lines: range first, then an unchanged value, then the style.
        {nullptr, nullptr, "chat.oldChatListHistory 13", tooHigh, "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory 0", "Error: Value has to be at least 1!\n", "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory 8", "", "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory 5",
         "Error: You are using the new chat list style! Please swicth first!\n", "", 9},
        {"K3", nullptr, "chat.oldChatListStyle 1", "Switching to old chatlist style!\nK3\n", "", 9},
        {nullptr, nullptr, "chat.oldChatListStyle 1", "", "", 9},
        {nullptr, nullptr, "chat.killMessageSize 2", oldStyle, "", 9},
        {nullptr, nullptr, "chat.setChatHistory 4 2 3", oldStyle, "", 9},
        // In the old style every message is a row of the one list.
        {"K4", "G4", "chat.oldChatListHistory 5", "K4\nG4\n", "", 9},
        {nullptr, nullptr, "chat.oldChatListHistory", "", "5", 9},
        {nullptr, nullptr, "chat.oldChatListStyle 0", "Switching to new chatlist style!\n", "", 9},
        {nullptr, nullptr, "chat.killMessageSize 2", "", "", 7},
        // The general options script's lines reach the settings through the "set" and "get" forms.
        {nullptr, nullptr, "chat.setKillMessageSize 3", "", "", 8},
        {nullptr, nullptr, "chat.getKillMessageSize", "", "3", 8},
        {nullptr, nullptr, "chat.setOldChatListStyle 0", "", "", 8},
        {nullptr, nullptr, "chat.setIgnoreRadioText 1", "", "", 8},
        {nullptr, nullptr, "chat.getIgnoreRadioAudioAndText", "", "ignore radio text: 1\nignore radio audio: 0\n", 8},
        {nullptr, nullptr, "chat.setIgnoreRadioAudioAndText 1", "", "", 8},
        {nullptr, nullptr, "chat.ignoreRadioAudio", "", "1", 8},
        {nullptr, nullptr, "chat.ignoreRadioText 0", "", "", 8},
        {nullptr, nullptr, "chat.getIgnoreRadioAudioAndText", "", "ignore radio text: 0\nignore radio audio: 1\n", 8},
    };
    for (const Step& step : steps) {
        if (step.killLine) world.menu().outputKillMessage(vosk::qv::QvMenu::stringToWideString(step.killLine), 1);
        if (step.infoLine) world.menu().outputGameInfoMessage(vosk::qv::QvMenu::stringToWideString(step.infoLine), 2);
        const Typed t = typeLine(step.line);
        EXPECT_EQ(t.printed, step.printed) << step.line;
        EXPECT_EQ(t.answer, step.answer) << step.line;
        EXPECT_EQ(world.menu().getStartRow(vosk::qv::QvMenu::MAChat), step.chatRow) << step.line;
    }
}

// The look of the chat list and the map as a client's scripts set it: blend factors by name (any
// case in, the table's spelling out, the empty text for a name outside it), the line colours with
// their starting values, the outline, the map node's blink and sonar values, the HUD times and the
// text offset the menu takes for its language.
TEST(GameLayerCommands, DisplaySettingsReadBackThroughTheirCommands) {
    MenuWorld world;
    struct Step {
        const char* line;
        const char* answer;
    };
    const Step steps[] = {
        {"game.chatSrcBlendFunc", "SRC_ALPHA"},
        {"game.chatDstBlendFunc", "ONE_MINUS_SRC_ALPHA"},
        {"game.chatSrcBlendFunc one", ""},
        {"game.chatSrcBlendFunc", "ONE"},
        {"game.chatSrcBlendFunc DST_ALPHA", ""},
        {"game.chatSrcBlendFunc", "DST_ALPHA"},
        {"game.chatSrcBlendFunc src_alpha_saturate", ""},
        {"game.chatSrcBlendFunc", "SRC_ALPHA_SATURATE"},
        {"game.chatDstBlendFunc add", ""},
        {"game.chatDstBlendFunc", ""},
        {"game.normalChatColor", "0.332031/0.402344/0"},
        {"game.axisChatColor", "0.644531/0.101563/0.101563"},
        {"game.alliedChatColor", "0/0.292969/0.59375"},
        {"game.axisRadioColor", "0/0/0"},
        {"game.axisRadioColor 1/0.5/0", ""},
        {"game.axisRadioColor", "1/0.5/0"},
        {"game.alliedRadioColor 0.25/0.5/1", ""},
        {"game.alliedRadioColor", "0.25/0.5/1"},
        {"game.normalChatColor", "0.332031/0.402344/0"},
        {"game.chatOutline", "1"},
        {"game.chatOutline 0", ""},
        {"game.chatOutline", "0"},
    };
    for (const Step& step : steps) {
        const Typed t = typeLine(step.line);
        EXPECT_EQ(t.answer, step.answer) << step.line;
        EXPECT_EQ(t.printed, "") << step.line;
    }
    // The names the table does not know, and the values outside it.
    EXPECT_EQ(vosk::qv::convertToBlendFunc(""), vosk::mosk::BF_NONE);
    EXPECT_EQ(vosk::qv::convertToBlendFunc("ONE "), vosk::mosk::BF_NONE);
    EXPECT_EQ(vosk::qv::convertToBlendFunc("zero"), vosk::mosk::BF_ZERO);
    for (int value : {0, 12, -1, 1 << 30}) EXPECT_EQ(vosk::qv::convertFromBlendFunc(value), "") << value;

    for (const char* line :
         {"game.setCameraBlink 0.5 1.5", "game.setPlayerBlink 0.25 0.75", "game.setSonarRotationSpeed 6.2831854",
          "game.setRadioTimeoutTime 8", "game.setRadioFlashTime 2", "game.setPlayerHitFlashTime 0.5",
          "game.setChineseYTextOffset 3", "game.setJapaneseYTextOffset -2", "game.setKoreanYTextOffset 4"})
        EXPECT_EQ(typeLine(line).answer, "") << line;
    vosk::qv::QvMenu& menu = world.menu();
    const vosk::qv::MenuMapNode& map = *menu.getMapNode();
    EXPECT_EQ(map.getCameraBlink(0), 0.5f);
    EXPECT_EQ(map.getCameraBlink(1), 1.5f);
    EXPECT_EQ(map.getPlayerBlink(0), 0.25f);
    EXPECT_EQ(map.getPlayerBlink(1), 0.75f);
    EXPECT_FLOAT_EQ(map.getSonarRotationSpeedByPi(), 2.0f);
    EXPECT_EQ(menu.getRadioTimeoutTime(), 8.0f);
    EXPECT_EQ(menu.getRadioFlashTime(), 2.0f);
    EXPECT_EQ(menu.getPlayerHitFlashTime(), 0.5f);
    // The offset is taken when the menu first initialises, for the host's language only.
    EXPECT_EQ(menu.getMessageYTextOffset(), 0.0f);
    struct LanguageHost : korrin_test::ServerHost {
        std::string language;
        std::string getLanguageStr() const override { return language; }
    } host;
    vosk::qv::IGameServerHost* const previousHost = vosk::qv::gameServerHost;
    vosk::qv::gameServerHost = &host;
    const std::pair<const char*, float> languages[] = {
        {"Japanese", -2.0f}, {"Korean", 4.0f}, {"Chinese", 3.0f}, {"English", 0.0f}, {"chinese", 0.0f}};
    for (const auto& [language, offset] : languages) {
        host.language = language;
        vosk::qv::QvMenu fresh;
        fresh.setChineseYTextOffset(3.0f);
        fresh.setJapaneseYTextOffset(-2.0f);
        fresh.setKoreanYTextOffset(4.0f);
        fresh.init();
        EXPECT_EQ(fresh.getMessageYTextOffset(), offset) << language;
        EXPECT_EQ(fresh.getSingleplayerMenu().getCampaignMenu()->getYTextOffset(), static_cast<int>(offset));
        auto* levels =
            static_cast<vosk::mosk::QvListBoxData*>(fresh.getMenuSystem()->findNamedObject("Host/Create/LevelsList"));
        EXPECT_EQ(levels->getYTextOffset(), offset);
        // A later init keeps the first language's offset.
        host.language = "Chinese";
        fresh.init();
        EXPECT_EQ(fresh.getMessageYTextOffset(), offset) << language;
    }
    vosk::qv::gameServerHost = previousHost;
}

// Debug.debugOutputMessage puts a line of type 0 into the list of its kind; other kinds add
// nothing. A dedicated server keeps no server message.

TEST(GameLayerCommands, AccessMasksAndActiveMethodsInTheRunningProgram) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    // The first frame sorts the culler of the level's static objects and reports it; the report is
    // printed with the next output. Lines are echoed until one comes out after the report, so that
    // the report lands before the answers below whether the first frame ran before a line or after.
    bool flushed = false;
    for (int i = 0; i < 100 && !flushed; ++i) {
        const std::string mark = "frame_report_flushed_" + std::to_string(i) + "\n";
        server.send("echo " + mark);
        ASSERT_TRUE(server.waitForOutput(mark)) << server.out();
        const std::string out = server.out();
        const size_t report = out.find("After  balanceTree weight:");
        flushed = report != std::string::npos && report < out.find(mark);
        if (!flushed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(flushed) << server.out();

    // Registration order: the game server's settings list serverScoreLimit before serverInternet;
    // the console's three full-access settings come before its end-user ones. The template base
    // module's free-camera switch and then the networkable module's "game" command follow the game
    // layer's and the menu module's 95, each active while its target (HUD, level catalogue, page
    // manager and its pages) exists: on the server all of them.
    const std::string menuCommands = korrin_test::menuCommandNameLines();
    EXPECT_EQ(ask(server, "Console.getActiveMethods game"),
              "\n" + lines(activeOnServer("game")) + menuCommands + "EnableFreeCamera\nglobalPredictionMode\n\n");
    // The other objects: other modules add commands under some of these names; of the game
    // layer's, exactly those on the server's objects are active, in order.
    for (const char* object : {"debug", "playerStats", "chat", "admin", "console", "sound", "player"})
        EXPECT_EQ(lines(gameLayerLines(ask(server, std::string("Console.getActiveMethods ") + object), object)),
                  lines(activeOnServer(object)))
            << object;

    // The sample's map list, and the bot names its tiny level gives each team: paired by position
    // while random names are off; a team without names gets one of the Player series.
    EXPECT_EQ(ask(server, "game.listMaps"), "\nMap:0 Tiny\nMap:1 Outpost\n\n");
    const std::string north = ask(server, "game.getRandomNameForTeam 1");
    EXPECT_TRUE(north == "\nAldo North\n" || north == "\nBruno Hill\n" || north == "\nCarl Ridge\n") << north;
    EXPECT_EQ(ask(server, "game.getRandomNameForTeam 3"), "\nPlayer\n");

    // The look of the chat list as the menu keeps it.
    const std::pair<const char*, const char*> looks[] = {
        {"game.axisChatColor", "0.644531/0.101563/0.101563"},
        {"game.alliedChatColor", "0/0.292969/0.59375"},
        {"game.normalChatColor", "0.332031/0.402344/0"},
        {"game.chatSrcBlendFunc", "SRC_ALPHA"},
        {"game.chatDstBlendFunc", "ONE_MINUS_SRC_ALPHA"},
        {"game.chatSrcBlendFunc one", ""},
        {"game.chatSrcBlendFunc", "ONE"},
        {"game.chatDstBlendFunc add", ""},
        {"game.chatDstBlendFunc", ""},
        {"game.chatOutline", "1"},
        {"game.chatOutline 0", ""},
        {"game.chatOutline", "0"},
        {"game.axisRadioColor 1/0.5/0", ""},
        {"game.axisRadioColor", "1/0.5/0"},
    };
    for (const auto& [line, answer] : looks) EXPECT_EQ(ask(server, line), "\n" + std::string(answer) + "\n") << line;
    // The sample's name-tag distance (50) limits Setup's 75 from the host start on; a new maximum
    // applies at once, and a larger distance stays within it.
    const auto nameTags = [&] {
        const size_t before = server.out().size();
        ask(server, "game.getNameTagDistance");
        size_t at = std::string::npos;
        for (int i = 0; i < 100 && (at = server.out().find("getNameTagDistance : ", before)) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string printed = server.out();
        return at == std::string::npos ? std::string() : printed.substr(at, printed.find('\n', at) - at);
    };
    EXPECT_EQ(nameTags(), "getNameTagDistance : 50 : 300");
    ask(server, "game.setMaxNameTagDistance 20 100");
    EXPECT_EQ(nameTags(), "getNameTagDistance : 20 : 100");
    ask(server, "game.setNameTagDistance 500 500");
    EXPECT_EQ(nameTags(), "getNameTagDistance : 20 : 100");
    // A dedicated server places no debug line, so a new line count has none to clear and print;
    // the aids of a game client answer nothing and change nothing on the server. The run's first
    // line output (this one, unless the game gave one before) sets the HUD up, once: the team
    // skins, team 2's first.
    const std::string skins =
        "\nSTREAM_DEBUG: getTeamSkin - returning: SouthUniform\nSTREAM_DEBUG: getTeamSkin - returning: NorthUniform";
    std::string first = ask(server, "debug.debugOutputMessage Hello 1");
    if (first.rfind(skins, 0) == 0) first.erase(0, skins.size());
    EXPECT_EQ(first, "\n\n");
    EXPECT_EQ(ask(server, "debug.debugOutputMessage x 2"), "\n\n");
    EXPECT_EQ(ask(server, "debug.debugOutputMessage x 2"), "\n\n");
    EXPECT_EQ(korrin_test::occurrences(server.out(), skins), 1) << server.out();
    EXPECT_EQ(korrin_test::occurrences(server.out(), "getTeamSkin - returning: "), 2) << server.out();
    // A chat setting saves the general options while the game runs: the save's debug lines only,
    // one save (the reload's chat lines inside it save nothing more).
    for (const char* line : {"chat.chatMessageSize 5", "chat.chatMessageSize 4"}) {
        const std::string answer = ask(server, line);
        EXPECT_EQ(answer.rfind("\nSTREAM_DEBUG: saveGeneralOptions\n", 0), 0u) << line << answer;
        EXPECT_EQ(korrin_test::occurrences(answer, "saveGeneralOptions"), 1) << line << answer;
        EXPECT_EQ(korrin_test::occurrences(answer, "\nSTREAM_"), korrin_test::occurrences(answer, "\nSTREAM_DEBUG: "))
            << line << answer;
    }
    for (const char* line : {"debug.outputServerMessage x", "game.debugShowFullSoldier 1", "game.debriefing 1",
                             "game.playGamePlaySoundDebug 2", "debug.speak 9 hi there"})
        EXPECT_EQ(ask(server, line), "\n\n") << line;
    // The menu's statistics record and filters take their lines on the server too.
    EXPECT_EQ(ask(server, "playerStats.setKills 5"), "\n\n");
    EXPECT_EQ(ask(server, "playerStats.setVehicleDestroyed Jeep 2"), "\n\n");
    EXPECT_EQ(ask(server, "playerStats.setVehicleDestroyed Jeep"),
              "\nToo few arguments, the min no of arguments is 2!\n");
    EXPECT_EQ(ask(server, "game.setServerFilter Alpha"), "\n\n");

    // As an end user: the two end-user (and access 4) settings answer, full-access ones do not.
    EXPECT_EQ(ask(server, "Console.access 1"), "\n\n");
    EXPECT_EQ(ask(server, "game.viewDistance"), "\n200\n");  // the level's
    EXPECT_EQ(ask(server, "game.viewDistance 2.5"), "\n\n");
    EXPECT_EQ(ask(server, "game.viewDistance"), "\n2.5\n");
    EXPECT_EQ(ask(server, "game.debugCallbackDisabled"), "\n0\n");
    EXPECT_EQ(ask(server, "console.debugOutputOnlyToFile"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "chat.chatInfo"),
              "\nnumber of lines used: 9\nchat message history size: 4\ngameInfo message history size: 2\n"
              "kill message history size: 3\n\n");
    EXPECT_EQ(ask(server, "game.buddyList"), "\n\n");
    EXPECT_EQ(ask(server, "game.sayAll x"), "\n\n");
    EXPECT_EQ(ask(server, "game.serverName"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "game.chatOutline"), "\nUnauthorised method!\n");
    EXPECT_EQ(ask(server, "debug.debugOutputMessage x 1"), "\n\n");
    EXPECT_EQ(ask(server, "playerStats.setKills 5"), "\nUnauthorised method!\n");
    server.send("quit\n");
    EXPECT_NE(server.waitForExit(), -1);
}

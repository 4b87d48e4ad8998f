// The AI module in the program: its settings commands on standard input, "AI.kill" and
// "AI.reset", dummy objects placed through the object commands, and the AI of a co-operative game
// with the bots that fill its free slots (the set-up: AIProgramSetUp.h).
#include <gtest/gtest.h>

#include "AIProgramSetUp.h"

namespace {

TEST(AIProgram, SettingsCommandsKillResetAndDummyObjects) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    const std::string getters =
        "echo <\naiSettings.getViewDistance\necho |\naiSettings.getStatsViewDistance\necho |\n"
        "aiSettings.getBotSkill\necho |\naiSettings.getSAIUpdateFrequency\necho |\n"
        "aiSettings.getInformationGridDimension\necho |\naiSettings.getNSides\necho >\n";
    const std::string fresh = "<600|512|0.75|35|32|0>";
    server.send(getters);
    EXPECT_TRUE(server.waitForOutput(fresh)) << server.out();
    server.send("aiSettings.setVehicle 0 Soldier\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Number of vehicles must be set first")) << server.out();
    server.send("aiSettings.setNVehiclesTypes 4\naiSettings.setVehicle 3 Soldier\naiSettings.setVehicle 1 Jeep\n");
    server.send("aiSettings.getVehicle 2\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Vehicle hasn't been set")) << server.out();
    server.send("aiSettings.setMaxNBots 300\naiSettings.setMaxNBots -1\naiSettings.setNBehaviours 256\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Number of bots must be 0 to 256", 2)) << server.out();
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: Number of behaviours must be 0 to 255")) << server.out();
    server.send("aiSettings.setViewDistance 250\naiSettings.setNSides 2\necho [\nAI.kill\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[AI shut down.]")) << server.out();
    server.send("echo [\nAI.reset\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[AI reseted.]")) << server.out();
    server.send(getters);
    EXPECT_TRUE(server.waitForOutput(fresh, 2)) << server.out();

    server.send("ObjectTemplate.create DummyObject d1\nObject.create d1\nObject.absolutePosition 10/20/30\n");
    server.send("echo {\nObject.absolutePosition\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{10/20/30}")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// The co-operative start runs the AI's scripts and the level's coop.con, which starts the AI; its
// main object's commands then work on standard input. The bots' skill is the settings' percentage.
TEST(AIProgram, TheCooperativeStartInitialisesTheAI) {
    ServerProcess game;
    playCooperatively(game.dir());
    korrin_test::replaceInFile(game.dir() / "mods/KORRIN/Settings/ServerSettings.con", "game.serverCoopAiSkill 75\n",
                               "game.serverCoopAiSkill 40\n");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    // The sample wires the Soldier's plan interpreter with entries that exist.
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully activated interpreter", 2)) << server.out();
    EXPECT_EQ(server.out().find("doesn't exist"), std::string::npos) << server.out();
    server.send("AI.init 0\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: AI already initialized")) << server.out();
    server.send("echo <\naiSettings.getBotSkill\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<0.4>")) << server.out();
    const std::string quotient = "echo <\nAI.aiSystemQuotient\necho >\n";
    server.send(quotient);
    EXPECT_TRUE(server.waitForOutput("<0.2>")) << server.out();
    server.send("AI.aiSystemQuotient 1.5\nAI.aiSystemQuotient -0.1\n" + quotient);
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: System quotient must be in [0,1]", 2)) << server.out();
    EXPECT_TRUE(server.waitForOutput("<0.2>", 2)) << server.out();
    server.send("AI.aiSystemQuotient 0\n" + quotient + "AI.aiSystemQuotient 1\n" + quotient);
    EXPECT_TRUE(server.waitForOutput("<1>")) << server.out();
    EXPECT_TRUE(contains(server.out(), "<0>")) << server.out();
    const std::string split = "echo (\nAI.getBotManagerQuotient\necho |\nAI.getSAIQuotient\necho )\n";
    server.send("AI.setAISystemComponentsQuotient 3 1\n" + split);
    EXPECT_TRUE(server.waitForOutput("(0.75|0.25)")) << server.out();
    // The sample's behaviour scripts named the two behaviours and gave the Soldier its own.
    server.send("echo [\naiSettings.getBehaviour 0\necho |\naiSettings.getBehaviour 1\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[Idle|MoveTo]")) << server.out();
    // The sample's strategy, with its condition the last one made.
    server.send(
        "echo [\naiStrategy.getActiveStrategyName\necho |\naiStrategy.aggression\necho |\n"
        "aiStrategy.getStrategicObjectsModifier ControlPoint\necho |\naiStrategy.getActiveConditionName\n"
        "echo ]\n");
    EXPECT_TRUE(server.waitForOutput("[TakeTheHill|0.75|2|OwnAreas]")) << server.out();
    for (const char* refusal : {"doesn't exist", "Illegal behaviour id", "must be set", "already exists"})
        EXPECT_FALSE(contains(server.out(), refusal)) << refusal << server.out();
    EXPECT_FALSE(contains(server.out(), " is not a valid ")) << server.out();
    EXPECT_FALSE(contains(server.out(), "urgency curve")) << server.out();
    server.send("AI.setAISystemComponentsQuotient 0 0\n" + split);
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Total cant be zero")) << server.out();
    EXPECT_TRUE(server.waitForOutput("(0.75|0.25)", 2)) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    const std::string out = server.out();
    EXPECT_FALSE(contains(out, "STREAM_ERROR")) << out;
    EXPECT_FALSE(contains(out, "ASSERT")) << out;
    EXPECT_FALSE(contains(out, "Couldn't open console script")) << out;
}

// The active object's AI side on standard input: a jeep made on the co-operative level starts on
// side 0, takes side 1 without an answer and keeps it when side 3, which the AI has no room for,
// is reported and refused; the hut, whose one record every side shares, only changes its side.
// No bots play, so that no spawn makes another object the active one.
TEST(AIProgram, TheActiveObjectsAiSideOnStandardInput) {
    ServerProcess game;
    playCooperatively(game.dir());
    korrin_test::replaceInFile(game.dir() / "korrin/Game/AIDefault.con", "aiSettings.setMaxNBots 8\n",
                               "aiSettings.setMaxNBots 0\n");
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    const std::string side = "echo <\nObject.aiSide\necho >\n";
    server.send("Object.create Jeep\n" + side);
    EXPECT_TRUE(server.waitForOutput("<0>")) << server.out();
    server.send("echo [\nObject.aiSide 1\necho ]\n" + side);
    EXPECT_TRUE(server.waitForOutput("[]<1>")) << server.out();
    server.send("Object.aiSide 3\n" + side);
    EXPECT_TRUE(server.waitForOutput("<1>", 2)) << server.out();
    server.send("Object.create Hut\n" + side + "echo [\nObject.aiSide 2\necho ]\n" + side);
    EXPECT_TRUE(server.waitForOutput("<0>[]<2>")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    // The one report of the AI objects: side 3 is no side of the AI's.
    EXPECT_EQ(occurrences(server.err(), "AIKnowledge/AIObject"), 2) << server.err();
    EXPECT_TRUE(contains(server.err(),
                         "AIKnowledge/AIObjectReal(361): Assert: AIKnowledge/AIObjectReal: (iNewSide >= 0 "
                         "&& iNewSide <= IAISettings::getInstance()->getNSides())"))
        << server.err();
}

// On the co-operative level the soldiers' AI scripts have loaded: the registries answer for them on
// standard input and refuse what the scripts made already, and the used-template save copies the
// soldiers' AI script once.
TEST(AIProgram, TheTemplateRegistriesOfTheCooperativeLevel) {
    ServerProcess game;
    playCooperatively(game.dir());
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    server.send(
        "AITemplate.active Soldier\necho <\nAITemplate.types\necho |\nkitTemplate.active MedicKit\n"
        "kitTemplate.getType\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<4210728|KTMedic>")) << server.out();
    server.send("echo [\nAITemplate.create Soldier\necho |\nAITemplate.active\necho ]\n");
    EXPECT_TRUE(
        server.waitForOutput("\nSTREAM_ERROR: Template 'Soldier' already exists\n[Error: Template 'Soldier' "
                             "already exists|]"))
        << server.out();
    server.send("echo (\nAITemplatePlugIn.create cover Hide\necho )\n");
    EXPECT_TRUE(
        server.waitForOutput("\nSTREAM_WARNING: TemplatePlugIn type 'cover' doesn't exist\n(TemplatePlugIn "
                             "type 'cover' doesn't exist)"))
        << server.out();
    server.send("echo {\nkitTemplate.create MedicKit KTNoKit\necho }\n");
    EXPECT_TRUE(
        server.waitForOutput("\nSTREAM_WARNING: Error: KTNoKit is an unknown kittype.\n{Error: Template "
                             "'MedicKit' is of type 'KTNoKit'}"))
        << server.out();
    server.send("Editor.saveAllUsedTemplates used.con\necho saved\n");
    ASSERT_TRUE(server.waitForOutput("saved")) << server.out();
    // A reset in the running game leaves the registries empty and the AI stopped; the game goes on.
    server.send("echo [\nAI.reset\necho |\nAITemplate.create Soldier\necho |\nAI.aiSystemQuotient\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[AI reseted.|AITemplate 'Soldier' successfully created|")) << server.out();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the bots' players live on a while
    server.send("echo <>\n");
    EXPECT_TRUE(server.waitForOutput("<>")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    fs::path used = game.dir() / "used.con";
    if (!fs::exists(used)) used = game.dir() / "mods" / "KORRIN" / "used.con";
    const std::string saved = readFile(used);
    const std::string soldierScript = "AITemplate.create Soldier";
    const size_t at = saved.find(soldierScript);
    EXPECT_NE(at, std::string::npos) << saved;
    EXPECT_EQ(saved.find(soldierScript, at + 1), std::string::npos) << saved;
}

// On the shipped sample the level-of-detail manager is made once by its command.
TEST(AIProgram, TheLevelOfDetailManagerIsMadeOnce) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send(
        "echo <\naiSettings.createLODManager 100 0.5\necho |\naiSettings.createLODManager 100 0.5\necho |\n"
        "aiSettings.lodEnable 0\necho |\naiSettings.lodEnable\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<LODManager created.|LODManager already created.|0|0>")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

namespace {

// The landing zones on standard input: corners in either order, the listing, the zone facing
// "LZXMax", a second zone of a name already used (reachable as the active zone; its report is
// shown in-process), the active zone's properties, list arguments refused, and "AI.kill" emptying
// the registry.
TEST(AIProgram, LandingZonesOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("echo <\nAILandingZone.listZones\necho |\nAILandingZone.activeZone\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<|No valid zone is active>")) << server.out();
    server.send(
        "AILandingZone.createLandingZone north 10/50 0/20 LZXMax\n"
        "AILandingZone.createLandingZone south 0/0 5/5 ZMin\n"
        "echo [\nAILandingZone.listZones\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[north 0/20 10/50 2\nsouth 0/0 5/5 1\n]")) << server.out();
    server.send(
        "AILandingZone.createLandingZone north 100/100 110/110 3\n"
        "echo (\nAILandingZone.activeZone\necho |\nAILandingZone.minCorner\necho |\n"
        "AILandingZone.beachDirection\necho |\nAILandingZone.activeZone nowhere\necho |\n"
        "AILandingZone.activeZone south\necho )\n");
    EXPECT_TRUE(server.waitForOutput("(north|100/100|LZZMax|No valid zone is active|south)")) << server.out();
    server.send(
        "AILandingZone.beachDirection LZXMin\nAILandingZone.maxCorner 1/2\n"
        "echo {\nAILandingZone.listZones\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{north 0/20 10/50 2\nsouth 0/0 1/2 0\nnorth 100/100 110/110 3\n}"))
        << server.out();
    // Corners given in any order, the side by its short name, by "-1" and by a word naming none.
    server.send(
        "AILandingZone.createLandingZone Dock 100/50 20/80 XMax\necho <\nAILandingZone.minCorner\necho |\n"
        "AILandingZone.maxCorner\necho |\nAILandingZone.beachDirection\necho |\n"
        "AILandingZone.beachDirection -1\nAILandingZone.beachDirection\necho |\n"
        "AILandingZone.beachDirection Sideways\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<20/50|100/80|LZXMax|LZUndefined|>")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Error: Sideways is an unknown LandingZoneDirection\n"))
        << server.out();
    // List arguments that are no sound list: the line's one warning, and the command does not run.
    server.send("echo [\nAI.setLocalLevelCost 0 3/x\nAI.setMapSpawnPoints 0 1/2,a\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[]")) << server.out();
    EXPECT_TRUE(contains(server.out(),
                         "\nSTREAM_WARNING: Error: '3/x' is not a valid _STL::vector<zarn::uint>\n"
                         "STREAM_WARNING: Error: '1/2,a' is not a valid _STL::list<Vec2>\n"))
        << server.out();
    server.send("AI.kill\necho #\nAILandingZone.listZones\necho |\nAILandingZone.activeZone\necho #\n");
    EXPECT_TRUE(server.waitForOutput("#|No valid zone is active#")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

namespace {

// The interpreter wiring commands on standard input, each line's output exactly.
TEST(AIProgram, InterpreterWiringCommandsOnStandardInput) {
    ServerProcess game;
    playCooperatively(game.dir());
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    const struct {
        const char* line;
        const char* printed;
    } steps[] = {
        {"aiSettings.addInterpreterEntry Ghost Nothing", "\nSTREAM_WARNING: Error: BAPEntry 'Nothing' doesn't exist"},
        {"aiSettings.addInterpreterEntry Ghost Trigger",
         "\nSTREAM_WARNING: Vehicle Ghost is unknown.\nSTREAM_WARNING: Error: Vehicle 'Ghost' doesn't exist"},
        {"aiSettings.addInterpreterEntry Soldier Trigger Medium", "\nSTREAM_DEBUG: Successfully added interpreter"},
        {"aiSettings.addInterpreterEntry Soldier Trigger", ""},
        {"aiSettings.activateDefaultInterpreter Soldier While Full",
         "\nSTREAM_DEBUG: Successfully activated interpreter"},
    };
    // A command's lines come before the echoed marks around it; the bots' own lines, which may come
    // at any time, are left out.
    std::string previous = "[start]";
    server.send("echo " + previous + "\n");
    ASSERT_TRUE(server.waitForOutput(previous)) << server.out();
    int n = 0;
    for (const auto& s : steps) {
        const std::string mark = "[" + std::to_string(n++) + "]";
        server.send(std::string(s.line) + "\necho " + mark + "\n");
        ASSERT_TRUE(server.waitForOutput(mark)) << server.out();
        const std::string out = server.out();
        const size_t from = out.find(previous) + previous.size();
        std::istringstream lines(out.substr(from, out.find(mark) - from));
        std::string printed;
        for (std::string line; std::getline(lines, line);)
            if (contains(line, "interpreter") || contains(line, "BAPEntry") || contains(line, "Vehicle"))
                printed += "\n" + line;
        EXPECT_EQ(printed, s.printed) << s.line;
        previous = mark;
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.err();
}

}  // namespace

namespace {

// The strategy registry and the bot placements on standard input: duplicates and unknown names
// leave "NULL" and "" active, sides other than 1 and 2 are refused, "AI.kill" empties the
// registry; a placement is queued with its debug line, and spawning from it runs the level's spawn
// script, which the sample has not, so no bot comes of it.
TEST(AIProgram, StrategiesAndPlacementsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("aiStrategy.createStrategy b\naiStrategy.createStrategy a\naiStrategy.createStrategy b\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: The strategy b already exists.")) << server.out();
    server.send("echo <\naiStrategy.getActiveStrategyName\necho |\naiStrategy.listStrategies\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<NULL|a\nb\n>")) << server.out();
    server.send(
        "aiStrategy.createPrerequisite P1\naiStrategy.createPrerequisite P2\naiStrategy.createPrerequisite P1\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: The strategy prerequisite P1 already exists.")) << server.out();
    server.send("echo (\naiStrategy.getActivePrerequisiteName\necho )\n");
    EXPECT_TRUE(server.waitForOutput("(P2)")) << server.out();
    server.send("aiStrategy.setActivePrerequisite P9\naiStrategy.setActiveStrategy s9\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: The strategy s9 does not exist.")) << server.out();
    server.send(
        "echo [\naiStrategy.getActivePrerequisiteName\necho |\naiStrategy.getActiveStrategyName\necho |\n"
        "aiStrategy.forceStrategy b 0\necho |\naiStrategy.forceStrategy b 3\necho |\n"
        "aiStrategy.forceStrategy b 2\necho ]\n");
    EXPECT_TRUE(
        server.waitForOutput("[|NULL|Side must be 1 or 2, current side: 0|Side must be 1 or 2, current side: 3|"
                             "Strategy is activated : b]"))
        << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: The strategy prerequisite P9 does not exist."))
        << server.out();
    server.send(
        "AI.kill\necho {\naiStrategy.getActiveStrategyName\necho |\naiStrategy.getActivePrerequisiteName\n"
        "echo |\naiStrategy.listStrategies\necho |\naiStrategy.listPrerequisites\necho |\n"
        "aiStrategy.listConditions\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{No Strategiws|No Prerequisites|||}")) << server.out();

    // A line's channel output comes before what the line prints.
    server.send("echo #\nAI.addPlacement Alpha 1.5/2/3 0/0/1 Assault 1 Kit\necho #\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG:  Alpha 1.5/2/3 0/0/1 Assault Kit 1 1\n#1#")) << server.out();
    server.send("echo %\nAI.spawnBot 1\necho %\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Couldn't open console script \"ai/spawnBot.con\"\n%0%"))
        << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG:  Trying to run 'ai/spawnBot Alpha 1.5/2/3 0/0/1 Assault 1 "))
        << server.out();
    server.send("echo &\nAI.addPlacement Zed 0/0/0 0/0/0 Assault 3 Kit\necho &\n");
    EXPECT_TRUE(server.waitForOutput(
        "\nSTREAM_WARNING: addPlacement: bot placements are kept for sides 1 and 2 only, not for side 3\n&0&"))
        << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

namespace {

// "AI.kill" twice, the settings' commands refused until "AI.reset", then the assertion command;
// the server answers the line after it.
TEST(AIProgram, KillTwiceResetAndDebugOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"AI.kill", "AI shut down."},
        {"AI.kill", "AI shut down."},
        {"aiSettings.getNSides", "Unknown object or method!"},
        {"AI.reset", "AI reseted."},
        {"aiSettings.getNSides", "0"},
        {"AI.debug", ""},
        {"aiSettings.getNSides", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
    EXPECT_TRUE(contains(server.out() + server.err(), "Assert induced by the 'ai.debug' console command."))
        << server.out() << server.err();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// A fresh sample: the camera queries without a player, the fast threshold before and after the
// AI and its commanders exist, and the settings report before any AI setting.
TEST(AIProgram, CameraThresholdAndSettingsReportOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // The console's answer drops the report's last line feed.
    EXPECT_EQ(typed("aiSettings.showAISettings"),
              "Number of vehicle types: -1\nMaximum number of bots: -1\nNumber of behaviours: -1\n"
              "World size (x,z): (0, 0)");
    const struct {
        const char* line;
        const char* answer;
        const char* warning;
    } cases[] = {
        {"AI.getRendCameraPosition", "0/0/0", nullptr},
        {"AI.getRendCameraRotation", "0/0/0", nullptr},
        {"aiStrategy.thresholdSpeed", "-1", "Error: No active AI Main"},
        {"aiSettings.setWorldMapSize 512 512", "", nullptr},
        {"aiSettings.setNSides 2", "", nullptr},
        {"AI.init 7", "", "Successfully initialized AI"},
        {"AI.init 0", "", "Error: AI already initialized"},
        {"aiStrategy.thresholdSpeed", "-1", "Error: No SAI available for side 1"},
        {"AI.createSAI", "", nullptr},
        {"aiStrategy.thresholdSpeed", "0", nullptr},
        {"aiStrategy.thresholdSpeed 5", "", nullptr},
        {"aiStrategy.thresholdSpeed", "5", nullptr},
        {"aiSettings.createLODManager 100 0.5", "LODManager created.", nullptr},
        {"aiSettings.createLODManager 100 0.5", "LODManager already created.", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed(c.line), c.answer) << c.line;
        if (c.warning != nullptr) {
            EXPECT_TRUE(contains(server.out(), c.warning)) << c.line << server.out();
        }
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// The behaviour-modifier sets, the standard choices of a side and a vehicle's behaviour on a fresh
// AI's settings, line by line with each line's answer and warnings; the commands of the settings
// that are active without and with the level-of-detail manager.
TEST(AIProgram, BehaviourModifierSetsAndStandardChoicesOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const struct {
        const char* line;
        const char* answer;
        const char* warnings;
    } steps[] = {
        {"aiSettings.setNBehaviours 3", "", ""},
        {"aiSettings.setBehaviour 0 Idle", "", ""},
        {"aiSettings.setBehaviour 1 MoveTo", "", ""},
        {"aiSettings.setBehaviour 2 Fire", "", ""},
        {"aiSettings.listBehaviourModifiers", "", "Error: No active behaviour modifiers set"},
        {"aiSettings.createBehaviourModifiers Brave", "", ""},
        {"aiSettings.setBehaviourModifier Fire 1.5", "", ""},
        {"aiSettings.setBehaviourModifier Run 2", "", "Error: Run is not the name of a behaviour"},
        {"aiSettings.getBehaviourModifier Fire", "1.5", ""},
        {"aiSettings.listBehaviourModifiers", "Idle = 0.000000\nMoveTo = 0.000000\nFire = 1.500000", ""},
        {"aiSettings.createBehaviourModifiers Calm", "", ""},
        {"aiSettings.createBehaviourModifiers Brave", "", "Error: behaviour modifier 'Brave' already exists"},
        {"aiSettings.activeBehaviourModifiers", "Calm", ""},
        {"aiSettings.getActiveBehaviourModifiers", "Calm", ""},
        {"aiSettings.activeBehaviourModifiers Nope", "", "Error: behaviour modifier 'Nope' doesn't exists"},
        {"aiSettings.activeBehaviourModifiers", "Calm", ""},
        {"aiSettings.setStandardMoralAdmin Default 1", "", "Error: BotMoralAdmin 'Default' doesn't exist"},
        {"aiSettings.setStandardPersonality Brave 3", "", "Side must be 1 or 2, current side: 3"},
        {"AI.reset", "AI reseted.", ""},
        {"aiSettings.setNVehiclesTypes 1", "", ""},
        {"aiSettings.setVehicle 0 Soldier", "", ""},
        {"aiSettings.setMaxNBots 4", "", ""},
        {"aiSettings.setNBehaviours 3", "", ""},
        {"aiSettings.setBehaviour 0 Idle", "", ""},
        {"aiSettings.createUCConstant Hot 0.5", "", ""},
        {"aiSettings.createBehaviourModifiers Damp", "", ""},
        {"aiSettings.setVehicleBehaviour Soldier Idle BBIdle BBPIdleInfantery 1 0 Hot Damp", "", ""},
    };
    for (const auto& step : steps) {
        const size_t before = server.out().size();
        EXPECT_EQ(typed(step.line), step.answer) << step.line;
        EXPECT_EQ(warningsOf(server.out().substr(before)), step.warnings) << step.line;
    }
    const std::string report = typed("aiSettings.showAISettings");
    const size_t soldier = report.find("Vehicle 'Soldier'");
    ASSERT_NE(soldier, std::string::npos) << report;
    EXPECT_NE(report.find("\n  Idle, HasGenerator=TRUE", soldier), std::string::npos) << report;

    // The settings' commands in their order; the level-of-detail switches once their manager exists.
    std::vector<std::string> names = {"setNVehiclesTypes",
                                      "setMaxNBots",
                                      "setNBehaviours",
                                      "setWorldMapSize",
                                      "setViewDistance",
                                      "setStatsViewDistance",
                                      "setInformationGridDimension",
                                      "getInformationGridDimension",
                                      "getViewDistance",
                                      "getStatsViewDistance",
                                      "setVehicleBehaviour",
                                      "setVehicleDefaultBehaviour",
                                      "addInterpreterEntry",
                                      "removeInterpreterEntry",
                                      "activateDefaultInterpreter",
                                      "setBasicBotWeights",
                                      "setVehicle",
                                      "setBehaviour",
                                      "getVehicle",
                                      "getBehaviour",
                                      "createBehaviourModifiers",
                                      "activeBehaviourModifiers",
                                      "setBehaviourModifier",
                                      "getBehaviourModifier",
                                      "listBehaviourModifiers",
                                      "showAISettings",
                                      "createUCConstant",
                                      "createUCLinear",
                                      "createUCXInverse",
                                      "createLODManager",
                                      "lodEnable",
                                      "setBasicLODDistance",
                                      "setNSides",
                                      "getNSides",
                                      "setBotSkill",
                                      "getBotSkill",
                                      "getNumberOfVehicleGroups",
                                      "getVehicleGroup",
                                      "getVehicleGroupName",
                                      "createVehicleGroup",
                                      "addVehicleToVehicleGroup",
                                      "getSAIUpdateFrequency",
                                      "setSAIUpdateFrequency",
                                      "setStandardPersonality",
                                      "setStandardMoralAdmin",
                                      "setRespawnAllowed",
                                      "isRespawnAllowed"};
    ASSERT_EQ(names.size(), 47u);
    const auto joined = [](const std::vector<std::string>& list) {
        std::string text;
        for (const std::string& name : list) text += (text.empty() ? "" : "\n") + name;
        return text;
    };
    std::vector<std::string> withoutLod = names;
    std::erase_if(withoutLod, [](const std::string& n) { return n == "lodEnable" || n == "setBasicLODDistance"; });
    EXPECT_EQ(typed("console.getActiveMethods aiSettings"), joined(withoutLod));
    EXPECT_EQ(typed("aiSettings.createLODManager 100 0.5"), "LODManager created.");
    EXPECT_EQ(typed("console.getActiveMethods aiSettings"), joined(names));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

// The AI module in the program: its settings commands on standard input, "AI.kill" and
// "AI.reset", dummy objects placed through the object commands, and the AI of a co-operative game
// with the bots that fill its free slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ClientReport.h"
#include "ServerProcess.h"
#include "TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::startOnceJoined;
using korrin_test::occurrences;
using korrin_test::ClientLine;
using korrin_test::between;
using korrin_test::botAnswer;
using korrin_test::botPosition;

namespace {

// The copy's server settings switched to the co-operative mode.
void playCooperatively(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    const std::string from = "game.serverGamePlayMode GPM_CQ";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), "game.serverGamePlayMode GPM_COOP");
    std::ofstream(settings, std::ios::trunc) << text;
}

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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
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
    server.send("echo [\naiStrategy.getActiveStrategyName\necho |\naiStrategy.aggression\necho |\n"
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    // The one report of the AI objects: side 3 is no side of the AI's.
    EXPECT_EQ(occurrences(server.err(), "AIKnowledge/AIObject"), 2) << server.err();
    EXPECT_TRUE(contains(server.err(), "AIKnowledge/AIObjectReal(361): Assert: AIKnowledge/AIObjectReal: (iNewSide >= 0 "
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
    server.send("AITemplate.active Soldier\necho <\nAITemplate.types\necho |\nkitTemplate.active MedicKit\n"
                "kitTemplate.getType\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<4210728|KTMedic>")) << server.out();
    server.send("echo [\nAITemplate.create Soldier\necho |\nAITemplate.active\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_ERROR: Template 'Soldier' already exists\n[Error: Template 'Soldier' "
                                     "already exists|]"))
        << server.out();
    server.send("echo (\nAITemplatePlugIn.create cover Hide\necho )\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: TemplatePlugIn type 'cover' doesn't exist\n(TemplatePlugIn "
                                     "type 'cover' doesn't exist)"))
        << server.out();
    server.send("echo {\nkitTemplate.create MedicKit KTNoKit\necho }\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: KTNoKit is an unknown kittype.\n{Error: Template "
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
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
    server.send("echo <\naiSettings.createLODManager 100 0.5\necho |\naiSettings.createLODManager 100 0.5\necho |\n"
                "aiSettings.lodEnable 0\necho |\naiSettings.lodEnable\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<LODManager created.|LODManager already created.|0|0>")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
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
    server.send("AILandingZone.createLandingZone north 10/50 0/20 LZXMax\n"
                "AILandingZone.createLandingZone south 0/0 5/5 ZMin\n"
                "echo [\nAILandingZone.listZones\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[north 0/20 10/50 2\nsouth 0/0 5/5 1\n]")) << server.out();
    server.send("AILandingZone.createLandingZone north 100/100 110/110 3\n"
                "echo (\nAILandingZone.activeZone\necho |\nAILandingZone.minCorner\necho |\n"
                "AILandingZone.beachDirection\necho |\nAILandingZone.activeZone nowhere\necho |\n"
                "AILandingZone.activeZone south\necho )\n");
    EXPECT_TRUE(server.waitForOutput("(north|100/100|LZZMax|No valid zone is active|south)")) << server.out();
    server.send("AILandingZone.beachDirection LZXMin\nAILandingZone.maxCorner 1/2\n"
                "echo {\nAILandingZone.listZones\necho }\n");
    EXPECT_TRUE(server.waitForOutput("{north 0/20 10/50 2\nsouth 0/0 1/2 0\nnorth 100/100 110/110 3\n}")) << server.out();
    // Corners given in any order, the side by its short name, by "-1" and by a word naming none.
    server.send("AILandingZone.createLandingZone Dock 100/50 20/80 XMax\necho <\nAILandingZone.minCorner\necho |\n"
                "AILandingZone.maxCorner\necho |\nAILandingZone.beachDirection\necho |\n"
                "AILandingZone.beachDirection -1\nAILandingZone.beachDirection\necho |\n"
                "AILandingZone.beachDirection Sideways\necho >\n");
    EXPECT_TRUE(server.waitForOutput("<20/50|100/80|LZXMax|LZUndefined|>")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Error: Sideways is an unknown LandingZoneDirection\n"))
        << server.out();
    // List arguments that are no sound list: the line's one warning, and the command does not run.
    server.send("echo [\nAI.setLocalLevelCost 0 3/x\nAI.setMapSpawnPoints 0 1/2,a\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[]")) << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: Error: '3/x' is not a valid _STL::vector<zarn::uint>\n"
                                       "STREAM_WARNING: Error: '1/2,a' is not a valid _STL::list<Vec2>\n"))
        << server.out();
    server.send("AI.kill\necho #\nAILandingZone.listZones\necho |\nAILandingZone.activeZone\necho #\n");
    EXPECT_TRUE(server.waitForOutput("#|No valid zone is active#")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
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
        {"aiSettings.activateDefaultInterpreter Soldier While Full", "\nSTREAM_DEBUG: Successfully activated interpreter"},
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
    EXPECT_EQ(server.waitForExit(), 1) << server.err();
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
    server.send("aiStrategy.createPrerequisite P1\naiStrategy.createPrerequisite P2\naiStrategy.createPrerequisite P1\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: The strategy prerequisite P1 already exists.")) << server.out();
    server.send("echo (\naiStrategy.getActivePrerequisiteName\necho )\n");
    EXPECT_TRUE(server.waitForOutput("(P2)")) << server.out();
    server.send("aiStrategy.setActivePrerequisite P9\naiStrategy.setActiveStrategy s9\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: The strategy s9 does not exist.")) << server.out();
    server.send("echo [\naiStrategy.getActivePrerequisiteName\necho |\naiStrategy.getActiveStrategyName\necho |\n"
                "aiStrategy.forceStrategy b 0\necho |\naiStrategy.forceStrategy b 3\necho |\n"
                "aiStrategy.forceStrategy b 2\necho ]\n");
    EXPECT_TRUE(server.waitForOutput("[|NULL|Side must be 1 or 2, current side: 0|Side must be 1 or 2, current side: 3|"
                                     "Strategy is activated : b]"))
        << server.out();
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: The strategy prerequisite P9 does not exist.")) << server.out();
    server.send("AI.kill\necho {\naiStrategy.getActiveStrategyName\necho |\naiStrategy.getActivePrerequisiteName\n"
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

namespace {


}  // namespace

namespace {


}  // namespace

namespace {

using korrin::test::Typist;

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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// The warnings a typed line printed, each after the channel's prefix, joined by "|".
std::string warningsOf(const std::string& printed) {
    std::string warnings;
    const std::string prefix = "\nSTREAM_WARNING: ";
    for (size_t at = printed.find(prefix); at != std::string::npos; at = printed.find(prefix, at + 1)) {
        const size_t from = at + prefix.size();
        const size_t end = printed.find('\n', from);
        warnings += (warnings.empty() ? "" : "|") + printed.substr(from, end == std::string::npos ? end : end - from);
    }
    return warnings;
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
    std::vector<std::string> names = {
        "setNVehiclesTypes", "setMaxNBots", "setNBehaviours", "setWorldMapSize", "setViewDistance",
        "setStatsViewDistance", "setInformationGridDimension", "getInformationGridDimension", "getViewDistance",
        "getStatsViewDistance", "setVehicleBehaviour", "setVehicleDefaultBehaviour", "addInterpreterEntry",
        "removeInterpreterEntry", "activateDefaultInterpreter", "setBasicBotWeights", "setVehicle", "setBehaviour",
        "getVehicle", "getBehaviour", "createBehaviourModifiers", "activeBehaviourModifiers", "setBehaviourModifier",
        "getBehaviourModifier", "listBehaviourModifiers", "showAISettings", "createUCConstant", "createUCLinear",
        "createUCXInverse", "createLODManager", "lodEnable", "setBasicLODDistance", "setNSides", "getNSides",
        "setBotSkill", "getBotSkill", "getNumberOfVehicleGroups", "getVehicleGroup", "getVehicleGroupName",
        "createVehicleGroup", "addVehicleToVehicleGroup", "getSAIUpdateFrequency", "setSAIUpdateFrequency",
        "setStandardPersonality", "setStandardMoralAdmin", "setRespawnAllowed", "isRespawnAllowed"};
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
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

// The shipped sample: a strategic area made, edited and asked on standard input, saved as the
// level's area script, gone after "AI.kill", and after "AI.reset" the script run back and saved
// again gives the same bytes.
TEST(AIProgram, AStrategicAreaIsMadeSavedAndReadBackOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "1"},
        {"AIStrategicArea.create Ridge 100/100 110/120 7", "0"},
        {"AIStrategicArea.getObjectTypeFlags", "-1"},
        {"AIStrategicArea.setActive Ridge", "1"},
        {"AIStrategicArea.getTopLeftCorner", "100/100"},
        {"AIStrategicArea.vehicleSearchRadius", "22.3607"},
        {"AIStrategicArea.addObjectTypeFlag Bridge", "4096"},
        {"AIStrategicArea.removeObjectTypeFlag Flank", "4098"},
        {"AIStrategicArea.setStatus 2 Hostile", "Hostile"},
        {"AIStrategicArea.getSide", "0"},
        {"AIStrategicArea.getStatus 3", "Unknown"},
        {"AIStrategicArea.saveAll", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(c.line), c.answer) << c.line;
    EXPECT_TRUE(contains(server.out() + server.err(), "Error: Side is invalid: 3")) << server.out();
    const fs::path saved = game.dir() / "korrin" / "levels" / "Tiny" / "AI" / "StrategicAreas.con";
    const std::string script = readFile(saved);
    EXPECT_EQ(script,
              "rem *** Create strategic areas ***\naiStrategicArea.create Ridge 100/100 110/120 7\n\n"
              "aiStrategicArea.setActive Ridge\naiStrategicArea.addObjectTypeFlag Flank\n"
              "aiStrategicArea.addObjectTypeFlag Bridge\naiStrategicArea.setSide 0\n\n")
        << saved;
    EXPECT_EQ(typed("AI.kill"), "AI shut down.");
    EXPECT_EQ(typed("AIStrategicArea.list"), "");
    EXPECT_EQ(typed("AI.reset"), "AI reseted.");
    typed("run korrin/levels/Tiny/AI/StrategicAreas.con");
    EXPECT_EQ(typed("AIStrategicArea.saveAll"), "1");
    EXPECT_EQ(readFile(saved), script);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

namespace {

// The level's strategic description of the shipped sample, line by line: vehicle groups, types in
// them, categories, two areas holding one landing zone, a neighbour, flags, unit lists, side,
// radius and a side that cannot take an area.
constexpr const char* kStrategicDescription[] = {
    "aiSettings.createVehicleGroup Infantry", "aiSettings.createVehicleGroup Land",
    "aiSettings.addVehicleToVehicleGroup 1 Land", "AIStrategicArea.createNewCategory Base",
    "AIStrategicArea.createNewCategory Hill", "AIStrategicArea.create b 0/0 3/4 10 Hill",
    "AIStrategicArea.create a 100/50 110/50 0.5 Base", "AILandingZone.createLandingZone Beach 100/50 20/80 LZXMax",
    "AIStrategicArea.setActive b", "AIStrategicArea.attachLandingZone Beach", "AIStrategicArea.setActive a",
    "AIStrategicArea.attachLandingZone Beach", "AIStrategicArea.addNeighbour b", "AIStrategicArea.setObjectTypeFlags 0",
    "AIStrategicArea.addObjectTypeFlag Bridge", "AIStrategicArea.addObjectTypeFlag Base",
    "AIStrategicArea.addAllowedUnit Jeep", "AIStrategicArea.addExpelledUnit Soldier",
    "AIStrategicArea.addLandingZoneUnit Jeep", "AIStrategicArea.setSide 1", "AIStrategicArea.vehicleSearchRadius 20",
    "AIStrategicArea.setTakeable 2 0"};

// What the description saves as: Beach created once, where area a is written, and attached in both
// blocks.
constexpr const char* kSavedDescription =
    "rem *** Create vehicle groups ***\n\naiSettings.createVehicleGroup Infantry\naiSettings.createVehicleGroup Land\n\n"
    "rem * add vehicles to the groups *\n\naiSettings.addVehicleToVehicleGroup 0 Infantry\n"
    "aiSettings.addVehicleToVehicleGroup 1 Land\n\n\n"
    "rem *** Create categories ***\n\naiStrategicArea.createNewCategory Base\naiStrategicArea.createNewCategory Hill\n\n"
    "rem *** Create strategic areas ***\naiStrategicArea.create a 100/50 110/50 0.5 Base\n\n"
    "aiStrategicArea.create b 0/0 3/4 10 Hill\n\n"
    "AILandingZone.createLandingZone Beach 20/50 100/80 LZXMax\n\n"
    "aiStrategicArea.setActive a\nAIStrategicArea.addAllowedVehicleGroup Land\nAIStrategicArea.addExpelledUnit Soldier\n"
    "AIStrategicArea.addLandingZoneUnit Jeep\nAIStrategicArea.attachLandingZone Beach\nAIStrategicArea.addNeighbour b\n"
    "aiStrategicArea.addObjectTypeFlag Base\naiStrategicArea.addObjectTypeFlag Bridge\naiStrategicArea.setSide 1\n"
    "aiStrategicArea.vehicleSearchRadius 20\naiStrategicArea.setTakeable 2 0\n\n"
    "aiStrategicArea.setActive b\nAIStrategicArea.attachLandingZone Beach\naiStrategicArea.setSide 0\n\n";

// The settings' own lines, which the areas script leaves to the level's settings script.
constexpr const char* kVehicleTypes[] = {"aiSettings.setNVehiclesTypes 2", "aiSettings.setVehicle 0 Soldier",
                                         "aiSettings.setVehicle 1 Jeep"};

size_t linesOf(const std::string& text) { return text.empty() ? 0 : size_t(std::count(text.begin(), text.end(), '\n')) + 1; }

}  // namespace

// The shipped sample: a level's whole strategic description typed on standard input, the commands
// active without and with an area or a zone, saved; after "AI.reset" and the vehicle types, the file
// run back refuses no line, makes one zone and saves the same bytes.
TEST(AIProgram, AStrategicDescriptionIsSavedAndReadBackToTheSameBytes) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    EXPECT_EQ(typed("console.getActiveMethods AILandingZone"), "activeZone\ncreateLandingZone\nlistZones");
    EXPECT_EQ(linesOf(typed("console.getActiveMethods AIStrategicArea")), 22u);
    for (const char* line : kVehicleTypes) EXPECT_EQ(typed(line), "") << line;
    const struct {
        const char* line;
        const char* answer;
    } answered[] = {{"AIStrategicArea.create b 0/0 3/4 10 Hill", "1"},
                    {"AIStrategicArea.create a 100/50 110/50 0.5 Base", "1"},
                    {"AIStrategicArea.addObjectTypeFlag Bridge", "4096"},
                    {"AIStrategicArea.addObjectTypeFlag Base", "4104"}};
    const size_t before = server.out().size();
    for (const char* line : kStrategicDescription) {
        std::string expected;
        for (const auto& a : answered)
            if (std::string(a.line) == line) expected = a.answer;
        const std::string answer = typed(line);
        if (!expected.empty()) {
            EXPECT_EQ(answer, expected) << line;
        }
    }
    EXPECT_FALSE(contains(server.out().substr(before), "STREAM_WARNING")) << server.out().substr(before);
    EXPECT_EQ(typed("console.getActiveMethods AILandingZone"),
              "activeZone\ncreateLandingZone\nlistZones\nminCorner\nmaxCorner\nbeachDirection");
    EXPECT_EQ(linesOf(typed("console.getActiveMethods AIStrategicArea")), 47u);
    EXPECT_EQ(typed("AIStrategicArea.saveAll"), "1");
    const fs::path saved = game.dir() / "korrin" / "levels" / "Tiny" / "AI" / "StrategicAreas.con";
    EXPECT_EQ(readFile(saved), kSavedDescription);

    EXPECT_EQ(typed("AI.reset"), "AI reseted.");
    for (const char* line : kVehicleTypes) typed(line);
    const size_t reading = server.out().size();
    typed("run korrin/levels/Tiny/AI/StrategicAreas.con");
    const std::string printed = server.out().substr(reading) + server.err();
    for (const char* refusal : {"STREAM_WARNING", "Could not add new landing zone", "Unknown object or method!"})
        EXPECT_FALSE(contains(printed, refusal)) << refusal << printed;
    EXPECT_EQ(typed("AILandingZone.listZones"), "Beach 20/50 100/80 2");
    EXPECT_EQ(typed("AIStrategicArea.list"), "a\nb");
    EXPECT_EQ(typed("AIStrategicArea.saveAll"), "1");
    EXPECT_EQ(readFile(saved), kSavedDescription);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

namespace {

// A folder nothing can be written into while it lives, root included (for whom permissions do not
// count, the file system's immutable flag); `locked()` is false when the file system has no such
// flag.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& dir) : mDir(dir) { mLocked = set(true); }
    ~LockedFolder() {
        if (mLocked) set(false);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool locked() const { return mLocked; }

private:
    bool set(bool lock) {
        if (::geteuid() != 0) {
            std::error_code error;
            fs::permissions(mDir, lock ? fs::perms(0555) : fs::perms(0755), error);
            return !error;
        }
        const int fd = ::open(mDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = lock ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    fs::path mDir;
    bool mLocked = false;
};

}  // namespace

// From the remote console "saveAll" writes the level's areas script inside the level folder; with
// an "AI" folder that cannot be written the answer is 0 with the reason, and the old file keeps its
// bytes.
TEST(AIProgram, TheRemoteConsoleSavesTheAreasScriptInsideTheLevelFolder) {
    ServerProcess game;
    const int port = korrin::test::freeTcpPort();
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    server.send("admin.enableRemoteConsole boss Pw7xQz " + std::to_string(port) + "\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
    const auto remote = [&](const std::string& line) {
        return korrin::test::rconClient(port, "boss", "Pw7xQz", "[\"ConsoleMessage\", \"" + line + "\"]");
    };
    EXPECT_TRUE(contains(remote("AIStrategicArea.create Dune 0/0 3/4 1"), "\"batches\": [[\"1\"]]"));
    EXPECT_TRUE(contains(remote("AIStrategicArea.saveAll"), "\"batches\": [[\"1\"]]"));
    const fs::path folder = game.dir() / "korrin" / "levels" / "Tiny" / "AI";
    const std::string script = readFile(folder / "StrategicAreas.con");
    EXPECT_EQ(script, "rem *** Create strategic areas ***\naiStrategicArea.create Dune 0/0 3/4 1\n\n"
                      "aiStrategicArea.setActive Dune\naiStrategicArea.setSide 0\n\n");
    const auto files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    {
        LockedFolder locked(folder);
        if (!locked.locked()) GTEST_SKIP() << "the file system cannot lock " << folder;
        EXPECT_TRUE(contains(remote("AIStrategicArea.create Ridge 1/1 2/2 1"), "\"batches\": [[\"1\"]]"));
        const std::string reply = remote("AIStrategicArea.saveAll");
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"0")) << reply;
        EXPECT_TRUE(server.waitForOutput("the previous file is kept")) << server.out() << server.err();
        EXPECT_EQ(readFile(folder / "StrategicAreas.con"), script);
        // No file left beside the level's scripts and the saved one.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), files);
    }
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
}

// The co-operative level's areas saved as the level's areas script; after "AI.reset", the
// vehicle types of the game's AI settings and the level's search maps (whose vehicles the order
// positions name), the script run back refuses no line, gives the same areas
// and neighbours (the lake's area with its beach for the boat's crews among them), and saves the same bytes. (It makes the vehicle groups too, which the game's
// settings script also makes: it rebuilds a reset AI, and does not stand in for the level's own.)
TEST(AIProgram, TheCooperativeLevelsAreasSaveAsAScriptThatRebuildsThem) {
    ServerProcess game;
    playCooperatively(game.dir());
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    // One line after the other: the operands of "+" may be evaluated in any order.
    const auto areas = [&] {
        std::string answers = typed("AIStrategicArea.list") + "|";
        answers += typed("AIStrategicArea.setActive Hill") + "|";
        answers += typed("AIStrategicArea.getNeighbours") + "|";
        return answers + typed("AIStrategicArea.saveAll");
    };
    const std::string answers = "Airfield\nHill\nLake\nNorthBase\nSouthBase|1|NorthBase\nSouthBase\nLake|1";
    // The level declares its path-finding vehicles, so NorthBase keeps the soldiers' order position.
    EXPECT_EQ(typed("AIStrategicArea.setActive NorthBase"), "1");
    const std::string orders = typed("AIStrategicArea.listOrderPositions");
    EXPECT_EQ(orders.substr(0, orders.find('\n')), "0 Soldier 246/236") << orders;
    EXPECT_EQ(areas(), answers);
    const fs::path script = game.dir() / "korrin" / "levels" / "Tiny" / "AI" / "StrategicAreas.con";
    const std::string saved = readFile(script);
    for (const char* line : {"aiSettings.createVehicleGroup Air\n", "aiSettings.addVehicleToVehicleGroup 4 Air\n",
                             "aiStrategicArea.create Hill ", "aiStrategicArea.create NorthBase 235/220 247/232 10\n",
                             "aiStrategicArea.setActive Hill\nAIStrategicArea.addNeighbour NorthBase\n"
                             "AIStrategicArea.addNeighbour SouthBase\nAIStrategicArea.addNeighbour Lake\n"
                             "aiStrategicArea.addObjectTypeFlag ControlPoint\n",
                             "AILandingZone.createLandingZone LakeBeach 418/436 448/460 LZXMin\n",
                             "aiStrategicArea.setActive Lake\nAIStrategicArea.addLandingZoneUnit Boat\n"
                             "AIStrategicArea.attachLandingZone LakeBeach\n"})
        EXPECT_TRUE(contains(saved, line)) << line << saved;

    EXPECT_EQ(typed("AI.reset"), "AI reseted.");
    for (const char* line : {"aiSettings.setNVehiclesTypes 5", "aiSettings.setVehicle 0 Soldier",
                             "aiSettings.setVehicle 1 Jeep", "aiSettings.setVehicle 2 JeepGunner",
                             "aiSettings.setVehicle 3 Boat", "aiSettings.setVehicle 4 Plane",
                             "aiSettings.setWorldMapSize 512 512", "AI.init 0",
                             "AI.addSearchMap Infantry 0 1 40 0.5 0.4 1.5 1 0 2",
                             "AI.addSearchMap Land 0 0.5 25 2 0.4 1.5 0 0 3",
                             "AI.addSearchMap Water 1 1 90 2 0.4 1.5 0 0 3", "AI.addSearchType Soldier 0 0",
                             "AI.addSearchType Jeep 1 1", "AI.addSearchType Boat 2 1", "AI.loadMaps"})
        typed(line);
    const size_t reading = server.out().size();
    typed("run korrin/levels/Tiny/AI/StrategicAreas.con");
    const std::string printed = server.out().substr(reading);
    for (const char* refusal : {"STREAM_WARNING", "Unknown object or method!", "is unknown."})
        EXPECT_FALSE(contains(printed, refusal)) << refusal << printed;
    EXPECT_EQ(areas(), answers);
    EXPECT_EQ(readFile(script), saved);
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
}

namespace {

// One typed line: its answer and the warnings it printed, joined by "|" (not looked at when null:
// the AI's start and the game's own player creation warn of the sample's map size and players).
struct TypedStep {
    const char* line;
    const char* answer;
    const char* warnings;
};

void expectTyped(korrin::test::BackgroundServer& server, Typist& typed, const TypedStep* from, const TypedStep* to) {
    for (const TypedStep* step = from; step != to; ++step) {
        const size_t before = server.out().size();
        EXPECT_EQ(typed(step->line), step->answer) << step->line;
        if (step->warnings != nullptr) {
            EXPECT_EQ(warningsOf(server.out().substr(before)), step->warnings) << step->line;
        }
    }
}

// Bots from scripts on the shipped sample, which is no AI level: every add refused at its first
// missing part, in the order of the checks; the soldier the game made has no AI object there, so
// only a bot that waits for its first spawn is added; killing goes by the exact name or the id.
TEST(AIProgram, BotsAddedAndKilledFromScriptsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error: No active AI Main"},
        {"aiSettings.setMaxNBots 4", "", ""},
        {"AI.init 0", "", nullptr},
        {"AI.addBot Yara 3 default Steady NoEquipment", "-1", "Error: Side is invalid: 3"},
        {"AI.addBot Yara -1 default Steady NoEquipment", "-1", "Error: Side is invalid: -1"},
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error: Number of behaviours has to be set first"},
        {"AI.addUnspawnedBot Yara 1 default Steady", "-1", "Error: Number of behaviours has to be set first"},
        {"aiSettings.setNBehaviours 2", "", ""},
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error: Player 'Yara' doesn't exist"},
        {"game.createAIPlayer Yara 1 KTAssault", "", nullptr},
        {"game.createAIPlayer Zeno 2 KTAssault", "", nullptr},
        {"AI.addBot yara 1 default Steady noequipment", "-1", "Error: Object 'noequipment' doesn't exist"},
        {"AI.addBot yara 1 Default Steady NoEquipment", "-1", "Error: BotMoralAdmin 'Default' doesn't exist"},
        {"AI.addBot yara 1 default Steady NoEquipment", "-1", "Error: Personality 'Steady' doesn't exist"},
        {"aiSettings.createBehaviourModifiers Steady", "", ""},
        {"AI.addBot Yara 1 default Steady NoEquipment", "-1", "Error while adding bot"},
        {"AI.addUnspawnedBot Zeno 2 default Steady", "0", ""},
        {"AI.getBotCount", "1", ""},
        {"AI.killBotName zeno", "Failed to find bot with name: zeno. Check caps.", ""},
        {"AI.killBotName Zeno", "Bot Zeno id: 0 has been killed.", ""},
        {"AI.killBotId 7", "Failed to find bot with id: 7.", ""},
        {"AI.killBotId -1", "Failed to find bot with id: -1.", ""},
        {"AI.killBotId 0", "Bot Zeno id: 0 has been killed.", ""},
        {"AI.killAllBots", "", ""},
        {"AI.getBotCount", "1", ""},
        {"AI.updateBot 5", "", "Error: Illegal bot id"},
        {"AI.botMoveTo 3 1/1/1 9", "", "Error: Illegal bot id"},
        {"AI.botGiveOrder 0 Nope Nada", "", "Error: Behaviour 'Nope' doesn't exist"},
        {"AI.addSAIStrategy 1 Push", "", "Error: No SAI available for side 1"},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Successfully added bot")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// The path-finding set-up on the shipped sample: each row's own warning before "AI.init", the
// checks of names and numbers after it, and the rows' registered types.
TEST(AIProgram, PathMapSetUpChecksOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"AI.getNSearchMaps", "0", "Error while getNSearchMaps: No active pathfinding"},
        {"AI.getVehicleName 0", "", "Error while getVehicleName: No active pathfinding"},
        {"AI.validateMaps", "", "Error while create search types: No active pathfinding"},
        {"AI.addSearchMap land 0 1 45 2 0 0 0", "", "Error: No active AI Main"},
        {"AI.setLocalLevelCost 0 3/2/1", "", "Error while setSpawnpoints: No active pathfinding"},
        {"AI.numAStarResources 2", "", "Error while setNStarResources: No active pathfinding"},
        {"AI.init 0", "", nullptr},
        {"AI.addSearchType scout", "0", ""},
        {"AI.getVehicleName 0", "scout (Not used)", ""},
        {"AI.getVehicleLocalMapName 0", "Vehicle is not used", ""},
        {"AI.getVehicleName 5", "Invalid vehicle id", ""},
        {"AI.addSearchType tank 3 0", "0", "Invalid searchmap id: 3. Must be [0,4294967295]"},
        {"AI.getSmoothing 1", "0", "Invalid vehicle number: 1"},
        {"AI.getSmoothing 0", "0", "Vehicle is not used"},
        // Standard input may name another folder (only a remote user's paths are held inside):
        // the name passes, and the sample's grid of one step holds no level's cells.
        {"AI.addSearchMap ../x 0 1 45 2 0 0 0", "",
         "Invalid search map ../x: the cells of its level 2 (2^8 grid steps) are wider than the grid (2^0 x 2^0)"},
        {"AI.addSearchType a\\b", "0", ""},
        {"AI.getNSearchMaps", "0", ""},
        {"AI.getNVehicles", "2", ""},
        {"console.getArgumentTypes AI addSearchMap", "_STL::string bool float float float float float bool int int", ""},
        {"console.getArgumentTypes AI setMapSpawnPoints", "int _STL::list<Vec2>", ""},
        {"console.getReturnType AI getBotKit", "KitType", ""},
        {"console.isDynamic AI reset", "0", ""},
        {"console.isDynamic AI addBot", "1", ""},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: Dummy vehicle <scout> created")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

// What content scripts tell the AI about objects, weapons and kits, typed on the shipped sample:
// each kind's values only while a plug-in of that kind is active, the input masks read-only, the
// radio's commands once the bots' number made it, and the developer's codes only on an AI level.
TEST(AIProgram, TemplatesRadioAndCodesOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"AITemplatePlugIn.create ControlInfo Ctl", "AITemplatePlugIn 'Ctl' successfully created", ""},
        {"AITemplatePlugIn.driveThrottleControl PIThrottle", "", ""},
        {"AITemplatePlugIn.driveTurnControl PIYaw", "", ""},
        {"AITemplatePlugIn.driveControls", "9", ""},
        {"AITemplatePlugIn.getDriveControls", "9", ""},
        {"AITemplatePlugIn.driveControls 1", "Property is only readable!", ""},
        {"AITemplatePlugIn.maxClimbAngle", "Unknown object or method!", ""},
        {"AITemplatePlugIn.driveThrottleControl", "PIThrottle", ""},
        {"AITemplatePlugIn.lookVerticalControl PIJump", "", "Error: PIJump is not a known PlayerInputMap"},
        {"AITemplatePlugIn.create Mobile Legs", "AITemplatePlugIn 'Legs' successfully created", ""},
        {"AITemplatePlugIn.maxSpeed 30", "", ""},
        {"AITemplatePlugIn.getMaxSpeed", "30", ""},
        {"AITemplatePlugIn.coverValue", "Unknown object or method!", ""},
        {"AITemplate.create Scout", "AITemplate 'Scout' successfully created", ""},
        {"AITemplate.types 0", "", ""},
        {"AITemplate.addType ITAir", "", ""},
        {"AITemplate.types", "16", ""},
        {"AITemplate.addType ITair", "", "Error: ITair is not a known InformationType"},
        {"AITemplate.types", "16", ""},
        {"kitTemplate.create MedKit Medic", "KitTemplate 'MedKit' successfully created", ""},
        {"kitTemplate.getType", "KTMedic", ""},
        {"kitTemplate.setBattleStrength All 3", "", "Error: kitTemplate.setBattleStrength: index 6 is out of range"},
        {"weaponTemplate.create Gun", "WeaponTemplate 'Gun' successfully created", ""},
        {"weaponTemplate.deviationCorrectionTime 4", "", ""},
        {"weaponTemplate.deviationCorrectionTime", "4", ""},
        {"weaponTemplate.setStrength CSTAir 7", "", ""},
        {"weaponTemplate.getStrength Air", "7", ""},
        {"console.getActiveMethods AIRadio", "", ""},
        {"aiSettings.setMaxNBots 4", "", ""},
        {"console.getActiveMethods AIRadio", "subscribeToMessage\nsubscribeToMessage\nsubscribeToMessage", ""},
        {"AIRadio.subscribeToMessage RMAirSupport 20", "Too many arguments, the max no of arguments is 1!", ""},
        {"AIRadio.subscribeToMessage RMNumberOfRadioMessages", "",
         "Error: AIRadio.subscribeToMessage: index 60 is out of range"},
        {"aiCheats.code ZOKIT", "Unknown object or method!", ""},
        {"game.isAiLevel 1", "", ""},
        {"aiCheats.code ZOKIT", "Error, could not find local player.", ""},
        {"aiCheats.code Merel.Vandquist", "Error, could not find local player.", ""},
        {"AI.reset", "AI reseted.", ""},
        {"aiCheats.code ZOKIT", "Unknown object or method!", ""},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

}  // namespace

// The registry's checks on the AI's commands, typed on the shipped sample: an inactive or unknown
// name and a prefix on a method are unknown, letter case does not count, the counts are checked
// before the call, the type names are the registered texts, the landing zones' properties are
// active once a zone is, and a console below the commands' access is refused.
TEST(AIProgram, TheRegistryChecksTheAICommandsOnStandardInput) {
    ServerProcess game;
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
    Typist typed(server);
    const TypedStep steps[] = {
        {"aiSettings.NSides 3", "Unknown object or method!", ""},
        {"aiSettings.getSetNSides", "Unknown object or method!", ""},
        {"aiSettings.setNSides 2", "", ""},
        {"AISETTINGS.GETNSIDES", "2", ""},
        {"aiSettings.getNSides 1", "Too many arguments, the max no of arguments is 0!", ""},
        {"AI.addBot x", "Too few arguments, the min no of arguments is 5!", ""},
        {"aiStrategy.thresholdSpeed 1 2", "Properties only takes one argument!", ""},
        {"console.getArgumentTypes ai botSetWaypoints_Patrol3d", "int float int zarn::Pos3 zarn::Pos3 zarn::Pos3", ""},
        {"console.getArgumentTypes AILandingZone createLandingZone",
         "_STL::string zarn::Pos2 zarn::Pos2 LandingZoneDirection", ""},
        {"console.getActiveMethods AILandingZone", "activeZone\ncreateLandingZone\nlistZones", ""},
        {"AILandingZone.minCorner", "Unknown object or method!", ""},
        {"AILandingZone.createLandingZone Cove 30/40 10/20 LZXMax", "", ""},
        {"console.getActiveMethods AILandingZone",
         "activeZone\ncreateLandingZone\nlistZones\nminCorner\nmaxCorner\nbeachDirection", ""},
        {"AILandingZone.minCorner", "10/20", ""},
        {"console.getArgumentTypes AILandingZone minCorner", "Pos2", ""},
        {"Console.access 1", "", ""},
        {"aiSettings.getNSides", "Unauthorised method!", ""},
    };
    expectTyped(server, typed, std::begin(steps), std::end(steps));
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}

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

// The co-operative copy whose game waits in its pre-game, the bots made and waiting for their
// soldiers, until the test starts it once its client has joined (startOnceJoined); then a spawn
// wave opens every three seconds (two open, one closed), so the bots and the client's soldier enter
// play at once, and the dead come back within seconds, instead of after the sample's waits.
void playCooperativelyOnCue(const fs::path& dir) {
    playCooperatively(dir);
    korrin::test::quickRoundsOnCue(dir);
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
// main object's commands then work on standard input.
TEST(AIProgram, TheCooperativeStartInitialisesTheAI) {
    ServerProcess game;
    playCooperatively(game.dir());
    BackgroundServer server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully initialized AI")) << server.out() << server.err();
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/coop.con")) << server.out();
    // The sample wires the Soldier's plan interpreter with entries that exist.
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_DEBUG: Successfully activated interpreter", 2)) << server.out();
    EXPECT_EQ(server.out().find("doesn't exist"), std::string::npos) << server.out();
    server.send("AI.init 0\n");
    EXPECT_TRUE(server.waitForOutput("\nSTREAM_WARNING: Error: AI already initialized")) << server.out();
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
    EXPECT_TRUE(server.waitForOutput("<4210696|KTMedic>")) << server.out();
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
// shown in-process), the
// active zone's properties, and "AI.kill" emptying the registry.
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
    server.send("AI.kill\necho #\nAILandingZone.listZones\necho |\nAILandingZone.activeZone\necho #\n");
    EXPECT_TRUE(server.waitForOutput("#|No valid zone is active#")) << server.out();
    server.send("quit\n");
    EXPECT_EQ(server.waitForExit(), 1) << server.out() << server.err();
    EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
}


// Polls: how often a case asks the server for a state it waits for, and the moment a wait of
// `seconds` from now ends.
constexpr auto kPoll = std::chrono::milliseconds(250);
std::chrono::steady_clock::time_point inSeconds(int seconds) {
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}


// Waits, for up to `seconds`, until the bot's position has held within `still` on the ground plane
// for three polls in a row; false without an answer.
bool holdsStill(BackgroundServer& server, int& asked, int bot, float still, int seconds) {
    float x = 0.0f, z = 0.0f;
    if (!botPosition(server, asked, x, z, bot)) return false;
    for (auto [end, held] = std::pair(inSeconds(seconds), 0); held < 3 && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(kPoll);
        float x1 = 0.0f, z1 = 0.0f;
        if (!botPosition(server, asked, x1, z1, bot)) return false;
        held = std::hypot(x1 - x, z1 - z) <= still ? held + 1 : 0;
        x = x1, z = z1;
    }
    return true;
}

// A co-operative game with one client, once its bot 3 lives.
// The co-operative copy without the jeep's spawner: no vehicle by the base draws a bot to it.
void playWithoutTheJeep(const fs::path& dir) {
    playCooperativelyOnCue(dir);
    const fs::path objects = dir / "korrin/levels/Tiny/StaticObjects.con";
    std::string text = readFile(objects);
    const size_t from = text.find("Object.create JeepSpawner");
    const size_t to = text.find("Object.setTeam 1\n", from);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << text;
    text.erase(from, to + std::string("Object.setTeam 1\n").size() - from);
    std::ofstream(objects, std::ios::trunc) << text;
}

// As above, with the bots spawning unarmed (the copy gives the first kit type no kit): nothing they
// could fire draws a bot away from where it is sent.
void playWithoutTheJeepUnarmed(const fs::path& dir) {
    playWithoutTheJeep(dir);
    const fs::path mode = dir / "korrin/levels/Tiny/coop.con";
    korrin_test::replaceInFile(mode, "Game.setKit 1 Scout NorthAssaultKit\n", "");
    korrin_test::replaceInFile(mode, "Game.setKit 2 Scout SouthAssaultKit\n", "");
}

struct GameWithScout {
    // `more` gives the client's further options once the server runs.
    explicit GameWithScout(const std::function<std::string(korrin_test::ServedGame&)>& more = nullptr,
                           void (*prepare)(const fs::path&) = playCooperativelyOnCue)
        : game(prepare), server(*game.server),
          clients(game.port,
                  std::string("--team 1 --levelcheck ") + korrin_test::kTinyLevelCheck + " --name Scout" +
                      (more ? more(game) : std::string()),
                  game.files.dir() / "client.pid") {}
    bool started() {
        return game.port > 0 && clients.started() && startOnceJoined(server) &&
               server.waitForOutput("\nSTREAM_DEBUG: Bot 3 alive '");
    }
    void quit() {
        clients.stop();
        server.send("quit\n");
        EXPECT_EQ(server.waitForExit(), 1) << server.err();
        EXPECT_FALSE(contains(server.out(), "STREAM_ERROR")) << server.out();
    }
    korrin_test::ServedGame game;
    BackgroundServer& server;
    korrin_test::ClientsUntilStopped clients;
};

// A soldier bot sent to a point 40 behind it turns on the spot, walks there along its searched
// path at the soldier's own pace, halts near the point, stays there and stands idle again.
TEST(AIProgram, ASoldierBotWalksToThePointItIsSentTo) {
    // The scout's client reads the soldiers of both sides as the sample's soldier templates.
    GameWithScout scout(
        [](korrin_test::ServedGame& game) {
            if (!game.server->waitForOutput(" named SouthUniform\n")) return std::string();
            const std::string out = game.server->out();
            return " --content '" + game.files.dir().string() + "' --soldier NorthUniform --soldiers " +
                   korrin_test::templateIdOf(out, "NorthUniform") + ":NorthUniform," +
                   korrin_test::templateIdOf(out, "SouthUniform") + ":SouthUniform";
        },
        playWithoutTheJeepUnarmed);
    BackgroundServer& server = scout.server;
    ASSERT_TRUE(scout.started()) << server.out();
    // Nothing else draws it away: the other side's soldiers within sight (neither taking cover from
    // them nor firing at them, the bots spawn unarmed here) and the soldiers that spawn beside it
    // weigh nothing here, and no bot goes after the enemy soldiers its side knows of (a bot of the
    // other side roaming this way stood in its path).
    server.send("aiSettings.activeBehaviourModifiers Personality\naiSettings.setBehaviourModifier TakeCover 0\n"
                "aiSettings.setBehaviourModifier Avoid 0\naiSettings.setBehaviourModifier Fire 0\n"
                "aiSettings.setBehaviourModifier Roam 0\n");
    int asked = 0, askedBehaviour = 0;
    // A bot of the scout's side, whose soldier the scout's client is sent.
    int bot = 0;
    while (bot < 7 && botAnswer(server, askedBehaviour, "getBotSide", bot) != 1) ++bot;
    // The soldier settles on the ground after its spawn, and the soldiers that spawn beside it
    // have come.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto position = [&](float& x, float& z) { return botPosition(server, asked, x, z, bot); };
    const auto activeBehaviour = [&] { return botAnswer(server, askedBehaviour, "getActiveBehaviour", bot); };
    float x0 = 0.0f, z0 = 0.0f;
    ASSERT_TRUE(position(x0, z0)) << server.out();
    ASSERT_TRUE(x0 != 0.0f || z0 != 0.0f) << "bot " << bot << " has no soldier\n" << server.out();
    // The sample's soldiers spawn facing north (+z): the point lies behind.
    const float goalX = x0, goalZ = z0 - 40.0f;
    std::ostringstream order;
    order << "AI.botMoveTo 3 " << goalX << "/0/" << goalZ << " " << bot << "\n";  // radius 3
    const auto sent = std::chrono::steady_clock::now();
    server.send(order.str());
    // Turning round on the spot first: it does not walk off at once (on a machine of two busy cores
    // the turn is over within half a second).
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        float x = 0.0f, z = 0.0f;
        ASSERT_TRUE(position(x, z)) << server.out();
        EXPECT_LT(std::hypot(x - x0, z - z0), 0.3f);
    }
    float x = x0, z = z0, closest = 40.0f;
    bool walkedAsMoveTo = false;
    // The sample's soldier runs at up to 6 a second (a bot's at 0.7 to 1 of that): some 10 s for the
    // way and the turn, more on a loaded machine, where the server's steps fall behind the clock. So
    // the test waits as long as the bot still comes nearer (a metre within 30 s), up to 5 minutes.
    auto lastNearer = std::chrono::steady_clock::now();
    float nearest = closest;
    while (closest > 7.0f && std::chrono::steady_clock::now() - lastNearer < std::chrono::seconds(30) &&
           std::chrono::steady_clock::now() - sent < std::chrono::seconds(300)) {
        std::this_thread::sleep_for(kPoll);
        ASSERT_TRUE(position(x, z)) << server.out();
        closest = std::min(closest, std::hypot(goalX - x, goalZ - z));
        if (closest < nearest - 1.0f) {
            nearest = closest;
            lastNearer = std::chrono::steady_clock::now();
        }
        if (std::hypot(x - x0, z - z0) > 5.0f && !walkedAsMoveTo)
            walkedAsMoveTo = activeBehaviour() == 1;
    }
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_LT(closest, 7.0f) << "from 40 now " << std::hypot(goalX - x, goalZ - z) << " after " << took << " s\n"
                             << server.out();
    EXPECT_TRUE(walkedAsMoveTo);
    // There it halts, stays, and its move behaviour gives way to standing idle.
    ASSERT_TRUE(holdsStill(server, asked, bot, 0.05f, 5)) << server.out();
    float x1 = 0.0f, z1 = 0.0f;
    ASSERT_TRUE(position(x1, z1)) << server.out();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(position(x, z)) << server.out();
    EXPECT_LT(std::hypot(x - x1, z - z1), 0.3f);
    EXPECT_LT(std::hypot(goalX - x, goalZ - z), 7.0f);
    int behaviour = -2;
    for (const auto end = inSeconds(10);
         (behaviour = activeBehaviour()) != 0 && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(kPoll);
    EXPECT_EQ(behaviour, 0);
    // The scout saw a soldier move from where the bot stood to where it halted.
    const std::vector<korrin_test::ClientLine> lines = scout.clients.stop();
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream soldiers(lines[0].field("soldiers"));
    bool seen = false;
    for (unsigned id = 0; soldiers >> id;) {
        float from[3] = {}, to[3] = {};
        std::string first, arrow, last, hp1, hp2, records;
        soldiers >> first >> hp1 >> arrow >> last >> hp2 >> records;
        if (std::sscanf(first.c_str(), "%f/%f/%f", &from[0], &from[1], &from[2]) != 3 ||
            std::sscanf(last.c_str(), "%f/%f/%f", &to[0], &to[1], &to[2]) != 3)
            continue;
        // The first record is the spawn point's, before the soldier settled by it.
        if (std::hypot(from[0] - x0, from[2] - z0) < 3.0f && std::hypot(to[0] - goalX, to[2] - goalZ) < 7.0f) seen = true;
    }
    EXPECT_TRUE(seen) << "from " << x0 << "/" << z0 << " to " << goalX << "/" << goalZ << ": " << lines[0].text;
    scout.quit();
    EXPECT_FALSE(contains(server.out(), "Step out!")) << server.out();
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

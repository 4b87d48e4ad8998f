// The hosted start in-process: what the game server is handed, and in which order, by the world
// start-up of the dedicated server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AI/IAIMain.h"
#include "support/NullGameServer.h"
#include "support/TestGame.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "QvMenu/LevelManager.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/IGameServer.h"
#include "menuframework/Data.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
using korrin::test::readFile;

namespace {

// Writes down every call the hosted start makes.
class RecordingServer : public korrin_test::TestGame,
                        public korrin_test::NullGameServer,
                        public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static std::vector<std::string> calls;
    // Counts the living objects. Like `calls` it is static, so it can still be read after the game
    // has been released, which is how the tests see that unloading really destroys it.
    static int instances;
    // The factory handed to the class manager by RecordingModule; the start-up gets its game
    // server through it and the tests never build one themselves.
    static vosk::zarn::IBase* create(uint32_t iid, vosk::zarn::IBase* outer) {
        return vosk::zarn::createInstanceOf<RecordingServer>(iid, outer);
    }
    RecordingServer() { ++instances; }
    ~RecordingServer() { --instances; }
    // The class reaches IBase through several bases, so the cast decides which base part the
    // caller gets. A caller must cast the result back to the interface it asked for. Other ids
    // give null, and no reference is added here.
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<RecordingServer*>(this);
        if (iid == vosk::qv::IID_IGameServer) return static_cast<vosk::qv::IGameServer*>(self);
        return iid == vosk::qv::IID_IGame ? static_cast<vosk::qv::IGame*>(self) : nullptr;
    }
    void addScopableGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void removeGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void addStaticGhost(vosk::zarn::io::NetworkableDescriptor*) override {}

    // Formats one call into a line of `calls`. Text beyond 255 characters is cut off by vsnprintf,
    // and the format attribute lets the compiler check the arguments against the format.
    static void note(const char* format, ...) __attribute__((format(printf, 1, 2))) {
        char text[256];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        calls.push_back(text);
    }
    // The comma notes the call and then returns true, so that the start goes on.
    bool init() override { return note("init"), true; }
    // The mode is written as its number, so GPM_CQ shows as "mode 2".
    void setGamePlayMode(vosk::qv::GamePlayMode m) override { note("mode %d", m); }
    void setReconnectPassword(const std::string& t) override { note("reconnectPassword %s", t.c_str()); }
    void setGameInfo(int t, int s, int v, int p) override { note("gameInfo %d %d %d %d", t, s, v, p); }
    // Path, start-up script and session string are kept as well as noted, because their getters
    // have to give them back.
    void setGameLevelPath(const std::string& p) override { mPath = p, note("levelPath %s", p.c_str()); }
    std::string getGameLevelPath() const override { return mPath; }
    void setGameStartup(const std::string& f) override { mStartup = f, note("startup %s", f.c_str()); }
    std::string getGameStartup() const override { return mStartup; }
    // %g drops trailing zeros, so 75.0 and 300.0 are written as "nameTags 75 300" and a ratio of
    // 1.0 as "1".
    void setMaxNameTagDistance(float a, float b) override { note("nameTags %g %g", a, b); }
    void setNrOfRounds(int n) override { note("rounds %d", n); }
    void setTimeToNextWave(float v) override { note("wave %g", v); }
    void setSpawnDelay(float v) override { note("spawnDelay %g", v); }
    void setSoldierFFRatio(float v) override { note("soldierFF %g", v); }
    void setVehicleFFRatio(float v) override { note("vehicleFF %g", v); }
    void setDelayBeforeStartingGame(float v) override { note("startDelay %g", v); }
    void setTicketRatio(float v) override { note("tickets %g", v); }
    void setNumReconnectSlots(int n) override { note("reconnectSlots %d", n); }
    void setTeamRatio(float a, float b) override { note("teamRatio %g %g", a, b); }
    // Only the address and the port are noted. The address is quoted so that an empty one can
    // still be seen in the line. Returning true reports a started server without opening one.
    bool startServer(const std::string& a, int p, const std::string&, int) override {
        note("startServer '%s' %d", a.c_str(), p);
        return true;
    }
    void setPassword(const std::string& p) override { note("password %s", p.c_str()); }
    void setBandwidthChokeLimit(int v) override { note("choke %d", v); }
    void setMaxAllowedConnectionType(int v) override { note("connectionType %d", v); }
    void setAllowNoseCam(bool v) override { note("noseCam %d", v); }
    void setExternalViews(bool v) override { note("externalViews %d", v); }
    void setAutoBalanceTeam(bool v) override { note("autoBalance %d", v); }
    void setKickBack(float v) override { note("kickBack %g", v); }
    void setKickBackOnSplash(float v) override { note("kickBackSplash %g", v); }
    void setSoldierFFRatioOnSplash(float v) override { note("soldierFFSplash %g", v); }
    void setVehicleFFRatioOnSplash(float v) override { note("vehicleFFSplash %g", v); }
    void setTKPunishMode(bool v) override { note("tkPunish %d", v); }
    // The text is left out of the note because it holds the current date and time; a test reads it
    // through the getter and matches it against a pattern.
    void setUniqueSessionString(const std::string& s) override { mSession = s, note("session"); }
    std::string getUniqueSessionString() const override { return mSession; }

    std::string mPath, mStartup, mSession;
};
std::vector<std::string> RecordingServer::calls;
int RecordingServer::instances = 0;

// Registers the recording class under the game server's class id, once per process.
class RecordingModule : public vosk::zarn::IClassServer {
public:
    // Fixed counts: the module is a static object, so releasing it must not delete it.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        // The factory goes under the id of the real game server class, so code that asks for that
        // id gets the recording one.
        classes.push_back({vosk::qv::CID_GameServer, "test.RecordingServer", &RecordingServer::create});
    }
    void getSingletonList(std::vector<vosk::zarn::SingletonRegInfo>&) override {}
};

// Each test gets its own folder, Setup and level catalogue, with the channels caught in a string.
// The registered class and the script commands stay for the whole process, and the recorded calls
// are static, so SetUp has to clear them.
class HostStart : public ::testing::Test {
protected:
    // Runs once before the first test, as the class and the commands need registering only once.
    // The module is static because the class manager is given its address and goes on using it
    // after this function returns.
    static void SetUpTestSuite() {
        static RecordingModule module;
        vosk::zarn::classManager->registerServer(&module);
        vosk::qv::registerGameLayerCommands();
    }
    void SetUp() override {
        // The start-up works with relative paths such as "mods/KORRIN" and "korrin/levels/A/", so
        // the test has to be in its own folder before anything is written or loaded.
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-host-XXXXXX"));
        mDir = mFolder.dir();
        fs::create_directories(mDir / "mods/KORRIN/Settings");
        // The levels the map lists name: a start plays only a level with its archive and Init.con,
        // in a mode its game types offer and whose script it has. The level catalogue is made as
        // the menu controller makes it (a start with a menu makes its own).
        fs::create_directories(mDir / "mods/KORRIN/Archives/Korrin/Levels");
        // Opening the stream for output creates the file; an empty one is enough, since these
        // tests need the level files only to exist.
        const auto touch = [](const fs::path& file) { std::ofstream{file}.close(); };
        // For level A this makes A.zpk among the mod's archives, and under korrin/levels/A an
        // Init.con and, for each mode, a script beside it and another in GameTypes.
        for (const std::string level : {"A", "B"}) {
            touch(mDir / "mods/KORRIN/Archives/Korrin/Levels" / (level + ".zpk"));
            const fs::path folder = mDir / "korrin/levels" / level;
            fs::create_directories(folder / "GameTypes");
            touch(folder / "Init.con");
            // Only these two modes can be played from a map list here. The test of the other modes
            // writes no map list and calls `startHostGame` directly.
            for (const char* mode : {"conquest.con", "coop.con"}) {
                touch(folder / "GameTypes" / mode);
                touch(folder / mode);
            }
        }
        mSetup = std::make_unique<vosk::qv::Setup>();
        mSetup->getModPaths().push_back("mods/KORRIN");
        // A fixed host name, so that the session string's beginning is known: "alpha_".
        mSetup->mHostName = "alpha";
        vosk::zarn::setChannelStream(&mChannels);
        mCatalogue = std::make_unique<vosk::qv::menu::LevelManager>();
        mCatalogue->initLevels("Korrin/Levels/");
        // The list is static and still holds the calls of the test before.
        RecordingServer::calls.clear();
    }
    // The world is unloaded first, while Setup, the catalogue and the folder still exist, and the
    // channels are detached before the string stream they write to is destroyed. The result of the
    // unload is ignored, because a test may have unloaded already.
    void TearDown() override {
        mSetup->unloadWorld();
        vosk::zarn::setChannelStream(nullptr);
        mSetup.reset();
        mCatalogue.reset();
        mFolder.leave();
    }
    void write(const char* name, const std::string& text) {
        std::ofstream(mDir / "mods/KORRIN/Settings" / name, std::ios::binary) << text;
    }
    // The flush brings text still held by the channel stream into `mChannels`; without it the last
    // lines could be missing. The text builds up over the whole test and is not cleared by
    // reading.
    std::string channels() {
        vosk::zarn::channelStream().flush();
        return mChannels.str();
    }

    korrin::test::WorkingFolder mFolder;
    fs::path mDir;
    std::unique_ptr<vosk::qv::menu::LevelManager> mCatalogue;
    std::unique_ptr<vosk::qv::Setup> mSetup;
    std::ostringstream mChannels;
};

}  // namespace

TEST_F(HostStart, DefaultConquestSettingsReachTheGameServerInOrder) {
    write("ServerSettings.con", "game.serverGamePlayMode GPM_CQ\ngame.serverPassword \"pw\"\n");
    write("maplist.con", "game.addLevel A\ngame.addLevel B\ngame.setCurrentLevel A\n");
    ASSERT_TRUE(mSetup->initWorld());

    // The whole list is compared, so an extra, a missing or a moved call fails. The name tag
    // distances come twice, 75 before the server starts and 50 after it, so the later pair is the
    // one left in force. The script is set just before the mode, and the password follows the
    // server's start.
    const std::vector<std::string> expected = {"init",
                                               "gameInfo 0 0 2 32",
                                               "levelPath korrin/levels/A/",
                                               "nameTags 75 300",
                                               "rounds 5",
                                               "wave 20",
                                               "spawnDelay 3",
                                               "soldierFF 1",
                                               "vehicleFF 1",
                                               "startDelay 20",
                                               "tickets 1",
                                               "reconnectPassword ",
                                               "reconnectSlots 0",
                                               "teamRatio 1 1",
                                               "startup conquest.con",
                                               "mode 2",
                                               "startServer '' 14567",
                                               "password pw",
                                               "choke 0",
                                               "connectionType 5",
                                               "noseCam 1",
                                               "externalViews 1",
                                               "nameTags 50 300",
                                               "autoBalance 0",
                                               "kickBack 0",
                                               "kickBackSplash 0",
                                               "soldierFFSplash 1",
                                               "vehicleFFSplash 1",
                                               "tkPunish 0",
                                               "session"};
    EXPECT_EQ(RecordingServer::calls, expected);
    EXPECT_TRUE(mSetup->mHosting);
    EXPECT_TRUE(mSetup->mWorldLoaded);
    // The level being played is A, yet the saved list already names B as current: the start moves
    // the list on by one, so the next start goes on from there.
    EXPECT_EQ(readFile(mDir / "mods/KORRIN/Settings/maplist.con"),
              "game.addLevel A\ngame.addLevel B\ngame.setCurrentLevel B\n");

    // The cast matches the interface asked for, as the recording class's `queryInterface`
    // requires.
    auto* server = static_cast<vosk::qv::IGameServer*>(vosk::qv::game->queryInterface(vosk::qv::IID_IGameServer));
    // The host name, then eight digits beginning with 20 and four more, joined by underscores. The
    // digits depend on the clock, so only their form is checked.
    EXPECT_TRUE(korrin_test::matchesWhole(server->getUniqueSessionString(), "alpha_20[0-9]{6}_[0-9]{4}"))
        << server->getUniqueSessionString();
    std::string out = channels();
    EXPECT_NE(out.find("\nSTREAM_LOG: Level:korrin/levels/A/conquest.con"), std::string::npos) << out;
    EXPECT_TRUE(korrin_test::containsMatch(out, "\nFORMAT_LOG: Time:20[0-9]{2}/[0-9]{2}/[0-9]{2}:[0-9]{2}\\.[0-9]{2}"))
        << out;
    EXPECT_NE(out.find("\nSTREAM_DEBUG: startHostGame: "), std::string::npos);
    EXPECT_EQ(out.find("pw"), std::string::npos);  // the password is never printed

    // A second start while the world is loaded changes nothing; a game already there is not hosted again.
    RecordingServer::calls.clear();
    // The arguments differ from the first start's, so a start that did run would leave its calls
    // in the list just cleared.
    mSetup->startHostGame("", 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, "", false);
    // A world that is already loaded counts as success, even though nothing is started.
    EXPECT_TRUE(mSetup->initWorld());
    EXPECT_TRUE(RecordingServer::calls.empty());
    EXPECT_EQ(RecordingServer::instances, 1);

    // Unloading releases the game; a second unload reports that nothing was loaded.
    EXPECT_TRUE(mSetup->unloadWorld());
    // The global pointer is cleared as well, so later code cannot reach the released game. The
    // instance count of 0 then shows that no reference was left behind.
    EXPECT_EQ(vosk::qv::game, nullptr);
    EXPECT_EQ(RecordingServer::instances, 0);
    EXPECT_FALSE(mSetup->unloadWorld());
}

// Each mode is started directly through `startHostGame` with the values from the settings script.
// GPM_CQ, whose value is 2, is left to the test of the default settings.
TEST_F(HostStart, GamePlayModeChoosesTheGameModeScript) {
    struct Case {
        const char* mode;
        const char* startup;
        int value;
    };
    const Case cases[] = {
        {"GPM_CTF", "startup ctf.con", 1}, {"GPM_TDM", "startup tdm.con", 3}, {"GPM_COOP", "startup coop.con", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Cleared each round, so that the search below sees only this mode's start.
        RecordingServer::calls.clear();
        write("ServerSettings.con", std::string("game.serverGamePlayMode ") + c.mode + "\n");
        // A start does nothing while a world is loaded, so the last round's must go first. In the
        // first round nothing is loaded and the false it returns does not matter.
        mSetup->unloadWorld();
        // The script was rewritten for this round, so it is read again before its values are
        // passed on.
        mSetup->loadServerSettings();
        const auto& s = mSetup->mServerSettings;
        mSetup->startHostGame(s.serverName, s.serverMaxPlayers, s.serverScoreLimit, s.serverGameTime, 20, 0, 1, 1, 1, 5,
                              20, "", false);
        // Finds the script's line and takes the one right after it: for GPM_CTF "startup ctf.con"
        // has to be followed by "mode 1".
        auto at = std::find(RecordingServer::calls.begin(), RecordingServer::calls.end(), c.startup);
        // The order of the two checks matters: `at + 1` may be formed only once `at` is known not
        // to be the end, and it is read below.
        ASSERT_TRUE(at != RecordingServer::calls.end() && at + 1 != RecordingServer::calls.end());
        EXPECT_EQ(*(at + 1), "mode " + std::to_string(c.value));
    }
    // The co-operative mode runs the AI scripts.
    EXPECT_NE(channels().find("Korrin/Game/AIDefault.con"), std::string::npos);
}

// An AI main object that exists when the co-operative game starts gets the AI's share of the step
// from the settings' percentage; the other modes leave it.
TEST_F(HostStart, TheCooperativeStartGivesTheAIItsShare) {
    // Keeps each share it is given, so the list shows both the value and how often it was set.
    struct AI final : vosk::qv::ai::IAIMain {
        void updateAIObject(vosk::qv::ai::IAIObject*) override {}
        void setAISystemQuotient(const double& q) override { quotients.push_back(q); }
        std::vector<double> quotients;
    } ai;
    // Conquest comes first with the same percentage in its settings. It must add nothing, so a
    // single entry at the end can only be the co-operative start's.
    for (const char* mode : {"GPM_CQ", "GPM_COOP"}) {
        write("ServerSettings.con", std::string("game.serverGamePlayMode ") + mode + "\ngame.serverCoopCpu 35\n");
        mSetup->unloadWorld();
        mSetup->loadServerSettings();
        const auto& s = mSetup->mServerSettings;
        mSetup->startHostGame(s.serverName, s.serverMaxPlayers, s.serverScoreLimit, s.serverGameTime, 20, 0, 1, 1, 1, 5,
                              20, "", false);
    }
    // 35 percent becomes 35 / 100 = 0.35. The doubles are compared exactly, so a share worked out
    // in float would not match.
    EXPECT_EQ(ai.quotients, std::vector<double>{0.35});
}

// With a menu controller, the world start-up fills its host page from the settings script, and
// the hosted game takes the team ratios, the co-operative bot values and the server name from the
// page: a value changed on the page reaches the next start.
TEST_F(HostStart, TheHostedGameReadsTheControllersHostPage) {
    struct AI final : vosk::qv::ai::IAIMain {
        void updateAIObject(vosk::qv::ai::IAIObject*) override {}
        void setAISystemQuotient(const double& q) override { quotients.push_back(q); }
        std::vector<double> quotients;
    } ai;
    // The two team ratios differ, so that a swap of the sides would show. The name is written with
    // an underscore, which the page and the host log show as a space.
    write("ServerSettings.con",
          "game.serverGamePlayMode GPM_COOP\ngame.serverName \"Page_Host\"\ngame.serverAlliedTeamRatio 3\n"
          "game.serverAxisTeamRatio 2\ngame.serverCoopAiSkill 55\ngame.serverCoopCpu 35\n");
    write("maplist.con", "game.addLevel A\ngame.setCurrentLevel A\n");
    // The controller has to exist before the start-up, because that is when its page is filled.
    mSetup->mMenu = std::make_unique<vosk::qv::QvMenu>();
    vosk::qv::QvMenu& menu = *mSetup->mMenu;
    ASSERT_TRUE(mSetup->initWorld());
    EXPECT_EQ(menu.getServerName(), "Page Host");
    EXPECT_EQ(menu.getAlliedTeamRatio(), 3);
    EXPECT_EQ(menu.getAxisTeamRatio(), 2);
    EXPECT_EQ(menu.getCoopAiSkill(), 55);
    EXPECT_EQ(menu.getCoopCpu(), 35);
    // 4 is the same value that GPM_COOP gives as the game play mode.
    EXPECT_EQ(menu.getGameType(), 4);
    // The axis ratio is passed first and the allied one second: 2 and 3 here, the reverse of their
    // order in the script.
    EXPECT_NE(std::find(RecordingServer::calls.begin(), RecordingServer::calls.end(), "teamRatio 2 3"),
              RecordingServer::calls.end());
    EXPECT_EQ(ai.quotients, std::vector<double>{0.35});
    const std::string out = channels();
    // The page read the settings (their second reading) before the level was set.
    const size_t second = out.find("Setup::loadServerSettings", out.find("Setup::loadServerSettings") + 1);
    // A second reading must exist at all before its place in the log means anything.
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_LT(second, out.find("Dedicated server setting level to: A"));
    EXPECT_NE(out.find("\nSTREAM_LOG: StartHost:Page Host"), std::string::npos) << out;

    // The start-up's map id is the controller's current level's, which the start made current.
    ASSERT_NE(vosk::qv::menu::levelManager, nullptr);
    // The catalogue found the level's folder; its map id is set here.
    auto& levels = vosk::qv::menu::levelManager->mLevels;
    // The catalogue stores the bare folder name, so the level is looked up as "A" and not by its
    // full path.
    const auto found = std::find_if(levels.begin(), levels.end(), [](auto* l) { return l->mDirectory == "A"; });
    // Stops the test here if the level is missing, since the iterator is dereferenced next.
    ASSERT_NE(found, levels.end());
    (*found)->mMapId = "M7";
    // Called after the id is set, so that the controller takes the level with its new id. Setup
    // and the global server host must then both answer with it.
    menu.setCurrentLevel();
    EXPECT_EQ(mSetup->getMapId(), "M7");
    EXPECT_EQ(vosk::qv::gameServerHost->getMapId(), "M7");

    // The page's values, not the record's, go to the next start.
    auto* system = menu.getMenuSystem();
    // The values are changed in the page's own data and the settings script is left alone, so the
    // script still says 35 and 3. They are set as floats, also where the getters compare equal to
    // whole numbers.
    static_cast<vosk::mosk::Data*>(system->findNamedObject("Host/Create/Coop/CoopCpu"))->set(*system, 50.0f);
    static_cast<vosk::mosk::Data*>(system->findNamedObject("Host/Create/AlliedTeamRatio"))->set(*system, 4.0f);
    // Without the unload the next start would be ignored, as the world is still loaded.
    mSetup->unloadWorld();
    RecordingServer::calls.clear();
    // The settings are not read again here: name, limits and times come from the record, while the
    // ratios and the bot share have to come from the page.
    const auto& s = mSetup->mServerSettings;
    mSetup->startHostGame(s.serverName, s.serverMaxPlayers, s.serverScoreLimit, s.serverGameTime, 20, 0, 1, 1, 1, 5, 20,
                          "", false);
    // Only the allied ratio was changed, so the axis side keeps its 2 and the 3 becomes 4.
    EXPECT_NE(std::find(RecordingServer::calls.begin(), RecordingServer::calls.end(), "teamRatio 2 4"),
              RecordingServer::calls.end());
    // The share of the first start is still in the list, and the page's 50 percent adds 0.5 after
    // it.
    EXPECT_EQ(ai.quotients, (std::vector<double>{0.35, 0.5}));
    // The world goes before the menu controller it was started with; the unload in TearDown then
    // finds nothing loaded.
    mSetup->unloadWorld();
    mSetup->mMenu.reset();
}

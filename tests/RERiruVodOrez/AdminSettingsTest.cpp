// The admin settings script and the remote-console switch, remote admin, the team-kill rules, the
// run-time and sound settings through their commands, and the restart command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/NullGameServer.h"
#include "support/TestGame.h"
#include "support/TextCount.h"
#include "Engine/Core/Debug.h"
#include "REZudizUruruz/IGameServer.h"
#include "REZudizUruruz/TeamKillRules.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "engine/console/OldConsole.h"
#include "engine/console/SecretLines.h"
#include "RERiruVodOrez/Program/AdminSettings.h"
#include "RERiruVodOrez/Program/ConsoleAccess.h"
#include "RERiruVodOrez/Program/RuntimeSettings.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
using korrin::test::readFile;
using vosk::qv::AdminSettings;

namespace {

// The game base with nothing more than it needs to stand alone.
class AdminGame final : public korrin_test::TestGame {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return std::string(); }
};

unsigned fileMode(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A file manager over a fresh temporary working folder, the commands registered, one Setup.
class AdminFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vosk::qv::registerGameLayerCommands(); }
    void SetUp() override {
        ASSERT_TRUE(mFolder.enter("/tmp/korrin-admin-XXXXXX"));
        mDir = mFolder.dir();
        fs::create_directories(mDir / "mods/KORRIN/Settings");
        mSavedConsole = io::mainConsole;
        io::mainConsole = &mConsole;
        mSetup = std::make_unique<vosk::qv::Setup>();
        vosk::zarn::setChannelStream(&mChannels);
    }
    void TearDown() override {
        vosk::zarn::setChannelStream(nullptr);
        mSetup.reset();
        io::mainConsole = mSavedConsole;
        mFolder.leave();
    }
    std::string channels() {
        vosk::zarn::channelStream().flush();
        return mChannels.str();
    }
    std::string run(const std::string& line) {
        std::string out;
        vosk::qv::executeConsoleLine(line + "\n", out);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    fs::path script() const { return mDir / "mods/KORRIN/Settings/AdminSettings.con"; }

    korrin::test::WorkingFolder mFolder;
    fs::path mDir;
    io::OldConsole mConsole;
    io::Console* mSavedConsole = nullptr;
    std::unique_ptr<vosk::qv::Setup> mSetup;
    std::ostringstream mChannels;
};

}  // namespace

TEST(AdminSettingsScript, HoldsOneLinePerSwitchThatIsOn) {
    AdminSettings s;
    s.remoteConsoleUserName = "boss";
    s.remoteConsolePassword = "pw";
    s.remoteConsolePort = 4711;
    s.remoteAdminPassword = "ra";
    struct Case {
        bool console, admin;
        const char* text;
    };
    const Case cases[] = {
        {false, false, ""},
        {true, false, "admin.enableRemoteConsole boss pw 4711\n"},
        {false, true, "admin.enableRemoteAdmin ra\n"},
        {true, true, "admin.enableRemoteAdmin ra\nadmin.enableRemoteConsole boss pw 4711\n"},
    };
    for (const Case& c : cases) {
        s.remoteConsoleEnabled = c.console;
        s.remoteAdminEnabled = c.admin;
        EXPECT_EQ(vosk::qv::adminSettingsScript(s), c.text);
    }
}

TEST_F(AdminFiles, RemoteConsoleSwitchRunsTheServerAndIsSavedPrivately) {
    // An existing readable file gets the owner-only mode before the passwords are written.
    std::ofstream(script()) << "";
    fs::permissions(script(), fs::perms(0644));

    run("admin.enableRemoteConsole boss first 0");
    EXPECT_TRUE(mSetup->mRemoteConsoleRunning);
    EXPECT_EQ(run("admin.getRemoteConsoleEnabled"), "1");
    auto* running = mSetup->mRemoteConsoleServer.get();
    // A second enable keeps the running server but records the new login for the next save.
    run("admin.enableRemoteConsole other second 0");
    EXPECT_EQ(mSetup->mRemoteConsoleServer.get(), running);
    mSetup->saveAdminSettings();
    EXPECT_EQ(readFile(script()), "admin.enableRemoteConsole other second 0\n");
    EXPECT_EQ(fileMode(script()), 0600u);

    run("admin.disableRemoteConsole");
    EXPECT_FALSE(mSetup->mRemoteConsoleRunning);
    EXPECT_EQ(run("admin.getRemoteConsoleEnabled"), "0");
    mSetup->saveAdminSettings();
    EXPECT_EQ(readFile(script()), "");

    // Loading runs the script: the switch comes back on and the server starts.
    std::ofstream(script()) << "admin.enableRemoteConsole boss third 0\n";
    mSetup->loadAdminSettings();
    EXPECT_TRUE(mSetup->mRemoteConsoleRunning);
    EXPECT_TRUE(mSetup->mAdminSettings.remoteConsoleEnabled);
    EXPECT_EQ(mSetup->mAdminSettings.remoteConsolePassword, "third");
    mSetup->disableRemoteConsole();

    // Without a port the record holds the default one.
    mSetup->mRemoteConsoleRunning = true;  // keeps the server from listening on the fixed port
    run("admin.enableRemoteConsole boss pw");
    EXPECT_EQ(mSetup->mAdminSettings.remoteConsolePort, 4711);
    mSetup->mRemoteConsoleRunning = false;

    EXPECT_EQ(channels().find("first"), std::string::npos);
    EXPECT_EQ(channels().find("second"), std::string::npos);
    EXPECT_EQ(channels().find("third"), std::string::npos);
}

TEST_F(AdminFiles, LoginValuesTheScriptCouldNotReadBackAreRefused) {
    for (const char* bad : {"pa\"ss", "tab\there", "del\x7f"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(mSetup->enableRemoteConsole("boss", bad, 0));
        EXPECT_FALSE(mSetup->enableRemoteConsole(bad, "pw", 0));
        EXPECT_FALSE(mSetup->mRemoteConsoleRunning);
        EXPECT_FALSE(mSetup->mAdminSettings.remoteConsoleEnabled);
    }
    EXPECT_FALSE(mSetup->enableRemoteConsole("boss", "two words", 0));
    EXPECT_FALSE(mSetup->enableRemoteConsole("boss", "pw", 70000));
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Refused remote console password"), std::string::npos);
}

TEST_F(AdminFiles, RemoteAdminPasswordRunsLinesAndIsSaved) {
    using Result = vosk::qv::RemoteCommandResult;
    AdminGame admin;
    EXPECT_EQ(admin.runRemoteCommand("", "console.engineSpeed 0.5"), Result::Refused);
    EXPECT_NE(channels().find("\nSTREAM_WARNING: remoteconsole is not active"), std::string::npos);

    // Refused with a warning and never saved: an empty password, one of nine characters.
    for (const char* refused : {"", "ninechars"}) {
        EXPECT_FALSE(admin.enableRemoteAdmin(refused)) << refused;
        EXPECT_FALSE(admin.getRemoteConsoleActive());
        EXPECT_FALSE(mSetup->mAdminSettings.remoteAdminEnabled);
    }
    EXPECT_EQ(korrin_test::occurrences(
                  channels(), "\nSTREAM_WARNING: enableRemoteAdmin refused: the password must have 1 to 8 characters"),
              2);
    EXPECT_EQ(admin.runRemoteCommand("", "console.engineSpeed_2"), Result::Refused);
    EXPECT_TRUE(admin.enableRemoteAdmin("secret"));
    EXPECT_TRUE(mSetup->mAdminSettings.remoteAdminEnabled);

    EXPECT_EQ(admin.runRemoteCommand("Secret", "console.engineSpeed_0.5"), Result::WrongPassword);  // case counts
    for (const char* wrong : {"secre", "secret1", "", "secreT"})
        EXPECT_EQ(admin.runRemoteCommand(wrong, "console.engineSpeed_0.5"), Result::WrongPassword) << wrong;
    EXPECT_EQ(admin.runRemoteCommand("secret", std::string(64, 'x')),
              Result::Refused);  // longer than the event carries
    EXPECT_FLOAT_EQ(mSetup->getEngineSpeed(), 1.0f);
    EXPECT_EQ(admin.runRemoteCommand("secret", "console.engineSpeed_0.5"), Result::Ran);
    EXPECT_FLOAT_EQ(mSetup->getEngineSpeed(), 0.5f);
    EXPECT_NE(channels().find("\nSTREAM_WARNING: Executing remote command: console.engineSpeed 0.5"),
              std::string::npos);
    // A line carrying a password is logged without it.
    EXPECT_EQ(admin.runRemoteCommand("secret", "admin.enableRemoteConsole_boss_hidden1_0"), Result::Ran);
    EXPECT_EQ(mSetup->mAdminSettings.remoteConsolePassword, "hidden1");
    EXPECT_EQ(channels().find("hidden1"), std::string::npos);
    mSetup->disableRemoteConsole();
    // A remote user's paths stay inside the game folder.
    EXPECT_EQ(admin.runRemoteCommand("secret", "run_/etc/passwd"), Result::Ran);
    EXPECT_NE(channels().find("run: path \"/etc/passwd.con\" refused for a remote user"), std::string::npos)
        << channels();
    EXPECT_EQ(channels().find("secret"), std::string::npos);

    mSetup->saveAdminSettings();
    EXPECT_EQ(readFile(script()), "admin.enableRemoteAdmin secret\n");
    admin.disableRemoteAdmin();
    EXPECT_EQ(admin.runRemoteCommand("secret", "console.engineSpeed_2"), Result::Refused);
    EXPECT_EQ(admin.getRemoteConsolePassword(), "secret");  // the password stays
    mSetup->saveAdminSettings();
    EXPECT_EQ(readFile(script()), "");
    // A refused password leaves the one before.
    EXPECT_TRUE(admin.enableRemoteAdmin("8charsOK"));
    EXPECT_FALSE(admin.enableRemoteAdmin("9charsBAD"));
    EXPECT_EQ(admin.getRemoteConsolePassword(), "8charsOK");
    EXPECT_TRUE(admin.getRemoteConsoleActive());
    EXPECT_FLOAT_EQ(mSetup->getEngineSpeed(), 0.5f);
}

TEST(AdminSettingsScript, SecretsAreMaskedInShownLines) {
    struct Case {
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {"admin.enableRemoteConsole boss pw 4711", "admin.enableRemoteConsole ***"},
        {"ADMIN.ENABLEREMOTEADMIN x", "ADMIN.ENABLEREMOTEADMIN ***"},
        {"game.serverPassword \"abc\"", "game.serverPassword ***"},
        {"game.setServerPassword abc", "game.setServerPassword ***"},
        {"admin.disableRemoteConsole", "admin.disableRemoteConsole"},
        {"game.serverName pw", "game.serverName pw"},
        {"admin.xenableRemoteAdmin pw", "admin.xenableRemoteAdmin pw"},
    };
    for (const Case& c : cases) EXPECT_EQ(vosk::zarn::io::lineWithoutSecrets(c.line), c.shown) << c.line;
    // A getter's answer is the password itself; other answers keep their lines but any login in them.
    EXPECT_EQ(vosk::zarn::io::answerWithoutSecrets("game.serverPassword", "abc"), "***");
    EXPECT_EQ(vosk::zarn::io::answerWithoutSecrets("game.serverPassword", ""), "");
    EXPECT_EQ(vosk::zarn::io::answerWithoutSecrets("game.listMaps", "Map:0 a\nadmin.enableRemoteAdmin pw\n"),
              "Map:0 a\nadmin.enableRemoteAdmin ***\n");

    EXPECT_EQ(vosk::qv::restartOptionsWithoutSecrets("+reconnectPassword abcd +reconnectSlots 4"),
              "+reconnectPassword *** +reconnectSlots 4");
    EXPECT_EQ(vosk::qv::restartOptionsWithoutSecrets("+hostServer 1"), "+hostServer 1");
}

// The restart takes the reconnect password out of the options it puts on the next run's command
// line.
TEST(SelfRestart, TheReconnectPasswordLeavesTheOptions) {
    struct Case {
        const char* options;
        const char* kept;
        const char* password;
    };
    const Case cases[] = {
        {"+reconnectPassword 6022 +reconnectSlots 3", "+reconnectSlots 3", "6022"},
        {"+hostServer 1 +reconnectPassword 0001 +reconnectSlots 1", "+hostServer 1 +reconnectSlots 1", "0001"},
        {"+hostServer 1", "+hostServer 1", ""},
        {"", "", ""},
        {"+reconnectSlots 1 +reconnectPassword", "+reconnectSlots 1", ""},
    };
    for (const Case& c : cases) {
        std::string password = "old";
        EXPECT_EQ(vosk::qv::restartOptionsWithoutReconnectPassword(c.options, password), c.kept) << c.options;
        EXPECT_EQ(password, c.password) << c.options;
    }
}

TEST(SelfRestart, CommandLineOfTheNextRun) {
    using V = std::vector<std::string>;
    EXPECT_EQ(vosk::qv::restartArguments("KORRIN", "", "ServerSettings.con"),
              (V{"+game", "KORRIN", "+restart 1", "+dedicated 1", "+config", "ServerSettings.con"}));
    EXPECT_EQ(
        vosk::qv::restartArguments("M", "+reconnectPassword p +reconnectSlots 2", "c.con"),
        (V{"+game", "M", "+restart 1", "+dedicated 1", "+reconnectPassword p +reconnectSlots 2", "+config", "c.con"}));
}

TEST_F(AdminFiles, RestartThatCannotExecuteEndsWithStatus42) {
    vosk::zarn::setChannelStream(nullptr);
    vosk::qv::setRestartExecutable((mDir / "missing-program").string());
    EXPECT_EXIT(mSetup->restartZoviduzod("", "KORRIN"), ::testing::ExitedWithCode(42),
                "FAILED TO RESTART SERVER! Reason: No such file or directory");
    mSetup->mExitAtRestart = true;
    EXPECT_EXIT(mSetup->restartZoviduzod("", "KORRIN"), ::testing::ExitedWithCode(0), "");
    vosk::qv::setRestartExecutable(vosk::qv::kRestartExecutable);
}

TEST_F(AdminFiles, ConsoleAndSoundSettingsReadBackThroughTheirCommands) {
    struct Case {
        const char* set;  // empty: read only
        const char* get;
        const char* value;
    };
    const Case cases[] = {
        {"", "console.worldsize", "4096"},
        // Sizes at the ends of the whole numbers read back as set (the float they are kept as is
        // 2^31 for the largest).
        {"console.worldsize 2147483647", "console.worldsize", "2147483647"},
        {"console.worldsize -2147483648", "console.worldsize", "-2147483648"},
        {"console.worldsize 2048", "console.worldsize", "2048"},
        {"console.engineSpeed 0.5", "console.engineSpeed", "0.5"},
        {"console.showFPS 1", "console.showFPS", "1"},
        {"console.showStats 1", "console.showStats", "1"},
        {"console.showNetGraph 1", "console.showNetGraph", "1"},
        {"", "sound.soundStreamUpdateFrequency", "20"},
        {"", "sound.reserve2dMonoChans", "0/0/0"},
        {"", "sound.updateFrequency", "15"},
        {"sound.updateFrequency 30", "sound.updateFrequency", "30"},
        {"sound.updateFrequency 0", "sound.updateFrequency", "2.93874e-39"},
        {"sound.soundBufferCacheSize 512", "sound.soundBufferCacheSize", "0"},
        {"sound.reserve2dStereoChans 1/2/3", "sound.reserve2dStereoChans", "1/2/3"},
        {"sound.relaxHwReservations 4/5/6", "sound.relaxHwReservations", "4/5/6"},
        {"sound.soundStreamUpdateFrequency 7", "sound.soundStreamUpdateFrequency", "7"},
        {"sound.showSoundInfo 1", "sound.showSoundInfo", "1"},
        {"sound.drawSoundObjects 1", "sound.drawSoundObjects", "1"},
        {"game.viewDistance 300", "game.viewDistance", "300"},
        {"game.worldBorderFog 1", "game.worldBorderFog", "1"},
        {"game.exitAtRestart 1", "game.exitAtRestart", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.get);
        if (*c.set) {
            EXPECT_EQ(run(c.set), "");
        }
        EXPECT_EQ(run(c.get), c.value);
    }
    EXPECT_EQ(mSetup->getWorldMapSizeZ(), 2048.0f);
    // The display object's flags do not exist on the server, with and without an argument.
    EXPECT_EQ(run("console.showClientPredictionStatus"), run("console.drawFpsGraph 1"));
    EXPECT_NE(run("console.showClientPredictionStatus"), "0");
    // The team-kill commands need a game server.
    EXPECT_EQ(run("admin.nrOfTKToKick"), "Unknown object or method!");
}

TEST(RuntimeSettings, ValuesWithBehaviour) {
    // The AI's share of the view distance.
    EXPECT_NEAR(vosk::qv::aiViewDistance(300, 100, 500), 168.0f, 0.01f);
    EXPECT_NEAR(vosk::qv::aiViewDistance(300, 400, 500), 234.0f, 0.01f);
    EXPECT_NEAR(vosk::qv::aiViewDistance(300, 0, 1000), 150.0f, 0.01f);

    // The game mode's text form reads back byte for byte.
    struct Case {
        const char* text;
        int mode;
        const char* written;
    };
    const Case cases[] = {{"GMServer", 2, "GMServer"},
                          {"gmserver", 4, "GMInvalid"},
                          {"GMClientServer", 3, "GMClientServer"},
                          {"GMInvalid", 4, "GMInvalid"}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        vosk::qv::QVGameMode mode = vosk::qv::GMSingle;
        in >> mode;
        EXPECT_EQ(mode, c.mode) << c.text;
        std::ostringstream out;
        out << mode;
        EXPECT_EQ(out.str(), c.written);
    }
    EXPECT_EQ(vosk::qv::languageName(1), "German");
    EXPECT_EQ(vosk::qv::languageName(9), "");
}

TEST(TeamKillRules, CountingForgivingAndPunishing) {
    using vosk::qv::TeamKillRecord;
    using vosk::qv::TeamKillRules;
    using Action = TeamKillRules::Action;

    // The normal mode with a limit of 3: the third team kill gets the killer killed and he may not
    // spawn again; a forgiven kill no longer counts.
    TeamKillRules rules;
    rules.setNrOfTKToKick(3);
    TeamKillRecord killer, victim;
    EXPECT_EQ(rules.teamKill(7, killer, victim), Action::None);
    EXPECT_EQ(TeamKillRules::killerOf(victim), 7);
    rules.forgive(victim, &killer);
    EXPECT_EQ(killer.punishTaken, 0);
    EXPECT_EQ(killer.pending, 0);
    EXPECT_EQ(victim.tkPlayerId, -1);
    rules.forgive(victim, &killer);  // nothing left to forgive
    EXPECT_EQ(killer.punishTaken, 0);
    EXPECT_EQ(rules.teamKill(7, killer, victim), Action::None);
    EXPECT_EQ(rules.teamKill(7, killer, victim), Action::None);
    EXPECT_EQ(rules.teamKill(7, killer, victim), Action::Kill);
    EXPECT_FALSE(rules.maySpawn(killer));
    EXPECT_FALSE(rules.banOnRemoval(killer));
    rules.setBanPlayerOnTKKick(true);
    EXPECT_TRUE(rules.banOnRemoval(killer));
    EXPECT_EQ(rules.punish(victim, &killer), Action::None);  // punish does nothing in the normal mode
    EXPECT_EQ(killer.punishTaken, 3);

    // A limit of 0 switches it off; a negative limit is stored as 0.
    rules.setNrOfTKToKick(-2);
    EXPECT_EQ(rules.getNrOfTKToKick(), 0.0f);
    EXPECT_TRUE(rules.maySpawn(killer));

    // Punish mode: a team kill changes no count until the victim punishes; forgive does nothing.
    TeamKillRules punish;
    punish.setTKPunishMode(true);
    punish.setNrOfTKToKick(1);
    TeamKillRecord k2, v2;
    EXPECT_EQ(punish.teamKill(3, k2, v2), Action::None);
    EXPECT_EQ(k2.punishTaken, 0);
    punish.forgive(v2, &k2);
    EXPECT_EQ(TeamKillRules::killerOf(v2), 3);
    EXPECT_EQ(punish.punish(v2, &k2), Action::Kick);
    EXPECT_EQ(v2.tkPlayerId, -1);

    // The spawn penalty: pending kills times the penalty, rounded up, in whole spawn waves.
    punish.setSpawnDelayPenaltyForTK(0.4f);
    k2.pending = 2;
    EXPECT_FLOAT_EQ(punish.spawnPenalty(k2, 10, 5), 15.0f);  // ceil(0.8) = 1 wave of 15 s
    EXPECT_EQ(k2.pending, 0);
}

namespace {

// A game server that only keeps its status.
class StatusGame final : public korrin_test::TestGame, public korrin_test::NullGameServer {
public:
    StatusGame() { m_maxNameTagDistance = 300; }
    int addRef() override { return 1; }
    int release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<StatusGame*>(this);
        if (iid == vosk::qv::IID_IGameServer) return static_cast<vosk::qv::IGameServer*>(self);
        if (iid == vosk::qv::IID_IGame || iid == vosk::zarn::IID_IBase) return static_cast<vosk::qv::IGame*>(self);
        return nullptr;
    }
    void addScopableGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void removeGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    void addStaticGhost(vosk::zarn::io::NetworkableDescriptor*) override {}
    std::string getGameLevelPath() const override { return std::string(); }
    int getGameStatus() override { return status; }
    void setGameStatus(int s) override { status = s; }
    vosk::qv::TeamKillRules* getTeamKillRules() override { return &rules; }
    void setMaxAllowedConnectionType(int type) override { maxType = type; }
    int getMaxAllowedConnectionType() const override { return maxType; }
    int status = 1;
    int maxType = 5;
    vosk::qv::TeamKillRules rules;
};

}  // namespace

TEST_F(AdminFiles, PauseIsCarriedOutAtTheEndOfAFrame) {
    StatusGame fake;
    vosk::qv::IGame* saved = vosk::qv::game;
    vosk::qv::game = &fake;
    // The request waits for the main loop's call at the end of the frame.
    run("game.toggleGamePause");
    EXPECT_TRUE(mSetup->mPauseRequested);
    EXPECT_EQ(fake.status, 1);
    mSetup->toggleGamePause(mSetup->mPauseValue);
    EXPECT_FALSE(mSetup->mPauseRequested);
    EXPECT_EQ(fake.status, 4);
    // A second request while one is pending is carried out at once: back to the saved status.
    run("admin.toggleGamePause");
    run("admin.toggleGamePause");
    EXPECT_FALSE(mSetup->mPauseRequested);
    EXPECT_EQ(fake.status, 1);
    // Before the game a request stays pending; at the end of the game none is taken.
    fake.status = 3;
    run("game.toggleGamePause");
    mSetup->toggleGamePause(true);
    EXPECT_TRUE(mSetup->mPauseRequested);
    EXPECT_EQ(fake.status, 3);
    mSetup->mPauseRequested = false;
    fake.status = 2;
    run("game.toggleGamePause");
    EXPECT_FALSE(mSetup->mPauseRequested);
    vosk::qv::game = saved;
}

TEST_F(AdminFiles, WelcomeLinesAppendInOrderAndTheConnectionTypeKeepsKnownValues) {
    vosk::qv::ServerSettings& s = mSetup->mServerSettings;
    struct Case {
        int index;
        const char* text;
        int count;  // afterwards
    };
    const Case cases[] = {
        {2, "early", 0},    {-1, "negative", 0}, {0, "Hello_all", 1},
        {1, "line_two", 2}, {0, "replace", 2},   {2, "three", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        mSetup->setServerWelcomeMessage(c.index, c.text);
        EXPECT_EQ(s.welcomeLineCount, c.count);
    }
    EXPECT_EQ(mSetup->getServerWelcomeMessage(0), "Hello all");
    EXPECT_EQ(mSetup->getServerWelcomeMessage(1), "line two");
    for (int i = 3; i < 10; ++i) mSetup->setServerWelcomeMessage(i, "more");
    mSetup->setServerWelcomeMessage(10, "eleventh");
    EXPECT_EQ(s.welcomeLineCount, 10);
    // Indexes outside the ten slots never reach outside them.
    EXPECT_EQ(mSetup->getServerWelcomeMessage(10), "");
    EXPECT_EQ(mSetup->getServerWelcomeMessage(-5), "");
    // A slot is read as it is, without looking at the count (a new settings load starts at 0).
    s.welcomeLineCount = 1;
    EXPECT_EQ(mSetup->getServerWelcomeMessage(2), "three");
    EXPECT_EQ(mSetup->getServerWelcomeMessage(9), "more");

    mSetup->setServerMaxAllowedConnectionType(vosk::qv::CTModem56Kbps);
    EXPECT_EQ(s.serverMaxAllowedConnectionType, vosk::qv::CTModem56Kbps);
    EXPECT_NE(channels().find("\nSTREAM_DEBUG: setup.setMaxAllowedCT CTModem56Kbps"), std::string::npos);
    mSetup->setServerMaxAllowedConnectionType(vosk::qv::CTNumTypes);
    EXPECT_EQ(s.serverMaxAllowedConnectionType, vosk::qv::CTModem56Kbps);
    EXPECT_NE(channels().find("\nSTREAM_DEBUG: setup.setMaxAllowedCT CTNumTypes"), std::string::npos);
}

TEST_F(AdminFiles, RunningGameServerValuesThroughAdminCommands) {
    StatusGame fake;
    vosk::qv::IGame* saved = vosk::qv::game;
    vosk::qv::game = &fake;
    struct Case {
        const char* set;
        const char* get;
        const char* value;
    };
    const Case cases[] = {
        {"", "admin.nrOfTKToKick", "5"},
        {"admin.nrOfTKToKick 4", "admin.nrOfTKToKick", "4"},
        {"admin.nrOfTKToKick -2", "admin.nrOfTKToKick", "0"},
        {"admin.nrOfTKToKick 2147483647", "admin.nrOfTKToKick", "2147483647"},
        {"", "admin.spawnDelayPenaltyForTK", "1"},
        {"admin.spawnDelayPenaltyForTK 2.5", "admin.spawnDelayPenaltyForTK", "2.5"},
        {"admin.banPlayerOnTKKick 1", "admin.banPlayerOnTKKick", "1"},
        {"admin.TKPunishMode 1", "admin.TKPunishMode", "1"},
        {"", "admin.maxAllowedConnectionType", "CTLanT1"},
        {"admin.maxAllowedConnectionType CTModem56Kbps", "admin.maxAllowedConnectionType", "CTModem56Kbps"},
        {"admin.maxAllowedConnectionType Fast", "admin.maxAllowedConnectionType", "CTModem56Kbps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.get);
        if (*c.set) {
            EXPECT_EQ(run(c.set), "");
        }
        EXPECT_EQ(run(c.get), c.value);
    }
    // The client's command is never active on the server.
    EXPECT_EQ(run("admin.execRemoteCommand x"), run("console.drawFpsGraph"));
    // Name-tag distances stay within the game's maxima.
    run("game.setNameTagDistance 1000 10");
    EXPECT_EQ(mSetup->mNameTagDistance, 300.0f);
    EXPECT_EQ(mSetup->mNameTagDistanceScope, 10.0f);
    run("game.getNameTagDistance");
    EXPECT_NE(channels().find("\nSTREAM_WARNING: getNameTagDistance : 300 : 10"), std::string::npos);
    vosk::qv::game = saved;
}

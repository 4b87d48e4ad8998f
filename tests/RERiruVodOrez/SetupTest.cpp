// The option phase, the setup object's defaults, the step counter and the processor helpers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "support/TestGame.h"
#include "RERiruVodOrez/Base/Game.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/System.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "RERiruVodOrez/Program/EngineHooks.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/LogService.h"
#include "engine/console/RemoteConsole.h"
#include "RERiruVodOrez/Program/SelfRestart.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/Program/SimpleParser.h"
#include "RERiruVodOrez/Program/System.h"

using SetupObject = vosk::qv::Setup;
using vosk::qv::SimpleParser;

namespace {

// Captures the channel output of one scope.
struct CaptureChannels {
    std::ostringstream text;
    CaptureChannels() { vosk::zarn::setChannelStream(&text); }
    ~CaptureChannels() { vosk::zarn::setChannelStream(nullptr); }
};

// Standard input of the frames for one scope: an empty, closed one.
struct EmptyStandardInput {
    int saved = dup(0);
    bool ok = false;
    EmptyStandardInput() {
        int devNull = open("/dev/null", O_RDONLY);
        if (devNull < 0) return;
        dup2(devNull, 0);
        close(devNull);
        ok = true;
    }
    ~EmptyStandardInput() {
        dup2(saved, 0);
        close(saved);
    }
};

// Frames capped at 60 a second with simulation steps of 1/30 s, the clock started.
void startPacedFrames(SetupObject& s) {
    s.mFrameRateCap = 60.0f;
    s.mSimulationStep = 1.0f / 30.0f;
    s.initTime();
}

}  // namespace

TEST(SimpleParser, GetKeyRecognisesKeyBlankAndValue) {
    SimpleParser p('+');
    p.add(0, "restart");
    p.add(1, "game");
    p.add(1, "ignored");  // a taken id keeps its first key
    struct Case {
        const char* text;
        bool ok;
        int id;
        const char* value;
    };
    const Case cases[] = {
        {"restart 1", true, 0, "1"},
        {"restart  1", true, 0, ""},   // a second blank gives an empty value
        {"restart", false, -1, ""},    // no blank behind the key
        {"Restart 1", false, -1, ""},  // keys are case-sensitive
        {"game \"My Mod\" x", true, 1, "My Mod"},
        {"game \"My Mod", false, 1, ""},  // no closing quote
        {"game a\tb", true, 1, "a"},
        {"ignored x", false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int id = 99;
        std::string value;
        EXPECT_EQ(p.getKey(c.text, &id, &value), c.ok);
        EXPECT_EQ(id, c.id);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    std::string value;
    int id;
    ASSERT_TRUE(p.getKey("game " + std::string(300, 'x'), &id, &value));
    EXPECT_EQ(value.size(), SimpleParser::MaxValueLength);
}

TEST(SimpleParser, ParseStringFindsEveryPrefix) {
    SimpleParser p('+');
    p.add(7, "playerName");
    p.add(19, "game");
    CaptureChannels capture;
    std::list<std::pair<int, std::string>> out;
    ASSERT_TRUE(p.parseString("+playerName a+game b", out));
    std::list<std::pair<int, std::string>> expected = {{7, "a+game"}, {19, "b"}};
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(p.parseString("+nothing known", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(p.parseString("no prefix", out));
}

TEST(SimpleParser, JoinCommandLineTrimsAllButTheFirstArgument) {
    struct Case {
        std::vector<const char*> args;
        const char* line;
    };
    const Case cases[] = {
        {{}, ""},
        {{" +game"}, " +game"},
        {{"+game", "  MyMod\t"}, "+game MyMod"},
        {{"+game", "   "}, "+game    "},
        {{"+game", ""}, "+game "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vosk::qv::joinCommandLine(static_cast<int>(c.args.size()), c.args.data()), c.line);
    }
}

TEST(SetupObject, ConstructionDefaultsAndPublication) {
    SetupObject s;
    EXPECT_EQ(vosk::qv::setup, &s);
    EXPECT_TRUE(s.mDedicated);
    EXPECT_FALSE(s.mInteractive);
    EXPECT_FLOAT_EQ(s.mFrameRateCap, 100.0f);
    EXPECT_EQ(s.mGoToInterface, -1);
    EXPECT_EQ(s.mConfigName, "ServerSettings.con");
    EXPECT_EQ(s.mCurrentModPath, "mods/KORRIN/");
    EXPECT_EQ(s.mCustomGame.id, "KORRIN");
    // Archives saved from now on follow the running custom game.
    EXPECT_EQ(vosk::zarn::io::FlatArchive::getModId(), "KORRIN");
    s.mCustomGame.id = "Elmor1";
    EXPECT_EQ(vosk::zarn::io::FlatArchive::getModId(), "Elmor1");
    EXPECT_EQ(s.mFpsHistory.size(), 200u);
    EXPECT_FLOAT_EQ(s.mBeforeSpawnCameraPositions[1].x, 150.0f);
}

TEST(SetupObject, OptionPhaseWritesTheMembers) {
    CaptureChannels capture;
    {
        SetupObject s;
        EXPECT_FALSE(s.handleCommandLine(
            "+game MyMod +config Server2.con +restart 1 +goToInterface 3x +campaignId abc +continueCampaign 1 "
            "+campaignProfile Pro +reconnectSlots 4 +joinServer 1.2.3.4 +isInternet 1 +hostServer 1 +NoDll 1"));
        EXPECT_EQ(s.mCustomGame.id, "MyMod");
        EXPECT_EQ(s.mCurrentModPath, "mods/MyMod/");
        EXPECT_EQ(s.mConfigName, "Server2.con");
        EXPECT_TRUE(s.mRestart);
        EXPECT_EQ(s.mGoToInterface, 3);
        EXPECT_TRUE(s.mContinueCampaign);
        EXPECT_EQ(s.mCampaignId, 0);
        EXPECT_EQ(s.mCampaignProfile, "Pro");
        EXPECT_EQ(s.mReconnectSlots, 4);
        EXPECT_TRUE(s.mJoinServer);
        EXPECT_EQ(s.mJoinAddress, "1.2.3.4");
        EXPECT_TRUE(s.mJoinIsInternet);
        EXPECT_TRUE(s.mHostServer);
        EXPECT_TRUE(s.mNoDll);
        // Without "+restart 1" start clears the restart state.
        s.resetRestartState();
        EXPECT_FALSE(s.mHostServer);
        EXPECT_FALSE(s.mJoinServer);
        EXPECT_FALSE(s.mContinueCampaign);
        EXPECT_EQ(s.mGoToInterface, -1);
    }
    {
        SetupObject s;
        // Flags take only the exact value 1; a later non-1 value never clears one; texts: the last wins.
        s.handleCommandLine("+restart 01 +dedicated true +NoDll 1 +NoDll 0 +playerName A +playerName B");
        EXPECT_FALSE(s.mRestart);
        EXPECT_TRUE(s.mDedicated);
        EXPECT_TRUE(s.mNoDll);
        EXPECT_EQ(s.mPlayerName, "B");
    }
    // The server settings file stays one plain name in the settings folder: another name is never
    // read or written, and the start ends with one error naming it.
    for (const std::string& config :
         {std::string("../Server2.con"), std::string("Sub/Server2.con"), std::string(65, 'c')}) {
        SetupObject s;
        capture.text.str("");
        s.handleCommandLine("+config " + config);
        EXPECT_EQ(s.mConfigName, "ServerSettings.con") << config;
        EXPECT_FALSE(s.serverSettingsFileOpens()) << config;
        EXPECT_EQ(capture.text.str().find("STREAM_WARNING"), std::string::npos) << capture.text.str();
        EXPECT_NE(capture.text.str().find("\nSTREAM_ERROR: +config \"" + config + "\" refused"), std::string::npos)
            << capture.text.str();
    }
    {
        SetupObject s;
        // A name without a dot is the script the console runs for it.
        s.handleCommandLine("+config " + std::string(64, 'c'));
        EXPECT_EQ(s.mConfigName, std::string(64, 'c') + ".con");
    }
    {
        // A restarted run takes the reconnect password from the environment, once; a start by
        // hand gives it on the command line.
        SetupObject s;
        setenv(vosk::qv::kReconnectPasswordVariable, "6022", 1);
        s.handleCommandLine("+restart 1 +reconnectSlots 2");
        EXPECT_EQ(s.mReconnectPassword, "6022");
        EXPECT_EQ(std::getenv(vosk::qv::kReconnectPasswordVariable), nullptr);
        SetupObject byHand;
        byHand.handleCommandLine("+reconnectPassword 4711 +reconnectSlots 2");
        EXPECT_EQ(byHand.mReconnectPassword, "4711");
    }
    capture.text.str("");
    {
        SetupObject s;
        s.handleCommandLine(
            "+game MyMod +config Server2.con +restart 1 +goToInterface 3x +campaignId abc "
            "+continueCampaign 1 +campaignProfile Pro +reconnectSlots 4 +joinServer 1.2.3.4 "
            "+isInternet 1 +hostServer 1 +NoDll 1");
    }
    EXPECT_NE(capture.text.str().find("\nSTREAM_DEBUG: CommandString numargs12"), std::string::npos);
    EXPECT_NE(capture.text.str().find("\nSTREAM_DEBUG: Key: 13 +3x"), std::string::npos);
}

TEST(SetupObject, StepCounterRunsWholeStepsAndCarriesTheRest) {
    SetupObject s;
    s.mSimulationStep = 1.0f / 30.0f;
    double now = vosk::zarn::io::System::getExactTime();
    s.mStepClock = now - 0.110;
    s.updateInputs();
    EXPECT_EQ(s.mSimulationSteps, 3);
    double left = vosk::zarn::io::System::getExactTime() - s.mStepClock;
    EXPECT_GE(left, 0.009);
    EXPECT_LT(left, 1.0 / 30.0 + 0.5);  // generous: the machine may be slow

    s.mStepClock = vosk::zarn::io::System::getExactTime() - 0.5 - 0.001;
    s.updateInputs();
    EXPECT_EQ(s.mSimulationSteps, 15);
}

TEST(SystemInfo, RoundMhzSnapsToCommonFractions) {
    const std::pair<unsigned, unsigned> cases[] = {{1466, 1466}, {1003, 1000}, {1410, 1420}, {1492, 1490}, {1495, 1500},
                                                   {733, 733},   {2000, 2000}, {1992, 1990}, {1995, 2000}};
    for (auto [in, out] : cases) EXPECT_EQ(vosk::qv::roundMHZ(in), out) << in;
}

TEST(SystemInfo, IntelNamesByFamilyAndModel) {
    using vosk::qv::System;
    struct Case {
        int family, model, type, familyEx;
        const char* name;
    };
    const Case cases[] = {
        {6, 6, 0, 0, "Celeron(TM)"},   {5, 2, 1, 0, "Pentium(R) OverDrive(R)"}, {5, 3, 0, 0, "Pentium(R)"},
        {15, 2, 0, 0, "Pentium(R) 4"}, {15, 2, 0, 1, "Unknown processor"},      {6, 9, 0, 0, "Unknown processor"},
    };
    for (const Case& c : cases) {
        System::m_ProcFamily = c.family;
        System::m_ProcModel = c.model;
        System::m_ProcType = c.type;
        System::m_ProcFamilyEx = c.familyEx;
        EXPECT_STREQ(System::getIntelProcName(), c.name);
    }
}

TEST(SystemInfo, AverageFpsOverTheHistory) {
    SetupObject s;
    s.mFrameTime = 0.05f;
    EXPECT_NEAR(vosk::qv::RenderSetup::getAverageFps(), 4000.0f, 0.5f);
    EXPECT_EQ(s.mFpsHistoryIndex, 1);
}

TEST(LogServiceQueue, FetchTakesEveryQueuedLineOnce) {
    vosk::qv::LogService service("LogService");
    EXPECT_EQ(service.getName(), "LogService");
    std::list<std::string> request = {"ignored"}, reply;
    EXPECT_TRUE(service.handleMessage(request, reply));
    EXPECT_TRUE(reply.empty());

    for (const char* line : {"a", "b", "c"}) service.addLogEntry(line);
    EXPECT_TRUE(service.handleMessage(request));  // one-way: leaves the queue alone
    EXPECT_TRUE(service.handleMessage(request, reply));
    EXPECT_EQ(reply, (std::list<std::string>{"a", "b", "c"}));
    reply.clear();
    EXPECT_TRUE(service.handleMessage(request, reply));
    EXPECT_TRUE(reply.empty());
}

TEST(SetupObject, DedicatedFramesArePacedAndPause) {
    EmptyStandardInput input;
    ASSERT_TRUE(input.ok);

    // The frames wait on the clock start-up hands down: here one that moves only when waited on.
    vosk::zarn::ManualClock clock;
    SetupObject s;
    s.setClock(clock);
    startPacedFrames(s);
    const int frames = 6;
    double start = vosk::zarn::io::System::getExactTime();
    EXPECT_EQ(start, 0.0);
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(s.mainLoop());
        EXPECT_EQ(s.mPauseMs, 25);  // trunc(900 / 60) + 10
        // Each frame begins when the previous one's pause of 25 ms is over: past the 1/60 s.
        if (i > 0) {
            EXPECT_NEAR(s.mFrameTime, 0.025f, 1e-5f);
        }
    }
    EXPECT_NEAR(vosk::zarn::io::System::getExactTime() - start, 1.0 / 60.0 + frames * 0.025, 1e-5);

    s.mExitRequested = true;
    EXPECT_FALSE(s.mainLoop());
}

TEST(SetupObject, RemoteConsoleServerStartsOnceWithItsFourServices) {
    CaptureChannels capture;
    SetupObject s;
    ASSERT_TRUE(s.initServices("admin", "secret", 0));  // port 0: any free port
    ASSERT_TRUE(s.mRemoteConsoleServer);
    int port = s.mRemoteConsoleServer->getListeningPort();
    EXPECT_GT(port, 0);
    for (const char* name : {"ConsoleRun", "ConsoleMessage", "ConsoleInfo", "LogService"})
        EXPECT_NE(s.mRemoteConsoleServer->getService(name), nullptr) << name;
    EXPECT_EQ(s.mRemoteConsoleServer->getService("LogService"), &vosk::qv::logService);

    // A second start keeps the first server and its port.
    EXPECT_TRUE(s.initServices("other", "login", 0));
    EXPECT_EQ(s.mRemoteConsoleServer->getListeningPort(), port);
    EXPECT_NE(capture.text.str().find("\nSTREAM_WARNING: initServices"), std::string::npos);

    EXPECT_TRUE(s.endServices());
    EXPECT_FALSE(s.mRemoteConsoleRunning);
    EXPECT_FALSE(s.mRemoteConsoleServer);
}

namespace {

// A game without a transport: records what the frames ask of it and waits as a socket wait would.
// A clock that passes by itself as the production clock does, so that the frames wait in the game's
// socket wait; its time moves only while that wait passes it.
class WaitedClock final : public vosk::zarn::Clock {
public:
    int64_t nanoseconds() const override { return mTime.nanoseconds(); }
    void pass(double seconds) const override { mTime.advanceSeconds(seconds); }
    bool passesByItself() const override { return true; }

private:
    vosk::zarn::ManualClock mTime;
};

class FakeGame : public korrin_test::TestGame, public vosk::zarn::RefCounted {
public:
    std::string getGameLevelPath() const override { return std::string(); }
    VOSK_IMPLEMENT_REFCOUNT
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::zarn::IID_IBase ? const_cast<FakeGame*>(this) : nullptr;
    }
    void serverSingleThreadedTick(float seconds) override {
        ++ticks;
        if (seconds == 0.0f) ++zeroTicks;
        if (seconds > 0) vosk::zarn::io::System::clock().pass(seconds);  // the socket wait
    }
    void serverGatheringTick(float seconds) override {
        gatheredSeconds += seconds;
        serverSingleThreadedTick(seconds);
    }
    void update(int steps, float stepLength) override {
        ++updates;
        totalSteps += steps;
        lastStepLength = stepLength;
    }
    int getGameStatus() override { return 0; }

    int ticks = 0, zeroTicks = 0, updates = 0, totalSteps = 0;
    float lastStepLength = 0;
    double gatheredSeconds = 0;
};

}  // namespace

// Frames hand the game whole steps of the simulation and wait in the game's socket wait, and only
// the dedicated pause asks that reads gather.
TEST(SetupObject, FramesHandTheGameWholeStepsAndWaitInItsSocketWait) {
    EmptyStandardInput input;
    ASSERT_TRUE(input.ok);

    WaitedClock clock;
    FakeGame fake;
    SetupObject s;
    s.setClock(clock);
    startPacedFrames(s);
    vosk::qv::game = &fake;
    double start = vosk::zarn::io::System::getExactTime();
    const int frames = 8;
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(s.mainLoop());
    double elapsed = vosk::zarn::io::System::getExactTime() - start;
    vosk::qv::game = nullptr;

    EXPECT_EQ(fake.zeroTicks, frames);  // one tick without waiting per frame
    EXPECT_GT(fake.ticks, frames);      // the pacing and the pause wait in the game's tick
    // Only the dedicated pause (25 ms a frame at 60 frames a second) lets reads gather, all of it;
    // the pacing's wait reads at once.
    EXPECT_NEAR(fake.gatheredSeconds, frames * 0.025, 1e-4);
    EXPECT_FLOAT_EQ(fake.lastStepLength, 1.0f / 30.0f);
    // Whole steps of 1/30 s: never more than the time allows (the first count starts at initTime).
    EXPECT_LE(fake.totalSteps, static_cast<int>((elapsed + 0.01) * 30.0) + 1);
    EXPECT_GE(fake.totalSteps, static_cast<int>(frames * 0.025 * 30.0) - 1);
}

TEST(SetupObject, CustomGameLookUpsIgnoreCaseWhereTheyShould) {
    SetupObject s;
    vosk::qv::CustomGame alpha, beta;
    alpha.id = "Alpha";
    alpha.modPaths = {"mods/ELMOR1/"};
    beta.id = "beta";
    s.mCustomGames = {alpha, beta};

    EXPECT_EQ(s.getCustomGame("ALPHA").id, "Alpha");
    EXPECT_EQ(&s.getCustomGame("none"), &s.mCustomGame);
    EXPECT_EQ(s.getGameIdFromModId("alpha"), "Elmor1");
    EXPECT_EQ(s.getGameIdFromModId("beta"), "KORRIN");

    struct Compat {
        const char* gameId;
        const char* mapId;
        bool compatible;
    };
    const Compat compat[] = {
        {"KORRIN", "x", true}, {"x", "KORRIN", true}, {"korrin", "x", false},  // exact id only
        {"(NONE)", "x", true}, {"", "x", true},       {"x", "", true},
        {"ALPHA", "y", true},  {"zeta", "y", false},  // installed or not
    };
    for (const Compat& c : compat)
        EXPECT_EQ(s.isCompatibleServer(c.gameId, c.mapId), c.compatible) << c.gameId << " " << c.mapId;

    s.addModServerInfoIcon("beta", "icons/small.tga");
    s.addModServerInfoIcon("Beta", "icons/capital.tga");
    s.addModServerInfoIcon("Beta", "icons/ignored.tga");          // the first entry for a key stays
    EXPECT_EQ(s.getServerInfoIcon("BETA"), "icons/capital.tga");  // "Beta" sorts before "beta"
    EXPECT_EQ(s.getServerInfoIcon("zeta"), "Menu/serverInfo/unknown_game.tga");
    EXPECT_EQ(s.getServerInfoIcon("alpha"), "");
    EXPECT_EQ(s.getServerInfoIcon("(none)"), "");
    EXPECT_EQ(s.getServerInfoIcon("Korrin"), "");

    EXPECT_EQ(s.getArchiveId(0), -1);
    EXPECT_EQ(s.getArchiveId(-1), -1);
    s.mCurrentModPath = "mods//KORRIN//";
    EXPECT_EQ(s.getModInitScriptPath(), "mods/KORRIN/init.con");
}

namespace {

// A template kind that reports its destruction.
class GoneTemplate : public vosk::zarn::world::ObjectTemplate, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static inline int live = 0;
    static vosk::zarn::IBase* create(uint32_t iid, vosk::zarn::IBase* outer) {
        return vosk::zarn::createInstanceOf<GoneTemplate>(iid, outer);
    }
    GoneTemplate() { ++live; }
    ~GoneTemplate() override { --live; }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    vosk::zarn::world::IObject* createObject() const override { return nullptr; }
};

class GoneKind : public vosk::zarn::ModuleBase {
public:
    void getClassList(std::vector<vosk::zarn::ClassRegInfo>& classes) override {
        classes.push_back({991, "test.GoneTemplate", &GoneTemplate::create});
    }
};

}  // namespace

TEST(SetupObject, ClosingTheEngineDeletesTheObjectTemplates) {
    using namespace vosk::zarn;
    auto* kind = new GoneKind();
    classManager->registerServer(kind);
    auto* manager = new world::ObjectTemplateManager();
    world::objectTemplateManager = manager;
    ASSERT_NE(manager->createTemplate(991, "crate"), nullptr);
    ASSERT_EQ(GoneTemplate::live, 1);
    {
        CaptureChannels out;
        vosk::qv::releaseWorldTemplates();
        EXPECT_EQ(out.text.str(),
                  "\nSTREAM_WARNING: geom::geometryTemplateManager->deleteAll() temporarly removed, "
                  "must be put back in order to restart levels");
    }
    EXPECT_EQ(GoneTemplate::live, 0);
    EXPECT_EQ(manager->getTemplate("crate"), nullptr);
    world::objectTemplateManager = nullptr;
    manager->release();
    classManager->unregisterServer(kind);
    kind->release();
    // Without a manager only the warning is printed.
    CaptureChannels out;
    vosk::qv::releaseWorldTemplates();
    EXPECT_NE(out.text.str().find("temporarly removed"), std::string::npos);
}

// The portal manager in the game: the game's step hook runs it only while the AI is set up, and
// the real program answers the "Portal" commands on standard input.
#include <gtest/gtest.h>

#include <sstream>

#include "AI/IAIMain.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "support/TestGame.h"
#include "ServerProcess.h"

using korrin::test::contains;
using korrin::test::RunResult;
using korrin::test::ServerProcess;
using namespace vosk::zarn::world;

namespace {

// The reference counts are constants and release() deletes nothing, so the test can keep the game
// on its stack.
class StepGame final : public korrin_test::TestGame {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return std::string(); }
};

// Stands in for the portal manager and notes each step it is given. Subscriptions answer false and
// the other calls do nothing, so update() is the one call that leaves a trace.
class CountingPortals final : public IPortalManager {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    void registerPortalPassingObject(IObject*, const vosk::zarn::Vec3&) override {}
    void unRegisterPortalPassingObject(IObject*) override {}
    void registerSectorObject(IObject*) override {}
    void unRegisterSectorObject(IObject*) override {}
    bool subscribeGlobalEvents(PortalEventType, IPortalEventCallback*) override { return false; }
    void unSubscribeGlobalEvents(PortalEventType, IPortalEventCallback*) override {}
    bool subscribePortalPassingObjectEvents(PortalEventType, IObject*, IPortalEventCallback*) override { return false; }
    bool unSubscribePortalPassingObjectEvents(PortalEventType, IObject*, IPortalEventCallback*) override {
        return false;
    }
    bool subscribeSectorEvents(PortalEventType, IObject*, IPortalEventCallback*) override { return false; }
    bool unSubscribeSectorEvents(PortalEventType, IObject*, IPortalEventCallback*) override { return false; }
    void update(float dt) override { steps.push_back(dt); }
    void renderStats() override {}
    // The time steps in the order they arrived. Their values tell which of the test's calls got
    // through.
    std::vector<float> steps;
};

// An AI whose readiness the test switches by hand through ready, which starts false.
class AI final : public vosk::qv::ai::IAIMain {
public:
    void updateAIObject(vosk::qv::ai::IAIObject*) override {}
    bool isInitialised() const override { return ready; }
    bool ready = false;
};

// Each call passes a different step, so the one recorded value names the call that ran: 0.5 and
// 0.25 are held back, 0.125 arrives. These powers of two are exact in a float, so comparing for
// equality is sound.
TEST(PortalStep, RunsOnlyWhileTheAIIsSetUp) {
    std::ostringstream channels;
    vosk::zarn::setChannelStream(&channels);
    {
        StepGame game;
        CountingPortals portals;
        portalManager = &portals;
        AI ai;
        game.updatePortals(0.5f);  // no AI
        vosk::qv::ai::IAIMain::instance = &ai;
        game.updatePortals(0.25f);  // not set up yet
        ai.ready = true;
        game.updatePortals(0.125f);
        EXPECT_EQ(portals.steps, std::vector<float>{0.125f});
        // The AI is still ready here, so the absent manager alone decides. Clearing both globals
        // also keeps them from pointing at objects of this block once it ends.
        portalManager = nullptr;
        game.updatePortals(1.0f);  // no manager: nothing to do
        vosk::qv::ai::IAIMain::instance = nullptr;
    }
    // The channel stream is a local of this test, so it is detached before it goes out of scope.
    vosk::zarn::setChannelStream(nullptr);
}

TEST(PortalProgram, AnswersThePortalCommandsOnStandardInput) {
    ServerProcess server;
    // showStats answers 0, setting the level to 2 prints nothing, and reading it answers 2, which
    // gives the "02" checked below.
    RunResult r = server.run("", "Portal.showStats\nPortal.debugLevel 2\nPortal.debugLevel\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The answers, in order, come right before the farewell: 0, then 2.
    EXPECT_TRUE(contains(r.out, "02*** Game will exit! ***")) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "Singleton \"PortalManager\" was created using class: "
                         "\"vosk.zarn.world.PortalManager.Standard\""))
        << r.out;
}

}  // namespace

// The server's frame and simulation step with probe objects and players of the test: how many
// steps a frame runs, what a step runs in each game status, one buffered action per player and
// step, the neutral input of a player without one, the camera or the vehicle that receives it,
// the players queued for removal, and (with a client on the loopback transport) the ready flag and
// the trimming of a client's backlog.
#include <gtest/gtest.h>

#include <chrono>

#include "AI/IAIMain.h"
#include "Engine/Core/Clock.h"
#include "Engine/Io/System.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "ServedClient.h"
#include "ProbeWorld.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameServer.h"

using namespace probe_world;
using vosk::qv::ActionBuffer;
using vosk::qv::GameServer;
using vosk::qv::PlayerAction;
using V = std::vector<std::string>;

namespace server_frame_test {

// A player record of the test: its input goes to the vehicle it drives.
class FramePlayer : public vosk::qv::QVPlayerRecord {
public:
    FramePlayer(const std::string& name, int id, bool ai) {
        setName(name);
        setId(id);
        setIsAIPlayer(ai);
    }
    void drive(IObject* vehicle) { m_vehicle = vehicle; }

    // The record's own parts.
    ActionBuffer& buffer = *getActionBuffer();
    IObject*& camera = m_defaultCamera;
    bool& remote = m_isRemote;
};

// The AI main object: set up, counting its ticks.
class CountingAI final : public vosk::qv::ai::IAIMain {
public:
    void updateAIObject(vosk::qv::ai::IAIObject*) override {}
    bool isInitialised() const override { return true; }
    void tick(float) override { ++ticks; }
    bool action() override { return true; }
    int ticks = 0;
};

class ServerFrame : public ::testing::Test {
protected:
    void SetUp() override {
        players = new PlayerManager();
        playerManager = players;
        vosk::zarn::io::System::setClock(clock);
        server.setGameStatus(3);
    }
    void TearDown() override {
        for (IPlayer* p : std::list<IPlayer*>(players->getPlayers())) {
            players->removePlayer(p);
            p->release();
        }
        playerManager = nullptr;
        players->release();
        vosk::zarn::io::System::setClock(vosk::zarn::monotonicClock());
        vosk::qv::ai::IAIMain::instance = nullptr;
    }
    FramePlayer* add(const std::string& name, int id, bool ai = false) {
        auto* p = new FramePlayer(name, id, ai);
        players->addPlayer(p);
        return p;
    }

    ProbeWorld w;
    PlayerManager* players = nullptr;
    vosk::zarn::ManualClock clock;
    GameServer server;
};

// The action of the test: yaw full right, buttons 0 and 40.
PlayerAction fullYawFireAndTalk(int tick) {
    PlayerAction a = PlayerAction::neutral();
    a.axes[0] = 4095;
    a.buttons = 1u;
    a.buttonsHigh = 1u << (40 - 32);
    a.tick = tick;
    return a;
}

uint64_t bits(int from, int to) { return ((uint64_t(1) << (to - from + 1)) - 1) << from; }
const uint64_t kActionMask = bits(0, 5) | bits(8, 33) | (uint64_t(1) << 48);

}  // namespace server_frame_test

using namespace server_frame_test;

TEST_F(ServerFrame, AFrameRunsAtMostTenStepsAndItsOutputStagesAlways) {
    struct Case {
        int steps;
        int run;
    };
    server.update(0, 1.0f / 30);  // the output time of an earlier case is on this test's clock
    for (const Case& c : {Case{11, 1}, Case{10, 10}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        const int before = server.getFrameCount();
        clock.advanceMilliseconds(250);
        server.update(c.steps, 1.0f / 30);
        EXPECT_EQ(server.getFrameCount() - before, c.run) << c.steps << " steps";
        EXPECT_EQ(GameServer::getPreviousOutputTime(), vosk::zarn::io::System::getExactTime());
        EXPECT_FLOAT_EQ(server.getFrameTime(), 0.25f);
    }
}

TEST_F(ServerFrame, WhatAStepRunsInEachGameStatus) {
    CountingAI ai;
    vosk::qv::ai::IAIMain::instance = &ai;
    Probe* crate = w.make("crate");  // in the update list
    FramePlayer* human = add("human", 1);
    Probe* camera = w.make("camera");
    camera->updateFlags(0, OFHasUpdate);
    human->camera = camera;
    w.takeLog();

    struct Case {
        int status;
        int aiTicks;
        V log;
    };
    const V running{"camera input", "crate update 3", "regather", "new round", "collision round", "regather"};
    const Case cases[] = {
        {1, 1, {"crate update 3", "regather", "new round", "collision round", "regather"}},  // no vehicle yet
        {2, 0, running},
        {3, 0, running},
        {5, 0, running},
        {4, 0, {"camera input"}},  // the world stands still: the players and the destroy pass only
    };
    for (const Case& c : cases) {
        server.setGameStatus(c.status);
        ai.ticks = 0;
        const int before = server.getFrameCount();
        server.update(1, 1.0f / 30);
        EXPECT_EQ(ai.ticks, c.aiTicks) << "status " << c.status;
        EXPECT_EQ(w.takeLog(), c.log) << "status " << c.status;
        EXPECT_EQ(server.getFrameCount(), before + 1);
    }
    // In status 1 the human's input goes to its vehicle instead.
    Probe* jeep = w.make("jeep");
    jeep->updateFlags(0, OFHasUpdate);
    human->drive(jeep);
    server.setGameStatus(1);
    server.simulatePlayerUpdate(human, 1.0f / 30);
    EXPECT_EQ(w.takeLog(), (V{"jeep input"}));

    // Status 4 removes the objects marked for destruction.
    server.setGameStatus(4);
    crate->addRef();  // kept by the test to look at it afterwards
    crate->destroy();
    EXPECT_TRUE(crate->getFlags() & OFIsActive);
    server.update(1, 1.0f / 30);
    EXPECT_FALSE(crate->getFlags() & OFIsActive);
    crate->release();
}

TEST_F(ServerFrame, BeforeTheGameAHumanMovesItsCameraAndABotDrivesItsVehicle) {
    FramePlayer* human = add("human", 1);
    FramePlayer* bot = add("bot", 255, true);
    Probe* humanCamera = w.make("human camera");
    Probe* botCamera = w.make("bot camera");
    Probe* tank = w.make("tank", kVehicle, true);
    Probe* tankNode = w.make("tank part");
    tank->addChild(tankNode);
    for (Probe* p : {humanCamera, botCamera, tankNode}) p->updateFlags(0, OFHasUpdate);
    tank->updateFlags(0, OFHasUpdate);
    human->camera = humanCamera;
    bot->camera = botCamera;
    bot->drive(tank);
    human->buffer.pushBack(fullYawFireAndTalk(3));
    bot->buffer.pushBack(fullYawFireAndTalk(9));
    w.takeLog();

    server.simulatePlayersUpdate(1.0f / 30);
    EXPECT_EQ(w.takeLog(), (V{"human camera input", "tank input"}));
    ASSERT_EQ(humanCamera->inputs.size(), 1u);
    ASSERT_EQ(tank->inputs.size(), 1u);
    for (const vosk::zarn::io::PlayerInput& in : {humanCamera->inputs[0], tank->inputs[0]}) {
        EXPECT_EQ(in.mMappedSet, kActionMask);
        EXPECT_EQ(in.mValues[0], 16.0f);
        EXPECT_EQ(in.mValues[8], 1.0f);
        EXPECT_EQ(in.mValues[48], 1.0f);
        for (int c = 1; c < 52; ++c)
            if (c != 8 && c != 48) {
                EXPECT_EQ(in.mValues[c], 0.0f) << "control " << c;
            }
    }
    // The bot's tick came last; both actions were consumed and recorded.
    EXPECT_EQ(server.getCurrentInputIndex(), 9);
    EXPECT_EQ(bot->buffer.size(), 0);
    EXPECT_EQ(bot->buffer.getLastConsumedIndex(), 9);
    EXPECT_EQ(bot->buffer.getLastAction(), fullYawFireAndTalk(9));
    EXPECT_TRUE(human->getHasSimulatedFrame());
}

TEST_F(ServerFrame, WithoutAnActionAPlayerRunsNeutralAndTheIndexMovesOn) {
    FramePlayer* bot = add("bot", 255, true);
    Probe* jeep = w.make("jeep");
    jeep->updateFlags(0, OFHasUpdate);
    bot->drive(jeep);
    bot->buffer.clear(7);
    server.simulatePlayerUpdate(bot, 1.0f / 30);
    EXPECT_EQ(server.getCurrentInputIndex(), 8);
    ASSERT_EQ(jeep->inputs.size(), 1u);
    EXPECT_EQ(jeep->inputs[0].mMappedSet, kActionMask);
    for (float v : jeep->inputs[0].mValues) EXPECT_EQ(v, 0.0f);
    // The index is that of the last consumed action: it does not grow by itself.
    server.simulatePlayerUpdate(bot, 1.0f / 30);
    EXPECT_EQ(server.getCurrentInputIndex(), 8);
}

TEST_F(ServerFrame, OnlyAPlayerWhoseInputWasAppliedRunsItsVehiclesPhysicsAndCollision) {
    FramePlayer* driver = add("driver", 254, true);
    FramePlayer* spectator = add("spectator", 1);
    Probe* car = w.make("car");
    Probe* bus = w.make("bus");
    for (Probe* p : {car, bus}) {
        p->updateFlags(OFHasCollision, OFHasUpdate);
        w.node(p);
        w.response(p);
    }
    driver->drive(car);
    // In pre-game the human's input goes to its camera, but it was stepped: its bus runs too.
    spectator->drive(bus);
    server.setGameStatus(3);
    w.takeLog();
    server.update(1, 1.0f / 30);
    EXPECT_EQ(w.takeLog(), (V{"car input", "car physics", "bus physics", "regather", "new round", "collision round",
                              "regather", "car collision", "bus collision"}));
    EXPECT_FALSE(driver->getHasSimulatedFrame());  // the collision pass took the mark
    server.simulatePlayerPhysics(spectator, 1.0f / 30);
    server.simulatePlayerCollisions(driver, 1.0f / 30);
    EXPECT_TRUE(w.takeLog().empty());
}

TEST_F(ServerFrame, DeadPlayersQueuedForRemovalGoAndLivingOnesWait) {
    FramePlayer* dead = add("Dead", 3);
    FramePlayer* living = add("Living", 4);
    living->setIsAlive(true);
    dead->addRef();  // kept by the test to see it released
    server.getPendingRemovals() = {living, dead, dead};
    w.world.takeChannel();
    server.update(0, 0.0f);
    EXPECT_EQ(players->getPlayerFromId(3), nullptr);
    EXPECT_EQ(server.getPendingRemovals(), (std::list<vosk::qv::QVPlayer*>{living}));
    EXPECT_EQ(dead->release(), 0);
    std::string text = w.world.takeChannel();
    EXPECT_NE(text.find("\nSTREAM_WARNING: Player Living is alive and is to be removed."), std::string::npos) << text;
    EXPECT_NE(text.find("\nSTREAM_DEBUG: destroy player: Dead"), std::string::npos) << text;
    server.update(0, 0.0f);
    EXPECT_NE(w.world.takeChannel().find("Player Living is alive and is to be removed."), std::string::npos);
    living->setIsAlive(false);
    server.update(0, 0.0f);
    EXPECT_TRUE(server.getPendingRemovals().empty());
    EXPECT_EQ(players->getPlayerFromId(4), nullptr);
}

TEST_F(ServerFrame, OnlyDeadHumansDeathCamerasRun) {
    auto* freeTemplate = w.world.createTemplate<FreeCameraTemplate>("FreeCamera", "freeCam");
    ASSERT_NE(freeTemplate, nullptr);
    SimpleObject* body = w.world.createObject(w.simple);
    body->setAbsolutePosition(Pos3(10, 10, 10));
    struct Case {
        const char* name;
        int id;
        bool ai, alive, runs;
    };
    const Case cases[] = {{"dead human", 1, false, false, true},
                          {"living human", 2, false, true, false},
                          {"dead bot", 255, true, false, false}};
    std::vector<FreeCamera*> cameras;
    for (const Case& c : cases) {
        FramePlayer* p = add(c.name, c.id, c.ai);
        p->setIsAlive(c.alive);
        auto* camera = w.world.createObject<FreeCamera>(freeTemplate);
        camera->init();
        camera->setDeathCamera(true, body);
        camera->setDeathTimer(1.5f);  // rising above the body
        p->camera = camera;
        cameras.push_back(camera);
    }
    server.setGameStatus(3);
    server.simulateFrame(1.0f / 30);
    for (size_t i = 0; i < cameras.size(); ++i)
        EXPECT_EQ(cameras[i]->getAbsolutePosition().y > 20.0f, cases[i].runs) << cases[i].name;
}

// A client connected through the loopback transport; its connection gets the test's player.
class ServedFrame : public ServerFrame {
protected:
    void SetUp() override {
        ServerFrame::SetUp();
        connection = korrintest::serveOneClient(server, client);
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override {
        client.closeConnection(vosk::zarn::io::PRDisconnect);
        server.close();
        ServerFrame::TearDown();
    }
    vosk::zarn::io::NetClient client;
    vosk::qv::ClientConnection* connection = nullptr;
};

TEST_F(ServedFrame, AClientsActionsWaitUntilItIsReadyAndItsBacklogIsCutToFour) {
    FramePlayer* remote = add("remote", 0);
    remote->remote = true;
    connection->setPlayer(remote);
    for (int tick = 10; tick < 17; ++tick) remote->buffer.pushBack(fullYawFireAndTalk(tick));

    // Not ready: nothing consumed in the step, but the frame cuts the backlog to the newest 4.
    server.update(1, 1.0f / 30);
    EXPECT_FALSE(remote->getHasSimulatedFrame());
    ASSERT_EQ(remote->buffer.size(), 4);
    EXPECT_EQ(remote->buffer.getActions().front().action.tick, 13);
    EXPECT_EQ(remote->buffer.getLastConsumedIndex(), 12);
    EXPECT_EQ(remote->buffer.getLastAction().tick, 12);

    // Ready: one action per step.
    connection->setReady(true);
    server.update(2, 1.0f / 30);
    EXPECT_EQ(remote->buffer.size(), 2);
    EXPECT_EQ(server.getCurrentInputIndex(), 14);
    EXPECT_EQ(remote->buffer.getLastConsumedIndex(), 14);
}

// The playing step's checks and the end of a round with probe objects that carry real armours:
// explosion damage one step late, players of destroyed vehicles, time out of bounds, spawn waves,
// medals, the statistics events and the clearing of the world.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "AI/Module/AISettings.h"
#include "AI/BotServices.h"
#include "AI/IAIMain.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "ServedClient.h"
#include "ProbeWorld.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVScoreSystem/ScoreManager.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "RulesFixture.h"
#include "support/TestPlayerRecord.h"

using namespace probe_world;
using vosk::qv::GameServer;

namespace {

class RoundPlayer : public korrin_test::PlayerRecord {
public:
    RoundPlayer(int id, int team, bool ai = false) : PlayerRecord(id) {
        setName("player" + std::to_string(id));
        setTeam(team);
        setIsAIPlayer(ai);
        setIsAlive(true);
    }
    void drive(IObject* vehicle) { m_vehicle = vehicle; }
    void lookThrough(IObject* camera) { m_defaultCamera = camera; }
    void setScoreTo(int score) { m_score = score; }
};

class RoundPlay : public korrin_test::RulesFixture<RoundPlayer> {
protected:
    void SetUp() override {
        useRulesGlobals(server, nullptr);           // armours take damage only on a game server
        server.setGamePlayMode(vosk::qv::GPM_TDM);  // no tickets: only the time would end the round
        server.setGameStatus(vosk::qv::GSPlaying);
    }
    // A probe with an armour of 100 hit points.
    Probe* armoured(const std::string& name, bool control = false) {
        Probe* p = w.make(name, kPlain, control);
        w.simple->setArmorComponent(p);
        armourOf(p)->setMaxHitPoints(100);
        armourOf(p)->setHitPoints(100);
        return p;
    }
    static IArmor* armourOf(IObject* object) {
        return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor));
    }
    void step(float dt = 0.1f) { server.updateGameLogic(dt); }

    ProbeWorld w;
    GameServer server;
};

// Damage queued during one step lands in the next playing step, in order; an object that has gone
// is passed over, one without armour takes nothing, and outside the playing phase the damage waits.
TEST_F(RoundPlay, ExplosionDamageLandsOnePlayingStepLater) {
    Probe* crate = armoured("crate");
    Probe* barrel = armoured("barrel");
    Probe* rock = w.make("rock");
    const vosk::zarn::Pos3 at(1, 2, 3);
    server.queueExplosionDamage(crate->getId(), 30, 4, 1, 7, at);
    server.queueExplosionDamage(987654, 10, 4, 1, 7, at);  // no such object
    server.queueExplosionDamage(rock->getId(), 10, 4, 1, 7, at);
    server.queueExplosionDamage(barrel->getId(), 250, -1, -1, -1, at);
    server.queueExplosionDamage(crate->getId(), 20, 4, 1, 7, at);
    EXPECT_EQ(armourOf(crate)->getHitPoints(), 100);
    step();
    EXPECT_EQ(armourOf(crate)->getHitPoints(), 50);
    EXPECT_TRUE(armourOf(barrel)->isDestroyed());
    step();  // nothing queued since
    EXPECT_EQ(armourOf(crate)->getHitPoints(), 50);

    server.setGameStatus(vosk::qv::GSPreGame);
    server.setDelayBeforeStartingGame(5);
    server.queueExplosionDamage(crate->getId(), 5, 4, 1, 7, at);
    step();
    EXPECT_EQ(armourOf(crate)->getHitPoints(), 50);  // waits for the playing phase
    server.setGameStatus(vosk::qv::GSPlaying);
    step();
    EXPECT_EQ(armourOf(crate)->getHitPoints(), 45);
}

// The armour that counts is the first one met from the player's vehicle up through its parents;
// then the player's own body is checked.
TEST_F(RoundPlay, PlayersOfDestroyedVehiclesDie) {
    struct Case {
        const char* name;
        bool turretArmour, jeepDestroyed, bodyDestroyed, inTurret, alive;
    };
    const Case cases[] = {
        {"intact jeep", false, false, false, false, true},
        {"destroyed jeep", false, true, false, false, false},
        {"turret without armour on a destroyed jeep", false, true, false, true, false},
        {"armoured turret on a destroyed jeep", true, true, false, true, true},
        {"destroyed body on foot", false, false, true, false, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        Probe* jeep = armoured(std::string("jeep ") + c.name, true);
        Probe* turret = c.turretArmour ? armoured("turret", true) : w.make("turret", kPlain, true);
        jeep->addChild(turret);
        Probe* body = armoured("body");
        if (c.jeepDestroyed) armourOf(jeep)->setHitPoints(0);
        if (c.bodyDestroyed) armourOf(body)->setHitPoints(0);
        RoundPlayer* p = add(id++, 1);
        p->setDefaultVehicle(body);
        p->drive(c.bodyDestroyed ? static_cast<IObject*>(body) : c.inTurret ? turret : jeep);
        step();
        EXPECT_EQ(p->getIsAlive(), c.alive) << c.name;
    }
}

// With ten seconds allowed, the time outside runs up, stays at the allowance once damage is due,
// and is 0 as soon as the player is back inside; the borders count as inside, the dead are not
// counted.
TEST_F(RoundPlay, TimeOutOfBoundsRunsUpToTheAllowanceAndEndsInside) {
    server.setActiveCombatArea(0, 0, 100, 50);
    server.setTimeAllowedOutSideWorld(10);
    Probe* jeep = w.make("jeep", kPlain, true);
    RoundPlayer* p = add(1, 2);
    p->drive(jeep);
    struct Case {
        vosk::zarn::Pos3 at;
        float dt, time;
    };
    const Case cases[] = {
        {{120, 0, 10}, 4, 4}, {{120, 0, 10}, 4, 8}, {{50, 0, -1}, 2.5f, 10}, {{50, 0, 60}, 4, 10},
        {{100, 0, 50}, 1, 0}, {{0, 0, 0}, 1, 0},    {{-0.5f, 0, 0}, 3, 3},
    };
    for (const Case& c : cases) {
        jeep->setAbsolutePosition(c.at);
        step(c.dt);
        EXPECT_FLOAT_EQ(p->getTimeOutSideWorld(), c.time) << c.at.x << " " << c.at.z;
    }
    p->setIsAlive(false);
    step(3);
    EXPECT_FLOAT_EQ(p->getTimeOutSideWorld(), 3.0f);
}

// Waves of 5 s every 20 s: a player whose timer ran out while the wave was closed may spawn while
// the next one is open; one still dead when it closes waits 20 s again.
TEST_F(RoundPlay, SpawnWavesOpenAndCloseAndSendTheDeadBackToWaiting) {
    server.setSpawnWaves(true);
    server.setTimeToNextWave(20);
    server.setSpawnWaveTime(5);
    RoundPlayer* early = add(1, 1);
    RoundPlayer* late = add(2, 1);
    early->setIsAlive(false);
    late->setIsAlive(false);
    early->setTimeToSpawn(0);
    late->setTimeToSpawn(3);
    struct Case {
        float dt, countdown, waveLeft, early, late;
    };
    const Case cases[] = {
        {2, 0, 3, 0, 1},                       // the first wave is open from the start
        {2, 0, 1, 0, 0},  {2, 20, 5, 20, 20},  // it closes: both wait for the next one
        {15, 5, 5, 5, 5}, {6, 0, 4, 0, 0},     // the next one opens
    };
    for (const Case& c : cases) {
        step(c.dt);
        EXPECT_FLOAT_EQ(server.getWaveCountdown(), c.countdown);
        EXPECT_FLOAT_EQ(server.getWaveTimeLeft(), c.waveLeft);
        EXPECT_FLOAT_EQ(early->getTimeToSpawn(), c.early);
        EXPECT_FLOAT_EQ(late->getTimeToSpawn(), c.late);
    }
}

// The first pre-game step gives every object spawner one frame update of no time, once a round.
TEST_F(RoundPlay, TheFirstPreGameStepStartsTheSpawners) {
    Probe* spawner = w.make("spawner");
    spawner->updateFlags(OFHasFrameUpdate, 0);
    w.world.manager->addObjectSpawner(spawner);
    server.setGameStatus(vosk::qv::GSPreGame);
    server.setDelayBeforeStartingGame(1);
    w.takeLog();
    step();
    step();
    EXPECT_EQ(w.takeLog(), (std::vector<std::string>{"spawner frame 0.000000"}));
}

// The AI's bot services as the test sets them: the AI's settings (the bots it wants); the placement
// manager places bots of the test while `places` allows, each a new player of the manager.
class Bots final : public vosk::qv::ai::IBotManager, public vosk::qv::ai::BotPlacementManager {
public:
    explicit Bots(std::function<void(int team)> place) : mPlace(std::move(place)) {
        BotPlacementManager::m_instance = this;
    }
    ~Bots() { BotPlacementManager::m_instance = nullptr; }
    unsigned int getBotCount() const override { return unsigned(count); }
    bool spawnBot(int team) override {
        ++asked;
        if (!places) return false;
        mPlace(team);
        ++count;
        return true;
    }
    vosk::qv::ai::AISettings settings;
    int count = 0, asked = 0;
    bool places = true;

private:
    std::function<void(int)> mPlace;
};

// Before the game the placement manager fills the empty slots, one bot at a time, until the AI has
// the bots it wants or the server is full; an attempt that adds no player ends the filling (a
// server that can make no bot would otherwise loop for ever). Nothing happens off AI levels.
TEST_F(RoundPlay, BotsFillTheEmptySlotsAndAFailedAttemptEndsTheFilling) {
    int next = 10;
    std::vector<int> teams;
    Bots bots([&](int team) {
        add(next++, team, true);
        teams.push_back(team);
    });
    server.setMaxNrOfPlayers(4);
    server.setGameStatus(vosk::qv::GSPreGame);
    server.setDelayBeforeStartingGame(100);
    add(1, 1);
    bots.settings.setMaxNBots(2);
    step();
    EXPECT_EQ(bots.asked, 0);  // not an AI level
    server.setIsAiLevel(true);
    step();
    EXPECT_EQ(players->getPlayers().size(), 3u);
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0], 2);  // the team the player manager proposes
    bots.settings.setMaxNBots(10);
    step();
    EXPECT_EQ(players->getPlayers().size(), 4u);  // full
    bots.count = 0;
    bots.places = false;
    bots.asked = 0;
    server.setMaxNrOfPlayers(16);
    step();  // declined, and no player could be made in its place
    EXPECT_EQ(bots.asked, 1);
    EXPECT_EQ(players->getPlayers().size(), 4u);
    server.setAutoSpawnBots(false);
    step();
    EXPECT_EQ(bots.asked, 1);
}

// The end of the round: medals go to the best three by score (fewer players, fewer medals), not
// at all in a hosted game that never had its minimum of players.
TEST_F(RoundPlay, MedalsForTheBestThree) {
    RoundPlayer* second = add(1, 1);
    RoundPlayer* first = add(2, 2);
    second->setScoreTo(5);
    first->setScoreTo(9);
    server.giveMedal();
    EXPECT_EQ(first->getFirstPlace(), 1);
    EXPECT_EQ(second->getSecondPlace(), 1);
    EXPECT_EQ(second->getFirstPlace() + first->getSecondPlace() + first->getThirdPlace() + second->getThirdPlace(), 0);
    RoundPlayer* third = add(3, 1);
    RoundPlayer* fourth = add(4, 2);
    third->setScoreTo(1);
    fourth->setScoreTo(0);
    server.giveMedal();
    EXPECT_EQ(first->getFirstPlace(), 2);
    EXPECT_EQ(second->getSecondPlace(), 2);
    EXPECT_EQ(third->getThirdPlace(), 1);
    EXPECT_EQ(fourth->getFirstPlace() + fourth->getSecondPlace() + fourth->getThirdPlace(), 0);
}

// The world at the end of a round: the living are dead, a bot's vehicle is moved to the origin,
// the humans' cameras are death cameras at their team's place before a spawn, every vehicle on its
// own is destroyed (a part of another object is not) and so is every kit.
TEST_F(RoundPlay, ClearingTheWorldKillsEveryoneAndRemovesFreeVehicles) {
    vosk::zarn::world::FreeCamera::setBeforeSpawnPositionSource(
        [](int team) { return vosk::zarn::Vec3(float(team) * 100, 20, 5); });
    auto* cameraTemplate = w.world.createTemplate<FreeCameraTemplate>("FreeCamera", "freeCam");
    RoundPlayer* human = add(1, 2);
    RoundPlayer* bot = add(2, 1, true);
    auto* camera = w.world.createObject<FreeCamera>(cameraTemplate);
    camera->init();
    camera->setAbsolutePosition(vosk::zarn::Pos3(7, 7, 7));
    human->lookThrough(camera);
    Probe* botJeep = w.make("bot jeep", kPlain, true);
    botJeep->setAbsolutePosition(vosk::zarn::Pos3(30, 4, 30));
    bot->drive(botJeep);
    Probe* tank = w.make("tank", kPlain, true);
    Probe* turret = w.make("turret", kPlain, true);
    tank->addChild(turret);
    for (Probe* p : {botJeep, tank, turret}) w.world.manager->addPco(p);
    Probe* kit = w.make("kit", kKit);
    Probe* shell = w.make("shell", kProjectile);

    server.clearWorld();
    EXPECT_FALSE(human->getIsAlive());
    EXPECT_FALSE(bot->getIsAlive());
    EXPECT_EQ(botJeep->getAbsolutePosition().x, 0.0f);
    EXPECT_EQ(botJeep->getAbsolutePosition().z, 0.0f);
    EXPECT_TRUE(camera->getDeathCamera());
    EXPECT_EQ(camera->getAbsolutePosition().x, 200.0f);
    EXPECT_EQ(camera->getAbsolutePosition().y, 20.0f);
    EXPECT_TRUE(botJeep->isObjectDestroyed());
    EXPECT_TRUE(tank->isObjectDestroyed());
    EXPECT_FALSE(turret->isObjectDestroyed());
    EXPECT_TRUE(kit->isObjectDestroyed());
    EXPECT_FALSE(shell->isObjectDestroyed());

    // A map restart removes the projectiles in flight as well, the objects go at once, and the AI
    // starts the level afresh.
    struct ResettingAI final : vosk::qv::ai::IAIMain {
        void updateAIObject(vosk::qv::ai::IAIObject*) override {}
        bool resetLevel() override {
            ++resets;
            return true;
        }
        int resets = 0;
    } ai;
    vosk::qv::ai::IAIMain::instance = &ai;
    shell->addRef();  // kept by the test to look at it afterwards
    server.restartMap();
    vosk::qv::ai::IAIMain::instance = nullptr;
    EXPECT_FALSE(shell->getFlags() & OFIsActive);
    EXPECT_EQ(ai.resets, 1);
    shell->release();
    vosk::zarn::world::FreeCamera::setBeforeSpawnPositionSource(nullptr);
}

// Each player's statistics go to the ready clients in events of at most ten entries; an empty
// statistic sends nothing, and a client without its database gets none.
class ServedRound : public RoundPlay {
protected:
    void SetUp() override {
        RoundPlay::SetUp();
        connection = korrintest::serveOneClient(server, client);
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override {
        client.closeConnection(vosk::zarn::io::PRDisconnect);
        server.close();
        RoundPlay::TearDown();
    }
    int queued() { return connection->getGameEventManager()->getSendQueueSize(); }

    vosk::zarn::io::NetClient client;
    vosk::qv::ClientConnection* connection = nullptr;
};

TEST_F(ServedRound, StatisticsTravelInEventsOfTenEntries) {
    RoundPlayer* p = add(1, 1);
    RoundPlayer* q = add(2, 2);
    for (uint32_t t = 0; t < 23; ++t) p->addVehicleDestroyed(t);
    for (uint32_t t = 0; t < 10; ++t) p->addBulletsFired(t);
    q->addBulletsGivingDamage(3);
    const int before = queued();
    server.sendPlayerStats();
    EXPECT_EQ(queued(), before);  // not ready
    connection->setDatabaseSent(true);
    server.sendPlayerStats();
    EXPECT_EQ(queued() - before, 3 + 1 + 1);
}

}  // namespace

namespace {

// Without a combat area the level's terrain bounds the players; the stand-in used while a level has
// no terrain of its own has no size and bounds nobody.
TEST_F(RoundPlay, TheTerrainStandInBoundsNobody) {
    auto* standIn = static_cast<vosk::zarn::geom::ITerrain*>(
        vosk::zarn::geom::NullTerrain::create(vosk::zarn::geom::IID_ITerrain, nullptr));
    ASSERT_NE(standIn, nullptr);
    vosk::zarn::geom::setTerrainBase(standIn);
    standIn->release();
    server.setTimeAllowedOutSideWorld(10);
    Probe* jeep = w.make("jeep", kPlain, true);
    RoundPlayer* p = add(1, 1);
    p->drive(jeep);
    for (const vosk::zarn::Pos3& at : {vosk::zarn::Pos3(5, 0, 5), vosk::zarn::Pos3(-50, 0, 9000)}) {
        jeep->setAbsolutePosition(at);
        step(2);
        EXPECT_EQ(p->getTimeOutSideWorld(), 0.0f);
    }
    vosk::zarn::geom::releaseTerrainBase();
}

}  // namespace

// Spawning on the served world: who may spawn when, the consumed group choice, the team's skin and
// kit, where the soldier stands and how it starts (lifted, as a paratrooper, entering a vehicle),
// what the clients are told, and the move of a living player.
#include <gtest/gtest.h>

#include <string>

#include "AI/BotServices.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "RuleWorld.h"

using namespace rule_world;

namespace {

class Spawning : public RuleWorld {
protected:
    void SetUp() override {
        RuleWorld::SetUp();
        soldier = makeTemplate("USSoldier", CID_QVSoldierTemplate);
        kit = makeTemplate("kit13", CID_KitTemplate);
        server.setKit(1, 3, "kit13");
        server.setKit(2, 3, "kit23");
        makeTemplate("kit23", CID_KitTemplate);
        makeTemplate("Ranger", CID_QVSoldierTemplate);
        server.setTeamSkin(2, "Ranger");
        scores->getTeamScore(1)->setTickets(0);
        scores->getTeamScore(2)->setTickets(5);
    }
    // A spawn point of the group (made with the team when new) at the position, facing +z.
    QVSpawnPoint* point(int group, int team, const Pos3& at) {
        QVSpawnPointTemplate* t = w.spawnTemplate("sp" + std::to_string(++mPoints), group);
        w.manager->setGroup(static_cast<uint32_t>(group));
        QVSpawnPoint* p = w.place(t, at);
        w.manager->getSpawnGroup(group)->setTeam(team);
        return p;
    }
    QVSpawnPointTemplate* templateOf(QVSpawnPoint* p) {
        return const_cast<QVSpawnPointTemplate*>(p->getSpawnTemplate());
    }
    RulePlayer* ready(int id, int team, int kitIndex = 3, bool bot = false) {
        RulePlayer* p = add(id, team, bot);
        p->setKit(kitIndex);
        p->setSpawnGroup(team);
        return p;
    }

    RuleTemplate* soldier = nullptr;
    RuleTemplate* kit = nullptr;

private:
    int mPoints = 0;
};

// Who spawns: humans only while playing, bots at any time; the team-kill limit kicks; tickets
// count in conquest and co-op only; the choice of group is kept by the early refusals and
// consumed by the rest.
TEST_F(Spawning, WhoMaySpawnAndWhatBecomesOfTheChosenGroup) {
    point(1, 1, Pos3(10, 0, 10));
    point(2, 2, Pos3(-10, 0, -10));
    point(3, 2, Pos3(-20, 0, -10));
    struct Case {
        const char* name;
        int team, group;
        bool bot;
        int status;
        vosk::qv::GamePlayMode mode;
        int tkTaken;
        bool spawned;
        int groupAfter;
        const char* line;
    };
    using namespace vosk::qv;
    const Case cases[] = {
        {"human playing", 1, 1, false, GSPlaying, GPM_TDM, 0, true, 0, "trying to spawn object of template USSoldier"},
        {"three team kills of three", 1, 1, false, GSPlaying, GPM_TDM, 3, false, 1, nullptr},
        {"human before the game", 1, 1, false, GSPreGame, GPM_TDM, 0, false, 1, nullptr},
        {"bot before the game", 1, 1, true, GSPreGame, GPM_TDM, 0, true, 0, nullptr},
        {"two team kills of three", 1, 1, false, GSPlaying, GPM_TDM, 2, true, 0, nullptr},
        {"no group", 1, 0, false, GSPlaying, GPM_TDM, 0, false, 0, nullptr},
        {"conquest without tickets", 1, 1, false, GSPlaying, GPM_CQ, 0, false, 1, "\nSTREAM_DEBUG: No Tickets."},
        {"co-op without tickets", 1, 1, false, GSPlaying, GPM_COOP, 0, false, 1, "\nSTREAM_DEBUG: No Tickets."},
        {"conquest with tickets", 2, 2, false, GSPlaying, GPM_CQ, 0, true, 0, nullptr},
        {"capture the flag without tickets", 1, 1, false, GSPlaying, GPM_CTF, 0, true, 0, nullptr},
        {"another team's group", 1, 2, false, GSPlaying, GPM_TDM, 0, false, 0,
         "\nSTREAM_DEBUG: Trying to use a spawn group that are not controlled by your team"},
        {"no such group", 1, 9, false, GSPlaying, GPM_TDM, 0, false, 0, "\nSTREAM_DEBUG: SpawnPoint not found"},
    };
    server.getTeamKillRules()->setNrOfTKToKick(3);
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RulePlayer* p = add(id, c.team, c.bot);
        server.getClient(1)->setPlayer(p);  // player 1 is the client's: only he can be kicked
        p->setSpawnGroup(c.group);
        p->setTKPunishTaken(c.tkTaken);
        server.setGameStatus(c.status);
        server.setGamePlayMode(c.mode);
        w.world.takeChannel();
        EXPECT_EQ(server.spawnPlayer(p), false);  // no kit for kit 0: the soldier lives without one
        const std::string text = w.world.takeChannel();
        EXPECT_EQ(p->getIsAlive(), c.spawned) << text;
        EXPECT_EQ(p->getSpawnGroup(), c.groupAfter);
        if (c.line != nullptr) {
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        }
        EXPECT_EQ(server.getPendingKicks(), std::list<int32_t>(id >= 1 ? 1 : 0, 1));
        if (c.spawned) {
            ASSERT_NE(p->getVehicle(), nullptr);
            EXPECT_EQ(p->getVehicle(), p->getDefaultVehicle());
            EXPECT_EQ(p->getVehicle()->getName(),
                      std::string(1, char('A' + id)) + (c.team == 2 ? "Ranger" : "USSoldier"));
        }
        server.getClient(1)->setPlayer(nullptr);
        ++id;
    }
}

// Kit 3 of team 2 is the kit under 515: the soldier spawns at the point turned as the point is,
// lifted by one unit, takes the kit, and the ready client hears of the player alive, its soldier
// and its kit, in that order; the other client hears nothing of it.
TEST_F(Spawning, ASoldierStandsAtThePointWithItsKitAndTheReadyClientsAreTold) {
    QVSpawnPoint* p2 = point(2, 2, Pos3(-10, 4, -10));
    Mat4 turned = p2->getAbsoluteTransformation();  // facing +x
    turned(0, 0) = 0, turned(0, 2) = -1, turned(2, 0) = 1, turned(2, 2) = 0;
    p2->setAbsoluteTransformation(turned);
    EXPECT_EQ(server.getKits().count(2 * 256 + 3), 1u);
    EXPECT_EQ(server.getKits().at(515), "kit23");
    RulePlayer* c = ready(2, 2);
    drain();
    EXPECT_TRUE(server.spawnPlayer(c));
    auto* body = dynamic_cast<RuleSoldier*>(c->getVehicle());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getName(), "CRanger");
    EXPECT_TRUE(body->firstPerson);
    EXPECT_EQ(body->getAbsolutePosition(), Pos3(-10, 5, -10));
    const Mat4& m = body->getAbsoluteTransformation();
    EXPECT_NEAR(m(2, 0), 1.0f, 1e-5);  // forward is +x
    EXPECT_NEAR(m(2, 2), 0.0f, 1e-5);
    EXPECT_EQ(c->getTimeToSpawn(), -9999.0f);
    EXPECT_EQ(c->getTimeAtEnterExit(), -9999.0f);
    EXPECT_EQ(c->getSpawnGroup(), 0);

    const RuleEvents ready = queued(1);
    const std::vector<int> order = {vosk::qv::GECreateObject, vosk::qv::GESetDefaultVehicle, vosk::qv::GEScoreMsg,
                                    vosk::qv::GECreateObject, vosk::qv::GEHandlePickup};
    EXPECT_EQ(types(ready), order);
    const auto& alive = static_cast<const vosk::qv::ScoreMsgEvent&>(*ready.at(2));
    EXPECT_EQ(alive.scoreMsg, SMAlive);
    EXPECT_EQ(alive.playerId, 2);
    const auto& pickup = static_cast<const vosk::qv::HandlePickupEvent&>(*ready.at(4));
    EXPECT_EQ(pickup.pId, 2);
    EXPECT_NE(pickup.netId, 0);
    IObject* kitObject = w.world.manager->getActiveObject();  // the last object made
    ASSERT_NE(kitObject, nullptr);
    EXPECT_EQ(pickup.netId, kitObject->getNetworkable()->getNetworkId());
    EXPECT_EQ(dynamic_cast<RuleObject*>(kitObject)->pickedUpBy, static_cast<IPlayerObject*>(body));
    EXPECT_EQ(static_cast<const vosk::qv::PlayerVehicleEvent&>(*ready.at(1)).mVehicleId,
              body->getNetworkable()->getNetworkId());
    EXPECT_TRUE(queued(0).empty());
}

// The kit's failures come after the soldier lives: false, with the kit's line.
TEST_F(Spawning, WithoutItsKitTheSoldierLivesAndTheSpawnAnswersFalse) {
    point(1, 1, Pos3(10, 0, 10));
    server.setKit(1, 4, "no such kit");
    struct Case {
        int kitIndex;
        const char* line;
    };
    const Case cases[] = {
        {5, "\nSTREAM_WARNING: Unable to create the requested kit!"},
        {4, "\nSTREAM_ERROR: Unable to create the requested kit! no such kit"},
        {3, nullptr},
    };
    int id = 0;
    for (const Case& k : cases) {
        RulePlayer* p = ready(id++, 1, k.kitIndex);
        w.world.takeChannel();
        EXPECT_EQ(server.spawnPlayer(p), k.line == nullptr);
        EXPECT_TRUE(p->getIsAlive());
        if (k.line != nullptr) {
            EXPECT_NE(w.world.takeChannel().find(k.line), std::string::npos);
        }
    }
}

// A paratrooper falls at 3 units a second even where the point would also have him enter; enter
// on spawn (a bot's own switch only for bots) takes the vehicle at hand; otherwise the soldier is
// lifted by one unit and moves on with the carrier the point stands on.
TEST_F(Spawning, ParatroopersVehiclesAndCarriers) {
    RuleObject* jeep = vehicle(Pos3(2, 0, 0));
    settleGrid();
    RuleTemplate* shipTemplate = makeTemplate("ship", CID_SimpleObjectTemplate);
    shipTemplate->moving = true;
    RuleObject* ship = place(shipTemplate, Pos3(0, 0, 0));
    RuleTemplate::nodeOf(ship)->speed = Vec3(0, 0, 7);
    soldier->moving = true;
    struct Case {
        const char* name;
        bool para, enter, aiEnter, bot;
        const char* start;  // "para", "jeep" or "lifted"
        Vec3 speed;
    };
    const Case cases[] = {
        {"paratrooper and enter", true, true, false, false, "para", Vec3(0, -3, 0)},
        {"enter", false, true, false, false, "jeep", Vec3(0, 0, 0)},
        {"bot's enter, bot", false, false, true, true, "jeep", Vec3(0, 0, 0)},
        {"bot's enter, human", false, false, true, false, "lifted", Vec3(0, 0, 7)},
        {"nothing", false, false, false, false, "lifted", Vec3(0, 0, 7)},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVSpawnPoint* sp = point(10 + id, 1, Pos3(0, 2, 0));
        ship->addChild(sp);
        sp->setRelativePosition(Vec3(0, 2, 0));
        ASSERT_EQ(sp->getAbsolutePosition(), Pos3(0, 2, 0));
        QVSpawnPointTemplate* t = templateOf(sp);
        t->setSpawnAsParaTroper(c.para);
        t->setEnterOnSpawn(c.enter);
        t->setAIEnterOnSpawn(c.aiEnter);
        RulePlayer* p = add(id, 1, c.bot);
        p->setKit(3);
        p->setSpawnGroup(10 + id);
        w.world.takeChannel();
        EXPECT_TRUE(server.spawnPlayer(p)) << w.world.takeChannel();
        auto* body = dynamic_cast<RuleSoldier*>(p->getDefaultVehicle());
        ASSERT_NE(body, nullptr);
        const std::string start = c.start;
        EXPECT_EQ(body->getIsParachuting(), start == "para");
        EXPECT_EQ(p->getVehicle() == jeep, start == "jeep");
        EXPECT_FLOAT_EQ(body->getAbsolutePosition().y, start == "lifted" ? 3.0f : 2.0f);
        EXPECT_EQ(RuleTemplate::nodeOf(body)->speed, c.speed);
        if (start == "jeep") {
            EXPECT_EQ(p->getTimeAtEnterExit(), float(WorldPref::mWorldTime));
            jeep->exit();
        }
        ship->removeChild(sp);
        ++id;
    }
}

// spawnPlayer by connection id answers true for an existing connection whatever the spawn gave;
// reSpawnPlayer moves a living soldier without lifting it and announces it again.
TEST_F(Spawning, ByConnectionIdAndTheMoveOfALivingPlayer) {
    point(1, 1, Pos3(10, 0, 10));
    RulePlayer* p = ready(1, 1);
    server.getClient(1)->setPlayer(p);
    server.setGameStatus(vosk::qv::GSPreGame);
    EXPECT_TRUE(server.spawnPlayer(1));
    EXPECT_FALSE(p->getIsAlive());
    EXPECT_FALSE(server.spawnPlayer(7));
    server.setGameStatus(vosk::qv::GSPlaying);
    EXPECT_TRUE(server.spawnPlayer(1));
    ASSERT_TRUE(p->getIsAlive());

    EXPECT_FALSE(server.reSpawnPlayer(p));  // the choice was consumed
    point(2, 1, Pos3(-30, 6, 20));
    p->setSpawnGroup(2);
    drain();
    EXPECT_TRUE(server.reSpawnPlayer(p));
    EXPECT_EQ(p->getVehicle()->getAbsolutePosition(), Pos3(-30, 6, 20));
    EXPECT_EQ(p->getSpawnGroup(), 0);
    EXPECT_TRUE(p->getIsAlive());
    EXPECT_EQ(types(queued(1)), std::vector<int>{vosk::qv::GEScoreMsg});
    p->setIsAlive(false);
    p->setSpawnGroup(2);
    EXPECT_FALSE(server.reSpawnPlayer(p));
    EXPECT_EQ(p->getSpawnGroup(), 2);
    server.getClient(1)->setPlayer(nullptr);
}

// The playing step tries every third step and spawns at most one player a try: the first in the
// player manager's order that has a group and whose time has run out.
TEST_F(Spawning, ThePlayingStepSpawnsOnePlayerEveryThirdStep) {
    point(1, 1, Pos3(10, 0, 10));
    GameServer::setSpawnAttemptCounter(2);
    RulePlayer* waiting = ready(0, 1);
    waiting->setTimeToSpawn(5);
    RulePlayer* first = ready(1, 1);
    RulePlayer* second = ready(2, 1);
    first->setTimeToSpawn(0);
    second->setTimeToSpawn(0);
    server.setSpawnWaves(false);
    const bool expected[][3] = {{false, false, false}, {false, false, false}, {false, true, false},
                                {false, true, false},  {false, true, false},  {false, true, true}};
    for (const auto& alive : expected) {
        server.updateGameLogic(0.01f);
        EXPECT_EQ(waiting->getIsAlive(), alive[0]);
        EXPECT_EQ(first->getIsAlive(), alive[1]);
        EXPECT_EQ(second->getIsAlive(), alive[2]);
    }
}

}  // namespace

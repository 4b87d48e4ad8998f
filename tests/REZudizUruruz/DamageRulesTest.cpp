// The damage, score and death rules on probe vehicles and soldiers with real armours: friendly fire
// and god mode, the lethal threshold, kills and team kills with their bookkeeping, kick-back, the
// hit sectors and intensity, the kill lines, the score limit, the death's spawn time, tickets and
// death view, and suicide.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "WorldObjTemplQV/Projectile.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "ProbeWorld.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVScoreSystem/ScoreManager.h"
#include "QvMenu/QvMenu.h"
#include "REZudizUruruz/GameServer.h"
#include "RulesFixture.h"
#include "support/TestPlayerRecord.h"
#include "support/TestServerHost.h"
#include "engine/console/RemoteConsoleServices.h"
#include "support/RecordingMenu.h"

using namespace probe_world;
using vosk::anim::AnimationStateMachine;
using vosk::qv::GameServer;
using vosk::qv::QvMenu;

namespace {

class RulesPlayer : public korrin_test::PlayerRecord {
public:
    RulesPlayer(int id, int team, bool ai = false) : PlayerRecord(id) {
        setName(std::string(1, char('A' + id - 1)));
        setTeam(team);
        setIsAIPlayer(ai);
        setIsAlive(true);
    }
    void sitIn(IObject* vehicle) { m_vehicle = vehicle; }
    void setCameraObject(IObject* camera) { m_defaultCamera = camera; }
};

// A probe vehicle of a side: its seats are its positions, each occupied by a player.
class RulesVehicle : public Probe {
public:
    using Probe::Probe;
    int getTeam() override { return team; }
    int team = 0;
};

// The menu, the information service and a hit indication the host offers the rules.
class RulesHost : public korrin_test::ServerHost {
public:
    RulesHost() : info(nullptr, "info") {
        info.setActive(true);
        info.setConnectionCount(1);
    }
    vosk::qv::QvMenu* getMenu() const override { return const_cast<korrin_test::RecordingMenu*>(&menu); }
    vosk::zarn::io::ConsoleInfoServer* getConsoleInfoServer() const override {
        return const_cast<vosk::zarn::io::ConsoleInfoServer*>(&info);
    }
    bool getServerHitIndication() const override { return true; }
    bool isHostingNetworkGame() const override { return hosted; }
    bool isDedicatedServer() const override { return dedicated; }

    korrin_test::RecordingMenu menu;
    vosk::zarn::io::ConsoleInfoServer info;
    bool hosted = true;
    bool dedicated = true;
};

struct RulesSeat final : korrin_test::PlayerControlStandIn {
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    int getPcoId() const override { return 0; }
};

class DamageRules : public korrin_test::RulesFixture<RulesPlayer> {
protected:
    void SetUp() override {
        useRulesGlobals(server, &host);
        server.setGamePlayMode(vosk::qv::GPM_TDM);
        server.setGameStatus(vosk::qv::GSPlaying);
        server.setSpawnWaves(false);
    }
    static IArmor* armourOf(IObject* object) {
        return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor));
    }
    void arm(IObject* object, float hitPoints) {
        w.simple->setArmorComponent(object);
        armourOf(object)->setMaxHitPoints(hitPoints);
        armourOf(object)->setHitPoints(hitPoints);
    }
    // A vehicle of the side with one seat per occupant (each in its own seat probe).
    RulesVehicle* vehicle(int team, std::initializer_list<RulesPlayer*> occupants, uint32_t classId = kVehicle,
                          float hitPoints = 100) {
        auto* v = new RulesVehicle(w.simple, "vehicle", &w.log, true);
        v->mTemplate = w.make("class", classId)->getTemplate();
        v->team = team;
        arm(v, hitPoints);
        if (occupants.size() > 0) v->mOccupant = *occupants.begin();  // the driver's seat is the vehicle
        int key = 0;
        for (RulesPlayer* s : occupants) {
            auto* seat = &mSeats.emplace_back();
            seat->mOccupant = s;
            v->mPcos[key++] = seat;
            s->sitIn(v);
        }
        return v;
    }
    bool hit(IObject* object, float damage, RulesPlayer* attacker, int templateId = -1, bool canTK = true) {
        return server.giveDamage(object, damage, attacker ? attacker->getId() : -1, attacker ? attacker->getTeam() : -1,
                                 templateId, vosk::zarn::Pos3(0, 0, 0), -1, true, canTK);
    }

    ProbeWorld w;
    RulesHost host;
    GameServer server;

private:
    std::deque<RulesSeat> mSeats;
};

}  // namespace

namespace {

// A physics node that moves at a set speed and notes the push it gets.
class RulesSpeedNode : public PhysicsNodeBase<RulesSpeedNode> {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    bool getIsMobile() const override { return true; }
    void setHasSeparatePhysicsUpdate(bool) override {}
    bool getHasSeparatePhysicsUpdate() const override { return false; }
    void updatePhysics(float) override {}
    void reset() override {}
    const Vec3& getPositionalSpeed() const override { return speed; }
    float getUnderWater() const override { return underWater; }
    void setIsAwake() override { awake = true; }
    void addAccelerationAtAbsolutePosition(const Pos3& at, const Vec3& acceleration) override {
        pushedAt = at;
        push = acceleration;
    }
    Vec3 speed{0, 0, 0};
    float underWater = 0;
    bool awake = false;
    Pos3 pushedAt{0, 0, 0};
    Vec3 push{0, 0, 0};
};

}  // namespace

// Friendly fire scales the damage by the victim's kind and the splash; god mode spares the local
// human player's objects; enemies take it all.
TEST_F(DamageRules, FriendlyFireAndGodModeReduceTheDamage) {
    server.setSoldierFFRatio(0.3f);
    server.setVehicleFFRatio(0.5f);
    server.setSoldierFFRatioOnSplash(0.6f);
    struct Case {
        const char* name;
        uint32_t classId;
        int victimTeam, attackerTeam;
        bool god, local, splash;
        float taken;
    };
    const Case cases[] = {
        {"team-1 soldier shot by team 1", kSoldier, 1, 1, false, false, false, 30},
        {"team-1 soldier, splash", kSoldier, 1, 1, false, false, true, 60},
        {"team-2 vehicle shot by team 2", kVehicle, 2, 2, false, false, false, 50},
        {"enemy", kSoldier, 1, 2, false, false, false, 100},
        {"god mode, local human's soldier", kSoldier, 1, 2, true, true, false, 0},
        {"god mode, somebody else's soldier", kSoldier, 1, 2, true, false, false, 100},
        {"no side: no friendly fire", kSoldier, 1, 3, false, false, false, 100},
    };
    int id = 1;
    for (const Case& c : cases) {
        RulesPlayer* victim = add(id++, c.victimTeam);
        RulesPlayer* attacker = add(id++, c.attackerTeam == 3 ? 1 : c.attackerTeam);
        RulesVehicle* v = vehicle(c.victimTeam, {victim}, c.classId, 1000);
        victim->setDefaultVehicle(v);
        server.setGodMode(c.god);
        players->setLocalHumanPlayer(c.local ? static_cast<IPlayer*>(victim) : nullptr);
        EXPECT_FLOAT_EQ(server.calcDamage(v, 100, c.attackerTeam, c.splash), c.taken) << c.name;
        if (c.splash) continue;
        server.giveDamage(v, 100, attacker->getId(), c.attackerTeam, -1, vosk::zarn::Pos3(0, 0, 0), -1, false, true);
        EXPECT_FLOAT_EQ(armourOf(v)->getHitPoints(), 1000 - c.taken) << c.name;
    }
}

// The occupants die when the hit leaves at most 0.001 hit points, decided before the damage lands;
// outside the playing phase nothing happens.
TEST_F(DamageRules, LethalThresholdIsDecidedBeforeTheDamage) {
    struct Case {
        float damage;
        int status;
        bool dies;
        float left;
    };
    const Case cases[] = {
        {99.9995f, vosk::qv::GSPlaying, true, 0.0f},  // 0.0005 left at most
        {99.99f, vosk::qv::GSPlaying, false, 0.01f},
        {150, vosk::qv::GSPreGame, false, 100},
    };
    int id = 1;
    for (const Case& c : cases) {
        server.setGameStatus(c.status);
        RulesPlayer* victim = add(id++, 1);
        RulesPlayer* attacker = add(id++, 2);
        RulesVehicle* v = vehicle(1, {victim});
        hit(v, c.damage, attacker);
        EXPECT_EQ(!victim->getIsAlive(), c.dies) << c.damage;
        EXPECT_NEAR(armourOf(v)->getHitPoints(), c.left, 1e-3) << c.damage;
    }
}

// A lethal hit on a jeep credits a kill per enemy occupant; the info service and the menu get the
// kill lines, named by the weapon template; a hit without an attacker takes the armour's last one.
TEST_F(DamageRules, KillsAreCreditedAndWrittenAsKillLines) {
    const IObjectTemplate* rifle = w.world.createTemplate("SimpleObject", "Rifle");
    RulesPlayer* a = add(1, 2);
    RulesPlayer* b = add(2, 1);
    RulesPlayer* c = add(3, 1);
    RulesVehicle* jeep = vehicle(1, {b, c});
    hit(jeep, 40, a, int(rifle->getId()));
    hit(jeep, 60, nullptr);  // the last hitter is credited
    EXPECT_FALSE(b->getIsAlive());
    EXPECT_FALSE(c->getIsAlive());
    EXPECT_EQ(a->getKills(), 2);
    EXPECT_EQ(b->getDeaths(), 1);
    EXPECT_EQ(c->getDeaths(), 1);
    EXPECT_EQ(host.info.getPending(), (std::list<std::string>{"A [Rifle] B", "A [Rifle] C"}));
    ASSERT_EQ(host.menu.killLines.size(), 2u);
    EXPECT_EQ(host.menu.killLines[0].text, u"A [Rifle] B");
    EXPECT_EQ(host.menu.killLines[0].type, 2);
}

// Team kills: the mark on the victim and the attacker's counters for humans only, the attacker
// killed at the limit; booked as team kills whenever the hit may count as one.
TEST_F(DamageRules, TeamKillsAreBookedAndTheAttackerDiesAtTheLimit) {
    server.getTeamKillRules()->setNrOfTKToKick(2);
    struct Case {
        const char* name;
        bool botAttacker, localAttacker, canTK;
        int tks, pending, mark;
        bool attackerAliveAfterTwo;
    };
    const Case cases[] = {
        {"human", false, false, true, 2, 2, 1 + 256, false},
        {"bot", true, false, true, 2, 0, -1, true},
        {"local human", false, true, true, 2, 0, -1, true},
        {"hit that may not count", false, false, false, 0, 0, -1, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        RulesPlayer* attacker = add(id++, 1, c.botAttacker);
        players->setLocalHumanPlayer(c.localAttacker ? static_cast<IPlayer*>(attacker) : nullptr);
        const int attackerId = attacker->getId();
        for (int n = 0; n < 2; ++n) {
            RulesPlayer* victim = add(id++, 1);
            hit(vehicle(1, {victim}), 1000, attacker, -1, c.canTK);
            EXPECT_FALSE(victim->getIsAlive()) << c.name;
            EXPECT_EQ(victim->getTKPlayerId(), c.mark == -1 ? -1 : attackerId + 256) << c.name;
        }
        EXPECT_EQ(attacker->getTKs(), c.tks) << c.name;
        EXPECT_EQ(attacker->getTKPunishTaken(), c.pending) << c.name;
        EXPECT_EQ(attacker->getIsAlive(), c.attackerAliveAfterTwo) << c.name;
    }
}

// A friendly hit turns a share back on the attacker's own soldier, unless it stays at 0.01 or less.
TEST_F(DamageRules, FriendlyFireKicksBack) {
    server.setVehicleFFRatio(1.0f);
    struct Case {
        float kickBack, attackerLeft;
    };
    const Case cases[] = {{0.5f, 75}, {0.0001f, 100}};
    int id = 1;
    for (const Case& c : cases) {
        server.setKickBack(c.kickBack);
        RulesPlayer* attacker = add(id++, 2);
        Probe* body = w.make("body");
        arm(body, 100);
        attacker->setDefaultVehicle(body);
        RulesPlayer* mate = add(id++, 2);
        RulesVehicle* v = vehicle(2, {mate});
        hit(v, 50, attacker);
        EXPECT_FLOAT_EQ(armourOf(v)->getHitPoints(), 50) << c.kickBack;
        EXPECT_FLOAT_EQ(armourOf(body)->getHitPoints(), c.attackerLeft) << c.kickBack;
    }
}

// The eight sectors from the object's forward axis, turning right; the local human player is shown
// sector + 1 and at most 0.75 of the strength.
TEST_F(DamageRules, HitsComeFromOneOfEightSectors) {
    const float s30 = 0.5f, c30 = 0.8660254f;
    struct Case {
        vosk::zarn::Pos3 at;
        int sector;
    };
    const Case cases[] = {
        {{0, 0, 10}, 0},
        {{-10 * s30, 0, 10 * c30}, 7},
        {{10 * s30, 0, 10 * c30}, 1},
        {{10, 0, 0}, 2},
        {{-10, 0, 0}, 6},
        {{7, 0, -7}, 3},
        {{-7, 0, -7}, 5},
        {{0, 0, -10}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameServer::hitSector(vosk::zarn::Mat4::getIdentity(), c.at), c.sector) << c.at.x << " " << c.at.z;

    RulesPlayer* victim = add(1, 1);
    RulesPlayer* attacker = add(2, 2);
    players->setLocalHumanPlayer(victim);
    RulesVehicle* v = vehicle(1, {victim}, kVehicle, 200);
    server.giveDamage(v, 300, attacker->getId(), 2, -1, vosk::zarn::Pos3(0, 0, 10), -1, false, true);
    ASSERT_EQ(host.menu.hits.size(), 1u);
    EXPECT_EQ(host.menu.hits[0].first, 1);
    EXPECT_FLOAT_EQ(host.menu.hits[0].second, 0.75f);
}

// A hit with a weapon on a vehicle of a side is announced to the shooter and counted for his
// weapon; on a vehicle without a side it is not.
TEST_F(DamageRules, HitsOnVehiclesOfASideAreAnnounced) {
    RulesPlayer* shooter = add(1, 2);
    players->setLocalHumanPlayer(shooter);
    EXPECT_TRUE(hit(vehicle(1, {}), 10, shooter, 7));
    EXPECT_FLOAT_EQ(shooter->getCrossHairFadeValue(), 1.0f);
    EXPECT_EQ(shooter->getBulletsGivingDamage()[7], 1);
    EXPECT_FALSE(hit(vehicle(0, {}), 10, shooter, 7));
    EXPECT_FALSE(hit(vehicle(1, {}), 10, shooter, -1));
}

// The team-kill and death lines, and what a player's own kill leaves out.
TEST_F(DamageRules, TeamKillAndDeathLines) {
    RulesPlayer* a = add(1, 1);
    RulesPlayer* b = add(2, 1);
    server.handleScore(a, vosk::zarn::world::SMTeamKill, b, -1, -1);
    server.handleScore(b, vosk::zarn::world::SMDeath, nullptr, -1, -1);
    server.handleScore(a, vosk::zarn::world::SMTeamKill, a, -1, -1);  // booked, nothing written
    server.handleScore(a, vosk::zarn::world::SMDeathByEnemy, nullptr, -1, -1);
    EXPECT_EQ(host.info.getPending(), (std::list<std::string>{"A TEAM_KILL", "B DEATH"}));
    EXPECT_EQ(a->getTKs(), 2);
}

// Capture the flag with a limit of 3: the third capture of team 2 ends the round for team 2; in team
// deathmatch both teams at the limit give team 1; a limit of 0 never ends a round.
TEST_F(DamageRules, TheScoreLimitEndsTheRound) {
    struct Case {
        vosk::qv::GamePlayMode mode;
        uint32_t limit;
        int team1Events, team2Events;
        int status, winner;
    };
    const Case cases[] = {
        {vosk::qv::GPM_CTF, 3, 2, 3, vosk::qv::GSEndGame, 2},
        {vosk::qv::GPM_CTF, 3, 2, 2, vosk::qv::GSPlaying, 0},
        {vosk::qv::GPM_CTF, 0, 5, 5, vosk::qv::GSPlaying, 0},
        {vosk::qv::GPM_CQ, 1, 5, 5, vosk::qv::GSPlaying, 0},
    };
    int id = 1;
    for (const Case& c : cases) {
        scores->reset();
        server.setGameStatus(vosk::qv::GSPlaying);
        server.setGamePlayMode(c.mode);
        server.setScoreLimit(c.limit);
        RulesPlayer* one = add(id++, 1);
        RulesPlayer* two = add(id++, 2);
        for (int i = 0; i < c.team1Events; ++i) server.handleScore(one, vosk::zarn::world::SMCapture, nullptr, -1, -1);
        for (int i = 0; i < c.team2Events; ++i) server.handleScore(two, vosk::zarn::world::SMCapture, nullptr, -1, -1);
        EXPECT_EQ(server.getGameStatus(), c.status) << c.mode << " " << c.limit;
        EXPECT_EQ(scores->getWinner(), c.winner) << c.mode << " " << c.limit;
        if (c.status == vosk::qv::GSEndGame) {
            EXPECT_EQ(scores->getVictoryType(), 1);
        }
    }
    // The last capture, by a player of team 2, is the Allies' notice.
    ASSERT_FALSE(host.menu.gameInfoLines.empty());
    const std::u16string& notice = host.menu.gameInfoLines.back().text;
    EXPECT_EQ(notice.rfind(u" [TEAM_CHAT_ALLIES]: ", 0), 0u);
    EXPECT_EQ(notice.substr(notice.size() - 18), u" CAPTURED_THE_FLAG");
    EXPECT_EQ(host.menu.gameInfoLines.back().type, 0);
}

// A suicide costs a team kill and a death, only while playing and alive.
TEST_F(DamageRules, SuicideCostsATeamKillAndADeath) {
    RulesPlayer* p = add(1, 1);
    server.setGameStatus(vosk::qv::GSPreGame);
    server.suicide(1);
    EXPECT_TRUE(p->getIsAlive());
    server.setGameStatus(vosk::qv::GSPlaying);
    server.suicide(1);
    server.suicide(1);  // dead: no second team kill
    server.suicide(42);
    EXPECT_FALSE(p->getIsAlive());
    EXPECT_EQ(p->getTKs(), 1);
    EXPECT_EQ(p->getDeaths(), 1);
    EXPECT_EQ(scores->getTeamScore(1)->TKs, 1);
}

// The time to spawn: the next wave with the team-kill penalty rounded up (the pending kills then
// settled and the victims' marks cleared), or the spawn delay, within 0 to 127 seconds.
TEST_F(DamageRules, DeathSetsTheTimeToSpawn) {
    server.setTimeToNextWave(20);
    server.setSpawnWaveTime(5);
    struct Case {
        bool waves;
        float delay, penalty;
        int pending;
        float time;
    };
    const Case cases[] = {
        {true, 0, 0.5f, 2, 25 + 25}, {true, 0, 0.5f, 1, 25 + 25}, {true, 0, 0.2f, 11, 25 + 75}, {true, 0, 1.0f, 0, 25},
        {false, 200, 1, 3, 127},     {false, -5, 1, 0, 0},        {false, 12.5f, 1, 0, 12.5f},
    };
    int id = 1;
    for (const Case& c : cases) {
        server.setSpawnWaves(c.waves);
        server.setSpawnDelay(c.delay);
        server.getTeamKillRules()->setSpawnDelayPenaltyForTK(c.penalty);
        RulesPlayer* p = add(id++, 1);
        RulesPlayer* victim = add(id++, 1);
        victim->setTKPlayerId(p->getId() + 256);
        p->setTKPending(c.pending);
        server.killPlayer(p, false);
        EXPECT_FLOAT_EQ(p->getTimeToSpawn(), c.time) << c.waves << " " << c.delay << " " << c.pending;
        if (c.waves) {
            EXPECT_EQ(p->getTKPending(), 0);
        }
        EXPECT_EQ(victim->getTKPlayerId(), c.waves ? p->getId() : p->getId() + 256);
    }
}

// Conquest tickets: one a death on a hosted server; in a local game a human pays the set price (not
// below 0) and a bot one; nothing outside conquest and co-op.
TEST_F(DamageRules, DeathsCostTickets) {
    server.setTicketLosePerDeath(3);
    struct Case {
        const char* name;
        vosk::qv::GamePlayMode mode;
        bool hosted, bot;
        int before, after;
    };
    const Case cases[] = {
        {"hosted", vosk::qv::GPM_CQ, true, false, 10, 9},       {"local human", vosk::qv::GPM_CQ, false, false, 10, 7},
        {"local bot", vosk::qv::GPM_COOP, false, true, 10, 9},  {"last two", vosk::qv::GPM_CQ, false, false, 2, 0},
        {"deathmatch", vosk::qv::GPM_TDM, true, false, 10, 10},
    };
    int id = 1;
    for (const Case& c : cases) {
        server.setGamePlayMode(c.mode);
        host.hosted = c.hosted;
        scores->getTeamScore(1)->setTickets(c.before);
        server.killPlayer(add(id++, 1, c.bot), false);
        EXPECT_EQ(scores->getTeamScore(1)->tickets, c.after) << c.name;
    }
}

// The death view: a quarter second of travel behind a moving vehicle, looking along its motion; the
// vehicle's own place when it stands still. The dead leave the vehicle and are dead once.
TEST_F(DamageRules, TheDeathViewTrailsTheVehicle) {
    struct Case {
        Vec3 speed;
        vosk::zarn::Pos3 eye;
        Vec3 forward;
    };
    const Case cases[] = {
        {{10, 0, 0}, {97.5f, 0, 50}, {1, 0, 0}},
        {{0, 0, -10}, {100, 0, 52.5f}, {0, 0, -1}},
        {{0.05f, 0, 0}, {100, 0, 50}, {0, 0, 1}},
    };
    int id = 1;
    for (const Case& c : cases) {
        RulesPlayer* p = add(id++, 1);
        RulesVehicle* car = vehicle(1, {p});
        car->setAbsolutePosition(vosk::zarn::Pos3(100, 0, 50));
        RulesSpeedNode node;
        node.speed = c.speed;
        car->setComponent(IID_IPhysicsNode, &node);
        Probe* camera = w.make("camera");
        p->setCameraObject(camera);
        server.killPlayer(p, false);
        server.killPlayer(p, false);
        car->setComponent(IID_IPhysicsNode, nullptr);
        const vosk::zarn::Mat4& m = camera->getAbsoluteTransformation();
        EXPECT_NEAR(m.m[12], c.eye.x, 1e-4);
        EXPECT_NEAR(m.m[14], c.eye.z, 1e-4);
        EXPECT_NEAR(m.m[8], c.forward.x, 1e-6);
        EXPECT_NEAR(m.m[10], c.forward.z, 1e-6);
        EXPECT_EQ(p->getVehicle(), nullptr);
        EXPECT_EQ(p->getDeaths(), 1);
    }
}

// The console form names unknown ids in a debug line and kills known ones.
TEST_F(DamageRules, TheConsoleKillFindsThePlayerById) {
    RulesPlayer* p = add(5, 1);
    w.world.takeChannel();
    EXPECT_FALSE(server.killPlayer(99));
    EXPECT_TRUE(server.killPlayer(5));
    EXPECT_FALSE(p->getIsAlive());
    // The dead player's view: he has no camera object, so the entry reports it found no position.
    EXPECT_EQ(w.world.takeChannel(),
              "\nFORMAT_DEBUG: console killPlayer Player NOT FOUND\nFORMAT_DEBUG: console killPlayer 5"
              "\nSTREAM_DEBUG: FAILED entervehicle FAILED");
}

// ---- Collisions and explosions ----

namespace {

// An effect template that counts the effects played from it (it makes no object).
class CountingEffect : public ClassTemplate {
public:
    using ClassTemplate::ClassTemplate;
    IObject* createObject() const override {
        ++played;
        return nullptr;
    }
    mutable int played = 0;
};

// A soldier: the soldier face over a simple object (of the soldier template class once given it).
class RulesSoldier : public SimpleObject, public SoldierFace {
public:
    SoldierFace* getSoldierFace() override { return this; }
    RulesSoldier(const SimpleObjectTemplate* t, const std::string&, std::vector<std::string>*, bool)
        : SimpleObject(t) {}
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
};

// Materials: 1 water, 2 ground, 30 a bullet, 31 an explosive, 40 a hull; every pair plays the
// counting effect and has the default damage factor 1.
class CollisionRules : public DamageRules {
protected:
    void SetUp() override {
        DamageRules::SetUp();
        materials = static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr));
        materialManager = materials;
        for (auto [index, damage] : {std::pair{1, 1.0f}, {2, 1.0f}, {30, 50.0f}, {31, 100.0f}, {40, 0.0f}}) {
            materials->setMaterial(uint32_t(index));
            materials->getMaterialPtr()->damage = damage;
            materials->getMaterialPtr()->attGroup = 0;
            materials->getMaterialPtr()->defGroup = 0;
        }
        materials->getCreateCell(0, 0)->effectTemplates[1.0f] = &effect;
        host.dedicated = false;
        auto* ground = static_cast<geom::ITerrain*>(geom::NullTerrain::create(geom::IID_ITerrain, nullptr));
        geom::setTerrainBase(ground);  // flat at height 10
        ground->release();
    }
    void TearDown() override {
        geom::releaseTerrainBase();
        materialManager = nullptr;
        materials->release();
        DamageRules::TearDown();
    }
    // An armoured probe of the class with the armour's collision settings.
    template <class T = Probe>
    T* body(uint32_t classId, float speedMod, float angleMod = 1.0f) {
        auto* b = new T(w.simple, "body", &w.log, false);
        b->mTemplate = w.make("class", classId)->getTemplate();
        arm(b, 100);
        armourOf(b)->setSpeedMod(speedMod);
        armourOf(b)->setAngleMod(angleMod);
        armourOf(b)->setDamageFromWater(true);
        armourOf(b)->setMaterial(40);
        return b;
    }
    static Vec3 down(float speed) { return Vec3(0, -speed, 0); }

    IMaterialManager* materials = nullptr;
    CountingEffect effect{"effect", kPlain, w.simple};
    std::deque<RulesSeat> mCrewSeats;
};

}  // namespace

// Falling onto ground or water: a soldier takes 8 off the speed (below it nothing happens, not even
// the effect); ground damage must exceed 1, water damage has no threshold.
TEST_F(CollisionRules, GroundAndWaterHurtByTheSpeedOfTheFall) {
    struct Case {
        const char* name;
        uint32_t classId;
        int ground;
        float speed;
        int effects;
        float left;
    };
    const Case cases[] = {
        {"soldier at 7.9", kSoldier, 2, 7.9f, 0, 100}, {"soldier at 8", kSoldier, 2, 8, 1, 100},
        {"soldier at 28", kSoldier, 2, 28, 1, 96},     {"vehicle, damage 1", kVehicle, 2, 10, 1, 100},
        {"vehicle at 20", kVehicle, 2, 20, 1, 96},     {"vehicle into water", kVehicle, 1, 10, 1, 99},
    };
    for (const Case& c : cases) {
        effect.played = 0;
        Probe* b = body(c.classId, 0.01f);
        armourOf(b)->setLastCollisionHeight(b->getAbsolutePosition().y + 2);  // no height factor
        server.handleCollision(nullptr, b, down(c.speed), Vec3(0, 1, 0), Vec3(0, 0, 0), c.ground, 40);
        EXPECT_EQ(effect.played, c.effects) << c.name;
        EXPECT_FLOAT_EQ(armourOf(b)->getHitPoints(), c.left) << c.name;
    }
}

// A projectile's damage falls with the angle of the hit (angleMod 0.2: 0.2 of it when glancing);
// at 0.01 it deals nothing; its own carrier is never hit.
TEST_F(CollisionRules, ProjectilesHurtByMaterialAndAngle) {
    server.setDrawDebug(true);
    RulesPlayer* shooter = add(1, 2);
    Projectile::initMemory();
    auto* shotTemplate = new ProjectileTemplate();
    shotTemplate->setName("bullet");
    struct Case {
        const char* name;
        Vec3 normal;
        float bulletDamage, left;
        uint32_t colour;
    };
    const Case cases[] = {
        {"straight on", {0, 0, 1}, 50, 50, 0x00ff00},
        {"glancing", {1, 0, 0}, 50, 90, 0x00ff00},
        {"0.01", {0, 0, 1}, 0.01f, 100, 0x00ff00},
    };
    for (const Case& c : cases) {
        materials->setMaterial(30);
        materials->getMaterialPtr()->damage = c.bulletDamage;
        Probe* hull = body(kVehicle, 0, 0.2f);
        auto* shot = w.world.createObject<Projectile>(shotTemplate);
        ASSERT_NE(shot, nullptr);
        shot->setPlayerId(shooter->getId());
        shot->setTeam(2);
        server.handleCollisionForProjectile(shot, hull, Vec3(0, 0, 10), c.normal, Vec3(0, 0, 0), 30, 40);
        EXPECT_FLOAT_EQ(armourOf(hull)->getHitPoints(), c.left) << c.name;
        EXPECT_EQ(server.getLineColor().back(), c.colour) << c.name;
        EXPECT_EQ(armourOf(hull)->getLastHitPlayer(), c.left < 100 ? shooter->getId() : -1) << c.name;
        shot->immediateDestroy();  // before its template goes
    }
    EXPECT_EQ(server.getStartLinePos().size(), 3u);
    shotTemplate->release();
}

// Two vehicles: the driver of the striker is credited, unless a team mate was struck by a faster
// one; parts of one composite never hurt each other.
TEST_F(CollisionRules, ObjectsStrikingEachOtherAreCreditedToTheFasterDriver) {
    struct Case {
        const char* name;
        bool struckControl;
        int struckTeam;
        float strikerSpeed, struckSpeed;
        int credited;
        float left;
    };
    // 20 m/s with speedMod 0.01: 4, of which a team mate's vehicle takes the share 0.8.
    const Case cases[] = {
        {"enemy", true, 2, 5, 20, 1, 96},
        {"team mate, striker faster", true, 1, 20, 5, 1, 96.8f},
        {"team mate, struck faster", true, 1, 5, 20, -1, 96},  // no attacker: no friendly fire
        {"no player-control object", false, 0, 5, 20, 1, 96},
    };
    int id = 1;
    for (const Case& c : cases) {
        RulesPlayer* driver = add(id++, 1);
        RulesVehicle* striker = vehicle(1, {driver});
        armourOf(striker)->setDamageMod(1);
        Probe* struck = c.struckControl ? vehicle(c.struckTeam, {}) : body(kVehicle, 0.01f);
        armourOf(struck)->setSpeedMod(0.01f);
        armourOf(struck)->setAngleMod(1);
        RulesSpeedNode a, b;
        a.speed = Vec3(0, 0, c.strikerSpeed);
        b.speed = Vec3(0, 0, -c.struckSpeed);
        striker->setComponent(IID_IPhysicsNode, &a);
        struck->setComponent(IID_IPhysicsNode, &b);
        server.handleCollision(striker, struck, Vec3(0, 0, 20), Vec3(0, 0, 1), Vec3(0, 0, 0), 2, 40);
        striker->setComponent(IID_IPhysicsNode, nullptr);
        struck->setComponent(IID_IPhysicsNode, nullptr);
        EXPECT_FLOAT_EQ(armourOf(struck)->getHitPoints(), c.left) << c.name;
        EXPECT_EQ(armourOf(struck)->getLastHitPlayer(), c.credited == 1 ? driver->getId() : -1) << c.name;
    }
    Probe* hull = body(kVehicle, 0.01f);
    Probe* turret = body(kVehicle, 0.01f);
    hull->addChild(turret);
    server.handleCollision(turret, hull, Vec3(0, 0, 20), Vec3(0, 0, 1), Vec3(0, 0, 0), 2, 40);
    EXPECT_FLOAT_EQ(armourOf(hull)->getHitPoints(), 100);
}

// How much of a soldier an explosion sees: every sample point in the open gives 1 standing and
// crouching but 0.5 lying (nine points over 18); a soldier behind the ground is not hit.
TEST_F(CollisionRules, ExplosionsSeeSoldiersBySamplePoints) {
    AnimationStateMachine* machine = AnimationStateMachine::init();
    machine->createState("lie");
    machine->createState("crouch")->setFlag(0x20);
    machine->createState("stand")->setFlag(0x40);
    struct Case {
        int state;
        Pos3 soldier, explosion;
        float seen;
    };
    const Case cases[] = {
        {2, {3, 20, 0}, {0, 20, 0}, 1.0f},
        {1, {3, 20, 0}, {0, 20, 0}, 1.0f},
        {0, {3, 20, 0}, {0, 20, 0}, 0.5f},
        {2, {3, 3, 0}, {0, 5, 0}, 0.0f},  // below the ground, the explosion above it
    };
    for (const Case& c : cases) {
        auto* soldier = body<RulesSoldier>(kSoldier, 0);
        soldier->getLowerBody().setCurrentState(c.state);
        soldier->setAbsolutePosition(c.soldier);
        EXPECT_FLOAT_EQ(server.checkForHitOnSoldier(c.explosion, 10, soldier, nullptr), c.seen) << c.state;
    }
    AnimationStateMachine::close();
}

// One object in an explosion: the linear fall-off over the distance with its height scaled by yMod,
// the damage queued for the next playing step, the push along the object's nearest axis (along the
// ground's normal at the centre), and whether a vehicle of the other team was hit.
TEST_F(CollisionRules, ExplosionsFallOffPushAndQueueTheirDamage) {
    struct Case {
        const char* name;
        Vec3 offset;
        float yMod;
        int vehicleTeam;
        float queued;
        Vec3 push;
        bool enemy;
    };
    const Case cases[] = {
        {"8 m above, yMod 0.5", {0, 8, 0}, 0.5f, 1, 60, {0, 10, 0}, true},
        {"at the centre", {0, 0, 0}, 1, 2, 100, {0, 10, 0}, false},
        {"ahead and aside, no side", {3, 0, 4}, 1, 0, 50, {3.1622777f, 0, 9.486833f}, true},
        {"outside", {0, 0, 10}, 1, 1, 0, {0, 0, 0}, false},
    };
    const Pos3 centre(5, 20, 5);
    RulesVehicle* first = nullptr;
    for (const Case& c : cases) {
        RulesVehicle* v = vehicle(c.vehicleTeam, {});
        if (first == nullptr) first = v;
        armourOf(v)->setMaterial(40);
        armourOf(v)->setExplosionForceMod(1);
        armourOf(v)->setExplosionForceMax(1000);
        v->setAbsolutePosition(Pos3(Vec3(centre) + c.offset));
        RulesSpeedNode node;
        v->setComponent(IID_IPhysicsNode, &node);
        auto& queue = server.getDeferredDamage(0);
        const size_t before = queue.damages.size();
        EXPECT_EQ(server.handleExplosionOnObject(v, centre, 0.1f, 10, 31, 100, 1, nullptr, 2, 7, 100, nullptr, c.yMod),
                  c.enemy)
            << c.name;
        v->setComponent(IID_IPhysicsNode, nullptr);
        if (c.queued == 0) {
            EXPECT_EQ(queue.damages.size(), before) << c.name;
            continue;
        }
        ASSERT_EQ(queue.damages.size(), before + 1) << c.name;
        EXPECT_NEAR(queue.damages.back(), c.queued, 1e-3) << c.name;
        EXPECT_TRUE(node.awake) << c.name;
        EXPECT_NEAR(node.push.x, c.push.x, 1e-4) << c.name;
        EXPECT_NEAR(node.push.y, c.push.y, 1e-4) << c.name;
        EXPECT_NEAR(node.push.z, c.push.z, 1e-4) << c.name;
    }
    // The first vehicle takes its 60 one playing step later.
    EXPECT_FLOAT_EQ(armourOf(first)->getHitPoints(), 100);
    server.updateGameLogic(0.1f);
    EXPECT_FLOAT_EQ(armourOf(first)->getHitPoints(), 40);
}

// An explosion in the grid: every armoured root object in the radius and the occupants of the
// vehicles among them; the shooter's weapon counts one hit on an enemy unless the direct hit
// counted it already. A projectile's hit of 0.01 deals nothing, and its explosion counts.
TEST_F(CollisionRules, ExplosionsReachObjectsInTheGridAndTheirOccupants) {
    w.world.manager->initGrid(vosk::zarn::Vec2(-512, -512), vosk::zarn::Vec2(512, 512), 7, Vec3(0, 200, 2000));
    server.setVehicleFFRatio(1.0f);
    RulesPlayer* shooter = add(1, 2);
    auto place = [&](IObject* object, const Pos3& at) {
        object->setAbsolutePosition(at);
        object->updateFlags(OFIsDynamic | OFHasCollision, 0);
        object->updateFlags(OFIsInGrid, 0);
        w.world.manager->refreshGridObject(object);
        w.world.manager->updateObjectsInGrid();
    };
    Projectile::initMemory();
    auto* shotTemplate = new ProjectileTemplate();
    shotTemplate->setName("shell");
    shotTemplate->setDamageType(1);
    shotTemplate->setHasCollisionEffect(true);
    shotTemplate->setMaterial2(31);
    struct Case {
        const char* name;
        float bulletDamage, hullLeft;
        int bullets;
    };
    const Case cases[] = {
        {"0.01: the explosion counts", 0.01f, 100, 1},
        {"50: the hit counts, the explosion not again", 50, 50, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        shooter->getBulletsGivingDamage().clear();
        const Pos3 centre(float(100 * n++), 20, 0);
        materials->setMaterial(30);
        materials->getMaterialPtr()->damage = c.bulletDamage;
        RulesVehicle* hull = vehicle(1, {});
        armourOf(hull)->setMaterial(40);
        armourOf(hull)->setAngleMod(1);
        place(hull, centre);
        RulesVehicle* tank = vehicle(1, {});
        armourOf(tank)->setMaterial(40);
        place(tank, Pos3(centre.x + 3, 20, 0));
        Probe* crew = body(kPlain, 0);
        crew->setAbsolutePosition(Pos3(centre.x + 4, 20, 0));
        RulesSeat* seat = &mCrewSeats.emplace_back();
        seat->mOccupingObject = crew;
        tank->mPcos[0] = seat;
        RulesVehicle* far = vehicle(1, {});
        armourOf(far)->setMaterial(40);
        place(far, Pos3(centre.x + 50, 20, 0));

        auto* shot = w.world.createObject<Projectile>(shotTemplate);
        ASSERT_NE(shot, nullptr);
        shot->setPlayerId(shooter->getId());
        shot->setTeam(2);
        shot->setFireArmsToProjectile(7);
        shot->setAbsolutePosition(centre);
        auto& queue = server.getDeferredDamage(0);
        queue = vosk::qv::DeferredDamageSet();
        server.handleCollisionForProjectile(shot, hull, Vec3(0, 0, 10), Vec3(0, 0, 1), Vec3(0, 0, 0), 30, 40);
        shot->immediateDestroy();
        EXPECT_FLOAT_EQ(armourOf(hull)->getHitPoints(), c.hullLeft) << c.name;
        // The tank at 3 m and its crew at 4 m of the 10 m blast (the hull, hit directly, is left out).
        ASSERT_EQ(queue.objectIds.size(), 2u) << c.name;
        EXPECT_EQ(queue.objectIds[0], tank->getId()) << c.name;
        EXPECT_NEAR(queue.damages[0], 70, 0.05) << c.name;  // the blast stands 0.1 out of the hull
        EXPECT_EQ(queue.objectIds[1], crew->getId()) << c.name;
        EXPECT_NEAR(queue.damages[1], 60, 0.05) << c.name;
        EXPECT_EQ(shooter->getBulletsGivingDamage()[7], c.bullets) << c.name;
    }
    shotTemplate->release();
}

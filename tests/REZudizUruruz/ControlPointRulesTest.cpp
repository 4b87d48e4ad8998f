// Control points, spawn groups and the round rules on the served world: the capture step of the
// players inside a point's radius with its switches; what the held points are worth and which
// groups the teams hold decide the ticket bleed; a spawn at a point held by the other side is
// reported; a map restart returns points, depots and object spawners to their start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QvMenu/QvMenu.h"
#include "RuleWorld.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "WorldObjTemplQV/SupplyDepot.h"

using namespace rule_world;

namespace {

// An object that counts the resets it gets as an object spawner.
class ResetProbe final : public SimpleObject, public IObjectSpawner {
public:
    using SimpleObject::SimpleObject;
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
    uint32_t getHoldObjectId() const override { return 0; }
    uint32_t getWorldObjectId() const override { return getId(); }
    uint32_t getOSId() const override { return 0; }
    void reset() override { ++resets; }
    void setTeam(int t) override { team = t; }
    void setActive(bool on) override { active = on; }
    int resets = 0;
    int team = -5;
    bool active = false;
};

class ControlPointRules : public RuleWorld {
protected:
    void TearDown() override {
        RuleWorld::TearDown();
        w.world.manager->deleteAllRegisteredObjects();  // the points before their templates
        for (ControlPointTemplate* t : mPointTemplates) t->release();
    }
    // A group of the team with one spawn point.
    void group(int id, int team, bool mayChangeTeam = true) {
        w.manager->setGroup(static_cast<uint32_t>(id));
        w.place(w.spawnTemplate("sp" + std::to_string(++mPoints), id), Pos3(float(10 * id), 0, 0));
        QVSpawnGroup* g = w.manager->getSpawnGroup(id);
        g->setTeam(team);
        g->setEnableToChangeTeam(mayChangeTeam);
    }
    // A control point of the list, starting with the team, worth the values while enabled.
    ControlPoint* controlPoint(int team, uint32_t value1, uint32_t value2, int spawnGroup = -1) {
        auto* t = new ControlPointTemplate();
        mPointTemplates.push_back(t);
        t->setName("cp" + std::to_string(mPointTemplates.size()));
        t->setTeam(team);
        t->setAreaValueTeam1(value1);
        t->setAreaValueTeam2(value2);
        t->setSpawnGroupId(spawnGroup);
        t->setTimeToGetControl(4.0f);
        auto* point = w.world.createObject<ControlPoint>(t);
        point->init();  // registers the point; an owned one takes control
        return point;
    }

    // A neutral point at the origin, default settings but those the test changes.
    ControlPointTemplate* pointTemplate() {
        auto* t = new ControlPointTemplate();
        mPointTemplates.push_back(t);
        t->setName("cp" + std::to_string(mPointTemplates.size()));
        return t;
    }
    ControlPoint* place(ControlPointTemplate* t) {
        auto* point = w.world.createObject<ControlPoint>(t);
        point->init();
        return point;
    }
    // A living player of the team whose soldier stands at the position.
    RuleSoldier* standing(int team, const Pos3& at, bool alive = true) {
        RulePlayer* p = add(++mPlayerIds, team);
        RuleSoldier* soldier = body(p, at);
        p->setIsAlive(alive);
        return soldier;
    }
    // Capture steps of 0.25 s for the time.
    static void steps(ControlPoint* point, float seconds) {
        for (int i = 0; i < int(seconds * 4.0f + 0.5f); ++i) point->handleFrameUpdate(0.25f);
    }
    static void away(RuleSoldier* soldier) { soldier->setAbsolutePosition(Pos3(500, 0, 0)); }

private:
    std::vector<ControlPointTemplate*> mPointTemplates;
    int mPoints = 0;
    int mPlayerIds = 20;
};

// A neutral point taken by one team-1 player: getting control from the first step, the timer at
// 0 after 5 s, and the next step makes team 1 the owner, enables the point and credits the player
// once with an attack. Leaving before the end resets the timers and the capturing team.
TEST_F(ControlPointRules, ANeutralPointIsCapturedAfterItsTimeAndTheCapturerCreditedOnce) {
    group(3, 0);
    ControlPointTemplate* t = pointTemplate();
    t->setSpawnGroupId(3);
    ControlPoint* point = place(t);
    RuleSoldier* soldier = standing(1, Pos3(3, 0, 4));
    QVPlayer* player = vosk::qv::getQVPlayer(players->getPlayerFromId(21));
    ASSERT_NE(player, nullptr);
    drain();
    steps(point, 0.25f);
    EXPECT_EQ(point->getStatus(), ControlPoint::GettingControl);
    EXPECT_EQ(point->getGettingControlTeam(), 1);
    EXPECT_EQ(point->getTimeToGetControl(), 4.75f);
    steps(point, 4.75f);
    EXPECT_EQ(point->getTeam(), 0);
    EXPECT_EQ(point->getTimeToGetControl(), 0.0f);
    steps(point, 0.25f);
    EXPECT_EQ(point->getTeam(), 1);
    EXPECT_EQ(point->getStatus(), ControlPoint::InControl);
    EXPECT_TRUE(point->getEnabled());
    EXPECT_EQ(w.manager->getSpawnGroup(3)->getTeam(), 1);
    EXPECT_EQ(point->getTimeToGetControl(), 5.0f);
    steps(point, 10.0f);  // the owner standing in it: in control, no more credit
    EXPECT_EQ(player->getAttacks(), 1);
    EXPECT_EQ(scores->getTeamScore(1)->attacks, 1);
    EXPECT_EQ(types(queued(1)), (std::vector<int>{vosk::qv::GEScoreMsg}));

    // Leaving a neutral point: the next step starts over from the full time.
    ControlPoint* other = place(pointTemplate());
    other->setAbsolutePosition(Pos3(0, 0, 100));
    RuleSoldier* walker = standing(2, Pos3(0, 0, 95));
    steps(other, 3.0f);
    EXPECT_EQ(other->getTimeToGetControl(), 2.0f);
    away(walker);
    steps(other, 0.25f);
    EXPECT_EQ(other->getGettingControlTeam(), 0);
    EXPECT_EQ(other->getTimeToGetControl(), 5.0f);
    EXPECT_EQ(other->getStatus(), ControlPoint::GettingControl);  // the failed step keeps the status
    walker->setAbsolutePosition(Pos3(0, 0, 100));
    steps(other, 5.25f);
    EXPECT_EQ(other->getTeam(), 2);
    (void)soldier;
}

// Who counts on a neutral point of radius 10: one player a step, each case from a fresh point.
TEST_F(ControlPointRules, PlayersCountInsideTheRadiusWhenAliveAndOfOneAttackingTeam) {
    struct Body {
        int team;
        float x;  // distance from the centre along x
        bool alive;
    };
    struct Case {
        const char* name;
        std::vector<Body> bodies;
        uint32_t minimum;
        int status;  // after one step
        int gettingTeam;
        float timeLeft;
    };
    const Case cases[] = {
        {"at the radius", {{1, 10.0f, true}}, 1, ControlPoint::GettingControl, 1, 4.75f},
        {"beyond the radius", {{1, 10.001f, true}}, 1, ControlPoint::NoControl, 0, 5.0f},
        {"dead inside", {{1, 0.0f, false}}, 1, ControlPoint::NoControl, 0, 5.0f},
        {"two teams inside", {{1, 1.0f, true}, {2, 2.0f, true}}, 1, ControlPoint::NoControl, 0, 5.0f},
        {"one of two needed", {{1, 1.0f, true}}, 2, ControlPoint::NoControl, 0, 5.0f},
        {"two of two needed", {{1, 1.0f, true}, {1, -1.0f, true}}, 2, ControlPoint::GettingControl, 1, 4.75f},
        {"dead enemy beside", {{1, 1.0f, true}, {2, 1.0f, false}}, 1, ControlPoint::GettingControl, 1, 4.75f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 100.0f;
        ControlPointTemplate* t = pointTemplate();
        t->setMinNrToTakeControl(c.minimum);
        ControlPoint* point = place(t);
        point->setAbsolutePosition(Pos3(0, 0, z));
        std::vector<RuleSoldier*> placed;
        for (const Body& b : c.bodies) {
            placed.push_back(standing(b.team, Pos3(b.x, 0, z), b.alive));
        }
        steps(point, 0.25f);
        EXPECT_EQ(point->getStatus(), c.status);
        EXPECT_EQ(point->getGettingControlTeam(), c.gettingTeam);
        EXPECT_EQ(point->getTimeToGetControl(), c.timeLeft);
        if (c.status == ControlPoint::GettingControl) {
            steps(point, 5.0f);  // as fast with two as with one
            EXPECT_NE(point->getTeam(), 0);
        }
        for (RuleSoldier* s : placed) away(s);
    }
    // A capture under way stands still while an enemy is inside too.
    ControlPoint* point = place(pointTemplate());
    point->setAbsolutePosition(Pos3(0, 0, -100));
    standing(1, Pos3(0, 0, -100));
    steps(point, 2.0f);
    RuleSoldier* enemy = standing(2, Pos3(1, 0, -100));
    steps(point, 10.0f);
    EXPECT_EQ(point->getTimeToGetControl(), 3.0f);
    EXPECT_EQ(point->getTeam(), 0);
    away(enemy);
    steps(point, 3.25f);
    EXPECT_EQ(point->getTeam(), 1);
}

// An owned point with an enemy alone inside: losing control from the first step (still enabled),
// lost after 5 s (team 0, no control, disabled: its group and its stopped spawners go to team 0),
// and 5 s more of the enemy alone take it for his team, group and spawners
// following. Before the round plays nothing is captured.
TEST_F(ControlPointRules, AnOwnedPointIsLostToAnEnemyAloneAndThenTakenByHisTeam) {
    group(3, 1);
    ControlPointTemplate* t = pointTemplate();
    t->setTeam(1);
    t->setSpawnGroupId(3);
    t->setObjectSpawnerId(4);
    t->setAreaValue(100);
    RuleTemplate* spawners = makeTemplate("spawner", CID_ObjectSpawnerTemplate);
    auto* spawner = new ResetProbe(spawners);
    spawner->init();
    w.manager->addObjectSpawner(4, spawner);
    ControlPoint* point = place(t);
    EXPECT_EQ(point->getStatus(), ControlPoint::InControl);
    EXPECT_EQ(spawner->team, 1);
    EXPECT_TRUE(spawner->active);
    RuleSoldier* enemy = standing(2, Pos3(0, 5, 0));

    server.setGameStatus(vosk::qv::GSPreGame);
    steps(point, 20.0f);
    EXPECT_EQ(point->getStatus(), ControlPoint::InControl);
    EXPECT_EQ(point->getTimeToLoseControl(), 5.0f);
    server.setGameStatus(vosk::qv::GSPlaying);

    steps(point, 0.25f);
    EXPECT_EQ(point->getStatus(), ControlPoint::LosingControl);
    EXPECT_TRUE(point->getEnabled());
    EXPECT_EQ(point->getAreaValueTeam1(), 100u);
    steps(point, 5.0f);
    EXPECT_EQ(point->getTeam(), 0);
    EXPECT_EQ(point->getStatus(), ControlPoint::NoControl);
    EXPECT_FALSE(point->getEnabled());
    EXPECT_EQ(point->getAreaValueTeam1(), 0u);
    EXPECT_EQ(w.manager->getSpawnGroup(3)->getTeam(), 0);
    EXPECT_EQ(spawner->team, 0);  // the point's team, which the loss has just cleared
    EXPECT_FALSE(spawner->active);
    steps(point, 5.25f);
    EXPECT_EQ(point->getTeam(), 2);
    EXPECT_EQ(point->getStatus(), ControlPoint::InControl);
    EXPECT_TRUE(point->getEnabled());
    EXPECT_EQ(w.manager->getSpawnGroup(3)->getTeam(), 2);
    EXPECT_EQ(spawner->team, 2);
    EXPECT_TRUE(spawner->active);
    w.manager->removeObjectSpawner(spawner);
    away(enemy);
}

// A team-1 point with a defender and an enemy inside, by the two switches, after 5.25 s; then the
// enemy leaves for a step. A group that may not change its team keeps it.
TEST_F(ControlPointRules, ADefenderInsideHoldsThePointAsTheSwitchesSay) {
    struct Case {
        const char* name;
        bool loseWhenEnemyClose;
        bool disableIfEnemyInside;
        int team, status;
        bool enabled;
        int statusAfter;  // once the enemy has left
        bool enabledAfter;
    };
    const Case cases[] = {
        {"lost all the same", true, false, 0, ControlPoint::NoControl, false, ControlPoint::InControl, true},
        {"held but disabled", false, true, 1, ControlPoint::InControl, false, ControlPoint::InControl, true},
        {"nothing changes", false, false, 1, ControlPoint::InControl, true, ControlPoint::InControl, true},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 100.0f;
        ControlPointTemplate* t = pointTemplate();
        t->setTeam(1);
        t->setLoseControlWhenEnemyClose(c.loseWhenEnemyClose);
        t->setDisableIfEnemyInsideRadius(c.disableIfEnemyInside);
        ControlPoint* point = place(t);
        point->setAbsolutePosition(Pos3(0, 0, z));
        RuleSoldier* defender = standing(1, Pos3(1, 0, z));
        RuleSoldier* enemy = standing(2, Pos3(-1, 0, z));
        steps(point, 5.25f);
        EXPECT_EQ(point->getTeam(), c.team);
        EXPECT_EQ(point->getStatus(), c.status);
        EXPECT_EQ(point->getEnabled(), c.enabled);
        away(enemy);
        steps(point, 0.25f);
        // A lost point with its former defender alone: team 0 is not his, he takes it anew.
        EXPECT_EQ(point->getStatus(), c.team == 0 ? ControlPoint::GettingControl : c.statusAfter);
        EXPECT_EQ(point->getEnabled(), c.team == 0 ? false : c.enabledAfter);
        away(defender);
    }
    group(5, 2, false);
    ControlPointTemplate* t = pointTemplate();
    t->setTeam(1);
    t->setSpawnGroupId(5);
    place(t);
    EXPECT_EQ(w.manager->getSpawnGroup(5)->getTeam(), 2);
}

// The point's own locks: a point only team 2 may take is never started by team 1 and, owned by
// team 2, never drains with nobody near even when it loses control while nobody is close (a point
// without the lock does); a point that may not change its team keeps team 2 when lost, and its
// own player alone brings it back into control.
TEST_F(ControlPointRules, OnlyTakeableAndUnableToChangeTeamPointsKeepToTheirTeam) {
    ControlPointTemplate* onlyTwo = pointTemplate();
    onlyTwo->setOnlyTakeableByTeam(2);
    ControlPoint* neutral = place(onlyTwo);
    RuleSoldier* north = standing(1, Pos3(0, 0, 0));
    steps(neutral, 6.0f);
    EXPECT_EQ(neutral->getStatus(), ControlPoint::NoControl);
    EXPECT_EQ(neutral->getTimeToGetControl(), 5.0f);
    away(north);

    for (uint32_t lock : {2u, 0u}) {
        SCOPED_TRACE(lock);
        ControlPointTemplate* t = pointTemplate();
        t->setTeam(2);
        t->setOnlyTakeableByTeam(lock);
        t->setLoseControlWhenNotClose(true);
        ControlPoint* owned = place(t);
        steps(owned, 5.25f);
        EXPECT_EQ(owned->getTeam(), lock == 2 ? 2 : 0);
        EXPECT_EQ(owned->getStatus(), lock == 2 ? ControlPoint::InControl : ControlPoint::NoControl);
        EXPECT_EQ(owned->getTimeToLoseControl(), lock == 2 ? 5.0f : 0.0f);
    }

    ControlPointTemplate* locked = pointTemplate();
    locked->setTeam(2);
    locked->setUnableToChangeTeam(true);
    ControlPoint* point = place(locked);
    point->setAbsolutePosition(Pos3(0, 0, 300));
    RuleSoldier* enemy = standing(1, Pos3(0, 0, 300));
    steps(point, 5.25f);
    EXPECT_EQ(point->getTeam(), 2);
    EXPECT_EQ(point->getStatus(), ControlPoint::NoControl);
    EXPECT_FALSE(point->getEnabled());
    away(enemy);
    standing(2, Pos3(0, 0, 300));
    steps(point, 0.25f);
    EXPECT_EQ(point->getStatus(), ControlPoint::InControl);
    EXPECT_TRUE(point->getEnabled());
}

// Conquest with 16 slots: while both sides hold groups a team bleeds a ticket every 2 s when the
// enemy's enabled points are worth 100 or more, nothing below; a team without groups bleeds at
// the enemy's area / 100 times that rate while someone of it lives and a group may still change
// sides, and at the end rate (a ticket every 0.5 s) when nobody lives or no group can change.
// Twenty steps of 0.25 s.
TEST_F(ControlPointRules, TheBleedFollowsHeldPointsAndSpawnGroups) {
    struct Case {
        const char* name;
        int team1Area;           // a team-1 point worth this to team 1; -1 none; -2 worth 100 but disabled
        bool team2Group;         // team 2 holds a group
        bool team1GroupMovable;  // team 1's group may change sides
        bool team2Alive;
        int team2Tickets;
    };
    const Case cases[] = {
        {"enemy holds 100", 100, true, true, true, 98},
        {"enemy holds 99", 99, true, true, true, 100},
        {"enemy's point disabled", -2, true, true, true, 100},
        {"enemy holds 200", 200, true, true, true, 98},
        {"no group, alive, may regain, enemy holds 200", 200, false, true, true, 96},
        {"no group, alive, may regain, enemy holds 99", 99, false, true, true, 100},
        {"no group, alive, may regain, nothing held", -1, false, true, true, 100},
        {"no group, nobody alive", -1, false, true, false, 94},
        {"no group, alive, no group can change", -1, false, false, true, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.manager->removeAll();
        w.world.manager->getControlPointVector().clear();
        group(1, 1, c.team1GroupMovable);
        if (c.team2Group) group(2, 2);
        if (c.team1Area >= 0) controlPoint(1, uint32_t(c.team1Area), 0);
        if (c.team1Area == -2) controlPoint(1, 100, 0)->CPDisable();
        RulePlayer* living = add(10 + int(&c - cases), 2);
        living->setIsAlive(c.team2Alive);
        server.setGamePlayMode(vosk::qv::GPM_CQ);
        server.setGameStatus(vosk::qv::GSPlaying);
        server.setMaxNrOfPlayers(16);
        server.setTicketLostPerMin(1, 30);
        server.setTicketLostPerMin(2, 30);
        server.setTicketLostAtEndPerMin(120);
        scores->getTeamScore(1)->setTickets(100);
        scores->getTeamScore(2)->setTickets(100);
        for (int i = 0; i < 20; ++i) server.updateGameLogic(0.25f);
        EXPECT_EQ(scores->getTeamScore(2)->tickets, c.team2Tickets);
        EXPECT_EQ(scores->getTeamScore(1)->tickets, 100);  // team 2 holds nothing
        living->setIsAlive(false);
        living->setTeam(0);
    }
}

// A point that serves its group for the other side is reported and the spawn goes on; a point of
// the player's own side, or of another group, says nothing.
TEST_F(ControlPointRules, SpawningAtAPointHeldByTheOtherSideIsReported) {
    makeTemplate("USSoldier", CID_QVSoldierTemplate);
    group(1, 1);
    controlPoint(1, 0, 0, 1);
    controlPoint(2, 0, 0, 3);
    ControlPoint* contested = controlPoint(1, 0, 0, 1);
    const char* line = "\nSTREAM_ERROR: player spawning at a controlpoing with wrong team!";
    for (int held : {1, 2}) {
        contested->setTeam(unsigned(held));
        RulePlayer* p = add(held, 1);
        p->setSpawnGroup(1);
        w.world.takeChannel();
        server.spawnPlayer(p);
        const std::string text = w.world.takeChannel();
        EXPECT_EQ(text.find(line) != std::string::npos, held == 2) << text;
        EXPECT_TRUE(p->getIsAlive()) << text;
    }
}

// The map restart puts every control point back to its template's team with full timers (an
// owned one in control and enabled, a neutral one without control and disabled), resets every
// supply depot and object spawner, and hides the menu's score board.
TEST_F(ControlPointRules, TheMapRestartResetsPointsDepotsAndSpawners) {
    ControlPoint* owned = controlPoint(2, 0, 100);
    ControlPoint* neutral = controlPoint(0, 50, 50);
    owned->setTeam(1);
    owned->CPDisable();
    neutral->setTeam(1);
    neutral->CPEnable();
    EXPECT_EQ(neutral->getAreaValueTeam1(), 50u);
    RuleTemplate* spawners = makeTemplate("spawner", CID_ObjectSpawnerTemplate);
    auto* spawner = new ResetProbe(spawners);
    spawner->init();
    // A real depot whose store is spent: the restart fills it again.
    auto* depotTemplate = new SupplyDepotTemplate();
    depotTemplate->setName("depot");
    depotTemplate->setHealth(40, 2, 0);
    auto* depot = dynamic_cast<SupplyDepot*>(depotTemplate->createObject());
    ASSERT_NE(depot, nullptr);
    depot->init();
    depot->setHpStored(3);
    vosk::qv::QvMenu menu;
    menu.scoreBoard(true);
    host.menu = &menu;

    server.restartMap();
    EXPECT_EQ(owned->getTeam(), 2);
    EXPECT_EQ(owned->getStatus(), 4);
    EXPECT_TRUE(owned->getEnabled());
    EXPECT_EQ(owned->getAreaValueTeam2(), 100u);
    EXPECT_EQ(owned->getTimeToGetControl(), 4.0f);
    EXPECT_EQ(neutral->getTeam(), 0);
    EXPECT_EQ(neutral->getStatus(), 1);
    EXPECT_FALSE(neutral->getEnabled());
    EXPECT_EQ(neutral->getAreaValueTeam1(), 0u);
    EXPECT_EQ(spawner->resets, 1);
    EXPECT_EQ(depot->getHpStored(), 40u);
    EXPECT_FALSE(menu.getScoreBoardShown());
    host.menu = nullptr;
    depot->destroy();
    depot->release();
    depotTemplate->release();
}

}  // namespace

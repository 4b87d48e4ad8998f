// Control points, spawn groups and the round rules on the served world: what the held points are
// worth and which groups the teams hold decide the ticket bleed; a spawn at a point held by the
// other side is reported; a map restart returns points, depots and object spawners to their start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QvMenu/QvMenu.h"
#include "RuleWorld.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/SupplyDepot.h"

using namespace rule_world;

namespace {

// An object that counts the resets it gets as an object spawner and as a supply depot.
class ResetProbe final : public SimpleObject, public ObjectSpawner, public SupplyDepot {
public:
    using SimpleObject::SimpleObject;
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
    uint32_t getHoldObjectId() const override { return 0; }
    uint32_t getWorldObjectId() const override { return getId(); }
    uint32_t getOSId() const override { return 0; }
    void reset() override { ++resets; }
    int resets = 0;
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

private:
    std::vector<ControlPointTemplate*> mPointTemplates;
    int mPoints = 0;
};

// Conquest with 16 slots: while both sides hold groups a team bleeds a ticket every 2 s when the
// enemy's enabled points are worth 100 or more, nothing below; a team without groups bleeds at
// the enemy's area / 100 times that rate while someone of it lives and a group may still change
// sides, and at the end rate (a ticket every 0.5 s) when nobody lives or no group can change.
// Twenty steps of 0.25 s.
TEST_F(ControlPointRules, TheBleedFollowsHeldPointsAndSpawnGroups) {
    struct Case {
        const char* name;
        int team1Area;          // a team-1 point worth this to team 1; -1 none; -2 worth 100 but disabled
        bool team2Group;        // team 2 holds a group
        bool team1GroupMovable; // team 1's group may change sides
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
    auto* depot = new ResetProbe(makeTemplate("depot", CID_SupplyDepotTemplate));
    depot->init();
    w.world.manager->addSupplyDepot(depot);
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
    EXPECT_EQ(depot->resets, 1);
    EXPECT_FALSE(menu.getScoreBoardShown());
    host.menu = nullptr;
}

}  // namespace

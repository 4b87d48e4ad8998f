// Capture the flag on the served world: each base makes its team's flag on the server, an enemy on
// foot takes it into slot 7, a carrier at his own base captures while his own flag is home, a flag
// whose carrier is killed lies by the body until a defender returns it, an attacker takes it or its
// time runs out; taking, capture and return are scored and the holder told to the clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/Geom/TerrainBase.h"
#include "REZudizUruruz/MatchEvents.h"
#include "RuleWorld.h"
#include "WorldObjTemplQV/Flag.h"

// Kept in a namespace of its own: the unity batch's later sources must not see rule_world's names.
namespace flag_rules {

using namespace rule_world;

namespace {

class FlagClasses final : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({CID_FlagTemplate, "korrin.test.Flag", &FlagTemplate::create});
        classes.push_back({CID_FlagBaseTemplate, "korrin.test.FlagBase", &FlagBaseTemplate::create});
    }
};

class FlagRules : public RuleWorld {
protected:
    void SetUp() override {
        RuleWorld::SetUp();
        auto* classes = new FlagClasses();
        classManager->registerServer(classes);
        classes->release();
        objectTemplateManager->registerTemplateClass(CID_FlagTemplate, "Flag");
        objectTemplateManager->registerTemplateClass(CID_FlagBaseTemplate, "FlagBase");
        mSavedTerrain = geom::terrainBase;
        geom::terrainBase = &mGround;
        server.setGamePlayMode(vosk::qv::GPM_CTF);
    }
    void TearDown() override {
        w.world.manager->deleteAllRegisteredObjects();  // flags and bases before their templates
        geom::terrainBase = mSavedTerrain;
        RuleWorld::TearDown();
    }
    // A flag template that takes its base's team.
    FlagTemplate* flagTemplate(const std::string& name, float timeToReSpawn, float radius = 3.0f) {
        auto* t = static_cast<FlagTemplate*>(static_cast<ObjectTemplate*>(
            const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate(CID_FlagTemplate, name))));
        t->setTeamChange(true);
        t->setRadius(radius);
        t->setTimeToReSpawn(timeToReSpawn);
        return t;
    }
    // A base of the team at the position, its flag 1.5 up and turned by 90 degrees about up.
    FlagBase* base(int team, const Pos3& at, const std::string& flagName, float radius = 3.0f) {
        const std::string name = "base" + std::to_string(team) + flagName;
        auto* t = static_cast<FlagBaseTemplate*>(static_cast<ObjectTemplate*>(
            const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate(CID_FlagBaseTemplate, name))));
        t->setTeam(team);
        t->setRadius(radius);
        t->setFlagTemplate(flagName);
        t->setFlagLocation(Vec3(0, 1.5f, 0), Vec3(90, 0, 0));
        auto* b = dynamic_cast<FlagBase*>(t->createObject());
        b->init();
        b->setAbsolutePosition(at);
        return b;
    }
    // A living player of the team on foot at the position.
    RuleSoldier* standing(int team, const Pos3& at) {
        RulePlayer* p = add(++mPlayerIds, team);
        return body(p, at);
    }
    QVPlayer* player(int id) { return vosk::qv::getQVPlayer(players->getPlayerFromId(id)); }
    static void step(FlagBase* b, float seconds = 1.0f / 30) { b->handleUpdate(seconds, 0); }
    static void step(Flag* f, float seconds) { f->handleUpdate(seconds, 0); }
    static Vec3 at(const IObject* o) { return Vec3(o->getAbsolutePosition()); }
    static Vec3 row(const IObject* o, int r) {
        const Mat4& m = o->getAbsoluteTransformation();
        return Vec3(m(r, 0), m(r, 1), m(r, 2));
    }
    static void expectNear(const Vec3& a, const Vec3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    // Flag-holder events queued for client 1 as (holds, player id).
    std::vector<std::pair<bool, int>> holders() {
        std::vector<std::pair<bool, int>> out;
        for (const auto& e : queued(1))
            if (e->getType() == vosk::qv::GEFlagHolder) {
                const auto& h = static_cast<const vosk::qv::FlagHolderEvent&>(*e);
                out.emplace_back(h.holdsFlag, int(h.playerId));
            }
        return out;
    }

    int mPlayerIds = 0;

private:
    geom::NullTerrain mGround;
    geom::ITerrain* mSavedTerrain = nullptr;
};

// The base makes its flag on its first step on the server: at its position plus the offset, turned
// by the rotation, with the base's team (the template takes team changes), in the flag list. A
// missing or wrong template is reported on every step and nothing is made.
TEST_F(FlagRules, TheBaseMakesItsTeamsFlagOrReportsEveryStep) {
    flagTemplate("NorthFlag", 30);
    makeTemplate("NotAFlag", CID_SimpleObjectTemplate);
    for (const char* wrong : {"NoSuchFlag", "NotAFlag"}) {
        FlagBase* b = base(1, Pos3(0, 0, 0), wrong);
        w.world.takeChannel();
        step(b);
        step(b);
        const std::string said = w.world.takeChannel();
        EXPECT_EQ(said, "\nSTREAM_ERROR: Unable to create FLAG!\nSTREAM_ERROR: Unable to create FLAG!") << wrong;
        EXPECT_EQ(b->getFlag(), nullptr);
    }
    FlagBase* north = base(1, Pos3(100, 0, 50), "NorthFlag");
    step(north);
    Flag* flag = north->getFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->setFlagBase(), north);
    EXPECT_EQ(flag->getTeam(), 1);
    EXPECT_TRUE(north->getFlagAtBase());
    expectNear(at(flag), Vec3(100, 1.5f, 50));
    expectNear(row(flag, 0), Vec3(0, 0, -1));  // a quarter turn about up
    expectNear(row(flag, 2), Vec3(1, 0, 0));
    const std::vector<IObject*>& list = w.world.manager->getFlagVector();
    EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<IObject*>(flag)), 1);
    step(north);
    EXPECT_EQ(north->getFlag(), flag);  // made once
    // The base moved carries its resting flag.
    north->setAbsolutePosition(Pos3(0, 0, 0));
    expectNear(at(flag), Vec3(0, 1.5f, 0));
    expectNear(row(flag, 0), Vec3(0, 0, -1));
}

// Taking from the base: only an enemy on foot strictly inside the radius, the nearer of two, the
// earlier in the list at equal distance; the flag goes into slot 7, the base loses it, the taker is
// its holder, scored an attack and announced. A moved base leaves a carried flag with its carrier.
TEST_F(FlagRules, TheNearestEnemyOnFootTakesTheFlagFromItsBase) {
    flagTemplate("NorthFlag", 30);
    FlagBase* north = base(1, Pos3(0, 0, 0), "NorthFlag");
    step(north);
    Flag* flag = north->getFlag();
    ASSERT_NE(flag, nullptr);
    RuleSoldier* friendOf = standing(1, Pos3(1, 0, 0));  // own team: never takes
    RuleSoldier* edge = standing(2, Pos3(3, 0, 0));      // exactly the radius: outside
    RuleObject* jeep = vehicle(Pos3(0, 0, 1), 0);        // a player in a vehicle is not on foot
    RulePlayer* driver = add(++mPlayerIds, 2);
    server.enterVehicle(driver, jeep, true);
    drain();
    step(north);
    EXPECT_TRUE(north->getFlagAtBase());
    RuleSoldier* first = standing(2, Pos3(0, 0, 2));
    RuleSoldier* second = standing(2, Pos3(0, 0, -2));  // as near: the earlier one wins
    standing(2, Pos3(2.5f, 0, 0));                      // farther
    (void)friendOf;
    (void)edge;
    (void)second;
    drain();
    w.world.takeChannel();
    step(north);
    EXPECT_FALSE(north->getFlagAtBase());
    EXPECT_EQ(first->getItem(7), static_cast<IObject*>(flag));
    const int taker = 4;  // after the friend, the one at the edge and the driver
    QVPlayer* record = player(taker);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->getFlagHolder());
    EXPECT_EQ(record->getAttacks(), 1);
    EXPECT_EQ(flag->getOwnerId(), taker);
    const std::string said = w.world.takeChannel();
    EXPECT_NE(said.find("Flag is captured"), std::string::npos) << said;
    EXPECT_NE(said.find("flag picked up by E id 4"), std::string::npos) << said;
    EXPECT_EQ(holders(), (std::vector<std::pair<bool, int>>{{true, taker}}));
    step(north);  // away from home: nothing more
    EXPECT_EQ(record->getAttacks(), 1);
    north->setAbsolutePosition(Pos3(50, 0, 50));
    EXPECT_LT(at(flag).getMagnitude(), 3.0f);
}

// A carrier at his own base captures only while his own flag is home: with it carried away nothing
// happens; once it is back, the next step scores the capture and sends the enemy flag home.
TEST_F(FlagRules, ACarrierCapturesAtHisBaseOnlyWithHisFlagHome) {
    flagTemplate("NorthFlag", 30);
    flagTemplate("SouthFlag", 30);
    FlagBase* north = base(1, Pos3(0, 0, 0), "NorthFlag");
    FlagBase* south = base(2, Pos3(0, 0, 100), "SouthFlag");
    step(north);
    step(south);
    RuleSoldier* raider = standing(2, Pos3(0, 0, 1));  // player 1 takes the north flag
    RuleSoldier* thief = standing(1, Pos3(0, 0, 99));  // player 2 takes the south flag
    step(north);
    step(south);
    ASSERT_FALSE(north->getFlagAtBase());
    ASSERT_FALSE(south->getFlagAtBase());
    raider->setAbsolutePosition(Pos3(0, 0, 101));  // home, but his own flag is away
    thief->setAbsolutePosition(Pos3(0, 0, 200));
    step(south);
    EXPECT_TRUE(player(1)->getFlagHolder());
    EXPECT_EQ(player(1)->getCaptures(), 0);
    // The thief is killed; his flag lies and times out, back home.
    EXPECT_TRUE(server.killPlayer(2));
    step(south->getFlag(), 31.0f);
    ASSERT_TRUE(south->getFlagAtBase());
    drain();
    step(south);
    EXPECT_EQ(player(1)->getCaptures(), 1);
    EXPECT_FALSE(player(1)->getFlagHolder());
    EXPECT_TRUE(north->getFlagAtBase());
    EXPECT_EQ(raider->getItem(7), nullptr);
    expectNear(at(north->getFlag()), Vec3(0, 1.5f, 0));
    EXPECT_EQ(holders(), (std::vector<std::pair<bool, int>>{{false, 1}}));
}

// A killed carrier's flag lies by the body at the ground's height + 1.5, upright, and is announced
// dropped. Who may touch it: a dead or riding defender does nothing, a living defender on foot
// returns it at once with a defence; an attacker takes it up again.
TEST_F(FlagRules, AFallenFlagLiesByTheBodyUntilADefenderReturnsIt) {
    flagTemplate("NorthFlag", 30);
    FlagBase* north = base(1, Pos3(0, 0, 0), "NorthFlag");
    step(north);
    Flag* flag = north->getFlag();
    RuleSoldier* carrier = standing(2, Pos3(0, 0, 2));
    step(north);
    carrier->setAbsolutePosition(Pos3(40, 25, 40));
    drain();
    w.world.takeChannel();
    EXPECT_TRUE(server.killPlayer(1));
    EXPECT_NE(w.world.takeChannel().find("Flag is dropped"), std::string::npos);
    EXPECT_EQ(holders(), (std::vector<std::pair<bool, int>>{{false, 1}}));
    EXPECT_FALSE(player(1)->getFlagHolder());
    EXPECT_FALSE(north->getFlagAtBase());
    expectNear(at(flag), Vec3(40, geom::NullTerrain::groundHeight + 1.5f, 40));
    expectNear(row(flag, 1), Vec3(0, 1, 0));
    EXPECT_EQ(flag->getOwnerId(), -1);

    RuleSoldier* deadDefender = standing(1, Pos3(41, 11.5f, 40));
    player(2)->setIsAlive(false);
    RuleObject* jeep = vehicle(Pos3(40, 12, 41), 0);
    RulePlayer* driver = add(++mPlayerIds, 1);
    server.enterVehicle(driver, jeep, true);
    (void)deadDefender;
    step(flag, 1.0f);
    EXPECT_FALSE(north->getFlagAtBase());
    EXPECT_FLOAT_EQ(flag->getReturnTimeLeft(), 29.0f);

    // An attacker on foot beside it takes it up again.
    RuleSoldier* again = standing(2, Pos3(40, 11.5f, 39));
    step(flag, 1.0f);
    EXPECT_EQ(again->getItem(7), static_cast<IObject*>(flag));
    EXPECT_TRUE(player(mPlayerIds)->getFlagHolder());
    EXPECT_TRUE(server.killPlayer(mPlayerIds));
    // A living defender on foot returns it.
    RuleSoldier* defender = standing(1, Pos3(40, 11.5f, 41));
    (void)defender;
    step(flag, 1.0f);
    EXPECT_TRUE(north->getFlagAtBase());
    EXPECT_EQ(player(mPlayerIds)->getDefences(), 1);
    expectNear(at(flag), Vec3(0, 1.5f, 0));
    EXPECT_FLOAT_EQ(flag->getReturnTimeLeft(), 30.0f);
}

// The return time of a lying flag: with the default -1 the flag is home after its first step on
// the ground; a 30 s flag taken up with 20 s left and dropped again lies the 20 s left, and the
// full 30 s when its carrier had it in hand meanwhile.
TEST_F(FlagRules, ALyingFlagGoesHomeWhenItsTimeRunsOut) {
    struct Case {
        const char* name;
        float timeToReSpawn;
        bool inHand;    // the second carrier takes the flag in hand
        float liesFor;  // seconds the flag lies after the second drop before it is home
    };
    const Case cases[] = {
        {"DefaultFlag", -1.0f, false, 0.0f},
        {"SlotFlag", 30.0f, false, 20.0f},
        {"HandFlag", 30.0f, true, 30.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 200;
        flagTemplate(c.name, c.timeToReSpawn, 2.0f);
        FlagBase* home = base(1, Pos3(x, 0, 0), c.name, 2.0f);
        step(home);
        Flag* flag = home->getFlag();
        ASSERT_NE(flag, nullptr);
        RuleSoldier* first = standing(2, Pos3(x, 0, 1));
        step(home);
        first->setAbsolutePosition(Pos3(x, 0, 50));
        ASSERT_TRUE(server.killPlayer(mPlayerIds));
        if (c.timeToReSpawn < 0) {
            step(flag, 1.0f / 30);
            EXPECT_TRUE(home->getFlagAtBase());
            expectNear(at(flag), Vec3(x, 1.5f, 0));
            continue;
        }
        step(flag, 10.0f);
        ASSERT_FALSE(home->getFlagAtBase());
        RuleSoldier* second = standing(2, Pos3(x, 11, 50));
        step(flag, 0.0f);
        ASSERT_EQ(second->getItem(7), static_cast<IObject*>(flag));
        if (c.inHand) {
            second->addChild(flag);
            step(flag, 1.0f);
            second->removeChild(flag);
        }
        second->setAbsolutePosition(Pos3(x, 11, 80));
        ASSERT_TRUE(server.killPlayer(mPlayerIds));
        step(flag, c.liesFor - 0.5f);
        EXPECT_FALSE(home->getFlagAtBase());
        step(flag, 0.75f);
        EXPECT_TRUE(home->getFlagAtBase());
    }
}

}  // namespace

}  // namespace flag_rules

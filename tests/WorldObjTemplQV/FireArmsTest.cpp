// Firearms in a small world with replication and a game server that makes projectiles the way the
// server does: the template's commands and script form read back, the magazines, the pool's size
// and its ring, the tracer turns, the visible children, the update's keep-alive and the messages a
// firearm waiting for its ready message ignores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "CommandOutput.h"
#include "ConsoleLine.h"
#include "TestPaths.h"
#include "GameModuleSetUp.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Geom/Module/NullTerrain.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/SimpleGeom.h"
#include "Engine/Io/MemStream.h"
#include "Engine/RendMisc/RenderView.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/Player.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/WorldObject/WorldModule.h"
#include "AIBotActionPlan/BAPConWeaponHeat.h"
#include "AIBotActionPlan/BAPConWeaponMagAmmo.h"
#include "AIBotActionPlan/BAPWrapperWeapon.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "Engine/Io/AssertCapture.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "PoolServer.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;
using korrin_test::runLine;

namespace {

struct FireArmsWorld : ::testing::Test {
    FireArmsWorld() {
        EXPECT_TRUE(game.ok);
        w.world.channel.str("");
    }
    ~FireArmsWorld() override {
        w.world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
    }
    void serve(bool on) { server.serve(on); }
    std::string channel() {
        std::string text = w.world.channel.str();
        w.world.channel.str("");
        return text;
    }

    // A firearm template made by its script lines (each without "ObjectTemplate.").
    FireArmsTemplate* gun(const std::string& name, const std::vector<std::string>& settings = {},
                          const char* kind = "FireArms") {
        EXPECT_EQ(runLine(std::string("ObjectTemplate.create ") + kind + " " + name), name);
        for (const std::string& line : settings) runLine("ObjectTemplate." + line);
        return const_cast<FireArmsTemplate*>(
            dynamic_cast<const FireArmsTemplate*>(objectTemplateManager->getTemplate(name)));
    }
    // A replicated projectile template living `life`.
    void bullet(const std::string& name, const char* life = "CRD_NONE/2/0/0", bool replicated = true) {
        runLine("ObjectTemplate.create Projectile " + name);
        runLine(std::string("ObjectTemplate.timeToLive ") + life);
        if (replicated) runLine(std::string("ObjectTemplate.setNetworkableInfo ") + kInfoNames[1]);
    }
    FireArms* make(const FireArmsTemplate* t) {
        auto* f = dynamic_cast<FireArms*>(t->createObject());
        if (f != nullptr) f->init();
        return f;
    }
    static std::string scriptOf(const std::string& name) { return korrin_test::templateScriptOf(name); }
    // The text after the animated bundle template's lines.
    static std::string ownLines(const std::string& name) {
        const std::string all = scriptOf(name);
        const size_t at = all.find("ObjectTemplate.projectileTemplate ");
        const size_t from = at != std::string::npos ? at : all.find("ObjectTemplate.addFireArmsPosition ");
        return all.substr(from != std::string::npos ? from : all.find("ObjectTemplate.magSize "));
    }

    ObjectWorld w;
    korrin_test::GameModuleSetUp game;
    korrin_test::PoolServer server;
};

// ---- The template ------------------------------------------------------------------------------

TEST_F(FireArmsWorld, TheTemplateAnswersItsCommandsAndWritesWhatIsOffItsDefaults) {
    gun("g");
    EXPECT_EQ(ownLines("g"),
              "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3\nObjectTemplate.velocity 200\n"
              "ObjectTemplate.timeToNotAllowChange -1\n");
    EXPECT_EQ(runLine("ObjectTemplate.crossHairIcon"), "hk.tga");
    EXPECT_EQ(runLine("ObjectTemplate.weaponLink"), "-1");
    const struct {
        const char* set;
        const char* get;
        const char* answer;
        const char* saved;  // null: not written
    } cases[] = {
        {"coolDownPerSec 15", "coolDownPerSec", "15", "ObjectTemplate.coolDownPerSec 15\n"},
        {"unZoomBetweenFireTime 0.3", "unZoomBetweenFireTime", "1", "ObjectTemplate.UnZoomBetweenFireTime 0.3\n"},
        {"magType 2", "type", "2", "ObjectTemplate.magType 2\n"},
        {"setFireDev 3 0.5 0.1", nullptr, nullptr, "ObjectTemplate.setFireDev 3 0.5 0.1\n"},
        {"reloadTime 2.5", "reloadTime", "2.5", "ObjectTemplate.reloadtime 2.5\n"},
        {"soldierZoomFov 0.5", "soldierZoomFov", "0.5", "ObjectTemplate.SoldierZoomFov 0.5\n"},
        {"inputFire 23", "inputFire", "23", "ObjectTemplate.inputFire c_PIAltFire\n"},
        // An input without a constant is written as its number.
        {"inputReload 31", "inputReload", "31", "ObjectTemplate.inputReload 31\n"},
        {"projectilePosition 0/0.5/1", "projectilePosition", "0/0.5/1", nullptr},
        {"projectile2Template Second", "projectile2Template", "Second", nullptr},
        {"weaponLink 2", "weaponLink", "2", nullptr},
        // A kick-back without recoil force is not written.
        {"recoilSpeed 4", "recoilSpeed", "4", nullptr},
        {"addRootSpeed 0", "addRootSpeed", "0", "ObjectTemplate.addRootSpeed 0\n"},
        // Written also at 0, which is not its default.
        {"timeToNotAllowChange 0", "timeToNotAllowChange", "0", "ObjectTemplate.timeToNotAllowChange 0\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "one" + std::to_string(n++);
        gun(name);
        runLine(std::string("ObjectTemplate.") + c.set);
        if (c.get != nullptr) {
            EXPECT_EQ(runLine(std::string("ObjectTemplate.") + c.get), c.answer) << c.set;
        }
        const std::string own = ownLines(name);
        if (c.saved != nullptr) {
            EXPECT_NE(own.find(c.saved), std::string::npos) << c.set << "\n" << own;
        } else {
            EXPECT_EQ(own.find(std::string("ObjectTemplate.") + std::string(c.set).substr(0, 8)), std::string::npos)
                << c.set << "\n" << own;
        }
    }
    // 0 again answers 0; the stored cool-down is per step.
    runLine("ObjectTemplate.unZoomBetweenFireTime 0");
    EXPECT_EQ(runLine("ObjectTemplate.unZoomBetweenFireTime"), "0");
    EXPECT_FLOAT_EQ(gun("cool", {"coolDownPerSec 3"})->getCoolDownPerStep(), 0.1f);
    // Hand firearms take the same commands; a projectile template none of them.
    FireArmsTemplate* hand = gun("hand", {"magSize 40"}, "HandFireArms");
    EXPECT_EQ(runLine("ObjectTemplate.magSize"), "40");
    bullet("shot");
    EXPECT_EQ(runLine("ObjectTemplate.magSize 5"), "Unknown object or method!");
    EXPECT_EQ(hand->getMagSize(), 40);
}

TEST_F(FireArmsWorld, ASavedTemplateReadsBackToTheSameTextAndBarrels) {
    bullet("Shell");
    gun("cannon", {"projectileTemplate Shell", "projectilePosition 0/0/2", "addFireArmsPosition 1/0/0 0/5/0",
                   "addFireArmsPosition -1/0/0 10/0/-5", "setTracerTemplate Shell CRD_UNIFORM/2/4/0",
                   "visibleBarrelTemplate Barrel", "GUIIndex 3", "hideDuringFireTime 0.5", "autoReload 1",
                   "ammoType 4", "roundOfFire 2", "fireingForce 12", "autoFire 1", "zoomFov 0.7",
                   "soldierZoomPosition 0/1/0", "soldierCameraPosition 0/0/-1", "useScope 1",
                   "fireInCameraDof 1", "rotationalSpeed 0/0/9", "selfDestroy 1", "fireDelay 0.2",
                   "heatAddWhenFire 0.1", "fireOnce 1", "altFireOnce 1", "delayToUse 1", "setMinDev 0.25",
                   "setHasRecoilForce 1", "recoilSpeed 3", "recoilSize 2", "setGoBackOnRecoil 0",
                   "setRecoilForceUp CRD_NONE/1/0/1", "setRecoilForceLeftRight CRD_UNIFORM/-1/1/0",
                   "changeWeaponWhenNoAmmo 1", "velocityDependentOnHeat 1", "timeToNotAllowChange 0.5"});
    const std::string saved = scriptOf("cannon");
    for (const char* line : {"ObjectTemplate.projectileTemplate Shell\nObjectTemplate.projectilePosition 0/0/2\n"
                             "ObjectTemplate.addFireArmsPosition 1/0/0 0/5/0\n"
                             "ObjectTemplate.addFireArmsPosition -1/0/0 10/0/-5\n"
                             "ObjectTemplate.setTracerTemplate Shell CRD_UNIFORM/2/4/0\n"
                             "ObjectTemplate.visibleBarrelTemplate Barrel\n",
                             "ObjectTemplate.setHasRecoilForce 1\nObjectTemplate.setGoBackOnRecoil 0\n"
                             "ObjectTemplate.setRecoilForceUp CRD_NONE/1/0/1\n"
                             "ObjectTemplate.setRecoilForceLeftRight CRD_UNIFORM/-1/1/0\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    objectTemplateManager->deleteAll();
    std::istringstream in(saved);
    for (std::string line; std::getline(in, line);)
        EXPECT_NE(runLine(line), "Unknown object or method!") << line;
    EXPECT_EQ(scriptOf("cannon"), saved);
    const FireArmsTemplate* t = dynamic_cast<const FireArmsTemplate*>(objectTemplateManager->getTemplate("cannon"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->getBarrelRotations().size(), 2u);
    EXPECT_FLOAT_EQ(t->getBarrelRotations()[1].z, -5.0f);
    EXPECT_FLOAT_EQ(t->getRecoilSize(), 2.0f);
}

// ---- The object ---------------------------------------------------------------------------------

TEST_F(FireArmsWorld, MagazinesFollowTheTemplateUpToTheirMaximum) {
    const struct {
        const char* numOfMag;
        std::vector<int> mags;
        int total;
    } cases[] = {
        {"3", {30, 30, 30}, 90}, {"-1", {30}, -1}, {"0", {}, 0}, {"-4", {}, 0},
    };
    for (const auto& c : cases) {
        FireArms* f = make(gun(std::string("m") + c.numOfMag, {std::string("numOfMag ") + c.numOfMag}));
        EXPECT_EQ(f->mags(), c.mags) << c.numOfMag;
        EXPECT_EQ(f->getTotalAmmo(), c.total) << c.numOfMag;
    }
    FireArms* many = make(gun("many", {"numOfMag 2000000000"}));
    EXPECT_EQ(many->mags().size(), size_t(FireArms::kMaxMagazines));
    EXPECT_NE(channel().find("many: 2000000000 magazines cut to 1000"), std::string::npos);
    // A linked firearm has one entry of unlimited rounds of its own and uses the link's.
    FireArms* linked = make(gun("linked", {"weaponLink 1"}));
    EXPECT_EQ(linked->mags(), std::vector<int>{-1});
    FireArms* rifle = make(gun("rifle", {"magSize 12", "numOfMag 2"}));
    linked->setLinkedFireArms(rifle);
    EXPECT_EQ(linked->mags(), (std::vector<int>{12, 12}));
    linked->timeToReloadFinished() = 2.0f;
    EXPECT_FLOAT_EQ(rifle->getTimeToReloadFinished(), 2.0f);
    // The fire cycle lasts 1 / roundOfFire, and nothing for a rate that is not above 0.
    EXPECT_FLOAT_EQ(make(gun("fast", {"roundOfFire 4"}))->getInvRoundOfFire(), 0.25f);
    EXPECT_FLOAT_EQ(make(gun("never", {"roundOfFire 0"}))->getInvRoundOfFire(), 0.0f);
    EXPECT_FLOAT_EQ(make(gun("back", {"roundOfFire -2"}))->getInvRoundOfFire(), 0.0f);
}

TEST_F(FireArmsWorld, ThePoolIsSizedByTheLifeOfAShotAndBounded) {
    bullet("Fixed2");
    bullet("Uniform3", "CRD_UNIFORM/3/0/0");
    bullet("Normal", "CRD_NORMAL/2/1/0");
    bullet("Loose", "CRD_NONE/2/0/0", false);
    const struct {
        const char* name;
        std::vector<std::string> settings;
        int pool;
        const char* said;
    } cases[] = {
        {"Landmine", {"projectileTemplate Fixed2", "magSize 5"}, 11, nullptr},
        {"ExpPack", {"projectileTemplate Fixed2", "magSize 5"}, 11, nullptr},
        {"g1", {"projectileTemplate Fixed2"}, 22, nullptr},
        {"g2", {"projectileTemplate Fixed2", "numOfMag 0"}, 1, nullptr},
        {"g3", {"projectileTemplate Fixed2", "numOfMag -1"}, 22, nullptr},
        // An endless count takes the limit, 30 x 3.
        {"g4", {"projectileTemplate Fixed2", "reloadTime 0"}, 91, nullptr},
        {"g5", {"projectileTemplate Fixed2", "reloadTime 0", "roundOfFire 0"}, 91, nullptr},
        // A uniform life lasts up to the larger bound, 3 s: 10 x 3 + 1, and one more.
        {"g6", {"projectileTemplate Uniform3"}, 32, nullptr},
        {"g7", {"projectileTemplate Fixed2", "magType 2"}, 1, nullptr},
        {"g8", {"projectileTemplate Normal"}, 91, "Indefinitive timeToliveParam"},
        {"g9", {"projectileTemplate Fixed2", "magSize 1000", "reloadTime 0"}, FireArms::kMaxPoolSize,
         "g9: a pool of 3001 projectiles cut to 256"},
        {"g10", {"projectileTemplate Fixed2", "roundOfFire -40"}, 1, nullptr},
        // No pool without a replicated projectile.
        {"g11", {"projectileTemplate Loose"}, 0, nullptr},
        {"g12", {"projectileTemplate Missing"}, 0, nullptr},
    };
    for (const auto& c : cases) {
        FireArms* f = make(gun(c.name, c.settings));
        EXPECT_EQ(f->getPoolSize(), c.pool) << c.name;
        EXPECT_EQ(int(f->getProjectilePool().size()), c.pool) << c.name;
        const std::string said = channel();
        if (c.said != nullptr) {
            EXPECT_NE(said.find(c.said), std::string::npos) << c.name << said;
        }
    }
    // Every pooled projectile is reset and idle; a client makes none.
    FireArms* f = make(gun("g13", {"projectileTemplate Fixed2"}));
    for (IObject* p : f->getProjectilePool()) EXPECT_FALSE(dynamic_cast<Projectile*>(p)->isActive());
    serve(false);
    EXPECT_EQ(make(dynamic_cast<const FireArmsTemplate*>(objectTemplateManager->getTemplate("Landmine")))->getPoolSize(), 0);
    serve(true);
    // A projectile that carries a firearm firing it: the pool's projectiles make their firearms
    // without pools of their own, and pre-caching stops where it began.
    bullet("Carrier");
    runLine("ObjectTemplate.addTemplate loop");
    FireArms* loop = make(gun("loop", {"projectileTemplate Carrier", "numOfMag 0"}));
    EXPECT_EQ(loop->getPoolSize(), 1);
    ASSERT_NE(loop->getProjectilePool()[0]->getChild(), nullptr);
    EXPECT_EQ(dynamic_cast<FireArms*>(static_cast<IObject*>(loop->getProjectilePool()[0]->getChild()))->getPoolSize(), 0);
    server.refuse = true;
    EXPECT_EQ(make(gun("g14", {"projectileTemplate Fixed2"}))->getPoolSize(), 0);
    EXPECT_NE(channel().find("\nFORMAT_ERROR: Failed to spawn projectile"), std::string::npos);
}

TEST_F(FireArmsWorld, ShotsTakeThePoolInARingAndTheGameServerRemovesItWithTheFirearm) {
    bullet("Fixed2");
    FireArms* f = make(gun("ring", {"projectileTemplate Fixed2", "numOfMag 0", "roundOfFire 1"}));
    // roundOfFire 1, 2 s: trunc(3), limited to 0 rounds, and one more.
    ASSERT_EQ(f->getPoolSize(), 1);
    EXPECT_EQ(f->createProjectile(f->getProjectileTemplate()), nullptr) << "no magazines";
    f->addRef();
    FireArms* g = make(gun("ring2", {"projectileTemplate Fixed2", "roundOfFire 1"}));
    ASSERT_EQ(g->getPoolSize(), 4);
    std::vector<IObject*> shots;
    for (int i = 0; i < 6; ++i) shots.push_back(g->createProjectile(g->getProjectileTemplate()));
    const std::vector<IObject*>& pool = g->getProjectilePool();
    EXPECT_EQ(shots, (std::vector<IObject*>{pool[0], pool[1], pool[2], pool[3], pool[0], pool[1]}));
    EXPECT_EQ(g->getPoolLast(), 1);
    EXPECT_EQ(g->getPoolNext(), 2);
    EXPECT_TRUE(dynamic_cast<Projectile*>(pool[0])->isActive());
    // On a client a replicated projectile is never made.
    serve(false);
    EXPECT_EQ(g->createProjectile(g->getProjectileTemplate()), nullptr);
    serve(true);
    // The pool goes through the game server when the firearm goes, even after the world let go of
    // the projectiles.
    w.world.manager->deleteAllRegisteredObjects();
    const int before = server.destroyed;
    f->release();
    EXPECT_EQ(server.destroyed - before, 1);
}

TEST_F(FireArmsWorld, TracersComeByTheirCountdownWithOrWithoutBarrels) {
    bullet("Ball", "CRD_NONE/2/0/0", false);
    bullet("Glow", "CRD_NONE/2/0/0", false);
    const struct {
        std::vector<std::string> barrels;
        const char* turns;
    } cases[] = {
        {{}, "BBBGBBBGBBBG"},
        {{"addFireArmsPosition 0/0/0 0/0/0"}, "BBGBBGBBGBBG"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::string> settings = c.barrels;
        settings.insert(settings.end(), {"projectileTemplate Ball", "setTracerTemplate Glow CRD_NONE/3/0/0"});
        FireArms* f = make(gun("t" + std::to_string(n++), settings));
        std::string turns;
        for (int shot = 0; shot < 12; ++shot) {
            IObject* p = f->createProjectile(f->getProjectileTemplate());
            ASSERT_NE(p, nullptr);
            turns += p->getTemplate()->getName() == "Glow" ? 'G' : 'B';
        }
        EXPECT_EQ(turns, c.turns);
    }
}

TEST_F(FireArmsWorld, BarrelsDummiesAndTheAlternateFireAreMadeAtInit) {
    runLine("ObjectTemplate.create SimpleObject Barrel");
    runLine("ObjectTemplate.create SimpleObject Dummy");
    gun("under");
    FireArmsTemplate* t = gun("twin", {"addFireArmsPosition 1/0/0 0/0/0", "addFireArmsPosition -1/2/0 0/0/0",
                                       "visibleBarrelTemplate Barrel", "visibleDummyProjectileTemplate Dummy",
                                       "addTemplate under"},
                              "HandFireArms");
    FireArms* f = make(t);
    ASSERT_EQ(f->getVisibleBarrels().size(), 2u);
    ASSERT_EQ(f->getDummyProjectiles().size(), 2u);
    EXPECT_FLOAT_EQ(f->getVisibleBarrels()[1]->getRelativeTransformation()(3, 1), 2.0f);
    EXPECT_EQ(f->getVisibleBarrels()[0]->getParent(), f);
    EXPECT_TRUE(f->getDummyProjectiles()[0]->getFlags() & OFIsVisible);
    ASSERT_NE(f->getAltFireArms(), nullptr);
    EXPECT_EQ(f->getAltFireArms()->getTemplate()->getName(), "under");
    // Without barrel positions one dummy sits at the firearm's origin, and no barrel is made.
    FireArms* single = make(gun("single", {"visibleBarrelTemplate Barrel", "visibleDummyProjectileTemplate Dummy"}));
    EXPECT_TRUE(single->getVisibleBarrels().empty());
    ASSERT_EQ(single->getDummyProjectiles().size(), 1u);
    EXPECT_FLOAT_EQ(single->getDummyProjectiles()[0]->getRelativeTransformation()(3, 0), 0.0f);
    // A firearm that is its own visible barrel makes its barrels once; the barrels make none.
    FireArms* mirror = make(gun("mirror", {"addFireArmsPosition 1/0/0 0/0/0", "addFireArmsPosition -1/0/0 0/0/0",
                                           "visibleBarrelTemplate mirror"}));
    ASSERT_EQ(mirror->getVisibleBarrels().size(), 2u);
    for (IObject* barrel : mirror->getVisibleBarrels())
        EXPECT_TRUE(dynamic_cast<FireArms*>(barrel)->getVisibleBarrels().empty());
}

TEST_F(FireArmsWorld, InputKeepsTheFirearmUpdatedAndTheReadyMessageEndsTheWait) {
    FireArms* f = make(gun("hand", {}, "HandFireArms"));
    f->setWaitForReady(true);
    for (TemplateMessage m : {kFireMessage, kAltFireMessage, kReloadMessage, 0, 20}) f->handleMessage(m, nullptr);
    EXPECT_TRUE(f->getWaitForReady());
    EXPECT_FALSE(f->getFlags() & OFHasUpdate);
    EXPECT_FLOAT_EQ(f->getKeepAliveTimer(), 0.0f);
    f->handleMessage(kReadyMessage, nullptr);
    EXPECT_FALSE(f->getWaitForReady());
    EXPECT_TRUE(f->getFlags() & OFHasUpdate);
    EXPECT_FLOAT_EQ(f->getKeepAliveTimer(), 1.0f);
    // An input asks for 15 s of updates; without more the firearm leaves the update list.
    f->handleMessage(kFireMessage, nullptr);
    EXPECT_FLOAT_EQ(f->getKeepAliveTimer(), 15.0f);
    for (int step = 0; step < 449; ++step) f->handleUpdate(1.0f / 30.0f, 0);
    EXPECT_TRUE(f->getFlags() & OFHasUpdate);
    for (int step = 0; step < 2; ++step) f->handleUpdate(1.0f / 30.0f, 0);
    EXPECT_FALSE(f->getFlags() & (OFHasUpdate | OFHasFrameUpdate));
    EXPECT_NEAR(f->getTime(), 451.0f / 30.0f, 1e-3f);
    // A repeated update does not count the clock.
    f->handleUpdate(1.0f, 0x4);
    EXPECT_NEAR(f->getTime(), 451.0f / 30.0f, 1e-3f);
    // A refilling magazine keeps the firearm busy until it is full.
    FireArms* refill = make(gun("refill", {"magType 1", "reloadTime 4", "magSize 10"}));
    refill->mags().front() = 0;
    refill->handleMessage(kReloadMessage, nullptr);
    refill->handleUpdate(20.0f, 0);
    EXPECT_EQ(refill->mags().front(), 4);
    EXPECT_TRUE(refill->getFlags() & OFHasUpdate);
    refill->handleUpdate(0.0f, 0);
    refill->handleUpdate(0.0f, 0);
    EXPECT_EQ(refill->mags().front(), 10);
}


// ---- Firing ---------------------------------------------------------------------------------------

// The speed a shot left with, and the barrel its frame came from (-1: none of the barrels' turns).
Vec3 speedOf(IObject* shot) {
    return shot != nullptr && shot->getPhysicsNode() != nullptr ? shot->getPhysicsNode()->getPositionalSpeed()
                                                                 : Vec3(NAN, NAN, NAN);
}
int barrelOf(IObject* shot, const std::vector<Vec3>& turns) {
    const Mat4& m = shot->getAbsoluteTransformation();
    for (size_t b = 0; b < turns.size(); ++b) {
        Mat4 e = Mat4::getIdentity();
        setRotationFromYawPitchRoll(e, turns[b].x, turns[b].y, turns[b].z);
        if (std::fabs(m(2, 0) - e(2, 0)) < 1e-5f && std::fabs(m(2, 2) - e(2, 2)) < 1e-5f) return int(b);
    }
    return -1;
}

TEST_F(FireArmsWorld, TheDeviationDrawsFromTheSharedSeedsTheSameOnEveryFirearm) {
    // The seeds and draws as an independent computation of the generators gives them.
    std::istringstream seeds(korrin_test::commandOutput(
        "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/deviation_seeds.py 16"));
    for (int i = 0; i < 16; ++i) {
        int expected = -1;
        seeds >> expected;
        EXPECT_EQ(deviationSeeds()[size_t(i)], expected) << i;
    }
    EXPECT_EQ(deviationSeeds()[3], 26500);
    const std::vector<int64_t> indexes = {0, 1, 511, 512, 1023, 1536, 70001};
    std::string words;
    for (int64_t n : indexes) words += " " + std::to_string(n);
    std::istringstream draws(korrin_test::commandOutput("/usr/bin/python3 " + korrin_test::sourceDir() +
                                                        "/tools/testtools/deviation_seeds.py --draw 0.5" + words));
    bullet("Fixed2");
    FireArms* f = make(gun("dev", {"projectileTemplate Fixed2", "setMinDev 0.5", "velocity 100"}));
    FireArms* g = make(gun("dev2", {"projectileTemplate Fixed2", "setMinDev 0.5", "velocity 100"}));
    ASSERT_NE(g, f);
    for (int64_t n : indexes) {
        float a = 0, c = 0;
        draws >> a >> c;
        const Vec2 drawn = f->drawDeviation(n);
        EXPECT_FLOAT_EQ(drawn.x, a) << n;
        EXPECT_FLOAT_EQ(drawn.y, c) << n;
        // Another firearm on another object, after other draws of its own, draws the same.
        g->drawDeviation(n + 3);
        EXPECT_EQ(g->drawDeviation(n).x, drawn.x) << n;
        EXPECT_EQ(g->drawDeviation(n).y, drawn.y) << n;
    }
    // Index 512 reads the entries 512 and 0: its draws are those of index 0 crossed.
    EXPECT_EQ(f->drawDeviation(512).x, f->drawDeviation(0).y);
    // A shot at deviation 0.01 goes straight; at 0.0101 it turns by the draws, d percent of its speed.
    const struct {
        const char* minDev;
        bool turned;
    } cases[] = {{"0.01", false}, {"0.0101", true}};
    int k = 0;
    for (const auto& c : cases) {
        FireArms* h = make(gun("straight" + std::to_string(k++), {"projectileTemplate Fixed2", "velocity 100",
                                                                  std::string("setMinDev ") + c.minDev}));
        server.setInputIndex(512);
        h->Fire(nullptr);
        const Vec3 v = speedOf(h->getProjectilePool()[0]);
        const Vec2 drawn = h->drawDeviation(512);
        EXPECT_FLOAT_EQ(v.z, 100.0f) << c.minDev;
        EXPECT_FLOAT_EQ(v.y, c.turned ? drawn.x : 0.0f) << c.minDev;
        EXPECT_FLOAT_EQ(v.x, c.turned ? drawn.y : 0.0f) << c.minDev;
        EXPECT_EQ(c.turned, v.x != 0.0f) << c.minDev;
    }
    // A player's shot: his id, the start point in front of the barrel, the speed, and, without a
    // vehicle, the firearm's own template credited in his statistics.
    FireArms* aimed = make(gun("aimed", {"projectileTemplate Fixed2", "velocity 100", "projectilePosition 0/0/2"}));
    vosk::zarn::world::Player player;
    player.setId(7);
    aimed->Fire(&player);
    auto* shot = dynamic_cast<Projectile*>(aimed->getProjectilePool()[0]);
    EXPECT_EQ(shot->getPlayerId(), 7);
    EXPECT_FLOAT_EQ(shot->getStartPos().z, 2.0f);
    EXPECT_FLOAT_EQ(shot->getVelocity(), 100.0f);
    EXPECT_EQ(uint32_t(shot->getFireArmsToProjectile()), aimed->getTemplate()->getId());
    ASSERT_FALSE(server.bulletsFired().empty());
    EXPECT_EQ(server.bulletsFired().back(), std::make_pair(static_cast<IPlayer*>(&player), aimed->getTemplate()->getId()));
}

// A player who looks through the given camera.
class Viewer final : public vosk::zarn::world::Player {
public:
    ICameraObject* getCamera() override { return camera; }
    ICameraObject* camera = nullptr;
};

// A firearm that fires in its camera's frame sends a player's shot from his camera, the projectile
// position ahead along the camera's axes and the speed along its forward axis; without a camera,
// or without the setting, the shot leaves in the firearm's own frame.
TEST_F(FireArmsWorld, AShotInTheCamerasFrameLeavesFromThePlayersCameraAlongItsAim) {
    bullet("Aimed");
    runLine("ObjectTemplate.create Camera eye");
    IObject* eye = objectTemplateManager->getTemplate("eye")->createObject();
    ASSERT_NE(eye, nullptr);
    Mat4 view = Mat4::getIdentity();
    setRotationFromYawPitchRoll(view, 90.0f, 0.0f, 0.0f);  // looks along +x
    view(3, 0) = 3.0f, view(3, 1) = 2.0f, view(3, 2) = 1.0f;
    eye->setAbsoluteTransformation(view);
    Viewer looking, blind;
    looking.camera = static_cast<ICameraObject*>(eye->queryInterface(IID_ICameraObject));
    ASSERT_NE(looking.camera, nullptr);
    const struct {
        const char* name;
        bool inCamera;
        Viewer* player;
        Vec3 start, speed;
    } cases[] = {{"fromTheEye", true, &looking, Vec3(5, 2, 0.5f), Vec3(100, 0, 0)},
                 {"noCamera", true, &blind, Vec3(0.5f, 0, 2), Vec3(0, 0, 100)},
                 {"ownFrame", false, &looking, Vec3(0.5f, 0, 2), Vec3(0, 0, 100)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> settings = {"projectileTemplate Aimed", "velocity 100", "projectilePosition 0.5/0/2"};
        if (c.inCamera) settings.push_back("fireInCameraDof 1");
        FireArms* f = make(gun(c.name, settings));
        ASSERT_NE(f, nullptr);
        f->setAbsoluteTransformation(Mat4::getIdentity());
        c.player->setId(3);
        f->Fire(c.player);
        auto* shot = dynamic_cast<Projectile*>(f->getProjectilePool()[0]);
        ASSERT_NE(shot, nullptr);
        const Pos3& start = shot->getStartPos();
        EXPECT_NEAR(start.x, c.start.x, 1e-5f);
        EXPECT_NEAR(start.y, c.start.y, 1e-5f);
        EXPECT_NEAR(start.z, c.start.z, 1e-5f);
        const Vec3 v = speedOf(shot);
        EXPECT_NEAR(v.x, c.speed.x, 1e-4f);
        EXPECT_NEAR(v.y, c.speed.y, 1e-4f);
        EXPECT_NEAR(v.z, c.speed.z, 1e-4f);
    }
}

TEST_F(FireArmsWorld, BarrelsFireByRoundsLeftOrInTurnAndTheCycleTakesTheRounds) {
    bullet("Fixed2");
    const std::vector<Vec3> turns = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};
    std::vector<std::string> four = {"projectileTemplate Fixed2", "roundOfFire 10"};
    for (const Vec3& turn : turns)
        four.push_back("addFireArmsPosition 0/0/0 " + std::to_string(int(turn.x)) + "/0/0");
    const struct {
        int barrels;
        bool asynchrony;
        int rounds;
        int shots;
        std::vector<int> fired;
        int left;  // rounds after the last cycle
    } cases[] = {
        {4, false, 3, 1, {0, 1, 2}, 0},
        {4, false, 30, 1, {0, 1, 2, 3}, 26},
        {3, true, 30, 5, {0, 1, 2, 0, 1}, 25},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::string> settings(four.begin(), four.begin() + 2 + c.barrels);
        if (c.asynchrony) settings.push_back("asynchronyFire 1");
        FireArms* f = make(gun("barrels" + std::to_string(n++), settings));
        f->mags().front() = c.rounds;
        const int before = f->getPoolNext();
        for (int shot = 0; shot < c.shots; ++shot) {
            f->Fire(nullptr);
            EXPECT_FALSE(f->bulletInChamber());
            f->handleUpdate(0.1f, 0);
            EXPECT_TRUE(f->bulletInChamber());
        }
        std::vector<int> fired;
        for (int i = before; i != f->getPoolNext(); i = (i + 1) % f->getPoolSize())
            fired.push_back(barrelOf(f->getProjectilePool()[size_t(i)], turns));
        EXPECT_EQ(fired, c.fired) << n;
        EXPECT_EQ(f->mags().front(), c.left) << n;
    }
}

TEST_F(FireArmsWorld, HeatDelayDeviationAndRecoilFollowTheShots) {
    bullet("Fixed2");
    // Heat: 0.95 and 0.1 more still fires; at 1.05 the next shot starts the overheat instead.
    FireArmsTemplate* hot = gun("hot", {"projectileTemplate Fixed2", "heatAddWhenFire 0.95", "coolDownPerSec 0",
                                        "timeDelayOnOverHeat 2", "roundOfFire 10"});
    FireArms* f = make(hot);
    f->Fire(nullptr);
    f->handleUpdate(0.2f, 0);
    hot->setHeatAddWhenFire(0.1f);
    f->Fire(nullptr);
    f->handleUpdate(0.2f, 0);
    EXPECT_FLOAT_EQ(f->getHeat(), 1.05f);
    EXPECT_EQ(f->getPoolNext(), 2);
    f->Fire(nullptr);
    EXPECT_FLOAT_EQ(f->getTimeToOverHeatFinished(), 2.0f);
    EXPECT_EQ(f->getPoolNext(), 2);
    f->handleUpdate(0.5f, 0);
    f->Fire(nullptr);
    EXPECT_FLOAT_EQ(f->getTimeToOverHeatFinished(), 1.5f) << "a running overheat is not restarted";
    EXPECT_EQ(f->getPoolNext(), 2);
    // A fire delay of 0.5 s: the message waits, the update that passes the delay fires.
    FireArms* late = make(gun("late", {"projectileTemplate Fixed2", "fireDelay 0.5"}));
    late->handleMessage(kFireMessage, nullptr);
    EXPECT_TRUE(late->getFirePending());
    late->handleUpdate(0.25f, 0);
    EXPECT_EQ(late->getPoolNext(), 0);
    late->handleUpdate(0.25f, 0);
    EXPECT_EQ(late->getPoolNext(), 1);
    EXPECT_FALSE(late->getFirePending());
    // setFireDev 3 0.5 0.1: 0.5 more per shot up to 3, 0.1 less per deviation update.
    FireArms* spread = make(gun("spread", {"projectileTemplate Fixed2", "setFireDev 3 0.5 0.1", "setMinDev 0.2"}));
    std::vector<float> rising;
    for (int shot = 0; shot < 10; ++shot) {
        spread->Fire(nullptr);
        rising.push_back(spread->getFireDeviation());
    }
    EXPECT_EQ(rising, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f}));
    spread->updateDeviation(false);
    EXPECT_FLOAT_EQ(spread->getFireDeviation(), 2.9f);
    EXPECT_FLOAT_EQ(spread->getDeviation(), 3.1f);
    EXPECT_FLOAT_EQ(spread->getMenuCrossHairRadius(), 3.1f);
    spread->setAIDeviation(1.0f);
    EXPECT_FLOAT_EQ(spread->getDeviation(), 0.2f + 2.8f + 1.0f);
    spread->updateDeviation(false);
    EXPECT_FLOAT_EQ(spread->getDeviation(), 0.2f + 2.7f + 1.0f) << "the AI's deviation counts in the next update too";
    // A soldier's shot with recoil force records the input step: 20, 19, then 0 from 20 steps on.
    runLine("ObjectTemplate.create QVSoldier trooper");
    FireArms* kick = make(gun("kick", {"projectileTemplate Fixed2", "setHasRecoilForce 1", "recoilSpeed 10",
                                       "recoilSize 4"}));
    IObject* trooper = objectTemplateManager->getTemplate("trooper")->createObject();
    ASSERT_NE(trooper, nullptr);
    trooper->init();
    static_cast<ICompositeObject*>(trooper)->addChild(kick);
    server.setInputIndex(100);
    kick->Fire(nullptr);
    EXPECT_FLOAT_EQ(kick->getRecoilTimer(), 3.14f / 10.0f);
    const struct {
        int index;
        int count;
    } steps[] = {{100, 20}, {101, 19}, {119, 1}, {120, 0}, {500, 0}, {99, 0}};
    for (const auto& step : steps) {
        server.setInputIndex(step.index);
        EXPECT_EQ(kick->getRecoilCnt(), step.count) << step.index;
    }
    // The kick-back moves the firearm back along its forward axis in a half sine and returns it.
    kick->handleUpdate(0.1f, 0);
    EXPECT_NEAR(kick->getRelativeTransformation()(3, 2), -0.025f * 4.0f * std::sin(3.14f), 1e-6f);
    kick->handleUpdate(0.1f, 0);
    EXPECT_NEAR(kick->getRelativeTransformation()(3, 2), -0.1f * std::sin(2.14f), 1e-5f);
    for (int step = 0; step < 3; ++step) kick->handleUpdate(0.1f, 0);
    EXPECT_FLOAT_EQ(kick->getRelativeTransformation()(3, 2), 0.0f);
    EXPECT_EQ(kick->getTimeToNotAllowChange(), -1.0f);
}

TEST_F(FireArmsWorld, MagazinesReloadAndTakeRoundsFromOutside) {
    // Reloads after 17 shots of 30/30/30: a used magazine thrown away or put at the back.
    const struct {
        bool dropClip;
        std::vector<int> after;
    } reloads[] = {{true, {30, 30}}, {false, {30, 30, 13}}};
    int n = 0;
    for (const auto& c : reloads) {
        FireArmsTemplate* t = gun("mag" + std::to_string(n++), {"reloadTime 1"});
        t->setDropClipOnReload(c.dropClip);
        FireArms* f = make(t);
        f->mags().front() = 13;
        f->Reload();
        EXPECT_TRUE(f->startedReloading());
        f->handleUpdate(1.0f, 0);
        EXPECT_EQ(f->mags(), c.after) << c.dropClip;
    }
    // A reload that began in the middle of a cycle only ends the cycle.
    bullet("Fixed2");
    FireArms* busy = make(gun("busy", {"projectileTemplate Fixed2", "reloadTime 0.5", "roundOfFire 1"}));
    busy->Fire(nullptr);
    busy->Reload();
    busy->handleUpdate(0.5f, 0);
    EXPECT_TRUE(busy->bulletInChamber());
    EXPECT_EQ(busy->mags(), (std::vector<int>{29, 30, 30}));
    // Rounds from outside.
    const struct {
        const char* name;
        std::vector<std::string> settings;
        bool dropClip;
        std::vector<int> before;
        unsigned rounds;
        std::vector<int> after;
        unsigned left;
        int total;
    } gifts[] = {
        {"endless", {"numOfMag -1"}, true, {12}, 50, {12}, 50, -1},
        {"dropping", {}, true, {30, 30}, 45, {30, 30, 30}, 15, 90},
        {"full", {}, true, {30, 30, 30}, 45, {30, 30, 30}, 45, 90},
        {"single", {"numOfMag 1"}, true, {25}, 10, {30}, 5, 30},
        {"keeping", {}, false, {5, 10, 30}, 25, {5, 30, 30}, 5, 65},
    };
    for (const auto& c : gifts) {
        FireArmsTemplate* t = gun(c.name, c.settings);
        t->setDropClipOnReload(c.dropClip);
        FireArms* f = make(t);
        f->mags() = c.before;
        EXPECT_EQ(f->reloadAmmo(c.rounds), c.left) << c.name;
        EXPECT_EQ(f->mags(), c.after) << c.name;
        EXPECT_EQ(f->getTotalAmmo(), c.total) << c.name;
    }
    // Unlimited magazines are filled to their size by a reload.
    FireArms* endless = make(gun("endless2", {"numOfMag -1", "reloadTime 1"}));
    endless->mags().front() = 3;
    endless->Reload();
    endless->handleUpdate(1.0f, 0);
    EXPECT_EQ(endless->mags(), std::vector<int>{30});
}

TEST_F(FireArmsWorld, TheHoldersPlayerHearsOfEachRefillAndTheLinkedFirearmSharesItsMagazines) {
    runLine("ObjectTemplate.create QVSoldier holder");
    runLine("ObjectTemplate.setInventorySize 4");
    // A plain firearm in the slot: it finds its player through its holder (a hand firearm through
    // its owner).
    FireArms* rifle = make(gun("rifle", {"numOfMag 3"}));
    FireArms* under = make(gun("under", {"weaponLink 1"}));
    auto* soldier = dynamic_cast<QVSoldier*>(objectTemplateManager->getTemplate("holder")->createObject());
    ASSERT_NE(soldier, nullptr);
    soldier->init();
    ASSERT_TRUE(soldier->setItem(1, rifle));
    soldier->addChild(rifle);
    soldier->addChild(under);
    EXPECT_EQ(&under->mags(), &rifle->mags());
    EXPECT_EQ(under->getLinkedFireArms(), rifle);
    // The refill notice goes to the game server once for each rise of the total.
    vosk::zarn::world::Player player;
    soldier->enter(&player);
    ASSERT_EQ(soldier->getOccupingPlayer(), &player);
    // Thirty rounds fired and the empty magazine thrown away: the total fell to 60.
    for (int round = 0; round < 30; ++round) rifle->fireFinished();
    rifle->ReloadFinished();
    ASSERT_EQ(rifle->mags(), (std::vector<int>{30, 30}));
    EXPECT_EQ(rifle->getLastTotalAmmo(), 60);
    const size_t before = server.specialEvents().size();
    EXPECT_EQ(rifle->reloadAmmo(30), 0u);
    ASSERT_EQ(server.specialEvents().size(), before + 1);
    EXPECT_EQ(server.specialEvents().back(), std::make_pair(0, static_cast<IPlayer*>(&player)));
    // A shot afterwards, and rounds that find no room, are no refill.
    rifle->fireFinished();
    EXPECT_EQ(rifle->reloadAmmo(30), 30u);
    EXPECT_EQ(server.specialEvents().size(), before + 1);
    soldier->exit();
}

TEST_F(FireArmsWorld, ZoomMovesTheViewAndScoutCamerasLookDownAtWhatIsAimedAt) {
    FireArms* none = make(gun("plain", {"zoomFov -1"}));
    none->handleMessage(kAltFireMessage, nullptr);
    none->setZoom(true);
    EXPECT_FALSE(none->isZoomed());
    EXPECT_EQ(none->getSavedFov(), -1.0f);
    // A view of 1.0 zooms to 0.5 by 5 x dt a frame, then stops asking for frame updates.
    vosk::zarn::rend::RenderView view;
    view.setFieldOfView(1.0f);
    vosk::zarn::rend::IRenderView* const previous = vosk::zarn::rend::renderView;
    vosk::zarn::rend::renderView = &view;
    FireArms* scope = make(gun("scope", {"zoomFov 0.5"}));
    scope->handleMessage(kAltFireMessage, nullptr);
    EXPECT_TRUE(scope->isZoomed());
    EXPECT_FLOAT_EQ(scope->getSavedFov(), 1.0f);
    EXPECT_TRUE(scope->getFlags() & OFHasFrameUpdate);
    std::vector<float> frames;
    for (int frame = 0; frame < 7; ++frame) {
        scope->handleFrameUpdate(0.02f);
        frames.push_back(view.getFieldOfView());
    }
    EXPECT_NEAR(frames[0], 0.9f, 1e-6f);
    EXPECT_NEAR(frames[3], 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(frames[4], 0.5f);
    EXPECT_EQ(scope->getTargetFov(), -1.0f);
    EXPECT_FALSE(scope->getFlags() & OFHasFrameUpdate);
    // Zooming out goes back to the saved view.
    scope->handleMessage(kAltFireMessage, nullptr);
    EXPECT_FALSE(scope->isZoomed());
    EXPECT_FLOAT_EQ(scope->getTargetFov(), 1.0f);
    // A soldier seen from outside zooms without a change of view.
    runLine("ObjectTemplate.create QVSoldier looker");
    auto* soldier = dynamic_cast<QVSoldier*>(objectTemplateManager->getTemplate("looker")->createObject());
    ASSERT_NE(soldier, nullptr);
    soldier->init();
    FireArms* held = make(gun("held", {"zoomFov 0.5", "soldierZoomFov 0.3"}));
    soldier->addChild(held);
    view.setFieldOfView(1.0f);
    held->setZoom(true);
    EXPECT_TRUE(held->isZoomed());
    EXPECT_EQ(held->getSavedFov(), 10000.0f);
    EXPECT_EQ(held->getTargetFov(), -1.0f);
    EXPECT_FLOAT_EQ(soldier->getFovModifier(), 1.0f);
    held->setZoom(false);
    EXPECT_EQ(held->getSavedFov(), -1.0f);
    EXPECT_FLOAT_EQ(view.getFieldOfView(), 1.0f);
    vosk::zarn::rend::renderView = previous;

    // Scout cameras: at the sky none is offered, and the next use detonates it; straight down one
    // sits 30 above, looking down. The ground is flat at height 10.
    auto* ground = static_cast<vosk::zarn::geom::ITerrain*>(
        vosk::zarn::geom::NullTerrain::create(vosk::zarn::geom::IID_ITerrain, nullptr));
    vosk::zarn::geom::setTerrainBase(ground);
    ground->release();
    bullet("Eye", "CRD_NONE/100/0/0");
    FireArms* glasses = make(gun("glasses", {"projectileTemplate Eye", "magType 2", "velocity 0"}));
    vosk::zarn::world::Player player;
    Mat4 sky = Mat4::getIdentity();
    setRotationFromYawPitchRoll(sky, 0.0f, -90.0f, 0.0f);
    sky(3, 1) = 50.0f;
    glasses->setAbsoluteTransformation(sky);
    glasses->Fire(&player);
    ASSERT_NE(glasses->getScoutCameraId(), UINT32_MAX);
    EXPECT_TRUE(server.scoutCameras.empty());
    IObject* first = glasses->getProjectilePool()[0];
    EXPECT_TRUE(dynamic_cast<Projectile*>(first)->isActive());
    channel();
    Mat4 down = Mat4::getIdentity();
    setRotationFromYawPitchRoll(down, 0.0f, 90.0f, 0.0f);
    down(3, 0) = 5.0f;
    down(3, 1) = 5.0f;
    glasses->setAbsoluteTransformation(down);
    glasses->Fire(&player);
    EXPECT_EQ(dynamic_cast<Projectile*>(first)->getActivationCounter(), 2) << "detonated and used again";
    ASSERT_EQ(server.scoutCameras.size(), 1u);
    const Mat4& placed = server.scoutCameras[0]->getAbsoluteTransformation();
    const float expected[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {5, 35, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(placed(r, c), expected[r][c], 1e-5f) << r << "," << c;
    EXPECT_FLOAT_EQ(dynamic_cast<Projectile*>(server.scoutCameras[0])->getStartPos().y, 10.0f);
    vosk::zarn::geom::releaseTerrainBase();
}

// A bot's firearm is rearmed through its AI weapon by a fraction of its template's full ammunition
// (the first weapon's rounds times its magazines): whole rounds at once, the rest of a round kept for the next
// refill; only for the armament's own side, and a goal below 0 gives nothing.
TEST_F(FireArmsWorld, TheAIRearmsAFirearmByAFractionOfItsFullAmmunition) {
    bullet("Refill");
    FireArms* f = make(gun("refilled", {"projectileTemplate Refill", "magSize 15", "numOfMag 1"}));
    ASSERT_NE(f, nullptr);
    auto aiTemplate = std::make_shared<vosk::qv::ai::AITemplate>("Carrier");
    aiTemplate->addPlugIn(std::make_shared<vosk::qv::ai::AITemplateArmament>());
    auto weaponTemplate = std::make_shared<vosk::qv::ai::WeaponTemplate>(6);
    vosk::qv::ai::IAIObject* carrier = aiTemplate->createObject(1, f);
    auto* armament = dynamic_cast<vosk::qv::ai::AIObjectArmament*>(
        static_cast<vosk::qv::ai::AIObject*>(carrier)->getPlugIn(vosk::qv::ai::AOKArmament));
    ASSERT_NE(armament, nullptr);
    auto* weapon = static_cast<vosk::qv::ai::WeaponFireArm*>(weaponTemplate->createWeapon(true, f));
    armament->setWeapon(0, weapon);
    weapon->init();  // full ammunition: 15 rounds in 1 magazine
    ASSERT_EQ(weaponTemplate->fullAmmunition, 15);
    f->mags() = {0};

    armament->rearm(0.5f, 2);
    EXPECT_EQ(f->mags(), std::vector<int>{0}) << "another side's rearm";
    armament->rearm(0.5f, 1);
    EXPECT_EQ(f->mags(), std::vector<int>{7});
    EXPECT_FLOAT_EQ(weapon->getReloadRemainder(), 0.5f);
    armament->rearm(0.5f, 1);
    EXPECT_EQ(f->mags(), std::vector<int>{15});
    EXPECT_FLOAT_EQ(weapon->getReloadRemainder(), 0.0f);
    {
        korrin_test::AssertCapture asserts;
        f->mags() = {3};
        weapon->refillAmmo(-1.0f);
        weapon->refillAmmo(std::nanf(""));
        ASSERT_EQ(asserts.get().size(), 2u);
        EXPECT_EQ(asserts.get()[0].expression, "reloadGoal >= 0.0f");
        EXPECT_EQ(f->mags(), std::vector<int>{3});
        EXPECT_FLOAT_EQ(weapon->getReloadRemainder(), 0.0f);
    }
    // Unlimited magazines need no refill.
    FireArms* endless = make(gun("refilledEndless", {"projectileTemplate Refill", "numOfMag -1"}));
    auto* endlessWeapon = static_cast<vosk::qv::ai::Weapon*>(weaponTemplate->createWeapon(true, endless));
    endless->mags() = {4};
    endlessWeapon->refillAmmo(1.0f);
    EXPECT_EQ(endless->mags(), std::vector<int>{4});
    endlessWeapon->release();
    weapon->release();
    carrier->release();
}

// A plan's magazine condition reads the firearm through its AI weapon: plainly it holds while the
// magazine in use holds at most the plan's count, in changed-mode once it differs from it.
TEST_F(FireArmsWorld, APlansMagazineConditionReadsTheFirearmsMagazines) {
    bullet("CountRound");
    FireArms* f = make(gun("counted", {"projectileTemplate CountRound"}));
    FireArms* endless = make(gun("countedEndless", {"projectileTemplate CountRound", "numOfMag -1"}));
    auto weaponTemplate = std::make_shared<vosk::qv::ai::WeaponTemplate>(6);
    auto* weapon = static_cast<vosk::qv::ai::Weapon*>(weaponTemplate->createWeapon(true, f));
    auto* unlimited = static_cast<vosk::qv::ai::Weapon*>(weaponTemplate->createWeapon(true, endless));
    vosk::qv::ai::BAPVariable<vosk::qv::ai::Weapon*> held(nullptr, weapon);
    vosk::qv::ai::BAPVariable<int> count(nullptr, 5);
    vosk::qv::ai::BAPConWeaponMagAmmo plain(&held, &count, false), changed(&held, &count, true);
    const struct {
        std::vector<int> mags;
        int count;
        bool plain, changed;
    } cases[] = {
        {{5, 30}, 5, true, false}, {{6, 30}, 5, false, true}, {{4}, 5, true, true},
        {{}, 5, true, true},       {{}, 0, true, false},
    };
    for (const auto& c : cases) {
        f->mags() = c.mags;
        count.value = c.count;
        EXPECT_EQ(plain.evaluate(nullptr), c.plain) << c.mags.size() << " " << c.count;
        EXPECT_EQ(changed.evaluate(nullptr), c.changed) << c.mags.size() << " " << c.count;
    }
    held.value = unlimited;
    EXPECT_EQ(unlimited->getNMags(), -1);
    EXPECT_FALSE(plain.evaluate(nullptr));
    EXPECT_FALSE(changed.evaluate(nullptr));
    held.value = nullptr;
    EXPECT_FALSE(plain.evaluate(nullptr));
    EXPECT_EQ(plain.getConditionType(), 36);
    unlimited->release();
    weapon->release();
}

// The heat condition's two levels over heats in quarter steps (exact in binary): shots add a
// quarter, a step of cooling takes one away.
TEST_F(FireArmsWorld, TheHeatConditionResumesOnlyAtItsResumeLevel) {
    bullet("QuarterRound");
    FireArmsTemplate* warm = gun("quarter", {"projectileTemplate QuarterRound", "heatAddWhenFire 0.25", "coolDownPerSec 0",
                                             "roundOfFire 100", "autoReload 1"});
    FireArms* f = make(warm);
    auto weaponTemplate = std::make_shared<vosk::qv::ai::WeaponTemplate>(6);
    auto* weapon = static_cast<vosk::qv::ai::Weapon*>(weaponTemplate->createWeapon(true, f));
    vosk::qv::ai::BAPVariable<vosk::qv::ai::Weapon*> held(nullptr, weapon);
    vosk::qv::ai::BAPConWeaponHeat twoLevels(&held, 0.75f, 0.25f), oneLevel(&held, 0.5f);
    const auto shoot = [&] {
        f->Fire(nullptr);
        f->handleUpdate(0.05f, 0);
    };
    const auto cool = [&] {
        warm->setCoolDownPerSec(0.25f * vosk::zarn::g_simulationFps);
        f->handleUpdate(1.0f / vosk::zarn::g_simulationFps, 0);
        warm->setCoolDownPerSec(0.0f);
    };
    std::string seen;
    const auto look = [&] {
        char text[24];
        std::snprintf(text, sizeof text, "%.2f%s%s ", f->getHeat(), twoLevels.evaluate(nullptr) ? "+" : "-",
                      oneLevel.evaluate(nullptr) ? "+" : "-");
        seen += text;
    };
    shoot();
    shoot();
    look();  // 0.5: cool enough for the first, the second's limit reached
    shoot();
    look();  // 0.75: the first's limit
    cool();
    look();  // 0.5: above the resume level; the second resumes at its one level
    cool();
    look();  // 0.25: resumed
    shoot();
    look();  // 0.5 again: the one level's limit is reached anew
    EXPECT_EQ(seen, "0.50+- 0.75-- 0.50-+ 0.25++ 0.50+- ");
    weapon->release();
}

// The plan's heat condition and weapon wrapper read the firearm through its AI weapon: the
// condition turns false when the heat reaches 0.8 and true again only at 0.5 or below; the wrapper
// copies the magazine in use, or the heat, into a plan variable.
TEST_F(FireArmsWorld, APlansHeatConditionAndWeaponWrapperReadTheFirearm) {
    bullet("HeatRound");
    FireArmsTemplate* warm = gun("warm", {"projectileTemplate HeatRound", "heatAddWhenFire 0.3", "coolDownPerSec 0",
                                          "roundOfFire 100", "autoReload 1"});
    FireArms* f = make(warm);
    auto weaponTemplate = std::make_shared<vosk::qv::ai::WeaponTemplate>(6);
    auto* weapon = static_cast<vosk::qv::ai::Weapon*>(weaponTemplate->createWeapon(true, f));
    EXPECT_TRUE(weapon->hasHeat());
    EXPECT_TRUE(weapon->hasAutoReload());
    vosk::qv::ai::BAPVariable<vosk::qv::ai::Weapon*> held(nullptr, weapon);
    vosk::qv::ai::BAPConWeaponHeat cool(&held, 0.8f, 0.5f);
    std::string seen;
    auto look = [&](vosk::qv::ai::BAPConWeaponHeat& c) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f%s ", f->getHeat(), c.evaluate(nullptr) ? "+" : "-");
        seen += text;
    };
    for (int shot = 0; shot < 3; ++shot) {
        look(cool);
        f->Fire(nullptr);
        f->handleUpdate(0.05f, 0);
    }
    look(cool);
    // Cooling by 0.15 a step: 0.6 after the pause is still too hot, where 0.6 before it fired.
    warm->setCoolDownPerSec(4.5f);
    for (int step = 0; step < 3; ++step) {
        f->handleUpdate(1.0f / 30.0f, 0);
        look(cool);
    }
    EXPECT_EQ(seen, "0.00+ 0.30+ 0.60+ 0.90- 0.75- 0.60- 0.45+ ");
    vosk::qv::ai::BAPConWeaponHeat fresh(&held, 0.8f, 0.5f);
    held.value = nullptr;
    EXPECT_FALSE(fresh.evaluate(nullptr)) << "no weapon is no cool weapon";
    EXPECT_EQ(fresh.getConditionType(), 39);
    held.value = weapon;

    // The wrapper copies once and ends, or keeps copying; an id that does not fit is reported.
    f->mags() = {30, 30};
    vosk::qv::ai::BAPVariable<int> rounds(nullptr, -7);
    vosk::qv::ai::BAPVariable<float> heat(nullptr, -7.0f);
    vosk::qv::ai::BAPWrapperWeapon once(vosk::qv::ai::BAPWrapperWeapon::VIMagAmmo, &rounds, &held, false);
    vosk::qv::ai::BAPWrapperWeapon always(vosk::qv::ai::BAPWrapperWeapon::VIHeat, &heat, &held, true);
    bool success = false, finished = false;
    EXPECT_TRUE(once.execute(nullptr, success, finished));
    EXPECT_TRUE(success && finished);
    EXPECT_EQ(rounds.value, 30);
    EXPECT_TRUE(always.execute(nullptr, success, finished));
    EXPECT_TRUE(success && !finished);
    EXPECT_FLOAT_EQ(heat.value, f->getHeat());
    EXPECT_EQ(once.getControls(), 0u);
    {
        korrin_test::AssertCapture capture;
        vosk::qv::ai::BAPWrapperWeapon wrong(vosk::qv::ai::BAPWrapperWeapon::VIHeat, &rounds, &held, false);
        rounds.value = -7;
        EXPECT_TRUE(wrong.execute(nullptr, success, finished));
        EXPECT_EQ(rounds.value, -7) << "it writes no variable it was not given";
        EXPECT_EQ(capture.output(), "\nSTREAM_ERROR: Unknown integer valueId");
    }
    // A magazine list that is empty leaves the variable alone.
    f->mags() = {};
    EXPECT_TRUE(once.execute(nullptr, success, finished));
    EXPECT_EQ(rounds.value, -7);
    weapon->release();
}

}  // namespace

// The first armed object of an AI template teaches the templates of the weapons it carries their
// projectile's radius (as a whole number) and a drag from its shape: its physics node's drag times
// the width and height of its geometry's box. A projectile without a shape is reported; a weapon
// template that its first weapon completed already is passed over; the armament template counts as
// initiated whatever the walk found, and a later object teaches nothing.
TEST_F(FireArmsWorld, TheFirstArmedObjectTeachesItsWeaponsTheirProjectilesShape) {
    // A box of 0.1 x 0.2 x 0.4 metres, in a geometry manager of the test's own.
    auto* shapes = static_cast<vosk::zarn::geom::IGeometryTemplateManager*>(
        vosk::zarn::geom::GeometryTemplateManager::create(vosk::zarn::geom::IID_IGeometryTemplateManager, nullptr));
    vosk::zarn::geom::geometryTemplateManager = shapes;
    auto* box = static_cast<vosk::zarn::geom::ISimpleGeomTemplate*>(
        vosk::zarn::geom::SimpleGeomTemplate::create(vosk::zarn::geom::IID_ISimpleGeomTemplate, nullptr));
    box->setType(vosk::zarn::geom::SGT_Box);
    static_cast<vosk::zarn::geom::IScaleable*>(box->queryInterface(vosk::zarn::geom::IID_IScaleable))
        ->setScale(vosk::zarn::Vec3(0.1f, 0.2f, 0.4f));
    shapes->addTemplate(static_cast<vosk::zarn::geom::IGeometryTemplate*>(box), "bulletBox");
    box->release();
    bullet("Shaped");
    for (const char* line : {"ObjectTemplate.geometry bulletBox", "ObjectTemplate.radius 3", "ObjectTemplate.drag 0.5"})
        runLine(line);
    bullet("Shapeless");
    FireArms* shaped = make(gun("shapedGun", {"projectileTemplate Shaped"}));
    FireArms* shapeless = make(gun("shapelessGun", {"projectileTemplate Shapeless"}));
    FireArms* done = make(gun("doneGun", {"projectileTemplate Shaped"}));
    ASSERT_TRUE(shaped != nullptr && shapeless != nullptr && done != nullptr);
    namespace ai = vosk::qv::ai;
    auto shapedKind = std::make_shared<ai::WeaponTemplate>(6), shapelessKind = std::make_shared<ai::WeaponTemplate>(6),
         doneKind = std::make_shared<ai::WeaponTemplate>(6);
    const std::pair<FireArms*, ai::WeaponTemplate*> armed[] = {
        {shaped, shapedKind.get()}, {shapeless, shapelessKind.get()}, {done, doneKind.get()}};
    for (const auto& [firearm, kind] : armed) {
        ai::IWeapon* weapon = kind->createWeapon(true, firearm);
        firearm->setComponent(ai::IID_IWeapon, weapon);
        weapon->release();
    }
    doneKind->init(0.25f, 1.0f, 100.0f, 1, 30, 30);

    vosk::zarn::world::PlayerControlObjectTemplate carrierTemplate;
    auto* carrier = new vosk::zarn::world::PlayerControlObject(&carrierTemplate);
    carrier->getWeapons() = {shaped, shapeless, done};
    ai::AITemplateArmament armament;
    {
        korrin_test::AssertCapture capture;
        armament.initFromObject(carrier);
        ASSERT_EQ(capture.get().size(), 1u) << capture.expressions();
        EXPECT_EQ(capture.get()[0].expression, "pGeometry != __null");
        EXPECT_EQ(capture.get()[0].message.rfind("No valid geometry found for projectile: Shapeless defined in FireArms "
                                                 "shapelessGun.\nThis is NOT, I repeat NOT,\n",
                                                 0),
                  0u)
            << capture.get()[0].message;
    }
    EXPECT_TRUE(armament.isInitiatedFromObject());
    EXPECT_EQ(shapedKind->projectileRadius, 3.0f);
    EXPECT_NEAR(shapedKind->drag, 0.5f * 0.1f * 0.2f, 1e-6f);
    EXPECT_FALSE(shapedKind->initialised) << "the walk leaves the completion to the first weapon";
    EXPECT_EQ(shapelessKind->drag, 0.0f);
    EXPECT_EQ(doneKind->projectileRadius, 0.0f);
    EXPECT_EQ(doneKind->drag, 0.25f);
    carrier->getWeapons().clear();
    carrier->release();
    w.world.manager->deleteAllRegisteredObjects();
    shapes->deleteAll();
    shapes->release();
    vosk::zarn::geom::geometryTemplateManager = nullptr;
}

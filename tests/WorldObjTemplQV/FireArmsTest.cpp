// Firearms in a small world with replication and a game server that makes projectiles the way the
// server does: the template's commands and script form read back, the magazines, the pool's size and
// its ring, the tracer turns, the visible children, the update's keep-alive, the messages a firearm
// waiting for its ready message ignores, and what the first armed object teaches its weapons (the
// fixture: FireArmsFixture.h).
#include <gtest/gtest.h>

#include "FireArmsFixture.h"

namespace {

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
                << c.set << "\n"
                << own;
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
    gun("cannon", {"projectileTemplate Shell",
                   "projectilePosition 0/0/2",
                   "addFireArmsPosition 1/0/0 0/5/0",
                   "addFireArmsPosition -1/0/0 10/0/-5",
                   "setTracerTemplate Shell CRD_UNIFORM/2/4/0",
                   "visibleBarrelTemplate Barrel",
                   "GUIIndex 3",
                   "hideDuringFireTime 0.5",
                   "autoReload 1",
                   "ammoType 4",
                   "roundOfFire 2",
                   "fireingForce 12",
                   "autoFire 1",
                   "zoomFov 0.7",
                   "soldierZoomPosition 0/1/0",
                   "soldierCameraPosition 0/0/-1",
                   "useScope 1",
                   "fireInCameraDof 1",
                   "rotationalSpeed 0/0/9",
                   "selfDestroy 1",
                   "fireDelay 0.2",
                   "heatAddWhenFire 0.1",
                   "fireOnce 1",
                   "altFireOnce 1",
                   "delayToUse 1",
                   "setMinDev 0.25",
                   "setHasRecoilForce 1",
                   "recoilSpeed 3",
                   "recoilSize 2",
                   "setGoBackOnRecoil 0",
                   "setRecoilForceUp CRD_NONE/1/0/1",
                   "setRecoilForceLeftRight CRD_UNIFORM/-1/1/0",
                   "changeWeaponWhenNoAmmo 1",
                   "velocityDependentOnHeat 1",
                   "timeToNotAllowChange 0.5"});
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
    for (std::string line; std::getline(in, line);) EXPECT_NE(runLine(line), "Unknown object or method!") << line;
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
        {"3", {30, 30, 30}, 90},
        {"-1", {30}, -1},
        {"0", {}, 0},
        {"-4", {}, 0},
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
        {"g9",
         {"projectileTemplate Fixed2", "magSize 1000", "reloadTime 0"},
         FireArms::kMaxPoolSize,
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
    EXPECT_EQ(
        make(dynamic_cast<const FireArmsTemplate*>(objectTemplateManager->getTemplate("Landmine")))->getPoolSize(), 0);
    serve(true);
    // A projectile that carries a firearm firing it: the pool's projectiles make their firearms
    // without pools of their own, and pre-caching stops where it began.
    bullet("Carrier");
    runLine("ObjectTemplate.addTemplate loop");
    FireArms* loop = make(gun("loop", {"projectileTemplate Carrier", "numOfMag 0"}));
    EXPECT_EQ(loop->getPoolSize(), 1);
    ASSERT_NE(loop->getProjectilePool()[0]->getChild(), nullptr);
    EXPECT_EQ(dynamic_cast<FireArms*>(static_cast<IObject*>(loop->getProjectilePool()[0]->getChild()))->getPoolSize(),
              0);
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
    FireArmsTemplate* t =
        gun("twin",
            {"addFireArmsPosition 1/0/0 0/0/0", "addFireArmsPosition -1/2/0 0/0/0", "visibleBarrelTemplate Barrel",
             "visibleDummyProjectileTemplate Dummy", "addTemplate under"},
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
        EXPECT_EQ(
            capture.get()[0].message.rfind("No valid geometry found for projectile: Shapeless defined in FireArms "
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

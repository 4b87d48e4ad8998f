// Firearms firing: the barrels by rounds left or in turn, reloads, the zoom and scout cameras, and the
// plans' magazine and heat conditions and weapon wrapper reading the firearm (the fixture:
// FireArmsFixture.h).
#include <gtest/gtest.h>

#include "FireArmsFixture.h"

namespace {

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
    std::istringstream seeds(korrin_test::commandOutput("/usr/bin/python3 " + korrin_test::sourceDir() +
                                                        "/tools/testtools/deviation_seeds.py 16"));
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
        FireArms* h = make(gun("straight" + std::to_string(k++),
                               {"projectileTemplate Fixed2", "velocity 100", std::string("setMinDev ") + c.minDev}));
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
    EXPECT_EQ(server.bulletsFired().back(),
              std::make_pair(static_cast<IPlayer*>(&player), aimed->getTemplate()->getId()));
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
    for (const Vec3& turn : turns) four.push_back("addFireArmsPosition 0/0/0 " + std::to_string(int(turn.x)) + "/0/0");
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
    FireArms* kick =
        make(gun("kick", {"projectileTemplate Fixed2", "setHasRecoilForce 1", "recoilSpeed 10", "recoilSize 4"}));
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
    FireArmsTemplate* warm = gun("quarter", {"projectileTemplate QuarterRound", "heatAddWhenFire 0.25",
                                             "coolDownPerSec 0", "roundOfFire 100", "autoReload 1"});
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

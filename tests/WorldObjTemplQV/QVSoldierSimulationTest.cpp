// The soldier's simulation: the ring of past positions a remote shot is judged against, the body
// kept upright or laid along the ground, death and hit reactions by pose, seat and hit direction,
// the dead body thrown and floating, contacts (killing surfaces, obstacles, the ground bit, the
// explosion landing, the own team's hits), ladders and swimming.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameModuleSetUp.h"
#include "PoolServer.h"
#include "support/TestPaths.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/GeomBase/SkeletonCollisionMesh.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Obstacle.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "engine/world-networkable/ObjectWorld.h"

using namespace object_world;

namespace {

// The server as the soldier sees it: the damage it is given, the shooters' pings and teams.
class StepHost final : public GameObjectHost {
public:
    // Read through a plain flag, so a test can turn the same host into a client halfway and
    // compare the soldier's two behaviours.
    bool isServer() override { return server; }
    // Damage is only written down here and never reaches the target's armour. A soldier hurt
    // through the host keeps its hit points, and the tests read the list instead.
    void giveDamage(IObject* target, float amount, const Pos3&) override { damages.push_back({target, amount}); }
    void destroyObject(IObject*) override {}
    void setCamera(IPlayer*, ICameraObject*) override {}
    // Every player belongs to this one team, so with the default of 1 a hit from team 1 counts as
    // the own team's and a hit from team 2 as another's.
    int getTeam(IPlayer*) override { return team; }
    bool getIsAlive(IPlayer*) override { return true; }
    uint32_t getPing(IPlayer*) override { return ping; }
    bool getActiveCombatArea(float&, float&, float&, float&) override { return false; }
    int getMaterialToGiveDamage() override { return 0; }
    bool setPositionNetworkable(IObject*) override { return false; }
    struct Damage {
        IObject* target;
        float amount;
    };
    std::vector<Damage> damages;
    bool server = true;
    uint32_t ping = 0;
    int team = 1;
};

// A player whose two traits are fixed at construction. Whether it is remote decides if a shot is
// judged in the past, and whether it is a bot decides how a living soldier lands after an
// explosion.
class Shooter : public Player {
public:
    explicit Shooter(bool remote, bool bot = false) : mRemote(remote), mBot(bot) {}
    bool setVehicle(IObject*, int) override { return true; }
    bool getIsRemote() override { return mRemote; }
    bool getIsAIPlayer() override { return mBot; }

private:
    bool mRemote, mBot;
};

// Ground with water at a level, and a real size (the null terrain's is -1).
class Lake final : public standin::Terrain {
public:
    float getSizeX() const override { return size; }
    float getWaterLevel(float, float) const override { return water; }
    void getNormal(float, float, Vec3& n) const override { n = normal; }
    float size = 512.0f;
    // Far below the soldiers' usual height of 10, so the ground counts as dry until a test raises
    // the level.
    float water = -100.0f;
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

// One simulation step in seconds. The latency cases count in it: 0.1 s is 3 steps and a ping of
// 200 ms is 6.
constexpr float kStep = 1.0f / 30.0f;

// Builds a small world around one living soldier for each test. The constructor goes from the
// bottom up: animation states, meshes, the host and terrain hooks, the soldier's template, then
// the soldier. Several of these are process-wide hooks, so the destructor has to put them back in
// an order that keeps everything alive while objects still use it.
struct SoldierStep : ::testing::Test {
    SoldierStep() {
        korrin_test::registerFileModule();
        vosk::anim::Skeleton::initMemory();
        machine = vosk::anim::AnimationStateMachine::init();
        // The states have to exist before the template and the tests refer to them by name. The
        // list after this one adds the names that the tests set or expect.
        for (const char* name : QVSoldierTemplate::kStateNames) machine->createState(name);
        for (const char* name : {"Lb_Stand",
                                 "Ub_DieInVehicle",
                                 "Lb_DieHitGround",
                                 "Ub_DieHitGround",
                                 "Ub_ExplosionForward",
                                 "Ub_ExplosionBackward",
                                 "Lb_ExplosionLandFrontSurvive",
                                 "Ub_ExplosionLandFrontSurvive",
                                 "Lb_ExplosionLandBackSurvive",
                                 "Ub_ExplosionLandBackSurvive",
                                 "Lb_ExplosionLandFront",
                                 "Ub_ExplosionLandFront",
                                 "Lb_ExplosionLandBack",
                                 "Ub_ExplosionLandBack",
                                 "Lb_ExplosionBounceBack",
                                 "Ub_ExplosionBounceBack",
                                 "Lb_ExplosionBounceFront",
                                 "Ub_ExplosionBounceFront",
                                 "Ub_ClimbLadder1",
                                 "Ub_StartSwim",
                                 "Lb_EndSwim",
                                 "Ub_EndSwim",
                                 "Lb_SeatedByName",
                                 "Ub_SeatedByName"})
            machine->createState(name);
        // The pose is carried by a flag on the state. Crouching and lying get theirs here, while
        // Lb_Stand gets none.
        machine->createState("Lb_Crouch")->setFlag(0x20);
        machine->createState("Lb_Lie")->setFlag(0x40);
        machine->createState("Lb_ClimbLadder1")->setFlag(SoldierFace::LBClimbing);
        machine->createState("Lb_StartSwim")->setFlag(SoldierFace::LBSwimming);
        // Installed before the object templates below name their geometry. The mesh templates go
        // into the same manager, so "hitMesh" and "ladderMesh" are registered by then.
        geom::geometryTemplateManager = geometries;
        hitMeshTemplate = meshTemplate("hitMesh");
        ladderMeshTemplate = meshTemplate("ladderMesh");
        // The box spans x from -1 to 1, y from 0 to 5 and z from -0.1 to 0.1. The origin therefore
        // lies at the middle of the ladder's foot, and a ladder placed at y = 1 reaches up to 6.
        ladderMeshTemplate->getBoundingBox() = LocalBoundingBox(Vec3(-1.0f, 0.0f, -0.1f), Vec3(1.0f, 5.0f, 0.1f));
        w.world.createTemplate<SimpleObjectTemplate>("SimpleObject", "hitPart")->setGeometry("hitMesh");
        GameObjectHost::install(&host);
        // Kept so that the destructor can put the earlier terrain back.
        previousTerrain = geom::terrainBase;
        geom::terrainBase = &lake;

        soldierTemplate = w.world.createTemplate<QVSoldierTemplate>("QVSoldier", "trooper");
        soldierTemplate->createSkeleton(korrin_test::sourceDir() + "/sample/Animations/Soldier.ske");
        // The one bone given a collision volume here, which is why shootSpine aims at it.
        soldierTemplate->setSkeletonCollisionBone("Bip01_Spine", 0.3f, 0.1f, 1);
        soldierTemplate->addTemplate("hitPart");
        soldierTemplate->setHasArmor(true);
        soldierTemplate->setMaxHitPoints(100.0f);
        // Starts at the full 100. The tests rely on this: 150 of damage kills, 30 leaves 70, and
        // healing has nothing to add.
        soldierTemplate->setHitPoints(100.0f);
        soldierTemplate->setHasCollisionPhysics(true);
        soldierTemplate->setHasMobilePhysics(true);
        // Index 0 is the lower body and 1 the upper, as in the soldier's own setAnimationState.
        // Tests take these two states as the sign that nothing has reacted.
        soldierTemplate->setAnimationState(0, "Lb_Stand");
        soldierTemplate->setAnimationState(1, "Ub_StandAim");
        soldier = spawn(Pos3(0, 10, 0));
        w.world.takeChannel();
    }
    ~SoldierStep() override {
        // Objects go first, while the host, the terrain, the geometry and the animation machine
        // they may use are still there. Only then are the hooks taken down and the geometry and
        // animation memory released.
        w.world.manager->deleteAllRegisteredObjects();
        geom::terrainBase = previousTerrain;
        GameObjectHost::install(nullptr);
        geometries->deleteAll();
        geometries->release();
        geom::geometryTemplateManager = nullptr;
        vosk::anim::AnimationStateMachine::close();
        vosk::anim::Skeleton::closeMemory();
    }
    // Creates an empty mesh template and files it under a name. The reference from create is given
    // up once the manager has the template, so the returned pointer is borrowed and good only
    // until the destructor calls deleteAll.
    geom::SkeletonCollisionMeshTemplate* meshTemplate(const std::string& name) {
        auto* t = static_cast<geom::SkeletonCollisionMeshTemplate*>(static_cast<geom::IGeometryTemplate*>(
            geom::SkeletonCollisionMeshTemplate::create(geom::IID_IGeometryTemplate, nullptr)));
        geometries->addTemplate(t, name);
        t->release();
        return t;
    }
    // Makes a soldier from the shared template, places it and then lets a player enter it, the
    // local human if none is given. It doesn't touch the `soldier` member, so a test that wants
    // the helpers to act on the new one has to assign it. Earlier soldiers stay in the world until
    // the fixture ends.
    QVSoldier* spawn(const Pos3& at, IPlayer* by = nullptr) {
        auto* s = w.make<QVSoldier>(soldierTemplate);
        s->setAbsolutePosition(at);
        s->enter(by != nullptr ? by : &human);
        return s;
    }
    int state(const char* name) const { return machine->findState(name, false); }
    std::string lowerName(const QVSoldier* s) const { return nameOf(s->getLowerBody().getCurrentState()); }
    std::string upperName(const QVSoldier* s) const { return nameOf(s->getUpperBody().getCurrentState()); }
    std::string nameOf(int number) const {
        const auto* st = machine->getState(number);
        // A number without a state gives "-", so a comparison fails with readable text instead of
        // following a null pointer.
        return st != nullptr ? st->getName() : std::string("-");
    }
    IArmor* armor() const { return armorOf(soldier); }
    // A shot through the spine along `motion`, so that the hit part reports its direction.
    void shootSpine(const Vec3& motion) {
        geom::ISkeletonCollisionMesh* mesh = soldier->getSkeletonCollisionMesh();
        ASSERT_NE(mesh, nullptr);
        // The spine is looked up in the collision skeleton, so the shot follows the bone wherever
        // the soldier stands. Elements 12 to 14 of the bone's absolute matrix are its position.
        const int spine = soldierTemplate->getBone(QVSoldierTemplate::SpineBone);
        const Mat4& bone = soldier->getCollisionSkeleton()->getBone(spine).absoluteMatrix;
        const Vec3 at(bone.m[12], bone.m[13], bone.m[14]);
        auto* collider = static_cast<geom::IVectorCollider*>(mesh->queryInterface(geom::IID_IVectorCollider));
        Vec3 normal, point;
        float a = 0, b = 0, c = 0;
        int tag = 0;
        // Starting half the motion before the bone puts the bone in the middle of the path. With a
        // motion of (0, 0, 2) the shot runs from 1 in front of it to 1 beyond.
        const Vec3 start(at.x - motion.x * 0.5f, at.y - motion.y * 0.5f, at.z - motion.z * 0.5f);
        // The outputs are dropped, because what counts is the direction the mesh remembers for the
        // handleDamage that follows. A failed ASSERT leaves this helper only, not the test that
        // called it, and it needs the function to return void.
        ASSERT_TRUE(
            collider->getDistanceToGeometry(false, Mat4::getIdentity(), start, motion, normal, point, a, b, c, &tag));
    }
    // A ladder standing at `at` whose climbing face looks along +z: 2 wide, 5 high.
    IObject* ladder(const Pos3& at) {
        // The template is created on the first call and found by name afterwards, so a test may
        // place several ladders. Each call makes a new object.
        if (objectTemplateManager->getTemplate("ladder") == nullptr)
            w.world.createTemplate<SimpleObjectTemplate>("SimpleObject", "ladder")->setGeometry("ladderMesh");
        IObject* l = w.make(objectTemplateManager->getTemplate("ladder"));
        l->setAbsolutePosition(at);
        return l;
    }
    // Sets the two channels that the climbing and swimming code is tested with. A positive
    // throttle is forward, and an action of 1 is a jump.
    static io::PlayerInput input(float throttle, float action) {
        io::PlayerInput in;
        in.set(io::PIThrottle, throttle);
        in.set(io::PIAction, action);
        return in;
    }

    korrin_test::PoolServer game;  // the armour acts on a server only
    ObjectWorld w;
    korrin_test::DiskFiles disk;
    korrin_test::GameModuleSetUp module;
    // Created by its initialiser, so it is ready when the constructor body installs it. The
    // fixture owns this reference and releases it in the destructor.
    geom::IGeometryTemplateManager* geometries = static_cast<geom::IGeometryTemplateManager*>(
        geom::GeometryTemplateManager::create(geom::IID_IGeometryTemplateManager, nullptr));
    geom::SkeletonCollisionMeshTemplate* hitMeshTemplate = nullptr;
    geom::SkeletonCollisionMeshTemplate* ladderMeshTemplate = nullptr;
    vosk::anim::AnimationStateMachine* machine = nullptr;
    // Members are destroyed in reverse order, so the host, the lake and the human go before the
    // world `w`. The destructor body must therefore have emptied the world and uninstalled the
    // hooks by then.
    StepHost host;
    Lake lake;
    geom::ITerrain* previousTerrain = nullptr;
    Shooter human{false};
    QVSoldierTemplate* soldierTemplate = nullptr;
    QVSoldier* soldier = nullptr;
};

// ---- Past positions ------------------------------------------------------------------------------

TEST_F(SoldierStep, ARemoteShooterSeesTheSoldierWhereHisPingAndTheLatencyLieBack) {
    // Step k leaves the soldier at x = k; the last slot written holds x = 19.
    for (int k = 0; k < 20; ++k) {
        // The position is set before the update because the update is what records it. After the
        // loop the newest slot holds 19 and each step back is one unit less.
        soldier->setAbsolutePosition(Pos3(float(k), 10, 0));
        soldier->handleUpdate(kStep, 0);
    }
    soldier->handleUpdate(kStep, 0x4);  // a second update of the step writes no slot
    const struct {
        bool remote;
        uint32_t ping;
        float latency;
        float expectedX;
    } cases[] = {
        {true, 300, 0.1f, 10.0f},   // ping taken as 200 ms: 9 steps back
        {true, 0, 0.1f, 16.0f},     // 3 steps back
        {true, 100, 0.0f, 19.0f},   // no latency: where it stands
        {false, 300, 0.1f, 19.0f},  // a shooter on the server itself
        {true, 0, 0.55f, 4.5f},     // 16.5 steps: 14 whole steps plus the half
    };
    // The expected place is 19 minus the steps in ping plus latency. A ping of 300 counts as 0.2
    // s, and with 0.1 s of latency that makes 0.3 s or 9 steps, giving 10. In the last row the
    // whole steps stop at 14 but the half still counts: 19 - 14 - 0.5 = 4.5.
    for (const auto& c : cases) {
        host.ping = c.ping;
        // A static setting, so it applies to all soldiers and outlives the test. It is set back to
        // 0.1 at the end for this reason.
        QVSoldierTemplate::setLatency(c.latency);
        Shooter shooter(c.remote);
        const Pos3 seen = soldier->getLatencyPosition(&shooter);
        EXPECT_NEAR(seen.x, c.expectedX, 1e-3f) << c.ping << " " << c.latency;
    }
    host.server = false;
    Shooter remote(true);
    EXPECT_EQ(soldier->getLatencyPosition(&remote).x, 19.0f);  // clients judge no hits
    QVSoldierTemplate::setLatency(0.1f);
}

// ---- Upright ----------------------------------------------------------------------------------------

TEST_F(SoldierStep, ALivingSoldierStandsUpAndALyingOneFollowsTheGround) {
    // Runs one step from a chosen tilt, pose and contact and returns the up row that results. The
    // contact has to come before the update, because the update reads what the soldier is lying
    // on.
    const auto upAfterStep = [&](const Vec3& up, const char* lower, bool onTerrain, const Vec3& contact) {
        soldier->setAnimationState(0, state(lower));
        Mat4 m = Mat4::getIdentity();
        // Only the up row is tilted. The other two rows stay those of the identity, so the matrix
        // handed in is not a pure rotation.
        m.m[4] = up.x, m.m[5] = up.y, m.m[6] = up.z;
        m.m[12] = 0, m.m[13] = 10, m.m[14] = 0;
        soldier->setAbsoluteTransformation(m);
        // A null object means the terrain was hit. The soldier itself stands in for any object
        // that is not terrain.
        soldier->handleCollision(onTerrain ? nullptr : soldier, Vec3(0, 0, 0), contact, Vec3(0, 0, 0), 0, 0);
        soldier->handleUpdate(kStep, 0);
        const Mat4& t = soldier->getAbsoluteTransformation();
        return Vec3(t.m[4], t.m[5], t.m[6]);
    };
    // Tilted by 45 degrees: halfway up, then made a unit vector again.
    Vec3 u = upAfterStep(Vec3(0.70710677f, 0.70710677f, 0), "Lb_Stand", true, Vec3(0, 1, 0));
    // Halfway between (0.7071, 0.7071) and (0, 1) is (0.3536, 0.8536). Its length is 0.9239, and
    // dividing by that gives (0.3827, 0.9239), a tilt of 22.5 degrees.
    EXPECT_NEAR(u.x, 0.3826834f, 1e-4f);
    EXPECT_NEAR(u.y, 0.9238795f, 1e-4f);
    // Nearly on its side: straight up at once.
    u = upAfterStep(Vec3(1, 0.05f, 0), "Lb_Stand", true, Vec3(0, 1, 0));
    // Halfway would have left a clear lean, so a value of 1 shows that the blending was skipped.
    EXPECT_NEAR(u.y, 1.0f, 1e-6f);
    // Lying on the terrain: a tenth of the way to the terrain's normal.
    lake.normal = Vec3(0.6f, 0.8f, 0);
    u = upAfterStep(Vec3(0, 1, 0), "Lb_Lie", true, Vec3(0, 1, 0));
    // A tenth of the way from (0, 1) to (0.6, 0.8) is (0.06, 0.98). Comparing the ratio makes the
    // check independent of the length the row is scaled to.
    EXPECT_NEAR(u.x / u.y, 0.06f / 0.98f, 1e-4f);
    // Lying on an object: a steep contact is ignored, a flat one followed.
    u = upAfterStep(Vec3(0.6f, 0.8f, 0), "Lb_Lie", false, Vec3(1, 0.29f, 0));
    // The body starts tilted and ends straight up, so ignoring the contact means standing the body
    // upright rather than leaving it as it was. The terrain's normal is still slanted here, which
    // shows that it has no say while the soldier lies on an object.
    EXPECT_NEAR(u.y, 1.0f, 1e-6f);
    u = upAfterStep(Vec3(0, 1, 0), "Lb_Lie", false, Vec3(0.6f, 0.8f, 0));
    EXPECT_NEAR(u.x / u.y, 0.06f / 0.98f, 1e-4f);
}

// ---- Aim --------------------------------------------------------------------------------------------

// After every step the first camera looks where the soldier aims: its forward row points up by 2.5
// times the up-down angle and turns by 3 times the left-right one (degrees), whether one angle
// changed alone, neither did, or both came back to an earlier aim.
TEST_F(SoldierStep, TheFirstCameraLooksAlongTheAimOfEveryStep) {
    w.world.createTemplate<CameraTemplate>("Camera", "eye");
    soldierTemplate->addTemplate("eye");
    // Spawned anew because the fixture's soldier was made before the template had a camera.
    soldier = spawn(Pos3(0, 10, 0));
    ASSERT_FALSE(soldier->getCameras().empty());
    auto* eye = static_cast<IObject*>(soldier->getCameras().front()->queryInterface(IID_IObject));
    ASSERT_NE(eye, nullptr);
    const struct {
        float upDown, leftRight;
    } aims[] = {{0, 0}, {4, 0}, {4, 0}, {4, -10}, {0, -10}, {0, 0}, {4, -10}, {-6, 7}};
    for (const auto& a : aims) {
        soldier->setPointUpDownAngle(a.upDown);
        soldier->setTurnLeftRightAngle(a.leftRight);
        soldier->handleUpdate(kStep, 0);
        // The angles are turned into radians with the factors of 2.5 and 3. An up-down angle of 4
        // is 10 degrees, so element 9 is sin(10) or about 0.174. A left-right angle of -10 gives a
        // turn of +30 degrees.
        const float p = -2.5f * a.upDown * 0.017453292f, y = -3.0f * a.leftRight * 0.017453292f;
        const Mat4& view = eye->getRelativeTransformation();
        EXPECT_NEAR(view.m[8], std::cos(p) * std::sin(y), 1e-6f) << a.upDown << " " << a.leftRight;
        EXPECT_NEAR(view.m[9], -std::sin(p), 1e-6f) << a.upDown << " " << a.leftRight;
        EXPECT_NEAR(view.m[10], std::cos(p) * std::cos(y), 1e-6f) << a.upDown << " " << a.leftRight;
    }
}

// ---- Damage -----------------------------------------------------------------------------------------

TEST_F(SoldierStep, DeathStatesFollowThePoseTheSeatAndTheSideTheShotCameFrom) {
    const struct {
        const char* lower;
        bool seated;
        bool fromBehind;
        const char* expectedLower;
        const char* expectedUpper;
    } cases[] = {
        {"Lb_Crouch", false, true, "Lb_DieBackCrouch", "Ub_DieBackCrouch"},
        {"Lb_Crouch", false, false, "Lb_DieChestCrouch", "Ub_DieChestCrouch"},
        {"Lb_Lie", false, true, "Lb_DieLie", "Ub_DieLie"},
        {"Lb_Crouch", true, true, "Lb_Crouch", "Ub_DieInVehicle"},  // seated: the upper body only
        {"Lb_StartSwim", false, false, "Lb_DieSwim", "Ub_DieSwim"},
    };
    for (const auto& c : cases) {
        soldier = spawn(Pos3(0, 10, 0));
        // Being seated means having a parent object. A plain hit part is enough for that, and no
        // vehicle is needed.
        if (c.seated) w.make(objectTemplateManager->getTemplate("hitPart"))->addChild(soldier);
        // The pose comes first, then the shot, then the damage: handleDamage picks the death state
        // from the pose and from the direction the last shot left in the mesh.
        soldier->setAnimationState(0, state(c.lower));
        // The soldier faces +z: a shot moving along +z comes from behind.
        shootSpine(Vec3(0, 0, c.fromBehind ? 2.0f : -2.0f));
        soldier->handleDamage(150.0f);
        EXPECT_TRUE(soldier->getIsDead()) << c.lower;
        EXPECT_EQ(lowerName(soldier), c.expectedLower) << c.lower << c.seated;
        EXPECT_EQ(upperName(soldier), c.expectedUpper) << c.lower << c.seated;
    }
    // A dead soldier takes no more.
    soldier->setAnimationState(1, state("Ub_StandAim"));
    soldier->handleDamage(10.0f);
    EXPECT_EQ(upperName(soldier), "Ub_StandAim");
}

TEST_F(SoldierStep, AHitOnlyShakesTheUpperBodyAndHealingAtFullHealthDoesNothing) {
    // A negative amount heals. At 100 of 100 it changes neither the hit points nor the animation.
    soldier->handleDamage(-20.0f);
    EXPECT_EQ(armor()->getHitPoints(), 100.0f);
    EXPECT_EQ(upperName(soldier), "Ub_StandAim");
    EXPECT_EQ(lowerName(soldier), "Lb_Stand");

    soldier->setAnimationState(0, state("Lb_Crouch"));
    shootSpine(Vec3(0, 0, 2));
    soldier->handleDamage(30.0f);
    EXPECT_FALSE(soldier->getIsDead());
    EXPECT_EQ(armor()->getHitPoints(), 70.0f);
    // The name joins the two inputs: the shot came from behind and the soldier was crouching. The
    // lower body keeps its pose, so a hit doesn't interrupt the legs.
    EXPECT_EQ(upperName(soldier), "Ub_HitBackCrouch");
    EXPECT_EQ(lowerName(soldier), "Lb_Crouch");
    // Thrown by an explosion, the body does not react.
    soldier->setAnimationState(0, state("Lb_ExplosionForward"));
    // Clears the reaction left by the hit before, otherwise a missing new reaction could not be
    // told from the old one.
    soldier->setAnimationState(1, state("Ub_StandAim"));
    soldier->handleDamage(10.0f);
    EXPECT_EQ(upperName(soldier), "Ub_StandAim");
}

TEST_F(SoldierStep, ADeadBodyThrownFasterThanEightTurnsAlongItsFlightOnce) {
    const struct {
        Vec3 velocity;
        const char* expected;
    } cases[] = {
        {Vec3(0, 0, 9), "Lb_ExplosionForward"},
        {Vec3(0, 0, -9), "Lb_ExplosionBackward"},
        {Vec3(0, 0, 7), "Lb_DieChestStand"},
    };
    for (const auto& c : cases) {
        soldier = spawn(Pos3(0, 10, 0));
        soldier->handleDamage(150.0f);
        // Sets one known death state whatever handleDamage has picked, so the row at speed 7 can
        // check that it stays.
        soldier->setAnimationState(0, state("Lb_DieChestStand"));
        soldier->getPhysicsNode()->setPositionalSpeed(c.velocity);
        soldier->handleUpdate(kStep, 0);
        EXPECT_EQ(lowerName(soldier), c.expected);
        // Its back or its face goes first: forward is the flight, or against it.
        const Mat4& m = soldier->getAbsoluteTransformation();
        // Compared as a std::string because two char pointers would compare addresses, not text.
        if (std::string(c.expected) != "Lb_DieChestStand") {
            // Element 10 is the z part of the forward row. Flying along +z the body faces its
            // flight, and flying along -z it faces against it, so both thrown rows end up facing
            // +z.
            EXPECT_NEAR(m.m[10], 1.0f, 1e-5f);
        }
        const int frame = soldier->getLowerBody().getCurrentState();
        // The speed is still above 8, so a second step would turn the body again if the throw were
        // not taken once only.
        soldier->handleUpdate(kStep, 0);
        EXPECT_EQ(soldier->getLowerBody().getCurrentState(), frame);
    }
}

// ---- Seats ------------------------------------------------------------------------------------------

TEST_F(SoldierStep, ASeatSetsItsStatesAndTheHalfBodySeatStopsTheLegs) {
    // Empty names fall back to the states chosen by the flags, where 0x10 makes the legs stand
    // while the upper body still sits. Given names replace both. Flag 0x1 is the one that stops
    // the legs.
    const struct {
        int flags;
        const char* lower;
        const char* upper;
        const char* expectedLower;
        const char* expectedUpper;
        bool legsStill;
    } cases[] = {
        {0, "", "", "Lb_SitInVehicle", "Ub_SitInVehicle", false},
        {0x10, "", "", "Lb_StandInVehicle", "Ub_SitInVehicle", false},
        {0x1, "Lb_SeatedByName", "Ub_SeatedByName", "Lb_SeatedByName", "Ub_SeatedByName", true},
    };
    for (const auto& c : cases) {
        soldier = spawn(Pos3(0, 10, 0));
        // Set beforehand so that the test can see the seat clear it.
        soldier->setIsParachuting(true);
        soldier->setUseSeat(c.flags, c.lower, c.upper);
        EXPECT_EQ(lowerName(soldier), c.expectedLower);
        EXPECT_EQ(upperName(soldier), c.expectedUpper);
        EXPECT_FALSE(soldier->getIsParachuting());
        // A disabled bone tree is reported by its index, so zero or more means the legs are held
        // and a negative value means nothing is disabled.
        EXPECT_EQ(soldier->getSkeleton()->getDisabledBoneTree() >= 0, c.legsStill) << c.flags;
    }
}

// ---- Contacts ---------------------------------------------------------------------------------------

TEST_F(SoldierStep, AKillingSurfaceKillsOnTheServerAndOnlyAnswersOnAClient) {
    EXPECT_TRUE(soldier->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 40, 99));
    // The host only records the damage, so the soldier is still alive for the second contact. That
    // one has to differ because of the client flag and not because of a dead body.
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_EQ(host.damages[0].target, soldier);
    EXPECT_EQ(host.damages[0].amount, 1.0e10f);
    host.server = false;
    EXPECT_TRUE(soldier->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 40, 99));
    // Still the one entry from the server's contact. The return value is the same on both sides;
    // only the damage is left to the server.
    EXPECT_EQ(host.damages.size(), 1u);
}

TEST_F(SoldierStep, AnObstacleSlowsEveryTimeAndHurtsOncePerCollisionList) {
    auto* wireTemplate = w.world.createTemplate<ObstacleTemplate>("Obstacle", "wire");
    IObject* wire = w.make(wireTemplate);
    // Both contacts arrive without an update between them and so belong to the same collision
    // list. Slowing is cleared each time to show that it is applied again, while the damage list
    // ends with a single entry.
    for (int contact = 0; contact < 2; ++contact) {
        soldier->setSlowed(false);
        EXPECT_FALSE(soldier->handleCollision(wire, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 40, 0));
        EXPECT_TRUE(soldier->getSlowed());
    }
    ASSERT_EQ(host.damages.size(), 1u);
    EXPECT_EQ(host.damages[0].amount, 5.0f);  // no damage command: the default
    // The obstacle's own side: a soldier is the soldier's business, anything else a message.
    EXPECT_TRUE(wire->handleCollision(soldier, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 0, 40));
    auto* jeepTemplate = w.world.createTemplate<PlayerControlObjectTemplate>("PlayerControlObject", "jeep");
    // Seen from the obstacle, only the soldier gives true. A vehicle and a null object, which is
    // the terrain, both give false.
    EXPECT_FALSE(wire->handleCollision(w.make(jeepTemplate), Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 0, 0));
    EXPECT_FALSE(wire->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 0, 0));
}

TEST_F(SoldierStep, TheGroundBitNeedsAContactNormalAboveATenth) {
    // The two values sit on either side of the limit, and 0.1 itself is not enough. The normal is
    // (0, y, 1), so this is a nearly vertical wall.
    for (const float y : {0.1f, 0.1001f}) {
        soldier = spawn(Pos3(0, 10, 0));
        soldier->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, y, 1), Vec3(0, 0, 0), 40, 0);
        EXPECT_EQ((soldier->getStateBits() & 0x40) != 0, y > 0.1f) << y;
        // Holds for both rows: touching the terrain is noted even when the surface is too steep to
        // set the ground bit.
        EXPECT_TRUE(soldier->getOnTerrain());
    }
}

TEST_F(SoldierStep, AnExplosionFallEndsInALandingByWhoAndHowItHits) {
    Shooter bot(false, true);
    // Upward normals are landings and level ones are walls. A living bot gets a landing that it
    // survives, a living human goes straight back to standing, and a dead body lands or bounces. A
    // wall makes it bounce only when its normal points against the flight: falling forward along
    // +z, a normal of -z bounces and +z changes nothing.
    const struct {
        IPlayer* player;
        bool dead;
        const char* fall;
        Vec3 normal;
        const char* expectedLower;
        const char* expectedUpper;
    } cases[] = {
        {&bot, false, "Lb_ExplosionForward", Vec3(0, 1, 0), "Lb_ExplosionLandFrontSurvive",
         "Ub_ExplosionLandFrontSurvive"},
        {&bot, false, "Lb_ExplosionBackward", Vec3(0, 1, 0), "Lb_ExplosionLandBackSurvive",
         "Ub_ExplosionLandBackSurvive"},
        {&human, false, "Lb_ExplosionForward", Vec3(0, 1, 0), "Lb_Stand", "Ub_StandAim"},
        {&human, true, "Lb_ExplosionForward", Vec3(0, 1, 0), "Lb_ExplosionLandFront", "Ub_ExplosionLandFront"},
        {&human, true, "Lb_ExplosionBackward", Vec3(0, 0, 1), "Lb_ExplosionBounceBack", "Ub_ExplosionBounceBack"},
        {&human, true, "Lb_ExplosionForward", Vec3(0, 0, -1), "Lb_ExplosionBounceFront", "Ub_ExplosionBounceFront"},
        {&human, true, "Lb_ExplosionForward", Vec3(0, 0, 1), "Lb_ExplosionForward", "Ub_DieChestStand"},
    };
    for (const auto& c : cases) {
        soldier = spawn(Pos3(0, 10, 0), c.player);
        // Marked dead directly rather than through damage, so no hit or death reaction is
        // involved. The states set next are the ones the contact finds.
        if (c.dead) soldier->setIsDead(true);
        soldier->setAnimationState(0, state(c.fall));
        // No landing uses this state, so finding it afterwards means the upper body was left
        // alone.
        soldier->setAnimationState(1, state("Ub_DieChestStand"));
        soldier->handleCollision(nullptr, Vec3(0, 0, 0), c.normal, Vec3(0, 0, 0), 40, 0);
        EXPECT_EQ(lowerName(soldier), c.expectedLower) << c.fall << c.dead;
        EXPECT_EQ(upperName(soldier), c.expectedUpper) << c.fall << c.dead;
    }
}

TEST_F(SoldierStep, HitsOfTheOwnTeamSoundAtMostOnceInThreeSeconds) {
    const double before = soldier->getLastProjectileHitTime();
    WorldPref::mWorldTime = 100.0;
    soldier->projectileHit(2);  // another team
    EXPECT_EQ(soldier->getLastProjectileHitTime(), before);
    soldier->projectileHit(1);
    EXPECT_EQ(soldier->getLastProjectileHitTime(), 100.0);
    WorldPref::mWorldTime = 102.9;
    soldier->projectileHit(1);
    EXPECT_EQ(soldier->getLastProjectileHitTime(), 100.0);
    // Exactly three seconds after the accepted hit is enough. The refused hit at 102.9 didn't
    // restart the wait, or this one would come only 0.1 seconds later.
    WorldPref::mWorldTime = 103.0;
    soldier->projectileHit(1);
    EXPECT_EQ(soldier->getLastProjectileHitTime(), 103.0);
    // World time is static, so it is reset for the tests that follow.
    WorldPref::mWorldTime = 0.0;
}

// ---- Ladders ----------------------------------------------------------------------------------------

TEST_F(SoldierStep, TheServerLetsASoldierTakeALadderOnlyHeadOnOutOfDeepWater) {
    // The ladder's foot is at y = 1. Each refused row spoils one condition of the first: no
    // throttle, throttle backwards, a direction whose cosine to the ladder's axis is 0.8 and not
    // above it, or water 0.48 deep at the feet. In the last row the soldier comes from 4 and is
    // set down at 2.
    const struct {
        float throttle;
        Vec3 direction;
        float soldierY;
        float water;
        bool taken;
        float placedY;
    } cases[] = {
        {1.0f, Vec3(0, 0, 1), 0.0f, -100.0f, true, 0.0f},  // from below along the ladder's forward axis
        {0.0f, Vec3(0, 0, 1), 0.0f, -100.0f, false, 0.0f},       {-1.0f, Vec3(0, 0, 1), 0.0f, -100.0f, false, 0.0f},
        {1.0f, Vec3(0.6f, 0, 0.8f), 0.0f, -100.0f, false, 0.0f},  // a cosine of exactly 0.8
        {1.0f, Vec3(0, 0, 1), 0.0f, 0.48f, false, 0.0f},          // 0.48 of water
        {1.0f, Vec3(0, 0, -1), 4.0f, -100.0f, true, 2.0f},        // from above: 2.0 lower
    };
    for (const auto& c : cases) {
        lake.water = c.water;
        soldier = spawn(Pos3(1.5f, c.soldierY, -1.0f));
        IObject* l = ladder(Pos3(0, 1, 0));
        // The contact only remembers the ladder and its material. Whether it is taken is decided
        // by the next handleClimbAction, which forgets the ladder again if it refuses.
        soldier->handleCollision(l, Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 0, 0), 40, 193);
        EXPECT_EQ(soldier->getLadder(), l);
        io::PlayerInput in = input(c.throttle, 0.0f);
        Vec3 direction = c.direction;
        soldier->handleClimbAction(in, direction);
        EXPECT_EQ(soldier->getLadder() != nullptr, c.taken) << c.throttle << " " << c.direction.x << " " << c.water;
        // Cleared whether the ladder was taken or not, so one contact gives a single chance to
        // take it.
        EXPECT_EQ(soldier->getLadderMaterial(), 0);
        if (!c.taken) continue;
        EXPECT_EQ(lowerName(soldier), "Lb_ClimbLadder1");
        const Pos3& at = soldier->getAbsolutePosition();
        // The soldier comes from x = 1.5, outside the ladder's edge at 1.0, and is pulled in to
        // 1.0 - 0.4 = 0.6. The ladder stands at x = 0, so the climbing position across it has the
        // same value.
        EXPECT_NEAR(at.x, 0.6f, 1e-5f);  // 0.4 inside the nearer edge
        EXPECT_NEAR(at.y, c.placedY, 1e-5f);
        EXPECT_NEAR(at.z, -0.48f, 1e-5f);
        EXPECT_EQ(soldier->getClimbingPosition(), 0.6f);
        EXPECT_EQ(direction.y, 1.0f);  // the movement goes up the ladder
    }
    // A client never takes one by itself.
    host.server = false;
    lake.water = -100.0f;
    soldier = spawn(Pos3(0, 0, -1.0f));
    soldier->handleCollision(ladder(Pos3(0, 1, 0)), Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 0, 0), 40, 192);
    io::PlayerInput in = input(1.0f, 0.0f);
    Vec3 direction(0, 0, 1);
    soldier->handleClimbAction(in, direction);
    EXPECT_EQ(soldier->getLadder(), nullptr);
}

TEST_F(SoldierStep, OnALadderTheAimPicksTheWayAndJumpTopAndBottomLetGo) {
    IObject* l = ladder(Pos3(0, 0, 0));
    // Puts a fresh soldier on the ladder by a contact and one forward input. When it returns, the
    // next handleClimbAction steers a climb instead of starting one.
    const auto climbing = [&](float y) {
        soldier = spawn(Pos3(0, y, -1.0f));
        soldier->handleCollision(l, Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 0, 0), 40, 192);
        io::PlayerInput in = input(1.0f, 0.0f);
        Vec3 direction(0, 0, 1);
        soldier->handleClimbAction(in, direction);
        EXPECT_NE(soldier->getLadder(), nullptr);
    };
    // Looking up while pressing back climbs up; looking down while pressing forward climbs down;
    // with the aim level the throttle keeps its sign.
    const struct {
        float pitch, throttle, expected;
    } ways[] = {{10.0f, -0.5f, 1.0f}, {-10.0f, 0.5f, -1.0f}, {0.0f, 0.5f, 0.5f}};
    for (const auto& c : ways) {
        climbing(-0.5f);  // below the ladder's foot: it is taken from below
        // The middle of a ladder that spans 0 to 5, far enough from both ends that neither of them
        // makes the soldier let go.
        soldier->setAbsolutePosition(Pos3(0, 2.5f, -0.48f));
        soldier->setPointUpDownAngle(c.pitch);
        io::PlayerInput in = input(c.throttle, 0.0f);
        Vec3 direction(0, 0, 1);
        soldier->handleClimbAction(in, direction);
        // With a clear aim both the sign and the size are replaced: -0.5 while looking up becomes
        // a full 1. Only the level aim lets 0.5 through as it came.
        EXPECT_EQ(in.value(io::PIThrottle), c.expected) << c.pitch;
        EXPECT_NE(soldier->getLadder(), nullptr);
    }
    // Jump: let go, and no jump this step.
    io::PlayerInput jump = input(0.5f, 1.0f);
    Vec3 direction(0, 0, 1);
    // Uses the soldier that the last row above left on the ladder.
    soldier->handleClimbAction(jump, direction);
    EXPECT_EQ(soldier->getLadder(), nullptr);
    EXPECT_EQ(jump.value(io::PIAction), 0.0f);
    // Letting go leaves the movement as it was, whereas a climb would have turned it upwards.
    EXPECT_EQ(direction.z, 1.0f);
    EXPECT_EQ(soldier->getLadderRegrabTimer(), 1.0f);
    EXPECT_EQ(lowerName(soldier), "Lb_Stand");
    // While the re-grab second runs the soldier is its own contact object.
    soldier->handleCollision(nullptr, Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 0), 40, 0);
    EXPECT_EQ(soldier->getContactObject(), soldier);

    // Past the top: set 2.0 higher and one unit beyond the ladder's plane.
    climbing(-0.5f);
    // Climbing on from 4.5 already counts as the top of the 5 high ladder. The soldier ends at 4.5
    // + 2.0 = 6.5 and at z = -0.48 + 1 = 0.52, on the far side.
    soldier->setAbsolutePosition(Pos3(0, 4.5f, -0.48f));
    io::PlayerInput up = input(1.0f, 0.0f);
    soldier->handleClimbAction(up, direction);
    EXPECT_EQ(soldier->getLadder(), nullptr);
    EXPECT_NEAR(soldier->getAbsolutePosition().y, 6.5f, 1e-5f);
    EXPECT_NEAR(soldier->getAbsolutePosition().z, 0.52f, 1e-5f);

    // At the bottom: let go where it is, pushed down.
    climbing(-0.5f);
    soldier->setAbsolutePosition(Pos3(0, 1.0f, -0.48f));
    // Zeroed first, so that the negative value found below can only come from letting go.
    soldier->getPhysicsNode()->setPositionalAcceleration(Vec3(0, 0, 0));
    io::PlayerInput down = input(-1.0f, 0.0f);
    soldier->handleClimbAction(down, direction);
    EXPECT_EQ(soldier->getLadder(), nullptr);
    EXPECT_NEAR(soldier->getAbsolutePosition().y, 1.0f, 1e-5f);
    EXPECT_LT(soldier->getPhysicsNode()->getPositionalAcceleration().y, 0.0f);
}

// ---- Swimming ---------------------------------------------------------------------------------------

TEST_F(SoldierStep, ASoldierSwimsInDeepWaterUnderTheSurfaceAndHisBodyFloats) {
    lake.water = 10.5f;  // 0.5 deep at the soldier's feet
    soldier->handleUpdate(kStep, 0);
    EXPECT_EQ(lowerName(soldier), "Lb_StartSwim");
    // The first update only starts the swimming; this one brings the soldier up. He is held 0.4
    // under the surface: 10.5 - 0.4 = 10.1.
    soldier->handleUpdate(kStep, 0);
    EXPECT_NEAR(soldier->getAbsolutePosition().y, 10.1f, 1e-5f);
    io::PlayerInput in = input(0.0f, 1.0f);
    Vec3 direction(0, 0, 1);
    soldier->handleSwimAction(in, direction);
    EXPECT_EQ(in.value(io::PIAction), 0.0f);  // no jumping while swimming
    lake.water = 10.4f;                       // 0.3 deep now
    // He now floats at 10.1, so water at 10.4 is 0.3 deep for him, too shallow to go on swimming.
    soldier->handleUpdate(kStep, 0);
    EXPECT_EQ(lowerName(soldier), "Lb_EndSwim");

    // Shallow water keeps him on foot; with no terrain loaded he never swims.
    const struct {
        // The soldier stands at 10, so the depths are 0.42 and 0.44 and the limit lies between
        // them. The last row has 10 of water but a terrain size of -1, which means that none is
        // loaded.
        float water;
        float size;
        const char* expected;
    } cases[] = {{10.42f, 512.0f, "Lb_Stand"}, {10.44f, 512.0f, "Lb_StartSwim"}, {20.0f, -1.0f, "Lb_Stand"}};
    for (const auto& c : cases) {
        lake.water = c.water;
        lake.size = c.size;
        QVSoldier* s = spawn(Pos3(0, 10, 0));
        s->handleUpdate(kStep, 0);
        EXPECT_EQ(lowerName(s), c.expected) << c.water;
    }
    // The last row left the size at -1, which would keep the body from floating.
    lake.size = 512.0f;
    lake.water = 12.0f;
    QVSoldier* body = spawn(Pos3(0, 10, 0));
    body->handleDamage(150.0f);
    body->handleUpdate(kStep, 0);
    // The dead body rests at the same 0.4 under the surface, 12 - 0.4 = 11.6, and reaches it
    // within one update.
    EXPECT_NEAR(body->getAbsolutePosition().y, 11.6f, 1e-5f);
}

}  // namespace

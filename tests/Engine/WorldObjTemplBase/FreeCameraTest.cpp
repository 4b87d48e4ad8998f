// Free cameras: the faces a player occupies (entry point, player-control object, camera) with
// their answers, free flight with its speed factors, turns and levelling, the hold above the
// ground on the game server only, and the camera-mode toggle; then the death camera: the rise,
// the pan toward the trace object, the pause, following teammates in list order with wrap and
// backwards, the follow eye in front of obstacles and above water, and the bad places of death.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerRecord.h"
#include "CameraTestWorld.h"
#include "SimpleWorld.h"

using namespace simple_world;
using camera_test::expectRow;
using camera_test::FlatTerrain;

namespace {

// A player record whose vehicle, default camera, team and life the test sets.
class Mate : public player_manager_test::Record {
public:
    Mate(int id, int team, bool alive = true) {
        setId(id);
        setName("mate" + std::to_string(id));
        set(team);
        setIsAlive(alive);
    }
    // The record's own fields.
    IObject*& vehicle = m_vehicle;
    IObject*& camera = m_defaultCamera;
};

// A vehicle of a given size.
class RoundTank : public Vehicle {
public:
    explicit RoundTank(const SimpleObjectTemplate* t) : Vehicle(t) {}
    float getBoundingRadius() const override { return radius; }
    float radius = 0.0f;
};

// A soldier template's class.
class SoldierTemplate : public SimpleObjectTemplate {
public:
    uint32_t getClassID() const override { return CID_QVSoldierTemplate; }
};

// An object manager whose line test knows one wall across z = the wall's z, and records which of
// the wall and the other objects the filter accepts.
class WallManager : public ObjectManager {
public:
    explicit WallManager(IObject* wall) : mWall(wall) {}
    bool intersectLine(IObject*& hit, Vec3& position, Vec3& normal, int&, const Pos3& start, const Vec3& ray,
                       ObjectPredicator* filter) override {
        hit = nullptr;
        accepted.push_back(filter->predicate(mWall));
        for (IObject* o : others) accepted.push_back(filter->predicate(o));
        const float wallZ = mWall->getAbsolutePosition().z;
        if (!accepted.front() || ray.z == 0.0f) return false;
        const float u = (wallZ - start.z) / ray.z;
        if (u < 0.0f || u > 1.0f) return false;
        hit = mWall;
        position = Vec3(start) + scaled(ray, u);
        normal = Vec3(0, 0, 1);
        return true;
    }
    std::vector<IObject*> others;
    std::vector<bool> accepted;

private:
    IObject* mWall;
};

class FreeCameras : public ::testing::Test {
protected:
    FreeCameras() {
        freeTemplate = world.createTemplate<FreeCameraTemplate>("FreeCamera", "freeCam");
        playerManager = &players;
        geom::terrainBase = &ground;
        ground.height = -50.0f;
        FreeCamera::setEnableFreeCamera(false);
    }
    ~FreeCameras() override {
        FreeCamera::setEnableFreeCamera(false);
        FreeCamera::setBeforeSpawnPositionSource(nullptr);
        geom::terrainBase = nullptr;
        playerManager = nullptr;
        players.release();
    }
    FreeCamera* makeCamera() {
        auto* camera = world.createObject<FreeCamera>(freeTemplate);
        camera->init();
        return camera;
    }
    // A body or vehicle at the place.
    SimpleObject* body(const Pos3& place) {
        SimpleObject* o = world.createObject(world.createTemplate("SimpleObject", "body" + std::to_string(++mBodies)));
        o->setAbsolutePosition(place);
        return o;
    }
    static io::PlayerInput held(std::initializer_list<std::pair<int, float>> values) {
        io::PlayerInput input;
        for (const auto& [control, value] : values) input.set(control, value);
        return input;
    }
    // Runs the death camera to the time (the timer set directly, as the update would count it).
    void at(FreeCamera* camera, float t) {
        camera->setDeathTimer(t);
        camera->updateDeathCamera();
    }

    SoldierTemplate soldierTemplate;  // outlives the world's objects
    SimpleWorld world;
    PlayerManager& players = *new PlayerManager();
    FlatTerrain ground;
    FreeCameraTemplate* freeTemplate = nullptr;
    int mBodies = 0;
};

TEST_F(FreeCameras, FacesAnswerAsTheirOwnSeat) {
    FreeCamera* camera = makeCamera();
    auto* control = static_cast<IPlayerControlObject*>(camera->queryInterface(IID_IPlayerControlObject));
    auto* entry = static_cast<IEntryPointObject*>(camera->queryInterface(IID_IEntryPointObject));
    auto* view = static_cast<ICameraObject*>(camera->queryInterface(IID_ICameraObject));
    ASSERT_TRUE(control && entry && view);
    EXPECT_EQ(camera->getFlags() & (OFIsInGrid | OFIsDynamic | OFHasUpdate), OFIsInGrid | OFIsDynamic | OFHasUpdate);
    EXPECT_EQ(control->getCameras(), (std::list<ICameraObject*>{view}));
    EXPECT_EQ(control->getPcos().at(0), control);
    EXPECT_EQ(control->getActiveCamera(), view);
    EXPECT_TRUE(control->isOccupied());
    EXPECT_EQ(control->getOccupingObject(), nullptr);
    control->addWeapon(camera);
    EXPECT_EQ(control->getNWeapons(), 0);
    EXPECT_EQ(control->getWeapon(5), nullptr);
    EXPECT_EQ(control->getObjectSpawnerId(), -1);
    control->getNameTagOffset() = Vec3(2, 3, 4);
    EXPECT_EQ(control->getRidingWithDistMod(), 2.0f);

    EXPECT_EQ(view->getViewMode(), 3);
    EXPECT_FALSE(view->setViewMode(12, nullptr, false));
    EXPECT_EQ(view->getViewMode(), 0);
    EXPECT_TRUE(view->setViewMode(0, nullptr, false));
    EXPECT_EQ(view->getExternCameraTrans(), nullptr);
    camera->setAbsolutePosition(Pos3(1, 2, 3));
    Mat4 out;
    EXPECT_TRUE(view->getTransformation(0.1f, out));
    expectRow(out, 3, 1, 2, 3);

    Mate ann(1, 1);
    int inputId = 9;
    EXPECT_TRUE(entry->enter(&ann, inputId));
    EXPECT_EQ(inputId, camera->getInputId());
    EXPECT_FALSE(entry->enter(&ann, inputId));
    EXPECT_EQ(entry->getPlayer(), &ann);
    EXPECT_TRUE(entry->exit(nullptr));
    EXPECT_FALSE(entry->exit(&ann));
    control->enter(nullptr);
    EXPECT_EQ(control->getOccupingPlayer(), nullptr);
    control->exit();
    EXPECT_EQ(control->exitPlayer(), nullptr);
}

TEST_F(FreeCameras, PlayerTakesTheCameraAsItsVehicleAndLeavesIt) {
    FreeCamera* camera = makeCamera();
    auto* control = static_cast<IPlayerControlObject*>(camera->queryInterface(IID_IPlayerControlObject));
    camera->setInputId(0);
    world::Player player;
    control->enter(&player);
    EXPECT_EQ(control->getOccupingPlayer(), &player);
    EXPECT_EQ(player.getVehicle(), camera);
    EXPECT_EQ(player.getCamera(), static_cast<ICameraObject*>(camera));
    control->exit();  // its answer is the player's setVehicle(null, -1)
    EXPECT_EQ(control->getOccupingPlayer(), nullptr);
    EXPECT_EQ(camera->getViewMode(), 0);
    control->enter(&player);
    EXPECT_EQ(player.getVehicle(), camera);
    EXPECT_EQ(control->exitPlayer(), nullptr);
    EXPECT_EQ(control->getOccupingPlayer(), nullptr);
}

TEST_F(FreeCameras, FreeFlightMovesWithItsSpeedFactorsAndStaysLevel) {
    FreeCamera::setEnableFreeCamera(true);
    FreeCamera* camera = makeCamera();
    Mat4 start = Mat4::getIdentity();
    setRow(start, 0, Vec3(0, 0, -1));
    setRow(start, 2, Vec3(1, 0, 0));
    setRow(start, 3, Vec3(5, 5, 5));
    camera->setAbsoluteTransformation(start);
    // Tiny axes change nothing, even running.
    camera->handlePlayerInput(nullptr, held({{io::PIYaw, 0.005f}, {io::PIRun, 1}, {io::PIMouseLookX, -0.005f}}), 0.1f);
    EXPECT_EQ(camera->getAbsoluteTransformation(), start);
    // Walk and run together give speed 1: 2 units along the right row.
    camera->handlePlayerInput(nullptr, held({{io::PIYaw, 1}, {io::PIWalk, 1}, {io::PIRun, 1}}), 0.1f);
    expectRow(camera->getAbsoluteTransformation(), 3, 5, 5, 3);
    camera->handlePlayerInput(nullptr, held({{io::PIThrottle, 1}, {io::PIWalk, 1}}), 0.5f);
    expectRow(camera->getAbsoluteTransformation(), 3, 6, 5, 3);

    // A positive yaw turns the forward row toward the right row; a pitch tips it down; the right
    // row stays horizontal and the rows orthonormal.
    camera->setAbsoluteTransformation(Mat4::getIdentity());
    camera->handlePlayerInput(nullptr, held({{io::PIMouseLookX, 0.9f}}), 0.1f);
    const Mat4& m = camera->getAbsoluteTransformation();
    expectRow(m, 2, std::sin(9 * 0.017453292f), 0, std::cos(9 * 0.017453292f));
    camera->handlePlayerInput(nullptr, held({{io::PIMouseLookX, -3}, {io::PIMouseLookY, 2}}), 0.1f);
    const Mat4& n = camera->getAbsoluteTransformation();
    EXPECT_LT(n.m[9], 0.0f);
    EXPECT_EQ(n.m[1], 0.0f);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) EXPECT_NEAR(rowOf(n, a).dot(rowOf(n, b)), a == b ? 1.0f : 0.0f, 1e-5f) << a << b;
    // A free camera with a parent ignores input.
    FreeCamera* child = makeCamera();
    body(Pos3(0, 0, 0))->addChild(child);
    child->handlePlayerInput(nullptr, held({{io::PIYaw, 1}}), 1);
    expectRow(child->getAbsoluteTransformation(), 3, 0, 0, 0);
}

TEST_F(FreeCameras, UpdateRunsTheTimerAndHoldsAboveGroundOnTheServerOnly) {
    FreeCamera* camera = makeCamera();
    ground.height = 10;
    camera->setAbsolutePosition(Pos3(0, 3, 0));
    camera->setDeathCamera(true, body(Pos3(4, 20, 4)));
    world.game.server = false;
    camera->handleUpdate(0.5f, 0);
    EXPECT_EQ(camera->getDeathTimer(), 0.0f);
    EXPECT_EQ(camera->getAbsolutePosition().y, 3.0f);
    world.game.server = true;
    camera->handleUpdate(0.5f, 0);
    EXPECT_EQ(camera->getDeathTimer(), 0.5f);
    EXPECT_EQ(camera->getAbsolutePosition().y, 11.0f);
    // Without a terrain nothing is lifted.
    geom::terrainBase = nullptr;
    camera->setAbsolutePosition(Pos3(0, 3, 0));
    camera->handleUpdate(0.5f, 0);
    EXPECT_EQ(camera->getAbsolutePosition().y, 3.0f);
}

TEST_F(FreeCameras, HeldToggleFollowsTheNextTeammateOnce) {
    Mate me(0, 1, false), first(1, 1), second(2, 1);
    for (Mate* p : {&me, &first, &second}) players.addPlayer(p);
    FreeCamera* camera = makeCamera();
    int inputId = 0;
    camera->enter(&me, inputId);
    camera->setDeathCamera(true, body(Pos3(1, 1, 1)));
    const io::PlayerInput toggle = held({{io::PIToggleCameraMode, 1}});
    for (int i = 0; i < 3; ++i) camera->handlePlayerInput(&me, toggle, 0.1f);
    EXPECT_EQ(camera->getFollowPlayerId(), 1);
    EXPECT_EQ(camera->getDeathTimer(), 10.0f);
    camera->handlePlayerInput(&me, io::PlayerInput(), 0.1f);
    camera->handlePlayerInput(&me, toggle, 0.1f);
    EXPECT_EQ(camera->getFollowPlayerId(), 2);
    // A paused game takes no toggle; the round's end and its start do.
    camera->handlePlayerInput(&me, io::PlayerInput(), 0.1f);
    world.game.setGameStatus(vosk::qv::GSPaused);
    camera->handlePlayerInput(&me, toggle, 0.1f);
    EXPECT_EQ(camera->getFollowPlayerId(), 2);
    for (const int32_t status : {vosk::qv::GSEndGame, vosk::qv::GSPreGame}) {
        world.game.setGameStatus(status);
        camera->handlePlayerInput(&me, io::PlayerInput(), 0.1f);
        camera->handlePlayerInput(&me, toggle, 0.1f);
        EXPECT_EQ(camera->getFollowPlayerId(), status == vosk::qv::GSEndGame ? 1 : 2) << status;
    }
    // On a client the toggle does nothing.
    camera->handlePlayerInput(&me, io::PlayerInput(), 0.1f);
    world.game.server = false;
    camera->handlePlayerInput(&me, toggle, 0.1f);
    EXPECT_EQ(camera->getFollowPlayerId(), 2);
}

TEST_F(FreeCameras, FollowNextPlayerKeepsListOrderWrapsAndGoesBackwards) {
    Mate me(0, 1), first(1, 1), enemy(5, 2), bot(6, 1), dead(7, 1, false), second(2, 1), third(3, 1);
    bot.setIsAIPlayer(true);
    for (Mate* p : {&first, &enemy, &me, &bot, &second, &dead, &third}) players.addPlayer(p);
    FreeCamera* camera = makeCamera();
    int inputId = 0;
    camera->setFollowPlayerId(2);
    camera->followNextPlayer(false);
    EXPECT_EQ(camera->getFollowPlayerId(), 2);  // needs an occupant: unchanged
    camera->enter(&me, inputId);
    const struct {
        int from;
        bool backwards;
        int to;
    } cases[] = {{2, false, 3}, {3, false, 1}, {1, false, 2}, {-1, false, 1},
                 {2, true, 1},  {1, true, 3},  {7, false, 1}};
    for (const auto& c : cases) {
        camera->setFollowPlayerId(c.from);
        camera->followNextPlayer(c.backwards);
        EXPECT_EQ(camera->getFollowPlayerId(), c.to) << c.from << " " << c.backwards;
    }
    // Nobody left: unchanged.
    first.setIsAlive(false);
    second.setIsAIPlayer(true);
    third.set(2);
    camera->setFollowPlayerId(3);
    camera->followNextPlayer(false);
    EXPECT_EQ(camera->getFollowPlayerId(), 3);
}

TEST_F(FreeCameras, DeathSequenceRisesPansAndPauses) {
    Mate me(0, 1, false);
    players.addPlayer(&me);
    FreeCamera* camera = makeCamera();
    int inputId = 0;
    camera->enter(&me, inputId);
    SimpleObject* killer = body(Pos3(40, 10, 10));
    killer->init();
    killer->updateFlags(OFHasCollision, 0);
    camera->setDeathCamera(true, body(Pos3(10, 10, 10)));
    camera->setTraceObjectId(killer->getId());
    EXPECT_EQ(camera->getDeathTimer(), 0.0f);

    at(camera, 1.5f);
    const Mat4& m = camera->getAbsoluteTransformation();
    EXPECT_NEAR(m.m[13], 10 + 1 + 29 * std::sin(3.14f * 0.25f), 1e-4f);
    EXPECT_NEAR(m.m[13] - 10, 21.5f, 0.05f);
    expectRow(m, 2, 0, -1, 0);
    at(camera, 2.999f);
    EXPECT_NEAR(camera->getAbsolutePosition().y - 10, 30.0f, 0.01f);

    at(camera, 4);
    // Eye 30 above, looking half way to the killer.
    expectRow(camera->getAbsoluteTransformation(), 3, 10, 40, 10);
    const Vec3 look = normalisedByEngineRule(Vec3(25, 10, 10) - Vec3(10, 40, 10));
    expectRow(camera->getAbsoluteTransformation(), 2, look.x, look.y, look.z);
    const Mat4 paused = camera->getAbsoluteTransformation();
    for (float t : {5.0f, 7.0f, 10.0f}) {
        at(camera, t);
        EXPECT_EQ(camera->getAbsoluteTransformation(), paused) << t;
    }
    // No teammate at 10.5 s: still nothing changes.
    at(camera, 10.5f);
    EXPECT_EQ(camera->getAbsoluteTransformation(), paused);
    // Stopped: nothing at all.
    camera->setDeathCamera(true, nullptr);
    camera->setAbsolutePosition(Pos3(0, -500, 0));
    camera->updateDeathCamera();
    EXPECT_EQ(camera->getAbsolutePosition().y, -500.0f);
    // Free flight switched on: nothing either.
    FreeCamera::setEnableFreeCamera(true);
    at(camera, 1);
    EXPECT_EQ(camera->getAbsolutePosition().y, -500.0f);
}

TEST_F(FreeCameras, FollowViewStopsBeforeObstaclesAndKeepsAboveWater) {
    Mate me(0, 1, false), mate(1, 1);
    players.addPlayer(&me);
    players.addPlayer(&mate);
    auto* tank = new RoundTank(world.createTemplate("SimpleObject", "tank"));
    tank->setAbsolutePosition(Pos3(0, 0, 0));
    mate.vehicle = tank;
    FreeCamera* camera = makeCamera();
    int inputId = 0;
    camera->enter(&me, inputId);
    camera->setDeathCamera(true, body(Pos3(1, 1, 1)));
    camera->followNextPlayer(false);
    ASSERT_EQ(camera->getFollowPlayerId(), 1);
    tank->mRidingWithOffset = Vec3(0, 2, 0);
    // A radius-0 vehicle: the eye stays at the target point 2 above the tank.
    at(camera, 11);
    expectRow(camera->getAbsoluteTransformation(), 3, 0, 2, 0);

    // Over deep water the eye is lifted to water level + 1.
    ground.water = 30;
    at(camera, 12);
    EXPECT_EQ(camera->getAbsolutePosition().y, 31.0f);
    ground.water = -100;

    // A wall at z = -3 between the target and the eye: the eye stops 0.1 before it. The line
    // test's filter passes over the followed vehicle, soldiers and objects without collision.
    SimpleObject* wall = body(Pos3(0, 0, -3));
    wall->updateFlags(OFHasCollision, 0);
    SimpleObject* soldier = world.createObject(&soldierTemplate);
    soldier->updateFlags(OFHasCollision, 0);
    SimpleObject* ghost = body(Pos3(0, 0, -1));
    tank->updateFlags(OFHasCollision, 0);
    tank->mRidingWithOffset = Vec3(0, 0, 0);
    tank->radius = 10;
    WallManager lines(wall);
    lines.others = {tank, soldier, ghost};
    objectManager = &lines;
    for (int step = 0; step < 200; ++step) at(camera, 13);
    objectManager = world.manager;
    lines.accepted.resize(4);
    EXPECT_EQ(lines.accepted, (std::vector<bool>{true, false, false, false}));
    const Vec3 eye = rowOf(camera->getAbsoluteTransformation(), 3);
    EXPECT_GT(eye.z, -3.0f);  // 0.1 back along the line from the wall
    EXPECT_LT(eye.z, -2.9f);
    EXPECT_GT(eye.y, 0.0f);
    const Vec3 toTank = normalisedByEngineRule(Vec3(0, 0, 0) - eye);
    expectRow(camera->getAbsoluteTransformation(), 2, toTank.x, toTank.y, toTank.z);
    EXPECT_EQ(camera->getFollowOffset(), eye);
}

TEST_F(FreeCameras, BadPlacesOfDeathWarnAndFallBackToTeammateOrStartPosition) {
    Mate me(0, 2, false), mate(1, 2);
    players.addPlayer(&me);
    FreeCamera* camera = makeCamera();
    int inputId = 0;
    camera->enter(&me, inputId);
    FreeCamera::setBeforeSpawnPositionSource([](int team) { return Vec3(100.0f * team, 10, 5); });
    camera->setAbsoluteTransformation(lookAt(Vec3(1, 1, 1), Vec3(1, 0, 0), kWorldUp));
    world.takeChannel();

    camera->setDeathCamera(true, body(Pos3(0, 0, 0)));
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_WARNING: setDeathCamera pos = 0,0,0");
    EXPECT_EQ(camera->getDeathTimer(), -1.0f);
    expectRow(camera->getAbsoluteTransformation(), 3, 200, 10, 5);
    expectRow(camera->getAbsoluteTransformation(), 2, 0, 0, 1);

    SimpleObject* lost = body(Pos3(1, 1, 1));
    Mat4 nan = Mat4::getIdentity();
    nan.m[12] = std::nanf("");
    lost->setAbsoluteTransformation(nan);
    players.addPlayer(&mate);
    camera->setDeathCamera(true, lost);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_WARNING: setDeathCamera pos = nan");
    EXPECT_EQ(camera->getFollowPlayerId(), 1);
    EXPECT_EQ(camera->getDeathTimer(), 0.0f);

    // Off: only the flag changes.
    camera->setDeathCamera(false, nullptr);
    EXPECT_FALSE(camera->getDeathCamera());
    EXPECT_EQ(camera->getFollowPlayerId(), 1);
    // Without an occupant nobody is chosen and the camera stays.
    FreeCamera* lone = makeCamera();
    lone->setAbsolutePosition(Pos3(7, 7, 7));
    lone->setDeathCamera(true, body(Pos3(0, 0, 0)));
    EXPECT_EQ(lone->getFollowPlayerId(), -1);
    expectRow(lone->getAbsoluteTransformation(), 3, 7, 7, 7);
}

TEST_F(FreeCameras, FollowedPlayerWhoDiesRestartsTheSequenceAtTheBody) {
    Mate me(0, 1, false), mate(1, 1);
    players.addPlayer(&me);
    players.addPlayer(&mate);
    FreeCamera* mateCamera = makeCamera();
    mateCamera->setTraceObjectId(77);
    mate.camera = mateCamera;
    mate.vehicle = body(Pos3(3, 4, 5));
    FreeCamera* camera = makeCamera();
    int inputId = 0;
    camera->enter(&me, inputId);
    camera->setDeathCamera(true, body(Pos3(1, 1, 1)));
    camera->setFollowPlayerId(1);
    mate.setIsAlive(false);
    at(camera, 12);
    EXPECT_EQ(camera->getFollowPlayerId(), -1);
    EXPECT_EQ(camera->getTraceObjectId(), 77u);
    // The rise has begun at the teammate's body.
    EXPECT_NEAR(camera->getAbsolutePosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(camera->getAbsolutePosition().y, 5.0f, 1e-4f);
}

}  // namespace

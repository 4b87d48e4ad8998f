// Cameras and their templates: the view-mode switch with its refusals, the interior level of
// detail and the soldiers' first-person parts, the player-control id cache, the enter and leave
// messages, the mouse-look decay and the template's script lines; then the view transformations:
// the repeat at dt 0, the inside view, the chase smoothing above the ground, the fly-by buffer,
// the trace views and the look-at frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObject/PlayerRecord.h"
#include "CameraTestWorld.h"
#include "SimpleWorld.h"
#include "Engine/WorldObject/SoldierFace.h"

using namespace simple_world;
using camera_test::expectRow;
using camera_test::FlatTerrain;

namespace {

// A template of another kind's class id, so that objects made elsewhere pass for that kind.
template <uint32_t Cid>
class KindTemplate : public SimpleObjectTemplate {
public:
    uint32_t getClassID() const override { return Cid; }
};

// A vehicle of a given size.
class RoundVehicle : public Vehicle {
public:
    explicit RoundVehicle(const SimpleObjectTemplate* t) : Vehicle(t) {}
    float getBoundingRadius() const override { return radius; }
    float radius = 10.0f;
};

// A distance-compare selector that keeps the value it was given.
class Selector : public ILodSelector, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return classId; }
    // Keeps the whole history, so a test can check the number and order of the writes as well as
    // the last value.
    void setLodSelectorCompareValue(float v) override { values.push_back(v); }
    int getLodLevel(const ILodObject*) const override { return 0; }
    float getLodSelectorCompareValue() const override { return values.empty() ? 0.0f : values.back(); }
    int getLodLevelRelative(const ICompositeObject*) const override { return 0; }
    // Can be changed per object, so that a test can build a selector the camera must pass over.
    uint32_t classId = CID_DistCompareLodSelector;
    std::vector<float> values;
};

// A level-of-detail object with its selector.
class LodPart : public SimpleObject, public ILodObject {
public:
    LodPart(const SimpleObjectTemplate* t, Selector* s) : SimpleObject(t), selector(s) {}
    // Two bases lead to addRef and release. Sending the calls to SimpleObject keeps one count,
    // whichever base pointer the caller holds.
    int32_t addRef() override { return SimpleObject::addRef(); }
    int32_t release() override { return SimpleObject::release(); }
    IBase* queryInterface(uint32_t iid) const override {
        // The cast selects the ILodObject part, whose address can differ from that of the
        // SimpleObject part. A caller must therefore cast the returned IBase pointer back to
        // ILodObject and to nothing else.
        if (iid == IID_ILodObject) return static_cast<ILodObject*>(const_cast<LodPart*>(this));
        return SimpleObject::queryInterface(iid);
    }
    ILodSelector* getLodSelector() override { return selector; }
    const std::vector<ICompositeObject*>& getLodChilds() override { return childs; }
    // Borrowed from the test; no reference is taken.
    Selector* selector;
    std::vector<ICompositeObject*> childs;
};

// A soldier that records its first-person switches and carries a camera shake.
class Soldier : public SimpleObject, public SoldierFace {
public:
    SoldierFace* getSoldierFace() override { return this; }
    explicit Soldier(const SimpleObjectTemplate* t) : SimpleObject(t) {}
    int getKitId() const override { return -1; }
    // Appends on each call, so a switch that was skipped shows up as a missing entry.
    void setFirstPerson(bool on) override { firstPerson.push_back(on); }
    void shake(const Mat4& m) { mCurrentCameraShake = m; }
    std::vector<bool> firstPerson;
};

class Cameras : public ::testing::Test {
protected:
    // The cameras of one test share this template. A setter called on it also affects cameras that
    // were made earlier, and several tests rely on that.
    Cameras() {
        cameraTemplate = world.createTemplate<CameraTemplate>("Camera", "cockpit");
        vehicleTemplate = world.createTemplate("SimpleObject", "jeep");
    }
    // The terrain is a global pointer that some tests aim at a local FlatTerrain. Clearing it
    // keeps the next test from reading a terrain that is gone.
    ~Cameras() override { geom::terrainBase = nullptr; }

    // A camera alone, or under a vehicle at the origin.
    Camera* makeCamera() { return world.createObject<Camera>(cameraTemplate); }
    // Each call makes a new vehicle, and the vehicle member then names the newest one. A camera
    // from an earlier call stays under its own vehicle.
    Camera* makeSeatedCamera() {
        vehicle = new RoundVehicle(vehicleTemplate);
        Camera* camera = makeCamera();
        vehicle->addChild(camera);
        return camera;
    }
    static ICameraObject* face(Camera* camera) {
        return static_cast<ICameraObject*>(camera->queryInterface(IID_ICameraObject));
    }

    // Kinds of other subsystems; they outlive the world's objects.
    KindTemplate<CID_LodObjectTemplate> lodTemplate;
    KindTemplate<CID_QVSoldierTemplate> soldierTemplate;
    // Declared after the two kind templates because members are destroyed in reverse order: the
    // world goes first, while the templates its objects point to still exist.
    SimpleWorld world;
    CameraTemplate* cameraTemplate = nullptr;
    SimpleObjectTemplate* vehicleTemplate = nullptr;
    RoundVehicle* vehicle = nullptr;
};

TEST_F(Cameras, ViewModeSwitchTakesZeroAsInsideAndRefusesWhatTheTemplateForbids) {
    Camera* camera = makeSeatedCamera();
    ICameraObject* view = face(camera);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(camera->queryInterface(IID_IPlayerControlObject), nullptr);
    EXPECT_EQ(view->getViewMode(), 3);

    EXPECT_TRUE(view->setViewMode(0, nullptr, true));
    // Mode 0 is stored as 3, the inside view, so a caller never reads 0 back here.
    EXPECT_EQ(view->getViewMode(), 3);
    EXPECT_TRUE(view->getUseOutsideHudOffset());

    // 3 -> 12, then back and forth.
    EXPECT_TRUE(view->setViewMode(12, nullptr, false));
    EXPECT_TRUE(view->getUseOutsideHudOffset());  // only the inside view sets it
    // Swaps the current and the previous mode. After 3 -> 12 the pair is (12, 3); one call gives
    // (3, 12), the next (12, 3) again.
    view->prevViewMode();
    EXPECT_EQ(view->getViewMode(), 3);
    view->prevViewMode();
    EXPECT_EQ(view->getViewMode(), 12);

    // Refusals change nothing.
    cameraTemplate->setCVMChase(false);
    ASSERT_TRUE(view->setViewMode(13, nullptr, false));
    // The list mixes 12, just forbidden, with numbers no switch accepts and with the trace modes
    // 16 and 17, which are off until the template allows them. The previous mode is checked too,
    // because a refusal that touched it would break the next prevViewMode.
    for (int mode : {12, 18, 200, 1, 5, 15, -1, 16, 17}) {
        EXPECT_FALSE(view->setViewMode(mode, nullptr, false)) << mode;
        EXPECT_EQ(view->getViewMode(), 13) << mode;
        EXPECT_EQ(camera->getPreviousViewMode(), 12) << mode;
    }
    // Extern trace needs an extern transformation away from the origin.
    cameraTemplate->setCVMExternTrace(true);
    // Permission from the template alone is not enough: no external transformation has been given
    // yet.
    EXPECT_FALSE(view->setViewMode(17, nullptr, false));
    Mat4 external = Mat4::getIdentity();
    external.m[12] = 5;
    view->setExternCameraTrans(external);
    EXPECT_TRUE(view->setViewMode(17, nullptr, false));
    expectRow(external, 3, 5, 0, 0);
    EXPECT_EQ(camera->getTracePoint().x, 5.0f);
    // The trace point starts 20 units along the forward row of the external transformation: (5, 0,
    // 0) + 20 * (0, 0, 1) = (5, 0, 20).
    EXPECT_EQ(camera->getTracePoint().z, 20.0f);
}

TEST_F(Cameras, PlayerControlIdComesFromTheTemplateOrTheVehicleAndIsKept) {
    cameraTemplate->setPcoId(7);
    EXPECT_EQ(makeSeatedCamera()->getPcoId(), 7);
    // -1 stands for no id in the template, which leaves the answer to the vehicle. A new camera is
    // needed here, as the first one keeps its 7.
    cameraTemplate->setPcoId(-1);
    EXPECT_EQ(makeSeatedCamera()->getPcoId(), 1);
    Camera* alone = makeCamera();
    EXPECT_EQ(alone->getPcoId(), 0);
    (new RoundVehicle(vehicleTemplate))->addChild(alone);
    // The first question was asked without a vehicle and its answer, 0, was kept. Adding the
    // camera to a vehicle afterwards does not refresh it, so the order of asking and attaching
    // matters.
    EXPECT_EQ(alone->getPcoId(), 0);
    EXPECT_EQ(face(alone)->getCameraId(), 0);
    cameraTemplate->setCameraId(4);
    // Unlike the player-control id, the camera id is read from the template each time: the same
    // camera answers 0, then 4.
    EXPECT_EQ(face(alone)->getCameraId(), 4);
}

TEST_F(Cameras, ModesSwitchTheInteriorLevelOfDetailAndTheSoldiersFirstPerson) {
    Camera* camera = makeSeatedCamera();
    Selector selector, otherSelector;
    // Any id other than CID_DistCompareLodSelector serves here.
    otherSelector.classId = 38064;
    // The first level-of-detail object has another selector; the search goes on below it.
    auto* outer = new LodPart(&lodTemplate, &otherSelector);
    auto* inner = new LodPart(&lodTemplate, &selector);
    vehicle->addChild(outer);
    outer->addChild(inner);
    auto* soldier = new Soldier(&soldierTemplate);
    // The soldier is reached as the vehicle's occupying object; it is not a child of the vehicle.
    vehicle->mOccupingObject = soldier;

    ICameraObject* view = face(camera);
    EXPECT_TRUE(view->setViewMode(12, nullptr, false));
    EXPECT_TRUE(view->setViewMode(12, nullptr, false));  // unchanged mode: no first-person call
    EXPECT_TRUE(view->setViewMode(3, nullptr, false));
    // An outside mode writes 0 and the inside view writes 1. The selector is written even when the
    // mode stays the same, so three calls give three values, while the soldier hears only of the
    // two real changes.
    EXPECT_EQ(selector.values, (std::vector<float>{0, 0, 1}));
    EXPECT_TRUE(otherSelector.values.empty());
    EXPECT_EQ(soldier->firstPerson, (std::vector<bool>{false, true}));

    // A remote occupant sees the vehicle from outside: no switch.
    player_manager_test::Record remote;
    remote.setIsRemote(true);
    vehicle->mOccupant = &remote;
    EXPECT_TRUE(view->setViewMode(12, nullptr, false));
    // The mode change itself succeeds; only the write to the selector is left out, so the count
    // stays at 3.
    EXPECT_EQ(selector.values.size(), 3u);
    // A camera under a soldier switches the soldier too.
    Camera* helmet = makeCamera();
    auto* parent = new Soldier(&soldierTemplate);
    parent->addChild(helmet);
    // This camera has no vehicle, so the soldier is found as its parent. Mode 13 is an outside
    // view and turns first person off.
    EXPECT_TRUE(face(helmet)->setViewMode(13, nullptr, false));
    EXPECT_EQ(parent->firstPerson, (std::vector<bool>{false}));
}

TEST_F(Cameras, EnteringAndLeavingDriveTheTraceFlagAndTheReset) {
    Camera* camera = makeSeatedCamera();
    player_manager_test::Record human, remote, bot;
    remote.setIsRemote(true);
    bot.setIsAIPlayer(true);
    // Message 2 is the entering one. A remote player, an AI player and a null player must each
    // leave the trace flag alone; only the local human sets it.
    camera->handleMessage(2, &remote);
    camera->handleMessage(2, &bot);
    camera->handleMessage(2, nullptr);
    EXPECT_FALSE(camera->getTraceValid());
    camera->handleMessage(2, &human);
    EXPECT_TRUE(camera->getTraceValid());

    ASSERT_TRUE(face(camera)->setViewMode(12, nullptr, false));
    Mat4 out;
    vehicle->setAbsolutePosition(Pos3(0, 0, 0));
    // Half a second of chase moves the relative camera transformation away from identity, and the
    // frame written next fills the buffer. Without these steps the checks after leaving would pass
    // even if nothing were reset.
    camera->getTransformation(0.5f, out);
    camera->writeFrame(1, Pos3(1, 1, 1), 0);
    camera->handleMessage(3, &human);
    EXPECT_FALSE(camera->getTraceValid());
    EXPECT_EQ(camera->getViewMode(), 3);
    // The previous mode is reset as well, so prevViewMode after leaving cannot bring back the
    // chase view of the last occupant.
    EXPECT_EQ(camera->getPreviousViewMode(), 3);
    EXPECT_TRUE(camera->getTraceFrames().empty());
    // A tolerance of 0 asks for the exact identity values, since a reset assigns them and does not
    // ease toward them.
    expectRow(camera->getRelativeCameraTransformation(), 0, 1, 0, 0, 0);
    expectRow(camera->getRelativeCameraTransformation(), 3, 0, 0, 0, 0);
}

TEST_F(Cameras, WithoutMouseLookTheViewSwingsBackAQuarterAtEachInput) {
    cameraTemplate->setToggleMouseLook(true);
    cameraTemplate->setInputToYaw(io::PIMouseLookX);
    Camera* camera = makeSeatedCamera();
    EXPECT_TRUE(face(camera)->getToggleMouseLook());
    io::PlayerInput look;
    look.set(io::PIMouseLookX, 1);
    look.set(io::PIMouseLook, 1);
    // The look axis counts because the mouse-look control is held in the same input.
    camera->handlePlayerInput(nullptr, look, 0.1f);
    EXPECT_EQ(camera->getInput().x, 1.0f);

    camera->setRotationSpeed(Vec3(3, 3, 3));
    camera->setCurrentRotation(Vec3(10, -4, 0));
    io::PlayerInput released;
    released.set(io::PIMouseLookX, 1);
    camera->handlePlayerInput(nullptr, released, 0.1f);
    // The axis is still 1 in this input, but without the mouse-look control it is taken as 0 and
    // the rotation speed is cleared.
    EXPECT_EQ(camera->getInput().x, 0.0f);
    EXPECT_EQ(camera->getRotationSpeed().y, 0.0f);
    // A quarter of each angle is taken off: 10 - 2.5 = 7.5 and -4 + 1 = -3.
    EXPECT_EQ(camera->getCurrentRotation().x, 7.5f);
    EXPECT_EQ(camera->getCurrentRotation().y, -3.0f);
    // Placed again at once: the yaw shows in the relative transformation.
    EXPECT_NEAR(camera->getRelativeTransformation().m[0], std::cos(7.5f * 3.14159265f / 180), 1e-5f);

    // Straight ahead already: not placed again.
    camera->setCurrentRotation(Vec3(0, 0, 0));
    // The marker would be overwritten if the camera were placed again, so the 42 that survives
    // shows that zero rotation skips that step.
    Mat4 marker = Mat4::getIdentity();
    marker.m[12] = 42;
    camera->setRelativeTransformation(marker);
    camera->handlePlayerInput(nullptr, released, 0.1f);
    EXPECT_EQ(camera->getRelativeTransformation().m[12], 42.0f);
}

TEST_F(Cameras, TemplateWritesOnlyTheSettingsThatDifferInTheirOrder) {
    const std::string base = scriptText(cameraTemplate);
    EXPECT_EQ(base.find("CVM"), std::string::npos);
    // The prefix "ObjectTemplate.create " is 22 characters long, so the first "Camera" in the
    // script must be the type name in the create line.
    EXPECT_EQ(base.find("Camera"), base.find("ObjectTemplate.create Camera cockpit") + 22);
    cameraTemplate->setCVMTrace(true);
    cameraTemplate->setCVMFlyBy(false);
    // Trace was set before fly-by, yet fly-by is written first: the order of the lines is fixed
    // and does not follow the calls.
    EXPECT_EQ(scriptText(cameraTemplate), base + "ObjectTemplate.CVMFlyBy 0\nObjectTemplate.CVMTrace 1\n");

    // This id has no line in the expected text below: setting it does not change the script.
    cameraTemplate->setPcoId(3);
    cameraTemplate->setHasTarget(true);
    cameraTemplate->setToggleMouseLook(true);
    cameraTemplate->setCameraId(2);
    cameraTemplate->setCVMInside(false);
    cameraTemplate->setCVMChase(false);
    cameraTemplate->setCVMFrontChase(false);
    cameraTemplate->setCVMExternTrace(true);
    cameraTemplate->setOutsideHudOffset(Vec3(0, 0.25f, -1.5f));
    // The fly-by and trace settings from the first half are still in force, so their lines appear
    // here among the new ones.
    EXPECT_EQ(scriptText(cameraTemplate),
              base +
                  "ObjectTemplate.setHasTarget 1\nObjectTemplate.toggleMouseLook 1\nObjectTemplate.CameraId 2\n"
                  "ObjectTemplate.CVMInside 0\nObjectTemplate.CVMChase 0\nObjectTemplate.CVMFrontChase 0\n"
                  "ObjectTemplate.CVMFlyBy 0\nObjectTemplate.CVMTrace 1\nObjectTemplate.CVMExternTrace 1\n"
                  "ObjectTemplate.OutsideHudOffset 0/0.25/-1.5\n");
}

TEST_F(Cameras, ObjectManagerMakesItsCameraOnce) {
    IObject* camera = world.manager->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(world.manager->getCamera(), camera);
    EXPECT_NE(camera->queryInterface(IID_ICameraObject), nullptr);
    EXPECT_EQ(camera->getName(), "Camera");
    ASSERT_NE(camera->getTemplate(), nullptr);
    EXPECT_EQ(camera->getTemplate()->getName(), "ObjectManagerCamera");
    EXPECT_EQ(camera->getTemplate()->getClassID(), CID_CameraTemplate);
    // After the world is emptied the next camera is made from the same template.
    world.manager->deleteAllRegisteredObjects();
    IObject* again = world.manager->getCamera();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTemplate()->getName(), "ObjectManagerCamera");
    // A second attempt to create the existing template would have left a failure message in the
    // channel.
    EXPECT_EQ(world.takeChannel().find("create fails"), std::string::npos);
}

// ---- View transformations ---------------------------------------------------------------------

TEST_F(Cameras, DtZeroRepeatsTheLastOffsetWithoutAdvancingTheClock) {
    Camera* camera = makeSeatedCamera();
    vehicle->setAbsolutePosition(Pos3(1, 2, 3));
    // The clock is static and shared by all cameras, so its value depends on what ran before.
    // Tests compare with a reading taken here and not with 0.
    const float clock = Camera::getCameraClock();
    Mat4 out;
    EXPECT_TRUE(camera->getTransformation(0, out));
    EXPECT_EQ(Camera::getCameraClock(), clock);
    // The expected rows are the identity added to the camera's own rows: 1 + 1 gives 2 on the
    // diagonal, and (1, 2, 3) + (0, 0, 0) leaves the position. The corner m[15] stays 1.
    expectRow(out, 0, 2, 0, 0, 0);
    expectRow(out, 1, 0, 2, 0, 0);
    expectRow(out, 2, 0, 0, 2, 0);
    expectRow(out, 3, 1, 2, 3, 0);
    EXPECT_EQ(out.m[15], 1.0f);
}

TEST_F(Cameras, InsideViewTakesTheSoldiersShakeAndTheHudOffset) {
    auto* soldier = new Soldier(&soldierTemplate);
    Camera* camera = makeCamera();
    soldier->addChild(camera);
    soldier->setAbsolutePosition(Pos3(10, 0, 0));
    Mat4 shake = Mat4::getIdentity();
    shake.m[13] = 0.5f;
    soldier->shake(shake);
    cameraTemplate->setOutsideHudOffset(Vec3(1, 0, 0));
    // The third argument turns on the HUD offset, which the inside view then applies.
    ASSERT_TRUE(face(camera)->setViewMode(3, nullptr, true));
    Mat4 out;
    const float clock = Camera::getCameraClock();
    camera->getTransformation(0.25f, out);
    EXPECT_FLOAT_EQ(Camera::getCameraClock(), clock + 0.25f);
    // Each part shows in its own place: x is 10 from the soldier plus 1 from the HUD offset, and y
    // is 0.5 from the shake.
    expectRow(out, 3, 11, 0.5f, 0);
    expectRow(out, 0, 1, 0, 0);
    EXPECT_EQ(Camera::getLastViewMode(), 3);
}

TEST_F(Cameras, ChaseClosesTheGapAtTwoPerSecondAndStaysAboveTheGround) {
    Camera* camera = makeSeatedCamera();
    camera->setTraceValid(true);
    ASSERT_TRUE(face(camera)->setViewMode(12, nullptr, false));
    Mat4 out;
    camera->getTransformation(0.5f, out);
    // Goal: 12 behind and 3.6 above; 1 - e^-1 of it after half a second.
    const float closed = 1.0f - std::exp(-1.0f);
    expectRow(out, 3, 0, 3.6f * closed, -12 * closed);
    // It looks at the camera.
    const Vec3 toCamera = normalisedByEngineRule(Vec3(0, 0, 0) - rowOf(out, 3));
    expectRow(out, 2, toCamera.x, toCamera.y, toCamera.z);
    // The eye reached is kept relative to the vehicle, as the starting point of the next step.
    expectRow(camera->getRelativeCameraTransformation(), 3, 0, 3.6f * closed, -12 * closed);

    FlatTerrain ground;
    ground.height = 50;
    geom::terrainBase = &ground;
    camera->getTransformation(0.5f, out);
    // The smoothed eye would be only a few units high, far below the ground at 50, so it is lifted
    // to 1 above it.
    EXPECT_FLOAT_EQ(out.m[13], 51.0f);
    // The view direction has to be taken after the lift. One computed from the eye before the lift
    // would miss the vehicle.
    const Vec3 down = normalisedByEngineRule(Vec3(0, 0, 0) - rowOf(out, 3));
    expectRow(out, 2, down.x, down.y, down.z);

    // Front chase: ahead of the vehicle.
    geom::terrainBase = nullptr;
    // A fresh camera starts with no offset, so the same share of the gap applies. The first camera
    // has already moved toward its own goal.
    Camera* front = makeSeatedCamera();
    front->setTraceValid(true);
    ASSERT_TRUE(face(front)->setViewMode(13, nullptr, false));
    front->getTransformation(0.5f, out);
    expectRow(out, 3, 0, 3.6f * closed, 12 * closed);
}

TEST_F(Cameras, FlyByKeepsItsEyeWhileTheVehiclePassesAndLiftsItOffTheGround) {
    Camera* camera = makeSeatedCamera();
    camera->setTraceValid(true);
    ASSERT_TRUE(face(camera)->setViewMode(14, nullptr, false));
    Mat4 out;
    camera->getTransformation(0.1f, out);
    // 12 ahead times 3.2.
    expectRow(out, 3, 0, 0, 38.4f, 1e-4f);
    vehicle->setAbsolutePosition(Pos3(0, 0, 30));
    // The vehicle is now at z = 30, still short of the eye at 38.4, so the view looks back along
    // -z. Ten seconds pass without moving the eye.
    camera->getTransformation(10, out);
    expectRow(out, 3, 0, 0, 38.4f, 1e-4f);
    expectRow(out, 2, 0, 0, -1);

    FlatTerrain ground;
    ground.height = 4;
    geom::terrainBase = &ground;
    camera->getTransformation(10, out);
    // The fly-by eye is held 0.5 above the ground, 4 + 0.5 = 4.5, where the chase eye is held 1
    // above.
    expectRow(out, 3, 0, 4.5f, 38.4f, 1e-4f);
    const Vec3 look = normalisedByEngineRule(Vec3(0, 0, 30) - Vec3(0, 4.5f, 38.4f));
    expectRow(out, 2, look.x, look.y, look.z);
    // Without trace valid the trace view runs and the ground step still applies.
    camera->setTraceValid(false);
    camera->getTransformation(0.1f, out);
    // Only the lower limit is checked, since the trace view picks an eye of its own.
    EXPECT_GE(out.m[13], 4.5f);
}

TEST_F(Cameras, TraceBufferInterpolatesAndDropsPassedFrames) {
    Camera* camera = makeCamera();
    // Reading an empty buffer gives the zero vector and puts an error in the channel, which the
    // next line takes out.
    EXPECT_EQ(camera->readFrame(1), Vec3(0, 0, 0));
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: trace buffer size 0.");
    // The last argument is the least time between frames. With 2, the frame at time 2 comes just 1
    // after the first and is refused, while the one at 3 is taken.
    camera->writeFrame(1, Pos3(0, 0, 0), 2);
    camera->writeFrame(2, Pos3(9, 9, 9), 2);  // too early: not taken
    camera->writeFrame(3, Pos3(4, 2, 0), 2);
    ASSERT_EQ(camera->getTraceFrames().size(), 2u);
    // Time 2 lies half way between the frames at 1 and 3, so the result is half of (4, 2, 0).
    EXPECT_EQ(camera->readFrame(2), Vec3(2, 1, 0));
    EXPECT_EQ(camera->readFrame(0), Vec3(0, 0, 0));  // before the first frame: no extrapolation
    // Past the last frame its position is held. The frame at time 1 is then no longer needed for
    // any later reading and is dropped, which leaves one.
    EXPECT_EQ(camera->readFrame(5), Vec3(4, 2, 0));
    EXPECT_EQ(camera->getTraceFrames().size(), 1u);
    // Setting the trace flag empties the buffer, so old frames cannot leak into a new trace.
    camera->setTraceValid(true);
    EXPECT_TRUE(camera->getTraceFrames().empty());
}

TEST_F(Cameras, TraceViewsLookAheadOfTheParentOrAtTheTarget) {
    Camera* camera = makeSeatedCamera();
    // Must come before the switch: mode 16 is refused while the template does not allow it.
    cameraTemplate->setCVMTrace(true);
    ASSERT_TRUE(face(camera)->setViewMode(16, nullptr, false));
    camera->setTraceValid(true);
    Mat4 out;
    camera->getTransformation(0.1f, out);
    // With no target the point lies 20 units ahead of the vehicle at the origin.
    EXPECT_EQ(camera->getTracePoint(), Vec3(0, 0, 20));
    expectRow(out, 2, 0, 0, 1);
    // A target beyond 2 units pulls the trace point a fifth of the way.
    SimpleObject* target = world.createObject(world.createTemplate("SimpleObject", "target"));
    target->setAbsolutePosition(Pos3(10, 0, 0));
    target->init();
    target->updateFlags(OFHasCollision, 0);
    camera->setTraceObjectId(target->getId());
    camera->getTransformation(0.1f, out);
    // One fifth of the way from (0, 0, 20) to (10, 0, 0) is (2, 0, 16).
    EXPECT_NEAR(camera->getTracePoint().x, 2.0f, 1e-5f);
    EXPECT_NEAR(camera->getTracePoint().z, 16.0f, 1e-5f);
    for (int i = 0; i < 3; ++i) camera->getTransformation(0.1f, out);
    // Four steps in all leave 0.8^4 = 0.4096 of the gap: x = 10 * (1 - 0.4096) = 5.904 and z = 20
    // * 0.4096 = 8.192.
    EXPECT_NEAR(camera->getTracePoint().x, 5.904f, 1e-4f);
    EXPECT_NEAR(camera->getTracePoint().z, 8.192f, 1e-4f);
    // A target within 2 units counts as none: a point well off the parent's forward line eases
    // a tenth of the way back to 20 ahead; one close to it is taken at once.
    target->setAbsolutePosition(Pos3(1.5f, 0, 0));
    camera->getTransformation(0.1f, out);
    // One tenth of the way back: x = 5.904 * 0.9 = 5.3136 and z = 8.192 + 0.1 * 11.808 = 9.3728.
    EXPECT_NEAR(camera->getTracePoint().x, 5.3136f, 1e-4f);
    EXPECT_NEAR(camera->getTracePoint().z, 9.3728f, 1e-4f);
    for (int i = 0; i < 20; ++i) camera->getTransformation(0.1f, out);
    // Easing alone would still leave x near 0.65 after 20 more steps. The exact match shows that
    // the point was set to its goal once it came close to the forward line.
    EXPECT_EQ(camera->getTracePoint(), Vec3(0, 0, 20));
    // The trace point moves with the camera.
    camera->setTraceObjectId(0);
    vehicle->setAbsolutePosition(Pos3(0, 5, 0));
    camera->getTransformation(0.1f, out);
    EXPECT_EQ(camera->getTracePoint(), Vec3(0, 5, 20));

    // No player-control object: the caller's matrix is left alone.
    Camera* alone = makeCamera();
    // The switch to the trace view succeeds without a vehicle; only the transformation has nothing
    // to work from. The 77 shows that the matrix was not written.
    ASSERT_TRUE(face(alone)->setViewMode(16, nullptr, false));
    Mat4 untouched = Mat4::getIdentity();
    untouched.m[12] = 77;
    alone->getTransformation(0.1f, untouched);
    EXPECT_EQ(untouched.m[12], 77.0f);
}

TEST(CameraLookAt, BuildsARightHandedFrameAndKeepsIdentityRowsAlongTheUpHint) {
    // The second argument is a direction, not a point to look at: (0, 5, 0) is normalised to (0,
    // 1, 0) for row 2. It runs along the up hint, so no right row can be derived and rows 0 and 1
    // stay as in the identity.
    Mat4 m = lookAt(Vec3(1, 2, 3), Vec3(0, 5, 0), kWorldUp);
    expectRow(m, 0, 1, 0, 0, 0);
    expectRow(m, 1, 0, 1, 0, 0);
    expectRow(m, 2, 0, 1, 0, 0);
    expectRow(m, 3, 1, 2, 3, 0);
    m = lookAt(Vec3(0, 0, 0), Vec3(3, 0, 0), kWorldUp);
    // The right row is up x forward: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    expectRow(m, 0, 0, 0, -1);
    expectRow(m, 1, 0, 1, 0);
    expectRow(m, 2, 1, 0, 0);
    // A zero direction cannot be normalised, so the forward row keeps its identity value.
    m = lookAt(Vec3(0, 0, 0), Vec3(0, 0, 0), kWorldUp);
    expectRow(m, 2, 0, 0, 1, 0);
    EXPECT_EQ(m.m[15], 1.0f);
}

}  // namespace

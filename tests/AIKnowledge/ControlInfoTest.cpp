// The control information of a vehicle bots drive: the template's defaults, constructors, masks
// and degree limits, the object's yaw, pitch and limit tests against the camera's rest pose, and
// the records each side gets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObject/Rotation.h"
#include "../AI/Armoury.h"
#include "../AI/FireStandIns.h"
#include "WorldObjTemplQV/PlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"

namespace ai = vosk::qv::ai;
using vosk::zarn::Pos3;
using vosk::zarn::Vec3;

namespace {

// Limits are compared with this value by exact equality, so it has to be the very float that the
// template stores for pi; a double or a shorter literal would make the default and clamped checks
// fail.
constexpr float kPi = 3.1415927f;

TEST(ControlInfoTemplate, DefaultsConstructorsMasksAndDegreeLimits) {
    const ai::AITemplateControlInfo plain;
    EXPECT_EQ(plain.getId(), 5);
    EXPECT_EQ(plain.getTemplateKind(), 0);
    EXPECT_EQ(plain.getThrottleSensitivity(), 0.0f);
    EXPECT_EQ(plain.getLookHorizontalScale(), 0.0f);
    EXPECT_EQ(plain.getMaxSpeedBumpinessFallOff(), 0.002f);
    // Input 52 stands for none, so a control that was never set still contributes to a mask: 52
    // mod 32 = 20, which is the bit the mask cases below expect.
    EXPECT_EQ(plain.getDriveTurnControl(), 52);
    EXPECT_EQ(plain.getCameraRelativeMinRotation(), Vec3(-kPi, -kPi, -kPi));
    EXPECT_EQ(plain.getCameraRelativeMaxRotation(), Vec3(kPi, kPi, kPi));
    EXPECT_EQ(plain.getRelativeBaseTransform(), vosk::zarn::Mat4::getIdentity());
    EXPECT_FALSE(plain.isInitialisedFromObject());

    // The nineteen floats in the fields' order; the inputs stay none.
    const ai::AITemplateControlInfo tuned(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19);
    // Read in constructor order. The nineteen arguments are all different, so two swapped or
    // shifted fields show up as a mismatch at their own positions in the vector, and one
    // comparison covers them all.
    const std::vector<float> read = {tuned.getThrottleSensitivity(),
                                     tuned.getPitchSensitivity(),
                                     tuned.getRollSensitivity(),
                                     tuned.getYawSensitivity(),
                                     tuned.getThrottleLookAhead(),
                                     tuned.getPitchLookAhead(),
                                     tuned.getRollLookAhead(),
                                     tuned.getYawLookAhead(),
                                     tuned.getThrottleScale(),
                                     tuned.getPitchScale(),
                                     tuned.getRollScale(),
                                     tuned.getYawScale(),
                                     tuned.getLookVerticalSensitivity(),
                                     tuned.getLookHorizontalSensitivity(),
                                     tuned.getLookVerticalLookAhead(),
                                     tuned.getLookHorizontalLookAhead(),
                                     tuned.getLookVerticalScale(),
                                     tuned.getLookHorizontalScale(),
                                     tuned.getMaxSpeedBumpinessFallOff()};
    EXPECT_EQ(read, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(tuned.getAimVerticalControl(), 52);
    // The aircraft's fourteen: the first twelve, then the climb and roll angles; the look values
    // and the fall-off keep their defaults.
    const ai::AITemplateControlInfo3d flying(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
    EXPECT_EQ(flying.getTemplateKind(), 1);
    EXPECT_EQ(flying.getYawScale(), 12.0f);
    EXPECT_EQ(flying.getMaxClimbAngle(), 13.0f);
    EXPECT_EQ(flying.getMaxRollAngle(), 14.0f);
    EXPECT_EQ(flying.getLookVerticalSensitivity(), 0.0f);
    EXPECT_EQ(flying.getMaxSpeedBumpinessFallOff(), 0.002f);

    // Masks: bit = 1 << (input mod 32); none (52) is bit 20, an unknown input (-1) bit 31.
    struct Mask {
        // Label printed when a case fails, since both checks sit in one loop.
        const char* what;
        // Input numbers handed to the setters. Roll and pitch reach only the aircraft template, as
        // the ground one has no such drive inputs.
        int throttle, turn, roll, pitch;
        // Expected masks. "Shared input" has throttle and turn both on 3, giving one bit, 8; the
        // aircraft adds roll 2 (4) and pitch 1 (2), giving 14. "Beyond 31" has 40 mod 32 = 8, so
        // bit 8, plus bit 20 for the unset turn.
        int plainDrive, flyingDrive;
    } masks[] = {
        {"unset", 52, 52, 52, 52, 1 << 20, 1 << 20},
        {"throttle and yaw", 3, 0, 52, 52, 9, 9 | 1 << 20},
        {"shared input", 3, 3, 2, 1, 8, 14},
        {"unknown", -1, 3, 52, 52, int(0x80000008u), int(0x80100008u)},
        {"beyond 31", 40, 52, 52, 52, 1 << 8 | 1 << 20, 1 << 8 | 1 << 20},
    };
    for (const Mask& m : masks) {
        // Fresh templates for each case, so no input set by an earlier row can leak into the next
        // mask.
        ai::AITemplateControlInfo ground;
        ai::AITemplateControlInfo3d air;
        // The cast gives both list elements the same pointer type, without which the braced list
        // has no type to loop over. Throttle and turn are set through the base, which both
        // variants share.
        for (ai::AITemplateControlInfo* t : {&ground, static_cast<ai::AITemplateControlInfo*>(&air)}) {
            t->setDriveThrottleControl(m.throttle);
            t->setDriveTurnControl(m.turn);
        }
        air.setDriveRollControl(m.roll);
        air.setDrivePitchControl(m.pitch);
        EXPECT_EQ(ground.getDriveControls(), m.plainDrive) << m.what;
        // Called through the base type on purpose: the expected value holds the roll and pitch
        // bits, so the call has to reach the aircraft's own version even when the caller knows
        // only the ground type.
        EXPECT_EQ(static_cast<const ai::AITemplateControlInfo&>(air).getDriveControls(), m.flyingDrive) << m.what;
    }
    ai::AITemplateControlInfo3d air;
    // Inputs 1, 0, 3 and 2 set bits 2, 1, 8 and 4, which add up to the 15 expected next. The look
    // inputs are left alone, so that mask keeps only the bit of none.
    air.setAimVerticalControl(1), air.setAimHorizontalControl(0), air.setAimThrottleControl(3),
        air.setAimRollControl(2);
    EXPECT_EQ(air.getAimControls(), 15);
    EXPECT_EQ(air.getLookControls(), 1 << 20) << "the look controls are the ground's two";

    // Degrees to radians, held to +-pi; radians as they are.
    ai::AITemplateControlInfo limits;
    // -200 degrees is about -3.49 rad, past -pi, and is held at -pi; -45 becomes -0.785 and 0
    // stays 0.
    limits.setCameraRelativeMinRotationDeg(Vec3(-200, -45, 0));
    EXPECT_EQ(limits.getCameraRelativeMinRotation(), Vec3(-kPi, -0.78539819f, 0.0f));
    // 270 degrees is about 4.71 rad and is cut to pi, not wrapped round to -90.
    limits.setCameraRelativeMaxRotationDeg(Vec3(270, -90, 30));
    EXPECT_EQ(limits.getCameraRelativeMaxRotation().x, kPi);
    EXPECT_FLOAT_EQ(limits.getCameraRelativeMaxRotation().y, -1.5707964f);
    // The setter in radians does no clamping: 7 and -7 lie outside +-pi and are still read back
    // unchanged. Callers of this one must keep the range themselves.
    limits.setCameraRelativeMaxRotation(Vec3(7, -7, 0.5f));
    EXPECT_EQ(limits.getCameraRelativeMaxRotation(), Vec3(7, -7, 0.5f));
}

// A unit at 10/0/20 facing +z (turned by the case), its control plug-in's template without a camera
// to learn from: the camera's rest pose is the unit's own frame.
struct ControlInfoObject : ::testing::Test {
    // The information manager is set before any test body can create an AI object. Row 3 of the
    // matrix holds the translation, so only x and z need writing for 10/0/20.
    ControlInfoObject() {
        ai::informationManager = &table;
        vosk::zarn::Mat4 m = vosk::zarn::Mat4::getIdentity();
        m(3, 0) = 10.0f, m(3, 2) = 20.0f;
        unit->setAbsoluteTransformation(m);
    }
    // The AI objects go first, while the unit they were created on and the information table still
    // exist. The templates are members, so they are destroyed only after this body has run.
    ~ControlInfoObject() override {
        for (ai::AIObject* o : objects) o->release();
        unit->release();
        ai::informationManager = nullptr;
    }
    // Wraps the control template in a new AI template and creates an object of side 1 on the
    // shared unit. The returned plug-in belongs to that object and stays valid until the fixture
    // ends. Calling it again puts a second AI object on the same unit and makes that one the
    // unit's component; the first stays in the list to be released. It doesn't call init().
    template <class Template>
    ai::AIObjectControlInfo& make(std::shared_ptr<Template> controls) {
        auto t = std::make_shared<ai::AITemplate>("Gun");
        t->addPlugIn(controls);
        templates.push_back(t);
        auto* made = static_cast<ai::AIObject*>(t->createObject(1, unit));
        unit->mAIObjectComp = made;
        objects.push_back(made);
        return *static_cast<ai::AIObjectControlInfo*>(made->getPlugIn(ai::AOKControlInfo));
    }
    korrin_test::AssertCapture capture;
    ai::InformationManager table;
    korrin_test::ArmouredUnit* unit = new korrin_test::ArmouredUnit();
    // Keeps each AI template alive for the whole test, beyond the local pointer in make().
    std::vector<std::shared_ptr<ai::AITemplate>> templates;
    std::vector<ai::AIObject*> objects;
};

TEST_F(ControlInfoObject, YawPitchAndTheLimitTestsAgainstTheRestPose) {
    // The test keeps its own pointer to the template because the limits live there: changing them
    // later affects the existing control object without making a new one.
    auto limited = std::make_shared<ai::AITemplateControlInfo>();
    ai::AIObjectControlInfo& control = make(limited);
    EXPECT_EQ(control.getId(), 5);
    vosk::zarn::Mat4 base;
    control.getCameraBaseTransformation(base);
    // With nothing learnt, the relative base transform is still the identity, so the product with
    // the unit's transformation is that transformation itself.
    EXPECT_EQ(base, unit->getAbsoluteTransformation());
    // Yaw and pitch against the base (rows right +x, up +y, forward +z).
    struct Angle {
        // Yaw follows the arcsine of the right component, mirrored for directions behind: 0.1 to
        // the right and behind gives pi - 0.1002 = 3.041, and 0.5 to the left gives -2.618. With
        // no right component there is no side to mirror to, so straight behind stays 0. Pitch is
        // positive downwards, and a component of -3 is held to -1 before the arcsine, giving pi/2.
        const char* what;
        Vec3 direction;
        float yaw, pitch;
    } angles[] = {
        {"ahead", Vec3(0, 0, 1), 0.0f, 0.0f},
        {"straight behind: yaw 0 as ahead", Vec3(0, 0, -1), 0.0f, 0.0f},
        {"behind at right . dir 0.1", Vec3(0.1f, 0, -0.99498744f), kPi - std::asin(0.1f), 0.0f},
        {"behind to the left", Vec3(-0.5f, 0, -0.8660254f), -kPi + std::asin(0.5f), 0.0f},
        {"right, exactly sideways", Vec3(1, 0, 0), kPi / 2.0f, 0.0f},
        {"up along the base's up axis", Vec3(0, 1, 0), 0.0f, -kPi / 2.0f},
        {"not normalised: clamped", Vec3(0, -3, 1), 0.0f, kPi / 2.0f},
    };
    for (const Angle& a : angles) {
        EXPECT_NEAR(ai::AIObjectControlInfo::yawAgainst(base, a.direction), a.yaw, 1e-6f) << a.what;
        EXPECT_NEAR(ai::AIObjectControlInfo::pitchAgainst(base, a.direction), a.pitch, 1e-6f) << a.what;
    }

    // The default limits pass every direction; -pi with a maximum below pi is an angle test.
    struct Limit {
        // In the cases with a yaw maximum of 1.0, the direction to the right lies at about 1.5 rad
        // and is out, while its mirror image at about -1.5 is above -pi and passes. Looking down
        // at 45 degrees or more exceeds the pitch maximum of 0.5. In the last case both angles are
        // about 0.1, inside +-0.5.
        const char* what;
        Vec3 low, high;
        Vec3 direction;
        bool yaw, pitch;
    } limits[] = {
        {"default, behind", Vec3(-kPi, -kPi, -kPi), Vec3(kPi, kPi, kPi), Vec3(0.3f, 0.2f, -1), true, true},
        {"default, a zero direction", Vec3(-kPi, -kPi, -kPi), Vec3(kPi, kPi, kPi), Vec3(0, 0, 0), true, true},
        {"minimum -pi, maximum below: right is out", Vec3(-kPi, -kPi, 0), Vec3(1.0f, 0.5f, 0), Vec3(1, 0, 0.1f), false,
         true},
        {"minimum -pi, maximum below: left passes", Vec3(-kPi, -kPi, 0), Vec3(1.0f, 0.5f, 0), Vec3(-1, 0, 0.1f), true,
         true},
        {"pitch limited, looking down", Vec3(-kPi, -0.5f, 0), Vec3(kPi, 0.5f, 0), Vec3(0, -1, 1), true, false},
        {"both limited, within", Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(0.1f, 0.1f, 1), true, true},
    };
    for (const Limit& l : limits) {
        limited->setCameraRelativeMinRotation(l.low);
        limited->setCameraRelativeMaxRotation(l.high);
        EXPECT_EQ(control.validateCameraDirectionYaw(l.direction), l.yaw) << l.what;
        EXPECT_EQ(control.validateCameraDirectionPitch(l.direction), l.pitch) << l.what;
        // The combined test must agree with the two single ones, so a direction that fails on one
        // axis fails as a whole.
        EXPECT_EQ(control.validateCameraDirection(l.direction), l.yaw && l.pitch) << l.what;
    }
    // By position: the direction from the base point, normalised; the base point itself fails
    // whatever the limits.
    limited->setCameraRelativeMinRotation(Vec3(-0.5f, -kPi, 0));
    limited->setCameraRelativeMaxRotation(Vec3(0.5f, kPi, 0));
    // From 10/0/20 the direction is (1, 0, 20), a yaw of about 0.05, inside 0.5. The next point
    // gives (30, 0, 1), about 1.54, and is out.
    EXPECT_TRUE(control.validateCameraDirectionByPos(Pos3(11, 0, 40)));
    EXPECT_FALSE(control.validateCameraDirectionByPos(Pos3(40, 0, 21)));
    EXPECT_TRUE(control.validateCameraDirectionByPos(Pos3(10, 0, 21))) << "a unit away: taken as it is";
    EXPECT_FALSE(control.validateCameraDirectionByPos(Pos3(10, 0, 20)));
    // Back to the default limits, under which a zero direction passed above. The base point still
    // fails by position, because a zero distance gives no direction to test.
    limited->setCameraRelativeMinRotation(Vec3(-kPi, -kPi, -kPi));
    limited->setCameraRelativeMaxRotation(Vec3(kPi, kPi, kPi));
    EXPECT_FALSE(control.validateCameraDirectionByPos(Pos3(10, 0, 20))) << "even unlimited";

    // Turned a quarter to the right, the base turns with the unit; without an active camera the
    // camera looks along the unit's forward axis: no relative rotation.
    unit->turn(kPi / 2.0f);
    Vec3 dof, pos, relative;
    control.getCameraBaseDof(dof);
    control.getCameraBasePos(pos);
    EXPECT_NEAR(dof.x, 1.0f, 1e-6f);
    EXPECT_NEAR(dof.z, 0.0f, 1e-6f);
    EXPECT_EQ(pos, Vec3(10, 0, 20));
    control.getCameraRelativeRotation(relative);
    EXPECT_NEAR(relative.x, 0.0f, 1e-6f);
    EXPECT_NEAR(relative.y, 0.0f, 1e-6f);
    EXPECT_EQ(relative.z, 0.0f);
    // The unit has no camera: the template reports it each time it tries to learn the rest pose.
    for (const korrin_test::Report& r : capture.get()) {
        // Only the content of the reports is pinned down, not their number: the loop also passes
        // when there are none.
        EXPECT_EQ(r.expression, "!cameras.empty()");
        EXPECT_EQ(r.path, "AIKnowledge/AITemplateControlInfo");
    }
}

TEST_F(ControlInfoObject, OnlyTheOwnSidesRecordGetsAControlRecordOfItsVariant) {
    ai::AIObjectControlInfo& ground = make(std::make_shared<ai::AITemplateControlInfo>());
    // Taken before the next make(), which appends another object and would change what back()
    // refers to.
    ai::Information* own = ai::informationOf(objects.back()->getInformation(1));
    ASSERT_NE(own, nullptr);
    // The plug-in comes back as a raw pointer that the caller owns. The second argument asks for
    // the live variant; with false no control record is made, even for a valid record.
    std::unique_ptr<ai::InformationPlugIn> real(ground.createInformationPlugIn(own, true));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->getType(), 5);
    EXPECT_EQ(dynamic_cast<ai::IPIControlInfo3d*>(real.get()), nullptr);
    real->setTime(12.0f);
    EXPECT_EQ(real->getTime(), 0.0f) << "marking it current changes nothing";
    EXPECT_EQ(ground.createInformationPlugIn(own, false), nullptr);
    // Earlier steps may already have reported something, so the check counts from here: the failed
    // lookup must add exactly one report.
    const size_t before = capture.get().size();
    // The unsigned suffix picks the overload that takes a handle; a plain 0 would convert just as
    // well to a null record pointer.
    EXPECT_EQ(ground.createInformationPlugIn(0u, true), nullptr);
    ASSERT_EQ(capture.get().size(), before + 1);
    EXPECT_EQ(capture.get().back().message, "Information isn't registered. Handle: 0");
    EXPECT_EQ(capture.get().back().path, "AIKnowledge/AIObjectControlInfo");

    auto flying = std::make_shared<ai::AITemplateControlInfo3d>();
    flying->setAimRollControl(vosk::zarn::io::PIRoll);
    // The downcast holds because the aircraft template creates the aircraft's object plug-in,
    // which also answers the roll input set on the template.
    auto& air = static_cast<ai::AIObjectControlInfo3d&>(make(flying));
    EXPECT_EQ(air.getTemplateKind(), 1);
    EXPECT_EQ(air.getAimRollControl(), vosk::zarn::io::PIRoll);
    // The record still belongs to the first, ground object. The variant made depends on the
    // plug-in that is asked, not on the record passed in.
    std::unique_ptr<ai::InformationPlugIn> aircraft(air.createInformationPlugIn(own, true));
    EXPECT_NE(dynamic_cast<ai::IPIControlInfo3d*>(aircraft.get()), nullptr);
    EXPECT_EQ(aircraft->getType(), 5);
    EXPECT_EQ(air.createInformationPlugIn(own, false), nullptr);
}

// A gun position with its camera: the first object teaches its template the camera's rest pose on
// the vehicle, K x inv(M) (and the old form inv(M) x K); carried along with the object that is the
// camera's own transformation. A later object with its camera elsewhere changes nothing.
TEST_F(ControlInfoObject, TheFirstObjectsCameraIsTheRestPoseOfEveryObject) {
    using vosk::zarn::Mat4;
    // Builds a pose from a rotation and a position, the latter written straight into row 3.
    const auto turned = [](float yaw, float pitch, const Vec3& at) {
        Mat4 m = Mat4::getIdentity();
        vosk::zarn::world::setRotationFromYawPitchRoll(m, yaw, pitch, 0.0f);
        m(3, 0) = at.x, m(3, 1) = at.y, m(3, 2) = at.z;
        return m;
    };
    // Compares all sixteen elements with a tolerance, since the learnt pose goes through an
    // inverse and a product and can't be expected to match bit for bit.
    const auto near = [](const Mat4& a, const Mat4& b) {
        for (int i = 0; i < 16; ++i)
            if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
        return true;
    };
    vosk::zarn::world::PlayerControlObjectTemplate gunTemplate;
    vosk::zarn::world::CameraTemplate eyeTemplate;
    korrin_test::Armoury armoury;  // the object memory; its end destroys what is left, before the templates
    auto* gun = new vosk::zarn::world::PlayerControlObject(&gunTemplate);
    gun->setAbsoluteTransformation(turned(0.7f, 0.0f, Vec3(10, 0, 20)));
    auto* eye = static_cast<vosk::zarn::world::Camera*>(eyeTemplate.createObject());
    ASSERT_NE(eye, nullptr);
    gun->addChild(eye);
    eye->setRelativeTransformation(turned(0.4f, 0.2f, Vec3(0, 2, 1)));
    // Copies of both poses in the world. K is the camera's relative pose times M, so K x inv(M)
    // gives that relative pose back, which is what the template is compared with below.
    const Mat4 m = gun->getAbsoluteTransformation(), k = eye->getAbsoluteTransformation();

    auto controls = std::make_shared<ai::AITemplateControlInfo>();
    auto t = std::make_shared<ai::AITemplate>("Gun");
    t->addPlugIn(controls);
    // Not made through make(), so the fixture doesn't release this object; the end of the test
    // does.
    auto* made = static_cast<ai::AIObject*>(t->createObject(1, gun));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->getPlugIn(ai::AOKControlInfo), nullptr);
    auto& control = *static_cast<ai::AIObjectControlInfo*>(made->getPlugIn(ai::AOKControlInfo));
    // Learning happens here: init() on the plug-in makes the template read the camera from the
    // gun.
    control.init();
    ASSERT_TRUE(controls->isInitialisedFromObject());
    EXPECT_TRUE(near(controls->getRelativeBaseTransform(), eye->getRelativeTransformation()));
    // Inverts M by hand: the rotation is transposed here and the loop after it fills in the
    // translation. This holds only because M has no scale; with no rotation, 10/0/20 would become
    // -10/0/-20.
    Mat4 inverse = Mat4::getIdentity(), old;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) inverse(i, j) = m(j, i);
    for (int i = 0; i < 3; ++i) inverse(3, i) = -(m(3, 0) * m(i, 0) + m(3, 1) * m(i, 1) + m(3, 2) * m(i, 2));
    // The factors are in the opposite order to the learnt pose. Matrix products don't commute, so
    // the old form is a different matrix and needs its own expected value.
    vosk::zarn::affineProduct(inverse, k, old);
    EXPECT_TRUE(near(controls->getRelativeBaseTransformOld(), old));
    Mat4 base;
    control.getCameraBaseTransformation(base);
    EXPECT_TRUE(near(base, k));
    // Where the camera looks at rest lies within any limits.
    controls->setCameraRelativeMinRotation(Vec3(-0.1f, -0.1f, 0));
    controls->setCameraRelativeMaxRotation(Vec3(0.1f, 0.1f, 0));
    EXPECT_TRUE(control.validateCameraDirection(Vec3(k(2, 0), k(2, 1), k(2, 2))));

    // A second gun whose camera sits elsewhere shares the first one's rest pose.
    auto* other = new vosk::zarn::world::PlayerControlObject(&gunTemplate);
    auto* otherEye = static_cast<vosk::zarn::world::Camera*>(eyeTemplate.createObject());
    other->addChild(otherEye);
    otherEye->setRelativeTransformation(turned(-1.0f, 0.0f, Vec3(5, 0, 0)));
    auto* second = static_cast<ai::AIObject*>(t->createObject(1, other));
    // The template is already initialised, so this init() must leave it alone although this camera
    // sits at yaw -1 and 5 along x.
    static_cast<ai::AIObjectControlInfo*>(second->getPlugIn(ai::AOKControlInfo))->init();
    EXPECT_TRUE(near(controls->getRelativeBaseTransform(), eye->getRelativeTransformation()));
    // An object that is no player-control object is reported by the object and by the template.
    auto bare = std::make_shared<ai::AITemplateControlInfo>();
    auto plain = std::make_shared<ai::AITemplate>("Plain");
    plain->addPlugIn(bare);
    // A camera serves as the wrong kind of object: it exists in the world but is no player-control
    // object, so nothing can be learnt from it.
    auto* unplaced = static_cast<ai::AIObject*>(plain->createObject(1, eye));
    static_cast<ai::AIObjectControlInfo*>(unplaced->getPlugIn(ai::AOKControlInfo))->init();
    EXPECT_FALSE(bare->isInitialisedFromObject());
    // The list covers the whole test, so it also shows that neither gun caused a report.
    EXPECT_EQ(capture.expressions(),
              "pco|AIObject is not attached to a playercontrolobject;"
              "pco|AIObject is not attached to a playercontrolobject;");
    // The AI objects are released before the world objects they were created on.
    for (ai::AIObject* o : {made, second, unplaced}) o->release();
    // The cameras are detached first, so that each of the four world objects is released on its
    // own in the loop below.
    gun->removeChild(eye);
    other->removeChild(otherEye);
    for (vosk::zarn::world::IObject* o :
         {static_cast<vosk::zarn::world::IObject*>(eye), static_cast<vosk::zarn::world::IObject*>(otherEye),
          static_cast<vosk::zarn::world::IObject*>(gun), static_cast<vosk::zarn::world::IObject*>(other)})
        o->release();
}

}  // namespace

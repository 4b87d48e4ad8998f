// The soldier's body in motion and what its weapon does to it: states set by name, forced and from
// the network (with the weapon in hand following the upper body), hand signs and lip sync, the
// upper body's pose by the legs, the posing of the skeleton (strafe twist, spine bending near and
// far, skeletons that lack bones), the recoil curves and draws, the busy hand firearm, camera
// shakes and the state bits of the item in hand.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "GameModuleSetUp.h"
#include "support/TestPaths.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/BoneAnimation/SkeletonFiles.h"
#include "Engine/IoFile/IoTestSupport.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/Player.h"
#include "WorldObjTemplQV/AnimatedBundle.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using korrin_test::runLine;

namespace {

// A machine with the states a soldier names, a head that plays face states, and soldiers of the
// sample game's skeleton made from a template whose default states are "Lb_Stand" and
// "Ub_StandAim".
struct SoldierBody : ::testing::Test {
    SoldierBody() {
        korrin_test::registerFileModule();
        vosk::anim::Skeleton::initMemory();
        machine = vosk::anim::AnimationStateMachine::init();
        for (const char* name : {"Lb_Stand", "Ub_StandAim", "Ub_Crouch", "Ub_Lie", "Ub_Fire", "Ub_LieFire",
                                 "StopDummyState", "W_Aim", "FaceLook", "HitShake", "HandSign_Freeze", "HandSign_1",
                                 "HandSign_2", "HandSign_3", "HandSign_4", "HandSign_5", "HandSign_6"})
            body(name);
        body("Lb_Crouch")->setFlag(0x20);
        body("Lb_Lie")->setFlag(0x40);
        body("Lb_PutAway")->setFlag(SoldierFace::LBItemPutAway);
        body("Ub_Aim")->setOtherState(1, "W_Aim");
        body("Face_A");
        machine->addSpeakConnectionSymbol("a");
        body("Face_B");
        machine->addSpeakConnectionSymbol("b");
        EXPECT_EQ(runLine("ObjectTemplate.create AnimatedBundle head"), "head");
        soldierTemplate = trooper(korrin_test::sourceDir() + "/sample/Animations/Soldier.ske");
        soldier = make(soldierTemplate);
        world.game.setInputIndex(0);
        world.takeChannel();
    }
    ~SoldierBody() override {
        world.manager->deleteAllRegisteredObjects();
        objectTemplateManager->deleteAll();
        vosk::anim::AnimationStateMachine::close();
        vosk::anim::Skeleton::closeMemory();
    }
    // A state playing the sample game's idle animation.
    vosk::anim::AnimationState* body(const char* name) {
        vosk::anim::AnimationState* made = machine->createState(name);
        EXPECT_TRUE(made->addAnimation(korrin_test::sourceDir() + "/sample/Animations/3P/Lb_Idle.anim", 1.0f, true));
        return made;
    }
    static QVSoldierTemplate* trooper(const std::string& skeleton, const std::string& name = "trooper") {
        runLine("ObjectTemplate.create QVSoldier " + name);
        auto* t = const_cast<QVSoldierTemplate*>(
            dynamic_cast<const QVSoldierTemplate*>(objectTemplateManager->getTemplate(name)));
        t->createSkeleton(skeleton);
        t->addTemplate("head");
        t->bindToSkeletonPart("Bip01_Head", 0);
        t->setAnimationState(0, "Lb_Stand");
        t->setAnimationState(1, "Ub_StandAim");
        t->setLiePointUpDownAngle(30.0f, -20.0f);
        return t;
    }
    static QVSoldier* make(const QVSoldierTemplate* t) {
        auto* s = dynamic_cast<QVSoldier*>(t->createObject());
        s->init();
        return s;
    }
    int state(const char* name) const { return machine->findState(name, false); }
    int headState() const {
        auto* head = dynamic_cast<AnimatedBundle*>(static_cast<IObject*>(soldier->getBoundParts().at(0).part));
        return head != nullptr && head->getAnimationInstance() != nullptr
                   ? head->getAnimationInstance()->getCurrentState()
                   : -99;
    }
    // A firearm of the settings (script lines without "ObjectTemplate.") in the soldier's hand.
    FireArms* inHand(QVSoldier* holder, const std::string& name, const std::vector<std::string>& settings,
                     const char* kind = "FireArms") {
        if (objectTemplateManager->getTemplate(name) == nullptr) {
            runLine(std::string("ObjectTemplate.create ") + kind + " " + name);
            for (const std::string& line : settings) runLine("ObjectTemplate." + line);
        }
        auto* gun = dynamic_cast<FireArms*>(objectTemplateManager->getTemplate(name)->createObject());
        gun->init();
        EXPECT_TRUE(holder->setItem(1, gun));
        holder->enableItemForceNetwork(1);
        EXPECT_EQ(holder->getActiveItem(), 1);
        return gun;
    }
    static int animationStateOf(const FireArms* gun) {
        return gun->getAnimationInstance() != nullptr ? gun->getAnimationInstance()->getCurrentState() : -99;
    }
    std::string channel() { return world.takeChannel(); }

    korrin_test::TempDir dir;
    simple_world::SimpleWorld world{};
    korrin_test::DiskFiles disk;
    korrin_test::GameModuleSetUp module;
    vosk::anim::AnimationStateMachine* machine = nullptr;
    QVSoldierTemplate* soldierTemplate = nullptr;
    QVSoldier* soldier = nullptr;
};

// ---- States -------------------------------------------------------------------------------------

TEST_F(SoldierBody, StatesChangeByNameByForceAndFromTheNetwork) {
    soldier->showAnimationStateInfo();
    EXPECT_EQ(channel(),
              "\nSTREAM_INFO: Lower State: Lb_Stand speed:1/1/1 frame:0"
              "\nSTREAM_INFO: Upper State: Ub_StandAim speed:1/1/1 frame:0");
    EXPECT_EQ(headState(), state("FaceLook"));

    // The same state again starts over only when forced.
    vosk::anim::AnimationStateMachineInstance& upper = soldier->getUpperBody();
    upper.updateState(0.5f, 0, "");
    const float idle = upper.getTimeToIdle();
    soldier->setAnimationState(1, "Ub_StandAim", false);
    EXPECT_EQ(upper.getTimeToIdle(), idle);
    soldier->setAnimationState(1, "Ub_StandAim", true);
    EXPECT_EQ(upper.getTimeToIdle(), 1000.0f);  // entered again
    EXPECT_EQ(upper.getCurrentState(), state("Ub_StandAim"));

    // The weapon in hand stops its own animation when the arms' new state gives it none.
    FireArms* gun = inHand(soldier, "rifle", {});
    const struct {
        int part;
        const char* name;
        int lower, upper;
        bool weaponStopped;
    } cases[] = {
        {1, "Ub_Fire", state("Lb_Stand"), state("Ub_Fire"), true},
        {1, "Ub_Aim", state("Lb_Stand"), state("Ub_Aim"), false},  // Ub_Aim has a weapon state
        {0, "Lb_Crouch", state("Lb_Crouch"), state("Ub_Aim"), false},
        {2, "Ub_Fire", state("Lb_Crouch"), state("Ub_Aim"), false},  // no third body
        {1, "NoSuchState", state("Lb_Crouch"), state("Ub_Aim"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gun->setAnimationState(state("W_Aim"));
        soldier->setAnimationState(c.part, c.name, false);
        EXPECT_EQ(soldier->getLowerBody().getCurrentState(), c.lower);
        EXPECT_EQ(soldier->getUpperBody().getCurrentState(), c.upper);
        EXPECT_EQ(animationStateOf(gun), c.weaponStopped ? state("StopDummyState") : state("W_Aim"));
    }
    // A state from the network takes the same way; parts above 1 do nothing.
    soldier->networkForceAnimationState(1, state("Ub_Fire"));
    EXPECT_EQ(animationStateOf(gun), state("StopDummyState"));
    soldier->networkForceAnimationState(2, state("Ub_Crouch"));
    EXPECT_EQ(soldier->getUpperBody().getCurrentState(), state("Ub_Fire"));
    // The fire animation: lying or not.
    soldier->setAnimationState(0, "Lb_Lie", false);
    soldier->triggerFireAnimation();
    EXPECT_EQ(soldier->getUpperBody().getCurrentState(), state("Ub_LieFire"));
    soldier->setAnimationState(0, "Lb_Stand", false);
    soldier->triggerFireAnimation();
    EXPECT_EQ(soldier->getUpperBody().getCurrentState(), state("Ub_Fire"));
}

TEST_F(SoldierBody, TheUpperBodyReturnsToThePoseOfTheLegsAndTheItemIsPutAway) {
    runLine("ObjectTemplate.create Item flare");
    IObject* gun = objectTemplateManager->getTemplate("flare")->createObject();
    gun->init();
    ASSERT_TRUE(soldier->addItem(static_cast<IPlayerObject*>(gun->queryInterface(IID_IPlayerObject)), 1));
    soldier->enableItemForceNetwork(1);
    ASSERT_EQ(soldier->getActiveItem(), 1);
    const struct {
        const char* lower;
        const char* pose;
        bool itemEnabled;
    } cases[] = {
        {"Lb_Crouch", "Ub_Crouch", true},
        {"Lb_Lie", "Ub_Lie", true},
        {"Lb_Stand", "Ub_StandAim", true},
        {"Lb_PutAway", "Ub_StandAim", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lower);
        soldier->getLowerBody().reset(state(c.lower));
        soldier->handleFrameUpdate(1.0f / 30.0f);
        EXPECT_EQ(soldier->getUpperBody().getFallbackState(), state(c.pose));
        EXPECT_EQ((gun->getFlags() & OFIsDisabled) == 0, c.itemEnabled);
    }
    // Without an active machine the frame update leaves the bodies alone.
    soldier->getLowerBody().reset(state("Lb_Crouch"));
    const int standing = state("Ub_StandAim");
    vosk::anim::AnimationStateMachine::close();
    soldier->handleFrameUpdate(1.0f / 30.0f);
    EXPECT_EQ(soldier->getUpperBody().getFallbackState(), standing);
}

// ---- Hand signs and lip sync ----------------------------------------------------------------------

TEST_F(SoldierBody, SpeechShowsASymbolATenthOfASecondAndClosesTheMouthHalfASecondAfterTheLast) {
    soldier->speak(9, "azb", "unused");
    EXPECT_EQ(channel(), "\nSTREAM_INFO: speak setHandSign:HandSign_6");
    EXPECT_EQ(soldier->getHandSign().getCurrentState(), state("HandSign_6"));
    EXPECT_EQ(soldier->getSpeechQueue(), (std::vector<int>{'a', 'z', 'b'}));
    // speakLine with a sign outside 0 .. 6 keeps the hand and queues behind.
    soldier->speakLine(9, "a");
    EXPECT_EQ(soldier->getHandSign().getCurrentState(), state("HandSign_6"));
    soldier->speakLine(2, "");
    EXPECT_EQ(soldier->getHandSign().getCurrentState(), state("HandSign_2"));
    EXPECT_EQ(soldier->getSpeechQueue(), (std::vector<int>{'a', 'z', 'b', 'a'}));

    // Frames of 0.05 s: a symbol every second frame; the unknown one is reported and the next
    // follows on the next frame.
    const struct {
        int face;
        const char* message;
    } frames[] = {
        {state("Face_A"), ""}, {state("Face_A"), ""}, {state("Face_A"), "\nSTREAM_INFO: speak symbol not found:z"},
        {state("Face_B"), ""}, {state("Face_B"), ""}, {state("Face_A"), ""},
    };
    for (const auto& f : frames) {
        soldier->handleFrameUpdate(0.05f);
        EXPECT_EQ(headState(), f.face);
        EXPECT_EQ(channel(), f.message);
    }
    EXPECT_TRUE(soldier->getSpeechQueue().empty());
    EXPECT_FLOAT_EQ(soldier->getSpeakTimer(), 0.5f);
    for (int frame = 0; frame < 9; ++frame) soldier->handleFrameUpdate(0.05f);
    EXPECT_EQ(headState(), state("Face_A"));
    soldier->handleFrameUpdate(0.06f);
    EXPECT_EQ(headState(), state("FaceLook"));
    EXPECT_EQ(soldier->getSpeakTimer(), 0.0f);

    // A machine without the hand signs.
    vosk::anim::AnimationStateMachine::init()->createState("Lb_Stand");
    soldier->speak(1, "a", "");
    soldier->speakLine(1, "b");
    EXPECT_EQ(channel(), "\nSTREAM_ERROR: handsign not found\nSTREAM_ERROR: handsign not found");
    soldier->speakLine(7, "b");  // no hand sign asked for: queued
    EXPECT_EQ(soldier->getSpeechQueue(), std::vector<int>{'b'});
}

// ---- Posing -------------------------------------------------------------------------------------

TEST_F(SoldierBody, StrafingTwistsTheHipsTowardItsTarget) {
    // Bits 0 forward, 1 backward, 2 strafing left, 3 strafing right.
    const struct {
        uint16_t bits;
        float target;
    } cases[] = {
        {0x0, 0.0f},       {0x4, -0.8f},       {0x8, 0.8f},        {0x4 | 0x2, 0.4f},
        {0x8 | 0x1, 0.5f}, {0x8 | 0x2, -0.5f}, {0x4 | 0x1, -0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        QVSoldier* walker = make(soldierTemplate);
        walker->setStateBits(c.bits);
        walker->updateAnimations(0.1f);
        EXPECT_FLOAT_EQ(walker->getStrafeTwistTarget(), c.target);
        // 3 per second, not past the target.
        const float step = std::fabs(c.target) < 0.3f ? c.target : (c.target > 0 ? 0.3f : -0.3f);
        EXPECT_NEAR(walker->getStrafeTwist(), step, 1e-6f);
        walker->updateAnimations(1.0f);
        EXPECT_FLOAT_EQ(walker->getStrafeTwist(), c.target);
    }
}

TEST_F(SoldierBody, NearSoldiersBendTheSpineByTheAimAndFarOnesDoNot) {
    IObject* camera = world.createObject(world.createTemplate("SimpleObject", "viewer"));
    world.manager->setCamera(camera);
    const int spine = soldierTemplate->getBone(QVSoldierTemplate::SpineBone);
    ASSERT_GE(spine, 0);
    const struct {
        float distance;
        const char* lower;
        float aim;
        bool bent;
        float pitch;  // the bend's pitch in degrees
    } cases[] = {
        {50.0f, "Lb_Stand", 40.0f, true, -40.0f},
        {50.0f, "Lb_Lie", 40.0f, true, -20.0f},    // at least the lying point-down angle
        {50.0f, "Lb_Lie", -40.0f, true, 30.0f},    // at most the lying point-up angle
        {150.0f, "Lb_Stand", 40.0f, false, 0.0f},  // far: no bending
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + c.lower);
        QVSoldier* aimer = make(soldierTemplate);
        camera->setAbsolutePosition(Pos3(0.0f, c.distance, 0.0f));
        aimer->getLevelOfDetail();
        aimer->getLowerBody().reset(state(c.lower));
        aimer->setPointUpDownAngle(c.aim);
        aimer->updateAnimations(0.0f);
        const vosk::anim::Skeleton::Bone& bone = aimer->getSkeleton()->getBone(spine);
        ASSERT_EQ(bone.postAbsoluteMatrix != nullptr, c.bent);
        if (!c.bent) continue;
        const float a = c.pitch * 0.017453292f;
        EXPECT_NEAR((*bone.postAbsoluteMatrix)(1, 1), std::cos(a), 1e-5f);
        EXPECT_NEAR((*bone.postAbsoluteMatrix)(1, 2), std::sin(a), 1e-5f);
        EXPECT_NEAR((*aimer->getSkeleton()->getBone(spine + 2).postAbsoluteMatrix)(1, 2), std::sin(a * 0.5f), 1e-5f);
    }
    world.manager->setCamera(nullptr);
}

TEST_F(SoldierBody, ASkeletonWithoutTheBonesItNamesIsPosedWithinItself) {
    // A spine with two bones after it and no right hand.
    std::ofstream("short.ske", std::ios::binary) << korrin_test::skeletonBytes(
        "bones", "'Bip01:-:I:0,0,0;Bip01 Spine:0:I:0,0.1,0;Bip01 Spine1:1:I:0,0.1,0;Bip01 Head:2:I:0,0.1,0'");
    QVSoldierTemplate* shortTemplate = trooper("short.ske", "short");
    QVSoldier* stubby = make(shortTemplate);
    ASSERT_NE(stubby->getSkeleton(), nullptr);
    ASSERT_EQ(stubby->getSkeleton()->getBoneCount(), 4);
    EXPECT_EQ(shortTemplate->getBone(QVSoldierTemplate::RightHandBone), -1);
    inHand(stubby, "rifle", {});
    stubby->setPointUpDownAngle(10.0f);
    stubby->setPitchSway(5.0f);
    stubby->updateAnimations(0.1f);
    stubby->handleVisualUpdate(0.1f, 0.0f);
    const int spine = shortTemplate->getBone(QVSoldierTemplate::SpineBone);
    for (int bone = spine; bone < 4; ++bone)
        EXPECT_NE(stubby->getSkeleton()->getBone(bone).postAbsoluteMatrix, nullptr);
}

TEST_F(SoldierBody, InFirstPersonTheEyeAndTheFieldOfViewFollowTheirTargets) {
    QVSoldier* outside = make(soldierTemplate);
    Player player;  // a local human: he sees through the soldier's eyes
    soldier->enter(&player);
    ASSERT_TRUE(soldier->isFirstPerson());
    for (QVSoldier* s : {soldier, outside}) s->setFovPositionModifier(0.5f, Vec3(0.0f, 0.0f, 1.0f));
    soldier->handleVisualUpdate(0.0f, 0.0f);
    outside->handleVisualUpdate(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(soldier->getCurrentFovModifier(), 0.85f);
    EXPECT_FLOAT_EQ(soldier->getCurrentFovPosition().z, 0.25f);
    EXPECT_EQ(outside->getCurrentFovModifier(), 1.0f);  // seen from outside nothing moves
    // Within 0.001 the factor takes its target.
    int frames = 1;
    for (; soldier->getCurrentFovModifier() != 0.5f && frames < 100; ++frames) soldier->handleVisualUpdate(0.0f, 0.0f);
    EXPECT_EQ(frames, 19);
    EXPECT_NEAR(soldier->getCurrentFovPosition().z, 1.0f - std::pow(0.75f, 19.0f), 1e-5f);  // a quarter each time
    soldier->exit();
}

// ---- Recoil -------------------------------------------------------------------------------------

TEST_F(SoldierBody, GoingBackOnRecoilSwingsTheAimAlongTheLongCurve) {
    inHand(soldier, "kicker", {"setHasRecoilForce 1", "setGoBackOnRecoil 1", "setRecoilForceUp CRD_NONE/1/0/0"});
    soldier->calcRecoil();
    ASSERT_EQ(soldier->getRecoilCount(), 20);
    const std::vector<float> expected = {-0.2f, -0.16f, -0.13f, -0.1f, -0.07f, -0.05f, -0.03f, -0.01f, 0.01f, 0.03f,
                                         0.05f, 0.07f,  0.09f,  0.12f, 0.12f,  0.09f,  0.07f,  0.05f,  0.03f, 0.02f};
    std::vector<float> pitches;
    for (; soldier->getRecoilCount() > 0; soldier->setRecoilCount(soldier->getRecoilCount() - 1)) {
        pitches.push_back(soldier->pitchRecoil());
        EXPECT_EQ(soldier->yawRecoil(), 0.0f);  // no left-right force
    }
    ASSERT_EQ(pitches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(pitches[i], expected[i]) << i;

    // A count beyond a curve (up to 31 arrive over the network) reads as 0.
    soldier->setStateBits(uint16_t(25 << 8));
    EXPECT_EQ(soldier->pitchRecoil(), 0.0f);
    // Without going back the short curve counts from 8.
    QVSoldier* other = make(soldierTemplate);
    inHand(other, "short", {"setHasRecoilForce 1", "setGoBackOnRecoil 0", "setRecoilForceUp CRD_NONE/1/0/0"});
    other->calcRecoil();
    EXPECT_EQ(other->getRecoilCount(), 8);
    EXPECT_FLOAT_EQ(other->pitchRecoil(), -0.2f);
    other->setRecoilCount(9);
    EXPECT_EQ(other->pitchRecoil(), 0.0f);
}

TEST_F(SoldierBody, RecoilIsDrawnFromTheInputStepAlone) {
    const std::vector<std::string> settings = {"setHasRecoilForce 1", "setRecoilForceUp CRD_UNIFORM/1/3/0",
                                               "setRecoilForceLeftRight CRD_NONE/1/0/1"};
    QVSoldier* other = make(soldierTemplate);
    inHand(soldier, "spread", settings);
    inHand(other, "spread", settings);
    std::set<float> signs, ups;
    for (int step : {7, 8, 9, 10, 11, 12, 13, 14, -5}) {
        world.game.setInputIndex(step);
        soldier->calcRecoil();
        other->calcRecoil();
        EXPECT_EQ(soldier->getUpRecoil(), other->getUpRecoil()) << step;
        EXPECT_EQ(soldier->getLeftRightRecoil(), other->getLeftRightRecoil()) << step;
        EXPECT_GE(soldier->getUpRecoil(), 1.0f);
        EXPECT_LE(soldier->getUpRecoil(), 3.0f);
        // A symmetric fixed value of 1 gives +1 or -1.
        EXPECT_EQ(std::fabs(soldier->getLeftRightRecoil()), 1.0f);
        signs.insert(soldier->getLeftRightRecoil());
        ups.insert(soldier->getUpRecoil());
    }
    EXPECT_EQ(signs.size(), 2u);
    EXPECT_GT(ups.size(), 5u);
    // The same step again draws the same.
    world.game.setInputIndex(9);
    soldier->calcRecoil();
    const float up = soldier->getUpRecoil();
    world.game.setInputIndex(9 | int32_t(0x80000000u));  // the top bit is masked off
    other->calcRecoil();
    EXPECT_EQ(other->getUpRecoil(), up);
}

TEST_F(SoldierBody, AWeaponWithoutRecoilForceLeavesTheCountAtZero) {
    inHand(soldier, "still", {});
    soldier->calcRecoil();
    EXPECT_EQ(soldier->getRecoilCount(), 0);
    soldier->setRecoilCount(5);
    EXPECT_EQ(soldier->pitchRecoil(), 0.0f);
    EXPECT_EQ(soldier->getRecoilCount(), 0);
    // No item in hand: nothing is drawn and the count stays.
    QVSoldier* unarmed = make(soldierTemplate);
    unarmed->setRecoilCount(5);
    unarmed->calcRecoil();
    EXPECT_EQ(unarmed->pitchRecoil(), 0.0f);
    EXPECT_EQ(unarmed->getRecoilCount(), 5);
}

TEST_F(SoldierBody, AHandFirearmBusyWithItsShotKeepsTheSoldierBusy) {
    FireArms* gun = inHand(soldier, "pistol", {"roundOfFire 600"}, "HandFireArms");
    ASSERT_EQ(gun->getTemplate()->getClassID(), CID_HandFireArmsTemplate);
    auto* t = const_cast<FireArmsTemplate*>(gun->getFireArmsTemplate());
    // With a time of not allowing a change the soldier is busy while that time (t2) is below what
    // is left of the shot (t1); without one, while anything is left of the shot.
    t->setTimeToNotAllowChange(0.0f);
    const float t2 = gun->getTimeToNotAllowChange();
    const struct {
        int recoil;
        bool notAllowChange;
        float fireFinished;
        bool free;
    } cases[] = {
        {3, false, 0.0f, false},  // recoiling
        {0, false, 0.0f, true},   // idle
        {0, false, 0.2f, false},  // the shot runs
        {0, true, t2 + 0.2f, false}, {0, true, t2, true}, {0, true, t2 - 0.2f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fireFinished);
        soldier->setRecoilCount(c.recoil);
        t->setTimeToNotAllowChange(c.notAllowChange ? 0.0f : -1.0f);
        gun->timeToFireFinished() = c.fireFinished;
        EXPECT_EQ(soldier->isNotFireingOrHaveRecoil(), c.free);
    }
    // A firearm that is no hand firearm does not hold the soldier.
    QVSoldier* rifleman = make(soldierTemplate);
    FireArms* rifle = inHand(rifleman, "rifle", {});
    rifle->timeToFireFinished() = 0.5f;
    EXPECT_TRUE(rifleman->isNotFireingOrHaveRecoil());
}

// ---- Camera shake and state bits ----------------------------------------------------------------

TEST_F(SoldierBody, CameraShakesStartByTriggerAndStopAtMinusOne) {
    QVSoldier* shaken = make(soldierTemplate);  // the template now knows HitShake
    shaken->triggerCameraShake(QVSoldier::CSTHit, 0.0f, 0.0f);
    EXPECT_EQ(shaken->getCameraShakeBody().getCurrentState(), state("HitShake"));
    shaken->triggerCameraShake(QVSoldier::CSTBigExplosion, 0.0f, 0.0f);  // no such state: unchanged
    EXPECT_EQ(shaken->getCameraShakeBody().getCurrentState(), state("HitShake"));
    shaken->triggerCameraShake(QVSoldier::CSTStop, 0.0f, 0.0f);
    EXPECT_EQ(shaken->getCameraShakeBody().getCurrentState(), 0);
    // A state that shakes moves the view; the products keep a fourth column of (0, 0, 0, 1).
    machine->getState(state("Lb_Stand"))->setCameraShakePitch(0, 10.0f, 1.0f);
    machine->getState(state("Ub_StandAim"))->setCameraShakeUpDown(0, 0.5f, 2.0f);
    for (int frame = 0; frame < 10; ++frame) shaken->updateCameraShake(0.05f);
    const Mat4& shake = shaken->getCurrentCameraShake(0.0f);
    EXPECT_FALSE(shake == Mat4::getIdentity());
    EXPECT_EQ(shake(0, 3), 0.0f);
    EXPECT_EQ(shake(1, 3), 0.0f);
    EXPECT_EQ(shake(2, 3), 0.0f);
    EXPECT_EQ(shake(3, 3), 1.0f);
}

TEST_F(SoldierBody, TheStateBitsCarryTheZoomTheAlternativeFireAndTheRecoilOfTheItemInHand) {
    // No item in hand: bits 5, 7 and 8 to 12 stay as they were.
    soldier->setStateBits(0x1FA0);
    EXPECT_EQ(soldier->getStateBits(), 0x1FA0);
    EXPECT_FALSE(soldier->getIsZoomed());

    // With it the bits follow the item: not zoomed, alternative fire free, the count of 31 kept.
    FireArms* gun = inHand(soldier, "scope", {"zoomFov 0.5", "setHasRecoilForce 1"});
    EXPECT_EQ(soldier->getStateBits(), 0x1F00);
    soldier->setStateBits(uint16_t((1 << 5) | (1 << 7) | (6 << 8)));
    EXPECT_TRUE(gun->isZoomed());
    EXPECT_TRUE(gun->getInhibtAltFire());
    EXPECT_EQ(soldier->getRecoilCount(), 6);
    EXPECT_EQ(soldier->getStateBits(), (1 << 5) | (1 << 7) | (6 << 8));
    soldier->setRecoilCount(31);
    gun->setInhibtAltFire(false);
    EXPECT_EQ(soldier->getStateBits(), (1 << 5) | (31 << 8));
    // An item without recoil force clears the recoil bits.
    QVSoldier* other = make(soldierTemplate);
    inHand(other, "plain", {});
    other->setStateBits(uint16_t(9 << 8));
    EXPECT_EQ(other->getStateBits(), 0);
}

}  // namespace

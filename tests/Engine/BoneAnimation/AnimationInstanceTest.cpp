// Animation state machine instances in a game folder of animation files made by the skeleton file
// tool: entering states (slot choice, start time, blend, idle countdown), the state rules followed
// in the same call, the input checks with the fire rule, the camera shake, cycles of rules cut at
// the machine's size, a machine replaced under an entered instance, and the sample machine posing
// the sample skeleton as the pose tool does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AnimationMachineFolder.h"
#include "support/CommandOutput.h"
#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Io/PlayerInput.h"
#include "support/TestPaths.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleCommands.h"

using vosk::anim::AnimationInfo;
using vosk::anim::AnimationState;
using vosk::anim::AnimationStateMachine;
using vosk::anim::AnimationStateMachineInstance;
using vosk::anim::BoneManager;
using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::io::PlayerInput;

namespace animation_instance {

// Leaves the choice of the slot to the instance, which takes slot 1 in a state with two animations
// and slot 0 in a state with one.
constexpr int kAuto = AnimationStateMachineInstance::kAutomaticSlot;
const char* const kRun3p = "Animations/3P/Lb_Run.anim";
const char* const kRun1p = "Animations/1p/Lb_Run.anim";

// The instance is given no machine: it works on the active one, which is why a test can replace
// the machine behind its back. A test that calls init() must also set the member machine again,
// since state() creates its states there.
struct Instance : korrin_test::AnimationMachineFolder {
    // A state with `slots` animation slots (0, 1 or 2) of that speed and looping.
    AnimationState& state(const std::string& name, int slots = 1, float speed = 1.0f, bool looping = true) {
        // The tests keep these references while they create more states, so they rely on a state
        // staying where it is as the machine grows.
        AnimationState* s = machine->createState(name);
        if (slots > 0) {
            // The order of the two files fixes the slots: the 3P animation is slot 0 and the 1p
            // animation slot 1.
            EXPECT_TRUE(s->addAnimation(kRun3p, speed, looping));
        }
        if (slots > 1) {
            EXPECT_TRUE(s->addAnimation(kRun1p, speed, looping));
        }
        return *s;
    }
    // The number is set back to -1 along with the name, so the target is looked up again and an
    // earlier result is not used.
    static void whenDone(AnimationState& s, const std::string& target) {
        s.mGotoStateWhenDoneName = target;
        s.mGotoStateWhenDone = -1;
    }
    // The index of the slot being played in `s`, -1 for none.
    static int playedSlot(const AnimationStateMachineInstance& i, const AnimationState& s) {
        // The pointers may be subtracted only if both lie in the same array, so `s` has to be the
        // state the instance is in, or nothing may be playing.
        const AnimationInfo* a = i.getCurrentAnimation();
        return a == nullptr ? -1 : static_cast<int>(a - s.mAnimations.data());
    }
    AnimationStateMachineInstance instance;
};

TEST_F(Instance, EnteringChoosesTheSlotAndAStateWithoutOneIsDoneAtOnce) {
    AnimationState& none = state("None", 0);
    AnimationState& one = state("One", 1);
    AnimationState& two = state("Two", 2);
    AnimationState& target = state("Target", 1);
    // None is the one state here with a when-done target. The others have nowhere to go, so they
    // stay current even when no slot plays.
    whenDone(none, "Target");
    struct Case {
        AnimationState* s;
        int slot;
        int played;  // in the state itself
    } cases[] = {{&one, kAuto, 0}, {&two, kAuto, 1}, {&two, 0, 0}, {&one, 1, -1}, {&one, -3, -1}};
    // Slot 1 of a state with one animation and the negative slot -3 are both accepted and play
    // nothing; neither is replaced by a slot that exists.
    for (const Case& c : cases) {
        instance.reset(c.s->getStateNr());
        EXPECT_FALSE(instance.updateState(0.1f, c.slot, ""));
        EXPECT_EQ(instance.getCurrentState(), c.s->getStateNr());
        EXPECT_EQ(playedSlot(instance, *c.s), c.played) << c.s->getName() << " " << c.slot;
        if (c.played == -1) {
            EXPECT_EQ(instance.getTime(), 100.0f);
        }
    }
    // No slot: time 100, so the when-done target is taken and entered in the same call, with the
    // slot the first entry chose (the automatic choice gave 1 for a state without slots).
    for (int slot : {0, kAuto}) {
        instance.reset(none.getStateNr());
        instance.updateState(0.1f, slot, "");
        EXPECT_EQ(instance.getCurrentState(), target.getStateNr());
        // With the automatic choice, slot 1 was settled for None and is kept for Target, which has
        // only slot 0 and therefore plays nothing.
        EXPECT_EQ(playedSlot(instance, target), slot == 0 ? 0 : -1) << slot;
    }
}

TEST_F(Instance, StartTimesFollowLoopingSpeedRandomPhaseAndTheCarriedPhase) {
    // With a negative speed an animation that does not loop starts at its end, 1, and runs
    // backwards. The first update only enters the state; the second gives 1 - 0.5 * 0.25 = 0.875.
    const int once = state("Once", 1, -0.5f, false).getStateNr();
    const int still = state("Still", 1, 0.0f, false).getStateNr();
    const int loop = state("Loop", 1, 1.0f, true).getStateNr();
    AnimationState& random = state("Random", 1, 1.0f, true);
    random.mUseRandomStartTime = true;

    instance.reset(once);
    instance.updateState(0.25f, 0, "");
    EXPECT_EQ(instance.getTime(), 1.0f);
    instance.updateState(0.25f, 0, "");
    EXPECT_EQ(instance.getTime(), 0.875f);

    instance.reset(still);
    // At speed 0 the animation starts at 0 and stays there, whatever time goes by.
    for (int i = 0; i < 3; ++i) instance.updateState(0.25f, 0, "");
    EXPECT_EQ(instance.getTime(), 0.0f);

    // A looping slot keeps the phase of the previous state unless a start time is given.
    instance.reset(loop);
    instance.updateState(0.0f, 0, "");
    instance.updateState(0.375f, 0, "");
    // Still is set but never updated, so it is never entered and cannot put its own start time in
    // place of the phase 0.375.
    instance.setCurrentState(still);
    instance.setCurrentState(loop);
    instance.updateState(0.0f, 0, "");
    EXPECT_EQ(instance.getTime(), 0.375f);
    // The start time is set before two changes of state and is used at the entry that follows
    // them, where it takes precedence over the carried phase.
    instance.setStartTime(0.625f);
    instance.setCurrentState(still);
    instance.setCurrentState(loop);
    instance.updateState(0.0f, 0, "");
    EXPECT_EQ(instance.getTime(), 0.625f);

    // The random phase is the second draw of the standard sequence, after the idle countdown's.
    std::srand(77);
    // The two are initialised from left to right, so idle is the first draw and phase the second.
    // Seeding again makes the instance draw the same two numbers.
    const int idle = std::rand(), phase = std::rand();
    std::srand(77);
    instance.setCurrentState(random.getStateNr());
    instance.updateState(0.0f, 0, "");
    // The low eight bits give a phase from 0 to 1, both ends possible. The low two bits of the
    // other draw give a countdown of 4 to 7 seconds.
    EXPECT_EQ(instance.getTime(), static_cast<float>(phase & 255) / 255.0f);
    EXPECT_EQ(instance.getTimeToIdle(), static_cast<float>(idle & 3) + 4.0f);
}

TEST_F(Instance, TheBlendRisesByTheMorphFactorAndTheIdleCountdownRestarts) {
    AnimationState& fast = state("Fast");
    // A factor this high gives the full blend at the entry itself, even with no time passed.
    fast.mMorphFactor = 1001.0f;
    AnimationState& slow = state("Slow");
    instance.reset(fast.getStateNr());
    instance.updateState(0.0f, 0, "");
    EXPECT_EQ(instance.getBlend(), 1.0f);
    EXPECT_GE(instance.getTimeToIdle(), 4.0f);
    EXPECT_LE(instance.getTimeToIdle(), 7.0f);
    // The countdown starts at a whole number of seconds.
    EXPECT_EQ(instance.getTimeToIdle(), std::floor(instance.getTimeToIdle()));

    EXPECT_TRUE(instance.setCurrentState(slow.getStateNr()));
    // Until the new state is entered the countdown is parked at 1000; the next update enters the
    // state and draws a new one.
    EXPECT_EQ(instance.getTimeToIdle(), 1000.0f);
    // Entering sets the blend to 0, and the time of that call does not count. With the default
    // morph factor three more steps, 0.15 s, are not enough, and the fourth, at 0.2 s, completes
    // it.
    instance.updateState(0.05f, 0, "");
    EXPECT_EQ(instance.getBlend(), 0.0f);
    for (int i = 0; i < 3; ++i) instance.updateState(0.05f, 0, "");
    EXPECT_LT(instance.getBlend(), 1.0f);
    instance.updateState(0.05f, 0, "");
    EXPECT_EQ(instance.getBlend(), 1.0f);
    for (int i = 0; i < 3; ++i) instance.updateState(0.05f, 0, "");
    // The blend stops at 1 however long the state goes on.
    EXPECT_EQ(instance.getBlend(), 1.0f);
}

TEST_F(Instance, AResetSkeletonStateAnswersTrueOnceAndThenStandsStill) {
    AnimationState& down = state("Down", 1, 1.0f, false);
    down.mResetSkeleton = true;
    const int run = state("Run").getStateNr();
    // The input set below, 0.7, lies in this range, so in an ordinary state the check would lead
    // to Run.
    down.addTransitionTwo(3, 0.5f, 0.9f, -1, 0.0f, 0.0f, "Run");
    instance.reset(down.getStateNr());
    // True is the caller's sign to reset the skeleton and comes only with the entry. A caller that
    // ignores this result is not told again.
    EXPECT_TRUE(instance.updateState(0.25f, 0, ""));
    EXPECT_FALSE(instance.updateState(0.25f, 0, ""));
    // The time stays at 0 although the animation has speed 1.
    EXPECT_EQ(instance.getTime(), 0.0f);
    // The input check leaves it alone; a change from outside moves it on.
    PlayerInput input;
    input.set(3, 0.7f);
    // Values the check would not produce by itself, so finding 9 afterwards shows that the speeds
    // were not written.
    float a = 9, b = 9, c = 9;
    instance.checkTransitions(input, a, b, c);
    EXPECT_EQ(instance.getCurrentState(), down.getStateNr());
    EXPECT_EQ(a, 9.0f);
    instance.setCurrentState(run);
    EXPECT_FALSE(instance.updateState(0.25f, 0, ""));
    EXPECT_EQ(instance.getCurrentState(), run);
}

TEST_F(Instance, ThePoseTargetAndAMissingTargetLeadToTheFallbackState) {
    machine->setDebugMode(true);
    const int home = state("Home").getStateNr();
    AnimationState& pose = state("Pose", 1, 1.0f, false);
    // The name is no state of this machine; it is a word with a meaning of its own, and here it
    // ends in the fallback.
    whenDone(pose, "_POSE_");
    // Without slots this state is done at once, and no state exists for the "_Knife" handed to
    // updateState.
    AnimationState& item = state("Item", 0);
    item.mTransitionItem = true;
    for (AnimationState* s : {&pose, &item}) {
        instance.reset(home);
        instance.setCurrentState(s->getStateNr());
        instance.updateState(0.0f, 0, "_Knife");
        // For Pose the first call only enters the state; these 2 seconds at speed 1 carry its
        // animation past the end, so the when-done rule applies.
        instance.updateState(2.0f, 0, "_Knife");
        EXPECT_EQ(instance.getCurrentState(), home) << s->getName();
        const std::string log = channels();
        // The message contains the address of the instance, so its fixed parts are looked for one
        // by one.
        EXPECT_NE(log.find("\nSTREAM_WARNING: goto fallback state: 0x"), std::string::npos) << log;
        EXPECT_NE(log.find(" newState:Home"), std::string::npos) << log;
    }
}

TEST_F(Instance, TheFireRuleSetsTheTimeOfANonLoopingAnimationOnARisingFire) {
    struct Case {
        float speed;
        float fire;
        // The expected time equals the strength of the fire input and does not depend on the speed
        // of the animation.
        float time;
    } cases[] = {{1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        // A new machine for each case, so that Shot is state 0 again and reset(0) finds it.
        machine = AnimationStateMachine::init();
        AnimationState& shot = state("Shot", 1, c.speed, false);
        shot.setSpeed(0.25f, 0.5f, 0.75f);
        // No fire value used here reaches the range 5 to 6, so this transition is never taken. The
        // state stays the same, and a change of the time comes from the fire rule alone.
        shot.addTransitionTwo(vosk::zarn::io::PIFire, 5.0f, 6.0f, -1, 0.0f, 0.0f, "Shot");
        instance.reset(0);
        instance.updateState(0.0f, 0, "");
        PlayerInput input;
        float a = 0, b = 0, cc = 0;
        // Checked once with fire at 0, so that the press below counts as a rise. The check also
        // hands out the state's three speeds; the second is 0.5.
        instance.checkTransitions(input, a, b, cc);
        EXPECT_EQ(instance.getTime(), 0.0f);
        EXPECT_EQ(b, 0.5f);
        input.set(vosk::zarn::io::PIFire, c.fire);
        instance.checkTransitions(input, a, b, cc);
        EXPECT_EQ(instance.getTime(), c.time) << c.speed << " " << c.fire;
        // Held: no second rise; released and pressed again: a new one.
        instance.updateState(0.125f, 0, "");
        instance.checkTransitions(input, a, b, cc);
        // The time just runs on from where the rule put it, past 1 as well: at speed 0.5 it is 1 +
        // 0.125 * 0.5 = 1.0625.
        EXPECT_EQ(instance.getTime(), c.time + 0.125f * c.speed);
        input.set(vosk::zarn::io::PIFire, 0.0f);
        // The release has to be seen by a check of its own. If the input only went down and up
        // between two checks, there would be no rise.
        instance.checkTransitions(input, a, b, cc);
        input.set(vosk::zarn::io::PIFire, c.fire);
        instance.checkTransitions(input, a, b, cc);
        EXPECT_EQ(instance.getTime(), c.time);
    }
}

TEST_F(Instance, GettersAnswerForTheCurrentStateOnly) {
    // An instance that was never given a state answers with defaults instead of reading the
    // machine.
    EXPECT_EQ(instance.getOtherState(0), -1);
    EXPECT_EQ(instance.getSoundTrigger(), 0);
    AnimationState& s = state("Talk");
    const int other = state("Listen").getStateNr();
    s.setOtherState(1, "Listen");
    s.mSoundTrigger = 4;
    instance.reset(s.getStateNr());
    EXPECT_EQ(instance.getOtherState(1), other);
    // -2 means that the state names nothing in this slot, while the -1 above means that there is
    // no current state.
    EXPECT_EQ(instance.getOtherState(0), -2);
    EXPECT_EQ(instance.getSoundTrigger(), 4);
    s.mSoundTrigger = -1;
    // A negative trigger is handed out as 0, the same answer as for no sound.
    EXPECT_EQ(instance.getSoundTrigger(), 0);
    instance.changeAnimationSpeed(0.5f, 2.0f);
    // The change goes into the animation of the state itself, 1 + 0.5 = 1.5, and not into the
    // instance, so other instances in this state would play faster too.
    EXPECT_EQ(s.mAnimations[0].mSpeed, 1.5f);
    // False means that nothing changed, because the state is already the current one.
    EXPECT_FALSE(instance.setCurrentState(s.getStateNr()));
}

// A rotation of `degrees` about the X axis as the shake writes it.
Mat4 pitchMatrix(float degrees) {
    // The factor is pi / 180, rounded for float. The sine is positive above the diagonal and
    // negative below it; the other way round would describe a turn in the opposite direction.
    const float angle = degrees * 0.0174532924f;
    Mat4 m = Mat4::getIdentity();
    m(1, 1) = std::cos(angle), m(1, 2) = std::sin(angle), m(2, 1) = -std::sin(angle), m(2, 2) = std::cos(angle);
    return m;
}

void expectMatrix(const Mat4& m, const Mat4& expected, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << what << " element " << i;
}

TEST_F(Instance, TheCameraShakeFadesInAndOutSlotBySlot) {
    state("Zero").setCameraShakePitch(0, 10.0f, 1.0f);  // state 0 never shakes
    const int quiet = state("Quiet").getStateNr();
    AnimationState& still = state("Still");
    // With frequency 0 the sine stays at 0: the shake counts as running and answers true, but
    // moves nothing.
    still.setCameraShakePitch(0, 10.0f, 0.0f);
    AnimationState& tilt = state("Tilt");
    // The frequency is pi / 2 per second, so after one second the sine is 1 and the tilt is the
    // full 10 degrees.
    tilt.setCameraShakePitch(0, 10.0f, 1.5707963f);
    AnimationState& fades = state("Fades");
    fades.setCameraShakeUpDown(0, 2.0f, 1.5707963f);
    fades.setCameraShakeFadeIn(0, 4.0f);
    fades.setCameraShakeFadeOut(0, 2.0f);
    fades.setCameraShakeLeftRight(1, 1.0f, 1.5707963f);
    fades.setCameraShakeFadeOut(1, 1.0f);
    AnimationState& held = state("Held");
    // Fades at 1 per second but has a minimum of 0.5, so this shake does not come to an end by
    // itself.
    held.setCameraShakeInOut(0, 1.0f, 1.5707963f);
    held.setCameraShakeFadeOut(0, 1.0f);
    held.setCameraShakeMinFactor(0, 0.5f);

    Mat4 m;
    for (int s : {0, quiet}) {
        instance.reset(s);
        // Spoils the matrix first: the call must write the identity even when it answers false.
        m[5] = 7.0f;
        EXPECT_FALSE(instance.getCameraShakeTransform(m, 0.1f)) << s;
        expectMatrix(m, Mat4::getIdentity(), "no shake");
    }
    instance.reset(still.getStateNr());
    EXPECT_TRUE(instance.getCameraShakeTransform(m, 1.0f));
    expectMatrix(m, Mat4::getIdentity(), "frequency 0");
    instance.reset(tilt.getStateNr());
    EXPECT_TRUE(instance.getCameraShakeTransform(m, 1.0f));  // fade-in 0: full strength at once
    EXPECT_EQ(instance.getShakeFactor(), 1.0f);
    expectMatrix(m, pitchMatrix(10.0f), "10 degrees");

    // Slot 0 fades in over 0.25 s and out over 0.5 s, then slot 1 runs, then the shake ends.
    instance.reset(fades.getStateNr());
    std::vector<float> factors;
    float upDown = 0.0f, leftRight = 0.0f;
    // The bound of 16 keeps the loop finite if the shake should not end; the 15 expected factors
    // stay below it.
    for (int i = 0; i < 16 && instance.getCameraShakeTransform(m, 0.125f); ++i) {
        factors.push_back(instance.getShakeFactor());
        // Elements 12 and 13 are the sideways and vertical translation, so each maximum shows the
        // work of one slot: up and down from slot 0, left and right from slot 1.
        upDown = std::max(upDown, std::fabs(m[13]));
        leftRight = std::max(leftRight, std::fabs(m[12]));
    }
    // Each call advances 0.125 s. Slot 0 rises by 0.125 * 4 = 0.5 a call to 1 and then falls by
    // 0.125 * 2 = 0.25 a call to 0. Slot 1 has no fade-in, so it begins at 1 and falls by 0.125 a
    // call. These steps are exact in binary, so the lists can be compared for equality.
    const std::vector<float> expected = {0.5f,  1.0f,   0.75f, 0.5f,   0.25f, 0.0f,   1.0f, 0.875f,
                                         0.75f, 0.625f, 0.5f,  0.375f, 0.25f, 0.125f, 0.0f};
    EXPECT_EQ(factors, expected);
    EXPECT_GT(upDown, 0.0f);
    EXPECT_GT(leftRight, 0.0f);
    EXPECT_FALSE(instance.getCameraShakeTransform(m, 0.125f));
    expectMatrix(m, Mat4::getIdentity(), "after the last slot");

    instance.reset(held.getStateNr());
    // 2.5 seconds, much longer than the fade needs to reach the minimum, and the shake still
    // answers true.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(instance.getCameraShakeTransform(m, 0.125f));
    EXPECT_EQ(instance.getShakeFactor(), 0.5f);
    // Setting the current state again does not restart the shake; another state does.
    EXPECT_FALSE(instance.setCurrentState(held.getStateNr()));
    EXPECT_EQ(instance.getShakeFactor(), 0.5f);
    EXPECT_TRUE(instance.setCurrentState(tilt.getStateNr()));
    EXPECT_EQ(instance.getShakeFactor(), 0.0f);

    // A state with nothing to play and nowhere to go returns to state 0 once its shake is over.
    AnimationState& jolt = state("Jolt", 0);
    jolt.setCameraShakeRoll(0, 5.0f, 1.0f);
    // At 100 per second a single step of 0.125 s is enough to bring the factor from 1 to 0.
    jolt.setCameraShakeFadeOut(0, 100.0f);
    instance.reset(jolt.getStateNr());
    // The work is in the condition: each call advances the shake, and the one that finds it over
    // also changes the state.
    while (instance.getCameraShakeTransform(m, 0.125f)) {
    }
    EXPECT_EQ(instance.getCurrentState(), 0);
}

// In debug mode each change and check names the instance by its address, the state and its speeds.
TEST_F(Instance, DebugModeMessagesNameTheInstanceTheStateAndItsSpeeds) {
    const int a = state("A").getStateNr();
    AnimationState& b = state("B");
    b.setSpeed(1.5f, 0.5f, 2.0f);
    std::ostringstream address;
    // Printed as a plain pointer, the form in which the messages write the instance.
    address << static_cast<const void*>(&instance);
    const std::string warning = "\nSTREAM_WARNING: ", named = " B speed:1.5/0.5/2";
    machine->setDebugMode(true);
    instance.reset(a);
    instance.updateState(0.0f, 0, "");
    // Throws away what entering A has logged, so that the first step is compared with its own
    // message only.
    channels();
    PlayerInput input;
    float s0 = 0, s1 = 0, s2 = 0;
    // The steps share one instance and build on each other. They must stay in this order: B is
    // set, checked twice while it is not yet entered, then entered, and after that the check has
    // nothing to say.
    const struct {
        const char* what;
        std::function<void()> step;
        std::string said;
    } steps[] = {
        {"a change", [&] { instance.setCurrentState(b.getStateNr()); },
         warning + "setCurrentState:" + address.str() + named},
        {"the input check before entering", [&] { instance.checkTransitions(input, s0, s1, s2); },
         warning + "update:" + address.str() + named},
        {"the time check before entering", [&] { instance.checkTransitions(); }, warning + "update: B speed:1.5/0.5/2"},
        {"the entry", [&] { instance.updateState(0.0f, 0, ""); }, warning + "set new state: " + address.str() + named},
        {"the entered state checked", [&] { instance.checkTransitions(input, s0, s1, s2); }, ""},
    };
    for (const auto& step : steps) {
        step.step();
        // Compared as a whole, so an additional message fails as well as a wrong one; reading also
        // empties the channels for the next step.
        EXPECT_EQ(channels(), step.said) << step.what;
    }
}

TEST_F(Instance, CyclesOfRulesStopAfterAsManyChangesAsTheMachineHasStates) {
    // States without slots are done the moment they are entered, so A and B hand over to each
    // other endlessly within one call unless something stops them.
    AnimationState& a = state("A", 0);
    AnimationState& b = state("B", 0);
    whenDone(a, "B");
    whenDone(b, "A");
    // Outside debug mode the instance says nothing.
    instance.reset(a.getStateNr());
    instance.updateState(0.1f, 0, "");
    // The cycle is cut here too; only the message depends on debug mode.
    EXPECT_EQ(channels(), "");
    machine->setDebugMode(true);
    AnimationState& c = state("C");
    // With C and D the machine has four states, which raises the limit for the cycle of A and B to
    // four changes.
    AnimationState& d = state("D");
    c.addTransitionTwo(3, 0.0f, 1.0f, -1, 0.0f, 0.0f, "D");
    d.addTransitionTwo(3, 0.0f, 1.0f, -1, 0.0f, 0.0f, "C");
    // Repeated to show that the count of changes starts afresh with each call and does not add up
    // over calls.
    for (int call = 0; call < 3; ++call) {
        instance.reset(a.getStateNr());
        instance.updateState(0.1f, 0, "");
        const std::string log = channels();
        EXPECT_NE(log.find("\nSTREAM_WARNING: updateState: more state changes than states, staying in:0x"),
                  std::string::npos)
            << log;
        size_t entered = 0;
        for (size_t at = log.find("set new state: "); at != std::string::npos; at = log.find("set new state: ", at + 1))
            ++entered;
        EXPECT_EQ(entered, 5u);  // the first state and one entry for each of the four changes
    }
    PlayerInput input;
    // 0.5 lies in the range of both transitions, so C leads to D and D back to C within one check.
    input.set(3, 0.5f);
    instance.reset(c.getStateNr());
    float s0 = 0, s1 = 0, s2 = 0;
    instance.checkTransitions(input, s0, s1, s2);
    EXPECT_NE(channels().find("checkTransitions: more state changes than states, staying in:"), std::string::npos);
    // A random transition to itself is no change at all.
    AnimationState& self = state("Self");
    self.mRandomTransitionNames.push_back("Self");
    instance.reset(self.getStateNr());
    instance.updateState(0.1f, 0, "");
    EXPECT_EQ(instance.getCurrentState(), self.getStateNr());
    EXPECT_EQ(channels().find("more state changes"), std::string::npos);
}

TEST_F(Instance, AReplacedMachineIsNeverTouchedAndTheStateIsEnteredAgain) {
    state("Idle");
    // Run gets number 1 and two animations, so the automatic choice plays slot 1 here.
    const int run = state("Run", 2).getStateNr();
    instance.reset(run);
    instance.updateState(0.1f, kAuto, "");
    ASSERT_NE(instance.getCurrentAnimation(), nullptr);
    machine = AnimationStateMachine::init();
    // The old animation went with its machine. The instance notices by itself, without being told,
    // and answers null instead of the old pointer.
    EXPECT_EQ(instance.getCurrentAnimation(), nullptr);
    state("Walk", 1, 0.5f, false);
    AnimationState& again = state("Sprint", 1, 2.0f, false);
    // The new state has the same number as the old one, so the number alone cannot tell the
    // instance that its state was replaced.
    EXPECT_EQ(again.getStateNr(), run);
    machine->setDebugMode(true);
    instance.updateState(0.1f, kAuto, "");
    // Entered like any new state: the slot is chosen again, now 0 because Sprint has just one, and
    // the time starts at 0. The following update gives 0.125 * 2 = 0.25.
    EXPECT_EQ(instance.getCurrentAnimation(), &again.mAnimations[0]);
    EXPECT_EQ(instance.getTime(), 0.0f);
    EXPECT_NE(channels().find("set new state: 0x"), std::string::npos);
    instance.updateState(0.125f, kAuto, "");
    EXPECT_EQ(instance.getTime(), 0.25f);
}

// The sample game's animation states script on the main console, with the sample's files.
struct SampleMachine : Instance {
    SampleMachine() {
        // The files have to be in the folder before the script and the skeleton below are loaded.
        // Copies of the same name already there are replaced by the sample's.
        for (const char* file :
             {"Animations/AnimationStates.con", "Animations/3P/Lb_Idle.anim", "Animations/Soldier.ske"})
            std::filesystem::copy_file(korrin_test::sourceDir() + "/sample/" + file, mFolder / file,
                                       std::filesystem::copy_options::overwrite_existing);
        vosk::zarn::io::registerConsoleAndUtilsCommands();
        // The input numbers the script's transitions name, which the io module registers in the program.
        for (const int input : {vosk::zarn::io::PIThrottle, vosk::zarn::io::PIYaw})
            vosk::zarn::io::addConstantToAllConsoles(vosk::zarn::io::playerInputConstantName(input),
                                                     std::to_string(input));
        EXPECT_TRUE(module->init());
        std::string result;
        const std::string e;
        vosk::zarn::io::mainConsole->run("Animations/AnimationStates.con", e, e, e, e, e, e, e, e, result);
        // Taken again after the script has run, because the machine the tests need is the one
        // active now, not the one from the base fixture.
        machine = AnimationStateMachine::getActiveAnimationStateMachine();
        // The skeleton memory must be set up before the first Skeleton is made.
        Skeleton::initMemory();
        bool ok = false;
        skeleton.emplace("Animations/Soldier.ske", &ok, nullptr);
        EXPECT_TRUE(ok);
    }
    ~SampleMachine() override {
        // Destroyed by hand before the memory is closed. Left to the member's own destructor, it
        // would go only after this body, when its memory is already closed.
        skeleton.reset();
        Skeleton::closeMemory();
        module->close();
        module->release();
    }
    // The pose as the pose tool prints it: position, name and absolute translation of each bone.
    std::string pose() {
        // Brings the absolute matrices up to date; without this call the text would show the
        // previous pose.
        skeleton->transform(nullptr, -1);
        std::string text;
        for (int i = 0; i < skeleton->getBoneCount(); ++i) {
            const Mat4& m = skeleton->getBone(i).absoluteMatrix;
            char line[256];
            std::snprintf(line, sizeof line, "%d %s", i,
                          BoneManager::getInstance().getBoneName(skeleton->getBone(i).nameIndex).c_str());
            text += line;
            // Elements 12 to 14 are the translation of the matrix.
            for (int k = 12; k < 15; ++k) {
                std::snprintf(line, sizeof line, " %.4f", static_cast<double>(m[k]));
                // A tiny negative number is printed as -0.0000. It is written as 0.0000, so that
                // two equal poses do not differ in their text by a sign.
                text += std::string(line) == " -0.0000" ? " 0.0000" : line;
            }
            text += "\n";
        }
        return text;
    }
    std::string poseTool(const std::string& args) {
        // Starts at a value that is not success, so a command that never reports a status fails
        // the check below.
        int status = -1;
        // The path of the tool is quoted for the shell, as it may contain blanks. The skeleton is
        // named relative to the game folder, as for the program itself.
        const std::string out = korrin_test::commandOutput(
            "'" + korrin_test::binaryPath(KORRIN_POSETOOL_FILE) + "' Animations/Soldier.ske " + args, &status);
        EXPECT_EQ(status, 0) << args;
        return out;
    }
    vosk::zarn::animationTools::AnimModule* module = new vosk::zarn::animationTools::AnimModule();
    std::optional<Skeleton> skeleton;
};

TEST_F(SampleMachine, ACrouchIsDoneAfterOneSecondAndTheIdlePosesTheSkeleton) {
    ASSERT_NE(machine, nullptr);
    const int crouch = machine->findState("Lb_Crouch", false), idle = machine->findState("Lb_Idle", false);
    ASSERT_GE(crouch, 0);
    instance.reset(crouch);
    // The first call enters the state, and the other eight bring the time to exactly 1. That is
    // not yet past the end, so the crouch is still current.
    for (int call = 1; call <= 9; ++call) instance.updateState(0.25f, 0, "");
    EXPECT_EQ(instance.getCurrentState(), crouch);
    EXPECT_EQ(instance.getTime(), 1.0f);
    float a = 0, b = 0, c = 0;
    EXPECT_EQ(instance.getCurrentState(a, b, c), crouch);
    EXPECT_EQ(a, 0.5f);
    // This call carries the time over 1, to 1.125. The state changes within the same call, and the
    // idle begins at that time instead of at 0.
    instance.updateState(0.25f, 0, "");
    EXPECT_EQ(instance.getCurrentState(), idle);
    EXPECT_EQ(instance.getTime(), 1.125f);
    EXPECT_EQ(instance.getBlend(), 0.0f);
    // The forced form plays the state's slot at full weight.
    instance.forceUpdateAnimations(*skeleton, 0, -1);
    // The blend is 0 at this point, yet the pose equals the tool's at weight 1: the forced form
    // does not use the blend.
    EXPECT_EQ(pose(), poseTool("--anim Animations/3P/Lb_Idle.anim 1.125 1 1"));

    instance.updateState(0.25f, 0, "");
    EXPECT_EQ(instance.getTime(), 1.375f);
    EXPECT_EQ(instance.getBlend(), 1.0f);
    // The ordinary form uses the blend, which has reached 1, so it too must match the tool at full
    // weight.
    instance.updateAnimations(*skeleton, 0, -1);
    const std::string posed = pose();
    EXPECT_EQ(posed, poseTool("--anim Animations/3P/Lb_Idle.anim 1.375 1 1"));
    // The pose without an animation is different, so the agreement above does show that the
    // animation moved the bones.
    EXPECT_NE(posed, poseTool(""));
    // A slot the state lacks plays nothing.
    instance.updateAnimations(*skeleton, 1, -1);
    EXPECT_EQ(pose(), posed);
    // The blend mixes into the pose the skeleton holds.
    instance.setBlend(0.0f);
    instance.updateAnimations(*skeleton, 0, -1);
    // At weight 0 the animation adds nothing, and the pose from before stays instead of falling
    // back to the skeleton's rest pose.
    EXPECT_EQ(pose(), posed);

    machine->setDebugMode(true);
    // Empties the channels, so the comparison sees the message of one update only.
    channels();
    instance.updateAnimations(*skeleton, 0, -1);
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: current updateAnimations for grp:0 file:Animations/3P/Lb_Idle.anim frame:1.375");
}

// The sample's standing soldier runs at 6 a second on throttle or strafe, the AI template's top
// speed, which the bots' full throttle asks for; released, it stands again and moves at 1.
TEST_F(SampleMachine, AStandingSoldierRunsWhileItHasThrottleOrStrafe) {
    ASSERT_NE(machine, nullptr);
    const int stand = machine->findState("Lb_Stand", false), run = machine->findState("Lb_Run", false);
    ASSERT_GE(stand, 0);
    ASSERT_GE(run, 0);
    instance.reset(stand);
    struct Case {
        const char* name;
        float throttle, strafe;
        int state;
        float speed;
    };
    // The cases run in order on one instance, and each starts in the state the one before left.
    // "Released" therefore shows the way back from running, and "noise" shows that 0.0005 is too
    // small to leave standing.
    const Case cases[] = {
        {"standing still", 0.0f, 0.0f, stand, 1.0f},         {"full throttle", 1.0f, 0.0f, run, 6.0f},
        {"still running backwards", -0.3f, 0.0f, run, 6.0f}, {"released", 0.0f, 0.0f, stand, 1.0f},
        {"noise", 0.0005f, -0.0005f, stand, 1.0f},           {"strafing", 0.0f, -1.0f, run, 6.0f},
    };
    for (const Case& c : cases) {
        // A new input for each case, so nothing from the previous case is still pressed.
        PlayerInput input;
        input.set(vosk::zarn::io::PIThrottle, c.throttle);
        input.set(vosk::zarn::io::PIYaw, c.strafe);
        float throttle = 0, turn = 0, strafe = 0;
        // One check both changes the state and hands out the speeds, and these are already those
        // of the new state: full throttle gives 6 in the same call that leaves Lb_Stand.
        instance.checkTransitions(input, throttle, turn, strafe);
        EXPECT_EQ(instance.getCurrentState(), c.state) << c.name;
        EXPECT_EQ(throttle, c.speed) << c.name;
        EXPECT_EQ(strafe, c.speed) << c.name;
        // Only moving ahead and sideways becomes faster; the turn speed is 1 in both states.
        EXPECT_EQ(turn, 1.0f) << c.name;
    }
}

}  // namespace animation_instance

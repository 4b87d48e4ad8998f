// The "AnimationStateMachine" commands, in registration order. `init` is always active; the machine
// commands while there is an active state machine, the state commands while it has an active
// state (asking prints "No AnimationState active" while it has none). Every run fetches its
// machine or state afresh: a script may replace the machine between two lines.
#include <list>
#include <string>

#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn::animationTools {

namespace {
namespace asm_commands {

using anim::AnimationState;
using anim::AnimationStateMachine;
using Text = const std::string&;

// Each command object below gets this list in its constructor. Objects at namespace scope in one
// source file are constructed from top to bottom, so the list has to stay above them or they would
// be handed one that isn't built yet.
std::list<ConsoleObject*> gList;

AnimationStateMachine* machine() { return AnimationStateMachine::getActiveAnimationStateMachine(); }
bool hasMachine() { return machine() != nullptr; }
bool hasState() { return AnimationStateMachine::getActiveAnimationState() != nullptr; }

constexpr ConsoleBindingOptions kOnMachine{.active = &hasMachine};
constexpr ConsoleBindingOptions kOnState{.active = &hasState};

// The operation on the active machine, or on its active state; nothing when there is none.
template <class F>
void onMachine(F&& f) {
    // f is finished before this returns, which is why the commands' inner lambdas may capture
    // their arguments by reference. The test makes a command that runs without a machine do
    // nothing instead of using a null pointer.
    if (AnimationStateMachine* m = machine()) f(*m);
}
template <class F>
void onState(F&& f) {
    if (AnimationState* s = AnimationStateMachine::getActiveAnimationState()) f(*s);
}

// The commands pass only short names such as "init"; the class part of
// "AnimationStateMachine.init" comes from here. It therefore has to be constructed before the
// first of them, which its place in the file ensures.
SetConsoleClassDefaults sDefaults("AnimationStateMachine", c_fullAccess);

// Takes no options and calls the static function directly. Through onMachine it would do nothing
// while there is no machine.
ConsoleMethod<void()> sInit(gList, "init", [] { AnimationStateMachine::init(); });
ConsoleMethod<void()> sSaveAnimationCache(
    gList, "saveAnimationCache", [] { onMachine([](AnimationStateMachine& m) { m.saveCache(); }); }, kOnMachine);
ConsoleMethod<void(Text)> sAddSpeakConnectionSymbol(
    gList, "addSpeakConnectionSymbol",
    [](Text symbol) { onMachine([&](AnimationStateMachine& m) { m.addSpeakConnectionSymbol(symbol); }); }, kOnMachine);
ConsoleMethod<void()> sWriteAnimationSpeedChanges(
    gList, "writeAnimationSpeedChanges",
    [] { onMachine([](AnimationStateMachine& m) { m.writeAnimationSpeedChanges(); }); }, kOnMachine);
ConsoleMethod<void(Text)> sCreateState(
    gList, "createState", [](Text name) { onMachine([&](AnimationStateMachine& m) { m.createState(name); }); },
    kOnMachine);
// The 3p replacement and speed come before the 1p pair, in the same order as the method's
// parameters. Both pairs have the same types, so swapping them would still compile.
ConsoleMethod<void(Text, Text, Text, float, Text, float)> sCopyState(
    gList, "copyState",
    [](Text newName, Text search, Text replace3p, float speed3p, Text replace1p, float speed1p) {
        onMachine(
            [&](AnimationStateMachine& m) { m.copyState(newName, search, replace3p, speed3p, replace1p, speed1p); });
    },
    kOnMachine);
ConsoleMethod<void(Text, Text)> sCopyState2(
    gList, "copyState2",
    [](Text newName, Text search) { onMachine([&](AnimationStateMachine& m) { m.copyState2(newName, search); }); },
    kOnMachine);
// The state commands further down take no name for the state they change. They act on whichever
// state is active when they run, so the order of a script's lines decides what is edited.
ConsoleMethod<void(Text)> sSetActiveState(
    gList, "setActiveState", [](Text name) { onMachine([&](AnimationStateMachine& m) { m.setActiveState(name); }); },
    kOnMachine);
ConsoleMethod<void(Text)> sSaveAll(
    gList, "saveAll", [](Text path) { onMachine([&](AnimationStateMachine& m) { m.saveAll(path); }); }, kOnMachine);
ConsoleMethod<void(bool)> sDebugMode(
    gList, "debugMode", [](bool on) { onMachine([&](AnimationStateMachine& m) { m.setDebugMode(on); }); }, kOnMachine);

// Sets the flag only ever to true; no command in this list switches it off again.
ConsoleMethod<void()> sResetSkeleton(
    gList, "resetSkeleton", [] { onState([](AnimationState& s) { s.mResetSkeleton = true; }); }, kOnState);
ConsoleMethod<void(Text)> sSetAnimationGroup(
    gList, "setAnimationGroup", [](Text group) { onState([&](AnimationState& s) { s.setAnimationGroup(group); }); },
    kOnState);
ConsoleMethod<void(Text, float, bool)> sAddAnimation(
    gList, "addAnimation",
    [](Text path, float speed, bool looping) {
        onState([&](AnimationState& s) { s.addAnimation(path, speed, looping); });
    },
    kOnState);
// Each call writes all three flags, so it replaces an earlier one instead of adding to it: (true,
// false, false) and then (false, true, false) leaves just mRemoveY set.
ConsoleMethod<void(bool, bool, bool)> sRemoveXYZonAnimations(
    gList, "removeXYZonAnimations",
    [](bool x, bool y, bool z) { onState([&](AnimationState& s) { s.mRemoveX = x, s.mRemoveY = y, s.mRemoveZ = z; }); },
    kOnState);
// The single condition goes through the two-condition method, with input -1 and a range of 0 to 0
// in the second place: (3, 0.5, 1, "run") becomes (3, 0.5, 1, -1, 0, 0, "run").
ConsoleMethod<void(int, float, float, Text)> sAddTransitionOne(
    gList, "addTransitionOne",
    [](int input, float min, float max, Text target) {
        onState([&](AnimationState& s) { s.addTransitionTwo(input, min, max, -1, 0.0f, 0.0f, target); });
    },
    kOnState);
// Names no transition, so what it extends depends on the calls made before it.
ConsoleMethod<void(int, float, float)> sAddToLatestTransition(
    gList, "addToLatestTransition",
    [](int input, float min, float max) {
        onState([&](AnimationState& s) { s.addToLatestTransition(input, min, max); });
    },
    kOnState);
ConsoleMethod<void(Text)> sAddTransitionWhenDone(
    gList, "addTransitionWhenDone",
    [](Text target) {
        onState([&](AnimationState& s) {
            // Name and number belong together: setting the number back to -1 keeps one left from
            // an earlier target from standing beside the new name. A second call replaces the
            // first target.
            s.mGotoStateWhenDoneName = target;
            s.mGotoStateWhenDone = -1;
        });
    },
    kOnState);
ConsoleMethod<void(int, Text)> sSetOtherState(
    gList, "setOtherState",
    [](int slot, Text target) { onState([&](AnimationState& s) { s.setOtherState(slot, target); }); }, kOnState);
ConsoleMethod<void(Text)> sReturnToState(
    gList, "returnToState", [](Text target) { onState([&](AnimationState& s) { s.returnToState(target); }); },
    kOnState);
ConsoleMethod<void(Text)> sAddIdle(
    gList, "addIdle", [](Text target) { onState([&](AnimationState& s) { s.addIdle(target); }); }, kOnState);
ConsoleMethod<void()> sClearAllIdles(
    gList, "clearAllIdles", [] { onState([](AnimationState& s) { s.clearAllIdles(); }); }, kOnState);
ConsoleMethod<void(float, float, float)> sSetSpeed(
    gList, "setSpeed", [](float a, float b, float c) { onState([&](AnimationState& s) { s.setSpeed(a, b, c); }); },
    kOnState);
ConsoleMethod<void(Text)> sAddRandomTransition(
    gList, "addRandomTransition",
    [](Text target) {
        onState([&](AnimationState& s) {
            // The two lists run in parallel, entry i of one belonging to entry i of the other, so
            // both must grow in the same step. Adding "a" and then "b" appends those names and two
            // entries of -1; a repeated name is added again.
            s.mRandomTransitionNames.push_back(target);
            s.mRandomTransitionStates.push_back(-1);
        });
    },
    kOnState);
ConsoleMethod<void(float)> sSetMorphFactor(
    gList, "setMorphFactor", [](float factor) { onState([&](AnimationState& s) { s.mMorphFactor = factor; }); },
    kOnState);
ConsoleMethod<void(int, float, bool)> sSetAnimationInfo(
    gList, "setAnimationInfo",
    [](int slot, float speed, bool looping) {
        onState([&](AnimationState& s) { s.setAnimationInfo(slot, speed, looping); });
    },
    kOnState);
ConsoleMethod<void(int)> sSetFlag(
    gList, "setFlag", [](int bits) { onState([&](AnimationState& s) { s.setFlag(bits); }); }, kOnState);
ConsoleMethod<void()> sAddTransitionItem(
    gList, "addTransitionItem", [] { onState([](AnimationState& s) { s.mTransitionItem = true; }); }, kOnState);
ConsoleMethod<void(bool)> sSetUseRandomStartTime(
    gList, "setUseRandomStartTime", [](bool on) { onState([&](AnimationState& s) { s.mUseRandomStartTime = on; }); },
    kOnState);
ConsoleMethod<void(int)> sSetSoundTrigger(
    gList, "setSoundTrigger", [](int trigger) { onState([&](AnimationState& s) { s.mSoundTrigger = trigger; }); },
    kOnState);

// The camera-shake setters share their signatures: the member to call is a template argument.
template <void (AnimationState::*Set)(int, float, float)>
void shakePair(int slot, float amplitude, float frequency) {
    // The brackets around s.*Set are required, because a call binds tighter than .* does. Each
    // setter yields its own plain function, whose address can be given to a ConsoleMethod just as
    // the lambdas above are.
    onState([&](AnimationState& s) { (s.*Set)(slot, amplitude, frequency); });
}
template <void (AnimationState::*Set)(int, float)>
void shakeValue(int slot, float value) {
    onState([&](AnimationState& s) { (s.*Set)(slot, value); });
}
using ShakePair = ConsoleMethod<void(int, float, float)>;
using ShakeValue = ConsoleMethod<void(int, float)>;

// The script name and the member are written separately, and the six pair setters share one
// signature. A mismatch between the two would compile and quietly drive another setter.
ShakePair sSetCameraShakePitch(gList, "setCameraShakePitch", &shakePair<&AnimationState::setCameraShakePitch>,
                               kOnState);
ShakePair sSetCameraShakeYaw(gList, "setCameraShakeYaw", &shakePair<&AnimationState::setCameraShakeYaw>, kOnState);
ShakePair sSetCameraShakeRoll(gList, "setCameraShakeRoll", &shakePair<&AnimationState::setCameraShakeRoll>, kOnState);
ShakePair sSetCameraShakeLeftRight(gList, "setCameraShakeLeftRight",
                                   &shakePair<&AnimationState::setCameraShakeLeftRight>, kOnState);
ShakePair sSetCameraShakeUpDown(gList, "setCameraShakeUpDown", &shakePair<&AnimationState::setCameraShakeUpDown>,
                                kOnState);
ShakePair sSetCameraShakeInOut(gList, "setCameraShakeInOut", &shakePair<&AnimationState::setCameraShakeInOut>,
                               kOnState);
ShakeValue sSetCameraShakeFadeIn(gList, "setCameraShakeFadeIn", &shakeValue<&AnimationState::setCameraShakeFadeIn>,
                                 kOnState);
ShakeValue sSetCameraShakeFadeOut(gList, "setCameraShakeFadeOut", &shakeValue<&AnimationState::setCameraShakeFadeOut>,
                                  kOnState);
ShakeValue sSetCameraShakeMinFactor(gList, "setCameraShakeMinFactor",
                                    &shakeValue<&AnimationState::setCameraShakeMinFactor>, kOnState);

// These act on the machine again and need no active state; the two speed setters name theirs.
// Their place at the end matters, since the order of definition is the order of registration.
ConsoleMethod<void()> sList(
    gList, "list", [] { onMachine([](AnimationStateMachine& m) { m.list(); }); }, kOnMachine);
ConsoleMethod<void(Text, float)> sSet1pAnimationSpeed(
    gList, "set1pAnimationSpeed",
    [](Text state, float speed) { onMachine([&](AnimationStateMachine& m) { m.set1pAnimationSpeed(state, speed); }); },
    kOnMachine);
ConsoleMethod<void(Text, float)> sSet3pAnimationSpeed(
    gList, "set3pAnimationSpeed",
    [](Text state, float speed) { onMachine([&](AnimationStateMachine& m) { m.set3pAnimationSpeed(state, speed); }); },
    kOnMachine);

}  // namespace asm_commands
}  // namespace

// Hands out the list itself, not a copy, so AnimModule's close passes the same list its init did.
// Static constructors fill it, so code running during another source file's static initialisation
// can't rely on it being complete.
const std::list<ConsoleObject*>& animationStateMachineCommands() { return asm_commands::gList; }

}  // namespace vosk::zarn::animationTools

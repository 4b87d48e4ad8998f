/*
 * Drives skeletal animation through a graph of named states that one active machine owns. Setup
 * calls such as createState and addAnimation fill the states; links between states are kept as
 * names and turned into state numbers on first use. An instance holds its own state number, time,
 * blend and shake, and finds the state through the active machine when it needs it. updateState
 * advances the time, enters states and follows the changes that AnimationState::update asks for.
 * checkTransitions picks the next state from input or idle time, and updateAnimations poses the
 * skeleton with the animation that updateState entered.
 */
#include "Engine/BoneAnimation/AnimationStateMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileReplace.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Io/PlayerInput.h"
#include "engine/console/Console.h"

namespace vosk::anim {

using zarn::Mat4;
using zarn::streamDebug;
using zarn::streamError;
using zarn::streamInfo;
using zarn::streamWarning;

const char* const firstPersonTweakingScript = "Animations/1pAnimationsTweaking.con";
const char* const thirdPersonTweakingScript = "Animations/3pAnimationsTweaking.con";
const char* const miscTweakingScript = "Animations/MiscAnimationsTweaking.con";

// Owns the one active machine. Instances reach it through a static getter and keep no pointer to
// it, so init can replace it under them.
std::unique_ptr<AnimationStateMachine> AnimationStateMachine::sActive;

namespace {
// Source of the machines' serial numbers, the first being 1. Instances compare serials and not
// addresses, since a new machine may be placed where the old one was freed.
uint64_t sMachinesMade = 0;
}  // namespace

// Replaces each occurrence and tells whether there was one. The search resumes behind the inserted
// text, so a replacement that contains the search text does not loop: "StandStand" with "Stand" to
// "StandUp" gives "StandUpStandUp". An empty replacement is refused, so this cannot delete text.
bool replaceSubString(std::string& text, const std::string& search, const std::string& replacement) {
    if (text.empty() || search.empty() || replacement.empty() || search == replacement) return false;
    bool replaced = false;
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size())) {
        text.replace(at, search.size(), replacement);
        replaced = true;
    }
    return replaced;
}

// ---- States -------------------------------------------------------------------------------------

AnimationState::AnimationState(AnimationStateMachine& machine, const std::string& name, int stateNr)
    : mMachine(machine), mStateNr(stateNr), mName(name) {}

bool AnimationState::debugMode() const { return mMachine.getDebugMode(); }

std::string AnimationState::speedText() const {
    std::ostringstream text;
    text << mSpeed[0] << '/' << mSpeed[1] << '/' << mSpeed[2];
    return text.str();
}

std::string AnimationState::nameAndSpeeds() const { return mName + " speed:" + speedText(); }

// Takes over the settings and links of another state. The name, the state number and the animation
// slots remain the copy's own; copyStateAs fills the slots afterwards, because their file names
// change.
void AnimationState::copyStateData(const AnimationState* from) {
    mRemoveX = from->mRemoveX, mRemoveY = from->mRemoveY, mRemoveZ = from->mRemoveZ;
    mTransitionItem = from->mTransitionItem;
    mUseRandomStartTime = from->mUseRandomStartTime;
    mRandomTransitionNames = from->mRandomTransitionNames;
    mRandomTransitionStates = from->mRandomTransitionStates;
    mFlags = from->mFlags;
    mMorphFactor = from->mMorphFactor;
    mReturnToState = from->mReturnToState;
    mReturnToStateName = from->mReturnToStateName;
    std::copy(std::begin(from->mCameraShakes), std::end(from->mCameraShakes), std::begin(mCameraShakes));
    mGotoStateWhenDone = from->mGotoStateWhenDone;
    mGotoStateWhenDoneName = from->mGotoStateWhenDoneName;
    std::copy(std::begin(from->mSpeed), std::end(from->mSpeed), std::begin(mSpeed));
    mIdles = from->mIdles;
    mTransitions = from->mTransitions;
    mAnimationGroups = from->mAnimationGroups;
    std::copy(std::begin(from->mOtherStateNames), std::end(from->mOtherStateNames), std::begin(mOtherStateNames));
    std::copy(std::begin(from->mOtherStates), std::end(from->mOtherStates), std::begin(mOtherStates));
}

// Maps the group to the slot that the next added animation will fill, so it has to be called
// before that addAnimation. With one slot filled the group gets 1. A group given twice keeps its
// first slot.
void AnimationState::setAnimationGroup(const std::string& group) {
    mAnimationGroups.emplace(group, static_cast<int>(mAnimations.size()));
}

bool AnimationState::addAnimation(const std::string& path, float speed, bool looping) {
    return addAnimationAs("AnimationStateMachine.addAnimation", path, speed, looping);
}

// Fills the next of two slots: slot 0 holds the third-person animation, slot 1 the first-person
// one. A third animation is ignored and still reported as success; false means that the path was
// refused or the file did not load, and the slots are then unchanged.
bool AnimationState::addAnimationAs(const char* command, const std::string& path, float speed, bool looping) {
    if (mAnimations.size() >= 2) return true;
    // A remote user names no file outside the game folder, not even to have it tried.
    if (!zarn::io::checkRemotePath(command, path)) return false;
    NamedAnimation* animation = mMachine.getAnimation(path);
    if (animation == nullptr) {
        if (debugMode()) streamWarning() << "addAnimation to " << mName << " = " << path << " animation file not found";
        return false;
    }
    if (debugMode()) streamWarning() << "LoadedAnimationFile:" << path << " for group:" << mAnimations.size();
    // Reads the axis flags as they stand now, so they have to be set before the animation is
    // added. The change is made to the animation of the record, which other states that name the
    // same file share.
    if ((mRemoveX || mRemoveY || mRemoveZ) && animation->mBoneAnimation != nullptr)
        animation->mBoneAnimation->removeAxisMovement(mRemoveX, mRemoveY, mRemoveZ);
    mAnimations.push_back(AnimationInfo{animation, speed, looping});
    // A first-person file added first belongs in slot 1, so it is copied there and slot 0 is left
    // with a null animation. Both slots then count as filled and later additions are ignored. Code
    // that reads a slot therefore has to allow for a null mAnimation.
    if (mAnimations.size() == 1 && path.find("1p") != std::string::npos) {
        if (debugMode()) streamWarning() << "3P animations not found, use 1P instead:" << path;
        mAnimations.push_back(mAnimations.front());
        mAnimations.front().mAnimation = nullptr;
    }
    // This is only a report: the animation stays in its slot and the call succeeds.
    if (mAnimations.size() == 2 && mAnimations[1].mAnimation != nullptr &&
        mAnimations[1].mAnimation->mName.find("/3P") != std::string::npos)
        streamError() << "3P animation used on 1P animation group error. path:" << mAnimations[1].mAnimation->mName
                      << " state:" << mName;
    return true;
}

void AnimationState::setAnimationInfo(int slot, float speed, bool looping) {
    if (slot < 0 || slot >= static_cast<int>(mAnimations.size())) return;
    mAnimations[static_cast<size_t>(slot)].mSpeed = speed;
    mAnimations[static_cast<size_t>(slot)].mLooping = looping;
}

void AnimationState::changeAnimationSpeed(float delta3p, float delta1p) {
    if (!mAnimations.empty()) mAnimations[0].mSpeed += delta3p;
    if (mAnimations.size() > 1) mAnimations[1].mSpeed += delta1p;
}

// Adds a transition that needs both inputs in range. Bounds of exactly -1 or 1 are widened for the
// first input: 0.5 to 1 is stored as 0.5 to 999999, so a value of 1.3 still passes. The second
// range is stored as given. The target is kept as a name and looked up at the first check, so it
// may be created later.
void AnimationState::addTransitionTwo(int input1, float min1, float max1, int input2, float min2, float max2,
                                      const std::string& target) {
    // An axis's full range -1..1 admits every value.
    auto widen = [](float v) { return v == -1.0f ? -999999.0f : v == 1.0f ? 999999.0f : v; };
    TransitionInfo transition;
    transition.mInput[0] = input1;
    transition.mInput[1] = input2;
    transition.mRange[0][0] = widen(min1);
    transition.mRange[0][1] = widen(max1);
    transition.mRange[1][0] = min2;
    transition.mRange[1][1] = max2;
    transition.mStateName = target;
    mTransitions.push_back(std::move(transition));
}

// Sets the second condition of the transition added last, replacing one that it already had.
// Without a transition it does nothing.
void AnimationState::addToLatestTransition(int input2, float min2, float max2) {
    if (mTransitions.empty()) return;
    TransitionInfo& last = mTransitions.back();
    last.mInput[1] = input2;
    last.mRange[1][0] = min2;
    last.mRange[1][1] = max2;
}

void AnimationState::setOtherState(int slot, const std::string& name) {
    if (slot < 0 || slot > 1) return;
    mOtherStateNames[slot] = name;
    // -1 marks the name as not looked up yet, so a number found for the former name is not used
    // again.
    mOtherStates[slot] = -1;
}

// Looks the name up on first use and keeps the number. -2 stands for a slot out of range or a name
// that was not found; since it differs from -1, a failed lookup is not repeated, even if that
// state is created later.
int AnimationState::getOtherState(int slot) {
    if (slot < 0 || slot > 1) return -2;
    if (mOtherStates[slot] == -1) {
        mOtherStates[slot] = mMachine.findState(mOtherStateNames[slot], true);
        if (mOtherStates[slot] == -1) {
            if (debugMode())
                streamWarning() << nameAndSpeeds() << " otherState " << mOtherStateNames[slot] << " not found";
            mOtherStates[slot] = -2;
        }
    }
    return mOtherStates[slot];
}

// Access through here switches the slot on, so each setter below activates its shake, even when it
// stores 0. Slots other than 0 and 1 give null and the setters then do nothing.
CameraShakeInfo* AnimationState::shakeSlot(int slot) {
    if (slot < 0 || slot > 1) return nullptr;
    mCameraShakes[slot].mActive = true;
    return &mCameraShakes[slot];
}

// The member pointer selects which motion to set, so the six setters share one range check.
// Element 0 is the amplitude and element 1 the frequency, the order in which
// getCameraShakeTransform reads them.
void AnimationState::setShakePair(int slot, float (CameraShakeInfo::*pair)[2], float amplitude, float frequency) {
    if (CameraShakeInfo* shake = shakeSlot(slot)) {
        (shake->*pair)[0] = amplitude;
        (shake->*pair)[1] = frequency;
    }
}

void AnimationState::setCameraShakePitch(int slot, float a, float f) {
    setShakePair(slot, &CameraShakeInfo::mPitch, a, f);
}
void AnimationState::setCameraShakeYaw(int slot, float a, float f) { setShakePair(slot, &CameraShakeInfo::mYaw, a, f); }
void AnimationState::setCameraShakeRoll(int slot, float a, float f) {
    setShakePair(slot, &CameraShakeInfo::mRoll, a, f);
}
void AnimationState::setCameraShakeUpDown(int slot, float a, float f) {
    setShakePair(slot, &CameraShakeInfo::mUpDown, a, f);
}
void AnimationState::setCameraShakeLeftRight(int slot, float a, float f) {
    setShakePair(slot, &CameraShakeInfo::mLeftRight, a, f);
}
void AnimationState::setCameraShakeInOut(int slot, float a, float f) {
    setShakePair(slot, &CameraShakeInfo::mInOut, a, f);
}
// The value is a rate per unit of time: 2 brings the shake to full strength in half a unit. With 0
// or less it starts at full strength.
void AnimationState::setCameraShakeFadeIn(int slot, float value) {
    if (CameraShakeInfo* shake = shakeSlot(slot)) shake->mFadeIn = value;
}
// Also a rate. With 0 or less the shake does not fade, and it goes on until the instance changes
// or restarts its state.
void AnimationState::setCameraShakeFadeOut(int slot, float value) {
    if (CameraShakeInfo* shake = shakeSlot(slot)) shake->mFadeOut = value;
}
void AnimationState::setCameraShakeMinFactor(int slot, float value) {
    if (CameraShakeInfo* shake = shakeSlot(slot)) shake->mMinFactor = value;
}

// Decides whether the state is to be left without any input. The result is a state number, -1 to
// stay, or -2 or poseState, both of which updateState turns into the fallback state. The goto
// state comes first, then the item transition, then the random one; a state with a valid goto
// state never reaches the other two.
int AnimationState::update(float time, const std::string& itemSuffix) {
    if (mGotoStateWhenDone == -1) {
        if (mGotoStateWhenDoneName == "_POSE_") {
            mGotoStateWhenDone = poseState;
        } else {
            mGotoStateWhenDone = mMachine.findState(mGotoStateWhenDoneName, true);
            if (mGotoStateWhenDone == -1) {
                if (debugMode())
                    streamWarning() << nameAndSpeeds() << " return to " << mGotoStateWhenDoneName << " not found";
                mGotoStateWhenDone = -2;
            }
        }
    }
    if (mGotoStateWhenDone >= 0) {
        // An animation runs from 0 to 1, and backwards with a negative speed, so leaving either
        // end means it is done. At exactly 1.0 the state stays; at 1.02 or -0.01 it is left. The
        // 100.0 that enter sets for a state without a usable slot passes this test at once.
        if (!(time > 1.0f || time < 0.0f)) return -1;
        if (debugMode()) {
            std::ostream& out = streamWarning() << nameAndSpeeds();
            if (mGotoStateWhenDone == poseState) {
                out << " gotoStateWhenDone: _POSE_";
            } else if (const AnimationState* target = mMachine.getState(mGotoStateWhenDone)) {
                out << " gotoStateWhenDone:" << target->nameAndSpeeds();
            }
        }
        return mGotoStateWhenDone;
    }
    // The target is this state's name with the suffix appended: "Hold" with "Rifle" leads to
    // "HoldRifle". The number is not kept, because the suffix can differ from call to call.
    if (mTransitionItem) {
        const std::string name = mName + itemSuffix;
        const int found = mMachine.findState(name, true);
        if (found != -1) return found;
        if (debugMode()) streamWarning() << "ItemTransitionNotFoundState:" << name;
        return -2;
    }
    if (!mRandomTransitionNames.empty()) {
        // New entries start as -1, not looked up. A name that is not found stays at -1, which
        // tells the caller to stay in the state, and it is looked up again when it is next drawn.
        mRandomTransitionStates.resize(mRandomTransitionNames.size(), -1);
        const size_t r = static_cast<size_t>(rand()) % mRandomTransitionNames.size();
        if (mRandomTransitionStates[r] == -1)
            mRandomTransitionStates[r] = mMachine.findState(mRandomTransitionNames[r], true);
        return mRandomTransitionStates[r];
    }
    return -1;
}

// Gives the state to return to, or a random idle state once the idle time has run out. The first
// call resolves the return state and the idles, by which time all states should have been created.
// If the return state is not found it stays -1, so the caller changes nothing and the next call
// searches again.
int AnimationState::checkTransitions(float timeToIdle) {
    if (mReturnToState == -1) {
        if (mTransitionItem || mReturnToStateName.empty()) {
            mReturnToState = mStateNr;
        } else {
            mReturnToState = mMachine.findState(mReturnToStateName, true);
            if (mReturnToState == -1) streamError() << "return to " << mReturnToStateName << " not found";
        }
        // Drops the idles whose state does not exist, so the random pick below meets valid numbers
        // only. Each restart follows a removal, so the loop comes to an end.
        for (size_t i = 0; i < mIdles.size();) {
            mIdles[i].mState = mMachine.findState(mIdles[i].mStateName, true);
            if (mIdles[i].mState != -1) {
                ++i;
                continue;
            }
            if (debugMode()) streamWarning() << "idleState not found:" << mIdles[i].mStateName;
            mIdles.erase(mIdles.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;  // the scan starts again from the first idle
        }
    }
    int result = mReturnToState;
    if (timeToIdle < 0.0f) {
        if (debugMode())
            streamDebug() << "idleSz:" << mIdles.size() << " mStateNr:" << mStateNr << " newState:" << result
                          << " state:" << nameAndSpeeds();
        // Only a state that returns to itself goes idle; one that returns elsewhere does so
        // whatever the idle time. The test for an empty list also keeps the modulo from dividing
        // by zero.
        if (result == mStateNr && !mIdles.empty()) {
            if (debugMode()) streamWarning() << result << " timeInState reached idle:" << timeToIdle;
            result = mIdles[static_cast<size_t>(rand()) % mIdles.size()].mState;
        }
    }
    return result;
}

// The first transition whose conditions hold wins, so the order in which they were added is their
// priority. If none holds, the return or idle state from the other overload is the result. The
// speeds are those of this state, even when the result is another one.
int AnimationState::checkTransitions(const zarn::io::PlayerInput& input, float& speed0, float& speed1, float& speed2,
                                     float timeToIdle) {
    speed0 = mSpeed[0], speed1 = mSpeed[1], speed2 = mSpeed[2];
    const int result = checkTransitions(timeToIdle);
    for (TransitionInfo& transition : mTransitions) {
        if (transition.mState == -2) continue;
        if (transition.mState == -1) {
            transition.mState = mMachine.findState(transition.mStateName, true);
            if (transition.mState == -1) {
                if (debugMode())
                    streamWarning() << "transitionTo \"" << transition.mStateName << "\" not found in state \"" << mName
                                    << '"';
                transition.mState = -2;
            }
            // The name has served its purpose: from here on mState is either a number or -2, and
            // neither is looked up again.
            transition.mStateName.clear();
        }
        // A transition without a first input is never taken, whatever its second input says.
        if (transition.mInput[0] == -1) continue;
        bool holds = true;
        // Both ends of a range count as inside. An input of -1 ends the list, so a transition with
        // one condition needs only that one. For the range 0.1 to 999999 a value of 0.1 holds and
        // 0.05 does not.
        for (int k = 0; k < 2 && holds && transition.mInput[k] != -1; ++k) {
            const float value = input.value(transition.mInput[k]);
            holds = transition.mRange[k][0] <= value && value <= transition.mRange[k][1];
        }
        if (holds) return transition.mState;
    }
    return result;
}

// A second input counts only if the first one is set, in step with checkTransitions, which skips a
// transition without a first input.
bool AnimationState::hasInputTransition(int input) const {
    return std::any_of(mTransitions.begin(), mTransitions.end(), [input](const TransitionInfo& t) {
        return t.mInput[0] == input || (t.mInput[0] != -1 && t.mInput[1] == input);
    });
}

// ---- The machine --------------------------------------------------------------------------------

AnimationStateMachine::AnimationStateMachine() : mSerial(++sMachinesMade) {
    // -1 means that no state belongs to the character code; 0 would name the first state.
    std::fill(std::begin(mSpeakConnectionStates), std::end(mSpeakConnectionStates), -1);
}

AnimationStateMachine::~AnimationStateMachine() = default;

AnimationStateMachine* AnimationStateMachine::init() {
    sActive.reset();  // the old machine goes first, with its states and animations
    sActive = std::make_unique<AnimationStateMachine>();
    return sActive.get();
}

AnimationState* AnimationStateMachine::getActiveAnimationState() {
    return sActive != nullptr ? sActive->getActiveState() : nullptr;
}

// Appends a state and makes it the active one, which the setup calls that follow work on. Its
// number is its index in mStates, and lookups depend on that. A name that already exists is
// reported, yet a state is added all the same. The machine owns the result, and its address stays
// the same as more states are added.
AnimationState* AnimationStateMachine::createState(const std::string& name) {
    if (findState(name, false) != -1) streamError() << "createState. State already exists:" << name;
    const int number = getNumStates();
    mStateNames.emplace(name, number);  // a name given twice keeps its first number
    mStates.push_back(std::make_unique<AnimationState>(*this, name, number));
    mActiveState = mStates.back().get();
    return mActiveState;
}

AnimationState* AnimationStateMachine::getActiveState() const {
    if (mStates.empty()) {
        streamWarning() << "No AnimationState active";
        return nullptr;
    }
    return mActiveState;
}

// Compares the names exactly, letter case included, and takes the first match. If there is none,
// the state active before remains so.
void AnimationStateMachine::setActiveState(const std::string& name) {
    for (const auto& state : mStates) {
        if (state->mName == name) {
            mActiveState = state.get();
            return;
        }
    }
    const zarn::io::Console* console = zarn::io::mainConsole;
    if (console == nullptr || console->getWorkingPath().empty())
        streamInfo() << "state not found: " << name;
    else
        streamError() << console->getWorkingPath() << " state not found: " << name;
}

// Gives -1 for an unknown name. A warning needs both the argument and debug mode, so callers that
// merely test whether a name is free pass false.
int AnimationStateMachine::findState(const std::string& name, bool warn) const {
    auto found = mStateNames.find(name);
    if (found != mStateNames.end()) return found->second;
    if (warn && mDebugMode) streamWarning() << "findState fails. couldn't find state: \"" << name << '"';
    return -1;
}

void AnimationStateMachine::addSpeakConnectionSymbol(const std::string& symbol) {
    // The first character is the table index. As a signed char the bytes from 128 to 255 are
    // negative on every platform, so the test below limits the index to 0 to 127; "A" uses entry
    // 65.
    const auto code = static_cast<signed char>(symbol.c_str()[0]);
    if (code < 0) {
        streamError() << "addSpeakConnectionSymbol not found:" << symbol;
        return;
    }
    const int newest = getNumStates() - 1;
    mSpeakConnectionStates[code] = newest;
    if (newest == 0) streamError() << "addSpeakConnectionSymbol no active state for symbol:" << symbol;
}

int AnimationStateMachine::getSpeakConnectionState(int index) const {
    // The cast lets one comparison reject both ends: -1 becomes 4294967295 and the result is 0. A
    // code in range without a symbol gives -1.
    return static_cast<unsigned>(index) <= 255u ? mSpeakConnectionStates[index] : 0;
}

// ---- Copying states and tweaking speeds ---------------------------------------------------------

void AnimationStateMachine::copyState(std::string newName, const std::string& search, const std::string& replace3p,
                                      float speed3p, const std::string& replace1p, float speed1p) {
    copyStateAs("AnimationStateMachine.copyState", newName, search, replace3p, speed3p, replace1p, speed1p);
}

// Derives a new state from the active one by swapping one piece of text in its name, its links and
// its file names. With "StandRifle" active, search "Rifle" and new name "Pistol" it makes
// "StandPistol". Nothing is created when the text does not occur or the new name is already taken,
// so repeating a call is harmless. Afterwards the source is active again, which lets several
// copies be made from it in a row.
void AnimationStateMachine::copyStateAs(const char* command, const std::string& newName, const std::string& search,
                                        const std::string& replace3p, float speed3p, const std::string& replace1p,
                                        float speed1p) {
    if (search == newName) return;
    AnimationState* from = mActiveState;
    if (from == nullptr) {
        streamWarning() << "copyState, no active state.";
        return;
    }
    std::string name = from->mName;
    if (!replaceSubString(name, search, newName)) {
        if (mDebugMode)
            streamWarning() << "copyState:" << from->mName << " subStringNotFound:" << search << " : " << newName;
        return;
    }
    if (findState(name, false) != -1) return;
    // The source pointer survives this call, because the states are held by unique_ptr and only
    // the pointers move when mStates grows.
    AnimationState* copy = createState(name);
    copy->copyStateData(from);
    // The links get the same swap, so a link to "RifleFire" becomes one to "PistolFire". A link
    // not yet resolved is looked up when the copy is first used, so its target may be created
    // after the copy.
    for (AnimationState::TransitionInfo& transition : copy->mTransitions)
        replaceSubString(transition.mStateName, search, newName);
    for (CompoundStateInfo& idle : copy->mIdles) replaceSubString(idle.mStateName, search, newName);
    replaceSubString(copy->mReturnToStateName, search, newName);
    replaceSubString(copy->mGotoStateWhenDoneName, search, newName);
    for (std::string& other : copy->mOtherStateNames) replaceSubString(other, search, newName);

    // A one-slot source is a first-person state unless the copy is an upper-body one.
    const bool oneSlot = from->mAnimations.size() == 1 && strncasecmp(newName.c_str(), "ub_", 3) != 0;
    // A first-person slot takes replace1p and speed1p, a third-person slot replace3p and speed3p;
    // looping comes from the source. addAnimationAs appends, so the source's slots have to be
    // taken in order.
    for (size_t slot = 0; slot < from->mAnimations.size() && slot < 2; ++slot) {
        const bool firstPerson = oneSlot || slot == 1;
        const AnimationInfo& old = from->mAnimations[slot];
        // The animation can be null, since addAnimationAs leaves slot 0 so when a first-person
        // file comes first.
        const std::string oldName = old.mAnimation != nullptr ? old.mAnimation->mName : std::string();
        std::string file = oldName;
        replaceSubString(file, search, firstPerson ? replace1p : replace3p);
        if (!copy->addAnimationAs(command, file, firstPerson ? speed1p : speed3p, old.mLooping) &&
            old.mAnimation != nullptr && mDebugMode)
            streamWarning() << "Animation not found " << file << " use instead:" << oldName;
    }
    // None of the files loaded, so the copy is taken back. The name was free before createState,
    // so the entry erased is the copy's own, and the copy is the last state, so pop_back leaves
    // all other numbers as they were. A source that has no animations itself keeps its copy.
    if (copy->mAnimations.empty() && !from->mAnimations.empty()) {
        mStateNames.erase(name);
        mStates.pop_back();
        if (mDebugMode) streamDebug() << name << " No animations in state, remove state!";
    }
    // createState made the copy active. This line restores the source, and it also keeps
    // mActiveState from pointing at a copy just removed.
    mActiveState = from;
}

void AnimationStateMachine::copyState2(std::string newName, const std::string& search) {
    const AnimationState* from = mActiveState;
    if (from == nullptr) {
        streamWarning() << "state, no active state.";
        return;
    }
    const float speed3p = !from->mAnimations.empty() ? from->mAnimations[0].mSpeed : 0.0f;
    const float speed1p = from->mAnimations.size() > 1 ? from->mAnimations[1].mSpeed : 0.0f;
    // The new name serves as the replacement in both kinds of file name too, and the speeds are
    // read from the active state's slots.
    copyStateAs("AnimationStateMachine.copyState2", newName, search, newName, speed3p, newName, speed1p);
}

// Gives the slots of the named state, or null with a warning. The pointer leads into the state, so
// changes made through it reach every instance that plays that state.
std::vector<AnimationInfo>* AnimationStateMachine::animationsOf(const std::string& state) {
    const int number = findState(state, true);
    if (number < 0) {
        streamWarning() << "setAnimationSpeed state not found:" << state;
        return nullptr;
    }
    return &mStates[static_cast<size_t>(number)]->mAnimations;
}

void AnimationStateMachine::setAnimationSpeed(const std::string& state, float speed3p, float speed1p) {
    std::vector<AnimationInfo>* slots = animationsOf(state);
    if (slots == nullptr) return;
    // A speed of this value leaves its slot as it is: 4711 and 1.5 change only slot 1.
    constexpr float unchanged = 4711.0f;
    if (!slots->empty() && speed3p != unchanged) (*slots)[0].mSpeed = speed3p;
    if (slots->size() > 1 && speed1p != unchanged) (*slots)[1].mSpeed = speed1p;
}

// These two set their slot whatever the speed: the speed scripts write every speed, 4711.0 too,
// and must read back to it.
void AnimationStateMachine::set1pAnimationSpeed(const std::string& state, float speed) {
    std::vector<AnimationInfo>* slots = animationsOf(state);
    if (slots != nullptr && slots->size() > 1) (*slots)[1].mSpeed = speed;
}

void AnimationStateMachine::set3pAnimationSpeed(const std::string& state, float speed) {
    std::vector<AnimationInfo>* slots = animationsOf(state);
    if (slots != nullptr && !slots->empty()) (*slots)[0].mSpeed = speed;
}

void AnimationStateMachine::list() const {
    for (const auto& state : mStates) streamWarning() << state->nameAndSpeeds();
}

// Writes the speeds as script commands that set them again when run. The path selects which speeds
// are written, and a path that is neither the third-person nor the misc script gets the
// first-person ones. The text is built in full before the file is replaced.
void AnimationStateMachine::writeAnimationSpeedChanges(const std::string& path) const {
    std::string text;
    auto speedLine = [&text](const char* command, const std::string& name, float speed) {
        char number[64];
        // Speeds keep two decimals, so 1.256 is read back as 1.26. The largest float has 39 digits
        // before the point, which fits the buffer.
        std::snprintf(number, sizeof(number), " %.2f\n", static_cast<double>(speed));
        text.append("AnimationStateMachine.").append(command).append(" ").append(name).append(number);
    };
    enum Kind { FirstPerson, ThirdPerson, Misc };
    const Kind kind = path == miscTweakingScript ? Misc : path == thirdPersonTweakingScript ? ThirdPerson : FirstPerson;
    for (const auto& state : mStates) {
        const std::string& name = state->mName;
        if (state->mAnimations.empty()) {
            streamDebug() << "do not write state:" << name << " due to 0 animations.";
            continue;
        }
        // A name the script reader would split, cut or replace would not read back as this state,
        // nor would one that an earlier state holds (names are compared without regard to case).
        if (name.empty() || !zarn::isScriptSafeValue(name, false)) {
            streamWarning() << "do not write state:\"" << zarn::escapeForLog(name)
                            << "\" due to a name that cannot be read back.";
            continue;
        }
        if (findState(name, false) != state->getStateNr()) {
            streamWarning() << "do not write state:\"" << zarn::escapeForLog(name)
                            << "\" due to a name that an earlier state holds.";
            continue;
        }
        const bool bodyPart = name.find("Lb_") != std::string::npos || name.find("Ub_") != std::string::npos;
        // Slot 1 goes to the first-person script, and only for states with both slots. Slot 0 goes
        // to the third-person script for body parts and to the misc script for the rest. "Ub_Fire"
        // with two slots thus appears in the first two scripts, "Stand" with one slot only in the
        // last.
        if (kind == FirstPerson && state->mAnimations.size() == 2)
            speedLine("set1pAnimationSpeed", name, state->mAnimations[1].mSpeed);
        else if ((kind == ThirdPerson && bodyPart) || (kind == Misc && !bodyPart))
            speedLine("set3pAnimationSpeed", name, state->mAnimations[0].mSpeed);
    }
    zarn::io::replaceFileContents(path, text, zarn::io::FileAccessMode::Keep, false);  // into folders that exist
}

void AnimationStateMachine::writeAnimationSpeedChanges() const {
    for (const char* path : {firstPersonTweakingScript, thirdPersonTweakingScript, miscTweakingScript})
        writeAnimationSpeedChanges(path);
}

bool AnimationStateMachine::makeScript(zarn::io::IStream*) const { return false; }

void AnimationStateMachine::saveAll(const std::string& path) const {
    if (!zarn::io::checkRemotePath("AnimationStateMachine.saveAll", path)) return;
    zarn::io::File file;
    if (!file.open(path, zarn::io::Create, zarn::io::Write, 0)) return;
    makeScript(file.getStream());
}

// ---- Instances ----------------------------------------------------------------------------------

namespace {

// The bound on the state changes one call follows: every state once.
int changeBudget() {
    const AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine();
    return machine != nullptr ? machine->getNumStates() : 0;
}

void reportCycle(const void* instance, const char* operation, const AnimationState& state) {
    if (state.getMachine().getDebugMode())
        streamWarning() << operation << ": more state changes than states, staying in:" << instance << ' '
                        << state.nameAndSpeeds();
}

// m = m x R for the rotation by `angle` (radians) of one axis: 0 pitch (about X), 1 yaw, 2 roll.
void rotate(Mat4& m, int axis, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Only the four entries of the plane that turns differ from the identity, so an angle of 0
    // leaves m unchanged.
    Mat4 r = Mat4::getIdentity();
    switch (axis) {
        case 0: r(1, 1) = c, r(1, 2) = s, r(2, 1) = -s, r(2, 2) = c; break;
        case 1: r(0, 0) = c, r(0, 2) = -s, r(2, 0) = s, r(2, 2) = c; break;
        default: r(0, 0) = c, r(0, 1) = -s, r(1, 0) = s, r(1, 1) = c; break;
    }
    zarn::affineProduct(m, r, m);
}

}  // namespace

// Puts the instance in the given state and also makes that state the fallback. setCurrentState
// does not touch the fallback, so a failed lookup in a later state leads back to the one given
// here. The entered state of -1 makes the next updateState enter the state.
void AnimationStateMachineInstance::reset(int state) {
    mShakeTime = 0.0f;
    mTimeToIdle = 10.0f;
    mShakeFactor = 0.0f;
    mTime = 0.0f;
    mCurrentState = mFallbackState = state;
    mEnteredState = -1;
    mSoundTrigger = 0;
    mFireWasActive = false;
    mCurrentSlot = -1;
    mShakeFadingIn = true;
    mShakeSlot = 0;
}

// Only records the change; updateState notices that the current and the entered state differ, and
// then enters the new one. Setting the same state again does nothing and does not restart it,
// which is what restartCurrentState is for. The idle time of 1000 keeps the state from going idle
// before enter sets the real one.
bool AnimationStateMachineInstance::setCurrentState(int state) {
    if (state == mCurrentState) return false;
    mTimeToIdle = 1000.0f;
    mCurrentState = state;
    mShakeFadingIn = true;
    mShakeSlot = 0;
    mShakeFactor = 0.0f;
    mCurrentSlot = -1;
    if (const AnimationState* now = currentState(); now != nullptr && now->getMachine().getDebugMode())
        streamWarning() << "setCurrentState:" << static_cast<const void*>(this) << ' ' << now->nameAndSpeeds();
    return true;
}

void AnimationStateMachineInstance::restartCurrentState() {
    mTimeToIdle = 1000.0f;
    mShakeFadingIn = true;
    mShakeSlot = 0;
    mShakeFactor = 0.0f;
    mCurrentSlot = -1;
    // With no entered state, the next updateState enters the current one again as if it were new.
    mEnteredState = -1;
}

// Fetches the state by number each time, as a stored pointer would dangle once init replaces the
// machine.
AnimationState* AnimationStateMachineInstance::currentState() const {
    const AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine();
    return machine != nullptr ? machine->getState(mCurrentState) : nullptr;
}

// Gives null until updateState has entered a state with a usable slot, and also when the slot was
// chosen under another machine, where the same number may mean a different state.
const AnimationInfo* AnimationStateMachineInstance::currentAnimation(const AnimationState& state) const {
    if (mCurrentSlot < 0 || mEnteredMachine != state.getMachine().getSerial() ||
        static_cast<size_t>(mCurrentSlot) >= state.mAnimations.size())
        return nullptr;
    return &state.mAnimations[static_cast<size_t>(mCurrentSlot)];
}

const AnimationInfo* AnimationStateMachineInstance::getCurrentAnimation() const {
    const AnimationState* state = currentState();
    return state != nullptr ? currentAnimation(*state) : nullptr;
}

// Without a current state the result is -1 and the three speeds keep the caller's values.
int AnimationStateMachineInstance::getCurrentState(float& a, float& b, float& c) const {
    const AnimationState* state = currentState();
    if (state == nullptr) return -1;
    a = state->getSpeed()[0], b = state->getSpeed()[1], c = state->getSpeed()[2];
    return mCurrentState;
}

int AnimationStateMachineInstance::getCurrentStateFlags() const {
    const AnimationState* state = currentState();
    return state != nullptr ? state->getFlags() : 0;
}

int AnimationStateMachineInstance::getOtherState(int slot) const {
    AnimationState* state = currentState();
    // -1 means there is no current state; -2 comes from the state and means a bad slot or an
    // unknown name.
    return state != nullptr ? state->getOtherState(slot) : -1;
}

int AnimationStateMachineInstance::getSoundTrigger() {
    const AnimationState* state = currentState();
    mSoundTrigger = state != nullptr && state->mSoundTrigger >= 0 ? state->mSoundTrigger : 0;
    return mSoundTrigger;
}

void AnimationStateMachineInstance::changeAnimationSpeed(float delta3p, float delta1p) {
    // The speeds belong to the state and not to this instance, so every instance in that state
    // changes pace with it.
    if (AnimationState* state = currentState()) state->changeAnimationSpeed(delta3p, delta1p);
}

// Starts the state for this instance: slot, start time, blend and idle time. The slot is a
// reference, so the automatic choice, slot 0 for a state with one animation and otherwise slot 1,
// holds for the further states entered in the same updateState call.
void AnimationStateMachineInstance::enter(const AnimationState& state, int& slot) {
    mEnteredState = mCurrentState;
    mEnteredMachine = state.getMachine().getSerial();
    // Gives 4, 5, 6 or 7, so that instances do not all go idle together.
    mTimeToIdle = static_cast<float>(rand() & 3) + 4.0f;
    const size_t slots = state.mAnimations.size();
    if (slot == kAutomaticSlot) slot = slots == 1 ? 0 : 1;
    // The cast also rejects negative slots. A time of 100 lies beyond the end of an animation, so
    // a state that has nothing to play moves straight on to its goto state.
    if (static_cast<unsigned>(slot) >= slots) {
        mTime = 100.0f;
        mCurrentSlot = -1;
        return;
    }
    mCurrentSlot = slot;
    const AnimationInfo& animation = state.mAnimations[static_cast<size_t>(slot)];
    // A morph factor over 1000 shows the animation in full at once. Otherwise the blend starts at
    // 0 and grows by factor times dt: a factor of 5 takes 0.2 units of time.
    mBlend = state.mMorphFactor > 1000.0f ? 1.0f : 0.0f;
    // A looping animation starts at random, at mStartTime, or, if neither applies, at the time the
    // former state had reached, as mTime is then left alone.
    if (animation.mLooping) {
        if (state.mUseRandomStartTime)
            mTime = static_cast<float>(rand() & 255) / 255.0f;
        else if (mStartTime > 0.0f)
            mTime = mStartTime;
    } else {
        // A negative speed plays backwards, so it starts at the end and is done when the time
        // falls below 0.
        mTime = animation.mSpeed >= 0.0f ? 0.0f : 1.0f;
    }
}

// Advances the current state by dt and follows the changes it asks for until a state stays. The
// result is true only if the state found at the start was new and resets the skeleton; states
// reached later in the call do not affect it.
bool AnimationStateMachineInstance::updateState(float dt, int slot, const std::string& itemSuffix) {
    AnimationState* state = currentState();
    if (state == nullptr) return false;
    // A state entered in a machine that init has since replaced is entered again in this one.
    if (mEnteredMachine != state->getMachine().getSerial()) {
        mEnteredState = -1;
        mCurrentSlot = -1;
    }
    // A state that resets the skeleton is handled once, on entry, and then rests until the state
    // is changed.
    if (mCurrentState == mEnteredState && state->mResetSkeleton) return false;

    bool result = false;
    int changesLeft = changeBudget();
    for (bool first = true; state != nullptr; first = false) {
        // Stays true for a new state and also for one without a usable slot, which is therefore
        // entered anew on each call and has its time and idle time set again.
        bool entering = true;
        if (mCurrentState != mEnteredState) {
            if (first) result = state->mResetSkeleton;
            if (state->getMachine().getDebugMode())
                streamWarning() << "set new state: " << static_cast<const void*>(this) << ' ' << state->nameAndSpeeds();
        } else if (const AnimationInfo* animation = currentAnimation(*state)) {
            entering = false;
            mTime += dt * animation->mSpeed;
            mBlend += dt * state->mMorphFactor;
            if (mBlend >= 1.0f) mBlend = 1.0f;
        }
        if (entering) enter(*state, slot);

        mTimeToIdle -= dt;
        int next = state->update(mTime, itemSuffix);
        // Both results mean that the state named no usable target, so the instance returns to the
        // state given to reset.
        if (next == poseState || next == -2) {
            next = mFallbackState;
            if (state->getMachine().getDebugMode()) {
                std::ostream& out = streamWarning()
                                    << "goto fallback state: " << static_cast<const void*>(this) << " newState:";
                if (const AnimationState* fallback = state->getMachine().getState(next)) out << fallback->getName();
            }
        }
        if (next < 0 || next == mCurrentState) break;
        // Goto states can form a ring, and the budget ends it: with three states, three changes
        // are followed and the fourth is refused. The instance stays where it is and can go on at
        // the next call.
        if (changesLeft-- <= 0) {
            reportCycle(this, "updateState", *state);
            break;
        }
        setCurrentState(next);
        state = currentState();
    }
    return result;
}

// Follows input transitions until a state stays. A state reached here is checked at once with the
// same input, so one call can pass through several states, and the speeds end up as those of the
// last one checked. The state is not entered here; that is left to updateState.
void AnimationStateMachineInstance::checkTransitions(const zarn::io::PlayerInput& input, float& speed0, float& speed1,
                                                     float& speed2) {
    for (int changesLeft = changeBudget();;) {
        AnimationState* state = currentState();
        if (state == nullptr || state->mResetSkeleton) return;
        if (mCurrentState != mEnteredState) {
            if (state->getMachine().getDebugMode())
                streamWarning() << "update:" << static_cast<const void*>(this) << ' ' << state->nameAndSpeeds();
            // A state not yet entered has no idle time of its own, so this keeps it from going
            // idle in this check.
            mTimeToIdle = 1000.0f;
        }
        const AnimationInfo* animation = currentAnimation(*state);
        if (animation != nullptr && !animation->mLooping && state->hasInputTransition(zarn::io::PIFire)) {
            const float value = input.value(zarn::io::PIFire);
            const bool active = value > 0.0f;
            // Acts only when fire goes from inactive to active, so holding it does not set the
            // time again. A value of 0.3 with a speed of 2 sets the time to 0.3; a value above the
            // speed sets it to 1. A full press of 1 gives 1 either way.
            if (!mFireWasActive && active) mTime = value <= animation->mSpeed ? value : 1.0f;
            mFireWasActive = active;
        }
        const int next = state->checkTransitions(input, speed0, speed1, speed2, mTimeToIdle);
        if (next < 0 || next == mCurrentState) return;
        if (changesLeft-- <= 0) {
            reportCycle(this, "checkTransitions", *state);
            return;
        }
        setCurrentState(next);
    }
}

// The form without input: it takes at most one step, to the return state or an idle, and leaves
// the input transitions alone.
void AnimationStateMachineInstance::checkTransitions() {
    AnimationState* state = currentState();
    if (state == nullptr) return;
    if (mCurrentState != mEnteredState) {
        if (state->getMachine().getDebugMode()) streamWarning() << "update: " << state->nameAndSpeeds();
        mTimeToIdle = 1000.0f;
    }
    const int next = state->checkTransitions(mTimeToIdle);
    if (next >= 0 && next != mCurrentState) setCurrentState(next);
}

void AnimationStateMachineInstance::updateAnimations(Skeleton& skeleton, int slot, int boneSelector) {
    const AnimationState* state = currentState();
    if (state == nullptr) return;
    const AnimationInfo* animation = currentAnimation(*state);
    // Nothing is posed between setCurrentState and the next updateState, since no slot is chosen
    // in that time.
    if (animation == nullptr || static_cast<unsigned>(slot) >= state->mAnimations.size()) return;
    if (animation->mAnimation == nullptr) return;
    if (state->getMachine().getDebugMode())
        streamWarning() << "current updateAnimations for grp:" << slot << " file:" << animation->mAnimation->mName
                        << " frame:" << mTime;
    BoneAnimation* bones = animation->mAnimation->mBoneAnimation;
    // The animation may be shared by slots that differ in looping, so the flag is set anew before
    // each use.
    bones->setLooping(animation->mLooping);
    bones->applyOnSkeleton(skeleton, mTime, mBlend, boneSelector);
}

// Poses from the slot passed in, even if updateState has not entered the state, and at full blend,
// so no earlier pose is mixed in.
void AnimationStateMachineInstance::forceUpdateAnimations(Skeleton& skeleton, int slot, int boneSelector) {
    const AnimationState* state = currentState();
    if (state == nullptr || static_cast<unsigned>(slot) >= state->mAnimations.size()) return;
    const AnimationInfo& animation = state->mAnimations[static_cast<size_t>(slot)];
    if (animation.mAnimation == nullptr) return;
    BoneAnimation* bones = animation.mAnimation->mBoneAnimation;
    bones->setLooping(animation.mLooping);
    bones->applyOnSkeleton(skeleton, mTime, 1.0f, boneSelector);
}

// Plays the state's two camera shakes one after the other and gives the current offset as a
// matrix. On false the matrix is the identity, so the caller can apply it either way. State 0 and
// negative states do not shake.
bool AnimationStateMachineInstance::getCameraShakeTransform(Mat4& m, float dt) {
    m = Mat4::getIdentity();
    if (AnimationStateMachine::getActiveAnimationStateMachine() == nullptr || mCurrentState <= 0) return false;
    AnimationState* state = currentState();
    if (state == nullptr || mShakeSlot < 0) return false;
    if (mShakeSlot >= 2 || !state->mCameraShakes[mShakeSlot].mActive) {
        mShakeTime = 0.0f;
        // -1 marks the shakes as over, and the test above then returns early until a state change,
        // a restart or a reset sets the slot back to 0.
        mShakeSlot = -1;
        // A state with nothing to play and nowhere to go has served its shake: back to state 0.
        if (state->mAnimations.empty() && state->mTransitions.empty() && state->mReturnToState == -1 &&
            !state->mTransitionItem)
            reset(0);
        return false;
    }
    const CameraShakeInfo& shake = state->mCameraShakes[mShakeSlot];
    mShakeTime += dt;
    // The strength rises to 1 and begins to fall on the call after. A fade-in rate of 4 with a dt
    // of 0.1 gives 0.4, 0.8 and then 1, where 1.2 is cut off.
    if (mShakeFadingIn) {
        if (shake.mFadeIn > 0.0f) {
            mShakeFactor += shake.mFadeIn * dt;
            if (mShakeFactor >= 1.0f) {
                mShakeFactor = 1.0f;
                mShakeFadingIn = false;
            }
        } else {
            mShakeFactor = 1.0f;
            mShakeFadingIn = false;
        }
    } else if (shake.mFadeOut > 0.0f) {
        mShakeFactor -= shake.mFadeOut * dt;
        if (mShakeFactor < 0.001f) {
            mShakeFactor = 0.0f;
            // Moves on to the next shake, which fades in from the start. Past slot 1 the value is
            // 2, which the check near the top treats as the end on the next call.
            mShakeSlot = static_cast<signed char>(mShakeSlot + 1);
            mShakeFadingIn = true;
        }
    }
    // Applied after the fade, so it is a floor in both directions. A floor that one step of fading
    // out cannot cross keeps the strength from reaching the end, and the shake goes on.
    if (shake.mMinFactor > mShakeFactor) mShakeFactor = shake.mMinFactor;

    const float t = mShakeTime, f = mShakeFactor;
    // Amplitude times strength times a sine of the time: amplitude 2, frequency 10, time 0.1 and
    // strength 0.5 give sin(1) x 0.5 x 2, about 0.84.
    const auto value = [t, f](const float(&pair)[2]) { return std::sin(t * pair[1]) * f * pair[0]; };
    const float(*const angles[3])[2] = {&shake.mPitch, &shake.mYaw, &shake.mRoll};
    for (int axis = 0; axis < 3; ++axis) {
        if ((*angles[axis])[0] == 0.0f) continue;
        // Angles are given in degrees and converted to radians, so an amplitude of 2 swings about
        // 0.035 radians each way. Pitch, yaw and roll are applied in that order, and another order
        // would give another orientation.
        rotate(m, axis, std::clamp(value(*angles[axis]) * 0.0174532924f, -1000.0f, 1000.0f));
    }
    // The offsets are added last, when m holds only the rotation, so the turns above do not move
    // them.
    if (shake.mLeftRight[0] != 0.0f) m[12] += value(shake.mLeftRight);
    if (shake.mUpDown[0] != 0.0f) m[13] += value(shake.mUpDown);
    if (shake.mInOut[0] != 0.0f) m[14] += value(shake.mInOut);
    return true;
}

}  // namespace vosk::anim

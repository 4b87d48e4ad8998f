#pragma once
// Animation state machines: the one active machine's numbered, named states with their animations,
// transition rules, speeds, flags and camera shakes, and the instances (one per animated body part)
// that hold a current state number in that machine. States are only ever appended (the one a copy
// takes straight back excepted), so a number once given keeps naming the same state.
//
// State references held by name are resolved on first use, so a script may name states it creates
// later: the number is -1 while unresolved, -2 when there is none or the lookup failed, 0xffff for
// the when-done target "_POSE_", and otherwise the state number.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "Engine/BoneAnimation/AnimationManager.h"
#include "Engine/Math/Matrix.h"

namespace vosk::zarn::io {
struct PlayerInput;
class IStream;
}  // namespace vosk::zarn::io

namespace vosk::anim {

class AnimationStateMachine;
class Skeleton;

// The when-done target "_POSE_".
inline constexpr int poseState = 0xffff;

// Replaces every occurrence of `search` in `text` by `replacement`, going on after each inserted
// replacement; false (and the text left alone) when any of the three is empty, when `search`
// equals `replacement`, or when nothing matched.
bool replaceSubString(std::string& text, const std::string& search, const std::string& replacement);

// One animation slot of a state: slot 0 is the third-person animation, slot 1 the first-person one.
struct AnimationInfo {
    NamedAnimation* mAnimation = nullptr;  // of the machine's store; null for an empty slot
    float mSpeed = 1.0f;                   // normalised animation time per second; negative plays backwards
    bool mLooping = false;
};

// One idle state reference.
struct CompoundStateInfo {
    explicit CompoundStateInfo(const std::string& name) : mStateName(name) {}
    int mState = -1;
    std::string mStateName;
};

// One camera-shake slot of a state: (amplitude, frequency) pairs, then the fades and the least factor.
struct CameraShakeInfo {
    bool mActive = false;
    float mPitch[2] = {};
    float mYaw[2] = {};
    float mRoll[2] = {};
    float mUpDown[2] = {};
    float mLeftRight[2] = {};
    float mInOut[2] = {};
    float mFadeIn = 0.0f;
    float mFadeOut = 0.0f;
    float mMinFactor = 0.0f;
};

class AnimationState {
public:
    // One input transition: one or two conditions (an input of -1 ends them), each holding when the
    // input's value lies in its range, ends included.
    struct TransitionInfo {
        int mInput[2] = {-1, -1};
        float mRange[2][2] = {};
        int mState = -1;
        std::string mStateName;  // emptied once looked up
    };

    AnimationState(AnimationStateMachine& machine, const std::string& name, int stateNr);

    const std::string& getName() const { return mName; }
    int getStateNr() const { return mStateNr; }
    AnimationStateMachine& getMachine() const { return mMachine; }
    // The three speed values the animated object scales its movement by; 1.0 each by default.
    void setSpeed(float a, float b, float c) { mSpeed[0] = a, mSpeed[1] = b, mSpeed[2] = c; }
    const float* getSpeed() const { return mSpeed; }
    // The three speeds as diagnostics print them: "a/b/c".
    std::string speedText() const;
    // The name followed by " speed:" and the speeds, as the diagnostics begin.
    std::string nameAndSpeeds() const;
    // The flag word: setFlag ORs bits in and never clears any.
    void setFlag(int flag) { mFlags |= flag; }
    int getFlags() const { return mFlags; }

    // Copies every setting of `from` but its sound trigger, skeleton reset, machine, number, name
    // and animations; resolved numbers keep their values.
    void copyStateData(const AnimationState* from);
    void setAnimationGroup(const std::string& group);
    // Loads the animation through the machine's store into the next slot (two at most: a third
    // call answers true and changes nothing); false when it does not load. A first animation whose
    // path holds "1p" goes to slot 1, leaving slot 0 empty.
    bool addAnimation(const std::string& path, float speed, bool looping);
    void setAnimationInfo(int slot, float speed, bool looping);
    void changeAnimationSpeed(float delta3p, float delta1p);
    // An exact -1.0 or 1.0 of the first range stands for its whole side (±999999).
    void addTransitionTwo(int input1, float min1, float max1, int input2, float min2, float max2,
                          const std::string& target);
    void addToLatestTransition(int input2, float min2, float max2);
    void setOtherState(int slot, const std::string& name);
    int getOtherState(int slot);
    void returnToState(const std::string& name) { mReturnToStateName = name; }
    void addIdle(const std::string& name) { mIdles.emplace_back(name); }
    void clearAllIdles() { mIdles.clear(); }

    // The camera-shake setters: a slot other than 0 and 1 is ignored; any other makes the slot active.
    void setCameraShakePitch(int slot, float amplitude, float frequency);
    void setCameraShakeYaw(int slot, float amplitude, float frequency);
    void setCameraShakeRoll(int slot, float amplitude, float frequency);
    void setCameraShakeUpDown(int slot, float amplitude, float frequency);
    void setCameraShakeLeftRight(int slot, float amplitude, float frequency);
    void setCameraShakeInOut(int slot, float amplitude, float frequency);
    void setCameraShakeFadeIn(int slot, float value);
    void setCameraShakeFadeOut(int slot, float value);
    void setCameraShakeMinFactor(int slot, float value);

    // The transition rules. Each answers the state to go to; -1 and the state's own number mean no
    // change. `update` (normalised animation time, the object's item suffix) also answers -2 and
    // 0xffff; `checkTransitions(timeToIdle)` handles the return-to state and the idles; the input
    // form also writes the state's speeds and lets the first matching input transition win.
    int update(float time, const std::string& itemSuffix);
    int checkTransitions(float timeToIdle);
    int checkTransitions(const zarn::io::PlayerInput& input, float& speed0, float& speed1, float& speed2,
                         float timeToIdle);
    bool hasInputTransition(int input) const;

    // The settings the script commands write directly, and the lists the operations above keep.
    int mSoundTrigger = -1;
    bool mResetSkeleton = false;
    bool mRemoveX = false, mRemoveY = false, mRemoveZ = false;
    bool mTransitionItem = false;
    bool mUseRandomStartTime = false;
    std::vector<std::string> mRandomTransitionNames;
    std::vector<int> mRandomTransitionStates;  // parallel to the names
    int mFlags = 0;
    float mMorphFactor = 5.0f;
    int mReturnToState = -1;
    std::string mReturnToStateName;
    CameraShakeInfo mCameraShakes[2];
    int mGotoStateWhenDone = -2;
    std::string mGotoStateWhenDoneName;
    float mSpeed[3] = {1.0f, 1.0f, 1.0f};
    std::vector<CompoundStateInfo> mIdles;
    std::vector<TransitionInfo> mTransitions;
    std::vector<AnimationInfo> mAnimations;  // at most 2
    std::map<std::string, int> mAnimationGroups;
    std::string mOtherStateNames[2];
    int mOtherStates[2] = {-2, -2};

private:
    friend class AnimationStateMachine;
    bool addAnimationAs(const char* command, const std::string& path, float speed, bool looping);
    void setShakePair(int slot, float (CameraShakeInfo::*pair)[2], float amplitude, float frequency);
    CameraShakeInfo* shakeSlot(int slot);
    bool debugMode() const;

    AnimationStateMachine& mMachine;
    int mStateNr;
    std::string mName;
};

// Each machine is also the store of the animations its states play.
class AnimationStateMachine : public AnimationManager {
public:
    AnimationStateMachine();
    ~AnimationStateMachine() override;
    AnimationStateMachine(const AnimationStateMachine&) = delete;
    AnimationStateMachine& operator=(const AnimationStateMachine&) = delete;

    // The active machine, or null before the first init.
    static AnimationStateMachine* getActiveAnimationStateMachine() { return sActive.get(); }
    // Destroys the active machine with its states and loaded animations, and makes a new empty one
    // active; answers it.
    static AnimationStateMachine* init();
    // The active machine's active state, or null.
    static AnimationState* getActiveAnimationState();
    // Drops the active machine (shutdown).
    static void close() { sActive.reset(); }

    // Appends a state and makes it the one the editing commands change; its number is its index.
    // A name given twice is reported and keeps its first number for findState.
    AnimationState* createState(const std::string& name);
    // The state the editing commands change; null, with a warning, while there is none.
    AnimationState* getActiveState() const;
    // Makes the first state of exactly that name (case matters) the active one.
    void setActiveState(const std::string& name);
    // The state's number (names compared without regard to case), or -1. With `warn` a miss says
    // so in debug mode.
    int findState(const std::string& name, bool warn) const;
    // The state with that number, or null.
    AnimationState* getState(int number) const {
        if (number < 0 || number >= getNumStates()) return nullptr;
        return mStates[static_cast<size_t>(number)].get();
    }
    int getNumStates() const { return static_cast<int>(mStates.size()); }

    // Records the newest state for the symbol's first character.
    void addSpeakConnectionSymbol(const std::string& symbol);
    // The state recorded for that character code; 0 outside 0..255.
    int getSpeakConnectionState(int index) const;

    // Derives a state from the active one: `search` replaced by `newName` in its name and in the
    // names it refers to, by `replace3p` / `replace1p` in its animation file names. The active
    // state stays active.
    void copyState(std::string newName, const std::string& search, const std::string& replace3p, float speed3p,
                   const std::string& replace1p, float speed1p);
    // copyState with `newName` as both animation-name replacements and the active state's speeds.
    void copyState2(std::string newName, const std::string& search);
    // Sets the speeds of slot 0 (third person) and slot 1 (first person); 4711.0 leaves one as it is.
    void setAnimationSpeed(const std::string& state, float speed3p, float speed1p);
    // The speed of slot 1, respectively slot 0, of the state, any value (4711.0 too).
    void set1pAnimationSpeed(const std::string& state, float speed);
    void set3pAnimationSpeed(const std::string& state, float speed);
    // One warning per state: its name and speeds.
    void list() const;
    // Writes the speed commands of the kind the path names (the misc or third-person tweaking script,
    // otherwise first person) into that file, relative to the game folder.
    void writeAnimationSpeedChanges(const std::string& path) const;
    // The three tweaking scripts under "Animations/".
    void writeAnimationSpeedChanges() const;
    // Writes nothing: false.
    bool makeScript(zarn::io::IStream* stream) const;
    // Truncates the file to an empty script.
    void saveAll(const std::string& path) const;

    void setDebugMode(bool on) { mDebugMode = on; }
    bool getDebugMode() const { return mDebugMode; }
    // Different for every machine the process makes, so that a record of one is never taken for
    // another made at the same address.
    uint64_t getSerial() const { return mSerial; }

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };

    // The animation slots of the named state; null, with a warning, when there is none.
    std::vector<AnimationInfo>* animationsOf(const std::string& state);
    void copyStateAs(const char* command, const std::string& newName, const std::string& search,
                     const std::string& replace3p, float speed3p, const std::string& replace1p, float speed1p);

    bool mDebugMode = false;
    uint64_t mSerial;
    std::vector<std::unique_ptr<AnimationState>> mStates;
    int mSpeakConnectionStates[256];
    std::map<std::string, int, NoCase> mStateNames;
    AnimationState* mActiveState = nullptr;

    static std::unique_ptr<AnimationStateMachine> sActive;
};

// The three speed tweaking scripts, in the order writeAnimationSpeedChanges() writes them.
extern const char* const firstPersonTweakingScript;
extern const char* const thirdPersonTweakingScript;
extern const char* const miscTweakingScript;

// One animated part's place in the active machine: its current state, the time and blend weight of
// the animation it plays, an idle countdown and the progress of the state's camera shake. It names
// states by number and looks them up in the active machine at every call; the animation slot it
// entered is kept as an index together with the machine it belongs to, so an instance never uses a
// state or slot of a machine that init replaced: it enters its current state again in the new one.
//
// One updateState or input check follows at most as many state changes as the machine has states;
// rules that form a cycle stop there (with a warning in debug mode) in the last state entered.
class AnimationStateMachineInstance {
public:
    // The slot value that asks updateState for slot 0 of a one-slot state and slot 1 otherwise.
    static constexpr int kAutomaticSlot = 58;

    AnimationStateMachineInstance() = default;

    // Starts over in `state`, which also becomes the fallback state.
    void reset(int state);
    // Switches to `state` (entered by the next updateState); false (and no change) when it is
    // already current. Any number is taken; a negative one leaves the instance without a current
    // state. Restarts the camera shake and holds the idle countdown at 1000 until entered.
    bool setCurrentState(int state);
    // Enters the current state again at the next updateState, as a change to it would.
    void restartCurrentState();
    // The stored state number: -2 before the first reset or change.
    int getCurrentState() const { return mCurrentState; }
    // The current state's number with its three speed values, or -1 (nothing written) when the
    // active machine has no such state.
    int getCurrentState(float& a, float& b, float& c) const;
    // What getCurrentState(a, b, c) answers, without the speeds: the stored number, or -1 when the
    // active machine has no such state.
    int getCurrentStateIfAny() const {
        const AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine();
        return machine != nullptr && machine->getState(mCurrentState) != nullptr ? mCurrentState : -1;
    }
    // The current state's flag word, 0 without a current state.
    int getCurrentStateFlags() const;
    // The current state's other state of that slot; -1 without a current state.
    int getOtherState(int slot) const;
    // The current state's sound trigger when it has one of 0 or more, else 0; kept as the last answer.
    int getSoundTrigger();
    // Changes the current state's slot speeds, which every instance of that state shares.
    void changeAnimationSpeed(float delta3p, float delta1p);
    // The state "_POSE_" returns to; reset sets it too.
    void setFallbackState(int state) { mFallbackState = state; }
    int getFallbackState() const { return mFallbackState; }
    // The normalised time of the current animation (its phase); getFrame is the same value.
    float getTime() const { return mTime; }
    float getFrame() const { return mTime; }
    // The phase a looping animation starts at when above 0 (else the phase carries over).
    void setStartTime(float time) { mStartTime = time; }
    float getStartTime() const { return mStartTime; }
    // The weight the current animation is applied with, rising to 1 after a change.
    void setBlend(float blend) { mBlend = blend; }
    float getBlend() const { return mBlend; }
    float getTimeToIdle() const { return mTimeToIdle; }
    float getShakeFactor() const { return mShakeFactor; }
    // The animation slot being played, null when none (also after the machine was replaced).
    const AnimationInfo* getCurrentAnimation() const;

    // Once per frame: enters a changed state (choosing its slot, start time and blend) or advances
    // the entered one by `dt`, then follows the state's own rules (when done, item, random, the
    // fallback for "_POSE_"), entering a new state in the same call. True exactly when a state
    // whose skeleton reset flag is set has just been entered. `slot`: 0 third person, 1 first
    // person, kAutomaticSlot for the choice by the state's slot count.
    bool updateState(float dt, int slot, const std::string& itemSuffix);
    // The input rules (with the fire rule of a non-looping animation and the idles), writing the
    // speeds of the state they end in.
    void checkTransitions(const zarn::io::PlayerInput& input, float& speed0, float& speed1, float& speed2);
    // The return-to and idle rules only; one change at most.
    void checkTransitions();
    // Poses the skeleton with the animation being played, at the current blend weight; `slot` is
    // only checked against the state's slot count. `boneSelector` goes to the bone animation.
    void updateAnimations(Skeleton& skeleton, int slot, int boneSelector);
    // Poses the skeleton with the current state's slot `slot` at weight 1.
    void forceUpdateAnimations(Skeleton& skeleton, int slot, int boneSelector);
    // The camera offset of the current state's shake after `dt` more seconds; false (and the
    // identity) when it does not shake.
    bool getCameraShakeTransform(zarn::Mat4& m, float dt);

private:
    // The current state in the active machine, or null.
    AnimationState* currentState() const;
    const AnimationInfo* currentAnimation(const AnimationState& state) const;
    // Enters the current state: idle countdown, slot, blend and start time.
    void enter(const AnimationState& state, int& slot);

    bool mFireWasActive = false;
    float mShakeTime = 0.0f;
    float mShakeFactor = 0.0f;
    bool mShakeFadingIn = false;
    signed char mShakeSlot = 0;
    int mSoundTrigger = 0;
    int mFallbackState = 0;
    int mCurrentState = -2;
    int mEnteredState = -1;
    float mTimeToIdle = 10.0f;
    int mCurrentSlot = -1;         // the animation slot of the entered state, -1 for none
    uint64_t mEnteredMachine = 0;  // the serial of the machine the state was entered in
    float mTime = 0.0f;
    float mBlend = 0.0f;
    float mStartTime = 0.0f;
};

}  // namespace vosk::anim

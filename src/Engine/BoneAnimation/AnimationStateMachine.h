#pragma once
// Animation state machines: the one active machine's numbered, named states with their speeds and
// flag word, and the instances (one per animated body part) that hold a current state number in
// that machine. States are only ever appended, so a number once given keeps naming the same state.
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "Engine/BoneAnimation/AnimationManager.h"

namespace vosk::anim {

class AnimationStateMachine;

class AnimationState {
public:
    AnimationState(AnimationStateMachine& machine, int number, const std::string& name)
        : mMachine(machine), mStateNr(number), mName(name) {}

    const std::string& getName() const { return mName; }
    int getStateNr() const { return mStateNr; }
    // The three speed values the animated object scales its movement by; 1.0 each by default.
    void setSpeed(float a, float b, float c) { mSpeed[0] = a, mSpeed[1] = b, mSpeed[2] = c; }
    const float* getSpeed() const { return mSpeed; }
    // The flag word: setFlag ORs bits in and never clears any.
    void setFlag(int flag) { mFlags |= flag; }
    int getFlags() const { return mFlags; }
    AnimationStateMachine& getMachine() const { return mMachine; }

private:
    int mFlags = 0;
    AnimationStateMachine& mMachine;
    float mSpeed[3] = {1.0f, 1.0f, 1.0f};
    int mStateNr;
    std::string mName;
};

// Each machine is also the store of the animations its states play.
class AnimationStateMachine : public AnimationManager {
public:
    AnimationStateMachine() = default;
    AnimationStateMachine(const AnimationStateMachine&) = delete;
    AnimationStateMachine& operator=(const AnimationStateMachine&) = delete;

    // The active machine, or null before the first init.
    static AnimationStateMachine* getActiveAnimationStateMachine() { return sActive.get(); }
    // Replaces the active machine with a new empty one and answers it.
    static AnimationStateMachine* init();
    // Drops the active machine (shutdown).
    static void close() { sActive.reset(); }

    // Appends a state and makes it the one the editing commands change; its number is its index.
    AnimationState* createState(const std::string& name);
    AnimationState* getActiveState() const { return mActiveState; }
    // The state's number (names compared without regard to case), or -1. With `warn` a miss says so.
    int findState(const std::string& name, bool warn) const;
    // The state with that number, or null.
    AnimationState* getState(int number) const;
    int getNumStates() const { return static_cast<int>(mStates.size()); }

    void setDebugMode(bool on) { mDebugMode = on; }
    bool getDebugMode() const { return mDebugMode; }

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const {
            return strcasecmp(a.c_str(), b.c_str()) < 0;
        }
    };

    bool mDebugMode = false;
    std::vector<std::unique_ptr<AnimationState>> mStates;
    std::map<std::string, int, NoCase> mStateNames;
    AnimationState* mActiveState = nullptr;

    static std::unique_ptr<AnimationStateMachine> sActive;
};

// One animated part's place in the active machine. It names states by number only and looks them up
// in the active machine at every call, so it never holds a state of a machine that was replaced.
class AnimationStateMachineInstance {
public:
    AnimationStateMachineInstance() = default;

    // Starts over in `state`, which also becomes the fallback state.
    void reset(int state);
    // Switches to `state`; false (and no change) when it is already current. Any number is taken; a
    // negative one leaves the instance without a current state.
    bool setCurrentState(int state);
    // The stored state number: -2 before the first reset or change.
    int getCurrentState() const { return mCurrentState; }
    // The current state's number with its three speed values, or -1 (nothing written) when the
    // active machine has no such state.
    int getCurrentState(float& a, float& b, float& c) const;
    // The current state's flag word, 0 without a current state.
    int getCurrentStateFlags() const;
    int getFallbackState() const { return mFallbackState; }

private:
    // The current state in the active machine, or null.
    const AnimationState* currentState() const;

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
    float mTime = 0.0f;
};

}  // namespace vosk::anim

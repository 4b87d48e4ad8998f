#include "Engine/BoneAnimation/AnimationStateMachine.h"

#include "Engine/Core/Debug.h"

namespace vosk::anim {

std::unique_ptr<AnimationStateMachine> AnimationStateMachine::sActive;

AnimationStateMachine* AnimationStateMachine::init() {
    sActive = std::make_unique<AnimationStateMachine>();
    return sActive.get();
}

AnimationState* AnimationStateMachine::createState(const std::string& name) {
    const int number = static_cast<int>(mStates.size());
    mStates.push_back(std::make_unique<AnimationState>(*this, number, name));
    mStateNames.emplace(name, number);  // a name given twice keeps its first number
    mActiveState = mStates.back().get();
    return mActiveState;
}

int AnimationStateMachine::findState(const std::string& name, bool warn) const {
    auto found = mStateNames.find(name);
    if (found != mStateNames.end()) return found->second;
    if (warn) vosk::zarn::streamWarning() << "findState fails. couldn't find state: \"" << name;
    return -1;
}

AnimationState* AnimationStateMachine::getState(int number) const {
    if (number < 0 || number >= getNumStates()) return nullptr;
    return mStates[static_cast<size_t>(number)].get();
}

// ---- Instances ----------------------------------------------------------------------------------

void AnimationStateMachineInstance::reset(int state) {
    mShakeTime = 0.0f;
    mTimeToIdle = 10.0f;
    mShakeFactor = 0.0f;
    mTime = 0.0f;
    mCurrentState = mFallbackState = state;
    mEnteredState = -1;
    mSoundTrigger = 0;
    mFireWasActive = false;
    mShakeFadingIn = true;
    mShakeSlot = 0;
}

bool AnimationStateMachineInstance::setCurrentState(int state) {
    if (state == mCurrentState) return false;
    mTimeToIdle = 1000.0f;
    mCurrentState = state;
    mShakeFadingIn = true;
    mShakeSlot = 0;
    mShakeFactor = 0.0f;
    if (const AnimationState* now = currentState(); now != nullptr && now->getMachine().getDebugMode()) {
        const float* speed = now->getSpeed();
        vosk::zarn::streamWarning() << "setCurrentState:" << static_cast<const void*>(this) << ' ' << now->getName()
                                    << " speed:" << speed[0] << '/' << speed[1] << '/' << speed[2];
    }
    return true;
}

const AnimationState* AnimationStateMachineInstance::currentState() const {
    const AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine();
    return machine != nullptr ? machine->getState(mCurrentState) : nullptr;
}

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

}  // namespace vosk::anim

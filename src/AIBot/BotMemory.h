#pragma once
// What decision making remembers of its last choice: the behaviour chosen, the factor behaviours
// scale their urgencies by, and the game time of the choice.
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviour/UrgeCurve.h"

namespace vosk::qv::ai {

class BotMemory {
public:
    // The last behaviour and the time start as the bot sets them; reset leaves the time.
    void reset() {
        mLastBehaviour = 0;
        mUrgencyFactor = 1.0f;
    }
    int getLastBehaviour() const { return mLastBehaviour; }
    void setLastBehaviour(int id) { mLastBehaviour = id; }
    float getUrgencyFactor() const { return mUrgencyFactor; }
    // Set by the orders the bot takes.
    void setUrgencyFactor(float factor) { mUrgencyFactor = factor; }
    // The factor of a behaviour's urgency: 1.0 for every behaviour but the last chosen one, whose
    // urgency follows its curve over the time since it was chosen (1.0 without a curve).
    float modifyBehaviourUrgency(BotBehaviour* behaviour, double now) const {
        if (behaviour == nullptr || int(behaviour->getId()) != mLastBehaviour) return 1.0f;
        UrgeCurve* curve = behaviour->getUrgeCurve();
        return curve != nullptr ? curve->calculate(float(now - mTime)) : 1.0f;
    }
    double getTime() const { return mTime; }
    void setTime(double time) { mTime = time; }

private:
    int mLastBehaviour = 0;
    float mUrgencyFactor = 1.0f;
    double mTime = 0.0;
};

}  // namespace vosk::qv::ai

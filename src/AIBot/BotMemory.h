#pragma once
// What decision making remembers of its last choice: the behaviour chosen, the factor behaviours
// scale their urgencies by, and the game time of the choice.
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
    double getTime() const { return mTime; }
    void setTime(double time) { mTime = time; }

private:
    int mLastBehaviour = 0;
    float mUrgencyFactor = 1.0f;
    double mTime = 0.0;
};

}  // namespace vosk::qv::ai

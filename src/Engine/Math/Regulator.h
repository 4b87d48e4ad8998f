#pragma once
// A self-tuning PID regulator. It is fed a measured input and the time that passed; once per
// regulation period it averages the period's inputs, runs a PID step toward the reference input,
// keeps the output within its bounds and moves its output base when the regulation has clearly
// improved or worsened for three periods in a row.
#include <cstdint>

namespace vosk::zarn {

class Regulator {
public:
    explicit Regulator(float reference);

    void setRefInput(float reference);

    // One PID step for the given input over dt; returns the correction.
    float updatePIDRegulator(float input, float dt);

    // Feeds one input; returns the output to use now.
    float update(float input, float dt);

    float getOutput() const { return mOutput; }
    float getRefInput() const { return mRefInput; }

    static constexpr int WindowSize = 32;

    float mStepsPerSecond = 20.0f;
    float mOutputMin = 20.0f;
    float mOutputMax = 1000.0f;
    float mOutput = 300.0f;
    float mPrevInput;
    float mInputThreshold = 55.0f;
    float mGain = 3.0f;
    float mIntegralTime = 0.5f;
    float mDerivativeTime = 0.05f;
    float mRefInput;
    float mWindow[WindowSize] = {};
    std::int32_t mWindowWrite = 0;
    std::int32_t mWindowRead = 0;
    float mIntegralSum = 0.0f;
    std::int32_t mInputCount = 0;
    double mInputSum = 0.0;
    float mAccumulatedTime = 0.0f;
    float m_outputBase = 300.0f;
    float m_bestInputDelta = 50.0f;
    std::int32_t mImprovementCount = 0;
    std::int32_t mWorseningCount = 0;
    double mDeviationSum = 0.0;
    double mOutputSum = 0.0;
    float mPrevOutput = 0.0f;
    bool mHasStepped = false;  // set by the first regulation step

private:
    // Moves the output base to the averages of the last `count` periods.
    void moveOutputBase(std::int32_t& count, const char* how);
};

}  // namespace vosk::zarn

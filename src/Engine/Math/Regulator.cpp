/*
 * Steers an output so that a measured input settles at the reference. Calls to update gather input
 * until a full period has passed; the average then goes through the PID step, whose correction is
 * subtracted from the output base. Steady improvement or worsening first replaces that base by the
 * mean output of the run, so the same step already works from the new base with an empty integral.
 */
#include "Engine/Math/Regulator.h"

#include "Engine/Core/Debug.h"
#include "Engine/Math/MathUtils.h"

namespace vosk::zarn {

Regulator::Regulator(float reference) : mPrevInput(reference), mRefInput(reference) {}

// The next derivative term is measured from the new reference; the integral window is kept.
void Regulator::setRefInput(float reference) {
    mRefInput = reference;
    mPrevInput = reference;
}

float Regulator::updatePIDRegulator(float input, float dt) {
    const float error = mRefInput - input;
    const float sample = error * dt;
    mWindow[mWindowWrite] = sample;
    mIntegralSum += sample;
    mWindowWrite = (mWindowWrite + 1) % WindowSize;
    if (mWindowWrite == mWindowRead) {
        // The ring is full: the oldest sample leaves the sum, which so covers at most 31 samples.
        mIntegralSum -= mWindow[mWindowWrite];
        mWindowRead = (mWindowWrite + 1) % WindowSize;
    }
    // dt must not be zero; update passes the accumulated time.
    const float result = mGain * (error + mIntegralSum / mIntegralTime + mDerivativeTime * (input - mPrevInput) / dt);
    mPrevInput = input;
    return result;
}

// Takes the averages of the last `count` periods as the new best deviation and output base,
// restarts the PID window and the count.
void Regulator::moveOutputBase(std::int32_t& count, const char* how) {
    m_bestInputDelta = static_cast<float>(mDeviationSum / count);
    m_outputBase = static_cast<float>(mOutputSum / count);
    // Old samples can stay in mWindow: each slot is rewritten before the ring fills and subtracts
    // it.
    mIntegralSum = 0.0f;
    mWindowWrite = 0;
    mWindowRead = 0;
    count = 0;
    streamDebug() << how << " m_bestInputDelta: " << m_bestInputDelta << " and m_outputBase: " << m_outputBase;
}

float Regulator::update(float input, float dt) {
    if (!(mRefInput > 0.0f)) return 0.0f;

    mInputSum += input;
    mAccumulatedTime += dt;
    ++mInputCount;
    const float period = 1.0f / mStepsPerSecond;

    if (!(mAccumulatedTime < period)) {
        float average = static_cast<float>(mInputSum / mInputCount);
        // With the default threshold of 55, an average of 60 counts as 72.
        if (average > mInputThreshold) average *= 1.2f;
        const float deviation = vosk::zarn::abs(mRefInput - average);

        if (deviation < m_bestInputDelta) {
            if (mImprovementCount == 0) {
                mDeviationSum = 0.0;
                mOutputSum = 0.0;
                mWorseningCount = 0;
            }
            ++mImprovementCount;
        } else if (deviation > m_bestInputDelta + 0.05f * mRefInput) {
            if (mWorseningCount == 0) {
                mDeviationSum = 0.0;
                mOutputSum = 0.0;
                mImprovementCount = 0;
            }
            ++mWorseningCount;
        } else {
            // A period in between breaks either run; the sums restart with the next one.
            mImprovementCount = 0;
            mWorseningCount = 0;
        }
        mDeviationSum += deviation;
        // mOutput still holds the previous step's value here, matching the deviation just
        // measured.
        mOutputSum += mOutput;

        // Deviations of 40, 30 and 20 against a best of 50 make 30 the new best.
        if (mImprovementCount > 2) moveOutputBase(mImprovementCount, "Improved");
        if (mWorseningCount > 2) moveOutputBase(mWorseningCount, "Disimproved");

        const float correction = updatePIDRegulator(average, mAccumulatedTime);
        mOutput = m_outputBase - correction;
        // The negated test also turns NaN into the minimum.
        if (!(mOutput > mOutputMin)) mOutput = mOutputMin;
        if (mOutput > mOutputMax) mOutput = mOutputMax;

        // Near the reference, small changes are dropped: after 300, a new 310 stays 300.
        if (deviation < 0.05f * mRefInput &&
            vosk::zarn::abs(mOutput - mPrevOutput) < vosk::zarn::abs(0.05f * mPrevOutput))
            mOutput = mPrevOutput;
        mPrevOutput = mOutput;
        mHasStepped = true;
        mInputSum = 0.0;
        mAccumulatedTime = 0.0f;
        mInputCount = 0;
    }

    // Before the first step there is no previous output to blend with: the current output holds.
    if (!mHasStepped) return mOutput;
    const float a = mAccumulatedTime;
    return (a * mPrevOutput + (period - a) * mOutput) / period;
}

}  // namespace vosk::zarn

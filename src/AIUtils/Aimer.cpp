#include "AIUtils/Aimer.h"

#include <cmath>

#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kAimerPath = "AIBotActionPlan/Aimer";
// The steepest elevation searched, up or down (0.49 pi); the clamp and the test use the same value,
// so an elevation that reached it fails on its next pass instead of searching on to the pass bound.
constexpr float kSteepest = 1.5393804f;
constexpr int kMostPasses = 1024;

float horizontalLength(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

bool Aimer::addTargetSample(const zarn::Vec3& position, const zarn::Vec3& velocity, float time) {
    checkpointPassed(kAimerPath, 75);
    if (mSamples > 0 && !(mLastSampleTime + 0.001f < time)) return false;
    mTargetPosition = position;
    mTargetVelocity = velocity;
    mSampleTime = mLastSampleTime = time;
    ++mSamples;
    return true;
}

void Aimer::getPredictedTargetPosition(float time, zarn::Vec3& out) const {
    checkpointPassed(kAimerPath, 261);
    const float dt = time - mSampleTime;
    out = zarn::Vec3(mTargetPosition.x + mTargetVelocity.x * dt, mTargetPosition.y + mTargetVelocity.y * dt,
                     mTargetPosition.z + mTargetVelocity.z * dt);
}

void Aimer::flight(float theta, float distance, float& t, float& y) const {
    const float up = speed * std::sin(theta);
    if (drag == 0.0f) {
        t = distance / (speed * std::cos(theta));
        y = up * t + gravity * 0.5f * t * t;
    } else {
        t = (1.0f - drag) * distance / (speed * std::cos(theta));
        y = up * t + ((gravity + drag * up) * 0.5f / (1.0f - drag)) * t * t;
    }
}

void Aimer::getImpactPosition(zarn::Vec3& out, const zarn::Vec3& direction, float t) const {
    const zarn::Vec3 w(direction.x * speed, direction.y * speed, direction.z * speed);
    zarn::Vec3 a(0.0f, gravity, 0.0f);
    float f = 0.5f;
    if (drag != 0.0f) {
        a = zarn::Vec3(w.x * drag, w.y * drag + gravity, w.z * drag);
        f = 0.5f / (1.0f - drag);
    }
    out = zarn::Vec3(w.x * t + a.x * f * t * t, w.y * t + a.y * f * t * t, w.z * t + a.z * f * t * t);
}

bool Aimer::getFiringDirection(float now, float precision, bool lob, zarn::Vec3& direction, zarn::Vec3& predicted,
                               float* impactTime) {
    checkpointPassed(kAimerPath, 111);
    if (mSamples == 0) reportAIAssertion(kAimerPath, 114, "m_nSamples > 0", "");
    mPasses = 0;
    zarn::Vec3 p;
    getPredictedTargetPosition(now, p);
    float d = horizontalLength(p);
    float theta = std::atan2(p.y, d);
    if (lob) theta = (theta + 1.5079645f) * 0.5f;
    float step = 3.1415927f / (precision * 60.0f + 5.0f);
    const int halvings = int(precision * 8.0f + 2.0f);
    int sign = 0;
    bool bracketed = false;
    float impact = now;
    checkpointPassed(kAimerPath, 131);
    for (int refined = 0; refined < halvings;) {
        float t = 0.0f, y = 0.0f;
        flight(theta, d, t, y);
        mVerticalExtreme = t * 0.5f;
        impact = now + t;
        getPredictedTargetPosition(now + t, p);
        d = horizontalLength(p);
        if (!std::isfinite(d) || !std::isfinite(p.y)) return false;
        checkpointPassed(kAimerPath, 183);
        const float miss = y - p.y;
        if (miss < 0.0f) {
            if (theta >= kSteepest) return false;
            if (sign == 0)
                sign = 1;
            else if (sign < 0)
                bracketed = true;
            if (bracketed) step *= 0.5f;
            theta = std::fmin(theta + step, kSteepest);
        } else {
            if (theta <= -kSteepest) return false;
            if (sign == 0)
                sign = -1;
            else if (sign > 0)
                bracketed = true;
            if (bracketed) step *= 0.5f;
            theta = std::fmax(theta - step, -kSteepest);
        }
        if (++mPasses > kMostPasses) {
            zarn::streamDebug() << "Breaking aim loop at too many iterations";
            break;
        }
        if (bracketed) ++refined;
    }
    checkpointPassed(kAimerPath, 229);
    if (!bracketed) {
        checkpointPassed(kAimerPath, 239);
        return false;
    }
    direction = zarn::Vec3(p.x * std::cos(theta) / d, std::sin(theta), p.z * std::cos(theta) / d);
    const float length = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (!(length >= 0.9f)) return false;
    predicted = p;
    if (impactTime != nullptr) *impactTime = impact;
    return true;
}

}  // namespace vosk::qv::ai

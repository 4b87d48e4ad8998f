/*
 * Finds the elevation at which a shot meets a moving target by stepping the angle, flying the shot
 * and comparing heights. addTargetSample stores the motion that getFiringDirection and
 * getNearestImpactPoint work from, so it has to come before them, with the projectile fields set
 * too; aimAt takes both as arguments instead. The two solvers share searchStep, which turns the
 * sign of each height miss into the next angle. The bearing needs no search, as it is the
 * horizontal direction to the predicted target.
 */
#include "AIUtils/Aimer.h"

#include <cmath>
#include <limits>
#include <vector>

#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Polynom.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kAimerPath = "AIBotActionPlan/Aimer";
// The steepest elevation searched, up or down (0.49 pi); the clamp and the test use the same value,
// so an elevation that reached it fails on its next pass instead of searching on to the pass bound.
constexpr float kSteepest = 1.5393804f;
constexpr int kMostPasses = 1024;

float horizontalLength(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// One pass of the elevation search: up while the shot passes below, down while it passes above or
// through, in full steps until the miss first changes sign and halving the step from then on.
// False when the elevation already stands at its limit in the direction it must go.
bool searchStep(float miss, float& theta, float& step, int& sign, bool& bracketed) {
    const int wanted = miss < 0.0f ? 1 : -1;
    // Multiplying by the direction lets one comparison serve both limits; an angle standing at one
    // limit may still move back toward the other.
    if (theta * float(wanted) >= kSteepest) return false;
    // sign keeps the first pass's direction for the whole solve, and bracketed stays set once the
    // search has turned.
    if (sign == 0)
        sign = wanted;
    else if (sign != wanted)
        bracketed = true;
    // At precision 1 the step is pi / 65 = 0.0483: from 0, two short shots lead to 0.0967, and a
    // high one then halves the step to 0.0242 and brings the angle back to 0.0725.
    if (bracketed) step *= 0.5f;
    // Stopping short of pi / 2 keeps cos(theta) at 0.031 or more, so the divisor of the next
    // flight time does not vanish.
    theta = std::fmax(std::fmin(theta + float(wanted) * step, kSteepest), -kSteepest);
    return true;
}

}  // namespace

bool Aimer::addTargetSample(const zarn::Vec3& position, const zarn::Vec3& velocity, float time) {
    checkpointPassed(kAimerPath, 75);
    // The first sample is taken without a time check. Later the negated comparison refuses a NaN
    // time as well.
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

// getImpactPosition computes height by the same formula, so a change to one belongs in the other.
// With drag set, 1 - drag is a divisor and must not be 0.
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

// Without drag, speed 100, gravity -10 and direction (1, 0, 0) give (200, -20, 0) after 2 seconds.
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

// Each pass flies to the distance found by the pass before, then predicts the target again at the
// new impact time, so lead and drop settle together. On failure predicted and impactTime are left
// alone, but direction may already be overwritten.
bool Aimer::getFiringDirection(float now, float precision, bool lob, zarn::Vec3& direction, zarn::Vec3& predicted,
                               float* impactTime) {
    checkpointPassed(kAimerPath, 111);
    // The report does not stop the solve. Without a sample the target sits at the muzzle, the miss
    // is 0 at each angle, and the search runs down to its limit and returns false.
    if (mSamples == 0) reportAIAssertion(kAimerPath, 114, "m_nSamples > 0", "");
    mPasses = 0;
    zarn::Vec3 p;
    getPredictedTargetPosition(now, p);
    float d = horizontalLength(p);
    float theta = std::atan2(p.y, d);
    // A lob changes only the starting angle, to halfway between the line of sight and 1.508: 0.754
    // for a level target.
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
        // A NaN miss would otherwise compare as not below 0 and steer the search down.
        if (!std::isfinite(d) || !std::isfinite(p.y)) return false;
        checkpointPassed(kAimerPath, 183);
        if (!searchStep(y - p.y, theta, step, sign, bracketed)) return false;
        // At precision 1 about 64 full steps cross the whole range, so only much finer precisions
        // reach this bound.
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
    // Should d be 0, the division gives NaN, which this negated test also rejects.
    if (!(length >= 0.9f)) return false;
    predicted = p;
    if (impactTime != nullptr) *impactTime = impact;
    return true;
}

// Solves for the times at which the squared distance stops changing, a cubic with up to three real
// roots. Some may be maxima, so the actual error at each root decides. point and time stay
// untouched when no root qualifies.
bool Aimer::getNearestImpactPoint(const zarn::Vec3& direction, zarn::Vec3& point, float& time) const {
    const zarn::Vec3 w(direction.x * speed, direction.y * speed, direction.z * speed);
    const float scale = 1.0f / (1.0f - drag);
    const zarn::Vec3 a((w.x * drag) * scale, (w.y * drag + gravity) * scale, (w.z * drag) * scale);
    const zarn::Vec3 u(w.x - mTargetVelocity.x, w.y - mTargetVelocity.y, w.z - mTargetVelocity.z);
    const zarn::Vec3& p0 = mTargetPosition;
    auto dot = [](const zarn::Vec3& l, const zarn::Vec3& r) { return l.x * r.x + l.y * r.y + l.z * r.z; };
    // The separation is -p0 + u t + a t^2 / 2; its square turns where this derivative is 0.
    const zarn::Polynom slope{-2.0f * dot(p0, u), 2.0f * (dot(u, u) - dot(p0, a)), 3.0f * dot(u, a), dot(a, a)};
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const float t : slope.findRoots()) {
        if (!(t >= 0.0f)) continue;
        zarn::Vec3 q;
        getImpactPosition(q, direction, t);
        const zarn::Vec3 target(p0.x + mTargetVelocity.x * t, p0.y + mTargetVelocity.y * t,
                                p0.z + mTargetVelocity.z * t);
        const zarn::Vec3 e(target.x - q.x, target.y - q.y, target.z - q.z);
        const float error = dot(e, e);
        if (error < best) {
            best = error;
            point = q;
            time = t;
            found = true;
        }
    }
    return found;
}

bool Aimer::aimAt(const zarn::Vec3& position, const zarn::Vec3& velocity, float k, float g, float v, float precision,
                  bool lob, zarn::Vec3& direction, float* flightTime) {
    mPasses = 0;
    zarn::Vec3 p = position;
    float d = horizontalLength(p);
    float theta = std::atan2(p.y, d);
    if (lob) theta = (theta + 1.5079645f) * 0.5f;
    float step = 3.1415927f / (precision * 60.0f + 5.0f);
    const int halvings = int(precision * 8.0f + 2.0f);
    int sign = 0;
    bool bracketed = false;
    float t = 0.0f;
    for (int refined = 0; refined < halvings;) {
        const float up = v * std::sin(theta);
        const float across = v * std::cos(theta);
        float y = 0.0f;
        if (k <= 0.01f) {
            t = d / across;
            y = up * t + g * t * t * 0.5f;
        } else {
            // The logarithm has a finite value only while d is below across / k, the farthest that
            // drag lets the shot travel: 1000 for across 100 and k 0.1. Beyond that t is not
            // finite and the solve returns false.
            t = -std::log(1.0f - d * k / across) / k;
            y = ((up - g / k) * (1.0f - std::exp(-k * t)) + g * t) / k;
        }
        mVerticalExtreme = t * 0.5f;
        p = zarn::Vec3(position.x + velocity.x * t, position.y + velocity.y * t, position.z + velocity.z * t);
        d = horizontalLength(p);
        if (!std::isfinite(t) || !std::isfinite(y) || !std::isfinite(d) || !std::isfinite(p.y)) return false;
        if (!searchStep(y - p.y, theta, step, sign, bracketed)) return false;
        ++mPasses;
        if (bracketed) ++refined;
    }
    // Only bracketed passes count toward leaving the loop, so bracketed is not tested again here;
    // this relies on a precision that gives at least one halving (0 gives 2).
    direction = zarn::Vec3(p.x * std::cos(theta) / d, std::sin(theta), p.z * std::cos(theta) / d);
    const float length = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
    if (!(length >= 0.9f)) return false;
    if (flightTime != nullptr) *flightTime = t;
    return true;
}

void Aimer::iterationTargeting(float elevation, float x0, float y0, float xTarget, float dt, float& time,
                               float& y) const {
    float vx = speed * std::cos(elevation);
    float vy = speed * std::sin(elevation);
    if (gravity == 0.0f && drag == 0.0f) {
        time = (xTarget - x0) / vx;
        y = y0 + vy * time;
        return;
    }
    time = 0.0f;
    y = y0;
    if (!(dt > 0.0f)) return;
    float x = x0;
    // The result is the state after the step that reaches xTarget, not interpolated: at 10 per
    // step, a target 95 away ends the flight at 100.
    while (x < xTarget && time < 5.0f) {
        vx -= vx * drag * dt;
        vy += (gravity - vy * drag) * dt;
        x += vx * dt;
        time += dt;
        y += vy * dt;
    }
}

}  // namespace vosk::qv::ai

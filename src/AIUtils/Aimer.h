#pragma once
// A bot's aim computer: from the target's place and motion relative to the muzzle, the projectile's
// speed, gravity and drag, it finds the elevation at which a shot fired now meets the target where
// the target will be (lead and drop together), and where a shot fired along a direction is after a
// time. Positions and velocities are relative (target less muzzle); y is up.
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Aimer {
public:
    // The projectile: its drag coefficient (and 1 / drag, 0 for none, which the aimer does not
    // read), its signed vertical acceleration and its exit speed. Users set them before each solve.
    float drag = 0.0f;
    float inverseDrag = 0.0f;
    float gravity = 0.0f;
    float speed = 1.0f;

    // Keeps the sample (only the latest is kept); refused, changing nothing, unless it is more
    // than 0.001 s newer than the one before.
    bool addTargetSample(const zarn::Vec3& position, const zarn::Vec3& velocity, float time);
    // Where the target is at `time`, moved on from the latest sample at its velocity.
    void getPredictedTargetPosition(float time, zarn::Vec3& out) const;
    // The unit direction to fire along now, the target's place at impact and the impact time (may
    // be null); false when no elevation meets the target. `lob` searches the high solution.
    // `precision` sets the first step (pi / (60 x precision + 5)) and the halving passes
    // (8 x precision + 2).
    bool getFiringDirection(float now, float precision, bool lob, zarn::Vec3& direction, zarn::Vec3& predicted,
                            float* impactTime);
    // Where a shot fired along the unit direction is, relative to the muzzle, after t seconds.
    void getImpactPosition(zarn::Vec3& out, const zarn::Vec3& direction, float t) const;
    // Where a shot fired along the unit direction passes closest to the target, relative to the
    // muzzle, and when (seconds after the sample); false when it is never closer than at the start
    // of its flight.
    bool getNearestImpactPoint(const zarn::Vec3& direction, zarn::Vec3& point, float& time) const;
    // Solves as getFiringDirection with the given target and projectile instead of the sample and
    // the fields: drag up to 0.01 counts as none, more follows the exact linear drag. `flightTime`
    // (may be null) gets the flight time. An elevation that reached its limit fails on its next pass.
    bool aimAt(const zarn::Vec3& position, const zarn::Vec3& velocity, float drag, float gravity, float speed,
               float precision, bool lob, zarn::Vec3& direction, float* flightTime);
    // Flies a shot at the elevation from (x0, y0) in the vertical plane, in steps of dt, until it
    // is at xTarget or 5 s have passed, with the fields' speed, gravity and drag; writes the time
    // and the height then. Without gravity and drag the answer is exact. A step that is not
    // positive flies nowhere: time 0 at y0.
    void iterationTargeting(float elevation, float x0, float y0, float xTarget, float dt, float& time, float& y) const;
    // Half the flight time of the last trajectory found: when it turns (0 before the first).
    float getVerticalExtreme() const { return mVerticalExtreme; }
    // The passes the last solve took (for the tests).
    int getLastPassCount() const { return mPasses; }
    unsigned getSampleCount() const { return mSamples; }

private:
    // The flight time to the horizontal distance and the height then, at elevation theta.
    void flight(float theta, float distance, float& t, float& y) const;

    float mSampleTime = 0.0f;
    float mLastSampleTime = 0.0f;
    zarn::Vec3 mTargetPosition{0.0f, 0.0f, 0.0f};
    zarn::Vec3 mTargetVelocity{0.0f, 0.0f, 0.0f};
    unsigned mSamples = 0;
    float mVerticalExtreme = 0.0f;
    int mPasses = 0;
};

}  // namespace vosk::qv::ai

/*
 * Turns time and a template's settings into two bend angles, and those into a rotation matrix. An
 * update overwrites the shared angles with the sum of two sine waves, one along the sway direction
 * and one along the cross direction; the collision version then adds its push on top.
 * applySwayForce starts a push and later updates wear it down for trees. getSwayMatrix builds from
 * whichever object updated last, since update itself leaves the matrix at identity.
 */
#include "Engine/GeomBase/Swayer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Io/StreamUtil.h"
#include "Engine/Math/MathUtils.h"
#include "Engine/Math/Random.h"

namespace vosk::zarn::geom {

float Swayer::m_angleDegreesX = 0.0f;
float Swayer::m_angleDegreesZ = 0.0f;
Mat4 Swayer::m_swayMatrix = Mat4::getIdentity();

float CollisionSwayer::sStartForce = 0.0f;
float CollisionSwayer::sStartPhase = 0.0f;
bool CollisionSwayer::sTakeStartPhase = true;

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kUnitEpsilon = 1.1920929e-07f;    // 2^-23
constexpr float kZeroLengthSqr = 1.4210855e-14f;  // 2^-46

// The limit is reached at about 57,296 degrees.
float swayRadians(float degrees) { return std::clamp(degrees * kDegreesToRadians, -1000.0f, 1000.0f); }

Vec2 randomDirection() {
    const float theta = kTwoPi * Rand.getUniform();
    return Vec2(std::cos(theta), std::sin(theta));
}
}  // namespace

Vec2 normalisedDirection2(const Vec2& v) {
    const float lengthSqr = v.getMagnitudeSqr();
    if (std::fabs(lengthSqr - 1.0f) <= kUnitEpsilon) return v;
    // A vector this short has no reliable direction, so it becomes zero instead of being divided
    // by almost nothing. Otherwise (3, 4) has squared length 25 and gives (0.6, 0.8).
    if (lengthSqr < kZeroLengthSqr) return Vec2(0.0f, 0.0f);
    const float length = std::sqrt(lengthSqr);
    return Vec2(v.x / length, v.y / length);
}

// ---- SwayerTemplate -------------------------------------------------------------------------------

SwayerTemplate::SwayerTemplate() : m_swayDirection(randomDirection()) {
    // The direction has already taken its draw from the generator. m_crossDirection is still (0,
    // 0), so the secondary wave adds nothing until setSwayDirection or load derives it.
    m_swayPeriodSeconds = 0.2f;
    m_secondarySwayPeriod = 0.2f * 0.5f * Rand.getUniform();
}

SwayerTemplate::SwayerTemplate(bool bush, float forceRangeDegrees, float forceLengthSeconds, float forcePeriodSeconds,
                               float windFactor, float secondaryPeriod, float rangeDegrees, float periodSeconds,
                               Vec2& direction)
    : m_bushSwayEnable(bush), m_secondarySwayPeriod(secondaryPeriod), m_swayRangeDegrees(rangeDegrees),
      m_swayPeriodSeconds(periodSeconds), m_swayWindFactor(windFactor), m_swayForcePeriodSeconds(forcePeriodSeconds),
      m_swayForceRangeDegrees(forceRangeDegrees), m_swayForceLengthSeconds(forceLengthSeconds) {
    // The caller's vector is passed by reference and comes back normalised. During construction
    // this virtual call reaches this class's version, not an override.
    setSwayDirection(direction);
}

void SwayerTemplate::setSwayDirection(Vec2& d) {
    d = normalisedDirection2(d);
    m_swayDirection = d;
    // The absolute values keep x at or below 0 and y at or above 0: (0.6, 0.8) and (0.6, -0.8)
    // both give (-0.8, 0.6).
    m_crossDirection = Vec2(-std::fabs(d.y), std::fabs(d.x));
}

void SwayerTemplate::setSwayPeriodSeconds(float p) {
    m_swayPeriodSeconds = p;
    m_secondarySwayPeriod = p * 0.5f * Rand.getUniform();
}

bool SwayerTemplate::load(io::INonlinearStream* stream) {
    // Written straight to the field: going through setSwayPeriodSeconds would draw a new secondary
    // period over the loaded one.
    io::read(stream, m_secondarySwayPeriod);
    io::read(stream, m_swayRangeDegrees);
    io::read(stream, m_swayPeriodSeconds);
    io::read(stream, m_swayWindFactor);
    Vec2 direction = m_swayDirection;
    io::read(stream, direction.x);
    io::read(stream, direction.y);
    io::read(stream, m_swayForcePeriodSeconds);
    io::read(stream, m_swayForceRangeDegrees);
    io::read(stream, m_swayForceLengthSeconds);
    io::read(stream, m_swayEnable);
    io::read(stream, m_collisionSwayEnable);
    io::read(stream, m_bushSwayEnable);
    setSwayDirection(direction);
    return true;
}

bool SwayerTemplate::save(io::INonlinearStream* stream) {
    // The values carry no tags, so this order must stay the same as in load.
    io::write(stream, m_secondarySwayPeriod);
    io::write(stream, m_swayRangeDegrees);
    io::write(stream, m_swayPeriodSeconds);
    io::write(stream, m_swayWindFactor);
    io::write(stream, m_swayDirection.x);
    io::write(stream, m_swayDirection.y);
    io::write(stream, m_swayForcePeriodSeconds);
    io::write(stream, m_swayForceRangeDegrees);
    io::write(stream, m_swayForceLengthSeconds);
    io::write(stream, m_swayEnable);
    io::write(stream, m_collisionSwayEnable);
    io::write(stream, m_bushSwayEnable);
    return true;
}

// ---- Swayer -----------------------------------------------------------------------------------------

const Mat4& Swayer::getSwayMatrix() {
    Mat4 m = Mat4::getIdentity();
    const float ax = swayRadians(m_angleDegreesX);
    m[5] = std::cos(ax);
    m[6] = std::sin(ax);
    m[9] = -std::sin(ax);
    m[10] = std::cos(ax);
    const float az = swayRadians(m_angleDegreesZ);
    const float c = std::cos(az), s = std::sin(az);
    for (int r = 0; r < 3; ++r) {
        // Both new entries need the old pair, so it is saved before either is overwritten. Row 3
        // is left out because its first two entries are 0.
        const float m0 = m(r, 0), m1 = m(r, 1);
        m(r, 0) = m0 * c + m1 * s;
        m(r, 1) = m1 * c - m0 * s;
    }
    m_swayMatrix = m;
    return m_swayMatrix;
}

Swayer::Swayer() {
    m_swayMatrix = Mat4::getIdentity();
    m_primaryPhase = kTwoPi * Rand.getUniform();
    m_secondaryPhase = kTwoPi * Rand.getUniform();
    m_speed = 1.0f + 0.4f * Rand.getUniform();
}

void Swayer::update(float time, SwayerTemplate& t, float scale) {
    m_swayMatrix = Mat4::getIdentity();
    // Cleared before the switch is tested; otherwise an object with sway off would show the bend
    // of the one updated before it.
    m_angleDegreesX = 0.0f;
    m_angleDegreesZ = 0.0f;
    if (!t.getSwayEnable()) return;
    const float k1 = m_speed * t.getSwayPeriodSeconds();
    const float k2 = m_speed * t.getSecondarySwayPeriod();
    // The period setting multiplies time, so it acts as cycles per second: at speed 1 a value of
    // 0.2 gives one swing in 5 seconds. The phase is multiplied by k1 too, which makes it a time
    // offset of phase / 2 pi seconds.
    const float s1 = clampedSin(m_primaryPhase * k1 + kTwoPi * k1 * time);
    const float s2 = clampedSin(m_secondaryPhase * k2 + kTwoPi * k2 * time);
    const float range = t.getSwayRangeDegrees();
    const float wind = t.getSwayWindFactor();
    const Vec2& d = t.getSwayDirection();
    const Vec2& c = t.getCrossDirection();
    // With range 10, wind 0.5, scale 1 and direction (1, 0), the cross direction is (0, 1): the
    // bend peaks at 10 degrees about x and 5 about z.
    m_angleDegreesX = scale * (range * s1 * d.x + range * wind * s2 * c.x);
    m_angleDegreesZ = scale * (range * s1 * d.y + range * wind * s2 * c.y);
}

bool Swayer::load(io::INonlinearStream* stream) {
    io::read(stream, m_primaryPhase);
    io::read(stream, m_secondaryPhase);
    io::read(stream, m_speed);
    return true;
}

bool Swayer::save(io::INonlinearStream* stream) {
    io::write(stream, m_primaryPhase);
    io::write(stream, m_secondaryPhase);
    io::write(stream, m_speed);
    return true;
}

// ---- CollisionSwayer --------------------------------------------------------------------------------

CollisionSwayer::CollisionSwayer() = default;

void CollisionSwayer::update(float time, SwayerTemplate& t, float scale) {
    // Must come first, because it resets the angles the push is added to.
    Swayer::update(time, t, scale);
    if (t.getBushSwayEnable()) {
        // A bush's force does not decay and ignores the collision switch: force 0.5 along (1, 0)
        // leans it 45 degrees about x until another force is applied.
        m_angleDegreesX += 90.0f * m_force * m_forceDirection.x;
        m_angleDegreesZ += 90.0f * m_force * m_forceDirection.y;
        return;
    }
    if (m_force == 0.0f || !t.getCollisionSwayEnable()) return;
    // m_force is rewritten below, so the decay needs the starting value kept apart.
    if (sStartForce == 0.0f) sStartForce = m_force;
    const float remaining = m_forceEndTime - time;
    if (remaining < 0.0f) {
        m_force = 0.0f;
        sStartForce = 0.0f;
        sTakeStartPhase = true;
        return;
    }
    const float w = kTwoPi / t.getSwayForcePeriodSeconds();
    if (sTakeStartPhase) {
        // Makes the wave start from 0 at the push's first update, so the tree does not jump.
        sStartPhase = w * time;
        sTakeStartPhase = false;
    }
    const float wave = clampedSin(w * time - sStartPhase);
    const float range = t.getSwayForceRangeDegrees();
    m_angleDegreesX += range * m_forceDirection.x * wave * m_force;
    m_angleDegreesZ += range * m_forceDirection.y * wave * m_force;
    // Linear decay that takes effect at the next update: with a length of 2 seconds, a start force
    // of 0.8 and 1 second left, the force becomes 0.4.
    m_force = remaining / t.getSwayForceLengthSeconds() * sStartForce;
}

void CollisionSwayer::applySwayForceDirection(const Vec2& direction, float force, Mat4 transform, float time,
                                              SwayerTemplate& t) {
    // Bushes are exempt because their force never runs down, so the first push would block later
    // ones.
    if (m_force != 0.0f && !t.getBushSwayEnable()) return;
    const Vec3 v(direction.x, 0.0f, direction.y);
    const float alongRow2 = transform(2, 0) * v.x + transform(2, 1) * v.y + transform(2, 2) * v.z;
    const float alongRow0 = transform(0, 0) * v.x + transform(0, 1) * v.y + transform(0, 2) * v.z;
    // The parts are swapped on purpose: a turn about x tips the trunk along the local z axis (row
    // 2), a turn about z along the local x axis (row 0). Normalising leaves the strength to the
    // force alone.
    m_forceDirection = normalisedDirection2(Vec2(alongRow2, alongRow0));
    applySwayForce(force, time, t);
}

void CollisionSwayer::applySwayForce(float force, float time, SwayerTemplate& t) {
    // The push keeps the direction last applied, or (1, 0) if there was none.
    m_force = force;
    m_forceEndTime = t.getSwayForceLengthSeconds() + time;
}

}  // namespace vosk::zarn::geom

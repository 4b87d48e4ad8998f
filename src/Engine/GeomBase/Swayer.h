#pragma once
// The sway of vegetation. A sway template holds a tree kind's settings (a steady oscillation along
// one direction with a weaker cross oscillation, and the decaying push a collision gives); each
// instance keeps its own phases in a swayer, and a collision swayer adds the push. An update
// writes the class-wide bend angles, which the caller reads before the next object's update.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class INonlinearStream;
}

namespace vosk::zarn::geom {

// The engine's rule for a direction in the plane: a squared length within 2^-23 of 1 stays as it
// is, one below 2^-46 gives (0, 0), any other is divided by its length.
Vec2 normalisedDirection2(const Vec2& v);

class SwayerTemplate {
public:
    // Fields the settings do not name start at 0: sway and collision sway off, direction from a
    // draw of the shared generator, period 0.2 and a secondary period of 0.1 x a further draw.
    SwayerTemplate();
    // Stores the values with sway and collision sway off; the direction is set (and normalised)
    // through setSwayDirection.
    SwayerTemplate(bool bush, float forceRangeDegrees, float forceLengthSeconds, float forcePeriodSeconds,
                   float windFactor, float secondaryPeriod, float rangeDegrees, float periodSeconds, Vec2& direction);

    // Normalises d in place, stores it and derives the cross direction (-|dy|, |dx|).
    virtual void setSwayDirection(Vec2& d);
    virtual const Vec2& getSwayDirection() { return m_swayDirection; }
    virtual void setSwayWindFactor(float f) { m_swayWindFactor = f; }
    virtual float getSwayWindFactor() { return m_swayWindFactor; }
    virtual void setSwayRangeDegrees(float d) { m_swayRangeDegrees = d; }
    virtual float getSwayRangeDegrees() { return m_swayRangeDegrees; }
    // Also draws a new secondary period in (0, p / 2].
    virtual void setSwayPeriodSeconds(float p);
    virtual float getSwayPeriodSeconds() { return m_swayPeriodSeconds; }
    virtual void setSwayForceRangeDegrees(float d) { m_swayForceRangeDegrees = d; }
    virtual float getSwayForceRangeDegrees() { return m_swayForceRangeDegrees; }
    virtual void setSwayForcePeriodSeconds(float p) { m_swayForcePeriodSeconds = p; }
    virtual float getSwayForcePeriodSeconds() { return m_swayForcePeriodSeconds; }
    virtual void setSwayForceLengthSeconds(float s) { m_swayForceLengthSeconds = s; }
    virtual float getSwayForceLengthSeconds() { return m_swayForceLengthSeconds; }
    virtual void setSwayEnable(bool on) { m_swayEnable = on; }
    virtual bool getSwayEnable() { return m_swayEnable; }
    virtual void setCollisionSwayEnable(bool on) { m_collisionSwayEnable = on; }
    virtual bool getCollisionSwayEnable() { return m_collisionSwayEnable; }
    virtual void setBushSwayEnable(bool on) { m_bushSwayEnable = on; }
    virtual bool getBushSwayEnable() { return m_bushSwayEnable; }
    // The stream form: secondary period, range, period and wind factor (floats), the direction
    // (two floats), force period, force range and force length (floats), then the sway,
    // collision sway and bush switches (one byte each). A short stream is reported as an
    // assertion; loading derives the cross direction again.
    virtual bool load(io::INonlinearStream* stream);
    virtual bool save(io::INonlinearStream* stream);

    float getSecondarySwayPeriod() const { return m_secondarySwayPeriod; }
    const Vec2& getCrossDirection() const { return m_crossDirection; }

private:
    bool m_bushSwayEnable = false;
    float m_secondarySwayPeriod = 0.0f;
    float m_swayRangeDegrees = 0.0f;
    float m_swayPeriodSeconds = 0.0f;
    float m_swayWindFactor = 0.0f;
    Vec2 m_swayDirection{0.0f, 0.0f};
    Vec2 m_crossDirection{0.0f, 0.0f};
    float m_swayForcePeriodSeconds = 0.0f;
    float m_swayForceRangeDegrees = 0.0f;
    float m_swayForceLengthSeconds = 0.0f;
    bool m_swayEnable = false;
    bool m_collisionSwayEnable = false;
};

class Swayer {
public:
    // Degrees about x and about z, shared by all meshes.
    static float m_angleDegreesX;
    static float m_angleDegreesZ;
    static Mat4 m_swayMatrix;

    // Recomputes the shared matrix from the angles (each clamped to +-1000 radians): a rotation
    // about x followed by one about z, no translation.
    static const Mat4& getSwayMatrix();

    // Resets the shared matrix and draws the phases and the speed from the shared generator.
    Swayer();

    // Sets the shared angles for this instance at the time (seconds); both 0 while the template's
    // sway is off.
    virtual void update(float time, SwayerTemplate& t, float scale);
    // The stream form: primary phase, secondary phase and speed (floats).
    virtual bool load(io::INonlinearStream* stream);
    virtual bool save(io::INonlinearStream* stream);

    float getPrimaryPhase() const { return m_primaryPhase; }
    float getSecondaryPhase() const { return m_secondaryPhase; }
    float getSpeed() const { return m_speed; }

private:
    float m_primaryPhase;
    float m_secondaryPhase;
    float m_speed;
};

// A swayer that also carries the push of a collision: for a tree, a decaying oscillation over the
// template's force length; for a bush, a steady lean of 90 x force degrees.
class CollisionSwayer final : public Swayer {
public:
    CollisionSwayer();

    void update(float time, SwayerTemplate& t, float scale) override;
    // Turns the direction (x and z in the world) into the instance's own axes by the transform's
    // rotation and starts a push; ignored while a tree's push runs.
    virtual void applySwayForceDirection(const Vec2& direction, float force, Mat4 transform, float time,
                                         SwayerTemplate& t);
    // Starts a push of the force that ends the template's force length after the time.
    virtual void applySwayForce(float force, float time, SwayerTemplate& t);

    float getForce() const { return m_force; }
    float getForceEndTime() const { return m_forceEndTime; }
    const Vec2& getForceDirection() const { return m_forceDirection; }

private:
    float m_force = 0.0f;
    float m_forceEndTime = 0.0f;
    Vec2 m_forceDirection{1.0f, 0.0f};

    // Shared by every collision swayer: the force and phase a push started with, and whether the
    // next push must take its start phase.
    static float sStartForce;
    static float sStartPhase;
    static bool sTakeStartPhase;
};

}  // namespace vosk::zarn::geom

/*
 * Turns a wanted point or direction into throttle, pitch, roll and turn inputs for an aircraft.
 * The point and direction entries look up the plane's plug-ins, measure how far it is below its
 * clearance and pass both to one flight law, which works in a level frame and writes the inputs
 * only at its end. The roll manoeuvre bypasses that law: it reads the inputs back, lets the
 * angular regulator move them and writes them again. The airborne state is kept by the bot, and
 * both entries read it before they may report the take-off as done.
 */
#include "AIPlanInterpreter/Main/PlaneControl.h"

#include <algorithm>
#include <cmath>

#include "AI/IAIDebugRenderer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/FlightMath.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

using namespace flight;

namespace {

constexpr const char* kPlaneControlPath = "AIPlanInterpreter/PlaneControl";
constexpr const char* kNoMobile = "Flying bot with no mobile plugin.";

// A missing plug-in comes through the cast as null, so callers test the result once for both a
// missing record and a missing plug-in.
IPIMobile* planeMobileOf(Information* info) {
    return info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
}

IPIControlInfo* planeControlsOf(Information* info) {
    return info != nullptr ? static_cast<IPIControlInfo*>(info->getPlugIn(IPTControlInfo)) : nullptr;
}

// An input's value, 0 while the bot does not drive it or for an input number out of the record.
float planeInputValue(const zarn::io::PlayerInput& input, int control) { return input.value(control); }

// The take-off ends once the plane is more than 50 above the ground and faster than half its top
// speed.
void noteAirborne(Bot& bot, Information& info, const IPIMobile& mobile, float speed) {
    // Both conditions are needed: a fast run along the ground fails the height test, and a slow
    // plane above a drop fails the speed test. The event is raised only while the bot does not
    // count as airborne.
    if (!bot.isAirBorn() && info.getAltitude() > 50.0f && speed > 0.5f * mobile.getMaxSpeed()) bot.event_airborn();
}

}  // namespace

zarn::Vec3 PlaneControl::reachableWay(const zarn::Vec3& to, const zarn::Vec3& f, float turnRadius) {
    const float d2 = to.x * to.x + to.z * to.z;
    // The size of the cross product is the point's distance sideways from the heading. With f =
    // (0, 0, 1), to = (50, y, 50) and radius 100, d2 is 5000 and side 50; 5000 < 10000, so the
    // point is inside the circle and the way becomes (0, y, 70.7).
    const float side = std::fabs(f.x * to.z - f.z * to.x);
    // The circle of radius R beside the heading, on the point's side, holds the point when its
    // distance to the circle's centre is below R: d^2 - 2 R |side| < 0.
    if (!(turnRadius > 0.0f) || !(d2 < 2.0f * turnRadius * side)) return to;
    const float d = std::sqrt(d2);
    // Keeping the distance d along the heading and the height to.y leaves the slope of the flight
    // path as it was; only the turn is put off.
    return zarn::Vec3(f.x * d, to.y, f.z * d);
}

float PlaneControl::turnRadiusAt(const Information& plane, float speed) {
    const AIObject* object = plane.getAIObject();
    const auto* mobile =
        object != nullptr ? dynamic_cast<const AIObjectMobile*>(object->getPlugIn(AOKMobile)) : nullptr;
    if (mobile == nullptr || !(mobile->getTurnRadius() > 0.0f) || !(mobile->getMaxSpeed() > 0.0f)) return 0.0f;
    // The square follows from a turn held at constant sideways acceleration, where the radius
    // grows with speed squared: at half the top speed the radius is a quarter of the template's.
    const float share = speed / mobile->getMaxSpeed();
    return mobile->getTurnRadius() * share * share;
}

// An input of 0.1 goes out as log10(1.9), about 0.28. Sizes above 1 would come out above 1, so the
// flight law clamps before calling this.
float PlaneControl::compressed(float x) { return std::log10(9.0f * std::fabs(x) + 1.0f) * signOf(x); }

const AIObjectControlInfo3d* PlaneControl::aircraftControls(const IPIControlInfo* controls) {
    Information* info = controls != nullptr ? controls->getInformation() : nullptr;
    AIObject* object = info != nullptr ? info->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<const AIObjectControlInfo3d*>(object->getPlugIn(AOKControlInfo)) : nullptr;
}

float PlaneControl::climbLimit(float speed, float maxClimbAngle) {
    // From speed 43 on the share stays 1 and the limit no longer grows.
    const float s = std::clamp(speed / 43.0f, 0.0f, 1.0f);
    // At speed 21.5 the share is 0.5, the bracket (3.162 - 1) / 9 = 0.24 and the limit about
    // 0.133. Below roughly 14.5 it turns negative, so a slow plane has to lower its nose to gain
    // speed.
    const float g = ((std::pow(10.0f, 1.0f - s) - 1.0f) / 9.0f) * -0.833f + 0.333f;
    return std::min(std::max(g, -1.0f), maxClimbAngle);
}

float PlaneControl::approachHeight(const zarn::Pos3& position, const zarn::Pos3& target, float clearance) {
    const float dx = position.x - target.x, dz = position.z - target.z;
    const float q = dx * dx + dz * dz;
    // q is a squared distance, so 10000 stands for 100 on the ground plane, and the factor 0.0001
    // below turns q into a share from 0 to 1.
    if (!(q < 10000.0f)) return target.y;
    const IAIEnvironment* environment = IAIEnvironment::instance;
    const float ground = environment != nullptr ? environment->getHeight(target.x, target.z) : 0.0f;
    const float water = environment != nullptr ? environment->getWaterLevel(target.x, target.z) : ground;
    // The plane's own height takes part, so a plane high above a low target flattens its dive as
    // it closes in. At height 80 over a target at 10, with ground, water and clearance well below
    // 80, 50 away gives 80 - 70 x 0.25 = 62.5.
    const float safe = std::max(position.y, std::max(water, ground) + clearance);
    return std::max(target.y, safe + (target.y - safe) * q * 0.0001f);
}

bool PlaneControl::towardsPoint(Bot* bot, Information* info, zarn::Pos3 target, float, const zarn::Vec3& va,
                                const zarn::Vec3& vb, const zarn::Vec3& vc, float clearance,
                                zarn::io::PlayerInput* input) {
    IPIMobile* mobile = planeMobileOf(info);
    if (mobile == nullptr || bot == nullptr) {
        reportAIAssertion(kPlaneControlPath, 77, "false", kNoMobile);
        return false;
    }
    const zarn::Mat4 m = info->getTransformation();
    const zarn::Pos3 position(m[12], m[13], m[14]);
    target.y = approachHeight(position, target, clearance);
    const zarn::Vec3 velocity = mobile->getSpeed();
    const float speed = mobile->getSpeedMagnitude();
    // The point 100 ahead on the present course. At speed 0 the division is avoided and the
    // velocity is scaled as it is.
    const zarn::Vec3 ahead = speed > 0.0f ? scaled(velocity, 100.0f / speed) : scaled(velocity, 100.0f);
    // Read before noteAirborne, so the step that ends the take-off is still flown as one and the
    // next step is the first to steer.
    const bool airborne = bot->isAirBorn();
    noteAirborne(*bot, *info, *mobile, speed);
    float altitude = info->getAltitude(ahead);
    // A dive steeper than 30 degrees also looks at the ground ahead on the level.
    if (ahead.y < -50.0f) {
        // In a steep dive the point ahead covers little ground, so rising terrain further on would
        // be missed; the smaller of the two altitudes counts.
        const zarn::Vec3 level = normalised(zarn::Vec3(velocity.x, 0.0f, velocity.z));
        altitude = std::min(altitude, info->getAltitude(scaled(level, 100.0f)));
    }
    // The take-off climbs out towards 200.
    if (!airborne) target.y = 200.0f;
    // Taken only after the approach height and the take-off height have replaced target.y, since
    // the direction and the climb both come from it.
    zarn::Vec3 to = sub(zarn::Vec3(target), zarn::Vec3(info->getPosition()));
    // In the air a point that no turn reaches is flown past until one does.
    if (airborne) to = reachableWay(to, normalised(zarn::Vec3(m[8], 0.0f, m[10])), turnRadiusAt(*info, speed));
    const float distance = length(to);
    // A plane exactly at its point has no direction to it, so it keeps its nose direction instead
    // of dividing by 0.
    const zarn::Vec3 direction = distance > 0.0f ? scaled(to, 1.0f / distance) : row(m, 2);
    // The shortage is positive below the clearance and negative above it. The minimum throttle of
    // 1 makes a flight to a point run at full throttle.
    return towardsDirection(direction, distance, input, m, clearance - altitude, clearance, !airborne, va, vb, vc,
                            mobile, planeControlsOf(info), 1.0f, speed, false);
}

bool PlaneControl::aimAtDirection(Bot* bot, Information* info, zarn::Vec3 direction, float distance, float minThrottle,
                                  float clearance, const zarn::Vec3& va, const zarn::Vec3& vb, const zarn::Vec3& vc,
                                  zarn::io::PlayerInput* input) {
    IPIMobile* mobile = planeMobileOf(info);
    if (mobile == nullptr || bot == nullptr) {
        reportAIAssertion(kPlaneControlPath, 191, "false", kNoMobile);
        return false;
    }
    const zarn::Mat4 m = info->getTransformation();
    const zarn::Vec3 velocity = mobile->getSpeed();
    const float speed = mobile->getSpeedMagnitude();
    const zarn::Vec3 ahead = speed > 0.0f ? scaled(velocity, 50.0f / speed) : scaled(velocity, 50.0f);
    // Takes the worse of the point on the course and the one level with the plane, doubled so that
    // the pull-up is complete at half the clearance: clearance 40 and altitude 20 give 40, a full
    // share, where towardsPoint would have half.
    const float shortage = std::max(2.0f * (clearance - info->getAltitude(ahead)),
                                    2.0f * (clearance - info->getAltitude(zarn::Vec3(ahead.x, 0.0f, ahead.z))));
    IPIControlInfo* controls = planeControlsOf(info);
    if (controls == nullptr) {
        reportAIAssertion(kPlaneControlPath, 216, "control", "");
        return false;
    }
    const bool airborne = bot->isAirBorn();
    // The caller's x and z stay, but the height is replaced: for a level unit direction this is a
    // climb of about 18 degrees. The flight law normalises the vector again.
    if (!airborne) {
        direction.y = 0.3333f;
        noteAirborne(*bot, *info, *mobile, speed);
    }
    // The final true lets the law press harder towards something slightly below and nearly ahead:
    // a pitch wish of -0.1 becomes -log10(2.8), about -0.45, and its size is at least 0.3.
    return towardsDirection(direction, distance, input, m, shortage, clearance, !airborne, va, vb, vc, mobile, controls,
                            minThrottle, speed, true);
}

bool PlaneControl::towardsDirection(zarn::Vec3 direction, float, zarn::io::PlayerInput* input, const zarn::Mat4& m,
                                    float shortage, float clearance, bool takeOff, const zarn::Vec3&, const zarn::Vec3&,
                                    const zarn::Vec3&, IPIMobile* mobile, IPIControlInfo* controls, float minThrottle,
                                    float speed, bool diveRecovery) {
    checkpointPassed(kPlaneControlPath, 402);
    // Everything is checked before the first write, so a false result leaves the inputs as they
    // were.
    const AIObjectControlInfo3d* values = aircraftControls(controls);
    if (mobile == nullptr || values == nullptr || input == nullptr) return false;
    // The frames: the level right H, the level forward and the nose's up in its vertical plane.
    const zarn::Vec3 d = normalised(direction);
    const zarn::Vec3 r = row(m, 0), u = row(m, 1), fw = row(m, 2), position = row(m, 3);
    // Built from the nose's horizontal part alone, so the bank does not affect it. For a nose
    // along (0, 0, 1) it is (1, 0, 0), and lu below is (0, 1, 0).
    const zarn::Vec3 h = normalised(zarn::Vec3(fw.z, 0.0f, -fw.x));
    const zarn::Vec3 levelForward(-h.z, 0.0f, h.x);
    const zarn::Vec3 lu = cross(fw, h);
    const bool behind = dot(d, fw) < 0.0f || dot(d, levelForward) < 0.0f;
    // The turn rates.
    const zarn::Vec3 omega = mobile->getRotationalSpeed();
    // Measured about the level axes rather than the plane's own, so they match the pitch and turn
    // wishes below whatever the bank.
    const float pitchRate = dot(h, omega), yawRate = dot(lu, omega), rollRate = dot(fw, omega);
    if (IAIDebugRenderer* debug = IAIDebugRenderer::instance) {
        debug->renderLine(position, add(position, scaled(u, 50.0f * pitchRate)), 0x00FF0000u, 0.05f);
        debug->renderLine(position, add(position, scaled(r, 50.0f * yawRate)), 0x0000FF00u, 0.05f);
        debug->renderLine(position, add(position, scaled(fw, 50.0f * rollRate)), 0x000000FFu, 0.05f);
    }
    // The bank and how far the plane is below its clearance (none asked: any shortage counts).
    const float cosBank = dot(lu, u);
    // Positive while the right side is raised. Together with cosBank it gives the whole bank
    // angle, upright at cosBank 1 and inverted at -1.
    float sinBank = dot(lu, r);
    // The share a drives both throttle and pull-up; with no clearance the division is avoided and
    // a is 0 or 1.
    const float a = clearance > 0.0f ? std::clamp(shortage / clearance, 0.0f, 1.0f) : (shortage > 0.0f ? 1.0f : 0.0f);
    // The climb limit and the pitch cap.
    const float climb = climbLimit(speed, values->getMaxClimbAngle());
    // lu.y is the cosine of the nose's pitch. With a climb limit of 0.333, a nose 60 degrees down
    // may pull up to 0.667, and one 60 degrees up only 0.167.
    float cap = 1.0f;
    if (lu.y > 0.0f) cap = fw.y <= 0.0f ? climb / lu.y : (climb >= 0.0f ? climb * lu.y : climb * (1.0f - lu.y));
    // Throttle, pitch and side.
    const float throttle = std::max(a, minThrottle);
    float p = std::min(dot(d, lu), cap);
    // Blends the wish towards full pull-up: p = -0.4 with a = 0.25 gives -0.3 + 0.25 = -0.05. The
    // climb limit is applied after this, so even a full shortage cannot hold the nose above it.
    p = (1.0f - a) * p + a;
    const float across = dot(h, d);
    // For a direction behind, the sideways part shrinks towards 0 just where the longest turn is
    // due, so its sign alone asks for a full turn. A take-off asks for none and runs straight on.
    const float side = takeOff ? 0.0f : (behind ? signOf(across) : across);
    // Dive recovery.
    if (diveRecovery && p < 0.0f && dot(fw, d) > 0.9f && side < 0.1f)
        p = -std::clamp(std::max(std::log10(1.0f - 18.0f * p), 0.3f), 0.0f, 1.0f);
    // A nose above the limit comes down.
    if (climb < fw.y) p = std::min(p, -std::log10((fw.y - climb) * 9.0f + 1.0f));
    // Damped pitch and turn, in the plane's own axes.
    const float bigP = std::clamp(std::clamp(pitchRate, -1.0f, 1.0f) + p, -1.0f, 1.0f);
    float y = std::clamp(side - 0.1f * std::clamp(yawRate, -1.0f, 1.0f), -1.0f, 1.0f);
    // Projects the turn wish along h and the pitch wish along lu onto the plane's own up and
    // right. Upright, e is -bigP, so nose up is negative; banked 90 degrees to the right, u equals
    // h and the turn is flown with the pitch input.
    const float e = -(dot(u, h) * y + cosBank * bigP);
    const float q = dot(r, h) * y + dot(r, lu) * bigP;
    // The bank follows the turn and fades while the plane pitches hard.
    if (cosBank < 0.0f) sinBank = 2.0f * signOf(sinBank) - sinBank;
    // Goes from the full value at 0.866 to 0 at 1. It comes after e and q, so only the bank target
    // fades and the turn itself stays.
    if (bigP >= 0.866f) y = ((1.0f - bigP) / 0.134f) * y;
    const float maxRoll = values->getMaxRollAngle();
    const float bankTarget = std::clamp(y, -maxRoll, maxRoll);
    // The roll input rests where sinBank equals minus the target: a turn wish of 0.5 within the
    // roll limit settles at a 30 degree bank with the right side low.
    const float rl = std::clamp(0.5f * std::clamp(rollRate, -1.0f, 1.0f) + bankTarget + sinBank, -1.0f, 1.0f);
    // The writes.
    writeBotInput(*input, values->getDriveThrottleControl(), throttle);
    writeBotInput(*input, values->getDrivePitchControl(), compressed(std::clamp(e, -1.0f, 1.0f)));
    writeBotInput(*input, values->getDriveRollControl(), compressed(rl));
    writeBotInput(*input, values->getDriveTurnControl(), compressed(std::clamp(q, -1.0f, 1.0f)));
    return true;
}

bool PlaneControl::roll(float target, float, zarn::io::PlayerInput* input, const zarn::Mat4& m, float, bool levelOut,
                        const zarn::Vec3& referenceUp, const zarn::Vec3& referenceA, const zarn::Vec3& referenceB,
                        const zarn::Vec3&, const zarn::Vec3& previousRight, const zarn::Vec3& previousUp,
                        IPIControlInfo* controls, float throttle, bool otherWay, bool& wrapped) {
    checkpointPassed(kPlaneControlPath, 694);
    const AIObjectControlInfo3d* values = aircraftControls(controls);
    if (values == nullptr || input == nullptr) return false;
    // The regulator is given the present inputs, so they must be read before any are written.
    float pitch = planeInputValue(*input, values->getDrivePitchControl());
    float rollValue = planeInputValue(*input, values->getDriveRollControl());
    float turn = planeInputValue(*input, values->getDriveTurnControl());
    const zarn::Vec3 r = row(m, 0), u = row(m, 1), fw = row(m, 2);
    const float theta = arcCos(dot(u, referenceUp));
    const float pitchAngle = arcSin(fw.y);
    float ep = 0.0f, dp = 0.0f, er = 0.0f, dr = 0.0f, ey = 0.0f, dy = 0.0f;
    // This branch leaves `wrapped` as the caller passed it.
    if (levelOut) {
        throttle = 1.0f;
        // The small excess over 1 keeps the divisor above 0 with the wings vertical. A bank of 30
        // degrees halves it, which doubles the pitch error.
        const float lever = 1.00001f - std::fabs(r.y);
        ep = -std::min((values->getMaxClimbAngle() - pitchAngle) / lever, kHalfPi);
        zarn::streamDebug() << ep * kDegreesPerRadian << " " << lever << " " << pitchAngle << " "
                            << values->getMaxClimbAngle() * kDegreesPerRadian << " " << pitch;
        float bank = -arcSin(r.y);
        // The arc sine alone cannot tell inverted from upright: with r.y = -0.5 the bank is 30
        // degrees upright and 150 degrees inverted.
        if (u.y < 0.0f) bank = signOf(bank) * kPi - bank;
        er = -bank;
        dr = bank;
        turn = 0.0f;
    } else {
        // Zero while the plane's up is at right angles to the reference up. u.y shares this tilt
        // out: at 0.25, a quarter goes to pitch and three quarters to yaw.
        const float tilt = theta - kHalfPi;
        ep = u.y * tilt;
        dp = ep - previousUp.y * tilt;
        ey = tilt * (1.0f - u.y);
        dy = ey - (1.0f - previousUp.y) * tilt;
        auto rollAngle = [&](const zarn::Vec3& right) {
            const float phi = -arcSin(dot(referenceB, right));
            return dot(right, referenceA) < 0.0f ? kTwoPi - phi : phi;
        };
        const float phi = rollAngle(r);
        dr = phi - rollAngle(previousRight);
        er = phi - target;
        // Cleared on each step; a change of more than half a turn since the previous right vector,
        // in the sense chosen by otherWay, counts as passing the end of the circle.
        wrapped = false;
        if (!otherWay && dr > kPi) {
            dr = kTwoPi - dr;
            wrapped = true;
        } else if (otherWay && dr < -kPi) {
            dr += kTwoPi;
            wrapped = true;
        }
    }
    updateAngle(ep, dp, pitch, values->getPitchSensitivity(), values->getPitchLookAhead(), values->getPitchScale());
    updateAngle(er, dr, rollValue, values->getRollSensitivity(), values->getRollLookAhead(), values->getRollScale());
    if (!levelOut)
        updateAngle(ey, dy, turn, values->getYawSensitivity(), values->getYawLookAhead(), values->getYawScale());
    writeBotInput(*input, values->getDriveThrottleControl(), throttle);
    // Pitch, roll and turn are written as they stand, without compressed(), unlike in the flight
    // law.
    writeBotInput(*input, values->getDrivePitchControl(), pitch);
    writeBotInput(*input, values->getDriveRollControl(), rollValue);
    writeBotInput(*input, values->getDriveTurnControl(), turn);
    return true;
}

bool PlaneControl::resetControls(Bot* bot, Information* info, zarn::io::PlayerInput* input, bool drive, bool aim,
                                 bool buttons) {
    using namespace zarn::io;
    checkpointPassed(kPlaneControlPath, 836);
    if (input == nullptr) return true;
    if (drive && info != nullptr) {
        const IPIMobile* mobile = planeMobileOf(info);
        const float speed = mobile != nullptr ? mobile->getSpeedMagnitude() : 0.0f;
        // Without a bot the plane counts as not airborne, and without a mobile plug-in its speed
        // counts as 0, so the drive inputs are then released.
        const bool onGround = (bot == nullptr || !bot->isAirBorn()) && speed < 0.1f;
        if (onGround)
            for (int control : {PIYaw, PIRoll, PIPitch, PIThrottle}) writeBotInput(*input, control, 0.0f);
    }
    if (aim)
        for (int control : {PIMouseLookX, PIMouseLookY}) writeBotInput(*input, control, 0.0f);
    if (buttons)
        for (int control :
             {PIFire, PIAltFire, PIMenuSelect1, PIMenuSelect2, PIMenuSelect3, PICrouch, PILie, PIUse, PIReload})
            writeBotInput(*input, control, 0.0f);
    return true;
}

}  // namespace vosk::qv::ai

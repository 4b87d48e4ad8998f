#pragma once
// Flies an aircraft through the four drive inputs of its control information (throttle, turn,
// pitch, roll). `towardsDirection` is the flight law: a wanted direction becomes pitch, turn and
// roll inputs under a climb limit that grows with the speed, a pitch cap, a bank that follows the
// turn and fades while the plane pitches hard, and a climb as strong as the plane is below its
// clearance. `towardsPoint` and `aimAtDirection` prepare the direction, the shortage of height and
// the take-off for it: until the bot is airborne (more than 50 above the ground and faster than
// half its top speed) the plane runs straight ahead and climbs out. `roll` flies a roll manoeuvre
// or levels the plane out with the angular regulator; `resetControls` releases input groups,
// keeping the engine running while the plane flies. Written values go out compressed by
// c(x) = log10(9|x| + 1) sign(x).
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv::ai {

class AIObjectControlInfo3d;
class Bot;
class Information;
class IPIControlInfo;
class IPIMobile;

class PlaneControl {
public:
    // False (reported) without the mobile plug-in or the aircraft's control information.
    static bool towardsPoint(Bot* bot, Information* info, zarn::Pos3 target, float unused, const zarn::Vec3& va,
                             const zarn::Vec3& vb, const zarn::Vec3& vc, float clearance, zarn::io::PlayerInput* input);
    static bool aimAtDirection(Bot* bot, Information* info, zarn::Vec3 direction, float distance, float minThrottle,
                               float clearance, const zarn::Vec3& va, const zarn::Vec3& vb, const zarn::Vec3& vc,
                               zarn::io::PlayerInput* input);
    // True; false, writing nothing, without the mobile plug-in, the aircraft's control information
    // or an input.
    static bool towardsDirection(zarn::Vec3 direction, float distance, zarn::io::PlayerInput* input,
                                 const zarn::Mat4& m, float shortage, float clearance, bool takeOff,
                                 const zarn::Vec3& va, const zarn::Vec3& vb, const zarn::Vec3& vc, IPIMobile* mobile,
                                 IPIControlInfo* controls, float minThrottle, float speed, bool diveRecovery);
    // The roll towards the target angle against the reference frame (up Ur, vectors Ra and Rb) and
    // the previous right and up; `wrapped` tells whether the roll went once round. Levelling out
    // pitches up to the climb limit and rolls level instead. False as `towardsDirection`.
    static bool roll(float target, float unused, zarn::io::PlayerInput* input, const zarn::Mat4& m, float unusedHeight,
                     bool levelOut, const zarn::Vec3& referenceUp, const zarn::Vec3& referenceA,
                     const zarn::Vec3& referenceB, const zarn::Vec3& unusedDof, const zarn::Vec3& previousRight,
                     const zarn::Vec3& previousUp, IPIControlInfo* controls, float throttle, bool otherWay,
                     bool& wrapped);
    // Drive (only on the ground: not airborne and slower than 0.1; skipped without the vehicle's
    // record), aim and buttons. Always true.
    static bool resetControls(Bot* bot, Information* info, zarn::io::PlayerInput* input, bool drive, bool aim,
                              bool buttons);

    // The steepest climb the law allows at the speed: from -0.5 standing to 0.333 from speed 43 on,
    // never above the template's limit.
    static float climbLimit(float speed, float maxClimbAngle);
    // The target's height as the plane approaches it: within 100 (on the ground plane) it blends from
    // the plane's own safe height at the target to the target's height 100 away.
    static float approachHeight(const zarn::Pos3& position, const zarn::Pos3& target, float clearance);
    // The way to fly at a point `to` away (from the plane) with the horizontal forward f (unit, y
    // 0): straight at it, unless it lies inside the circle of the given turning radius that the
    // plane would fly turning towards it (on the ground plane), where no turn reaches it: then
    // straight on along f, keeping the climb or descent towards it, until it lies outside. A radius
    // of 0 or less always flies at the point.
    static zarn::Vec3 reachableWay(const zarn::Vec3& to, const zarn::Vec3& f, float turnRadius);
    // The plane's turning radius at the speed: its mobile template's (the circle at its top
    // speed) scaled by the square of the share of its top speed; 0 when the template gives none.
    static float turnRadiusAt(const Information& plane, float speed);
    // c(x) = log10(9 |x| + 1) sign(x).
    static float compressed(float x);
    // The aircraft values of a record's control information; null for none or a ground vehicle's.
    static const AIObjectControlInfo3d* aircraftControls(const IPIControlInfo* controls);
};

}  // namespace vosk::qv::ai

#pragma once
// Steers and throttles a boat through the fixed yaw and throttle inputs. Towards a direction the
// common decision gives the throttle sign, the steering angle and the motion sign; the speed
// control then either turns the boat in place (braking it while the direction lies straight
// ahead) or regulates the throttle towards a speed limit that falls with the turn angle and with
// the path-finding level class of the water under the boat, with a yaw that grows with the sine of
// the angle and is damped by the yaw rate. The yaw goes out compressed by c(x) = log10(9|x| + 1)
// sign(x).
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
struct PlayerInput;
}

namespace vosk::qv::ai {

class BAPAMoveTo;
class Bot;
class Information;

class BoatControl {
public:
    // False, nothing written, when the common decision has no answer; else the speed control's.
    static bool towardsDirection(Bot* bot, Information* info, zarn::Vec2 w, BAPAMoveTo* statement,
                                 zarn::io::PlayerInput* input, float wantedSpeed);
    // t, a and m are the decision's throttle sign, steering angle and motion sign. False (reported)
    // without the vehicle's mobile or control information.
    static bool speedControl(Information* info, zarn::Vec2 w, float t, float a, BAPAMoveTo* statement,
                             float wantedSpeed, zarn::io::PlayerInput* input, float m);
    // Releases the groups of the bot's inputs: drive (yaw, roll, pitch, throttle, the throttle
    // reversed against a forward speed above 1, which leaves `stopped` false), aim (the look axes)
    // and buttons. Always true.
    static bool resetControls(Bot* bot, bool drive, bool aim, bool buttons, bool& stopped);
    // The share of the top speed allowed at a turn angle (radians, either sign) on water of the
    // level class (the level above the vehicle's lowest search level).
    static float speedLimitFactor(int levelClass, float angle);
    // c(x) = log10(9 |x| + 1) sign(x).
    static float compressed(float x);
};

}  // namespace vosk::qv::ai

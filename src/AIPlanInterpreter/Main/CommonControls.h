#pragma once
// The decision every ground and sea vehicle driver shares: given the direction the vehicle should
// go, drive forward, turn while driving, reverse, or run a multi-point turn inside the free box of
// the path-finding map around it. The manoeuvre lasts from one step to the next in the status of
// the move statement being carried out (0 forward, 9 turn ahead, 8 reverse, 2 to 5 the mirror
// points of the box, 6 and 7 a point turned about its centre).
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPAMoveTo;
class Bot;
class Information;

class CommonControls {
public:
    // The throttle sign (-1, 0 or 1), the steering angle (radians, positive to the right) and the
    // sign of the vehicle's motion (+1 forward, -1 backward, 0 standing) for the wanted direction
    // `w` (on the ground plane). False, writing nothing, when the vehicle lacks its mobile or
    // physical information.
    static bool actionStatusDecision(Bot* bot, Information* info, zarn::Vec2& w, BAPAMoveTo* statement, float& throttle,
                                     float& angle, float& motionSign);
    // The free box around `position` (moved to the vehicle's last valid position when the vehicle
    // may not stand there); false when the bot's vehicle, its parts or a box are missing.
    static bool getBox(Bot* bot, zarn::Pos2& position, zarn::Pos2& lower, zarn::Pos2& upper, zarn::Pos2& centre);
};

}  // namespace vosk::qv::ai

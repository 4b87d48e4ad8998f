#pragma once
// What the boat's medium-detail moves share: the boat is carried by the entry, not by its physics.
// Its heading turns towards the point at a rate its turn radius limits, and its hull is set on the
// water surface at its clearance with an upright frame, or, where the water is too shallow for
// that, on the ground at half its box's height and tilted with the ground.
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class AIObject;
class AIObjectMobile;
class BAPAMoveTo;
class Bot;

// The AI object of the bot's vehicle with its world object; null (the move failed and finished)
// when the bot has none.
AIObject* mediumBoatOf(Bot* bot, zarn::world::IObject*& body, bool& success, bool& finished);

// The statement's next point from p (x, z): `update`, then the way d to the point and its length r
// (success true). False, the move failed and finished, when the statement has no point.
bool nextMediumPoint(BAPAMoveTo& move, Bot* bot, const zarn::Vec2& p, zarn::Vec2& d, float& r, bool& success,
                     bool& finished);

// One step of a boat towards a point at the distance r along d (r above 0) at `share` of its top
// speed: its frame, unit forward f and unit direction dn, the heading error, the step's length
// and the largest turn of the step.
struct MediumBoatStep {
    zarn::Mat4 frame;
    zarn::Vec2 f, dn;
    float headingError = 0.0f, length = 0.0f, turnLimit = 0.0f;
    float clearance = 0.0f;
};
MediumBoatStep mediumBoatStep(const AIObject& object, const zarn::world::IObject& body, const zarn::Vec2& d, float r,
                              float share);

// `in` turned about the vertical by the angle (held to [-1000, 1000]): (x cos a - z sin a, 0,
// x sin a + z cos a); its y is ignored.
zarn::Vec3 rotate2d(const zarn::Vec3& in, float angle);

// The signed heading error from the unit forward f to the unit direction dn (negative to the
// right of f), and c = f . dn.
float headingErrorTowards(const zarn::Vec2& f, const zarn::Vec2& dn, float& c);

// The largest turn of a step of length `step`: step / max(turnRadius, 1), at least pi / 800.
float turnLimitOfStep(float step, float turnRadius);

// The new forward: straight along `straight` when the turn limit reaches the heading error (or a
// whole turn), else f turned by the limit towards the error.
zarn::Vec3 turnedForward(const zarn::Vec2& f, const zarn::Vec3& straight, float headingError, float limit);

// Switches the boat's physics off for its own side; a vehicle whose physics still run is
// reported under the entry's path.
void stopPhysicsAtMediumDetail(AIObject& object, const char* path, int line);

// Sets the hull at the point `at` (its x and z) with the forward g (made unit), from the frame
// `frame` whose fourth column is kept, for the bot's side, and sets the move's status to forward.
// A frame that is no finite number is not written (reported once).
void placeBoatHull(AIObject& object, Bot* bot, const zarn::Mat4& frame, zarn::Pos3 at, zarn::Vec3 g, float clearance,
                   BAPAMoveTo& move);

}  // namespace vosk::qv::ai

#pragma once
// What the moves at reduced detail share: the bot's vehicle or body is carried by its entry, not
// by its physics. Its heading turns towards the point at a rate its turn radius limits, and it is
// set on the ground (or, a boat, on the water) with a frame the entry builds: upright, or tilted
// with the ground. A frame that is no finite number is never written.
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {
class IObject;
}

namespace vosk::qv::ai {

class AIObject;
class AIObjectMobile;
class BAPAction;
class BAPAMoveTo;
class Bot;

// The AI object of the bot's vehicle with its world object; null (the move failed and finished)
// when the bot has none.
AIObject* mediumVehicleOf(Bot* bot, zarn::world::IObject*& body, bool& success, bool& finished);

// A bot that is not the main kind of bot is reported under the entry's path.
void reportUnlessMainBot(const Bot* bot, const char* path, int line);
// A vehicle object without the capability (an AI object plug-in kind) is reported under the
// entry's path with the expression and message given.
void reportUnlessCapable(const AIObject& object, int kind, const char* path, int line, const char* expression,
                         const char* message);

// The start of every carried move: the statement as its kind; with `mainBotOnly` a bot that is not
// the main kind is reported; a statement that is none of the kind or a bot without an input fails
// (result false), a true break condition ends the move with success; then the bot's vehicle with
// its world object, without which the move fails. Null when the step ends there, `result` being
// the entry's result.
template <class Statement>
AIObject* beginCarriedMove(BotScript* statement, Bot* bot, const char* path, bool mainBotOnly, Statement*& move,
                           zarn::world::IObject*& body, bool& success, bool& finished, bool& result) {
    move = cachedCast<Statement>(statement);
    if (mainBotOnly) reportUnlessMainBot(bot, path, __LINE__);
    const MoveStart start = startVehicleMove(move, bot, success, finished);
    result = start != MoveStart::Refused;
    if (start != MoveStart::Go) return nullptr;
    return mediumVehicleOf(bot, body, success, finished);
}

// The statement's next point from p (x, z): `update`, then the way d to the point and its length r
// (success true). False, the move failed and finished, when the statement has no point.
bool nextMediumPoint(BAPAMoveTo& move, Bot* bot, const zarn::Vec2& p, zarn::Vec2& d, float& r, bool& success,
                     bool& finished);

// One step of a vehicle towards a point at the distance r along d (r above 0) at `share` of its
// top speed, slowed by its up axis' height (on a slope) and to 0.2 of it for a point behind: its
// frame, unit forward f and unit direction dn, the heading error, the step's length, the largest
// turn of the step and the mobile template's lod height (a boat's clearance).
struct MediumStep {
    zarn::Mat4 frame;
    zarn::Vec2 f, dn;
    float headingError = 0.0f, length = 0.0f, turnLimit = 0.0f;
    float clearance = 0.0f;
};
MediumStep mediumStep(const AIObject& object, const zarn::world::IObject& body, const zarn::Vec2& d, float r,
                      float share);

// The step of a land vehicle at medium detail from `at` (its height y0) towards the point at d
// (length r, above 0): its heading turns from the frame's forward towards `straight` by at most
// the step's turn limit, while it moves straight towards the point, onto it when the point is
// nearer than the step (with `creep`, a point nearer than 0.5 moves it 0.5 along its nose
// instead); it is set on the ground at its lod height, or sinks by its smallest radius from more
// than twice that above it, tilted with the ground; the move's status becomes forward.
void carryLandVehicle(AIObject& object, const zarn::world::IObject& body, Bot* bot, BAPAMoveTo& move, zarn::Pos3 at,
                      const zarn::Vec2& d, float r, const zarn::Vec3& straight, bool creep);

// The share of a soldier's top speed it walks at in its pose: 1 standing, 0.5 crouching, 0.25
// lying, 0 in any other.
float poseSpeedFactor(int pose);
// Sets a soldier carried at reduced detail at `at` (x and z moved, its height y0 where it stood)
// facing the horizontal forward f: on the ground at its lod height, or sinking by its smallest
// radius from more than twice that above it; lying, 0.5 lower and tilted with the ground, else
// upright. The move's status becomes forward.
void placeCarriedSoldier(AIObject& object, Bot* bot, BAPAMoveTo& move, const zarn::Mat4& base, zarn::Pos3 at, float y0,
                         const zarn::Vec3& f, int pose);

// The ground-plane point of the bot's strategic path at its path position; false while the path
// is empty or the position lies outside it.
bool strategicPointOf(const Bot& bot, zarn::Vec2& point);
// The ground-plane point a light walker heads for while its route holds local points: the bot
// drops the points it has reached, as its move actions have it do, and steers at the first one
// left, so the walker keeps to the legs the path finder laid round what blocks the way; false
// while the route holds none.
bool localPointOf(Bot& bot, zarn::Vec2& point);

// Where a bot served at light detail walks or drives: its route's next local point, or without
// local points its strategic point.
struct LightTarget {
    zarn::Vec2 point{0.0f, 0.0f};
    bool local = false;
};
// False (nothing moves) while the route holds neither kind of point.
bool lightTargetOf(Bot& bot, LightTarget& target);
// One light step of the walker (a soldier or a vehicle) from `at` towards the target, `pace` long
// at most: onto a local point and never past it, at a strategic point at full pace (on the point
// it stays, keeping the heading of `frame`). The step keeps to the ground the walker's path map
// leaves free (below); `at` is moved by it and raised by the ground's rise between the two
// points, the ground's normal at the new point written to `normal`. Returns the unit heading
// (x, z) of the step made, or the one towards the target when it made none.
zarn::Vec2 lightWalkStep(Bot* bot, const AIObject& object, const zarn::Mat4& frame, const LightTarget& target,
                         float pace, zarn::Pos3& at, zarn::Vec3& normal);
// The part of the step `step` (x, z) from `at` that keeps the walker on the cells its vehicle's
// path map leaves free: the step itself when every cell of it is free; else the step along one
// axis only, the longer part first, `pace` long at most and no farther than the target on that
// axis (it slides along what blocks it and turns the corner); else none. A walker standing on a
// blocked cell, or whose vehicle has no map, steps freely: the route leads it off.
zarn::Vec2 stepOnFreeGround(const AIObject& object, const zarn::Pos3& at, const zarn::Vec2& step,
                            const zarn::Vec2& toTarget, float pace);
// The light moves are rough (the walkers are set on their way, no collision test): that is
// reported once per statement.
void reportRoughLightMove(BAPAction& statement, const char* path, int line);

// `in` turned about the vertical by the angle (held to [-1000, 1000]): (x cos a - z sin a, 0,
// x sin a + z cos a); its y is ignored. Every carried move turns by it.
zarn::Vec3 rotate2d(const zarn::Vec3& in, float angle);

// The signed heading error from the unit forward f to the unit direction dn (negative to the
// right of f; pi exactly behind), and c = f . dn.
float headingErrorTowards(const zarn::Vec2& f, const zarn::Vec2& dn, float& c);

// The largest turn of a step of length `step`: step / max(turnRadius, 1), at least pi / 800.
float turnLimitOfStep(float step, float turnRadius);

// The new forward: straight along `straight` when the turn limit reaches the heading error (or a
// whole turn), else f turned by the limit towards the error.
zarn::Vec3 turnedForward(const zarn::Vec2& f, const zarn::Vec3& straight, float headingError, float limit);

// Switches the vehicle's physics off for `side`; with `check`, a vehicle whose physics still run
// is reported under the entry's path.
void stopPhysicsAtMediumDetail(AIObject& object, const char* path, int line, bool check = true);
void stopPhysicsAtMediumDetail(AIObject& object, int side, const char* path, int line, bool check);

// The time step of the AI clock (0 without one).
float aiTimeStep();
// The mobile template's values of the object (0 without its mobile part).
float topSpeedOf(const AIObject& object);
float lodHeightOf(const AIObject& object);

// The ground beneath the bot at (x, z): its height and normal, and the smallest radius of the
// bot's object (0, straight up and 0 without an environment).
float groundBeneath(Bot* bot, float x, float z, zarn::Vec3& normal, float& smallestRadius);
// The height of a body carried at (x, z) that stood at the height y0: more than twice its smallest
// radius above the ground it sinks by that radius; otherwise it stands the lod height above the
// ground. The ground's normal is written to `normal`.
float carriedHeight(Bot* bot, float x, float z, float y0, float lodHeight, zarn::Vec3& normal);

// The frames of a carried body, from `base`, whose fourth column is kept, at the position `at`:
// upright along the horizontal forward f (right (f.z, 0, -f.x), up (0, 1, 0)); tilted with the
// ground of the normal n (right n x f, forward right x n, up n, each made unit).
zarn::Mat4 uprightFrame(const zarn::Mat4& base, const zarn::Vec3& f, const zarn::Pos3& at);
zarn::Mat4 tiltedFrame(const zarn::Mat4& base, const zarn::Vec3& f, const zarn::Vec3& n, const zarn::Pos3& at);

// Faults the carried moves report once per statement.
inline constexpr unsigned kFaultNoFinitePlace = 1u, kFaultRoughLightMove = 2u, kFaultPoseByKeys = 4u;
// Writes the frame for the bot's side. A frame that is no finite number is not written (false):
// "A <what> moved at reduced detail got no finite place; it stays where it was." is warned once
// per statement.
bool writeCarriedFrame(AIObject& object, Bot* bot, const zarn::Mat4& frame, BAPAction& statement, const char* what);

// Sets the hull at the point `at` (its x and z) with the forward g (made unit), from the frame
// `frame` whose fourth column is kept, for the bot's side, and sets the move's status to forward.
// A frame that is no finite number is not written (reported once per statement).
void placeBoatHull(AIObject& object, Bot* bot, const zarn::Mat4& frame, zarn::Pos3 at, zarn::Vec3 g, float clearance,
                   BAPAMoveTo& move);

}  // namespace vosk::qv::ai

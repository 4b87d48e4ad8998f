#pragma once
// What the waypoint generators share (internal to this library): distances, the record of a
// handle, and the statements the land vehicle's and the boat's plans are built of.
#include <cstdint>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCondition;
class BAPStatement;
class Bot;
class BotScript;
class Information;
class WaypointList;

namespace waypoint_plans {

// The record of a handle of the bot's side, or null.
Information* find(uint32_t handle);
// The record of the object the list follows; null, said on the debug channel, when it is gone.
Information* followedTarget(const WaypointList& list);
// The list's goal; false, said on the debug channel, when the list gives none.
bool goalPoint(WaypointList& list, zarn::Pos3& goal);

inline float horizontalSquared(const zarn::Pos3& a, const zarn::Pos3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

inline float spatialSquared(const zarn::Pos3& a, const zarn::Pos3& b) {
    const float dy = a.y - b.y;
    return horizontalSquared(a, b) + dy * dy;
}

// Frees a statement or condition nobody has taken yet (null passes).
template <class Node>
void discard(Node* node) {
    if (node != nullptr) node->destroyByOwner(nullptr);
}
// Reports a statement or condition that could not be made.
void allocationFailed();

// How far the goal may move from the running plan's target, in top speeds, and keep the plan.
inline constexpr float kKeepSpeeds = 4.0f;
// A patrol's break radius on a rebuilt plan is at least this (a soldier's first plan: at most).
inline constexpr float kPatrolBreakRadius = 50.0f;
// The distance kept from an object, in the vehicle's radii.
inline constexpr float kDistanceRadii = 4.0f;

// A vehicle's values, read afresh for every plan from its record, and the parts of its plans.
// Each part is made new; a part whose making fails is reported and left out (null), freeing what
// it was given.
struct VehiclePlanParts {
    Bot* bot = nullptr;
    int id = 0;
    float radius = 0.0f;           // R
    float maxSpeed = 0.0f;         // V
    unsigned long long drive = 0;  // D: the drive controls
    unsigned long long look = 0;   // L: the look controls
    bool separateLook = false;     // the sideways look is not the steering

    // False, leaving the values as they were, when the record lacks its physical, mobile or
    // control part.
    bool read(const Information* vehicle);

    float minimumDistance() const { return kDistanceRadii * radius; }  // M
    float keepSquared() const { return (kKeepSpeeds * maxSpeed) * (kKeepSpeeds * maxSpeed); }
    // M plus the object's own radius when it has a physical part.
    float distanceTo(const Information* object) const;

    // A path-finding drive to the goal until the break condition (taken) holds.
    BAPStatement* move(const zarn::Pos3& goal, BAPCondition* stop, float goalRadius) const;
    // Looking along the way, for ever.
    BAPStatement* lookAhead() const;
    // The drive, beside the look-ahead when the look is separate.
    BAPStatement* body(BAPStatement* move) const;
    // A path-finding drive after the object, at least `minimum` from it, searched again whenever
    // it moved farther than `moved`.
    BAPStatement* follow(uint32_t object, float minimum, float moved) const;
    // The plan's root recording its target (null when the statement is null).
    BotScript* moveToRoot(const zarn::Pos3& target, BAPStatement* statement) const;
};

}  // namespace waypoint_plans
}  // namespace vosk::qv::ai

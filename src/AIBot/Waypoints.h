#pragma once
// Where a bot has been told to go, as the behaviours and plan generators follow it: each kind of
// waypoint list answers an urgency for the bot's position (which also advances the list), a goal
// point, its id and the radius within which a point counts as reached; three flags tell that the
// goal is new, that the route is done, and that the goal could not be reached. The kinds are the
// bot's (AIBot/Main/WaypointList.h).
#include <cstdint>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class AILandingZone;

class WaypointList {
public:
    virtual ~WaypointList() = default;
    virtual float getUrgency(const zarn::Pos3& position, Bot* bot) = 0;
    virtual bool getGoalPoint(zarn::Pos3& goal) = 0;
    virtual int getId() = 0;
    virtual void setWayPointError(bool error) { mError = error; }
    virtual bool getWayPointError() const { return mError; }
    virtual float getWayPointRadius() const { return 0.0f; }
    // The handle of the object a close-to list (of the ground or the air) stays by; 0xFFFFFFFF for
    // the other kinds.
    virtual uint32_t getFollowedObject() const { return 0xFFFFFFFFu; }
    // The lowest height above the ground an aircraft's list flies at; 0 for the other kinds.
    virtual float getMinAltitude() const { return 0.0f; }
    // A beach landing's zone (null for the other kinds) and whether the vehicle was inside it
    // when the list last rated its position.
    virtual AILandingZone* getLandingZone() const { return nullptr; }
    virtual bool insideZone() const { return false; }

    bool getGoalChanged() const { return mGoalChanged; }
    void setGoalChanged(bool changed) { mGoalChanged = changed; }
    bool isFinished() const { return mFinished; }

protected:
    bool mGoalChanged = true;
    bool mFinished = false;
    bool mError = false;
};

}  // namespace vosk::qv::ai

#pragma once
// Where a bot has been told to go. Each kind answers an urgency for the bot's position (which
// also advances the list), a goal point, its id and the radius within which a point counts as
// reached; three flags tell that the goal is new, that the route is done, and that the goal could
// not be reached.
#include <list>

#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;

class WaypointList {
public:
    virtual ~WaypointList() = default;
    virtual float getUrgency(const zarn::Pos3& position, Bot* bot) = 0;
    virtual bool getGoalPoint(zarn::Pos3& goal) = 0;
    virtual int getId() = 0;
    virtual void setWayPointError(bool error) { mError = error; }
    virtual bool getWayPointError() const { return mError; }
    virtual float getWayPointRadius() const { return 0.0f; }

    bool getGoalChanged() const { return mGoalChanged; }
    void setGoalChanged(bool changed) { mGoalChanged = changed; }
    bool isFinished() const { return mFinished; }

protected:
    bool mGoalChanged = true;
    bool mFinished = false;
    bool mError = false;
};

// Flying over a route: each point is reached within the radius on the ground and the height
// difference in the air.
class WPAltitudeMoveTo final : public WaypointList {
public:
    WPAltitudeMoveTo(float radius, float minHeightDiff, float minAltitude, unsigned int value,
                     const std::list<zarn::Pos3>& route)
        : mRadius(radius), mMinHeightDiff(minHeightDiff), mMinAltitude(minAltitude), mValue(value), mRoute(route) {}

    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 6; }
    float getWayPointRadius() const override { return mRadius; }

    float getMinHeightDiff() const { return mMinHeightDiff; }
    float getMinAltitude() const { return mMinAltitude; }
    // Replaces the list's contents with the route's points.
    void getCoords(std::list<zarn::Pos3>& points) const { points = mRoute; }

private:
    float mRadius;
    float mMinHeightDiff;
    float mLastDistance = 1e9f;
    float mMinAltitude;
    unsigned int mValue;
    std::list<zarn::Pos3> mRoute;
};

// Stay where you are: the goal follows the bot and the urgency is always 0.
class WPEmpty final : public WaypointList {
public:
    explicit WPEmpty(const zarn::Pos3& position) : mPosition(position) {}

    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override {
        goal = mPosition;
        return true;
    }
    int getId() override { return 8; }

private:
    zarn::Pos3 mPosition;
};

}  // namespace vosk::qv::ai

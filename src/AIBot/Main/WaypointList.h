#pragma once
// The kinds of waypoint list a bot is told to go by: close to an object, along points, patrols,
// beach landings, their flying forms and the empty list. The face they share, which the
// behaviours below the bot follow, is AIBot/Waypoints.h.
#include <cfloat>
#include <cstdint>
#include <list>
#include <utility>

#include "AIBot/Waypoints.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Bot;
class BotMain;
class AILandingZone;

// A route point with the id of the strategic area it lies in (-1 for none).
using AreaPoint = std::pair<zarn::Pos3, int>;

// Getting close to an object: reached within the reach radius (at least 5) of its goal point.
class WPCloseTo final : public WaypointList {
public:
    WPCloseTo(uint32_t target, float radius);
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 0; }
    float getWayPointRadius() const override { return mRadius; }
    uint32_t getObject() const { return mTarget; }
    uint32_t getFollowedObject() const override { return mTarget; }

private:
    // The target's position; false when it is gone.
    bool computeGoal(zarn::Vec3& goal) const;

    uint32_t mTarget;
    float mRadius;
    float mLastDistanceSqr = 25.0f;
    zarn::Vec3 mGoal{0.0f, 0.0f, 0.0f};
};

// Following a route; the last point may lie in a strategic area that decides when it is reached.
class WPMoveTo final : public WaypointList {
public:
    WPMoveTo(float minDistance, unsigned int value, const std::list<zarn::Pos3>& route, int lastAreaId);
    WPMoveTo(float minDistance, unsigned int value, const std::list<AreaPoint>& route);
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 1; }
    float getWayPointRadius() const override { return mMinDistance; }
    float getMinDist() const { return mMinDistance; }
    // Appends the route's points.
    void getCoords(std::list<zarn::Pos3>& points) const;
    // The points left, each with its area's id.
    const std::list<AreaPoint>& getRoute() const { return mRoute; }
    // The value the list was given with; no kind reads it yet.
    unsigned int getValue() const { return mValue; }

private:
    float mMinDistance;
    unsigned int mValue;
    std::list<AreaPoint> mRoute;
};

// Walking a loop for ever: a reached point goes to the end of the route.
class WPPatrol final : public WaypointList {
public:
    WPPatrol(float radius, unsigned int value, const std::list<zarn::Pos3>& route);
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 2; }
    float getWayPointRadius() const override { return mRadius; }
    float getMinDist() const { return mRadius; }
    // Replaces the list's contents with the route's points.
    void getCoords(std::list<zarn::Pos3>& points) const { points = mRoute; }
    // The value the list was given with; no kind reads it yet.
    unsigned int getValue() const { return mValue; }

private:
    float mRadius;
    unsigned int mValue;
    std::list<zarn::Pos3> mRoute;
};

// Driving a landing craft into a landing zone and onto its beach.
class WPBeachLanding final : public WaypointList {
public:
    WPBeachLanding(int zoneIndex, float minDistance, int vehicleType, BotMain* bot);
    WPBeachLanding(AILandingZone* zone, float minDistance, int vehicleType, BotMain* bot);
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 3; }
    float getWayPointRadius() const override { return 10.0f; }
    float getMinDist() const { return mMinDistance; }
    AILandingZone* getLandingZone() const override { return mZone; }
    bool closeToZone(float d) const { return mDistanceSqr <= d * d; }
    bool insideZone() const override { return mInside; }

private:
    int mVehicleType;
    bool mInside = false;
    float mMinDistance;
    float mDistanceSqr = FLT_MAX;
    AILandingZone* mZone;
};

// A route ending in a beach landing.
class WPMoveToBeachLanding final : public WaypointList {
public:
    WPMoveToBeachLanding(int zoneIndex, float minDistance, int vehicleType, int value,
                         const std::list<AreaPoint>& route, BotMain* bot);
    WPMoveToBeachLanding(AILandingZone* zone, float minDistance, int vehicleType, int value,
                         const std::list<AreaPoint>& route, BotMain* bot);
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 4; }
    float getWayPointRadius() const override { return mMinDistance; }
    float getMinDist() const { return mMinDistance; }
    AILandingZone* getLandingZone() const override { return mZone; }
    bool closeToZone(float d) const { return mDistanceSqr <= d * d; }
    bool insideZone() const override { return mInside; }
    // Appends the route's points.
    void getCoords(std::list<zarn::Pos3>& points) const;
    // The points left before the landing, each with its area's id.
    const std::list<AreaPoint>& getRoute() const { return mRoute; }

private:
    int mVehicleType;
    bool mInside = false;
    float mMinDistance;
    float mDistanceSqr = FLT_MAX;
    [[maybe_unused]] int mValue;  // the value the list was given with; no kind reads it yet
    AILandingZone* mZone;
    std::list<AreaPoint> mRoute;
};

// Flying close to an object: reached within the radius on the ground and the height difference.
class WPAltitudeCloseTo final : public WaypointList {
public:
    WPAltitudeCloseTo(uint32_t target, float radius, float minHeightDiff, float minAltitude)
        : mTarget(target), mRadius(radius), mMinHeightDiff(minHeightDiff), mMinAltitude(minAltitude) {}
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    bool getGoalPoint(zarn::Pos3& goal) override;
    int getId() override { return 5; }
    float getWayPointRadius() const override { return mRadius; }
    float getMinHeightDiff() const { return mMinHeightDiff; }
    float getMinAltitude() const override { return mMinAltitude; }
    uint32_t getObject() const { return mTarget; }
    uint32_t getFollowedObject() const override { return mTarget; }

private:
    uint32_t mTarget;
    float mRadius;
    float mMinHeightDiff;
    float mMinAltitude;
};

// Flying along a route of points, each reached within the radius on the ground and the height
// difference in the air, above the minimum altitude.
class WPAltitudeRoute : public WaypointList {
public:
    WPAltitudeRoute(float radius, float minHeightDiff, float minAltitude, unsigned int value,
                    const std::list<zarn::Pos3>& route)
        : mRadius(radius), mMinHeightDiff(minHeightDiff), mMinAltitude(minAltitude), mValue(value), mRoute(route) {}
    // The route's next point; false once the route is empty.
    bool getGoalPoint(zarn::Pos3& goal) override;
    float getWayPointRadius() const override { return mRadius; }
    float getMinHeightDiff() const { return mMinHeightDiff; }
    float getMinAltitude() const override { return mMinAltitude; }
    // Replaces the list's contents with the route's points.
    void getCoords(std::list<zarn::Pos3>& points) const { points = mRoute; }
    // The value the list was given with; no kind reads it yet.
    unsigned int getValue() const { return mValue; }

protected:
    float mRadius;
    float mMinHeightDiff;
    float mMinAltitude;
    unsigned int mValue;
    std::list<zarn::Pos3> mRoute;
};

// Flying over the route once.
class WPAltitudeMoveTo final : public WPAltitudeRoute {
public:
    using WPAltitudeRoute::WPAltitudeRoute;
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    int getId() override { return 6; }

private:
    float mLastDistance = 1e9f;
};

// Flying the route as a loop for ever.
class WPAltitudePatrol final : public WPAltitudeRoute {
public:
    using WPAltitudeRoute::WPAltitudeRoute;
    float getUrgency(const zarn::Pos3& position, Bot* bot) override;
    int getId() override { return 7; }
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

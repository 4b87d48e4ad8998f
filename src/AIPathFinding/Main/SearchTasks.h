#pragma once
// Path searches cut into scheduler steps. The A* tasks run one of the two class-wide engines
// (AStar::Local, AStar::Strategic) with the time left in the slice and resume it in later steps;
// an engine serves one task at a time, the others wait their turn. The composite tasks set up a
// search kind of their own and run it as a child A* task, or chain such steps: the reachable area
// of a strategic cell, then the strategic route between two areas.
//
// Results are stored through the pointers `init` is given: a path length (-1 no path, 0 found
// when the path array holds nothing, else the positions written) or an area number (-1 none).
#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "AIPathFinding/Main/AStarStrategicSearch.h"
#include "AIPathFinding/Main/Task.h"
#include "AIPathFinding/MapPos.h"

namespace vosk::qv::ai {

class AStar;
class AStarType;
class Vehicle;

// One engine driven across slices. A timed-out step drops the task to priority 1 and runs it again;
// destroying the task that holds the engine lets it go.
class TaskAStarSearch : public Task {
public:
    ~TaskAStarSearch();
    // Stores the arguments, clears the resume flag and sets priority 2.
    void init(AStarType* kind, MapPos* path, int capacity, int* pathLengthResult, int* uniqueValues);
    void execute() override;
    // The task the engine serves now, or null.
    const Task* getEngineOwner() const { return mOwner; }

protected:
    TaskAStarSearch(AStar& engine, const Task*& owner, const char* name);

private:
    AStar& mEngine;
    const Task*& mOwner;
    AStarType* mKind = nullptr;
    MapPos* mPath = nullptr;
    int mCapacity = 0;
    int* mPathLengthResult = nullptr;
    int* mUniqueValues = nullptr;
    bool mResume = false;
};

class TaskAStarLocalSearch final : public TaskAStarSearch {
public:
    TaskAStarLocalSearch();
};

class TaskAStarStrategicSearch final : public TaskAStarSearch {
public:
    TaskAStarStrategicSearch();
};

// What a route task is asked: the vehicle, the two ends, the goal radius and where the path and
// its length go.
struct RouteRequest {
    void set(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float goalRadius, MapPos* path, int capacity,
             int* pathLengthResult);

    Vehicle* mVehicle = nullptr;
    MapPos mStart, mGoal;
    float mGoalRadius = 0.0f;
    MapPos* mPath = nullptr;
    int mCapacity = 0;
    int* mPathLengthResult = nullptr;
};

// A local search between two positions of the vehicle's map: a normal search whose kind then gets
// the goal's search box (in that mode expansions yield no successors).
class TaskPlayerMapSearch final : public Task {
public:
    TaskPlayerMapSearch();
    void init(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float goalRadius, MapPos* path, int capacity,
              int* pathLengthResult, int* uniqueValues);
    void execute() override;

private:
    RouteRequest mRequest;
    int* mUniqueValues = nullptr;
    AStarLocalSearch mSearch;
    TaskAStarLocalSearch mChild;
};

// A local search in strategic mode inside a box, on the strategic engine.
class TaskStrategicPlayerMapSearch final : public Task {
public:
    TaskStrategicPlayerMapSearch();
    void init(Vehicle* vehicle, const MapPos& start, const MapPos& goal, MapPos* path, int capacity,
              int* pathLengthResult, const MapPos& boxMin, const MapPos& boxMax, float goalRadius);
    void execute() override;

private:
    RouteRequest mRequest;
    MapPos mBoxMin, mBoxMax;
    AStarLocalSearch mSearch;
    TaskAStarStrategicSearch mChild;
};

// The area of the position's strategic cell that a search inside the cell reaches from the
// position: the nearest untried area first, the next when its search fails.
class TaskGetStrategicCellInfoNo final : public Task {
public:
    TaskGetStrategicCellInfoNo();
    // The area result becomes -1.
    void init(Vehicle* vehicle, const MapPos& position, float goalRadius, int* areaResult);
    void execute() override;

private:
    Vehicle* mVehicle = nullptr;
    MapPos mPosition;
    float mGoalRadius = 0.0f;
    int* mAreaResult = nullptr;
    int mChosen = -1;
    int mPathResult = -1;
    bool mTried[4] = {};
    TaskStrategicPlayerMapSearch mChild;
};

// A strategic route: the start's area and the goal's area (each found when given as -1), then the
// search between them.
class TaskStrategicSearch final : public Task {
public:
    TaskStrategicSearch();
    void init(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float goalRadius, MapPos* path, int capacity,
              int* pathLengthResult, int startArea, int goalArea);
    void execute() override;
    void done() override;

    int getStartArea() const { return mStartArea; }
    int getGoalArea() const { return mGoalArea; }

private:
    void complete(int result);

    RouteRequest mRequest;
    int mStartArea = -1, mGoalArea = -1;
    int mStep = 0;
    TaskGetStrategicCellInfoNo mCellInfo;
    AStarStrategicSearch mSearch;
    TaskAStarStrategicSearch mChild;
};

}  // namespace vosk::qv::ai

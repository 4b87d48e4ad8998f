/*
 * Runs path searches as scheduler tasks that store their results through pointers given to init().
 * TaskAStarSearch does one slice of a search per step and holds its engine until the search ends,
 * through an owner pointer shared by the tasks of that engine. The other tasks set up a search,
 * schedule a child for it and are not stepped again until that child has left the tree.
 * TaskStrategicSearch uses this to go through start area, goal area and route, with
 * TaskGetStrategicCellInfoNo finding the areas. init() comes before scheduling, and its pointers
 * must stay valid until the task is finished.
 */
#include "AIPathFinding/Main/SearchTasks.h"

#include "AIPathFinding/Main/AStar.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// The task each class-wide engine serves, or null: a search runs on an engine from its first step
// to its last, so one task holds it at a time.
const Task* gLocalSearchOwner = nullptr;
// Shared by the route search of TaskStrategicSearch and the searches inside a cell, which
// therefore wait for each other.
const Task* gStrategicSearchOwner = nullptr;

// Areas nearer than this are chosen (grid steps of the area distance).
constexpr int kFarthestArea = 1048576;

}  // namespace

// ---- A* steps --------------------------------------------------------------------------------

TaskAStarSearch::TaskAStarSearch(AStar& engine, const Task*& owner, const char* name) : mEngine(engine), mOwner(owner) {
    mName = name;
}

TaskAStarSearch::~TaskAStarSearch() {
    // Without this the tasks waiting for the engine would go on seeing an owner that no longer
    // exists.
    if (mOwner == this) mOwner = nullptr;
}

// Keeps the pointers, not copies of what they point to. A new search starts at priority 2, behind
// the searches already under way at priority 1.
void TaskAStarSearch::init(AStarType* kind, MapPos* path, int capacity, int* pathLengthResult, int* uniqueValues) {
    mKind = kind;
    mPath = path;
    mCapacity = capacity;
    mPathLengthResult = pathLengthResult;
    mUniqueValues = uniqueValues;
    mResume = false;
    setPriority(2);
}

void TaskAStarSearch::execute() {
    // The engine is busy with another task's search: stay in the tree and ask again in a later
    // step, leaving the owner as it is.
    if (mOwner != nullptr && mOwner != this) {
        rescheduleThisTask(0.0);
        return;
    }
    mOwner = this;
    bool timedOut = false;
    // The search may use what is left of the slice, which shrinks with each task stepped before
    // this one.
    const double budget = getTimeLeft();
    const bool found = mEngine.performSearch(mKind, mResume, timedOut, budget);
    // After a time-out the next step continues the suspended search; otherwise a new one would
    // begin.
    mResume = timedOut;
    if (timedOut) {
        // Priority 1 puts the suspended search ahead of the priority 2 tasks in the next slice.
        // Those may be waiting for this very engine, so it has to get its time first.
        setPriority(1);
        rescheduleThisTask(0.0);
        return;
    }
    // -1 stands for no path. A path that is found gives 0 when there is no array or its capacity
    // is below 1, else what makePath() returns.
    int result = -1;
    if (found) result = mPath != nullptr && mCapacity >= 1 ? mEngine.makePath(mPath, mCapacity, mUniqueValues) : 0;
    if (mPathLengthResult != nullptr) *mPathLengthResult = result;
    // Let go only at the end of the search; the time-out return above keeps the engine, which
    // still holds the unfinished search.
    mOwner = nullptr;
}

// The engine and the owner pointer are passed as a pair: tasks on one engine must share one owner
// pointer to exclude each other.
TaskAStarLocalSearch::TaskAStarLocalSearch()
    : TaskAStarSearch(AStar::Local, gLocalSearchOwner, "TaskAStarLocalSearch") {}

TaskAStarStrategicSearch::TaskAStarStrategicSearch()
    : TaskAStarSearch(AStar::Strategic, gStrategicSearchOwner, "TaskAStarStrategicSearch") {}

// ---- Player map searches ---------------------------------------------------------------------

void RouteRequest::set(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float goalRadius, MapPos* path,
                       int capacity, int* pathLengthResult) {
    // The two ends are stored by value, while the vehicle, the path array and the length are
    // referred to by pointer.
    mVehicle = vehicle;
    mStart = start;
    mGoal = goal;
    mGoalRadius = goalRadius;
    mPath = path;
    mCapacity = capacity;
    mPathLengthResult = pathLengthResult;
}

TaskPlayerMapSearch::TaskPlayerMapSearch() { mName = "TaskPlayerMapSearch"; }

void TaskPlayerMapSearch::init(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float goalRadius,
                               MapPos* path, int capacity, int* pathLengthResult, int* uniqueValues) {
    mName = "TaskPlayerMapSearch";
    mRequest.set(vehicle, start, goal, goalRadius, path, capacity, pathLengthResult);
    mUniqueValues = uniqueValues;
    zarn::formatDebug("TaskPlayerMapSearch::init %d %d %d, %d %d %d", start.getX(), start.getY(), start.getZ(),
                      goal.getX(), goal.getY(), goal.getZ());
}

void TaskPlayerMapSearch::execute() {
    const RouteRequest& r = mRequest;
    mSearch.initNormal(r.mVehicle, r.mStart, r.mGoal, r.mGoalRadius, -1.0f);
    mSearch.initSearchBox(r.mVehicle, r.mStart, r.mGoal);
    // The child keeps a pointer to mSearch and runs after this function has returned, so both are
    // members and not locals. It also stores the path length itself, leaving nothing for this task
    // to do afterwards.
    mChild.init(&mSearch, r.mPath, r.mCapacity, r.mPathLengthResult, nullptr);
    scheduleTask(&mChild, 0.0, true);
}

TaskStrategicPlayerMapSearch::TaskStrategicPlayerMapSearch() { mName = "TaskStrategicPlayerMapSearch"; }

void TaskStrategicPlayerMapSearch::init(Vehicle* vehicle, const MapPos& start, const MapPos& goal, MapPos* path,
                                        int capacity, int* pathLengthResult, const MapPos& boxMin, const MapPos& boxMax,
                                        float goalRadius) {
    mName = "TaskStrategicPlayerMapSearch";
    mRequest.set(vehicle, start, goal, goalRadius, path, capacity, pathLengthResult);
    mBoxMin = boxMin;
    mBoxMax = boxMax;
    zarn::formatDebug("TaskStrategicPlayerMapSearch::init: %d %d %d, %d %d %d", start.getX(), start.getY(),
                      start.getZ(), goal.getX(), goal.getY(), goal.getZ());
    zarn::formatDebug("TaskStrategicPlayerMapSearch::init min(%d %d), max(%d %d), mGoalRadius = %f", boxMin.getX(),
                      boxMin.getZ(), boxMax.getX(), boxMax.getZ(), double(goalRadius));
}

void TaskStrategicPlayerMapSearch::execute() {
    const RouteRequest& r = mRequest;
    mSearch.initStrategic(r.mVehicle, r.mStart, r.mGoal, mBoxMin, mBoxMax);
    // Started with the box given to init(); the child runs on the strategic engine and writes
    // straight to the caller's result.
    mChild.init(&mSearch, r.mPath, r.mCapacity, r.mPathLengthResult, nullptr);
    scheduleTask(&mChild, 0.0, true);
}

// ---- The reachable area of a strategic cell --------------------------------------------------

TaskGetStrategicCellInfoNo::TaskGetStrategicCellInfoNo() { mName = "TaskGetStrategicCellInfoNo"; }

void TaskGetStrategicCellInfoNo::init(Vehicle* vehicle, const MapPos& position, float goalRadius, int* areaResult) {
    mName = "TaskGetStrategicCellInfoNo";
    mVehicle = vehicle;
    mPosition = position;
    mGoalRadius = goalRadius;
    mAreaResult = areaResult;
    // The caller reads -1 as "no area", so the result is already valid if this task never gets to
    // finish.
    if (mAreaResult != nullptr) *mAreaResult = -1;
    mChosen = -1;
    mPathResult = -1;
    for (bool& tried : mTried) tried = false;
}

void TaskGetStrategicCellInfoNo::execute() {
    zarn::formatDebug("TaskGetStrategicCellInfoNo::execute() %d %d", mChosen, mPathResult);
    StrategicMap* map = mVehicle != nullptr ? mVehicle->getStrategicMap() : nullptr;
    // True on the first step and after a failed search. With areas 0 and 2 at distances 10 and 30,
    // the first step tries 0; if its search stores -1, the second tries 2; if that stores 0, the
    // third step skips this block and reports 2.
    if (map != nullptr && (mChosen == -1 || mPathResult == -1)) {
        int best = -1, bestDistance = kFarthestArea;
        MapPos bestPosition;
        for (int area = 0; area < StrategicMap::kMaxAreas; ++area) {
            // The use test comes before the position is asked for, because the map reports an
            // assertion for an unused area.
            if (mTried[area] || !map->isUsed(mPosition, area)) continue;
            MapPos at(map->getPositionX(mPosition, area), 0, map->getPositionZ(mPosition, area));
            AStarLocalSearch::setHeightOfExtPos(mVehicle, at, false);
            const int d = mPosition.distanceTo(at);
            // At equal distance the lower area number stays chosen.
            if (d < bestDistance) {
                best = area;
                bestDistance = d;
                bestPosition = at;
            }
        }
        if (best != -1) {
            // Marked before its search runs, so a failed area is not chosen again and the retries
            // end after four areas at most.
            mTried[best] = true;
            mChosen = best;
            // Clears the low bits to get the cell's corner; with cells of 64, x = 200 gives 192.
            const int cellX = mPosition.getX() & ~(StrategicMap::kCellSize - 1);
            const int cellZ = mPosition.getZ() & ~(StrategicMap::kCellSize - 1);
            // No path array is passed, so success shows as 0 in mPathResult and failure as -1.
            mChild.init(mVehicle, mPosition, bestPosition, nullptr, 0, &mPathResult, MapPos(cellX, 0, cellZ),
                        MapPos(cellX + StrategicMap::kCellSize, 0, cellZ + StrategicMap::kCellSize), mGoalRadius);
            scheduleTask(&mChild, 0.0, true);
            // Has execute() called again once the child is gone, to judge its result.
            rescheduleThisTask(0.0);
            return;
        }
        mChosen = -1;
    }
    if (map == nullptr) mChosen = -1;
    if (mAreaResult != nullptr) *mAreaResult = mChosen;
}

// ---- Strategic search ------------------------------------------------------------------------

TaskStrategicSearch::TaskStrategicSearch() { mName = "TaskStrategicSearch"; }

void TaskStrategicSearch::init(Vehicle* vehicle, const MapPos& start, const MapPos& goal, float goalRadius,
                               MapPos* path, int capacity, int* pathLengthResult, int startArea, int goalArea) {
    mName = "TaskStrategicSearch";
    mRequest.set(vehicle, start, goal, goalRadius, path, capacity, pathLengthResult);
    mStartArea = startArea;
    mGoalArea = goalArea;
    mStep = 0;
}

// Only stores the result. The task ends because execute() then returns without rescheduling or
// adding a child.
void TaskStrategicSearch::complete(int result) {
    if (mRequest.mPathLengthResult != nullptr) *mRequest.mPathLengthResult = result;
}

void TaskStrategicSearch::execute() {
    switch (mStep) {
        case 0:
            if (mStartArea == -1) {
                // The area is written into mStartArea by the child, and step 1 does not run before
                // that child has finished.
                mCellInfo.init(mRequest.mVehicle, mRequest.mStart, 0.0f, &mStartArea);
                scheduleTask(&mCellInfo, 0.0, true);
            }
            mStep = 1;
            rescheduleThisTask(0.0);
            return;
        case 1:
            if (mStartArea == -1) return complete(-1);
            if (mGoalArea == -1) {
                // With a goal radius above 64 the goal's area is not looked up and 0 is used.
                if (mRequest.mGoalRadius > 64.0f) {
                    mGoalArea = 0;
                } else {
                    // mCellInfo can be used a second time here, since its run for the start has
                    // left the tree by now.
                    mCellInfo.init(mRequest.mVehicle, mRequest.mGoal, mRequest.mGoalRadius, &mGoalArea);
                    scheduleTask(&mCellInfo, 0.0, true);
                }
            }
            mStep = 2;
            rescheduleThisTask(0.0);
            return;
        default: {
            if (mGoalArea == -1) return complete(-1);
            MapPos start = mRequest.mStart, goal = mRequest.mGoal;
            // The Y coordinate carries the area number, as in StrategicMap::areaPosition().
            start.setY(mStartArea);
            goal.setY(mGoalArea);
            mSearch.init(mRequest.mVehicle, start, goal, mRequest.mGoalRadius, MapPos(0, 0, 0), MapPos(0, 0, 0));
            mChild.init(&mSearch, mRequest.mPath, mRequest.mCapacity, mRequest.mPathLengthResult, nullptr);
            scheduleTask(&mChild, 0.0, true);
            // Not rescheduled: when the child has stored the path length, the scheduler removes
            // this task and calls done().
            mStep = 3;
            return;
        }
    }
}

// Runs after the route search has ended, so the length logged is the final one; without a result
// pointer it logs -1.
void TaskStrategicSearch::done() {
    zarn::formatDebug("TaskStrategicSearch::done() *mPathLenghtResult %d",
                      mRequest.mPathLengthResult != nullptr ? *mRequest.mPathLengthResult : -1);
}

}  // namespace vosk::qv::ai

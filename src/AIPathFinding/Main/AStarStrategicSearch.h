#pragma once
// The search kind over a strategic map: a state is a kept area of a strategic cell, standing at
// the area's representative position with the area number as its level component (and as the
// node's unique value); its steps follow the links to the areas of the four neighbouring cells.
// Costs and the estimate are Manhattan distances in grid steps between representative positions.
#include "AIPathFinding/Main/AStar.h"

namespace vosk::qv::ai {

class Vehicle;

class AStarStrategicSearch final : public AStarType {
public:
    AStarStrategicSearch() = default;
    ~AStarStrategicSearch() override = default;

    AStarType* clone() const override;
    int distanceEstimateToGoal(const MapPos& pos) const override;
    int newPositionsAndCosts(const SearchNode& node, SearchNode** newNodes, float* costs) const override;
    bool isGoal(SearchNode& node) const override;
    int getType() override { return 2; }
    void getStartNode(SearchNode& node) override { node.mPos = mStart; }
    void getGoalNode(SearchNode& node) override { node.mPos = mGoal; }

    // Both positions carry their area numbers in their level components. Box corners with equal
    // x (z) values leave that axis unbounded.
    void init(Vehicle* vehicle, const MapPos& startPos, const MapPos& goalPos, float radius, const MapPos& boxMin,
              const MapPos& boxMax);
    // Direction d (0 to 15): side d / 4 (below, right, above, left), target area d mod 4. The
    // step's cost, or mNoStepCost without a step.
    int newPositionAndCost(const MapPos& oldPos, int direction, MapPos& newPos, int& costToGoal) const;

    const MapPos& getStart() const { return mStart; }
    const MapPos& getGoal() const { return mGoal; }

private:
    AStarStrategicSearch(const AStarStrategicSearch&) = default;

    Vehicle* mVehicle = nullptr;
    MapPos mBoxMin, mBoxMax;
    MapPos mStart, mGoal;
};

}  // namespace vosk::qv::ai

#pragma once
// The A* engine of path finding. A search kind (AStarType) says where a search starts, which
// successors a node has and what each step costs, the estimate of what remains and when the goal
// is reached; the engine runs the search within a wall-clock budget and, when the budget runs
// out, keeps its whole state so that the next call goes on from there.
//
// Inside, the engine looks states up in one open-addressing table of node numbers stamped with
// a generation (a reset is a new generation) or, for a kind that keeps its states on the cells of
// one level, directly in a table over those cells stamped the same way; it keeps each node's g,
// queue slot and whether it is closed beside its number, so that a look-up reads no node, the
// open queue in an array sized for a whole search, and takes its nodes from the process-wide
// node pool, keeping them from one search to the next. What it answers is that of the two chained hashes it stands for: the same
// successors, ties, coin draws, paths and counts.
#include <cstdint>
#include <memory>
#include <vector>

#include "AIPathFinding/IPathBuffer.h"
#include "AIPathFinding/MapPos.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::zarn {
template <class T>
class WrappedArray;
}

namespace vosk::qv::ai {

// One search state: x, z and mUniqueValue are its identity (the level component of mPos is not).
class SearchNode {
    AI_POOLED_CLASS;

public:
    MapPos mPos;
    int32_t mUniqueValue = 0;
    int32_t mCostToGoal = 0;
    uint32_t mQueueIndex = 0;
    int32_t mCostFromStart = 0;
    int32_t mTotalCost = 0;
    SearchNode* mPrev = nullptr;
    SearchNode* mNext = nullptr;
    SearchNode* mHashNext = nullptr;
    SearchNode* mParent = nullptr;

    bool isSameState(const SearchNode& other) const {
        return mPos.getX() == other.mPos.getX() && mPos.getZ() == other.mPos.getZ() &&
               mUniqueValue == other.mUniqueValue;
    }
};

class AStar;
class AStarLocalSearch;
class IAITimer;

// Where a run of the search loop ended: the node taken last and why the loop stopped.
struct AStarLoopEnd {
    SearchNode* current = nullptr;
    bool reached = false;
    bool allocationFailed = false;
    bool deadlinePassed = false;
};

// A successor as a kind with a search loop of its own hands it to the engine: what the engine's
// own loop reads of a candidate node (position, unique value, estimate), the step's cost and that
// cost as the engine reads it (cut to an integer), which a kind that adds integers can give
// without the float's round trip.
struct AStarSuccessor {
    MapPos pos;
    int32_t uniqueValue = 0;
    int32_t costToGoal = 0;
    float cost = 0.0f;
    int32_t step = 0;

    // The step of a float cost as the engine reads it, and of an integer one that went through a
    // float (the same where a float holds the integer exactly, as it does up to 2^24).
    static int32_t stepOf(float cost) { return int32_t(cost); }
    static int32_t stepOf(int32_t cost) {
        constexpr int32_t kExactInFloat = int32_t(1) << 24;
        return cost >= -kExactInFloat && cost <= kExactInFloat ? cost : int32_t(float(cost));
    }
};

// The four cells of a search level around a node's cell, in the directions' order (up, right,
// down, left), all on the grid, and which of them are free (bit d for direction d).
struct AStarFourCells {
    int32_t x[4];
    int32_t z[4];
    uint32_t free;

    // The free cells before direction d, and all of them: the bits of a nibble counted off a
    // word that holds each nibble's count.
    int freeBefore(int d) const { return countOf(free & ((1u << d) - 1u)); }
    int freeCount() const { return countOf(free); }
    static int countOf(uint32_t nibble) {
        constexpr uint64_t kCounts = 0x4332322132212110u;
        return int((kCounts >> (4u * nibble)) & 15u);
    }
};

class AStarType {
public:
    AStarType() = default;
    virtual ~AStarType() = default;
    virtual AStarType* clone() const = 0;
    virtual int distanceEstimateToGoal(const MapPos& pos) const = 0;
    virtual int newPositionsAndCosts(const SearchNode& node, SearchNode** newNodes, float* costs) const = 0;
    virtual bool isGoal(SearchNode& node) const = 0;
    virtual int getType() { return 0; }
    virtual void getStartNode(SearchNode& node) = 0;
    virtual void getGoalNode(SearchNode& node) = 0;
    // A kind with a search loop of its own for the search it is set up for runs that loop here
    // (AStar::runLoop over its own class, so that its calls are resolved at compile time) and
    // answers true; false lets the engine's loop run. Both loops answer alike.
    virtual bool runOwnLoop(AStar& /*engine*/, const IAITimer& /*timer*/, AStarLoopEnd& /*end*/) { return false; }

    int32_t mGoalRadius = 0;
    int32_t mNoStepCost = 1048576;
    int32_t mNoDirections = 8;
    int32_t mMaxIterations = 1024;
    // A kind whose states of unique value L are the centres of level-L cells of the grid (x and z
    // multiples of 2^L plus half of it, none for L = 0) says L here; the engine then finds those
    // states by their cell. -1: no such promise.
    int32_t mCellGridLevel = -1;

protected:
    AStarType(const AStarType&) = default;
    AStarType& operator=(const AStarType&) = default;
};

class AStar {
public:
    static constexpr int kMaxDirections = 256;
    static constexpr int kNodesPerBlock = 4096;
    static constexpr int kMaxBlocks = 28;

    AStar();
    ~AStar();
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    bool performSearch(AStarType* type, bool resume, bool& timedOut, const double& budget);
    bool search(AStarType* type);
    int makePath(IPathBuffer& out);
    int makePath(MapPos* out, int maxLength, int* uniqueValues);
    int makePath(zarn::WrappedArray<MapPos>& ring, int length, int* uniqueValues);
    int makeFillPath(MapPos* out, int maxLength, int* uniqueValues);
    void restore();

    // What the tests and the service look at.
    int getNodeCount() const { return mNodeCount; }
    bool isSearchRunning() const { return mType != nullptr; }
    const SearchNode* getLastNode() const { return mLastNode; }

    static AStar Local;
    static AStar Strategic;

    // The search loop with the local search's calls resolved at compile time, for its
    // runOwnLoop. A node is made only for a state that enters the queue, in every loop: the spare
    // candidate nodes the engine once kept (one for each direction of the last expansion whose
    // state it took) are counted without being made, so node counts and their limit stay as
    // they were.
    void runLoop(AStarLocalSearch& kind, const IAITimer& timer, AStarLoopEnd& end);

private:
    // The table of states: each entry is a node's number in mNodes plus one (low bits) under the
    // generation it was written in (high bits); an entry of another generation is empty.
    static constexpr uint32_t kTableBits = 15;
    static constexpr uint32_t kTableSize = 1u << kTableBits;
    static constexpr uint32_t kIndexBits = 15;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1u;

    // A slot of the cell table rather than of the hash table.
    static constexpr uint32_t kCellSlot = 0x80000000u;
    static constexpr uint32_t kNoNode = 0xFFFFFFFFu;
    // The most cells of the cell table: larger grids look their states up in the hash table.
    static constexpr uint32_t kMaxGridCells = 1u << 20;

    // What the engine keeps of each node it handed out, by number: its g (as in the node), its
    // queue slot (0: not queued), whether it is closed, and whether its position was invalid
    // when it became a state.
    struct NodeState {
        int32_t g;
        uint16_t queueSlot;
        uint8_t closed;
        uint8_t invalid;
    };

    SearchNode* getNewNode();
    // A node for a state that enters the queue, when the spares it stands for were counted.
    template <bool Cleared>
    SearchNode* makeCountedNode();
    // The spare nodes due before an expansion, counted; false where the node limit is met.
    bool countSpareNodes();
    bool countSparesByWord();
    class LocalSearchCalls;
    SearchNode* takeBest(const IAITimer& timer, AStarLoopEnd& end, uint32_t& number, bool& valid);
    void engineLoop(const IAITimer& timer, AStarLoopEnd& end);
    template <class Calls>
    void ownLoop(const Calls& calls, const IAITimer& timer, AStarLoopEnd& end);
    template <class TakeNew>
    void weighSuccessor(const AStarSuccessor& candidate, SearchNode* parent, int32_t g, TakeNew takeNew,
                        AStarLoopEnd& end);
    // The state an expanded node came from, read once an expansion: its x and z in one word, its
    // unique value (kNoBack for the start: the local search's values are levels) and how much
    // its g exceeds the node's.
    static constexpr int32_t kNoBack = INT32_MIN;
    struct BackState {
        uint64_t xz;
        int32_t uniqueValue;
        int64_t over;
    };
    static uint64_t packedXZ(int x, int z) { return uint64_t(uint32_t(x)) | (uint64_t(uint32_t(z)) << 32); }
    static BackState backOf(const SearchNode& node) {
        const SearchNode* parent = node.mParent;
        if (parent == nullptr) return {0, kNoBack, 0};
        return {packedXZ(parent->mPos.getX(), parent->mPos.getZ()), parent->mUniqueValue,
                int64_t(parent->mCostFromStart) - int64_t(node.mCostFromStart)};
    }
    template <bool OnCentre, class Costed>
    void weighBeyondBack(int x, int z, int uniqueValue, bool candidateValid, int64_t leastCost, const Costed& costed,
                         SearchNode* parent, int32_t g, int direction, AStarLoopEnd& end);
    template <bool OnCentre, class Costed>
    void weighCell(int x, int z, int uniqueValue, bool candidateValid, int64_t leastCost, const Costed& costed,
                   SearchNode* parent, int32_t g, int direction, const BackState& back, AStarLoopEnd& end);
    template <class TakeNew>
    void weighFound(const AStarSuccessor& candidate, bool candidateValid, uint32_t known, uint32_t slot,
                    SearchNode* parent, int32_t g, TakeNew takeNew, AStarLoopEnd& end);
    void pushOnOpenList(SearchNode* node, uint32_t number);
    void popFromOpenList();
    void rise(uint32_t number, int32_t key, uint32_t slot);
    void pushOnClosedList(SearchNode* node, uint32_t number);
    void popFromClosedList(SearchNode* node, uint32_t number);
    // The number of the open or closed node of the candidate's state, or kNoNode; `slot` is where
    // the state's entry is or goes.
    uint32_t getNode(const SearchNode& candidate, uint32_t& slot) const {
        return getNode(candidate.mPos.getX(), candidate.mPos.getZ(), candidate.mUniqueValue, slot);
    }
    // OnCentre: the caller knows the state to be a centre of a cell of its level on the grid.
    template <bool OnCentre = false>
    uint32_t getNode(int x, int z, int uniqueValue, uint32_t& slot) const;
    void enterState(uint32_t slot, uint32_t number) {
        const uint32_t entry = (mGeneration << kIndexBits) | (number + 1u);
        if ((slot & kCellSlot) != 0)
            mGrid[slot & ~kCellSlot] = entry;
        else
            mTable[slot] = entry;
    }
    void takeCellGrid(const AStarType& type);
    void restoreLists();
    void mallocLists();
    bool finish(bool reached, bool allocationFailed, bool& timedOut, bool deadlinePassed);
    SearchNode* pathNode(int& length) const;

    // The open queue's heap keeps each node's key beside its number, so that sifting reads no node.
    struct QueueEntry {
        int32_t key;
        uint32_t number;
    };
    // Slots 1 to mOpenEnd - 1 in use.
    std::unique_ptr<QueueEntry[]> mOpenPriQueue;
    uint32_t mOpenEnd = 1;
    // The nodes by number: the first mNodesUsed are this search's, the rest kept from earlier
    // searches for the next ones.
    std::vector<SearchNode*> mNodes;
    uint32_t mNodesUsed = 0;
    std::vector<NodeState> mStates;
    SearchNode* mClosedList = nullptr;
    uint32_t* mTable = nullptr;
    uint32_t mGeneration = 1;
    // The cell table of the running search's grid level (mGridLevel -1: none): entries as the hash
    // table's, one per cell, in tiles of 4 x 4 cells (mGridRowLog: the log of the tiles a row).
    std::unique_ptr<uint32_t[]> mGridStorage;
    uint32_t* mGrid = nullptr;
    uint32_t mGridCapacity = 0;
    int32_t mGridLevel = -1;
    uint32_t mGridMask = 0, mGridCentre = 0, mGridSizeX = 0, mGridSizeZ = 0, mGridRowLog = 0;
    int32_t mNodeCount = 0;
    int32_t mMaxNodes = 16384;
    SearchNode* mLastNode = nullptr;
    SearchNode* mStartNode = nullptr;
    SearchNode* mGoalNode = nullptr;
    int32_t mIterationsLeft = 0;
    int32_t mNoDirections = 0;
    SearchNode* mNewNodes[kMaxDirections] = {};
    uint32_t mNewNodeNumbers[kMaxDirections] = {};
    // The directions whose spare node a kind's own loop counted, 64 a word.
    uint64_t mCountedSpares[kMaxDirections / 64] = {};
    float mCosts[kMaxDirections] = {};
    AStarType* mType = nullptr;
    double mDeadline = 0.0;
};

}  // namespace vosk::qv::ai

#pragma once
// A side's strategic map: a grid of squares over the level's rectangle that the side's commander
// rebuilds from what the side knows, a little in every AI step. Per square it keeps the heat tree
// of what is there, the control (signed presence: + for the side's own air, ground and naval
// units, - for the enemy's), the heat, the static heat, the security (the product of the
// certainties of what is known there) and the friendly and hostile force, smoothed, and an owned,
// hostile or neutral status; besides, the two state vectors that the strategies compare, and the
// heat of every record it visits. Everything is kept twice: a cycle writes the back buffer while
// readers see the front one, and the two swap when the cycle ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIStrategicMap/Map/ScalarMap.h"
#include "AIStrategicMap/Map/TemperatureTree.h"
#include "AIStrategicMap/StatusMap.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn {
class Clock;
}

namespace vosk::qv::ai {

class ISAI;
class Information;

// One square of the map: the heat tree of what lies in it.
class SAIMapSquare {
public:
    TemperatureTree& getTemperatureTree() { return mTree; }
    const TemperatureTree& getTemperatureTree() const { return mTree; }

private:
    TemperatureTree mTree;
};

// Takes the records that are known with a certainty below 0.1: the map's cycle drops them from
// its side's grids.
class SecurityPredicate final : public IAIInformationGridPredicate {
public:
    bool includeInformation(Information* information) const override;
};

class SAIMap {
public:
    // Entries of a state vector (indexed like the strategy conditions' conditionals).
    static constexpr int kStateEntries = 48;

    // Progress of the cycle: its phase, the row, record or smoothing row at which the phase
    // resumes, the records the cycle visits, and per square whether the side's own or the enemy's
    // units stand there (held only from phase 5 to phase 24).
    struct UpdateState {
        int phase = 0;
        int progress = 0;
        std::vector<unsigned int> informations;
        std::unique_ptr<unsigned char[]> friendlyPresence;
        std::unique_ptr<unsigned char[]> hostilePresence;
    };

    // The map of the side over the rectangle (x, z) from mapMin to mapMax, xDim by yDim squares
    // (a dimension below 1 is taken as 1, with a warning). The front buffer starts with control,
    // heat and forces 0, every square Neutral and of security 1; both buffers' state vectors are
    // cleared. Without modifiers it weighs heat with the default set (every modifier 1.0). A map
    // whose cells cannot be allocated reports it and holds no square.
    SAIMap(int side, int xDim, int yDim, zarn::Vec2 mapMin, zarn::Vec2 mapMax,
           const TemperatureTreeModifiers* modifiers);
    ~SAIMap();
    SAIMap(const SAIMap&) = delete;
    SAIMap& operator=(const SAIMap&) = delete;

    // Runs the cycle for `budget` seconds at most: true when the cycle ended with this call (the
    // buffers have swapped). The commander's state vectors are filled by `sai`, which also tells
    // friend from enemy. The clock is read before each row, each record and each smoothing row,
    // and after each phase; every call does at least one of these units of work (or a phase
    // without rows) before it reads the clock, so a budget of 0 still ends a cycle.
    bool update(ISAI& sai, float budget);
    // Adds one record to the back buffer (the square it lies in, the forces, control, presence and
    // state vectors, the heat of its kinds), and sets its heat to what it added to its square.
    void updateInformation(Information& information, ISAI& sai, int backBuffer);

    // The square (x, y) of a position, from its x and z, truncated toward zero: true when it lies
    // on the map. A position less than a square below the low edge still maps to the first square
    // of its row or column; one that is no number is outside.
    bool getSquareId(int& x, int& y, const zarn::BaseVec3f& position) const;
    // The centre of the square of that id (x + y * xDim).
    zarn::Vec2 getCoordFromSquareId(int id) const;
    // Every entry 0, then Security and UnitConstant 1.0, of both vectors.
    static void clearStates(float* a, float* b);
    // The status a square takes from the old one, its smoothed control, and whether the side's
    // own (friendly) or the enemy's (hostile) units stand on it. Without presence, near a control
    // of 0 the status falls back to Neutral rather than flipping.
    static StatusMap::Status nextStatus(StatusMap::Status old, float control, bool friendly, bool hostile);

    // The speed from which a mobile ground unit counts as fast (0 at first: all are).
    void setFastThreshold(float threshold) { mFastThreshold = threshold; }
    float getFastThreshold() const { return mFastThreshold; }
    // A map keeps its size while it lives: these warn and change nothing.
    void setMapDimensionX(int dimension);
    void setMapDimensionY(int dimension);

    int getSide() const { return mSide; }
    int getMapDimensionX() const { return mXDim; }
    int getMapDimensionY() const { return mYDim; }
    float getSquareXSize() const { return mSquareXSize; }
    float getSquareYSize() const { return mSquareYSize; }
    float getSquareBoundingCircleRadius() const { return mSquareBoundingCircleRadius; }
    const zarn::Vec2& getMapMin() const { return mMapMin; }
    const zarn::Vec2& getMapMax() const { return mMapMax; }
    // The modifiers heat is weighed with (the active strategy's); null restores the default set.
    const TemperatureTreeModifiers* getTemperatureTreeModifiers() const { return mModifiers; }
    void setTemperatureTreeModifiers(const TemperatureTreeModifiers* modifiers);
    // The set of 1.0 modifiers every map without its own uses.
    static const TemperatureTreeModifiers& defaultModifiers();

    // The front buffer: the last complete cycle's result.
    int getCurrentBuffer() const { return mCurrentBuffer; }
    const ScalarMap& getControlMap() const { return front().control; }
    const ScalarMap& getTemperatureMap() const { return front().temperature; }
    const ScalarMap& getStaticTemperatureMap() const { return front().staticTemperature; }
    const ScalarMap& getFriendlyForcesMap() const { return front().friendlyForces; }
    const ScalarMap& getHostileForcesMap() const { return front().hostileForces; }
    const ScalarMap& getSecurityMap() const { return front().security; }
    const StatusMap& getStatusMap() const { return front().status; }
    const SAIMapSquare& getSquare(int id) const { return front().squares[id]; }
    const float* getFriendlyStates() const { return front().friendlyStates; }
    const float* getHostileStates() const { return front().hostileStates; }
    const UpdateState& getUpdateState() const { return mCycleState; }

    // The clock the deadlines are read from: the production clock unless a test hands in another.
    void setClock(const zarn::Clock& clock) { mClock = &clock; }

private:
    // One buffer: every map of the squares, their trees and the two state vectors.
    struct Buffer {
        Buffer(int xDim, int yDim);
        bool allocated(int xDim, int yDim) const;

        ScalarMap control, temperature, staticTemperature, friendlyForces, hostileForces, security;
        StatusMap status;
        std::unique_ptr<SAIMapSquare[]> squares;
        float friendlyStates[kStateEntries];
        float hostileStates[kStateEntries];
    };
    const Buffer& front() const { return mBuffers[mCurrentBuffer]; }

    // One phase from its progress on, within the deadline: true when it is done.
    bool runPhase(ISAI& sai, std::uint64_t deadline, bool& worked);
    // The records of a side's unit grid and of its other grid, dropping those `remove` takes.
    void collectInformations(int side, IAIInformationGridPredicate* remove);
    void visitInformation(unsigned int handle, ISAI& sai, int back);
    // `updateInformation` with the record's certainty already read.
    void addInformation(Information& information, float security, ISAI& sai, int backBuffer);

    int mSide;
    int mXDim, mYDim;
    zarn::Vec2 mMapMin, mMapMax;
    float mSquareXSize, mSquareYSize;
    float mSquareBoundingCircleRadius;
    float mFastThreshold = 0.0f;
    int mCurrentBuffer = 0;
    Buffer mBuffers[2];
    ScalarMap mSmoothingMap;
    UpdateState mCycleState;
    const TemperatureTreeModifiers* mModifiers;
    const zarn::Clock* mClock;
};

// The map's debug drawing. The server draws nothing: no render info is made, and the rest does
// nothing.
struct SAIMapRenderInfo;
class SAIMapRenderUtil {
public:
    static SAIMapRenderInfo* createRenderInfo(const SAIMap& map, int renderType);
    static void update(SAIMapRenderInfo* /*info*/) {}
    static void render(SAIMapRenderInfo* /*info*/) {}
    static void releaseRenderInfo(SAIMapRenderInfo* /*info*/) {}
};

}  // namespace vosk::qv::ai

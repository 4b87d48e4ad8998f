#pragma once
// The AI's path-finding service. A level's AI scripts declare its three tables: search maps (a
// multi-level local map each, with the settings that generate it and one local and one strategic
// search kind), search types (one per search map and level, with its search vehicle and strategic
// map) and vehicles (named kinds numbered in declaration order, each on a search type or none). It
// lends A* engines from a pool by handle; bots and the strategic AI run resumable searches on them
// and ask the maps of their vehicle's search type about positions, levels, boxes, lines and
// strategic areas.
//
// Until a script declares a vehicle the world is one strategic area in which every map position
// inside the world's size is valid, and a search finds the straight route between its ends: bots
// on a level without maps walk straight.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAIPathfindingSetup.h"
#include "AIPathFinding/Main/AStar.h"
#include "AIPathFinding/Main/AStarLocalSearch.h"
#include "AIPathFinding/Main/AStarStrategicSearch.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"

namespace vosk::qv::ai {

class AIPathfinding : public IAIPathfinding, public IAIPathfindingSetup {
public:
    // What a vehicle has until its settings change it.
    static constexpr unsigned kDefaultSmoothing = 5;
    // The most A* engines the pool makes: each reserves its whole node and queue arrays.
    static constexpr unsigned kMaxAStarResources = 256;
    // A search type at most this many levels below its map's top: a node's successors then fit
    // the engine's slots.
    static constexpr unsigned kMaxLevelsBelowTop = 6;

    // One search map.
    struct LocalMapInfo {
        LocalMapInfo(const std::string& name, zarn::geom::ITerrain* terrain, bool waterMap, float waterDepth,
                     float maxSlopeDegrees, float brushRadius, float clipHeight0, float clipHeight1, bool withObstacles,
                     unsigned minLevel, unsigned maxLevel);
        float brush;
        bool obstacles;
        AStarLocalSearch localSearch;
        AStarStrategicSearch strategicSearch;
        float clipHeights[2];
        std::list<zarn::Vec2> spawnPoints;
        LocalMap localMap;
    };
    // One search type: its vehicle searches the map from `level` up; the strategic map carries
    // the name of the vehicle that made it.
    struct VehicleMapInfo {
        VehicleMapInfo(const std::string& name, unsigned mapIndex, int vehicleId, LocalMapInfo* info, unsigned level);
        ~VehicleMapInfo();
        unsigned getMinSearchLevel() const { return unsigned(vehicle.getMinSearchLevel()); }
        unsigned getMaxSearchLevel() const { return unsigned(vehicle.getMaxSearchLevel()); }
        // The level maps of the search levels (the local map keeps them while it lives).
        const CellMap* levelMap(unsigned level) const { return level < 32 ? levelMaps[level] : nullptr; }
        unsigned mapIndex;
        Vehicle vehicle;
        StrategicMap strategicMap;
        LocalMapInfo* mapInfo;
        const CellMap* levelMaps[32] = {};
    };
    // One vehicle; without a search type a dummy that is not used.
    struct VehicleInfo {
        std::string name;
        unsigned smoothing = kDefaultSmoothing;
        unsigned smoothingLevel = 0;
        VehicleMapInfo* mMapInfo = nullptr;
    };

    AIPathfinding() = default;
    ~AIPathfinding() override;

    // ---- Tables and their settings ----
    int getNSearchMaps() const override { return int(mSearchMaps.size()); }
    int getNSearchTypes() const override { return int(mSearchTypes.size()); }
    int getNVehicles() const override { return int(mVehicles.size()); }
    bool isVehicleUsed(int vehicleId) const override;
    std::string getVehicleName(int vehicleId) const override;
    int getVehicleIndex(const std::string& name) const override;
    std::string getVehicleLocalMapName(int vehicleId) const override;
    std::string getVehicleStrategicMapName(int vehicleId) const override;
    Vehicle* getVehicle(int vehicleId) const override;
    int getVehicleMinLevel(int vehicleId) const override;
    int getVehicleMaxLevel(int vehicleId) const override;
    int getMinSearchLevel(int vehicleId) const override { return getVehicleMinLevel(vehicleId); }
    unsigned getQuietMinLevel(int vehicleId) const override;

    bool setNSearchMaps(unsigned) override;
    bool setNSearchTypes(unsigned) override;
    bool addSearchMap(const std::string& name, bool waterMap, float waterDepth, float maxSlope, float brush,
                      float clipHeight0, float clipHeight1, bool obstacles, unsigned minLevel,
                      unsigned maxLevel) override;
    bool addSearchType(const std::string& name, unsigned mapIndex, unsigned level) override;
    // Search map and vehicle names name files in the level's map folder. A double quote or a
    // control character is refused by both add operations from every source ("Error: <command>:
    // '<name>' cannot name a map file"); for a remote user's line the name must also keep the map
    // folder's path inside the game folder (the path check's warning names the command). True
    // for a sound name; false after the warning.
    static bool isMapFileName(const char* command, const std::string& name);
    void clearMaps() override;
    void setSearchMapMaxSlope(unsigned mapIndex, float slope) override;
    float getSearchMapMaxSlope(unsigned mapIndex) const override;
    void setWaterDepth(unsigned mapIndex, float depth) override;
    float getWaterDepth(unsigned mapIndex) const override;
    void setBrush(unsigned mapIndex, float radius) override;
    float getBrush(unsigned mapIndex) const override;
    void setMapSpawnPoints(unsigned mapIndex, const std::list<zarn::Vec2>& points) override;
    const LocalMapInfo* getSearchMap(unsigned mapIndex) const {
        return mapIndex < mSearchMaps.size() ? mSearchMaps[mapIndex].get() : nullptr;
    }

    unsigned getSmoothing(int vehicleId) const override;
    unsigned getSmoothingLevel(int vehicleId) const override;
    void setSmoothing(int vehicleId, unsigned value) override;
    void setSmoothingLevel(int vehicleId, unsigned level) override;
    void setLocalLevelCost(int vehicleId, const std::vector<unsigned>& costs) override;

    void setPotentialObstacleMaxSpeed(float speed) override { mPotentialObstacleMaxSpeed = speed; }
    float getPotentialObstacleMaxSpeed() const override { return mPotentialObstacleMaxSpeed; }
    void setPotentialObstacleMaxAge(float age) override { mPotentialObstacleMaxAge = age; }
    float getPotentialObstacleMaxAge() const override { return mPotentialObstacleMaxAge; }
    void setAIMeshRendering(bool on) override { mAIMeshRendering = on; }
    bool getAIMeshRendering() const override { return mAIMeshRendering; }
    void setLandscapeRendering(bool on) override { setPass(LocalMap::kLandscapePass, on); }
    bool getLandscapeRendering() const override { return hasPass(LocalMap::kLandscapePass); }
    void setFloodingRendering(bool on) override { setPass(LocalMap::kFloodPass, on); }
    bool getFloodingRendering() const override { return hasPass(LocalMap::kFloodPass); }
    void setObjectsRendering(bool on) override { setPass(LocalMap::kObjectOutlinePass, on); }
    bool getObjectsRendering() const override { return hasPass(LocalMap::kObjectOutlinePass); }
    void setTriRemovalRendering(bool on) override { setPass(LocalMap::kObjectRemovalPass, on); }
    bool getTriRemovalRendering() const override { return hasPass(LocalMap::kObjectRemovalPass); }
    void setObjectLocalRendering(bool on) override { setPass(LocalMap::kObjectImagePass, on); }
    bool getObjectLocalRendering() const override { return hasPass(LocalMap::kObjectImagePass); }
    unsigned getMapGenerationPasses() const { return mMapGenerationPasses; }
    // Writes its "STUB: " line on standard error; compiles nothing.
    void compileAIMeshes() override;
    void setDebugLevel(unsigned int level) override { mDebugLevel = level; }
    unsigned int getDebugLevel() const override { return mDebugLevel; }
    // Nothing is drawn on the server.
    void draw(void* /*view*/) const {}
    // The three tables emptied, the obstacle limits back to 1.0 and 10.0, the pool emptied; true.
    bool reset() override;

    // ---- Map files ----
    // The square brush of a radius: side 2n + 1 for n = |radius| truncated (1 when that is below
    // 1, or the radius beyond an int), n at most kMaxBrushHalfSide, the pixels within the
    // untruncated |radius| of the centre set.
    static Brush makeBrush(float radius);
    static constexpr int kMaxBrushHalfSide = 1024;
    // The game's level path followed by "Pathfinding/".
    static std::string getPathfindingFolder();
    // Generation blocks the caller while it runs. Inside a remote request a map whose files
    // would leave the game folder is refused with the path check's warning: neither generated nor
    // written, and left out of the report.
    std::string createAllSearchMaps() override;
    std::string createSearchMaps(int vehicleId) override;
    std::string createAllSearchTypes() override;
    std::string createSearchTypes(int vehicleId) override;
    std::string createMaps(int vehicleId) override;
    std::string createAllMaps() override;
    // Each stops at the first map that fails to load. Inside a remote request every file a load
    // would read is checked first: one that leaves the game folder is refused with the path
    // check's warning and nothing is loaded.
    bool loadSearchMaps() override;
    bool loadSearchTypes() override;
    bool loadMaps() override;
    // Each search type's strategic positions and area numbers against its lowest level map; one
    // line per failing type, empty when all pass.
    std::string validateMaps() const override;

    // ---- The A* pool ----
    // Above kMaxAStarResources refused with a warning: false, nothing changed.
    bool setNAStarResources(unsigned int count) override;
    unsigned int getNAStarResources() const override { return m_nResources; }
    bool requireAStar(int& handle) override;
    void releaseAStar(int& handle) override;
    // The engine of a lent-out handle, else null after the report.
    AStar* getAStarResource(int handle) const;

    // ---- Searches ----
    bool localSearch(int handle, int vehicleId, MapPos& start, const MapPos& goal, float radius, const double& budget,
                     IPathBuffer& out, bool& timedOut, bool resume, const AvoidCircles* restrictions) override;
    bool strategicSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                         const double& budget, IPathBuffer& out, bool& timedOut, bool resume) override;
    using IAIPathfinding::localSearch;
    using IAIPathfinding::strategicSearch;
    bool retiredLocalSearch(int handle, int vehicleId, const zarn::Vec3& start, const zarn::Vec3& goal, float radius,
                            int maxLength, MapPos* path, unsigned short& length) override;
    bool retiredLocalSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                            int maxLength, MapPos* path, unsigned short& length) override;
    bool retiredLocalSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                            int maxLength, zarn::WrappedArray<MapPos>& ring, unsigned short& length,
                            bool& done) override;
    bool retiredStrategicSearch(int handle, int vehicleId, const zarn::Vec3& start, const zarn::Vec3& goal,
                                int maxLength, MapPos* path, unsigned short& length, float radius) override;
    bool retiredStrategicSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, int maxLength,
                                MapPos* path, unsigned short& length, float radius) override;
    void localFillSearch(int handle, int maxLength, MapPos* out, unsigned& count) override;

    // ---- Positions ----
    using IAIPathfinding::isValidPosition;
    bool isValidPosition(int vehicleId, int x, int z, unsigned level) const override;
    bool isValidAtLowest(int vehicleId, int x, int z) const override;
    using IAIPathfinding::getLevel;
    int getLevel(int vehicleId, const zarn::Pos3& position) const override;
    int getLevelAt(int vehicleId, MapPos& pos) const override;
    using IAIPathfinding::areInSameBox;
    bool areInSameBox(int vehicleId, const MapPos& a, const MapPos& b) const override;
    using IAIPathfinding::getBox;
    bool getBox(int vehicleId, const zarn::Pos2& a, const zarn::Pos2& b, zarn::Pos2& min, zarn::Pos2& max,
                zarn::Pos2& centre) const override;
    bool getFreeBox(int vehicleId, const zarn::Pos2& p, zarn::Pos2& min, zarn::Pos2& max,
                    zarn::Pos2& centre) const override;
    void getSearchBox(int vehicleId, const MapPos& pos, MapPos& maxCorner, MapPos& minCorner) const override;
    using IAIPathfinding::trace;
    bool trace(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, unsigned level,
               zarn::Pos2* lastValid) const override;
    bool traceValidPoint(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2& found) const override;
    bool traceValidPoint(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2& found,
                         unsigned level) const;

    // ---- Strategic areas ----
    bool isInSameStrategicArea(int vehicleId, const MapPos& a, const MapPos& b) const override;
    bool getEncodedMapPos(int vehicleId, const MapPos& position, MapPos& encoded) const override;
    void getStrategicPositionFromEncMapPos(int vehicleId, const MapPos& encoded, MapPos& position) const override;
    bool getNearStrategicPosition(int vehicleId, const MapPos& position, MapPos& nearest) const override;
    unsigned areaInStrategicRegionCount(int vehicleId, const MapPos& pos, bool* overflow) const override;
    unsigned getAreaId(int vehicleId, unsigned index, const MapPos& pos) const override;
    MapPos getStrategicPosition(int vehicleId, const MapPos& pos, unsigned area) const override;
    bool getStrategicPosition(int vehicleId, const MapPos& pos, MapPos& out) const override;
    bool checkStrategicPositionForAll(const MapPos& pos) const override;
    bool getStrategicPositionsWithInRadius(int vehicleId, const MapPos& pos, float radius,
                                           std::vector<MapPos>& out) const override;

private:
    // No vehicle declared: the world is one area, every position inside it valid.
    bool withoutMaps() const { return mVehicles.empty(); }
    // The search type of a used vehicle; null after the reports of a vehicle that is not.
    VehicleMapInfo* usedType(int vehicleId, const char* expression) const;
    VehicleInfo* usedVehicle(int vehicleId, const char* expression) const;
    LocalMapInfo* searchMap(unsigned mapIndex) const;
    // The level map of a used vehicle's level in its range, else null (a level outside the range
    // reported with `expression`).
    const CellMap* levelMapOf(const VehicleMapInfo& type, unsigned level, const char* expression) const;
    // On the grid and passable at the type's lowest level.
    bool validAtLowest(const VehicleMapInfo& type, const MapPos& pos) const;
    StrategicMap* strategicMapOf(int vehicleId) const;
    // The area of a cell nearest to p (lowest number on ties), encoded.
    static MapPos nearestArea(const StrategicMap& map, const MapPos& cell, const MapPos& p);
    // Walks the line at a level; `goOnWhile` true traces, false looks for a passable cell.
    bool walk(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, unsigned level, bool goOnWhile,
              zarn::Pos2& recorded) const;
    bool straightRoute(int handle, const MapPos& from, const MapPos& to, IPathBuffer& route, bool& notFinished) const;
    // The search type and lent engine of a resumable search whose two ends are valid; false
    // otherwise (after the reports of the vehicle and the handle).
    bool resumableEnds(int handle, int vehicleId, const MapPos& start, const MapPos& goal, VehicleMapInfo*& type,
                       AStar*& engine) const;
    // Runs or resumes the search within the budget; a finished path goes to `out`.
    static bool runResumable(AStar& engine, AStarType& kind, bool resume, bool& timedOut, const double& budget,
                             IPathBuffer& out);
    // A retired form's whole search on the handle's engine after its checks: the engine holding
    // the found path, else null.
    AStar* wholeSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                       bool strategic);
    // The retired forms into an array, with their lines.
    bool retiredIntoArray(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                          bool strategic, int maxLength, MapPos* path, unsigned short& length);
    void setPass(unsigned bit, bool on) {
        mMapGenerationPasses = on ? mMapGenerationPasses | bit : mMapGenerationPasses & ~bit;
    }
    bool hasPass(unsigned bit) const { return (mMapGenerationPasses & bit) != 0; }
    void emptyPool();
    // Generation of one search map (the unread integer handed on) and of one search type, when
    // their files may be written from here; false otherwise.
    bool generateSearchMap(LocalMapInfo& info, int reserved, const char* command);
    bool generateSearchType(VehicleMapInfo& type, const char* command);
    std::string allSearchMaps(const char* command);
    std::string allSearchTypes(const char* command);
    std::string searchMapsOf(int vehicleId, const char* command);
    std::string searchTypesOf(int vehicleId, const char* command);
    // The files of a search map's levels (their 8-bit images too when asked) and of a search
    // type's strategic map, in the map folder.
    static void addLocalMapFiles(const LocalMapInfo& info, bool with8Bit, std::vector<std::string>& files);
    static void addStrategicMapFiles(const VehicleMapInfo& type, std::vector<std::string>& files);
    bool mayReadSearchMaps(const char* command) const;
    bool mayReadSearchTypes(const char* command) const;

    std::vector<std::unique_ptr<LocalMapInfo>> mSearchMaps;
    std::vector<std::unique_ptr<VehicleMapInfo>> mSearchTypes;
    std::vector<std::unique_ptr<VehicleInfo>> mVehicles;
    // Each vehicle's lowest search level map (null for a dummy), by vehicle id: what the hottest
    // query reads.
    std::vector<const CellMap*> mLowestMapOfVehicle;
    float mPotentialObstacleMaxSpeed = 1.0f;
    float mPotentialObstacleMaxAge = 10.0f;
    unsigned m_nResources = 0;
    std::list<int> m_freeResources;
    std::vector<std::pair<std::unique_ptr<AStar>, bool>> m_resources;
    bool mAIMeshRendering = false;
    unsigned mMapGenerationPasses = 0x0F;
    unsigned mDebugLevel = 0;
    // The smoothing a bot's path following reads while no vehicle is declared.
    std::map<int, std::pair<unsigned, unsigned>> mWorldSmoothing;
};

}  // namespace vosk::qv::ai

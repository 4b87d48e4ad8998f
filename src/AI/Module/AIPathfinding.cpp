/*
 * Answers where a vehicle can stand and finds routes for it over grid maps. Search maps are
 * declared first and vehicles after them, each naming a map by index and a level; vehicles with
 * the same pair share one search type and its strategic map. Queries turn a vehicle id into that
 * type through usedType, and many answer from the grid alone while withoutMaps() holds. A search
 * borrows an A* engine by handle from a pool, runs on the search object kept with the map, and may
 * pause on its budget and be resumed before the handle is released.
 */
#include "AI/Module/AIPathfinding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "AIPathFinding/Main/CellMap.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Core/WrappedArray.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kPathfindingPath = "AI/AIPathfinding";
// As a map index in addSearchType this value asks for a vehicle that has a name and an id but no
// map.
constexpr unsigned kAllBits = 0xFFFFFFFFu;

// Callers do not rely on this to stop them: after a report they return their own fallback value or
// carry on, so a new check needs its own return as well.
void pathfindingReport(int line, const char* expression, const std::string& text = std::string()) {
    reportAIAssertion(kPathfindingPath, line, expression, text.c_str());
}

std::string spacedPosition(const MapPos& p) {
    return std::to_string(p.getX()) + " " + std::to_string(p.getY()) + " " + std::to_string(p.getZ());
}

// The grid cell of a world position on the ground plane; off the grid when beyond reach of an int.
MapPos gridOf(const zarn::Pos2& p) {
    // The comparisons below are negated so that a NaN, which fails every comparison, also ends off
    // the grid. Converting a NaN or a float too large for an int would be undefined behaviour, so
    // the test has to come before the casts.
    const float x = p.x * MapPos::mInvScaleX, z = p.y * MapPos::mInvScaleZ;
    if (!(std::fabs(x) < 1e9f) || !(std::fabs(z) < 1e9f)) return MapPos(-1, 0, -1);
    return MapPos(int(x), 0, int(z));
}

// Each slot is asked in turn because used slots need not be adjacent: with slots 0 and 2 used the
// count is 2, although slot 2 is the last one in use.
int usedAreaCount(const StrategicMap::StrategicCell& cell) {
    int count = 0;
    for (int i = 0; i < StrategicMap::kMaxAreas; ++i) count += cell.isUsed(i) ? 1 : 0;
    return count;
}

}  // namespace

// ---- The records ---------------------------------------------------------------------------------

AIPathfinding::LocalMapInfo::LocalMapInfo(const std::string& name, zarn::geom::ITerrain* terrain, bool waterMap,
                                          float waterDepth, float maxSlopeDegrees, float brushRadius, float clipHeight0,
                                          float clipHeight1, bool withObstacles, unsigned minLevel, unsigned maxLevel)
    : brush(brushRadius), obstacles(withObstacles), clipHeights{clipHeight0, clipHeight1},
      localMap(name, terrain, waterMap, waterDepth, maxSlopeDegrees, minLevel, maxLevel, MapPos::mSizeXInBits,
               MapPos::mSizeZInBits) {
    if (terrain == nullptr) pathfindingReport(__LINE__, "terrain");
}

// The vehicle and the strategic map refer to each other. The strategic map takes the vehicle's
// address when it is built, and the vehicle gets its pointer back only in the body, once both
// exist. The record therefore holds pointers into itself and must not move, which is why
// mSearchTypes keeps it by pointer.
AIPathfinding::VehicleMapInfo::VehicleMapInfo(const std::string& name, unsigned index, int vehicleId,
                                              LocalMapInfo* info, unsigned level)
    : mapIndex(index), vehicle(&info->localMap, vehicleId, int(level), nullptr),
      strategicMap(name, &vehicle, MapPos::mSizeXInBits, MapPos::mSizeZInBits), mapInfo(info) {
    vehicle.setStrategicMap(&strategicMap);
    // Only the levels from the search type's own lowest upwards are filled in, so a reader must
    // check its level first, as levelMapOf does. The bound of 32 keeps the index in range whatever
    // the highest level is.
    for (unsigned j = level; j <= getMaxSearchLevel() && j < 32; ++j) levelMaps[j] = info->localMap.getLevelMap(int(j));
}

// The strategic map is a member and is about to be destroyed, so the vehicle's pointer to it is
// cleared first.
AIPathfinding::VehicleMapInfo::~VehicleMapInfo() { vehicle.setStrategicMap(nullptr); }

AIPathfinding::~AIPathfinding() {
    clearMaps();
    emptyPool();
}

// ---- Vehicles ------------------------------------------------------------------------------------

bool AIPathfinding::isVehicleUsed(int vehicleId) const {
    // Without maps no vehicle counts as used, and the id is not examined or reported.
    if (withoutMaps()) return false;
    if (vehicleId < 0 || size_t(vehicleId) >= mVehicles.size()) {
        pathfindingReport(__LINE__, "vehicleId < mVehicles.size()", "Invalid vehicleId " + std::to_string(vehicleId));
        return false;
    }
    // A vehicle declared without a map has a valid id but is still not used.
    return mVehicles[size_t(vehicleId)]->mMapInfo != nullptr;
}

// The common guard for vehicle ids. Null means the id is out of range or the vehicle has no map,
// and both are reported; a non-null result has a non-null mMapInfo, which callers dereference
// without testing. It does not ask withoutMaps(), so a method with an answer for that case must
// test it before coming here. The expression text appears only in the report on a vehicle without
// a map.
AIPathfinding::VehicleInfo* AIPathfinding::usedVehicle(int vehicleId, const char* expression) const {
    if (vehicleId < 0 || size_t(vehicleId) >= mVehicles.size()) {
        pathfindingReport(__LINE__, "vehicleId < mVehicles.size()", "Invalid vehicleId " + std::to_string(vehicleId));
        return nullptr;
    }
    VehicleInfo* info = mVehicles[size_t(vehicleId)].get();
    if (info->mMapInfo == nullptr) {
        pathfindingReport(__LINE__, expression, "Vehicle <" + info->name + "> is not used");
        pathfindingReport(__LINE__, "mMapInfo");
        return nullptr;
    }
    return info;
}

AIPathfinding::VehicleMapInfo* AIPathfinding::usedType(int vehicleId, const char* expression) const {
    const VehicleInfo* info = usedVehicle(vehicleId, expression);
    return info != nullptr ? info->mMapInfo : nullptr;
}

// Unlike the getters below, this one also serves vehicles without a map, since the name is kept in
// the vehicle's own record.
std::string AIPathfinding::getVehicleName(int vehicleId) const {
    if (vehicleId < 0 || size_t(vehicleId) >= mVehicles.size()) {
        pathfindingReport(__LINE__, "vehicleId >= 0 && vehicleId < mVehicles.size()");
        return std::string();
    }
    return mVehicles[size_t(vehicleId)]->name;
}

// The comparison is exact and the first match wins. addSearchType does not refuse a name already
// in use, so a later vehicle with the same name can be reached only by its id.
int AIPathfinding::getVehicleIndex(const std::string& name) const {
    for (size_t i = 0; i < mVehicles.size(); ++i)
        if (mVehicles[i]->name == name) return int(i);
    return -1;
}

std::string AIPathfinding::getVehicleLocalMapName(int vehicleId) const {
    const VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    return type != nullptr ? type->mapInfo->localMap.getName() : std::string();
}

// Vehicles sharing a search type get the same answer here: the strategic map carries the name of
// the vehicle that was declared first on that map and level.
std::string AIPathfinding::getVehicleStrategicMapName(int vehicleId) const {
    const VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    return type != nullptr ? type->strategicMap.getName() : std::string();
}

// The pointer leads into the search type, which other vehicles may share. It stays good until
// clearMaps destroys the types.
Vehicle* AIPathfinding::getVehicle(int vehicleId) const {
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    return type != nullptr ? &type->vehicle : nullptr;
}

int AIPathfinding::getVehicleMinLevel(int vehicleId) const {
    if (withoutMaps()) return 0;
    const VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    return type != nullptr ? int(type->getMinSearchLevel()) : 0;
}

int AIPathfinding::getVehicleMaxLevel(int vehicleId) const {
    if (withoutMaps()) return 0;
    const VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    return type != nullptr ? int(type->getMaxSearchLevel()) : 0;
}

// The lowest search level without any report, for callers that pass the level on to a method which
// checks the vehicle id itself. That way a bad id is reported there and not twice.
unsigned AIPathfinding::getQuietMinLevel(int vehicleId) const {
    if (vehicleId < 0 || size_t(vehicleId) >= mVehicles.size()) return 0;
    const VehicleMapInfo* type = mVehicles[size_t(vehicleId)]->mMapInfo;
    return type != nullptr ? type->getMinSearchLevel() : 0;
}

// ---- Declaring the maps --------------------------------------------------------------------------

bool AIPathfinding::setNSearchMaps(unsigned) {
    // The number is ignored: the list of search maps grows by one with each addSearchMap, so
    // nothing has to be reserved. True lets callers carry on as after a success.
    zarn::streamDebug() << "*** AI DEPRICATED CALL: setNSearchMaps ***";
    return true;
}

bool AIPathfinding::setNSearchTypes(unsigned) {
    zarn::streamDebug() << "*** AI DEPRICATED CALL: setNSearchTypes ***";
    return true;
}

// Two tests must pass: the name may hold no quote or control character, and the path made of the
// pathfinding folder and the name must satisfy checkRemotePath. The command is the caller's name,
// used to say in the log who was refused.
bool AIPathfinding::isMapFileName(const char* command, const std::string& name) {
    const bool sound = std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a byte of 0x80 or more is negative and would count as below 0x20.
        // The cast keeps such bytes, as found in UTF-8 names, from being taken for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        return c == '"' || byte < 0x20 || byte == 0x7F;
    });
    if (!sound) {
        // A refused name may contain line breaks or other control characters, so it is escaped
        // before it goes into the log.
        zarn::streamWarning() << "Error: " << command << ": '" << zarn::escapeForLog(name)
                              << "' cannot name a map file";
        return false;
    }
    return zarn::io::checkRemotePath(command, getPathfindingFolder() + name);
}

// A map is known from here on by its position in mSearchMaps, which addSearchType and the map
// settings take as mapIndex. A refused declaration adds nothing, so the next accepted map gets the
// index this one would have had.
bool AIPathfinding::addSearchMap(const std::string& name, bool waterMap, float waterDepth, float maxSlope, float brush,
                                 float clipHeight0, float clipHeight1, bool obstacles, unsigned minLevel,
                                 unsigned maxLevel) {
    if (!isMapFileName("AI.addSearchMap", name)) return false;
    // Each level's cells are 64 of its pixels a side: a top level wider than the grid has no cell
    // to hold, and a search over levels that do not exist would read maps that were never made.
    if (minLevel > maxLevel) {
        zarn::streamWarning() << "Invalid search map " << name << ": its lowest level " << minLevel
                              << " is above its highest " << maxLevel;
        return false;
    }
    // Worked in 64 bits because a huge maxLevel plus 6 would wrap round in 32 bits and pass as
    // small. A highest level of 4 gives 10, that is cells of 1024 grid steps, and is accepted only
    // if the grid has at least 10 bits along both sides.
    const uint64_t cellLog = uint64_t(maxLevel) + 6u;
    if (cellLog > uint64_t(std::max(0, MapPos::mSizeXInBits)) ||
        cellLog > uint64_t(std::max(0, MapPos::mSizeZInBits))) {
        zarn::streamWarning() << "Invalid search map " << name << ": the cells of its level " << maxLevel << " (2^"
                              << cellLog << " grid steps) are wider than the grid (2^" << MapPos::mSizeXInBits
                              << " x 2^" << MapPos::mSizeZInBits << ")";
        return false;
    }
    auto* info = new (std::nothrow) LocalMapInfo(name, zarn::geom::terrainBase, waterMap, waterDepth, maxSlope, brush,
                                                 clipHeight0, clipHeight1, obstacles, minLevel, maxLevel);
    if (info == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return false;
    }
    mSearchMaps.emplace_back(info);
    zarn::streamDebug() << "Added searchmap: " << mSearchMaps.size() - 1;
    return true;
}

// True means that a new search type was made. False does not always mean refusal: a vehicle
// joining an existing type and one declared without a map are both added and still answer false.
// Vehicle ids are positions in mVehicles, given in the order of the accepted declarations.
bool AIPathfinding::addSearchType(const std::string& name, unsigned mapIndex, unsigned level) {
    if (!isMapFileName("AI.addSearchType", name)) return false;
    // Adds the vehicle to mVehicles and its lowest level map to mLowestMapOfVehicle together. Both
    // are indexed by vehicle id, so they must grow in step; a vehicle without a map gets a null
    // entry in the second.
    auto declare = [&](VehicleMapInfo* type) {
        auto vehicle = std::make_unique<VehicleInfo>();
        vehicle->name = name;
        vehicle->mMapInfo = type;
        vehicle->smoothingLevel = type != nullptr ? type->getMinSearchLevel() : 0;
        mVehicles.push_back(std::move(vehicle));
        mLowestMapOfVehicle.push_back(type != nullptr ? type->levelMap(type->getMinSearchLevel()) : nullptr);
    };
    if (mapIndex < mSearchMaps.size()) {
        LocalMapInfo* info = mSearchMaps[mapIndex].get();
        const unsigned lowest = info->localMap.getMinLevel(), highest = info->localMap.getMaxLevel();
        if (level < lowest) {
            zarn::streamWarning() << "Invalid maplevel given" << level << ". Min is:" << lowest << " for "
                                  << info->localMap.getName();
            return false;
        }
        if (level > highest) {
            zarn::streamWarning() << "Invalid maplevel given" << level << ". Max is:" << highest << " for "
                                  << info->localMap.getName();
            return false;
        }
        // A node's successors at the lowest level along one side of a top-level cell must fit the
        // engine's slots.
        if (highest - level > kMaxLevelsBelowTop) {
            // The subtraction in the test cannot wrap, because a level above the highest was
            // refused before. Were kMaxLevelsBelowTop 3 and the highest level 5, level 1 would be
            // refused and 2 named as the lowest possible.
            zarn::streamWarning() << "Invalid maplevel given" << level
                                  << ". Lowest searchable is:" << highest - kMaxLevelsBelowTop << " for "
                                  << info->localMap.getName();
            return false;
        }
        // One search type serves a given map and level. If a tank and a truck are both declared on
        // map 0 at level 1, the truck gets its own id, name and smoothing but shares the tank's
        // strategic map and local level costs.
        for (const auto& type : mSearchTypes)
            if (type->mapIndex == mapIndex && type->getMinSearchLevel() == level) {
                declare(type.get());
                return false;
            }
        // The size of mVehicles is the id this vehicle is about to get, so the type must be built
        // before declare adds the vehicle.
        auto* type = new (std::nothrow) VehicleMapInfo(name, mapIndex, int(mVehicles.size()), info, level);
        if (type == nullptr) {
            zarn::streamError() << "AI::Allocation failed";
            return false;
        }
        mSearchTypes.emplace_back(type);
        declare(type);
        return true;
    }
    // This request is tested after the ordinary range check and takes up an id like any other
    // vehicle, so the ids of the vehicles declared after it are counted on from there.
    if (mapIndex == kAllBits) {
        zarn::streamDebug() << "Dummy vehicle <" << name << "> created";
        declare(nullptr);
        return false;
    }
    // Here nothing is declared and no id is used up: the next accepted vehicle takes the id this
    // one would have had.
    zarn::streamWarning() << "Invalid localmapnumber given" << mapIndex;
    return false;
}

void AIPathfinding::clearMaps() {
    // The vehicles name the search types and those the search maps: each goes before what it names.
    mVehicles.clear();
    // These are plain pointers to level maps. They must go together with the maps, or
    // isValidAtLowest would read through them after the maps are destroyed.
    mLowestMapOfVehicle.clear();
    mSearchTypes.clear();
    mSearchMaps.clear();
}

// Gives null, with a warning, for an index that was never declared. The setters built on it then
// do nothing and the getters answer 0.
AIPathfinding::LocalMapInfo* AIPathfinding::searchMap(unsigned mapIndex) const {
    if (mapIndex < mSearchMaps.size()) return mSearchMaps[mapIndex].get();
    zarn::streamWarning() << "Invalid mapNumber";
    return nullptr;
}

void AIPathfinding::setSearchMapMaxSlope(unsigned mapIndex, float slope) {
    LocalMapInfo* info = searchMap(mapIndex);
    if (info == nullptr) return;
    if (slope < 0.0f) zarn::streamWarning() << "Invalid slope";
    info->localMap.setMaxSlope(slope);
}

float AIPathfinding::getSearchMapMaxSlope(unsigned mapIndex) const {
    const LocalMapInfo* info = searchMap(mapIndex);
    return info != nullptr ? info->localMap.getMaxSlope() : 0.0f;
}

void AIPathfinding::setWaterDepth(unsigned mapIndex, float depth) {
    if (LocalMapInfo* info = searchMap(mapIndex)) info->localMap.setWaterDepth(depth);
}

float AIPathfinding::getWaterDepth(unsigned mapIndex) const {
    const LocalMapInfo* info = searchMap(mapIndex);
    return info != nullptr ? info->localMap.getWaterDepth() : 0.0f;
}

void AIPathfinding::setBrush(unsigned mapIndex, float radius) {
    if (LocalMapInfo* info = searchMap(mapIndex)) info->brush = radius;
}

float AIPathfinding::getBrush(unsigned mapIndex) const {
    const LocalMapInfo* info = searchMap(mapIndex);
    return info != nullptr ? info->brush : 0.0f;
}

// The given list replaces the earlier one as a whole. An unknown index is passed over without the
// warning that searchMap gives.
void AIPathfinding::setMapSpawnPoints(unsigned mapIndex, const std::list<zarn::Vec2>& points) {
    if (mapIndex < mSearchMaps.size()) mSearchMaps[mapIndex]->spawnPoints = points;
}

// ---- Vehicle settings ----------------------------------------------------------------------------

unsigned AIPathfinding::getSmoothing(int vehicleId) const {
    // Without maps there are no vehicle records, so the settings live in mWorldSmoothing, keyed by
    // whatever id the caller uses. Each entry pairs the smoothing with the smoothing level.
    // Reading an id that was never set gives the defaults and adds no entry.
    if (withoutMaps()) {
        auto found = mWorldSmoothing.find(vehicleId);
        return found != mWorldSmoothing.end() ? found->second.first : kDefaultSmoothing;
    }
    const VehicleInfo* vehicle = usedVehicle(vehicleId, "isVehicleUsed(vehicle)");
    return vehicle != nullptr ? vehicle->smoothing : 0;
}

unsigned AIPathfinding::getSmoothingLevel(int vehicleId) const {
    if (withoutMaps()) {
        auto found = mWorldSmoothing.find(vehicleId);
        return found != mWorldSmoothing.end() ? found->second.second : 0;
    }
    const VehicleInfo* vehicle = usedVehicle(vehicleId, "isVehicleUsed(vehicle)");
    return vehicle != nullptr ? vehicle->smoothingLevel : 0;
}

void AIPathfinding::setSmoothing(int vehicleId, unsigned value) {
    if (withoutMaps()) {
        // try_emplace makes a default pair only if the id has none, so setting one half leaves the
        // other alone. Setting level 2 and then smoothing 5 for a new id gives first the default
        // smoothing with 2, then 5 with 2.
        mWorldSmoothing.try_emplace(vehicleId, kDefaultSmoothing, 0u).first->second.first = value;
        return;
    }
    if (VehicleInfo* vehicle = usedVehicle(vehicleId, "isVehicleUsed(vehicle)")) vehicle->smoothing = value;
}

void AIPathfinding::setSmoothingLevel(int vehicleId, unsigned level) {
    if (withoutMaps()) {
        mWorldSmoothing.try_emplace(vehicleId, kDefaultSmoothing, 0u).first->second.second = level;
        return;
    }
    VehicleInfo* vehicle = usedVehicle(vehicleId, "isVehicleUsed(vehicle)");
    if (vehicle == nullptr) return;
    const VehicleMapInfo& type = *vehicle->mMapInfo;
    // The level is brought into the vehicle's search range and not refused: for a vehicle
    // searching levels 1 to 4, a level of 0 becomes 1 and 9 becomes 4. Without maps there is no
    // range, and the level above is stored as given.
    vehicle->smoothingLevel = std::clamp(level, type.getMinSearchLevel(), type.getMaxSearchLevel());
}

// The costs are stored in the search type, so they change for every vehicle declared on the same
// map and level, not just for this one.
void AIPathfinding::setLocalLevelCost(int vehicleId, const std::vector<unsigned>& costs) {
    if (VehicleInfo* vehicle = usedVehicle(vehicleId, "isVehicleUsed(vehicle)"))
        vehicle->mMapInfo->vehicle.setLocalLevelCost(costs);
}

// Afterwards vehicle and map ids start again from 0, and the pool has no engines until
// setNAStarResources is called. Engines that are still lent out are destroyed too, so handles
// taken earlier must not be used any more.
bool AIPathfinding::reset() {
    clearMaps();
    mWorldSmoothing.clear();
    mPotentialObstacleMaxSpeed = 1.0f;
    mPotentialObstacleMaxAge = 10.0f;
    emptyPool();
    return true;
}

// ---- The A* pool ---------------------------------------------------------------------------------

bool AIPathfinding::setNAStarResources(unsigned int count) {
    // Refused before anything is touched, so the pool keeps its present size.
    if (count > kMaxAStarResources) {
        zarn::streamWarning() << "setNAStarResources: " << count << " A* resources refused, at most "
                              << kMaxAStarResources;
        return false;
    }
    // Shrinking destroys the idle engines past the new count at once, while a lent one lives on
    // until releaseAStar. With four engines and handle 3 lent, a count of 2 drops engine 2 now and
    // engine 3 when it comes back. The slots themselves stay in m_resources, so a handle keeps its
    // meaning.
    for (unsigned h = count; h < m_nResources; ++h) {
        if (h < m_resources.size() && !m_resources[h].second) m_resources[h].first.reset();
        m_freeResources.remove(int(h));
    }
    for (unsigned h = m_nResources; h < count; ++h) {
        // Past the old count the idle engines are already gone, so an engine found here is one
        // that was still lent when the pool shrank. It belongs to the pool again and goes back to
        // the free list when its borrower releases it.
        if (h < m_resources.size() && m_resources[h].first != nullptr) continue;  // lent out: kept
        AStar* engine = new (std::nothrow) AStar();
        if (engine == nullptr) zarn::streamError() << "AI::Allocation failed";
        if (h < m_resources.size())
            m_resources[h] = {std::unique_ptr<AStar>(engine), false};
        else
            m_resources.emplace_back(std::unique_ptr<AStar>(engine), false);
        // Without memory the slot is still added, holding null, so that handles and positions in
        // m_resources agree. It is left off the free list, so requireAStar does not hand it out.
        if (engine != nullptr) m_freeResources.push_back(int(h));
    }
    m_nResources = count;
    return true;
}

bool AIPathfinding::requireAStar(int& handle) {
    while (!m_freeResources.empty() && unsigned(m_freeResources.front()) >= m_nResources) m_freeResources.pop_front();
    // With nothing free the answer is false and the caller's handle keeps its value. Nothing waits
    // here for an engine to come back.
    if (m_freeResources.empty()) return false;
    // Handles are taken from the front and returned at the back, so the engine that has been idle
    // longest is lent next.
    const int taken = m_freeResources.front();
    m_freeResources.pop_front();
    if (m_resources[size_t(taken)].second)
        pathfindingReport(__LINE__, "!m_resources[handle].second", "Resource already required");
    m_resources[size_t(taken)].second = true;
    handle = taken;
    return true;
}

// Takes the handle by reference and sets it to -1 once the engine is back, so a second release
// through the same variable is reported as an invalid handle. After a refused release the handle
// keeps its value.
void AIPathfinding::releaseAStar(int& handle) {
    if (handle < 0 || size_t(handle) >= m_resources.size()) {
        pathfindingReport(__LINE__, "handle >= 0 && handle < m_resources.size()",
                          "Invalid resource handle" + std::to_string(handle));
        return;
    }
    auto& val = m_resources[size_t(handle)];
    if (val.first == nullptr) {
        pathfindingReport(__LINE__, "val.first", "Invalid handle to non-resource");
        return;
    }
    if (!val.second) {
        // Given back twice it would stand twice in the free list and be lent to two callers.
        pathfindingReport(__LINE__, "val.second", "Releasing non-required resource");
        return;
    }
    // An engine inside the present count is restored before its handle becomes available to the
    // next borrower. One past the count was kept only for its borrower after the pool shrank, and
    // is destroyed here.
    if (unsigned(handle) < m_nResources) {
        val.first->restore();
        m_freeResources.push_back(handle);
    } else {
        val.first.reset();
    }
    val.second = false;
    handle = -1;
}

// Only a handle that is lent out at the moment gives an engine; an idle one is reported and
// answered with null. The pool keeps ownership, and the pointer is good until the handle is
// released or the pool emptied.
AStar* AIPathfinding::getAStarResource(int handle) const {
    if (handle < 0 || size_t(handle) >= m_resources.size()) {
        pathfindingReport(__LINE__, "handle >= 0 && handle < m_resources.size()",
                          "Invalid resource handle" + std::to_string(handle));
        return nullptr;
    }
    const auto& val = m_resources[size_t(handle)];
    if (!val.second || val.first == nullptr) {
        pathfindingReport(__LINE__, "val.second", "Invalid handle" + std::to_string(handle));
        return nullptr;
    }
    return val.first.get();
}

void AIPathfinding::emptyPool() {
    m_resources.clear();
    m_freeResources.clear();
    m_nResources = 0;
}

// ---- Positions -----------------------------------------------------------------------------------

const CellMap* AIPathfinding::levelMapOf(const VehicleMapInfo& type, unsigned level, const char* expression) const {
    // Levels below the vehicle's lowest have no map in the search type, so the range is checked
    // before the lookup.
    if (level < type.getMinSearchLevel() || level > type.getMaxSearchLevel()) {
        pathfindingReport(__LINE__, expression, "level " + std::to_string(level));
        return nullptr;
    }
    return type.levelMap(level);
}

// A pixel of 0 means free and any other value blocked. The position is tested against the grid
// first, so the map is not read outside it.
bool AIPathfinding::validAtLowest(const VehicleMapInfo& type, const MapPos& pos) const {
    if (!pos.isValid()) return false;
    const CellMap* map = type.levelMap(type.getMinSearchLevel());
    return map != nullptr && map->getPixel(pos.getX(), pos.getZ()) == 0;
}

// As an unsigned number a negative id is larger than any list, so a single comparison covers both
// ends of the range.
bool AIPathfinding::isValidAtLowest(int vehicleId, int x, int z) const {
    // The bots ask this all the time: a used vehicle's answer reads its lowest level directly.
    if (unsigned(vehicleId) < mLowestMapOfVehicle.size())
        if (const CellMap* map = mLowestMapOfVehicle[size_t(vehicleId)])
            return MapPos(x, 0, z).isValid() && map->getPixel(x, z) == 0;
    // Reached when the id is unknown, the vehicle has no map or the world has none.
    // isValidPosition then reports the id or, without maps, answers from the grid alone.
    return isValidPosition(vehicleId, x, z, getQuietMinLevel(vehicleId));
}

// x and z are grid coordinates whatever the level; the caller does not scale them down for a
// higher one.
bool AIPathfinding::isValidPosition(int vehicleId, int x, int z, unsigned level) const {
    const MapPos pos(x, 0, z);
    if (withoutMaps()) return pos.isValid();
    const VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr) return false;
    const CellMap* map = levelMapOf(*type, level, "level >= getMinSearchLevel() && level <= getMaxSearchLevel()");
    return map != nullptr && pos.isValid() && map->getPixel(x, z) == 0;
}

// Without maps everything is at level 0, while -1 means that the vehicle cannot be asked.
int AIPathfinding::getLevelAt(int vehicleId, MapPos& pos) const {
    if (withoutMaps()) return 0;
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr) return -1;
    return AStarLocalSearch::getLevel(&type->vehicle, pos);
}

int AIPathfinding::getLevel(int vehicleId, const zarn::Pos3& position) const {
    if (withoutMaps()) return 0;
    MapPos pos = toMapPos(position);
    return getLevelAt(vehicleId, pos);
}

bool AIPathfinding::areInSameBox(int vehicleId, const MapPos& a, const MapPos& b) const {
    if (withoutMaps()) return a.isValid() && b.isValid();
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr || !validAtLowest(*type, a) || !validAtLowest(*type, b)) return false;
    // There is one local search object per search map, used by these box questions as well as by
    // localSearch. Setting up a box changes that object, so its result has to be read before
    // anything else uses it.
    AStarLocalSearch& kind = type->mapInfo->localSearch;
    // The box is made from a alone, then b is tested against it with the borders included. Two
    // free cells in different boxes therefore answer false even if they touch.
    kind.initSearchBox(&type->vehicle, a, a);
    MapPos min, max;
    kind.getSearchBox(min, max);
    return b.getX() >= min.getX() && b.getX() <= max.getX() && b.getZ() >= min.getZ() && b.getZ() <= max.getZ();
}

bool AIPathfinding::getBox(int vehicleId, const zarn::Pos2& a, const zarn::Pos2& b, zarn::Pos2& min, zarn::Pos2& max,
                           zarn::Pos2& centre) const {
    if (withoutMaps()) return IAIPathfinding::getBox(vehicleId, a, b, min, max, centre);
    // Gives the three results a value before anything can fail: on a false answer they all equal
    // a.
    min = max = centre = a;
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    const MapPos start = gridOf(a), goal = gridOf(b);
    if (type == nullptr || !validAtLowest(*type, start) || !validAtLowest(*type, goal)) return false;
    AStarLocalSearch& kind = type->mapInfo->localSearch;
    kind.initSearchBox(&type->vehicle, start, goal);
    MapPos low, high;
    kind.getSearchBox(low, high);
    min = zarn::Pos2(float(low.getX()), float(low.getZ()));
    max = zarn::Pos2(float(high.getX()), float(high.getZ()));
    // The centre may fall between two cells: corners at 64 and 127 give 95.5.
    centre = zarn::Pos2(min.x + (max.x - min.x) / 2.0f, min.y + (max.y - min.y) / 2.0f);
    return true;
}

bool AIPathfinding::getFreeBox(int vehicleId, const zarn::Pos2& p, zarn::Pos2& min, zarn::Pos2& max,
                               zarn::Pos2& centre) const {
    if (withoutMaps()) return IAIPathfinding::getFreeBox(vehicleId, p, min, max, centre);
    // Using p for both ends gives the box around that one position.
    return getBox(vehicleId, p, p, min, max, centre);
}

// The larger corner comes first in this parameter list, while the search object's getSearchBox
// takes the smaller one first; the last call here swaps them. Without maps, for an unused vehicle
// or off the grid, both corners keep the caller's values.
void AIPathfinding::getSearchBox(int vehicleId, const MapPos& pos, MapPos& maxCorner, MapPos& minCorner) const {
    if (withoutMaps()) return;
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr || !pos.isValid()) return;
    if (!validAtLowest(*type, pos)) {
        // A blocked position has no free box around it, so the answer is a box of just that cell.
        maxCorner = minCorner = pos;
        return;
    }
    AStarLocalSearch& kind = type->mapInfo->localSearch;
    kind.initSearchBox(&type->vehicle, pos, pos);
    kind.getSearchBox(minCorner, maxCorner);
}

// Shared by trace and traceValidPoint. With goOnWhile true it walks as long as the cells are free
// and recorded ends as the last free one; with false it walks over blocked cells until it meets a
// free one. Here from and to are already in grid cells, not world units, and level picks the map
// that is read.
bool AIPathfinding::walk(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, unsigned level, bool goOnWhile,
                         zarn::Pos2& recorded) const {
    const VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicle)");
    if (type == nullptr) return false;
    const CellMap* map =
        levelMapOf(*type, level, "level >= getVehicleMinLevel(vehicle) && level <= getVehicleMaxLevel(vehicle)");
    if (map == nullptr || !walkable(from, to)) return false;
    // The grid test comes first because the walk may leave the grid; a cell outside it counts as
    // blocked.
    auto passable = [map](int x, int z) { return MapPos(x, 0, z).isValid() && map->getPixel(x, z) == 0; };
    if (passable(int(from.x), int(from.y)) != goOnWhile) {
        // A trace from a blocked cell stops at once; a look for a free cell from a free one ends there.
        recorded = from;
        return !goOnWhile;
    }
    bool found = false;
    // Remembers the most recent free cell and tells the walk whether the cell was free, so both
    // kinds of walk can share it.
    auto record = [&](int x, int z, bool free) {
        if (free) {
            recorded = zarn::Pos2(float(x), float(z));
            found = true;
        }
        return free;
    };
    // Every cell of the walk lies in the box of its two end cells: with both on the grid none is
    // tested against it again.
    const bool inside = MapPos(int(to.x), 0, int(to.y)).isValid() && MapPos(int(from.x), 0, int(from.y)).isValid();
    auto onGrid = [&](int x, int z) { return record(x, z, map->getPixel(x, z) == 0); };
    auto anywhere = [&](int x, int z) { return record(x, z, passable(x, z)); };
    const bool last =
        inside ? walkLine<decltype(onGrid), int>(from, to, goOnWhile, onGrid) : walkLine(from, to, goOnWhile, anywhere);
    // No cell was recorded, but the start was found free above, so it is the last good one. It is
    // cut down to its cell to match the recorded ones: a start of (10.7, 4.2) gives (10, 4).
    if (goOnWhile && !found) recorded = zarn::Pos2(float(int(from.x)), float(int(from.y)));
    return last;
}

bool AIPathfinding::trace(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, unsigned level,
                          zarn::Pos2* lastValid) const {
    if (withoutMaps()) return IAIPathfinding::trace(vehicleId, from, to, level, lastValid);
    // Starts as the origin, so lastValid gets a defined value even if the vehicle or the level is
    // refused.
    zarn::Pos2 recorded = from;
    const bool reached = walk(vehicleId, from, to, level, true, recorded);
    if (lastValid != nullptr) *lastValid = recorded;
    return reached;
}

bool AIPathfinding::traceValidPoint(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to,
                                    zarn::Pos2& found) const {
    if (withoutMaps()) return IAIPathfinding::traceValidPoint(vehicleId, from, to, found);
    return traceValidPoint(vehicleId, from, to, found, getQuietMinLevel(vehicleId));
}

// found is written only when a free cell was met, so the caller's value survives a false answer.
bool AIPathfinding::traceValidPoint(int vehicleId, const zarn::Pos2& from, const zarn::Pos2& to, zarn::Pos2& found,
                                    unsigned level) const {
    zarn::Pos2 recorded = from;
    if (!walk(vehicleId, from, to, level, false, recorded)) return false;
    const MapPos cell(int(recorded.x), 0, int(recorded.y));
    // The index needs no check of its own: walk succeeds only after usedType has accepted the
    // vehicle.
    const VehicleMapInfo* type = mVehicles[size_t(vehicleId)]->mMapInfo;
    // The walk read the map of the given level, while this looks at the lowest one. A cell free on
    // the first but blocked on the second is reported, and the point is still returned.
    if (cell.isValid() && !validAtLowest(*type, cell))
        pathfindingReport(__LINE__, "mapTracing.isValid() ? isValidPosition(vehicle,valid) : true");
    found = recorded;
    return true;
}

// ---- Strategic areas -----------------------------------------------------------------------------

StrategicMap* AIPathfinding::strategicMapOf(int vehicleId) const {
    // Of the methods built on this, those that can answer without maps test withoutMaps() before
    // they call it.
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    return type != nullptr ? &type->strategicMap : nullptr;
}

// An encoded position keeps x and z and carries the number of its strategic area in y: (100, 0,
// 40) lying in area 2 becomes (100, 2, 40). If the position belongs to no area, encoded is left as
// it was.
bool AIPathfinding::getEncodedMapPos(int vehicleId, const MapPos& position, MapPos& encoded) const {
    if (withoutMaps()) {
        if (!position.isValid()) return false;
        encoded = MapPos(position.getX(), 0, position.getZ());
        return true;
    }
    StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr) return false;
    const int area = map->getStrategicCellInfoNo(position);
    if (area == -1) return false;
    encoded = MapPos(position.getX(), area, position.getZ());
    return true;
}

// Not a plain reverse of getEncodedMapPos: x and z of the result are the position stored for the
// area, not those that were encoded. A position that names no used area is reported and leaves the
// output unchanged.
void AIPathfinding::getStrategicPositionFromEncMapPos(int vehicleId, const MapPos& encoded, MapPos& position) const {
    if (withoutMaps()) {
        position = MapPos(encoded.getX(), 0, encoded.getZ());
        return;
    }
    const StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr) return;
    const int area = encoded.getY();
    // The order matters: the area number is brought within range before isUsed takes it as an
    // index.
    if (!encoded.isValid() || area < 0 || area >= StrategicMap::kMaxAreas || !map->isUsed(encoded, area)) {
        pathfindingReport(__LINE__, "infoNo >= 0 && infoNo < 4 && constCellInMap(pos).isUsed(infoNo)",
                          spacedPosition(encoded));
        return;
    }
    position = MapPos(map->getPositionX(encoded, area), area, map->getPositionZ(encoded, area));
}

// Both positions must be encoded, with the area in y. They match if they lie in the same strategic
// cell and name the same area, and that area is in use. The range check on a is enough, since b
// must have the same number.
bool AIPathfinding::isInSameStrategicArea(int vehicleId, const MapPos& a, const MapPos& b) const {
    if (withoutMaps()) return a.isValid() && b.isValid();
    const StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr) return false;
    if (a.getY() < 0 || a.getY() >= StrategicMap::kMaxAreas) {
        pathfindingReport(__LINE__, "infoNo >= 0 && infoNo < 4", spacedPosition(a));
        return false;
    }
    if (!a.isValid() || !b.isValid()) return false;
    const int log = StrategicMap::kCellLog;
    // Shifting by kCellLog turns a coordinate into the number of its cell. With a shift of 6, x
    // values of 70 and 120 both give 1, while 130 gives 2.
    return (a.getX() >> log) == (b.getX() >> log) && (a.getZ() >> log) == (b.getZ() >> log) &&
           map->isUsed(a, a.getY()) && a.getY() == b.getY();
}

// The count covers the slots the cell has and cannot exceed kMaxAreas; overflow tells whether the
// cell had more areas than that. When the answer is 0 for want of a map or a valid position,
// overflow is not written.
unsigned AIPathfinding::areaInStrategicRegionCount(int vehicleId, const MapPos& pos, bool* overflow) const {
    const StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr || !pos.isValid()) return 0;
    const StrategicMap::StrategicCell& cell = map->constCellInMap(pos);
    if (overflow != nullptr) *overflow = cell.hasMoreThanFourAreas();
    return unsigned(usedAreaCount(cell));
}

// Looks for the first used slot at or after index, as slots may be empty in between: with 0 and 2
// used, index 1 gives 2. If the cell cannot be read or no used slot follows, index itself comes
// back.
unsigned AIPathfinding::getAreaId(int vehicleId, unsigned index, const MapPos& pos) const {
    const StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr || !pos.isValid()) return index;
    const StrategicMap::StrategicCell& cell = map->constCellInMap(pos);
    if (index >= unsigned(usedAreaCount(cell))) pathfindingReport(__LINE__, "index < getAreaCount()");
    for (unsigned i = index; i < index + 4u && i >= index; ++i)
        if (i < unsigned(StrategicMap::kMaxAreas) && cell.isUsed(int(i))) return i;
    pathfindingReport(__LINE__, "false");
    return index;
}

// A refused request gives back pos itself. On success y holds the area number, so the result is
// again an encoded position.
MapPos AIPathfinding::getStrategicPosition(int vehicleId, const MapPos& pos, unsigned area) const {
    const StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr || !pos.isValid()) return pos;
    if (area >= unsigned(StrategicMap::kMaxAreas) || !map->isUsed(pos, int(area))) {
        pathfindingReport(__LINE__, "infoNo >= 0 && infoNo < 4 && constCellInMap(pos).isUsed(infoNo)",
                          spacedPosition(pos) + " " + std::to_string(area));
        return pos;
    }
    return MapPos(map->getPositionX(pos, int(area)), int(area), map->getPositionZ(pos, int(area)));
}

// Finds the area under pos itself instead of being told it. Lying in no area is an ordinary false,
// while an area number out of range or not in use contradicts the map and is reported. out is
// written only on success.
bool AIPathfinding::getStrategicPosition(int vehicleId, const MapPos& pos, MapPos& out) const {
    StrategicMap* map = strategicMapOf(vehicleId);
    if (map == nullptr || !pos.isValid()) return false;
    const int area = map->getStrategicCellInfoNo(pos);
    if (area < 0) return false;
    if (area >= StrategicMap::kMaxAreas) {
        pathfindingReport(__LINE__, "infoNo >= 0 && infoNo < 4");
        return false;
    }
    if (!map->isUsed(pos, area)) {
        pathfindingReport(__LINE__, "sMap.isUsed(pos,cellInfo)", "AIPathfinding::getStrategicPosition");
        return false;
    }
    out = MapPos(map->getPositionX(pos, area), area, map->getPositionZ(pos, area));
    return true;
}

// A position off the grid is reported and answered false, whatever vehicles there are: no map is
// read for it.
bool AIPathfinding::checkStrategicPositionForAll(const MapPos& pos) const {
    if (!pos.isValid()) {
        pathfindingReport(__LINE__, "pos.isValid()", spacedPosition(pos));
        return false;
    }
    // Vehicles without a map are passed over, so if no vehicle has one, a position on the grid is
    // accepted. A single map where the position lies in no area is enough for false.
    for (const auto& vehicle : mVehicles)
        if (vehicle->mMapInfo != nullptr && vehicle->mMapInfo->strategicMap.getStrategicCellInfoNo(pos) == -1)
            return false;
    return true;
}

bool AIPathfinding::getStrategicPositionsWithInRadius(int vehicleId, const MapPos& pos, float radius,
                                                      std::vector<MapPos>& out) const {
    if (withoutMaps()) return false;
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr) return false;
    // A blocked centre is reported but still searched from; only a centre off the grid ends the
    // call.
    if (!validAtLowest(*type, pos)) pathfindingReport(__LINE__, "isValidPosition(vehicleId, pos)", spacedPosition(pos));
    if (!pos.isValid()) return false;
    // A radius of zero, a negative one or a NaN covers nothing, which counts as success. out is
    // not cleared here, so the caller must pass an empty list if it wants only new positions.
    if (!(radius > 0.0f)) return true;
    type->strategicMap.getStrategicPositionWithInRadius(pos, out, radius);
    return true;
}

// Gives the stored position of the nearest used area in the cell, with the area in y, or -1 in all
// three coordinates if no area is used. On equal distances the lower area number wins.
MapPos AIPathfinding::nearestArea(const StrategicMap& map, const MapPos& cell, const MapPos& p) {
    MapPos best(-1, -1, -1);
    int64_t bestDistance = INT64_MAX;
    const StrategicMap::StrategicCell& record = map.constCellInMap(cell);
    for (int area = 0; area < StrategicMap::kMaxAreas; ++area) {
        if (!record.isUsed(area)) continue;
        const int x = map.getPositionX(cell, area), z = map.getPositionZ(cell, area);
        // The distance is the sum of the steps along x and z, not the straight line. From (10, 10)
        // an area at (14, 10) is 4 away and one at (12, 13) is 5, so the first is taken. The
        // 64-bit sums keep far-off coordinates from overflowing.
        const int64_t distance = std::abs(int64_t(x) - p.getX()) + std::abs(int64_t(z) - p.getZ());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = MapPos(x, area, z);
        }
    }
    return best;
}

// Tries the cheapest answer first: the position itself if it is free, then an area in its own
// strategic cell, then cells in growing squares around it. False means that the vehicle is not
// used or that no cell on the grid has an area.
bool AIPathfinding::getNearStrategicPosition(int vehicleId, const MapPos& position, MapPos& nearest) const {
    if (withoutMaps()) {
        const int64_t x = std::clamp<int64_t>(position.getX(), 0, MapPos::mMaskX);
        const int64_t z = std::clamp<int64_t>(position.getZ(), 0, MapPos::mMaskZ);
        nearest = MapPos(int32_t(x), 0, int32_t(z));
        return true;
    }
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    if (type == nullptr) return false;
    if (validAtLowest(*type, position)) {
        nearest = position;
        return true;
    }
    StrategicMap& map = type->strategicMap;
    const int sizeX = int(MapPos::mMaskX) + 1, sizeZ = int(MapPos::mMaskZ) + 1;
    // A position beyond the border is moved to the nearest grid cell, so the map can be read and
    // the search starts at the edge.
    const MapPos p(std::clamp(position.getX(), 0, sizeX - 1), position.getY(),
                   std::clamp(position.getZ(), 0, sizeZ - 1));
    if (usedAreaCount(map.constCellInMap(p)) > 0) {
        // The area the position lies in is preferred. If there is none, as on a blocked spot, the
        // nearest area of the same cell is taken.
        const int area = map.getStrategicCellInfoNo(p);
        if (area >= 0 && area < StrategicMap::kMaxAreas && map.isUsed(p, area))
            nearest = MapPos(map.getPositionX(p, area), area, map.getPositionZ(p, area));
        else
            nearest = nearestArea(map, p, p);
        return true;
    }
    const int cell = StrategicMap::kCellSize;
    // Rounds down to the corner of the strategic cell, which works because the cell size is a
    // power of two: with cells of 64, 200 becomes 192. The square starts as this one cell, already
    // known to have no areas.
    int lowX = p.getX() & ~(cell - 1), lowZ = p.getZ() & ~(cell - 1), highX = lowX, highZ = lowZ;
    unsigned ended = 0;
    std::vector<MapPos> candidates;
    auto examine = [&](int x, int z) {
        if (usedAreaCount(map.constCellInMap(MapPos(x, 0, z))) > 0) candidates.emplace_back(x, 0, z);
    };
    // Each round moves the four sides out by one cell, and a side already at the edge of the grid
    // stays put. The search ends with the first square whose border holds a cell with areas.
    while (candidates.empty()) {
        if (lowX - cell >= 0)
            lowX -= cell;
        else
            ended |= 1u;
        if (lowZ - cell >= 0)
            lowZ -= cell;
        else
            ended |= 2u;
        if (highX + cell < sizeX)
            highX += cell;
        else
            ended |= 4u;
        if (highZ + cell < sizeZ)
            highZ += cell;
        else
            ended |= 8u;
        // All four bits set means that no side could move in this round, so every cell has been
        // looked at and none has an area.
        if (ended == 15u) return false;
        for (int z = lowZ; z <= highZ; z += cell) {
            examine(lowX, z);
            examine(highX, z);
        }
        // Starts and ends one cell in, because the loop above has already covered the corners.
        for (int x = lowX + cell; x <= highX - cell; x += cell) {
            examine(x, lowZ);
            examine(x, highZ);
        }
    }
    const size_t count = candidates.size();
    // One of the cells found is drawn at random, so repeated calls from one place can give
    // different results. Of 5 candidates, a draw of 0.7 gives 3.5 and picks number 3. The cap at
    // count - 1 keeps a draw of exactly 1 inside the list.
    const size_t drawn = std::min(size_t(double(zarn::Rand.getUniform()) * double(count)), count - 1);
    const MapPos chosen = nearestArea(map, candidates[drawn], p);
    if (chosen.getY() < 0) pathfindingReport(__LINE__, "count != 0");
    nearest = chosen;
    return true;
}

// ---- Searches ------------------------------------------------------------------------------------

bool AIPathfinding::straightRoute(int handle, const MapPos& from, const MapPos& to, IPathBuffer& route,
                                  bool& notFinished) const {
    // Without maps the route is just its two ends, and it is complete at once, so the flag is
    // always false. A lent handle is still required, so callers follow the same borrow and release
    // steps in either case.
    notFinished = false;
    if (getAStarResource(handle) == nullptr) return false;
    if (!from.isValid() || !to.isValid()) return false;
    route.push_back(from);
    route.push_back(to);
    return true;
}

// Both lookups run before the verdict, so a bad vehicle id and a bad handle are each reported in
// the same call. type and engine may be null when the answer is false.
bool AIPathfinding::resumableEnds(int handle, int vehicleId, const MapPos& start, const MapPos& goal,
                                  VehicleMapInfo*& type, AStar*& engine) const {
    type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    engine = getAStarResource(handle);
    return type != nullptr && engine != nullptr && validAtLowest(*type, start) && validAtLowest(*type, goal);
}

// There are three outcomes. False means the search failed; true with timedOut set means the budget
// ran out, out is untouched and the caller should call again with resume; true without it means
// the route has been written to out.
bool AIPathfinding::runResumable(AStar& engine, AStarType& kind, bool resume, bool& timedOut, const double& budget,
                                 IPathBuffer& out) {
    if (!engine.performSearch(&kind, resume, timedOut, budget)) return false;
    if (!timedOut) engine.makePath(out);
    return true;
}

bool AIPathfinding::localSearch(int handle, int vehicleId, MapPos& start, const MapPos& goal, float radius,
                                const double& budget, IPathBuffer& out, bool& timedOut, bool resume,
                                const AvoidCircles* restrictions) {
    // Cleared first, so a search refused below is not mistaken for one that is merely paused.
    timedOut = false;
    if (withoutMaps()) return straightRoute(handle, start, goal, out, timedOut);
    VehicleMapInfo* type = nullptr;
    AStar* engine = nullptr;
    if (!resumableEnds(handle, vehicleId, start, goal, type, engine)) return false;
    AStarLocalSearch& kind = type->mapInfo->localSearch;
    // A resumed search goes on with what the first call set up in the map's search object and in
    // the engine. The caller must come back with the same handle and vehicle, and the radius and
    // circles passed on resuming are not read.
    if (!resume) {
        if (restrictions == nullptr || restrictions->empty()) {
            kind.initNormal(&type->vehicle, start, goal, radius, -1.0f);
        } else {
            const AStarLocalSearch::Zones zones(restrictions->begin(), restrictions->end());
            if (!kind.initRestrictedNormal(&type->vehicle, start, goal, zones, radius, 1.0f)) return false;
        }
    }
    return runResumable(*engine, kind, resume, timedOut, budget, out);
}

bool AIPathfinding::strategicSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                                    const double& budget, IPathBuffer& out, bool& timedOut, bool resume) {
    timedOut = false;
    if (withoutMaps()) return straightRoute(handle, start, goal, out, timedOut);
    VehicleMapInfo* type = nullptr;
    AStar* engine = nullptr;
    if (!resumableEnds(handle, vehicleId, start, goal, type, engine)) return false;
    AStarStrategicSearch& kind = type->mapInfo->strategicSearch;
    // Unlike localSearch, this sets up the search object on resumed calls too, so the caller must
    // pass the same start, goal and radius each time. Only the engine is told that it is resuming.
    kind.init(&type->vehicle, start, goal, radius, MapPos(0, 0, 0), MapPos(0, 0, 0));
    return runResumable(*engine, kind, resume, timedOut, budget, out);
}

bool AIPathfinding::retiredLocalSearch(int handle, int vehicleId, const zarn::Vec3& start, const zarn::Vec3& goal,
                                       float radius, int maxLength, MapPos* path, unsigned short& length) {
    pathfindingReport(__LINE__, "false", "Dont use this function");
    zarn::streamDebug() << "LocalSearch begin1";
    // toMapPos turns the ends into grid positions, which selects the overload below. That one
    // makes a report of its own, so a single call here leaves two.
    const bool found =
        retiredLocalSearch(handle, vehicleId, toMapPos(start), toMapPos(goal), radius, maxLength, path, length);
    zarn::streamDebug() << "LocalSearch end1: res " << (found ? 1 : 0);
    return found;
}

// Runs a search to its end in one call, with no budget and no pause. The ends need only lie on the
// grid; unlike in resumableEnds, they are not tested for being free. The engine returned holds the
// result, and the caller must fetch the path from it before the engine is used again.
AStar* AIPathfinding::wholeSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                                  bool strategic) {
    VehicleMapInfo* type = usedType(vehicleId, "isVehicleUsed(vehicleId)");
    AStar* engine = getAStarResource(handle);
    if (type == nullptr || engine == nullptr || !start.isValid() || !goal.isValid()) return nullptr;
    if (!strategic) {
        AStarLocalSearch& kind = type->mapInfo->localSearch;
        kind.initNormal(&type->vehicle, start, goal, radius, -1.0f);
        return engine->search(&kind) ? engine : nullptr;
    }
    // A strategic search takes the area number from y, so both ends must be encoded positions.
    auto isArea = [](int y) { return y >= 0 && y < StrategicMap::kMaxAreas; };
    if (!isArea(start.getY()) || !isArea(goal.getY())) return nullptr;
    AStarStrategicSearch& kind = type->mapInfo->strategicSearch;
    kind.init(&type->vehicle, start, goal, radius, MapPos(0, 0, 0), MapPos(0, 0, 0));
    return engine->search(&kind) ? engine : nullptr;
}

bool AIPathfinding::retiredIntoArray(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                                     bool strategic, int maxLength, MapPos* path, unsigned short& length) {
    pathfindingReport(__LINE__, "false", "Dont use this function");
    const char* const name = strategic ? "StrategicSearch" : "LocalSearch";
    zarn::streamDebug() << name << " begin2";
    if (!strategic && (vehicleId < 0 || size_t(vehicleId) >= mVehicles.size()))
        pathfindingReport(__LINE__, "vehicleId >= 0 && vehicleId < mVehicles.size()");
    // Set before the search, so a failed call leaves a length of 0.
    length = 0;
    AStar* engine = wholeSearch(handle, vehicleId, start, goal, radius, strategic);
    if (engine == nullptr) {
        zarn::streamDebug() << name << " end2: failed";
        return false;
    }
    zarn::streamDebug() << name << (strategic ? " end2: success" : " end2: succeded");
    // Without an array the capacity passed is 0, and a negative maxLength is raised to 0 as well.
    length = (unsigned short)engine->makePath(path, path != nullptr ? std::max(0, maxLength) : 0, nullptr);
    return true;
}

bool AIPathfinding::retiredLocalSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                                       int maxLength, MapPos* path, unsigned short& length) {
    return retiredIntoArray(handle, vehicleId, start, goal, radius, false, maxLength, path, length);
}

bool AIPathfinding::retiredLocalSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal, float radius,
                                       int maxLength, zarn::WrappedArray<MapPos>& ring, unsigned short& length,
                                       bool& done) {
    pathfindingReport(__LINE__, "false", "Dont use this function");
    if (vehicleId < 0 || size_t(vehicleId) >= mVehicles.size())
        pathfindingReport(__LINE__, "vehicleId >= 0 && vehicleId < mVehicles.size()");
    length = 0;
    // The search is run whole, so there is never a remainder to ask for, and done is true even
    // when no route was found.
    done = true;
    AStar* engine = wholeSearch(handle, vehicleId, start, goal, radius, false);
    if (engine == nullptr) return false;
    length = (unsigned short)engine->makePath(ring, std::max(0, maxLength), nullptr);
    return true;
}

bool AIPathfinding::retiredStrategicSearch(int handle, int vehicleId, const zarn::Vec3& start, const zarn::Vec3& goal,
                                           int maxLength, MapPos* path, unsigned short& length, float radius) {
    pathfindingReport(__LINE__, "false", "Dont use this function");
    zarn::streamDebug() << "StrategicSearch begin1";
    // Needed here as well as in the overload, which is not reached if an end has no area.
    length = 0;
    MapPos from = toMapPos(start), to = toMapPos(goal);
    StrategicMap* map = strategicMapOf(vehicleId);
    bool found = false;
    if (map != nullptr && from.isValid() && to.isValid()) {
        // The area each end lies in is written to y, where wholeSearch expects it. An end in no
        // area gets -1, and the search is then not started.
        from.setY(map->getStrategicCellInfoNo(from));
        to.setY(map->getStrategicCellInfoNo(to));
        found = from.getY() >= 0 && to.getY() >= 0 &&
                retiredStrategicSearch(handle, vehicleId, from, to, maxLength, path, length, radius);
    }
    zarn::streamDebug() << "StrategicSearch end1: " << (found ? 1 : 0);
    return found;
}

bool AIPathfinding::retiredStrategicSearch(int handle, int vehicleId, const MapPos& start, const MapPos& goal,
                                           int maxLength, MapPos* path, unsigned short& length, float radius) {
    return retiredIntoArray(handle, vehicleId, start, goal, radius, true, maxLength, path, length);
}

// Runs no search itself: it only writes out what the engine behind the handle still holds, so it
// must be called before the handle is released. count is 0 if the handle is refused or there is no
// array to fill.
void AIPathfinding::localFillSearch(int handle, int maxLength, MapPos* out, unsigned& count) {
    count = 0;
    AStar* engine = getAStarResource(handle);
    if (engine == nullptr || out == nullptr) return;
    count = unsigned(engine->makeFillPath(out, std::max(0, maxLength), nullptr));
}

}  // namespace vosk::qv::ai

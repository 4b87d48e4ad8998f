#pragma once
// A strategic area: a named axis-aligned rectangle of the ground plane, given by its top-left
// corner (least x and y) and its centre (the object's position of each side). Per side it measures
// how hot it is, how much friendly and hostile force stands in it, who holds it (by its units or by
// the control point inside it) and how much strength the side wants there; it rates itself for
// defence and attack, and keeps, per side and vehicle group, the shortest chains of neighbouring
// areas that lead to it. It also keeps the landing zones attached to it and finds the empty
// vehicles around its centre.
#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/IAIInformationGridPredicate.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/EnemyStatistics.h"
#include "AIStrategic/Strategy.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIStrategicEntity/AIStrategicObject.h"
#include "AIStrategicEntity/IStrategicAreaOrders.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class ISAI;
class SAIMap;

// One entry of an area's merged distance table: the vehicle groups (bit g for group g) for which
// `area` lies `distance` away.
struct AreaDistanceInfo {
    int groupMask = 0;
    AIStrategicObject* area = nullptr;
    float distance = 0.0f;
};

// One entry of the route search's work list: `object` reached from `from` at `cost`.
struct ObjectSearchInfo {
    AIStrategicObject* object = nullptr;
    AIStrategicObject* from = nullptr;
    float cost = 0.0f;
};

// Takes mobile units, neither boats nor soldiers, of which the unit itself or one of its parts
// (as the side knows them) is not occupied: the vehicles a bot could still board.
class FreeUnitPred final : public IAIInformationGridPredicate {
public:
    explicit FreeUnitPred(int side) : m_side(side) {}
    bool includeInformation(Information* information) const override {
        if (!UnitPredicate::isUnit(information) || !information->isMobile()) return false;
        if (information->isOfType(ITNaval) || information->isOfType(ITSoldier)) return false;
        bool free = isFree(*information);
        if (!free)
            forEachSecondaryRecord(*information, m_side,
                                   [&](const Information& part) { return !(free = isFree(part)); });
        return free;
    }

    int m_side;

private:
    // A record without the unit plug-in is no seat: it is neither free nor taken.
    static bool isFree(const Information& record) {
        const auto* unit = static_cast<const IPIUnit*>(record.getPlugIn(IPTUnit));
        return unit != nullptr && !unit->isOccupied();
    }
};

class AIStrategicArea : public AIStrategicObject {
public:
    using DistanceList = std::list<std::pair<float, AIStrategicObject*>>;
    using RouteMap = std::map<AIStrategicObject*, std::list<AIStrategicObject*>, std::less<>>;
    using DistanceMap = std::map<AIStrategicObject*, float, std::less<>>;

    // Both sides centred on `centre`, the radius of both the distance from the corner to the
    // centre, one order position (the centre) per search map of the path finder (none without
    // one), the per-group tables sized by the settings' count of vehicle groups (1 when there are
    // none) and every route mark set. A table that cannot be allocated is reported and the
    // failure passes to the caller, which makes no area.
    AIStrategicArea(const std::string& name, const zarn::Pos2& topLeftCorner, const zarn::Pos2& centre,
                    float basicTemperature)
        : AIStrategicObject(basicTemperature), m_topLeftCorner(topLeftCorner), m_name(name) {
        m_position.fill(centre);
        const float dx = centre.x - topLeftCorner.x, dy = centre.y - topLeftCorner.y;
        m_radius.fill(std::sqrt(dx * dx + dy * dy));
        m_vehicleSearchRadius = m_radius[0];
        const IAIPathfinding* paths = IAIPathfinding::getInstance();
        if (paths != nullptr) m_orderPositions.assign(size_t(std::max(0, paths->getNVehicles())), centre);
        const int groups = IAISettings::instance != nullptr ? IAISettings::instance->getNumberOfVehicleGroups() : 0;
        const size_t count = size_t(groups > 0 ? groups : 1);
        try {
            for (size_t s = 0; s < kSlots; ++s) {
                m_groupDistancesDirty[s].assign(count, true);
                m_groupDistances[s].resize(count);
                m_routes[s].resize(count);
                m_groupDistanceMaps[s].resize(count);
            }
        } catch (const std::bad_alloc&) {
            zarn::streamError() << "AI::Allocation failed";
            throw;
        }
        m_tacticalStatus.fill(25);
        m_distancesDirty.fill(true);
        m_takeable.fill(true);
    }
    // A square area of half side `radius` around the position (x, z), under the id.
    AIStrategicArea(int id, const zarn::Pos3& position, float radius)
        : AIStrategicArea(std::string(), id, position, radius) {}
    AIStrategicArea(const std::string& name, int id, const zarn::Pos3& position, float radius,
                    float basicTemperature = 0.0f)
        : AIStrategicArea(name, zarn::Pos2(position.x - radius, position.z - radius),
                          zarn::Pos2(position.x, position.z), basicTemperature) {
        setId(id);
        m_height = position.y;
    }

    int getType() const override { return 0; }

    const std::string& getName() const { return m_name; }
    const std::list<unsigned int>& getImportantObjects() const { return m_importantObjects; }
    int getTacticalStatus(int side) const { return m_tacticalStatus[slot(side)]; }
    using AIStrategicObject::getPosition;
    using AIStrategicObject::setPosition;
    // The side-1 centre at the height the area was placed at (0 unless given).
    zarn::Pos3 getPosition() const { return zarn::Pos3(m_position[0].x, m_height, m_position[0].y); }

    // Both sides' centres; radius, extents and order positions stay. True.
    bool setPosition(const zarn::Pos2& centre) {
        zarn::streamDebug() << "pos:" << centre.x << " " << centre.y;
        m_position.fill(centre);
        return true;
    }
    // Radius and order positions stay; the extents follow. True.
    bool setTopLeftCorner(const zarn::Pos2& corner) {
        m_topLeftCorner = corner;
        return true;
    }
    const zarn::Pos2& getTopLeftCorner() const { return m_topLeftCorner; }
    // The corner the earlier readers knew: the top-left one.
    zarn::Pos2 getMinCorner() const { return m_topLeftCorner; }
    void setRadius(int side, float radius) { m_radius[slot(side)] = radius; }
    float getXExtent(int side) const override { return 2.0f * (m_position[slot(side)].x - m_topLeftCorner.x); }
    float getYExtent(int side) const override { return 2.0f * (m_position[slot(side)].y - m_topLeftCorner.y); }

    // Between the top-left corner and its mirror through the side-1 centre, borders included.
    bool isInside(const zarn::Vec2& p) const {
        const zarn::Pos2& c = m_position[0];
        return m_topLeftCorner.x <= p.x && p.x <= 2.0f * c.x - m_topLeftCorner.x && m_topLeftCorner.y <= p.y &&
               p.y <= 2.0f * c.y - m_topLeftCorner.y;
    }
    bool isInside(const zarn::Vec3& p) const { return isInside(zarn::Vec2(p.x, p.z)); }

    // The point a bot whose vehicle uses the search map is sent to; false for a map the path
    // finder does not have.
    bool setOrderPos(int vehicle, const zarn::Pos2& position) {
        if (vehicle < 0 || size_t(vehicle) >= m_orderPositions.size()) return false;
        m_orderPositions[size_t(vehicle)] = position;
        return true;
    }
    // The side's centre for a map the path finder does not have.
    virtual zarn::Pos2 getOrderPos(int vehicle, int side) const {
        if (vehicle < 0 || size_t(vehicle) >= m_orderPositions.size()) return m_position[slot(side)];
        return m_orderPositions[size_t(vehicle)];
    }

    float getVehicleSearchRadius() const { return m_vehicleSearchRadius; }
    void setVehicleSearchRadius(float radius) { m_vehicleSearchRadius = radius; }
    bool isTakeable(int side) const { return m_takeable[slot(side)]; }
    bool getTakeable(int side) const { return isTakeable(side); }
    void setTakeable(int side, bool takeable) { m_takeable[slot(side)] = takeable; }
    // The drawing switch of the neighbour links; the server never draws.
    bool getShowNeighbours() const { return m_showNeighbours; }
    void setShowNeighbours(bool show) { m_showNeighbours = show; }
    // The index of the control point inside, -1 while none was found.
    float getControlPointId() const { return float(m_controlPointId); }

    // The areas this one names as its neighbours (the graph routes run over), and those that name
    // it, in the order given; an area named twice is listed twice.
    const std::vector<AIStrategicObject*>& getNeighbours() const { return m_neighbours; }
    const std::vector<AIStrategicObject*>& getNeighbouringObjects() const { return m_neighbouringObjects; }
    void addNeighbour(AIStrategicObject* area) { m_neighbours.push_back(area); }
    void addNeighbouringObject(AIStrategicObject* area) { m_neighbouringObjects.push_back(area); }
    // The neighbours and the landing zones go; the areas that name this one as theirs stay listed.
    void clearNeighboursAndLandingZones() {
        m_neighbours.clear();
        m_landingZones.clear();
    }
    bool isNeighbour(const AIStrategicObject* object) const override { return listed(m_neighbours, object); }
    bool isNeighbouringObject(const AIStrategicObject* object) const override {
        return listed(m_neighbouringObjects, object);
    }
    bool hasNeighbourWithStatus(StatusMap::Status status, int side) const override {
        return anyWithStatus(m_neighbours, status, side);
    }
    bool hasNeighbouringObjectWithStatus(StatusMap::Status status, int side) const override {
        return anyWithStatus(m_neighbouringObjects, status, side);
    }

    // The marks: bit t for StrategicObjectType t. Marking a control point looks the point up.
    int getObjectTypeFlags() const override { return m_objectTypeFlags; }
    bool hasObjectTypeFlag(StrategicObjectType type) const override { return (m_objectTypeFlags & typeBit(type)) != 0; }
    bool hasObjectTypeFlags(int mask) const override { return (m_objectTypeFlags & mask) == mask; }
    int addObjectTypeFlag(StrategicObjectType type) {
        m_objectTypeFlags |= typeBit(type);
        if (type == ControlPoint) findControlPoint();
        return m_objectTypeFlags;
    }
    // A word without the control point's bit keeps the point found before.
    int setObjectTypeFlags(int flags) {
        m_objectTypeFlags = flags;
        if ((flags & typeBit(ControlPoint)) != 0) findControlPoint();
        return m_objectTypeFlags;
    }
    // Flips the bit: a mark that is not set gets set.
    int removeObjectTypeFlag(StrategicObjectType type) { return m_objectTypeFlags ^= typeBit(type); }
    int removeAllObjectTypeFlags() { return m_objectTypeFlags = 0; }

    // Landing zones, by the landing-zone manager's names; a zone attached twice is listed twice.
    std::string attachLandingZone(const std::string& name) {
        AILandingZoneManager* zones = AILandingZoneManager::getInstance();
        AILandingZone* landingZone = zones != nullptr ? zones->getAILandingZone(name) : nullptr;
        if (landingZone == nullptr) {
            reportAIAssertion(kPath, __LINE__, "landingZone != __null",
                              (name + " is an unknown landing zone.").c_str());
            return "No zone by that name found";
        }
        m_landingZones.push_back(landingZone);
        return landingZone->getName();
    }
    AILandingZone* getLandingZone(int index) const {
        return index >= 0 && size_t(index) < m_landingZones.size() ? m_landingZones[size_t(index)] : nullptr;
    }
    AILandingZone* getLandingZone(int id, int& index) const {
        for (size_t i = 0; i < m_landingZones.size(); ++i)
            if (m_landingZones[i]->getId() == id) {
                index = int(i);
                return m_landingZones[i];
            }
        index = -1;
        return nullptr;
    }
    const std::vector<AILandingZone*>& getLandingZones() const { return m_landingZones; }
    std::string listLandingZones() const {
        std::string list;
        for (const AILandingZone* zone : m_landingZones) list += zone->getName() + "\n";
        return list;
    }
    // The nearest zone within 1e9 squared units; on a tie the one attached first.
    AILandingZone* getClosestLandingZone(const zarn::Pos2& position) const {
        AILandingZone* closest = nullptr;
        float best = 1e9f;
        for (AILandingZone* zone : m_landingZones) {
            const float d = zone->getDistanceSqr(position);
            if (d < best) best = d, closest = zone;
        }
        return closest;
    }
    AILandingZone* getClosestLandingZone(const zarn::Pos3& position) const {
        return getClosestLandingZone(zarn::Pos2(position.x, position.z));
    }
    void addToLandingZoneUsers(int vehicleType) { m_landingZoneUsers |= int(1u << (uint32_t(vehicleType) & 31u)); }
    bool isLandingZoneUser(int vehicleType) const {
        return (m_landingZoneUsers & int(1u << (uint32_t(vehicleType) & 31u))) != 0;
    }

    // The side's measurement: assigned strength, heat, forces, control, status and wanted
    // strength. `statusChanged` tells whether the area went to Owned or left it. `map` is not
    // read; without a commander nothing counts as friend or enemy.
    virtual void update(int side, SAIMap* map, ISAI* sai, bool& statusChanged);
    // The ratings the commander distributes its bots by.
    virtual float calculateDefenseNeed(int side) const {
        const size_t s = slot(side);
        if (m_status[s] != StatusMap::Owned) return 0.0f;
        // The factor by the neighbours applies in double precision, and the result is rounded once.
        double need = (2.0f - SCurve::calculate(m_security[s])) * (m_temperature[s] + m_hostileForce[s]);
        if (hasNeighbourWithStatus(StatusMap::Hostile, side))
            need *= 1.5;
        else if (hasNeighbourWithStatus(StatusMap::Neutral, side))
            need *= 1.25;
        return float(need);
    }
    virtual float calculateAttackValue(int side) const {
        const size_t s = slot(side);
        double value = 0.0;
        if (m_status[s] != StatusMap::Owned && hasNeighbourWithStatus(StatusMap::Owned, side)) {
            value = m_temperature[s] * (1.0f + m_security[s]);
            if (!hasNeighbourWithStatus(StatusMap::Hostile, side))
                value *= hasNeighbourWithStatus(StatusMap::Neutral, side) ? 1.5 : 1.25;
        }
        return float(value - double(calculateAttackCost(side)));
    }
    virtual float calculateAttackCost(int side) const {
        const size_t s = slot(side);
        const float c = (1.5f - 0.5f * m_security[s]) * m_strategicStatistics[s]->getStrengths()[1];
        return c + c * m_control[s];
    }
    // Rescales the temperatures of the last update by the strategy's weights; the new temperature.
    virtual float updateTemperature(const Strategy* strategy, int side);

    // Gathering and ordering bots for the side, through the AI module's ordering
    // (IStrategicAreaOrders: false, 0 or nothing while none is installed). A route runs from the
    // area where the bot stands to this one, both included; the empty route re-orders a bot inside
    // this area.
    using Route = IStrategicAreaOrders::Route;
    // Books available bots of the reachable areas, nearest first, until the wanted strength is
    // met (true, also at once); false when the bots ran out first or the side has no commander.
    bool collectResources(int side) { return orders() != nullptr && orders()->collectResources(*this, side); }
    // Books up to `count` bots (one at least, when there is one) whatever the wanted strength,
    // ordering each; how many.
    int collectAdditionalResources(int count, int side) {
        return orders() != nullptr ? orders()->collectAdditionalResources(*this, count, side) : 0;
    }
    // Lets the weakest assigned bot go (one not yet here before one that is) when the strength
    // left is still at least twice the wanted one; false while the assigned strength is below the
    // wanted one. Ids of bots that are gone leave the assigned set.
    bool releaseSurplus(int side) { return orders() != nullptr && orders()->releaseSurplus(*this, side); }
    // Re-orders a mobile unit present here to a place inside; whether it was.
    bool retainBot(int side, int botId) { return orders() != nullptr && orders()->retainBot(*this, side, botId); }
    // Hands the bot a new waypoint list for the route, by its kind: fixed, aircraft, or ground
    // and sea units with their landings.
    void orderBot(int side, const Route& route, int botId) {
        if (orders() != nullptr) orders()->orderBot(*this, side, route, botId);
    }
    void orderAirBot(int side, const Route& route, int botId) {
        if (orders() != nullptr) orders()->orderAirBot(*this, side, route, botId);
    }
    void orderNormalBot(int side, const Route& route, int botId) {
        if (orders() != nullptr) orders()->orderNormalBot(*this, side, route, botId);
    }
    void orderFixedBot(int side, const Route& route, int botId) {
        if (orders() != nullptr) orders()->orderFixedBot(*this, side, route, botId);
    }

    // The pull of the area on a position: radius / distance² beyond 1, else the radius.
    virtual float gravity(float distance, int side) const {
        const float radius = m_radius[slot(side)];
        return distance > 1.0f ? radius / (distance * distance) : radius;
    }
    float gravity(const zarn::Vec2& position, int side) override {
        const zarn::Pos2& c = m_position[slot(side)];
        const float dx = position.x - c.x, dy = position.y - c.y;
        return gravity(std::sqrt(dx * dx + dy * dy), side);
    }
    float gravity(const zarn::Vec3& position, int side) override {
        return gravity(zarn::Vec2(position.x, position.z), side);
    }

    // Routes and distances of the side.
    //
    // The shortest routes from this area over the neighbour graph for the groups of the mask:
    // stepping into an area Hostile for the side costs five times its distance, into a Neutral one
    // 1.1 times; an area that allows none of the groups is never entered. `out` gets every area
    // reached, by distance and then by address; `routes` the chain from each back to this area.
    void getDistances(int side, DistanceList& out, RouteMap& routes, DistanceMap& distances, int groupMask);
    // Brings the side's tables up to date: the merged one, or one group's. The merged table is
    // rebuilt from the groups' lists while its mark is set; a rebuild clears the mark, since the
    // lists change only after `setAsDirty`, which sets it again (so does an edit of the merged
    // table by the two operations below), and a rebuild from the same lists is the same table.
    void validateDistances(int side) {
        const size_t s = slot(side);
        if (!m_distancesDirty[s]) return;
        m_distances[s].clear();
        for (int g = 0; size_t(g) < m_groupDistancesDirty[s].size(); ++g) {
            validateDistances(side, g);
            insertUnitDistances(side, g);
        }
        m_distancesDirty[s] = false;
    }
    void validateDistances(int side, int group) {
        const size_t s = slot(side), g = size_t(group);
        if (!m_groupDistancesDirty[s][g]) return;
        m_groupDistancesDirty[s][g] = false;
        m_groupDistances[s][g].clear();
        m_routes[s][g].clear();
        m_groupDistanceMaps[s][g].clear();
        getDistances(side, m_groupDistances[s][g], m_routes[s][g], m_groupDistanceMaps[s][g], int(1u << (g & 31u)));
    }
    // Merges the group's list into the side's table: an entry of the same area at the same
    // distance takes the group's bit, any other goes in as an entry of its own.
    void insertUnitDistances(int side, int group) {
        const size_t s = slot(side);
        const int bit = int(1u << (uint32_t(group) & 31u));
        std::list<AreaDistanceInfo>& merged = m_distances[s];
        m_distancesDirty[s] = true;
        auto at = merged.begin();
        for (const auto& [distance, object] : m_groupDistances[s][size_t(group)]) {
            while (at != merged.end() && at->distance < distance) ++at;
            if (at != merged.end() && at->distance == distance && at->area == object)
                at->groupMask |= bit;
            else
                merged.insert(at, AreaDistanceInfo{bit, object, distance});
        }
    }
    // Takes the group's bit out of the side's table; entries left without a group go.
    void cleanUnitDistances(int side, int group) {
        const int bit = int(1u << (uint32_t(group) & 31u));
        std::list<AreaDistanceInfo>& merged = m_distances[slot(side)];
        m_distancesDirty[slot(side)] = true;
        for (auto it = merged.begin(); it != merged.end();) {
            it->groupMask &= ~bit;
            it = it->groupMask == 0 ? merged.erase(it) : std::next(it);
        }
    }
    // The next validation of the side recomputes every group's routes.
    virtual void setAsDirty(int side) {
        const size_t s = slot(side);
        m_distancesDirty[s] = true;
        std::fill(m_groupDistancesDirty[s].begin(), m_groupDistancesDirty[s].end(), true);
    }
    const std::list<AreaDistanceInfo>& getDistances(int side) const { return m_distances[slot(side)]; }
    const DistanceList& getGroupDistances(int side, int group) const {
        return m_groupDistances[slot(side)][size_t(group)];
    }
    const RouteMap& getRoutes(int side, int group) const { return m_routes[slot(side)][size_t(group)]; }
    const DistanceMap& getGroupDistanceMap(int side, int group) const {
        return m_groupDistanceMaps[slot(side)][size_t(group)];
    }

    // Appends the handles of the vehicles, as the side knows them, within the search radius of
    // the side's centre that a bot could still board. None without an environment.
    void getKnownEmptyVehicles(std::vector<unsigned int>& out, int side) const {
        IAIEnvironment* environment = IAIEnvironment::instance;
        if (environment == nullptr) return;
        const zarn::Pos2& c = m_position[slot(side)];
        const FreeUnitPred predicate(side);
        environment->getObjectsWithinRadius(out, zarn::Pos3(c.x, 0.0f, c.y), m_vehicleSearchRadius, side, true,
                                            &predicate);
    }

private:
    static constexpr const char* kPath = "AIStrategicEntity/AIStrategicArea";
    static int typeBit(StrategicObjectType type) { return int(1u << (uint32_t(type) & 31u)); }
    static bool listed(const std::vector<AIStrategicObject*>& areas, const AIStrategicObject* object) {
        return std::find(areas.begin(), areas.end(), object) != areas.end();
    }
    static bool anyWithStatus(const std::vector<AIStrategicObject*>& areas, StatusMap::Status status, int side) {
        return std::any_of(areas.begin(), areas.end(),
                           [&](const AIStrategicObject* a) { return a != nullptr && a->getStatus(side) == status; });
    }
    // Without an environment the index stays -1, and the next update looks again.
    void findControlPoint() {
        if (IAIEnvironment* environment = IAIEnvironment::instance)
            m_controlPointId = environment->findControlPoint(m_topLeftCorner, m_position[0]);
    }

    // What one update sums over the informations inside.
    struct Sums {
        float heat = 0.0f, staticHeat = 0.0f, friendly = 0.0f, hostile = 0.0f;
        int friendlyCount = 0, enemyCount = 0;
        float battle[6] = {};
        int battleCount[6] = {};
        float strategic[6] = {};
        int strategicCount[6] = {};
    };
    void visit(Information& information, bool primary, int side, const ISAI* sai, Sums& sums);
    // The ordering reads and books the side's tables, strengths and bot sets.
    friend class StrategicAreaOrders;
    static IStrategicAreaOrders* orders() { return IStrategicAreaOrders::instance; }

    std::list<unsigned int> m_importantObjects;
    zarn::Pos2 m_topLeftCorner;
    std::vector<zarn::Pos2> m_orderPositions;
    std::vector<AIStrategicObject*> m_neighbours;
    std::vector<AIStrategicObject*> m_neighbouringObjects;
    std::string m_name;
    int m_objectTypeFlags = 0;
    int m_controlPointId = -1;
    PerSide<int> m_tacticalStatus{};
    std::vector<AILandingZone*> m_landingZones;
    int m_landingZoneUsers = 0;
    PerSide<bool> m_distancesDirty{};
    PerSide<std::vector<bool>> m_groupDistancesDirty;
    PerSide<bool> m_takeable{};
    bool m_showNeighbours = false;
    PerSide<std::vector<DistanceList>> m_groupDistances;
    PerSide<std::vector<RouteMap>> m_routes;
    PerSide<std::vector<DistanceMap>> m_groupDistanceMaps;
    PerSide<std::list<AreaDistanceInfo>> m_distances;
    float m_vehicleSearchRadius = 0.0f;
    float m_height = 0.0f;
    // The handles of one update's rectangle queries, kept so that an update allocates nothing.
    std::vector<unsigned int> m_handles;
};

inline void AIStrategicArea::getDistances(int side, DistanceList& out, RouteMap& routes, DistanceMap& distances,
                                          int groupMask) {
    if (!allowsSomeVehicleGroups(groupMask)) return;
    routes[this].clear();
    std::list<ObjectSearchInfo> work{ObjectSearchInfo{this, this, 0.0f}};
    for (; !work.empty(); work.pop_front()) {
        const ObjectSearchInfo e = work.front();
        const auto known = distances.find(e.object);
        const bool improves = known == distances.end() || e.cost < known->second;
        if (!improves || !e.object->allowsSomeVehicleGroups(groupMask)) continue;
        if (e.object->getType() == 0) {
            const zarn::Pos2 from = e.object->getPosition(side);
            for (AIStrategicObject* n : static_cast<const AIStrategicArea*>(e.object)->m_neighbours) {
                if (n == nullptr) continue;
                const zarn::Pos2 to = n->getPosition(side);
                const float dx = to.x - from.x, dy = to.y - from.y;
                float d = std::sqrt(dx * dx + dy * dy);
                if (n->getStatus(side) == StatusMap::Hostile)
                    d *= 5.0f;
                else if (n->getStatus(side) == StatusMap::Neutral)
                    d *= 1.1f;
                work.push_back(ObjectSearchInfo{n, e.object, e.cost + d});
            }
        }
        distances[e.object] = e.cost;
        std::list<AIStrategicObject*> route = routes[e.from];
        route.push_front(e.object);
        routes[e.object] = std::move(route);
    }
    for (const auto& [object, distance] : distances) out.emplace_back(distance, object);
    out.sort([](const std::pair<float, AIStrategicObject*>& a, const std::pair<float, AIStrategicObject*>& b) {
        if (a.first != b.first) return a.first < b.first;
        return std::less<const AIStrategicObject*>()(a.second, b.second);
    });
}

}  // namespace vosk::qv::ai

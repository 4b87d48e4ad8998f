#pragma once
// The keeper of the level's strategic objects and areas, by id and by name, with the area that
// the scripts select by name (the active area). Resetting their status at a map restart succeeds
// at once, and emptying it ("AI.kill") forgets every area. The level scripts' area commands come
// with it later.
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAIMain.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIStrategicEntity/IStrategicObjects.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

class AIStrategicObjectManager : public IStrategicObjects {
public:
    using AreaMap = std::map<std::string, AIStrategicArea*>;

    // The newest manager is the one in use, also as the face; when it goes, the one before it is
    // again.
    AIStrategicObjectManager() : mPrevious(m_instance), mPreviousFace(IStrategicObjects::instance) {
        m_instance = this;
        IStrategicObjects::instance = this;
    }
    ~AIStrategicObjectManager() override {
        if (m_instance == this) m_instance = mPrevious;
        if (IStrategicObjects::instance == this) IStrategicObjects::instance = mPreviousFace;
    }
    AIStrategicObjectManager(const AIStrategicObjectManager&) = delete;
    AIStrategicObjectManager& operator=(const AIStrategicObjectManager&) = delete;

    // Every strategic object's status back to its start, the debug switch off; areas, categories
    // and the active area stay; true.
    virtual bool resetAreas() {
        m_debugEnabled = false;
        for (AIStrategicObject* object : m_strategicObjects)
            if (object != nullptr) object->resetStatus();
        ++mAreaResets;
        return true;
    }
    int getAreaResetCount() const { return mAreaResets; }
    // Forgets every strategic object, area and category; no area is active; true.
    virtual bool reset() {
        m_debugEnabled = false;
        m_activeArea = nullptr;
        m_strategicAreaMap.clear();
        m_areaToName.clear();
        m_strategicObjects.clear();
        m_objectsPerCategory.clear();
        m_namesToCategory.clear();
        m_categoryToNames.clear();
        mOwned.clear();
        ++mResets;
        return true;
    }
    int getResetCount() const { return mResets; }

    // ---- Objects and categories -------------------------------------------------------------

    // Takes the object (owned from now on) under the next id, its index; returns the id.
    int addStrategicObject(std::unique_ptr<AIStrategicObject> object) {
        AIStrategicObject* raw = object.get();
        if (raw == nullptr) return -1;
        mOwned.push_back(std::move(object));
        raw->setId(int(m_strategicObjects.size()));
        m_strategicObjects.push_back(raw);
        fileInCategory(*raw);
        return raw->getId();
    }
    // An area made elsewhere that keeps the id it was given (the id's slot must be free, the
    // slots below it stay empty) and, when it has one, its name. Null, and the area gone, when
    // the id or the name is taken or the id is negative.
    AIStrategicArea* addStrategicArea(std::unique_ptr<AIStrategicArea> area) {
        AIStrategicArea* raw = area.get();
        if (raw == nullptr || raw->getId() < 0) return nullptr;
        const size_t id = size_t(raw->getId());
        if (id < m_strategicObjects.size() && m_strategicObjects[id] != nullptr) return nullptr;
        if (!raw->getName().empty() && m_strategicAreaMap.count(raw->getName()) != 0) return nullptr;
        if (id >= m_strategicObjects.size()) m_strategicObjects.resize(id + 1, nullptr);
        m_strategicObjects[id] = raw;
        if (!raw->getName().empty()) m_strategicAreaMap[raw->getName()] = raw, m_areaToName[raw] = raw->getName();
        mOwned.push_back(std::move(area));
        fileInCategory(*raw);
        return raw;
    }
    // Takes the object out of its category row; it keeps its id. Null for an id out of range.
    AIStrategicObject* removeStrategicObject(int id) {
        AIStrategicObject* object = getStrategicObject(id);
        if (object == nullptr) return nullptr;
        const int c = object->getCategory();
        if (c >= 0 && size_t(c) < m_objectsPerCategory.size() && size_t(id) < m_objectsPerCategory[size_t(c)].size())
            m_objectsPerCategory[size_t(c)][size_t(id)] = nullptr;
        return object;
    }
    // The object of the id; null for a negative or unknown id.
    AIStrategicObject* getStrategicObject(int id) const {
        return id >= 0 && size_t(id) < m_strategicObjects.size() ? m_strategicObjects[size_t(id)] : nullptr;
    }
    // The area of the id; null for an unknown id or an object that is no area.
    AIStrategicArea* getStrategicArea(int id) const { return asArea(getStrategicObject(id)); }
    // The face's readings.
    float getMeasure(int id, int side, Measure measure, float none) const override {
        const AIStrategicObject* object = getStrategicObject(id);
        if (object == nullptr) return none;
        switch (measure) {
            case Measure::Temperature: return object->getTemperature(side);
            case Measure::Security: return object->getSecurity(side);
            case Measure::Control: return object->getControl(side);
            case Measure::FriendlyForce: return object->getFriendlyForce(side);
            case Measure::HostileForce: return object->getHostileForce(side);
        }
        return none;
    }
    bool getAreaStatus(int id, int side, StatusMap::Status& status) const override {
        const AIStrategicObject* object = getStrategicObject(id);
        if (object == nullptr || object->getType() != 0) return false;
        status = object->getStatus(side);
        return true;
    }
    int selectArea(const std::string& name) override {
        setActive(name);
        const AIStrategicArea* area = getActiveArea();
        return area != nullptr ? area->getId() : -1;
    }
    // Every strategic object, in id order.
    std::vector<AIStrategicObject*> getStrategicObjects() const {
        std::vector<AIStrategicObject*> objects;
        objects.reserve(m_strategicObjects.size());
        for (AIStrategicObject* object : m_strategicObjects)
            if (object != nullptr) objects.push_back(object);
        return objects;
    }
    // The named areas, in name order.
    const AreaMap& getStrategicAreas() const { return m_strategicAreaMap; }
    // The number of object ids (the highest id + 1; an id may have no object).
    size_t getNumberOfStrategicObjectIds() const { return m_strategicObjects.size(); }

    AIStrategicObject* getStrategicObjectOfCategory(int id, int category) const {
        if (id < 0 || size_t(id) >= m_strategicObjects.size() || !checkCategoryRow(category)) return nullptr;
        const std::vector<AIStrategicObject*>& row = m_objectsPerCategory[size_t(category)];
        return size_t(id) < row.size() ? row[size_t(id)] : nullptr;
    }
    AIStrategicArea* getStrategicAreaOfCategory(int id, int category) const {
        return asArea(getStrategicObjectOfCategory(id, category));
    }
    // The row of the category; an empty row, after the report, for a category out of range.
    const std::vector<AIStrategicObject*>& getStrategicObjectsOfCategory(int category) const {
        static const std::vector<AIStrategicObject*> kNone;
        return checkCategoryRow(category) ? m_objectsPerCategory[size_t(category)] : kNone;
    }
    int getNumberOfCategories() const { return int(m_categoryToNames.size()); }
    // A new category under the next number; a name made before keeps its first number.
    void createNewCategory(const std::string& name) {
        const int n = getNumberOfCategories();
        m_categoryToNames.push_back(name);
        m_namesToCategory.emplace(name, n);
        m_objectsPerCategory.emplace_back(m_strategicObjects.size(), nullptr);
    }
    // The category's name; "", after the report, for a number out of range.
    std::string getCategoryName(int category) const {
        if (category >= 0 && size_t(category) < m_categoryToNames.size()) return m_categoryToNames[size_t(category)];
        reportAIAssertion(kPath, __LINE__, "category >= 0 && category < m_categoryToNames.size()",
                          ("Category " + std::to_string(category) + " does not exist.").c_str());
        return std::string();
    }
    // The name's number; -1 (no category), after the report, for an unknown name.
    int getCategoryFromName(const std::string& name) const {
        auto it = m_namesToCategory.find(name);
        if (it != m_namesToCategory.end()) return it->second;
        reportAIAssertion(kPath, __LINE__, "catIter != m_namesToCategory.end()",
                          (name + " is an unknown category name.").c_str());
        return -1;
    }

    // ---- Closest objects ------------------------------------------------------------------

    // The object of the greatest gravity at the position, above -1; ties keep the lower id.
    AIStrategicObject* getClosestObject(const zarn::Vec3& position, int side) const {
        AIStrategicObject* best = nullptr;
        float bestValue = -1.0f;
        for (AIStrategicObject* object : m_strategicObjects) {
            if (object == nullptr) continue;
            const float value = object->gravity(position, side);
            if (value > bestValue) bestValue = value, best = object;
        }
        return best;
    }
    // The object of the greatest positive gravity among those that take the vehicle type (its
    // group allowed, the type not expelled, and, with a landing zone type, an area that does not
    // land that type).
    AIStrategicObject* getClosestObject(const zarn::Vec3& position, int vehicleType, int landingZoneType,
                                        int side) const {
        return closestOf(m_strategicObjects, position, vehicleType, landingZoneType, side);
    }
    AIStrategicObject* getClosestObjectinCategory(const zarn::Vec3& position, int side, int category, int vehicleType,
                                                  int landingZoneType) const {
        if (category < 0 || size_t(category) >= m_objectsPerCategory.size()) return nullptr;
        return closestOf(m_objectsPerCategory[size_t(category)], position, vehicleType, landingZoneType, side);
    }

    // ---- The active area ------------------------------------------------------------------

    // A new area, active from now on, in the named category (0 while there are none). A name in
    // use is reported and leaves no area active.
    bool create(const std::string& name, const zarn::Pos2& topLeftCorner, const zarn::Pos2& position,
                float basicTemperature, const std::string& categoryName) {
        if (m_strategicAreaMap.count(name) != 0) {
            reportAIAssertion(kPath, __LINE__, "areaIter == m_strategicAreaMap.end()",
                              ("Strategic area with name " + name + " already exists.").c_str());
            m_activeArea = nullptr;
            return false;
        }
        std::unique_ptr<AIStrategicArea> area;
        try {
            area = std::make_unique<AIStrategicArea>(name, topLeftCorner, position, basicTemperature);
        } catch (const std::bad_alloc&) {
            reportAIAssertion(kPath, __LINE__, "newArea != __null",
                              ("Failed to create strategic area " + name).c_str());
            m_activeArea = nullptr;
            return false;
        }
        AIStrategicArea* raw = area.get();
        raw->setCategory(m_categoryToNames.empty() ? 0 : getCategoryFromName(categoryName));
        addStrategicObject(std::move(area));
        m_strategicAreaMap[name] = raw;
        m_areaToName[raw] = name;
        m_activeArea = raw;
        return true;
    }
    // Selects the area of exactly that name, or none when no area has it; true when found.
    bool setActive(const std::string& name) {
        auto it = m_strategicAreaMap.find(name);
        m_activeArea = it == m_strategicAreaMap.end() ? nullptr : it->second;
        return m_activeArea != nullptr;
    }
    AIStrategicArea* getActiveArea() const { return m_activeArea; }
    std::string getActive() const { return m_activeArea != nullptr ? m_activeArea->getName() : std::string(); }
    // The active area's position for side 1; 0/0 without one.
    zarn::Pos2 getPosition() const {
        return m_activeArea != nullptr ? m_activeArea->getPosition(1) : zarn::Pos2(0.0f, 0.0f);
    }
    // Every area's name, in name order, one a line.
    std::string list() const {
        std::string names;
        for (const auto& [name, area] : m_strategicAreaMap) names += name + "\n";
        return names;
    }

    // ---- Neighbours -----------------------------------------------------------------------

    bool addNeighbour(const std::string& name) {
        auto it = m_strategicAreaMap.find(name);
        if (m_activeArea == nullptr || it == m_strategicAreaMap.end()) return false;
        m_activeArea->addNeighbour(it->second);
        it->second->addNeighbouringObject(m_activeArea);
        return true;
    }
    // Every area's neighbours and landing zones go; the areas that name them stay listed.
    void removeAllNeighbours() {
        for (const auto& [name, area] : m_strategicAreaMap) area->clearNeighboursAndLandingZones();
    }
    std::string getNeighbours() const {
        std::string names;
        if (m_activeArea == nullptr) return names;
        for (const AIStrategicObject* neighbour : m_activeArea->getNeighbours()) {
            auto it = neighbour->getType() == 0 ? m_areaToName.find(static_cast<const AIStrategicArea*>(neighbour))
                                                : m_areaToName.end();
            names += (it != m_areaToName.end() ? it->second : std::string()) + "\n";
        }
        return names;
    }

    // ---- Object type flags of the active area ---------------------------------------------

    int addObjectTypeFlag(AIStrategicObject::StrategicObjectType type) {
        if (m_activeArea == nullptr || type == AIStrategicObject::Unknown) return -1;
        return m_activeArea->addObjectTypeFlag(type);
    }
    int removeObjectTypeFlag(AIStrategicObject::StrategicObjectType type) {
        if (m_activeArea == nullptr || type == AIStrategicObject::Unknown) return -1;
        return m_activeArea->removeObjectTypeFlag(type);
    }
    int setObjectTypeFlags(int flags) { return m_activeArea != nullptr ? m_activeArea->setObjectTypeFlags(flags) : -1; }
    int getObjectTypeFlags() const { return m_activeArea != nullptr ? m_activeArea->getObjectTypeFlags() : -1; }
    void removeAllObjectTypeFlags() {
        if (m_activeArea != nullptr) m_activeArea->removeAllObjectTypeFlags();
    }
    // The marks 1 to 20, one a line: the number, a blank and the mark's word.
    static std::string getObjectTypeFlagMapping() {
        std::ostringstream out;
        for (int t = 1; t <= 20; ++t) out << t << ' ' << AIStrategicObject::StrategicObjectType(t) << '\n';
        return out.str();
    }

    // ---- Order positions (one per search map of the path finder) ---------------------------

    bool setOrderPosition(const std::string& vehicleName, const zarn::Pos2& position) {
        const IAIPathfinding* paths = IAIPathfinding::getInstance();
        if (paths == nullptr)
            reportAIAssertion(kPath, __LINE__, "IAIPathfinding::getInstance() != __null",
                              "No pathfinding is active, cannot check if position is valid.");
        if (m_activeArea == nullptr || paths == nullptr) {
            zarn::streamDebug() << "No active strategic map or no pathfunding initiated";
            return false;
        }
        const int index = paths->getVehicleIndex(vehicleName);
        zarn::streamDebug() << "Search map for " << vehicleName << "(" << index << ")"
                            << (index == -1 ? " not found" : " found");
        if (index == -1) return false;
        if (paths->isValidPosition(index, position)) return m_activeArea->setOrderPos(index, position);
        zarn::streamDebug() << position.x << "/" << position.y
                            << " is not a valid position in area: " << m_activeArea->getName();
        return false;
    }
    std::string listOrderPositions() const {
        const IAIPathfinding* paths = IAIPathfinding::getInstance();
        if (paths == nullptr)
            reportAIAssertion(kPath, __LINE__, "IAIPathfinding::getInstance() != __null",
                              "No pathfinding is active, cannot check if position is valid.");
        if (m_activeArea == nullptr || paths == nullptr) return std::string();
        std::ostringstream out;
        for (int i = 0; i < paths->getNVehicles(); ++i) {
            const zarn::Pos2 p = m_activeArea->getOrderPos(i, 1);
            out << i << ' ' << paths->getVehicleName(i) << ' ' << p.x << '/' << p.y << '\n';
        }
        return out.str();
    }

    // ---- Switches -------------------------------------------------------------------------

    // The debug switch: when set, the areas trace their temperature updates.
    bool enableDebug(bool enabled) { return m_debugEnabled = enabled; }
    bool enableDebug() const { return m_debugEnabled; }
    bool isDebugEnabled() const { return m_debugEnabled; }
    void setDrawVeahicleSearchRadi(bool draw) { m_drawVeahicleSearchRadi = draw; }
    bool isDrawingVeahicleSearchRadi() const { return m_drawVeahicleSearchRadi; }
    bool getDrawVeahicleSearchRadi() const { return m_drawVeahicleSearchRadi; }

    // The manager in use; null before one is made.
    static AIStrategicObjectManager* getInstance() { return m_instance; }
    inline static AIStrategicObjectManager* m_instance = nullptr;

private:
    static constexpr const char* kPath = "AIStrategicEntity/AIStrategicObjectManager";

    static AIStrategicArea* asArea(AIStrategicObject* object) {
        return object != nullptr && object->getType() == 0 ? static_cast<AIStrategicArea*>(object) : nullptr;
    }
    bool checkCategoryRow(int category) const {
        if (category >= 0 && size_t(category) < m_objectsPerCategory.size()) return true;
        reportAIAssertion(kPath, __LINE__, "category >= 0 && category < m_objectsPerCategory.size()",
                          ("Catgory " + std::to_string(category) + " is not a valid category.").c_str());
        return false;
    }
    // Every category row as long as the objects, the object's entry set in its own row only.
    void fileInCategory(AIStrategicObject& object) {
        const size_t id = size_t(object.getId());
        for (size_t c = 0; c < m_objectsPerCategory.size(); ++c) {
            std::vector<AIStrategicObject*>& row = m_objectsPerCategory[c];
            row.resize(m_strategicObjects.size(), nullptr);
            row[id] = object.getCategory() == int(c) ? &object : nullptr;
        }
    }
    AIStrategicObject* closestOf(const std::vector<AIStrategicObject*>& objects, const zarn::Vec3& position,
                                 int vehicleType, int landingZoneType, int side) const {
        const int group = IAISettings::instance != nullptr ? IAISettings::instance->getVehicleGroup(vehicleType) : -1;
        AIStrategicObject* best = nullptr;
        float bestValue = 0.0f;
        for (AIStrategicObject* object : objects) {
            if (object == nullptr || !object->isAllowedVehicleGroup(group) || object->isExpelledUnit(vehicleType))
                continue;
            const AIStrategicArea* area = asArea(object);
            if (area != nullptr && landingZoneType != -1 && area->isLandingZoneUser(landingZoneType)) continue;
            const float value = object->gravity(position, side);
            if (value > bestValue) bestValue = value, best = object;
        }
        return best;
    }

    std::vector<AIStrategicObject*> m_strategicObjects;
    std::vector<std::vector<AIStrategicObject*>> m_objectsPerCategory;
    bool m_debugEnabled = false;
    AreaMap m_strategicAreaMap;
    std::map<const AIStrategicArea*, std::string> m_areaToName;
    AIStrategicArea* m_activeArea = nullptr;
    std::map<std::string, int> m_namesToCategory;
    std::vector<std::string> m_categoryToNames;
    bool m_drawVeahicleSearchRadi = false;
    std::vector<std::unique_ptr<AIStrategicObject>> mOwned;
    AIStrategicObjectManager* mPrevious;
    IStrategicObjects* mPreviousFace;
    int mAreaResets = 0;
    int mResets = 0;
};

// What the objects and the commanders do through each other.

inline int AIStrategicObject::releaseAssignedResources(int side) {
    ISAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    return commander != nullptr ? commander->releaseUnitsFromObject(m_id, side) : 0;
}

inline bool AIStrategicObject::releaseAssignedUnit(int botId, int side) {
    BotSet& assigned = m_assignedUnits[slot(side)];
    BotIterator it = assigned.find(botId);
    if (it == assigned.end()) return false;
    ISAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    return commander != nullptr && commander->releaseUnitFromObject(m_id, it, side);
}

// An area's update asks the commander who is friend and who enemy.
inline void AIStrategicArea::visit(Information& information, bool primary, int side, const ISAI* sai, Sums& sums) {
    const float s = information.getSecurity();
    const float heat = s * information.getTemperature();
    sums.heat += heat;
    if (!UnitPredicate::isUnit(&information)) {
        sums.staticHeat += heat;
        return;
    }
    const auto* unit = static_cast<const IPIUnit*>(information.getPlugIn(IPTUnit));
    if (!unit->isOccupied() || sai == nullptr) return;
    const std::vector<float>& battle = unit->getBattleStrengths();
    float b = 0.0f;
    for (size_t i = 0; i < 6 && i < battle.size(); ++i) b += battle[i];
    // An aircraft on its own adds force but holds no ground.
    const bool counts = !primary || !information.isOfType(ITAir);
    const int infoSide = information.getSide();
    const size_t own = slot(side);
    if (sai->isFriend(infoSide)) {
        sums.friendly += s * b;
        if (counts) ++sums.friendlyCount;
    } else if (sai->isEnemy(infoSide)) {
        sums.hostile += s * b;
        if (counts) ++sums.enemyCount;
        for (size_t i = 0; i < 6 && i < battle.size(); ++i) sums.battle[i] += battle[i];
        // A strength type outside the six counts in no type.
        if (const auto* physical = static_cast<const IPIPhysical*>(information.getPlugIn(IPTPhysical))) {
            const int type = physical->getStrengthType();
            if (type >= 0 && type < 6) ++sums.battleCount[type];
        }
        const std::vector<float>& strategic = unit->getStrategicStrengths();
        const float attack = strategic.size() > 0 ? strategic[0] : 0.0f;
        const float defence = strategic.size() > 1 ? strategic[1] : 0.0f;
        sums.strategic[0] += attack;
        sums.strategic[1] += defence;
        const bool owned = m_status[own] == StatusMap::Owned;
        ++sums.strategicCount[owned ? 0 : 1];
        m_wantedStrength[own] = int(float(m_wantedStrength[own]) + (owned ? defence : attack));
    }
}

inline void AIStrategicArea::update(int side, SAIMap* /*map*/, ISAI* sai, bool& statusChanged) {
    const size_t own = slot(side);
    m_assignedStrength[own] = 0;
    if (hasObjectTypeFlag(ControlPoint) && m_controlPointId == -1) findControlPoint();

    for (int botId : m_assignedUnits[own]) {
        Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromId(unsigned(botId)) : nullptr;
        if (bot == nullptr) continue;
        Information* equipment = informationOf(bot->getCurrentEquipment());
        if (!UnitPredicate::isUnit(equipment)) continue;
        const std::vector<float>& strategic =
            static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit))->getStrategicStrengths();
        const size_t entry = m_attack[own] ? 0 : 1;
        m_assignedStrength[own] =
            int(float(m_assignedStrength[own]) + (entry < strategic.size() ? strategic[entry] : 0.0f));
    }

    std::vector<unsigned int>& handles = m_handles;
    handles.clear();
    if (IAIEnvironment* environment = IAIEnvironment::instance) {
        const zarn::Pos2& c = m_position[own];
        const zarn::Vec2 low(m_topLeftCorner.x, m_topLeftCorner.y);
        const zarn::Vec2 high(2.0f * c.x - m_topLeftCorner.x, 2.0f * c.y - m_topLeftCorner.y);
        for (const auto& [gridSide, units] : {std::pair{0, true}, {0, false}, {side, true}, {side, false}})
            if (IAIInformationGrid* grid = environment->getInformationGrid(gridSide, units))
                grid->getInformationWithinRectangle(low, high, handles, nullptr);
    }

    Sums sums;
    m_wantedStrength[own] = 0;
    for (unsigned int handle : handles) {
        Information* primary = informationOf(handle);
        if (primary == nullptr) continue;
        visit(*primary, true, side, sai, sums);
        forEachSecondaryRecord(*primary, side, [&](Information& part) {
            visit(part, false, side, sai, sums);
            return true;
        });
    }

    const float total = sums.friendly + sums.hostile;
    m_control[own] = total > 0.0f ? sums.friendly / total : 0.0f;
    m_temperature[own] = sums.heat + m_basicTemperature;
    m_staticTemperature[own] = sums.staticHeat + m_basicTemperature;
    m_friendlyForce[own] = sums.friendly;
    m_hostileForce[own] = sums.hostile;

    const StatusMap::Status old = m_status[own];
    StatusMap::Status status = old;
    if (m_controlPointId == -1) {
        if (sums.friendlyCount + sums.enemyCount > 0) {
            if (m_takeable[own] && sums.friendlyCount > 0 && sums.enemyCount == 0)
                status = StatusMap::Owned;
            else if (m_takeable[slot(3 - side)] && sums.enemyCount > 0 && sums.friendlyCount == 0)
                status = StatusMap::Hostile;
        }
    } else {
        const IAIEnvironment* environment = IAIEnvironment::instance;
        const int owner = environment != nullptr ? environment->getOwnerOfControlPoint(m_controlPointId) : 0;
        if (owner == side)
            status = StatusMap::Owned;
        else if (owner != 0 || status != StatusMap::Neutral)
            status = StatusMap::Hostile;
    }
    m_status[own] = status;
    statusChanged = old != StatusMap::Owned ? status == StatusMap::Owned : status != StatusMap::Owned;

    m_battleStatistics[own]->sample(sums.battle, sums.battleCount);
    m_strategicStatistics[own]->sample(sums.strategic, sums.strategicCount);

    const float w = float(std::max(1, m_wantedStrength[own]));
    const float wanted = status == StatusMap::Owned ? w * (2.0f - SCurve::calculate(m_security[own]))
                                                    : w * 1.25f * (2.0f - SCurve::calculate(m_control[own]));
    m_wantedStrength[own] = int(wanted);
}

// The strategy weighs the area by its marks (types 0 to 20), by its status for the side (an owned
// area at the front or safe behind it, an enemy's or a neutral one) and by its id. An unknown
// status has the neutral weights: only the id's weight applies.
inline float AIStrategicArea::updateTemperature(const Strategy* strategy, int side) {
    const size_t s = slot(side);
    const float started = m_temperature[s];
    const float* m = strategy != nullptr ? strategy->getStrategicObjectsModifiers(int(m_status[s])) : nullptr;
    const auto scale = [&](float factor) {
        m_temperature[s] *= factor;
        m_staticTemperature[s] *= factor;
    };
    if (m != nullptr) {
        for (int t = 0; t <= 20; ++t)
            if ((m_objectTypeFlags & (1 << t)) != 0) scale(m[t]);
        switch (m_status[s]) {
            case StatusMap::Owned: scale(m[hasNeighbourWithStatus(StatusMap::Hostile, side) ? Front : Safe]); break;
            case StatusMap::Hostile: scale(m[Enemy]); break;
            case StatusMap::Neutral: scale(m[Neutral]); break;
            default: break;
        }
    }
    if (strategy != nullptr) {
        m_temperature[s] *= strategy->getSpecificStrategicObjectModifier(m_id);
        m_staticTemperature[s] *= strategy->getSpecificStrategicObjectModifier(m_id);
    }
    const AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    if (manager != nullptr && manager->isDebugEnabled())
        zarn::streamDebug() << "Strategic area " << m_name << " started on " << started << " got temperature "
                            << m_temperature[s] << " and static temperature " << m_staticTemperature[s] << " for side "
                            << side << ".";
    return m_temperature[s];
}

}  // namespace vosk::qv::ai

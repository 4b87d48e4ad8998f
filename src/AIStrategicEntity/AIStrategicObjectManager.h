#pragma once
// The keeper of the level's strategic objects and areas, by id and by name, with the area that
// the scripts select by name (the active area). Resetting their status at a map restart succeeds
// at once, and emptying it ("AI.kill") forgets every area. The level scripts' area commands come
// with it later.
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "AIStrategic/SAI.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

class AIStrategicObjectManager {
public:
    AIStrategicObjectManager() { m_instance = this; }
    virtual ~AIStrategicObjectManager() {
        if (m_instance == this) m_instance = nullptr;
    }
    AIStrategicObjectManager(const AIStrategicObjectManager&) = delete;
    AIStrategicObjectManager& operator=(const AIStrategicObjectManager&) = delete;

    // Every strategic object's status back to its start; true.
    virtual bool resetAreas() {
        m_debugEnabled = false;
        for (auto& [id, object] : mObjects) object->resetStatus();
        ++mAreaResets;
        return true;
    }
    int getAreaResetCount() const { return mAreaResets; }
    // Forgets every strategic object and area; no area is active; true.
    virtual bool reset() {
        m_debugEnabled = false;
        mActiveArea = nullptr;
        mNames.clear();
        mObjects.clear();
        ++mResets;
        return true;
    }
    int getResetCount() const { return mResets; }

    // The area (made by the caller, owned by the manager from now on) under its id and, when it has
    // one, its name. Null, and the area gone, when another object has its id or name.
    AIStrategicArea* addStrategicArea(std::unique_ptr<AIStrategicArea> area) {
        AIStrategicArea* raw = area.get();
        if (raw == nullptr || mObjects.count(raw->getId()) != 0) return nullptr;
        if (!raw->getName().empty() && !mNames.emplace(raw->getName(), raw).second) return nullptr;
        mObjects[raw->getId()] = std::move(area);
        return raw;
    }
    // Any other strategic object, under its id; null, and the object gone, when the id is taken.
    AIStrategicObject* addStrategicObject(std::unique_ptr<AIStrategicObject> object) {
        AIStrategicObject* raw = object.get();
        if (raw == nullptr || mObjects.count(raw->getId()) != 0) return nullptr;
        mObjects[raw->getId()] = std::move(object);
        return raw;
    }
    // The area of the id; null for an unknown id or an object that is no area.
    AIStrategicArea* getStrategicArea(int id) const {
        AIStrategicObject* object = getStrategicObject(id);
        return object != nullptr && object->getType() == 0 ? static_cast<AIStrategicArea*>(object) : nullptr;
    }
    // The strategic object of the index (its id); null for a negative or unknown index.
    AIStrategicObject* getStrategicObject(int index) const {
        auto it = index < 0 ? mObjects.end() : mObjects.find(index);
        return it == mObjects.end() ? nullptr : it->second.get();
    }

    // Every strategic object, in id order.
    std::vector<AIStrategicObject*> getStrategicObjects() const {
        std::vector<AIStrategicObject*> objects;
        objects.reserve(mObjects.size());
        for (const auto& [id, object] : mObjects) objects.push_back(object.get());
        return objects;
    }

    // Selects the area of exactly that name, or none when no area has it; true when found.
    bool setActive(const std::string& name) {
        auto it = mNames.find(name);
        mActiveArea = it == mNames.end() ? nullptr : it->second;
        return mActiveArea != nullptr;
    }
    // The selected area, or null; its name, or "".
    AIStrategicArea* getActiveArea() const { return mActiveArea; }
    std::string getActive() const { return mActiveArea != nullptr ? mActiveArea->getName() : std::string(); }

    // The debug switch: when set, the areas trace their temperature updates.
    bool enableDebug(bool enabled) { return m_debugEnabled = enabled; }
    bool isDebugEnabled() const { return m_debugEnabled; }

    // The one manager; null before it is made.
    static AIStrategicObjectManager* getInstance() { return m_instance; }
    inline static AIStrategicObjectManager* m_instance = nullptr;

private:
    std::map<int, std::unique_ptr<AIStrategicObject>> mObjects;
    std::map<std::string, AIStrategicArea*> mNames;
    AIStrategicArea* mActiveArea = nullptr;
    bool m_debugEnabled = false;
    int mAreaResets = 0;
    int mResets = 0;
};

// What the objects and the commanders do through each other.

inline int AIStrategicObject::releaseAssignedResources(int side) {
    SAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    return commander != nullptr ? static_cast<ISAI*>(commander)->releaseUnitsFromObject(m_id, side) : 0;
}

inline bool AIStrategicObject::releaseAssignedUnit(int botId, int side) {
    BotSet& assigned = m_assignedUnits[slot(side)];
    BotIterator it = assigned.find(botId);
    if (it == assigned.end()) return false;
    SAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(side) : nullptr;
    return commander != nullptr && static_cast<ISAI*>(commander)->releaseUnitFromObject(m_id, it, side);
}

// The commander's side applies, whatever side is passed. A released bot leaves the object's
// assigned set and its order is forgotten. An unknown object releases nothing.
inline int SAI::releaseUnitsFromObject(int objectId, int /*side*/) {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    AIStrategicObject* object = manager != nullptr ? manager->getStrategicObject(objectId) : nullptr;
    if (object == nullptr) return 0;
    AIStrategicObject::BotSet& assigned = object->getAssignedUnits(mSide);
    int released = 0;
    for (auto it = assigned.begin(); it != assigned.end(); ++released) {
        forgetOrder(*it);
        it = assigned.erase(it);
    }
    return released;
}

inline bool SAI::releaseUnitFromObject(int objectId, std::set<int>::iterator& assignedIt, int /*side*/) {
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    AIStrategicObject* object = manager != nullptr ? manager->getStrategicObject(objectId) : nullptr;
    if (object == nullptr) return true;
    AIStrategicObject::BotSet& assigned = object->getAssignedUnits(mSide);
    if (assignedIt == assigned.end()) return true;
    const int botId = *assignedIt;
    forgetOrder(botId);
    assignedIt = assigned.erase(assignedIt);
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    const AIStrategicArea* area = manager->getStrategicArea(objectId);
    zarn::streamDebug() << objectId << ' ' << (area != nullptr ? area->getName() : std::string()) << " dropped  bot: "
                        << botId << " @ " << now;
    return true;
}

// Entries 17 to 46 of the own and the enemy's vector: tickets, control points and time, then per
// strategic area (in id order) its status for this side, whether it is at the front, and its
// marks; the enemy's attacks and defences count the objects where this side has assigned bots.
inline void SAI::updateStates(float* own, float* enemy) {
    const int other = mSide == 1 ? 2 : 1;
    IAIEnvironment* environment = IAIEnvironment::instance;
    own[17] = environment != nullptr ? environment->getTickets(mSide) : 0.0f;
    enemy[17] = environment != nullptr ? environment->getTickets(other) : 0.0f;
    own[18] = environment != nullptr ? float(environment->getNumberOfControlPoints(mSide)) : 0.0f;
    enemy[18] = environment != nullptr ? float(environment->getNumberOfControlPoints(other)) : 0.0f;
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    own[19] = enemy[19] = now;
    const StrategyContainer* active = mActiveStrategy < mStrategies.size() ? &mStrategies[mActiveStrategy] : nullptr;
    own[20] = active != nullptr && active->strategy != nullptr ? now - active->activatedAt : 0.0f;
    enemy[20] = 0.0f;
    own[21] = own[22] = 0.0f;
    for (int i : {23, 24, 25, 42, 43, 44, 45, 46}) own[i] = enemy[i] = 0.0f;

    // The marks that count for a vector, with the front entry of those that have one.
    struct Mark {
        AIStrategicObject::StrategicObjectType type;
        int entry, frontEntry;
    };
    static constexpr Mark kMarks[] = {
        {AIStrategicObject::Flank, 26, 37},  {AIStrategicObject::Base, 27, 38},   {AIStrategicObject::Close, 28, 39},
        {AIStrategicObject::Centre, 29, 40}, {AIStrategicObject::Remote, 30, 41}, {AIStrategicObject::Route, 31, -1},
        {AIStrategicObject::Bridge, 32, -1}, {AIStrategicObject::North, 33, -1},  {AIStrategicObject::West, 34, -1},
        {AIStrategicObject::South, 35, -1},  {AIStrategicObject::East, 36, -1}};

    std::set<int> attacked, defended;
    AIStrategicObjectManager* manager = AIStrategicObjectManager::getInstance();
    for (AIStrategicObject* object : manager != nullptr ? manager->getStrategicObjects() : std::vector<AIStrategicObject*>()) {
        float* counted = nullptr;
        bool front = false;
        if (object->getType() == 0) {
            // An owned area counts in the own vector as the enemy's hostile one in the enemy's:
            // `held` is the vector of the side that holds it, at the front when a neighbour is
            // the other's.
            const auto heldArea = [&](float* held, float* other, StatusMap::Status otherStatus) {
                held[23] += 1.0f, other[25] += 1.0f;
                front = object->hasNeighbourWithStatus(otherStatus, mSide);
                if (front) held[43] += 1.0f, other[45] += 1.0f;
                else held[44] += 1.0f, other[46] += 1.0f;
                counted = held;
            };
            switch (object->getStatus(mSide)) {
            case StatusMap::Owned: heldArea(own, enemy, StatusMap::Hostile); break;
            case StatusMap::Hostile: heldArea(enemy, own, StatusMap::Owned); break;
            case StatusMap::Neutral:
                own[24] += 1.0f, enemy[24] += 1.0f;
                if (object->hasNeighbouringObjectWithStatus(StatusMap::Owned, mSide)) own[42] += 1.0f;
                if (object->hasNeighbouringObjectWithStatus(StatusMap::Hostile, mSide)) enemy[42] += 1.0f;
                break;
            default: {
                const auto* area = static_cast<const AIStrategicArea*>(object);
                zarn::streamDebug() << "UNKNOWN " << object->getId() << ' ' << area->getName() << ' ' << mSide;
                break;
            }
            }
        }
        if (object->getNumberOfAssignedUnits(mSide) > 0)
            (object->isAttack(mSide) ? attacked : defended).insert(object->getId());
        if (counted == nullptr) continue;
        for (const Mark& mark : kMarks) {
            if (!object->hasObjectTypeFlag(mark.type)) continue;
            counted[mark.entry] += 1.0f;
            if (front && mark.frontEntry >= 0) counted[mark.frontEntry] += 1.0f;
        }
    }
    enemy[21] = float(attacked.size());
    enemy[22] = float(defended.size());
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
    const std::vector<float> battle = unit->getBattleStrengths();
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
        const std::vector<float> strategic = unit->getStrategicStrengths();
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
        const std::vector<float> strategic = static_cast<const IPIUnit*>(equipment->getPlugIn(IPTUnit))->getStrategicStrengths();
        const size_t entry = m_attack[own] ? 0 : 1;
        m_assignedStrength[own] =
            int(float(m_assignedStrength[own]) + (entry < strategic.size() ? strategic[entry] : 0.0f));
    }

    std::vector<unsigned int> handles;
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
            if (m_takeable[own] && sums.friendlyCount > 0 && sums.enemyCount == 0) status = StatusMap::Owned;
            else if (m_takeable[slot(3 - side)] && sums.enemyCount > 0 && sums.friendlyCount == 0)
                status = StatusMap::Hostile;
        }
    } else {
        const IAIEnvironment* environment = IAIEnvironment::instance;
        const int owner = environment != nullptr ? environment->getOwnerOfControlPoint(m_controlPointId) : 0;
        if (owner == side) status = StatusMap::Owned;
        else if (owner != 0 || status != StatusMap::Neutral) status = StatusMap::Hostile;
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
// area at the front or safe behind it, an enemy's or a neutral one) and by its id. Without weights
// for the status (an unknown status) only the id's weight applies.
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

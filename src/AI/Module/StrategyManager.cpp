/*
 * Keeps strategies, prerequisites and conditions in three maps by name, with one active entry per
 * kind that creating or selecting sets and the editing calls work on. Links between the kinds are
 * looked up by name at the moment of the call, so the object named must have been created before.
 * Area names are different: they are kept and resolved later by completeStrategies and
 * completeConditions, once the areas exist. The maps own the objects; the active entries, kept
 * modifiers, area condition list and forced strategies only borrow them, which is why reset clears
 * all of them together.
 */
#include "AI/Module/StrategyManager.h"

#include <new>

#include "AIStrategic/Strategy.h"
#include "AIStrategic/StrategyPrerequisite.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/AISingleton.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// The names of a map in its order, each followed by a line feed.
template <class Map>
std::string strategyNamesOf(const Map& map) {
    // Only the keys are read, so one template serves all three maps. Names "b" and "a" give "a",
    // line feed, "b", line feed; an empty map gives an empty string.
    std::string names;
    for (const auto& entry : map) names += entry.first + "\n";
    return names;
}

void strategyAllocationFailed() { zarn::streamError() << "AI::Allocation failed"; }

// The object of the name, or null after the warning "<kind><name> does not exist.".
template <class T>
T* findOrWarn(const std::map<std::string, T*>& map, const std::string& name, const char* kind) {
    // Uses find because operator[] would add a null entry for an unknown name, which would then
    // show up in the lists and count as a name in use.
    auto it = map.find(name);
    if (it != map.end()) return it->second;
    zarn::streamWarning() << kind << name << " does not exist.";
    return nullptr;
}

// A new object of the name, stored in the map; null after the allocation error.
template <class T>
T* makeNamed(std::map<std::string, T*>& map, const std::string& name) {
    // The nothrow form turns a failed allocation into null, which the check below reports; plain
    // new would throw instead.
    auto* made = new (std::nothrow) T(name);
    if (made == nullptr) {
        strategyAllocationFailed();
        return nullptr;
    }
    // The name must be free, and callers check that first: emplace leaves an existing entry alone,
    // and the new object would then belong to nobody.
    map.emplace(name, made);
    return made;
}

// The trailing space in these texts matters, as findOrWarn writes the name straight after them.
constexpr const char* kStrategyKind = "The strategy ";
constexpr const char* kPrerequisiteKind = "The strategy prerequisite ";
constexpr const char* kConditionKind = "The strategy Condition ";

}  // namespace

StrategyManager::StrategyManager() {
    registerSingleton(m_instance, this, "AI/StrategyManager", __LINE__, "m_instance == 0",
                      "Singleton can't be initialied more than one time");
}

StrategyManager::~StrategyManager() {
    // The qualified call names this class's own reset, the one that runs in a destructor in any
    // case. It frees the objects, which the maps of plain pointers would not do by themselves.
    StrategyManager::reset();
    // setInstance may have put another manager in place, and that one must stay registered.
    if (m_instance == this) m_instance = nullptr;
}

// ---- Strategies --------------------------------------------------------------------------------

bool StrategyManager::createStrategy(const std::string& name) {
    if (m_strategies.count(name) != 0) {
        zarn::streamWarning() << "The strategy " << name << " already exists.";
        // Edits that follow a refused create find no active strategy and change nothing, instead
        // of altering the one that was active before.
        m_activeStrategy = {"NULL", nullptr};
        return false;
    }
    Strategy* made = makeNamed(m_strategies, name);
    // After a failed allocation the previous strategy stays active, unlike after a name in use.
    if (made != nullptr) m_activeStrategy = {name, made};
    return made != nullptr;
}

Strategy* StrategyManager::setActiveStrategy(const std::string& name) {
    Strategy* found = findOrWarn(m_strategies, name, kStrategyKind);
    // Name and pointer change together. "NULL" is just text for display; whether a strategy is
    // active is decided by the pointer.
    m_activeStrategy = {found != nullptr ? name : std::string("NULL"), found};
    return found;
}

Strategy* StrategyManager::getStrategy(const std::string& name) const {
    return findOrWarn(m_strategies, name, kStrategyKind);
}

std::string StrategyManager::listStrategies() const { return strategyNamesOf(m_strategies); }

// The active strategy, or null after the warning that there is none: the commands that edit it
// then change nothing and look no name up.
Strategy* StrategyManager::strategyToEdit() const {
    Strategy* active = getActiveStrategy();
    if (active == nullptr) zarn::streamWarning() << "There is no active strategy.";
    return active;
}

void StrategyManager::setPrerequisite(const std::string& prerequisiteName) {
    // An unknown name is not filtered out here: the look-up warns and its null is handed on to the
    // strategy.
    if (Strategy* active = strategyToEdit()) active->setPrerequisite(getPrerequisite(prerequisiteName));
}

bool StrategyManager::addRequiredPrecedingStrategy(const std::string& strategyName) {
    Strategy* active = strategyToEdit();
    // The look-up is made at once, so a strategy can only refer to one that was created earlier,
    // not to one defined later in the scripts.
    return active != nullptr && active->addRequiredPrecedingStrategy(getStrategy(strategyName));
}

bool StrategyManager::addProhibitedPrecedingStrategy(const std::string& strategyName) {
    Strategy* active = strategyToEdit();
    return active != nullptr && active->addProhibitedPrecedingStrategy(getStrategy(strategyName));
}

// A modifier kept while no strategy is active stays in the list; completion skips it.
bool StrategyManager::addSpecificObjectModifier(const std::string& objectName, float modifier) {
    // The entry holds the strategy itself, not "the active one", so selecting another later does
    // not move the modifier. The pointer stays good because strategies are deleted only in reset,
    // which empties this list too.
    m_specificObjectModifiers.push_back({objectName, getActiveStrategy(), modifier});
    return true;
}

// Each look-up selects the area in the strategic object manager: the last one stays selected.
void StrategyManager::completeStrategies() {
    AIStrategicObjectManager* areas = AIStrategicObjectManager::getInstance();
    // Without the object manager nothing is lost: the modifiers stay in the list for a later run.
    if (areas == nullptr) return;
    // The order matters for repeats: if one strategy keeps 1.5 and then 2.0 for the same area, it
    // is given 1.5 first and 2.0 last.
    for (const ObjectStrategyModifierTuple& tuple : m_specificObjectModifiers) {
        areas->setActive(tuple.objectName);
        AIStrategicArea* area = areas->getActiveArea();
        if (area != nullptr && tuple.strategy != nullptr)
            tuple.strategy->setSpecificStrategicObjectModifier(area->getId(), tuple.modifier);
    }
}

// ---- Prerequisites -----------------------------------------------------------------------------

bool StrategyManager::createPrerequisite(const std::string& name) {
    // Unlike createStrategy, a name in use leaves the active prerequisite alone, so conditions
    // added next go to the one that was active before.
    if (m_prerequisites.count(name) != 0) {
        zarn::streamWarning() << "The strategy prerequisite " << name << " already exists.";
        return false;
    }
    StrategyPrerequisite* made = makeNamed(m_prerequisites, name);
    if (made != nullptr) m_activePrerequisite = {name, made};
    return made != nullptr;
}

StrategyPrerequisite* StrategyManager::setActivePrerequisite(const std::string& name) {
    StrategyPrerequisite* found = findOrWarn(m_prerequisites, name, kPrerequisiteKind);
    m_activePrerequisite = {found != nullptr ? name : std::string(), found};
    return found;
}

StrategyPrerequisite* StrategyManager::getPrerequisite(const std::string& name) const {
    return findOrWarn(m_prerequisites, name, kPrerequisiteKind);
}

std::string StrategyManager::listPrerequisites() const { return strategyNamesOf(m_prerequisites); }

void StrategyManager::addCondition(const std::string& conditionName, float weight) {
    StrategyPrerequisite* active = getActivePrerequisite();
    // Checked before the condition is looked up, so without an active prerequisite this is the
    // only warning, even if the condition name is unknown too.
    if (active == nullptr) {
        zarn::streamWarning() << "There is no active strategy prerequisite.";
        return;
    }
    active->addCondition(getCondition(conditionName), weight);
}

// ---- Conditions --------------------------------------------------------------------------------

bool StrategyManager::storeCondition(const std::string& name, StrategyCondition* made) {
    // The create methods pass the result of their nothrow new straight in, so a failed allocation
    // is caught here for all of them.
    if (made == nullptr) {
        strategyAllocationFailed();
        return false;
    }
    // emplace gives the iterator of the stored entry, and map iterators stay valid while others
    // are added, so it can be kept as the active one. The name must be free: for a duplicate this
    // would select the old entry and leave the new condition without an owner.
    m_activeCondition = m_conditions.emplace(name, made).first;
    return true;
}

// Each create looks the name up before it makes anything: a name in use warns and leaves no
// condition active.
bool StrategyManager::conditionNameInUse(const std::string& name) {
    if (m_conditions.count(name) == 0) return false;
    zarn::streamWarning() << "The strategy condition " << name << " already exists.";
    // The end iterator stands for "no active condition"; the getters compare with it before they
    // read the entry.
    m_activeCondition = m_conditions.end();
    return true;
}

bool StrategyManager::createConstantCondition(const std::string& name, StrategyCondition::CompareType compareType,
                                              StrategyCondition::Compare compare, StrategyCondition::ConditionSide side,
                                              StrategyCondition::Conditional conditional, float value) {
    if (conditionNameInUse(name)) return false;
    return storeCondition(name,
                          new (std::nothrow) SCConstant(name, compareType, compare, side, conditional, value, 0.0f));
}

bool StrategyManager::createHomogenousCondition(const std::string& name, StrategyCondition::CompareType compareType,
                                                StrategyCondition::Compare compare,
                                                StrategyCondition::ConditionSide side,
                                                StrategyCondition::Conditional conditional) {
    if (conditionNameInUse(name)) return false;
    return storeCondition(name, new (std::nothrow) SCHomogeneous(name, compareType, compare, side, conditional, 0.0f));
}

bool StrategyManager::createHeterogeneousCondition(const std::string& name, StrategyCondition::CompareType compareType,
                                                   StrategyCondition::Compare compare,
                                                   StrategyCondition::ConditionSide side,
                                                   StrategyCondition::Conditional conditional,
                                                   StrategyCondition::Conditional conditional2) {
    if (conditionNameInUse(name)) return false;
    return storeCondition(
        name, new (std::nothrow) SCHeterogeneous(name, compareType, compare, side, conditional, conditional2, 0.0f));
}

bool StrategyManager::createAreaCondition(const std::string& name, const std::string& areaName,
                                          StatusMap::Status status) {
    if (conditionNameInUse(name)) return false;
    auto* made = new (std::nothrow) SCArea(name, areaName, -1, status);
    // Only a stored condition goes on to the area list, so that list never holds null and
    // completeConditions can call each entry unchecked.
    if (!storeCondition(name, made)) return false;
    // The map keeps only the base type, so this second list remembers which conditions are area
    // conditions. It borrows them; the map stays the owner.
    m_areaConditions.push_back(made);
    return true;
}

StrategyCondition* StrategyManager::getActiveCondition() const {
    return m_activeCondition != m_conditions.end() ? m_activeCondition->second : nullptr;
}

std::string StrategyManager::getActiveConditionName() const {
    return m_activeCondition != m_conditions.end() ? m_activeCondition->first : std::string();
}

StrategyCondition* StrategyManager::setActiveCondition(const std::string& name) {
    // The result is assigned before it is tested, so an unknown name also drops the condition that
    // was active.
    m_activeCondition = m_conditions.find(name);
    if (m_activeCondition == m_conditions.end()) zarn::streamWarning() << kConditionKind << name << " does not exist.";
    return getActiveCondition();
}

StrategyCondition* StrategyManager::getCondition(const std::string& name) const {
    return findOrWarn(m_conditions, name, kConditionKind);
}

std::string StrategyManager::listConditions() const { return strategyNamesOf(m_conditions); }

void StrategyManager::completeConditions() {
    // Has to run after the areas exist, since each condition looks its area up by name here.
    for (SCArea* condition : m_areaConditions) condition->updateArea();
}

// ---- Forced strategies -------------------------------------------------------------------------

std::string StrategyManager::forceStrategy(const std::string& name, int side) {
    // Keeps the index side - 1 inside the array of two: side 1 uses slot 0 and side 2 slot 1. Any
    // other side returns before a slot is touched.
    if (side != 1 && side != 2) return "Side must be 1 or 2, current side: " + std::to_string(side);
    // A plain find without a warning, because an unknown name is a valid request here: it releases
    // the side.
    auto it = m_strategies.find(name);
    if (it == m_strategies.end()) {
        m_forcedStrategies[side - 1] = nullptr;
        return "No active strategy chosen : " + name;
    }
    // The slot borrows the strategy from the map, and selecting another active strategy does not
    // change it. It holds until the side is forced again, released or reset.
    m_forcedStrategies[side - 1] = it->second;
    return "Strategy is activated : " + name;
}

bool StrategyManager::reset() {
    // The forced slots are cleared before the strategies are deleted, so getForcedStrategy has no
    // deleted strategy to give out.
    m_forcedStrategies[0] = m_forcedStrategies[1] = nullptr;
    StrategyDebug::setEnabled(false);
    // Holders go before what they were given: strategies first, then the prerequisites set on
    // them, then the conditions added to those.
    for (auto& [name, strategy] : m_strategies) delete strategy;
    m_strategies.clear();
    // The name now holds a text again, though a different one from the "NULL" of a failed
    // selection. Code that asks whether a strategy is active must test the pointer, not the name.
    m_activeStrategy = {"No Strategiws", nullptr};
    for (auto& [name, prerequisite] : m_prerequisites) delete prerequisite;
    m_prerequisites.clear();
    m_activePrerequisite = {"No Prerequisites", nullptr};
    // This also frees the area conditions, so their own list below is cleared without deleting
    // anything.
    for (auto& [name, condition] : m_conditions) delete condition;
    m_conditions.clear();
    // Clearing the map invalidates an iterator to any of its entries, so the active one must be
    // set back to the end before it is compared again.
    m_activeCondition = m_conditions.end();
    m_specificObjectModifiers.clear();
    m_areaConditions.clear();
    return true;
}

namespace {

// The program's one manager, made before it starts and kept to its end.
StrategyManager sStrategyManager;

}  // namespace

}  // namespace vosk::qv::ai

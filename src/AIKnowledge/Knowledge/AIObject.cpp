/*
 * Works out how strong, loaded and occupied a unit is, for the unit itself and for a side's record
 * of it, and hands out the handles under which records are found. Strategic strengths go from the
 * AI template, or a soldier's kit template, into AIObjectUnit; IPIUnit scales the unit's strengths
 * by a modifier made of health and ammunition when its time is set. Occupancy is not stored but
 * read from the world objects at each call. InformationManager chains its free slots into a queue
 * through the entries themselves.
 */
#include "AIKnowledge/Knowledge/AIObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPhysics.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "WorldObjTemplQV/QVSoldierTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "AI/TemplateLookup.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/QVfindEntryPoint.h"

namespace vosk::qv::ai {

// Null while there is no table. An AIObject remembers the serial of the table that issued its
// handles, so a new table here makes the handles it holds count as another table's.
InformationManager* informationManager = nullptr;

namespace {

// The player-control object of a world object: the object itself or its nearest ancestor that
// is one; null when there is none.
zarn::world::IPlayerControlObject* playerControlObjectOf(zarn::world::IObject* object) {
    // The walk starts at the object itself, so a caller that wants only what lies above it has to
    // pass the parent.
    for (zarn::world::IObject* o = object; o != nullptr; o = o->getParent()) {
        // A link in the chain that does not answer as a world object ends the search with null.
        if (o->queryInterface(zarn::world::IID_IObject) == nullptr) return nullptr;
        if (auto* pco = static_cast<zarn::world::IPlayerControlObject*>(
                o->queryInterface(zarn::world::IID_IPlayerControlObject)))
            return pco;
    }
    return nullptr;
}

AIObject* aiObjectOf(zarn::world::IObject* object) {
    return object != nullptr ? cachedCast<AIObject>(object->getAIObject()) : nullptr;
}

const AIObjectUnit* unitOf(const Information* information) {
    return unitPartOf(information != nullptr ? information->getAIObject() : nullptr);
}

// A missing object becomes kNoInformation, so callers can pass on a null occupant unchecked.
uint32_t handleFor(AIObject* object, int side) {
    return object != nullptr ? object->getInformation(side) : kNoInformation;
}

// Gives a read-only view of the shared template, or null when the source is of another type; the
// callers below then use their fallback values.
template <class T>
const T* sourceAs(const std::shared_ptr<AITemplatePlugIn>& source) {
    return cachedCast<const T>(source.get());
}

// Replaces the contents with zeros. A negative count is raised to 0 first, because cast to size_t
// it would ask for a huge table.
std::vector<float>& sized(std::vector<float>& table, int count) {
    table.assign(static_cast<size_t>(std::max(0, count)), 0.0f);
    return table;
}

// Tables are sized from this once, when a unit or a record is made, and do not grow in this code:
// one made without settings keeps empty tables, reads 0 and refuses stored values.
int settingsBattleStrengths() {
    return IAISettings::instance != nullptr ? IAISettings::instance->getNBattleStrengths() : 0;
}
int settingsStrategicStrengths() {
    return IAISettings::instance != nullptr ? IAISettings::instance->getNStrategicStrengths() : 0;
}

float unitGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

// Reads 0 outside the table, which lets callers copy between tables of different lengths. The sign
// is tested before the cast, as -1 would turn into a very large index.
int entryOf(const std::vector<int>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : 0;
}

// Refuses an index outside the table with a warning; else stores the value.
void storeStrength(std::vector<int>& table, int index, int value, const char* what) {
    if (index >= 0 && static_cast<size_t>(index) < table.size()) {
        table[static_cast<size_t>(index)] = value;
        return;
    }
    zarn::streamWarning() << "AIObjectUnit: " << what << " " << index << " is outside the " << table.size()
                          << "; nothing is set";
}

}  // namespace

// ---- What a side knows of a unit -------------------------------------------------------------------

IPIUnit::IPIUnit(Information* information, std::shared_ptr<AITemplatePlugIn> source)
    : InformationPlugIn(information), mSource(std::move(source)) {
    const float now = unitGameTime();
    // A record made at the game time's start has nothing worked out yet: a full load until then.
    mAmmo = 1.0f;
    mAmmo = getAmmo(now);
    mStrMod = 1.0f;
    // Both tables need their length before setTime below, since calculateStrengths fills only the
    // entries that exist.
    sized(mBattleStrengths, settingsBattleStrengths());
    sized(mStrategicStrengths, settingsStrategicStrengths());
    setTime(now);
}

void IPIUnit::setTime() { setTime(unitGameTime()); }

// The order matters: getAmmo refreshes mAmmo, calculateStrMod reads it, and calculateStrengths
// multiplies by the resulting modifier. A record without physical knowledge counts as having full
// health, 1.
void IPIUnit::setTime(float time) {
    InformationPlugIn::setTime(time);
    getAmmo(time);
    const auto* physical =
        mInformation != nullptr ? static_cast<const IPIPhysical*>(mInformation->getPlugIn(IPTPhysical)) : nullptr;
    calculateStrMod(physical != nullptr ? physical->getHealth() : 1.0f);
    calculateStrengths();
}

float IPIUnit::getAmmo() const { return getAmmo(unitGameTime()); }

// Answers the share of the full ammunition, worked out at most once per game time; mAmmo and
// mAmmoTime are the cache, which this const method updates.
float IPIUnit::getAmmo(float time) const {
    // Written as a negated comparison so that a NaN time also gets the cached value instead of a
    // new count.
    if (!(time > mAmmoTime)) return mAmmo;
    mAmmoTime = time;
    const auto* armament =
        mInformation != nullptr ? static_cast<const IPIArmament*>(mInformation->getPlugIn(IPTArmament)) : nullptr;
    if (armament == nullptr) return 1.0f;
    // Summed in 64 bits, so that adding several int counts cannot overflow.
    int64_t rounds = 0;
    for (const Weapon* weapon : armament->getWeapons()) {
        if (weapon == nullptr) continue;
        const int count = weapon->getAmmo();
        // One weapon with a negative count makes the whole unit read as fully loaded, whatever the
        // other weapons hold.
        if (count < 0) return 1.0f;
        rounds += count;
    }
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    const uint32_t full = unit != nullptr ? unit->getMaxAmmo() : 0;
    // 30 rounds of a full 120 give 0.25. The share is not capped, so more rounds than the
    // template's maximum give a value above 1; a maximum of 0 reads as full and avoids the
    // division by zero.
    mAmmo = full > 0 ? static_cast<float>(static_cast<double>(rounds) / static_cast<double>(full)) : 1.0f;
    return mAmmo;
}

// Ammunition weighs twice as much as health, and a quarter is granted regardless. If both curves
// gave 0.5, the modifier would be 0.125 + 0.25 + 0.25 = 0.625. The answer tells whether it differs
// at all from the last one; setTime does not use it.
bool IPIUnit::calculateStrMod(float health) {
    const float modifier = 0.25f * SCurve::calculate(health) + 0.5f * SCurve::calculate(mAmmo) + 0.25f;
    const bool changed = modifier != mStrMod;
    mStrMod = modifier;
    return changed;
}

// Rewrites the record's strengths from the unit's current whole numbers: a strength of 8 with a
// modifier of 0.625 becomes 5. Since it starts from the unit's values each time, repeated calls do
// not compound the modifier.
void IPIUnit::calculateStrengths() {
    mStrMod = std::clamp(mStrMod, 0.0f, 1.0f);
    const AIObjectUnit* unit = unitOf(mInformation);
    // Without a unit behind the record the tables keep their last values.
    if (unit == nullptr) return;
    // The record's table sets the range; an index the unit's own table lacks reads 0 there.
    for (size_t i = 0; i < mBattleStrengths.size(); ++i)
        mBattleStrengths[i] = static_cast<float>(unit->getBattleStrength(static_cast<int>(i))) * mStrMod;
    for (size_t i = 0; i < mStrategicStrengths.size(); ++i)
        mStrategicStrengths[i] = static_cast<float>(unit->getStrategicStrength(static_cast<int>(i))) * mStrMod;
}

float IPIUnit::getBattleStrength(int type) const {
    if (type < 0 || static_cast<size_t>(type) >= mBattleStrengths.size()) {
        // The flag limits the warning to one for each record, even if later calls ask for other
        // bad types.
        if (!mReportedStrengthType) {
            mReportedStrengthType = true;
            zarn::streamWarning() << "Strength type " << type << " is outside the " << mBattleStrengths.size()
                                  << " battle strengths: it reads 0";
        }
        return 0.0f;
    }
    return mBattleStrengths[static_cast<size_t>(type)];
}

float IPIUnit::getAverageStrategicStrength() const {
    // An empty table would otherwise divide by zero.
    if (mStrategicStrengths.empty()) return 0.0f;
    float sum = 0.0f;
    for (float value : mStrategicStrengths) sum += value;
    return sum / static_cast<float>(mStrategicStrengths.size());
}

// mSource is the template AIObjectUnit passed in when it made this plug-in, so this agrees with
// AIObjectUnit::getEquipmentType, including its fallback.
int IPIUnit::getEquipmentType() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr ? unit->equipmentType : 777;
}

bool IPIUnit::getAlwaysTargetSoldier() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr && unit->alwaysTargetSoldier;
}

bool IPIUnit::useNoPathfindingToGetToObject() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr && unit->useNoPathfindingToGetToObject;
}

// Uses the same fallback as AIObjectUnit::getSelectKey; change the two together.
int IPIUnit::getSelectKey() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr ? unit->selectKey : 14;
}

// The fallback equals the value a unit starts with before any player has left it, so callers see
// no difference between the two cases.
float IPIUnit::getLastPlayerPossesionTime() const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return unit != nullptr ? unit->getLastPlayerPossesionTime() : -1000.0f;
}

// Asks the live unit rather than a remembered state, so a record with an old time still answers
// for the present.
bool IPIUnit::isOccupied() const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return unit != nullptr && unit->isOccupied();
}

float IPIUnit::getEntryRadius() const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return unit != nullptr ? unit->getEntryRadius() : 0.0f;
}

bool IPIUnit::hasExposedSoldier() const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return unit != nullptr && unit->hasExposedSoldier();
}

// The unit answers with an AI object; it is turned into the handle of the asking side, so that the
// side reaches the occupant through its own record.
uint32_t IPIUnit::getOccupier(int side) const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return handleFor(unit != nullptr ? unit->getOccupier() : nullptr, side);
}

uint32_t IPIUnit::getOccupiedObject(int side) const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return handleFor(unit != nullptr ? unit->getOccupiedObject() : nullptr, side);
}

// ---- The unit capability ----------------------------------------------------------------------------

AIObjectUnit::AIObjectUnit(AIObject* owner, std::shared_ptr<AITemplatePlugIn> templatePlugIn)
    : AIObjectPlugIn(owner, std::move(templatePlugIn)),
      mBattleStrengths(static_cast<size_t>(std::max(0, settingsBattleStrengths())), 0),
      mStrategicStrengths(static_cast<size_t>(std::max(0, settingsStrategicStrengths())), 0) {}

// Live and known records get the same kind of plug-in, hence the unused flag. The template is
// shared with the record. Null, after an error, when memory runs out, so the result needs a test.
InformationPlugIn* AIObjectUnit::createInformationPlugIn(Information* information, bool /*real*/) {
    auto* made = new (std::nothrow) IPIUnit(information, mTemplate);
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

const AITemplateUnit* AIObjectUnit::unitTemplate() const { return sourceAs<AITemplateUnit>(mTemplate); }

// Runs again at each update, so it must stay repeatable: the template is filled only once, while
// the strategic strengths are written anew.
void AIObjectUnit::init() {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    // The constness is dropped only for initFromObject below, which fills the template from the
    // first object that uses it.
    auto* unit = const_cast<AITemplateUnit*>(unitTemplate());
    if (unit == nullptr) return;
    // The template is shared, so later units find it filled and skip both the check and the
    // filling.
    if (!unit->isInitiatedFromObject()) {
        if (playerControlObjectOf(world) == nullptr) {
            const zarn::world::IObjectTemplate* t = world != nullptr ? world->getTemplate() : nullptr;
            reportAIAssertion("AIKnowledge/AIObjectUnit", __LINE__,
                              "getPlayerControlObject(mpObject->getObject()) != __null",
                              ("AIUnit created on non PCO:" + (t != nullptr ? t->getName() : std::string())).c_str());
        }
        unit->initFromObject(world);
    }
    zarn::world::IObjectTemplate* objectTemplate = world != nullptr ? world->getTemplate() : nullptr;
    // The default source, used for whatever is no soldier and for a soldier whose kit has no AI
    // kit template.
    const std::vector<int>* strategic = &unit->getStrategicStrengths();
    if (objectTemplate != nullptr &&
        objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) != nullptr) {
        const auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(world);
        // The soldier knows his kit only by id; the object manager turns it into the object.
        // Without a manager or a soldier interface there is no kit.
        zarn::world::IObject* kit =
            soldier != nullptr && zarn::world::objectManager != nullptr
                ? zarn::world::objectManager->getObjectFromGrid(static_cast<unsigned>(soldier->getKitId()))
                : nullptr;
        zarn::world::IObjectTemplate* kitKind = kit != nullptr ? kit->getTemplate() : nullptr;
        const auto* simple = kitKind != nullptr
                                 ? static_cast<const zarn::world::SimpleObjectTemplate*>(
                                       kitKind->queryImplementation(zarn::world::CID_SimpleObjectTemplate))
                                 : nullptr;
        // With no usable kit the strengths stay as they are: zeros from the constructor, or those
        // of the last kit found. The next update tries again.
        if (simple == nullptr) return;
        KitTemplate* kitTemplate = TemplateLookup<KitTemplate>::instance != nullptr
                                       ? TemplateLookup<KitTemplate>::instance->getTemplate(simple->getAITemplate())
                                       : nullptr;
        // The kit's values replace the whole table and are not mixed with the template's, so the
        // copy further down has to be skipped.
        if (kitTemplate != nullptr) {
            for (size_t i = 0; i < mStrategicStrengths.size(); ++i)
                mStrategicStrengths[i] = kitTemplate->getStrategicStrength(static_cast<int>(i));
            return;
        }
    }
    // A template list shorter than the table is filled up with zeros: with three strengths and two
    // entries, the third becomes 0.
    for (size_t i = 0; i < mStrategicStrengths.size(); ++i)
        mStrategicStrengths[i] = entryOf(*strategic, static_cast<int>(i));
}

bool AIObjectUnit::isOccupied() const {
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(mOwner != nullptr ? mOwner->getObject() : nullptr);
    return pco != nullptr && pco->isOccupied();
}

// The occupant is asked for only while the player-control object says it is occupied; an occupant
// without an AI object gives null as well.
AIObject* AIObjectUnit::getOccupier() const {
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(mOwner != nullptr ? mOwner->getObject() : nullptr);
    return pco != nullptr && pco->isOccupied() ? aiObjectOf(pco->getOccupingObject()) : nullptr;
}

AIObject* AIObjectUnit::getOccupiedObject() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    zarn::world::IObjectTemplate* objectTemplate = world != nullptr ? world->getTemplate() : nullptr;
    if (objectTemplate == nullptr || objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) == nullptr)
        return nullptr;
    // Starts at the parent because the search includes its starting object: a soldier who is a
    // player-control object himself would otherwise be found as his own vehicle.
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(world->getParent());
    return pco != nullptr
               ? aiObjectOf(static_cast<zarn::world::IObject*>(pco->queryInterface(zarn::world::IID_IObject)))
               : nullptr;
}

// Follows a chain from the player-control object to its entry point, that one's template and the
// radius; a gap at any step gives 0.
float AIObjectUnit::getEntryRadius() const {
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(mOwner != nullptr ? mOwner->getObject() : nullptr);
    zarn::world::IObject* entry = pco != nullptr ? zarn::world::getEntryPoint(pco) : nullptr;
    zarn::world::IObjectTemplate* kind = entry != nullptr ? entry->getTemplate() : nullptr;
    const auto* entryTemplate = kind != nullptr ? static_cast<const zarn::world::EntryPointTemplate*>(
                                                      kind->queryImplementation(zarn::world::CID_EntryPointTemplate))
                                                : nullptr;
    return entryTemplate != nullptr ? entryTemplate->getEntryRadius() : 0.0f;
}

bool AIObjectUnit::hasExposedSoldier() const {
    const AITemplateUnit* unit = unitTemplate();
    return unit != nullptr && unit->hasExposedSoldier;
}

int AIObjectUnit::getSelectKey() const {
    const AITemplateUnit* unit = unitTemplate();
    return unit != nullptr ? unit->selectKey : 14;
}

bool AIObjectUnit::useNoPathfindingToGetToObject() const {
    const AITemplateUnit* unit = unitTemplate();
    return unit != nullptr && unit->useNoPathfindingToGetToObject;
}

bool AIObjectUnit::getAlwaysTargetSoldier() const {
    const AITemplateUnit* unit = unitTemplate();
    return unit != nullptr && unit->alwaysTargetSoldier;
}

int AIObjectUnit::getEquipmentType() const {
    const AITemplateUnit* unit = unitTemplate();
    return unit != nullptr ? unit->equipmentType : 777;
}

// Here a missing template gives kUnknownMaxAmmo, whereas IPIUnit::getAmmo takes 0 in that case and
// so reads a full load.
uint32_t AIObjectUnit::getMaxAmmo() const {
    const AITemplateUnit* unit = unitTemplate();
    return unit != nullptr ? unit->getMaxAmmo() : AITemplateUnit::kUnknownMaxAmmo;
}

int AIObjectUnit::getBattleStrength(int index) const { return entryOf(mBattleStrengths, index); }
int AIObjectUnit::getStrategicStrength(int index) const { return entryOf(mStrategicStrengths, index); }
void AIObjectUnit::setBattleStrength(int index, int value) {
    storeStrength(mBattleStrengths, index, value, "battle strength");
}
void AIObjectUnit::setStrategicStrength(int index, int value) {
    storeStrength(mStrategicStrengths, index, value, "strategic strength");
}

// The information plug-in of each object kind.
InformationPlugIn* AIObjectPlugIn::createInformationPlugIn(Information* information, bool real) {
    InformationPlugIn* made = nullptr;
    // Only the cover kind is made here. A kind with a plug-in of its own overrides this method, as
    // AIObjectUnit does; the rest get null, which is no error and is not reported.
    switch (getId()) {
        case AOKCover: made = new (std::nothrow) IPICover(information); break;
        default: return nullptr;
    }
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

InformationPlugIn* AIObjectPlugIn::createInformationPlugIn(uint32_t handle, bool real) {
    Information* information = informationOf(handle);
    if (information == nullptr) {
        // Indexed by the plug-in's kind, so the order must follow the kinds' numbers; the range is
        // checked before the lookup.
        static constexpr const char* kPaths[AOKNumberOfKinds] = {
            "AIKnowledge/AIObjectCover", "AIKnowledge/AIObjectPhysical", "AIKnowledge/AIObjectMobile",
            "AIKnowledge/AIObjectUnit",  "AIKnowledge/AIObjectArmament", "AIKnowledge/AIObjectControlInfo"};
        const int kind = getId();
        const std::string text = "Information isn't registered. Handle: " + std::to_string(handle);
        reportAIAssertion(kind >= 0 && kind < AOKNumberOfKinds ? kPaths[kind] : "AIKnowledge/AIObject", 60, "pInfo",
                          text.c_str());
        informationAsked(handle);
        return nullptr;
    }
    InformationPlugIn* made = createInformationPlugIn(information, real);
    // Comes after the plug-in is made and even if that failed: the armament overrides it to
    // remember the handle and tell that record of later updates.
    informationAsked(handle);
    return made;
}

// ---- The handle table -----------------------------------------------------------------------------

InformationManager::InformationManager() : mEntries(new (std::nothrow) Entry[kSlots + 1]), mSerial(++sTablesMade) {
    // Without memory the table stays unusable: registerInformation then answers 0, as do
    // getFirstFree and getLastFree.
    if (mEntries == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    for (uint32_t i = 0; i < kSlots; ++i) {
        mEntries[i].record = nullptr;
        // Slots are numbered from 1 and 0 ends the chain, so entry i, which is slot i + 1, links
        // to slot i + 2. With four slots the links would be 2, 3, 4, 0.
        mEntries[i].link = static_cast<uint16_t>(i + 1 < kSlots ? i + 2 : 0);
        mEntries[i].generation = 0;
        mEntries[i].issued = false;
    }
    header().freeList = {1, kSlots};
    header().link = 0;
    header().generation = 0;
    header().issued = false;
}

// Takes the slot at the head of the free queue and answers its handle, or 0 when no slot is free.
// No valid handle is 0, because slot numbers start at 1.
uint32_t InformationManager::registerInformation(Information* information) {
    if (mEntries == nullptr) return 0;
    auto& list = header().freeList;
    if (list.head < 1) return 0;
    const uint32_t slot = list.head;
    Entry& entry = mEntries[slot - 1];
    entry.record = information;
    // Taking the last free slot clears both ends; unregisterInformation relies on the zero tail to
    // see that the queue is empty.
    if (list.head == list.tail)
        list.head = list.tail = 0;
    else
        list.head = entry.link;
    entry.link = 0;
    entry.issued = true;
    // The slot fills the low 16 bits and the generation the bits above: slot 5 in generation 2
    // gives 0x20005.
    return slot | (static_cast<uint32_t>(entry.generation) << 16);
}

// Points a live handle at another record, so its holders see the new one without a new handle. The
// former record is not destroyed here; that stays with its owner.
void InformationManager::setInformation(uint32_t handle, Information* information) {
    Entry* entry = liveSlot(handle);
    if (entry == nullptr) {
        reportAIAssertion("Fendral/AI/InformationManager", __LINE__, "false", "");
        return;
    }
    entry->record = information;
}

// Frees the slot but not the record. A handle that is no longer live is ignored without a report,
// unlike in setInformation.
void InformationManager::unregisterInformation(uint32_t handle) {
    Entry* entry = liveSlot(handle);
    if (entry == nullptr) return;
    const uint32_t slot = handle & 0xFFFFu;
    // The next handle for this slot differs from the one given up: after 0x20005, slot 5 comes
    // back as 0x30005.
    ++entry->generation;
    entry->record = nullptr;
    entry->link = 0;
    entry->issued = false;
    auto& list = header().freeList;
    // The slot joins at the tail while handles are taken from the head, so it is reused only after
    // the slots already waiting. In an empty queue it becomes the head too.
    if (list.tail != 0)
        mEntries[list.tail - 1].link = static_cast<uint16_t>(slot);
    else
        list.head = slot;
    list.tail = slot;
}

// This and getLastFree answer slot numbers without a generation, not handles; 0 means that no slot
// is free or that there is no table.
uint32_t InformationManager::getFirstFree() const { return mEntries != nullptr ? header().freeList.head : 0; }
uint32_t InformationManager::getLastFree() const { return mEntries != nullptr ? header().freeList.tail : 0; }

}  // namespace vosk::qv::ai

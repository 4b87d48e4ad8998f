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

namespace vosk::qv::ai {

InformationManager* informationManager = nullptr;

namespace {


// The player-control object of a world object: the object itself or its nearest ancestor that
// is one; null when there is none.
zarn::world::IPlayerControlObject* playerControlObjectOf(zarn::world::IObject* object) {
    for (zarn::world::IObject* o = object; o != nullptr; o = o->getParent()) {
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
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? cachedCast<const AIObjectUnit>(object->getPlugIn(AOKUnit)) : nullptr;
}

uint32_t handleFor(AIObject* object, int side) { return object != nullptr ? object->getInformation(side) : kNoInformation; }

template <class T>
const T* sourceAs(const std::shared_ptr<AITemplatePlugIn>& source) {
    return cachedCast<const T>(source.get());
}

}  // namespace

// ---- Information plug-ins ----------------------------------------------------------------------

Weapon* IPIArmament::getLastFiredWeapon() const {
    AIObject* object = mInformation->getAIObject();
    return object != nullptr ? object->getLastFiredWeapon() : nullptr;
}

std::vector<float> IPIUnit::getBattleStrengths() const {
    std::vector<float> strengths;
    if (const auto* unit = sourceAs<AITemplateUnit>(mSource))
        for (int value : unit->getBattleStrengths()) strengths.push_back(static_cast<float>(value));
    return strengths;
}

std::vector<float> IPIUnit::getStrategicStrengths() const {
    std::vector<float> strengths;
    if (const auto* unit = sourceAs<AITemplateUnit>(mSource))
        for (int value : unit->getStrategicStrengths()) strengths.push_back(static_cast<float>(value));
    return strengths;
}

float IPIUnit::getBattleStrength(int type) const {
    const int types = IAISettings::instance != nullptr ? IAISettings::instance->getNBattleStrengths() : 0;
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    if (type < 0 || type >= types) {
        if (!mReportedStrengthType) {
            mReportedStrengthType = true;
            zarn::streamWarning() << "Strength type " << type << " is outside the " << types
                                  << " battle strengths: it reads 0";
        }
        return 0.0f;
    }
    if (unit == nullptr || static_cast<size_t>(type) >= unit->getBattleStrengths().size()) return 0.0f;
    return static_cast<float>(unit->getBattleStrengths()[static_cast<size_t>(type)]);
}

int IPIUnit::getEquipmentType() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr ? unit->equipmentType : 777;
}

bool IPIUnit::getAlwaysTargetSoldier() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr && unit->alwaysTargetSoldier;
}

bool IPIUnit::isOccupied() const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return unit != nullptr && unit->isOccupied();
}

bool IPIUnit::hasExposedSoldier() const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return unit != nullptr && unit->hasExposedSoldier();
}

uint32_t IPIUnit::getOccupier(int side) const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return handleFor(unit != nullptr ? unit->getOccupier() : nullptr, side);
}

uint32_t IPIUnit::getOccupiedObject(int side) const {
    const AIObjectUnit* unit = unitOf(mInformation);
    return handleFor(unit != nullptr ? unit->getOccupiedObject() : nullptr, side);
}

// ---- The unit capability ----------------------------------------------------------------------------

bool AIObjectUnit::isOccupied() const {
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(mOwner != nullptr ? mOwner->getObject() : nullptr);
    return pco != nullptr && pco->isOccupied();
}

AIObject* AIObjectUnit::getOccupier() const {
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(mOwner != nullptr ? mOwner->getObject() : nullptr);
    return pco != nullptr && pco->isOccupied() ? aiObjectOf(pco->getOccupingObject()) : nullptr;
}

AIObject* AIObjectUnit::getOccupiedObject() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    zarn::world::IObjectTemplate* objectTemplate = world != nullptr ? world->getTemplate() : nullptr;
    if (objectTemplate == nullptr || objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) == nullptr)
        return nullptr;
    zarn::world::IPlayerControlObject* pco = playerControlObjectOf(world->getParent());
    return pco != nullptr ? aiObjectOf(static_cast<zarn::world::IObject*>(pco->queryInterface(zarn::world::IID_IObject)))
                          : nullptr;
}

bool AIObjectUnit::hasExposedSoldier() const {
    const auto* unit = sourceAs<AITemplateUnit>(mTemplate);
    return unit != nullptr && unit->hasExposedSoldier;
}

const std::vector<int>& AIObjectUnit::getBattleStrengths() const {
    static const std::vector<int> none;
    const auto* unit = sourceAs<AITemplateUnit>(mTemplate);
    return unit != nullptr ? unit->getBattleStrengths() : none;
}

int AIObjectUnit::getSelectKey() const {
    const auto* unit = sourceAs<AITemplateUnit>(mTemplate);
    return unit != nullptr ? unit->selectKey : 14;
}

bool AIObjectUnit::useNoPathfindingToGetToObject() const {
    const auto* unit = sourceAs<AITemplateUnit>(mTemplate);
    return unit != nullptr && unit->useNoPathfindingToGetToObject;
}

// ---- The control information ----------------------------------------------------------------------

int AIObjectControlInfo::getDriveControls() const {
    const auto* control = sourceAs<AITemplateControlInfo>(mTemplate);
    return control != nullptr ? control->getDriveControls() : 0;
}

// The information plug-in of each object kind.
InformationPlugIn* AIObjectPlugIn::createInformationPlugIn(Information* information, bool real) {
    InformationPlugIn* made = nullptr;
    switch (getId()) {
    case AOKCover: made = new (std::nothrow) IPICover(information, mTemplate); break;
    case AOKUnit: made = new (std::nothrow) IPIUnit(information, mTemplate); break;
    case AOKArmament: made = new (std::nothrow) IPIArmament(information, !real); break;
    case AOKControlInfo: made = new (std::nothrow) IPIControlInfo(information); break;
    default: return nullptr;
    }
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

InformationPlugIn* AIObjectPlugIn::createInformationPlugIn(uint32_t handle, bool real) {
    Information* information = informationOf(handle);
    if (information == nullptr) {
        static constexpr const char* kPaths[AOKNumberOfKinds] = {
            "AIKnowledge/AIObjectCover", "AIKnowledge/AIObjectPhysical", "AIKnowledge/AIObjectMobile",
            "AIKnowledge/AIObjectUnit",  "AIKnowledge/AIObjectArmament", "AIKnowledge/AIObjectControlInfo"};
        const int kind = getId();
        const std::string text = "Information isn't registered. Handle: " + std::to_string(handle);
        reportAIAssertion(kind >= 0 && kind < AOKNumberOfKinds ? kPaths[kind] : "AIKnowledge/AIObject", 60, "pInfo",
                          text.c_str());
        return nullptr;
    }
    return createInformationPlugIn(information, real);
}

// ---- The handle table -----------------------------------------------------------------------------

InformationManager::InformationManager() : mEntries(new (std::nothrow) Entry[kSlots + 1]), mSerial(++sTablesMade) {
    if (mEntries == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    for (uint32_t i = 0; i < kSlots; ++i) {
        mEntries[i].record = nullptr;
        mEntries[i].link = static_cast<uint16_t>(i + 1 < kSlots ? i + 2 : 0);
        mEntries[i].generation = 0;
        mEntries[i].issued = false;
    }
    header().freeList = {1, kSlots};
    header().link = 0;
    header().generation = 0;
    header().issued = false;
}

uint32_t InformationManager::registerInformation(Information* information) {
    if (mEntries == nullptr) return 0;
    auto& list = header().freeList;
    if (list.head < 1) return 0;
    const uint32_t slot = list.head;
    Entry& entry = mEntries[slot - 1];
    entry.record = information;
    if (list.head == list.tail)
        list.head = list.tail = 0;
    else
        list.head = entry.link;
    entry.link = 0;
    entry.issued = true;
    return slot | (static_cast<uint32_t>(entry.generation) << 16);
}

void InformationManager::setInformation(uint32_t handle, Information* information) {
    Entry* entry = liveSlot(handle);
    if (entry == nullptr) {
        reportAIAssertion("Fendral/AI/InformationManager", __LINE__, "false", "");
        return;
    }
    entry->record = information;
}

void InformationManager::unregisterInformation(uint32_t handle) {
    Entry* entry = liveSlot(handle);
    if (entry == nullptr) return;
    const uint32_t slot = handle & 0xFFFFu;
    ++entry->generation;
    entry->record = nullptr;
    entry->link = 0;
    entry->issued = false;
    auto& list = header().freeList;
    if (list.tail != 0)
        mEntries[list.tail - 1].link = static_cast<uint16_t>(slot);
    else
        list.head = slot;
    list.tail = slot;
}

uint32_t InformationManager::getFirstFree() const { return mEntries != nullptr ? header().freeList.head : 0; }
uint32_t InformationManager::getLastFree() const { return mEntries != nullptr ? header().freeList.tail : 0; }

}  // namespace vosk::qv::ai

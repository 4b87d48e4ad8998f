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

float IPIPhysical::getRadius() const {
    AIObject* object = described()->getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? world->getBoundingRadius() : 0.0f;
}

zarn::LocalBoundingBox IPIPhysical::getLocalBoundingBox() const {
    AIObject* object = described()->getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    if (world == nullptr) return zarn::LocalBoundingBox(zarn::Vec3(0.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 0.0f));
    if (zarn::geom::IGeometry* geometry = world->getGeometry()) return geometry->getBoundingBox();
    const float r = world->getBoundingRadius();
    return zarn::LocalBoundingBox(zarn::Vec3(-r, -r, -r), zarn::Vec3(r, r, r));
}

bool IPIPhysical::isTouchingLand(zarn::Vec3& normal) const {
    AIObject* object = described()->getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    IAIEnvironment* environment = IAIEnvironment::instance;
    if (world == nullptr || environment == nullptr) return false;
    const zarn::Pos3 at = world->getAbsolutePosition();
    const float ground = environment->getHeight(at.x, at.z);
    environment->getNormal(at.x, at.z, normal);
    return ground >= environment->getWaterLevel(at.x, at.z) && at.y - world->getBoundingRadius() <= ground;
}

namespace {
// The armour of the world object the record stands for; null without one or once it is gone.
const zarn::world::IArmor* recordArmour(const Information& information) {
    AIObject* object = information.getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? static_cast<const zarn::world::IArmor*>(
                                  world->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor))
                            : nullptr;
}
}  // namespace

float IPIPhysical::getHealth() const {
    const zarn::world::IArmor* armour = recordArmour(*described());
    if (armour == nullptr || !(armour->getMaxHitPoints() > 0.0f)) return 0.0f;
    return armour->getHitPoints() / armour->getMaxHitPoints();
}

float IPIPhysical::getMaxHealth() const {
    const zarn::world::IArmor* armour = recordArmour(*described());
    return armour != nullptr ? armour->getMaxHitPoints() : 0.0f;
}

int IPIPhysical::getMaterial() const {
    const zarn::world::IArmor* armour = recordArmour(*described());
    return armour != nullptr ? armour->getMaterial() : 0;
}

int IPIPhysical::getStrengthType() const {
    const auto* physical = sourceAs<AITemplatePhysical>(mSource);
    return physical != nullptr ? physical->strengthType : CSTInfantry;
}

int IPIMobile::getVehicleNumber() const {
    const auto* mobile = sourceAs<AITemplateMobile>(mSource);
    return mobile != nullptr ? mobile->vehicleNumber : -1;
}

float IPIMobile::getMaxSpeed() const {
    const auto* mobile = sourceAs<AITemplateMobile>(mSource);
    return mobile != nullptr ? mobile->maxSpeed : 0.0f;
}

float IPIMobile::getSoundSphereRadiusMax() const {
    const auto* mobile = sourceAs<AITemplateMobile>(mSource);
    return mobile != nullptr ? mobile->soundSphereRadiusMax : 100.0f;
}

float IPIMobile::getSoundSphereRadiusMin() const {
    const auto* mobile = sourceAs<AITemplateMobile>(mSource);
    return mobile != nullptr ? mobile->soundSphereRadiusMin : 10.0f;
}

float IPIMobile::getHearingProbabilityMin() const {
    const auto* mobile = sourceAs<AITemplateMobile>(mSource);
    return mobile != nullptr ? mobile->hearingProbabilityMin : 0.01f;
}

float IPIMobile::getHearingProbabilityMax() const {
    const auto* mobile = sourceAs<AITemplateMobile>(mSource);
    return mobile != nullptr ? mobile->hearingProbabilityMax : 0.1f;
}

float IPIMobile::getSoundSphereRadius() const {
    const float speed = getSpeedMagnitude();
    const float maxSpeed = getMaxSpeed();
    if (speed >= maxSpeed) return getSoundSphereRadiusMax();
    const float s = speed / maxSpeed;
    return getSoundSphereRadiusMin() * (1.0f - s) + getSoundSphereRadiusMax() * s;
}

Weapon* IPIArmament::getLastFiredWeapon() const {
    AIObject* object = mInformation->getAIObject();
    return object != nullptr ? object->getLastFiredWeapon() : nullptr;
}

namespace {
const zarn::world::IPhysicsNode* physicsOf(const Information* information) {
    AIObject* object = information->getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? world->getPhysicsNode() : nullptr;
}
}  // namespace

void IPIMobile::getPositionEstimate(zarn::Pos3& out) const { out = mInformation->getPosition(); }

void IPIMobile::getPositionEstimate(float time, zarn::Pos3& out) const {
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    const zarn::Vec3 speed = getSpeed();
    out = mInformation->getPosition();
    out.x += speed.x * (time - now);
    out.y += speed.y * (time - now);
    out.z += speed.z * (time - now);
}

float IPIPhysical::getMass() const {
    const zarn::world::IPhysicsNode* node = physicsOf(described());
    return node != nullptr ? node->getMass() : 0.0f;
}

zarn::Vec3 IPIMobile::getSpeed() const {
    const zarn::world::IPhysicsNode* node = physicsOf(mInformation);
    return node != nullptr ? node->getPositionalSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

float IPIMobile::getSpeedMagnitude() const {
    const zarn::Vec3 speed = getSpeed();
    return std::sqrt(speed.dot(speed));
}

zarn::Vec3 IPIMobile::getRotationalSpeed() const {
    const zarn::world::IPhysicsNode* node = physicsOf(mInformation);
    return node != nullptr ? node->getRotationalSpeed() : zarn::Vec3(0.0f, 0.0f, 0.0f);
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
    case AOKPhysical: made = new (std::nothrow) IPIPhysical(information, mTemplate); break;
    case AOKMobile: made = new (std::nothrow) IPIMobile(information, mTemplate); break;
    case AOKUnit: made = new (std::nothrow) IPIUnit(information, mTemplate); break;
    case AOKArmament: made = new (std::nothrow) IPIArmament(information, !real); break;
    case AOKControlInfo: made = new (std::nothrow) IPIControlInfo(information); break;
    default: return nullptr;
    }
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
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

#include "AIKnowledge/Knowledge/AIObject.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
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

float aiGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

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
    return object != nullptr ? dynamic_cast<AIObject*>(object->getAIObject()) : nullptr;
}

const AIObjectUnit* unitOf(const Information* information) {
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<const AIObjectUnit*>(object->getPlugIn(AOKUnit)) : nullptr;
}

uint32_t handleFor(AIObject* object, int side) { return object != nullptr ? object->getInformation(side) : kNoInformation; }

template <class T>
const T* sourceAs(const std::shared_ptr<AITemplatePlugIn>& source) {
    return dynamic_cast<const T*>(source.get());
}

}  // namespace

// ---- Information plug-ins ----------------------------------------------------------------------

float IPIPhysical::getRadius() const {
    AIObject* object = mInformation->getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? world->getBoundingRadius() : 0.0f;
}

zarn::LocalBoundingBox IPIPhysical::getLocalBoundingBox() const {
    AIObject* object = mInformation->getAIObject();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    if (world == nullptr) return zarn::LocalBoundingBox(zarn::Vec3(0.0f, 0.0f, 0.0f), zarn::Vec3(0.0f, 0.0f, 0.0f));
    if (zarn::geom::IGeometry* geometry = world->getGeometry()) return geometry->getBoundingBox();
    const float r = world->getBoundingRadius();
    return zarn::LocalBoundingBox(zarn::Vec3(-r, -r, -r), zarn::Vec3(r, r, r));
}

bool IPIPhysical::isTouchingLand(zarn::Vec3& normal) const {
    AIObject* object = mInformation->getAIObject();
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
    const zarn::world::IArmor* armour = recordArmour(*mInformation);
    if (armour == nullptr || !(armour->getMaxHitPoints() > 0.0f)) return 0.0f;
    return armour->getHitPoints() / armour->getMaxHitPoints();
}

float IPIPhysical::getMaxHealth() const {
    const zarn::world::IArmor* armour = recordArmour(*mInformation);
    return armour != nullptr ? armour->getMaxHitPoints() : 0.0f;
}

int IPIPhysical::getMaterial() const {
    const zarn::world::IArmor* armour = recordArmour(*mInformation);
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

AIWeapon* IPIArmament::getLastFiredWeapon() const {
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
    const zarn::world::IPhysicsNode* node = physicsOf(mInformation);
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

// ---- Information records -------------------------------------------------------------------------

Information::Information(AIObject* object, int side, uint32_t types, float basicTemp, float time)
    : mObject(object), mSide(side), mTypes(types), mTemperature(basicTemp), mTime(time),
      mPosition(0.0f, 0.0f, 0.0f), mTransformation(zarn::Mat4::getIdentity()), mObjectSide(object != nullptr ? object->getSide() : side) {}

int Information::getSide() const {
    if (mObject != nullptr) mObjectSide = mObject->getSide();
    return mObjectSide;
}

Information::~Information() = default;

const zarn::Pos3& Information::getPosition() {
    if (zarn::world::IObject* world = mObject != nullptr ? mObject->getObject() : nullptr)
        mPosition = world->getAbsolutePosition();
    return mPosition;
}

const zarn::Mat4& Information::getTransformation() {
    if (zarn::world::IObject* world = mObject != nullptr ? mObject->getObject() : nullptr)
        mTransformation = world->getAbsoluteTransformation();
    return mTransformation;
}

zarn::Vec3 Information::getFaceing() {
    const zarn::Mat4& m = getTransformation();
    return zarn::Vec3(m[8], m[9], m[10]);
}

namespace {
float clearanceAt(const zarn::Pos3& p) {
    const IAIEnvironment* environment = IAIEnvironment::instance;
    if (environment == nullptr) return p.y;
    return std::min(environment->getAltitude(p), p.y - environment->getWaterLevel(p.x, p.z));
}
}  // namespace

float Information::getAltitude() { return clearanceAt(getPosition()); }

float Information::getAltitude(const zarn::Vec3& offset) {
    zarn::Pos3 p = getPosition();
    float result = clearanceAt(p);
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const float n = static_cast<float>(mAltitudeSteps);
    const zarn::Vec3 step(offset.x / n, offset.y / n, offset.z / n);
    p = zarn::Pos3(p.x + step.x, p.y + step.y, p.z + step.z);
    float travelled = length / n;
    if (!(travelled < length)) return result;
    do {
        p = zarn::Pos3(p.x + step.x, p.y + step.y, p.z + step.z);
        result = std::min(result, clearanceAt(p));
        travelled += length / n;
    } while (travelled < length);
    return result;
}

void Information::setTime(float now) {
    mTime = now;
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) plugIn->setTime(now);
}

InformationPlugIn* Information::getPlugIn(int type) const {
    return type >= 0 && type < IPTNumberOfTypes ? mPlugIns[static_cast<size_t>(type)].get() : nullptr;
}

void Information::addPlugIn(InformationPlugIn* plugIn) {
    if (plugIn == nullptr) return;
    const int type = plugIn->getType();
    if (type < 0 || type >= IPTNumberOfTypes) {
        delete plugIn;
        return;
    }
    mPlugIns[static_cast<size_t>(type)].reset(plugIn);
    mPlugInFlags |= 1u << type;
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
    }
    header().freeList = {1, kSlots};
    header().link = 0;
    header().generation = 0;
}

InformationManager::Entry* InformationManager::liveSlot(uint32_t handle) const {
    const uint32_t slot = handle & 0xFFFFu;
    // No handle is never a slot's, whatever slot 65,535's generation has come to.
    if (mEntries == nullptr || slot == 0 || handle == kNoInformation) return nullptr;
    Entry& entry = mEntries[slot - 1];
    return entry.generation == (handle >> 16) ? &entry : nullptr;
}

Information* InformationManager::getInformation(uint32_t handle) const {
    const Entry* entry = liveSlot(handle);
    return entry != nullptr ? entry->record : nullptr;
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
    auto& list = header().freeList;
    if (list.tail != 0)
        mEntries[list.tail - 1].link = static_cast<uint16_t>(slot);
    else
        list.head = slot;
    list.tail = slot;
}

uint32_t InformationManager::getFirstFree() const { return mEntries != nullptr ? header().freeList.head : 0; }
uint32_t InformationManager::getLastFree() const { return mEntries != nullptr ? header().freeList.tail : 0; }

// ---- AI objects -----------------------------------------------------------------------------------

AIObject::AIObject(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
    : mTemplate(std::move(aiTemplate)), mObject(object), mSide(side) {}

AIObject::~AIObject() {
    // The tree's other ends forget this object.
    if (mPrimary != nullptr) {
        auto& list = mPrimary->mSecondaries;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    for (AIObject* secondary : mSecondaries) secondary->mPrimary = nullptr;
    // A handle is let go only while it still resolves to this object's record: a table made anew
    // since may have issued it to another. The records go with the object in any case.
    for (const SideInformation& known : mInformation)
        if (known.record != nullptr && informationManager != nullptr &&
            informationManager->getInformation(known.handle) == known.record.get())
            informationManager->unregisterInformation(known.handle);
    if (mLastFiredWeapon != nullptr) mLastFiredWeapon->release();
}

void AIObject::weaponFired(AIWeapon* weapon, float time) {
    if (weapon != nullptr) {
        weapon->addRef();
        weapon->setTimeOfFiring(time);
    }
    if (mLastFiredWeapon != nullptr) mLastFiredWeapon->release();
    mLastFiredWeapon = weapon;
}

int32_t AIObject::addRef() { return ++mRefs; }

int32_t AIObject::release() {
    const int32_t left = --mRefs;
    if (left == 0) delete this;
    return left;
}

zarn::IBase* AIObject::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == IID_IAIObject) return const_cast<AIObject*>(this);
    return nullptr;
}

void AIObject::update() {
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) plugIn->update();
}

void AIObject::positionChanged() {
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) plugIn->positionChanged();
}

void AIObject::setPrimaryObject(AIObject* primary) {
    if (isPrimary() || primary == mPrimary) return;
    if (mPrimary != nullptr) {
        auto& list = mPrimary->mSecondaries;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    mPrimary = primary;
}

void AIObject::registrateSecondaryPosition(AIObject* secondary) {
    if (!isPrimary() || secondary == nullptr || secondary == this) return;
    if (std::find(mSecondaries.begin(), mSecondaries.end(), secondary) != mSecondaries.end()) return;
    mSecondaries.push_back(secondary);
}

uint32_t Information::getSecondaryObject(int& iterator, int side) const {
    AIObject* secondary = mObject != nullptr ? mObject->getSecondaryObject(iterator) : nullptr;
    if (secondary == nullptr) {
        iterator = -1;
        return kNoInformation;
    }
    return secondary->getInformation(side);
}

AIObject* AIObject::getFirstSecondaryObject(int& iterator) const {
    iterator = 0;
    return getSecondaryObject(iterator);
}

AIObject* AIObject::getSecondaryObject(int& iterator) const {
    if (!isPrimary() || iterator < 0 || static_cast<size_t>(iterator) >= mSecondaries.size()) {
        iterator = -1;
        return nullptr;
    }
    return mSecondaries[static_cast<size_t>(iterator++)];
}

void AIObject::init() {
    // The armament gathers the weapons the object carries. (The control information takes its
    // camera's rest pose when it is first asked for it.)
    if (AIObjectPlugIn* armament = getPlugIn(AOKArmament)) armament->init();
    if (!isPrimary() || mObject == nullptr) return;
    linkSecondaries(mObject->getNextSibling());
    linkSecondaries(mObject->getChild());
}

void AIObject::linkSecondaries(zarn::world::IObject* object) {
    if (object == nullptr) return;
    if (auto* part = dynamic_cast<AIObject*>(object->getAIObject())) {
        if (part->isPrimary()) return;
        part->setPrimaryObject(this);
        registrateSecondaryPosition(part);
    }
    linkSecondaries(object->getNextSibling());
    linkSecondaries(object->getChild());
}

AIObjectPlugIn* AIObject::getPlugIn(int kind) const {
    return kind >= 0 && kind < AOKNumberOfKinds ? mPlugIns[static_cast<size_t>(kind)].get() : nullptr;
}

void AIObject::addPlugIn(AIObjectPlugIn* plugIn) {
    if (plugIn == nullptr) return;
    const int kind = plugIn->getId();
    if (kind < 0 || kind >= AOKNumberOfKinds) {
        delete plugIn;
        return;
    }
    mPlugIns[static_cast<size_t>(kind)].reset(plugIn);
}

uint32_t AIObject::getInformation(int side) {
    if (side == 0) reportAIAssertion("AIKnowledge/AIObject", __LINE__, "iSide != 0", "");
    if (side <= 0 || informationManager == nullptr) return kNoInformation;
    if (mInformation.size() <= static_cast<size_t>(side)) mInformation.resize(static_cast<size_t>(side) + 1);
    SideInformation& known = mInformation[static_cast<size_t>(side)];
    // The record this object made for the side is the one its handle resolves to, unless the table
    // was made anew since; a record kept while the table was full is kept under no slot (0).
    if (known.record != nullptr &&
        (informationManager->getInformation(known.handle) == known.record.get() ||
         (known.handle == 0 && known.table == informationManager->getSerial())))
        return known.handle;
    const float now = aiGameTime();
    std::unique_ptr<Information> information(new (std::nothrow) Information(
        this, side, static_cast<uint32_t>(mTemplate->types), mTemplate->basicTemp, now));
    if (information == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        known = SideInformation();
        return known.handle;
    }
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) information->addPlugIn(plugIn->createInformationPlugIn(information.get(), side == mSide));
    information->setTime(now);
    known.handle = informationManager->registerInformation(information.get());
    known.record = std::move(information);
    known.table = informationManager->getSerial();
    return known.handle;
}

int AIObject::getSoldierPose() const {
    zarn::world::IObjectTemplate* objectTemplate = mObject != nullptr ? mObject->getTemplate() : nullptr;
    if (objectTemplate == nullptr || objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate) == nullptr)
        return 0;
    const auto* soldier = dynamic_cast<const zarn::world::SoldierFace*>(mObject);
    if (soldier == nullptr) return 0;
    const int pose = soldier->getPose();
    return pose >= 0 && pose <= 2 ? pose + 1 : 0;
}

zarn::Vec3 AIObject::getSoldierPoseCameraPosition(int pose) const {
    zarn::world::IObjectTemplate* objectTemplate = mObject != nullptr ? mObject->getTemplate() : nullptr;
    const auto* soldier = objectTemplate != nullptr ? static_cast<const zarn::world::QVSoldierTemplate*>(
                                                          objectTemplate->queryImplementation(zarn::world::CID_QVSoldierTemplate))
                                                    : nullptr;
    if (soldier == nullptr || pose < 1 || pose > 3) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return soldier->getPoseCameraPosition(pose - 1);
}

void AIObject::releaseObjectFromSpawner() {
    zarn::world::IPlayerControlObject* control = playerControlObjectOf(mObject);
    if (control == nullptr || zarn::world::objectManager == nullptr) return;
    auto* spawner = dynamic_cast<zarn::world::ObjectSpawner*>(
        zarn::world::objectManager->getObjectSpawner(control->getObjectSpawnerId()));
    const zarn::world::IObjectTemplate* kind = spawner != nullptr ? spawner->getTemplate() : nullptr;
    if (kind == nullptr || kind->getClassID() != zarn::world::CID_ObjectSpawnerTemplate) return;
    if (spawner->getLastSpawned() == static_cast<int>(mObject->getId())) spawner->dropSpawnedObject();
}

bool AIObject::setTransformation(const zarn::Mat4& transformation, int side) {
    if (side != mSide || mObject == nullptr) return false;
    mObject->setAbsoluteTransformation(transformation);
    return true;
}

std::string AIObject::getName() const { return mObject != nullptr ? mObject->getName() : std::string(); }

std::string AIObject::getObjectTypeName() const {
    zarn::world::IObjectTemplate* objectTemplate = mObject != nullptr ? mObject->getTemplate() : nullptr;
    return objectTemplate != nullptr ? objectTemplate->getName() : std::string();
}

// ---- AI weapons -----------------------------------------------------------------------------------

int32_t AIWeapon::release() {
    const int32_t left = --mRefs;
    if (left == 0) delete this;
    return left;
}

void AIWeapon::refillAmmo(float fraction) {
    findKind();
    if (mBundle != nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundle", __LINE__, "false", "FireArmsBundles are supposed to be depricated.");
        return;
    }
    zarn::world::FireArms* firearm = mFireArms;
    const zarn::world::FireArmsTemplate* t = firearm != nullptr ? firearm->getFireArmsTemplate() : nullptr;
    if (t == nullptr || t->getMagSize() < 0 || t->getNumOfMag() < 0) return;
    const float full = static_cast<float>(t->getMagSize()) * static_cast<float>(t->getNumOfMag());
    const float goal = full * fraction + mReloadRemainder;
    if (!(goal >= 0.0f)) {
        reportAIAssertion("AIKnowledge/WeaponFireArm", 0, "reloadGoal >= 0.0f", "");
        return;
    }
    const float rounds = std::floor(goal);
    mReloadRemainder = goal - rounds;
    if (rounds >= 1.0f) firearm->reloadAmmo(static_cast<unsigned>(rounds));
}

const std::vector<int>& AIWeapon::getMags() const {
    static const std::vector<int> none;
    if (mKnown != nullptr) return mKnown->mags;
    findKind();
    if (mFireArms != nullptr) return mFireArms->getMags();
    return mBundle != nullptr ? mBundle->getAmmo() : none;
}

int AIWeapon::getNMags() const {
    if (mKnown != nullptr) return static_cast<int>(mKnown->mags.size());
    findKind();
    if (mFireArms != nullptr)
        return mFireArms->getTotalAmmo() < 0 ? -1 : static_cast<int>(mFireArms->getMags().size());
    // A bundle that is out of rounds tells no magazines.
    if (mBundle != nullptr) return mBundle->getTotalAmmo() <= 0 ? -1 : static_cast<int>(mBundle->getAmmo().size());
    return 0;
}

void AIWeapon::findKind() const {
    if (mKindKnown) return;
    mFireArms = dynamic_cast<zarn::world::FireArms*>(mObject);
    mBundle = mFireArms == nullptr ? dynamic_cast<zarn::world::FireArmsBundle*>(mObject) : nullptr;
    mKindKnown = true;
}

int AIWeapon::getId() const {
    findKind();
    return mFireArms != nullptr ? 0 : (mBundle != nullptr ? 1 : 2);
}

int AIWeapon::getAmmo() const {
    if (mKnown != nullptr) return static_cast<int>(mKnown->ammunition);
    findKind();
    if (mFireArms != nullptr) return mFireArms->getTotalAmmo();
    return mBundle != nullptr ? mBundle->getTotalAmmo() : 0;
}

zarn::IBase* AIWeapon::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == IID_IWeapon) return const_cast<AIWeapon*>(this);
    return nullptr;
}

}  // namespace vosk::qv::ai

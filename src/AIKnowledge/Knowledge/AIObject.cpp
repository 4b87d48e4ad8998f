#include "AIKnowledge/AIObject.h"

#include <new>

#include "AI/IAITimer.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/SoldierFace.h"

namespace vosk::qv::ai {

InformationManager* informationManager = nullptr;

namespace {

float aiGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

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

std::vector<float> IPIUnit::getBattleStrengths() const {
    std::vector<float> strengths;
    if (const auto* unit = sourceAs<AITemplateUnit>(mSource))
        for (int value : unit->getBattleStrengths()) strengths.push_back(static_cast<float>(value));
    return strengths;
}

int IPIUnit::getEquipmentType() const {
    const auto* unit = sourceAs<AITemplateUnit>(mSource);
    return unit != nullptr ? unit->equipmentType : 777;
}

// The information plug-in of each object kind: cover and control information have none yet.
InformationPlugIn* AIObjectPlugIn::createInformationPlugIn(Information* information, bool) {
    InformationPlugIn* made = nullptr;
    switch (getId()) {
    case AOKPhysical: made = new (std::nothrow) IPIPhysical(information, mTemplate); break;
    case AOKMobile: made = new (std::nothrow) IPIMobile(information, mTemplate); break;
    case AOKUnit: made = new (std::nothrow) IPIUnit(information, mTemplate); break;
    case AOKArmament: made = new (std::nothrow) IPIArmament(information); break;
    default: return nullptr;
    }
    if (made == nullptr) zarn::streamError() << "AI::Allocation failed";
    return made;
}

// ---- Information records -------------------------------------------------------------------------

Information::Information(AIObject* object, int side, uint32_t types, float basicTemp, float time)
    : mObject(object), mSide(side), mTypes(types), mTemperature(basicTemp), mTime(time),
      mTransformation(zarn::Mat4::getIdentity()) {}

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

uint32_t InformationManager::add(Information* information) {
    if (information == nullptr) return kNoInformation;
    uint32_t slot = 0;
    if (mSlots.size() < kSlots) {
        slot = static_cast<uint32_t>(mSlots.size());
        mSlots.emplace_back();
    } else if (!mFree.empty()) {
        slot = mFree.front();
        mFree.pop_front();
    } else {
        zarn::streamError() << "The AI's information table is full";
        delete information;
        return kNoInformation;
    }
    Slot& entry = mSlots[slot];
    entry.information.reset(information);
    ++mUsed;
    return (static_cast<uint32_t>(entry.generation) << 16) | (slot + 1);
}

Information* InformationManager::get(uint32_t handle) const {
    const uint32_t low = handle & 0xFFFFu;
    if (handle == kNoInformation || low == 0 || low > mSlots.size()) return nullptr;
    const Slot& entry = mSlots[low - 1];
    return entry.generation == (handle >> 16) ? entry.information.get() : nullptr;
}

void InformationManager::remove(uint32_t handle) {
    if (get(handle) == nullptr) return;
    const uint32_t slot = (handle & 0xFFFFu) - 1;
    Slot& entry = mSlots[slot];
    entry.information.reset();
    ++entry.generation;
    mFree.push_back(static_cast<uint16_t>(slot));
    --mUsed;
}

// ---- AI objects -----------------------------------------------------------------------------------

AIObject::AIObject(std::shared_ptr<AITemplate> aiTemplate, int side, zarn::world::IObject* object)
    : mTemplate(std::move(aiTemplate)), mObject(object), mSide(side) {}

AIObject::~AIObject() {
    // Only records of this object are let go: a table made anew since may hold others there.
    for (uint32_t handle : mInformation) {
        Information* information = informationManager != nullptr ? informationManager->get(handle) : nullptr;
        if (information != nullptr && information->getAIObject() == this) informationManager->remove(handle);
    }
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
    if (mInformation.size() <= static_cast<size_t>(side)) mInformation.resize(static_cast<size_t>(side) + 1, kNoInformation);
    uint32_t& handle = mInformation[static_cast<size_t>(side)];
    Information* known = informationManager->get(handle);
    if (known != nullptr && known->getAIObject() == this && known->getSide() == side) return handle;
    const float now = aiGameTime();
    auto* information = new (std::nothrow)
        Information(this, side, static_cast<uint32_t>(mTemplate->types), mTemplate->basicTemp, now);
    if (information == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        handle = kNoInformation;
        return handle;
    }
    for (auto& plugIn : mPlugIns)
        if (plugIn != nullptr) information->addPlugIn(plugIn->createInformationPlugIn(information, side == mSide));
    information->setTime(now);
    handle = informationManager->add(information);
    return handle;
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

zarn::IBase* AIWeapon::queryInterface(uint32_t iid) const {
    if (iid == zarn::IID_IBase || iid == IID_IWeapon) return const_cast<AIWeapon*>(this);
    return nullptr;
}

}  // namespace vosk::qv::ai

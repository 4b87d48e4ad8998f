#include "WorldObjTemplQV/ControlPoint.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

ControlPoint::ControlPoint(const ControlPointTemplate* objectTemplate) : Bundle(objectTemplate) {
    if (objectTemplate != nullptr) mTeam = objectTemplate->getTeam();
    resetTimers();
}

ControlPoint* ControlPoint::of(IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    if (t == nullptr || t->getClassID() != CID_ControlPointTemplate) return nullptr;
    return dynamic_cast<ControlPoint*>(object);
}

void ControlPoint::resetTimers() {
    if (const ControlPointTemplate* t = getControlPointTemplate()) {
        mTimeToGetControl = t->getTimeToGetControl();
        mTimeToLoseControl = t->getTimeToLoseControl();
    }
}

uint32_t ControlPoint::getAreaValueTeam1() const {
    const ControlPointTemplate* t = getControlPointTemplate();
    return mEnabled && t != nullptr ? t->getAreaValueTeam1() : 0;
}

uint32_t ControlPoint::getAreaValueTeam2() const {
    const ControlPointTemplate* t = getControlPointTemplate();
    return mEnabled && t != nullptr ? t->getAreaValueTeam2() : 0;
}

void ControlPoint::reset() {
    resetTimers();
    const ControlPointTemplate* t = getControlPointTemplate();
    mTeam = t != nullptr ? t->getTeam() : 0;
    mGettingControlTeam = 0;
    setTeamGeometry();
    if (mTeam != 0) {
        mStatus = 4;
        mEnabled = false;
        CPEnable();
    } else {
        mStatus = 1;
        mEnabled = true;
        CPDisable();
    }
}

const ControlPointTemplate* ControlPoint::getControlPointTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const ControlPointTemplate*>(t->queryImplementation(CID_ControlPointTemplate))
                        : nullptr;
}

void ControlPoint::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_ControlPointNetworkable))
        formatDebug("%s", "Failed to create ControlPointNetworkable");
}

void ControlPoint::setTeam(unsigned team) {
    const ControlPointTemplate* t = getControlPointTemplate();
    if (t != nullptr && t->getUnableToChangeTeam()) return;
    mTeam = static_cast<int>(team);
    setTeamGeometry();
}

void ControlPoint::CPEnable() {
    if (mEnabled) return;
    mEnabled = true;
}

void ControlPoint::CPDisable() {
    if (!mEnabled) return;
    mEnabled = false;
}

IObject* ControlPointTemplate::createObject() const { return new ControlPoint(this); }

}  // namespace vosk::zarn::world

#include "WorldObjTemplQV/ControlPoint.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

ControlPoint::ControlPoint(const ControlPointTemplate* objectTemplate) : Bundle(objectTemplate) {
    if (objectTemplate != nullptr) mTeam = objectTemplate->getTeam();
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

IBase* ControlPointTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<ControlPointTemplate>(iid, outer);
}

IObject* ControlPointTemplate::createObject() const { return new ControlPoint(this); }

}  // namespace vosk::zarn::world

#include "WorldObjTemplQV/QVSoldierTemplate.h"

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "engine/world-networkable/INetworkable.h"
#include "QVMaterialSystem/IArmor.h"

namespace vosk::zarn::world {

IBase* QVSoldierTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<QVSoldierTemplate>(iid, outer); }

void* QVSoldierTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_QVSoldierTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* QVSoldierTemplate::createObject() const { return new SoldierBundle(this); }

SoldierBundle::SoldierBundle(const QVSoldierTemplate* objectTemplate) : Bundle(objectTemplate) {
    setInventorySize(objectTemplate->getIventorySize());
}

void SoldierBundle::handleDamage(float amount) {
    if (mIsDead) return;
    SimpleObject::handleDamage(amount);
    IArmor* armor = findArmor();
    if (armor != nullptr && armor->isDestroyed()) mIsDead = true;
}

void SoldierBundle::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_QVSoldierNetworkable)) formatDebug("%s", "Failed to create QVSoldierNetworkable");
}

}  // namespace vosk::zarn::world

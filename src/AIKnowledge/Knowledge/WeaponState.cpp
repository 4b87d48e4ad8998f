// What the firing plans read of a weapon beyond its rounds: its reload and heat, and where it is.
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::qv::ai {

bool AIWeapon::hasAutoReload() const {
    findKind();
    if (mBundle != nullptr) return mBundleAutoReload;
    const zarn::world::FireArmsTemplate* t = mFireArms != nullptr ? mFireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr && t->getAutoReload();
}

bool AIWeapon::hasHeat() const {
    if (mTemplate != nullptr && mTemplate->isThrown) return false;
    findKind();
    if (mBundle != nullptr) return mBundleHeat;
    return mFireArms != nullptr && mFireArms->getHasHeat();
}

float AIWeapon::getHeat() const {
    findKind();
    if (mFireArms != nullptr) return mFireArms->getHeat();
    if (mBundle == nullptr || !mBundleHeat) return 0.0f;
    const zarn::world::FireArms* first = firstFireArms();
    if (first == nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundleReal", __LINE__, "pTemplate != __null", "FireArmBundle lacks firearms.");
        return 0.0f;
    }
    return first->getHeat();
}

bool AIWeapon::isReadyToFire() const {
    findKind();
    if (mBundle != nullptr) return true;
    return mFireArms != nullptr && mFireArms->isReadyToUseFire();
}

zarn::Pos3 AIWeapon::getPosition() const {
    return mObject != nullptr ? mObject->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

const zarn::Vec3& AIWeapon::getProjectileOrigin() const {
    static const zarn::Vec3 none(0.0f, 0.0f, 0.0f);
    findKind();
    if (mBundle != nullptr) {
        reportAIAssertion("AIKnowledge/WeaponBundle", __LINE__, "false", "We don't use bundles any more.");
        return none;
    }
    const zarn::world::FireArmsTemplate* t = mFireArms != nullptr ? mFireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr ? t->getProjectilePosition() : none;
}

zarn::world::FireArms* AIWeapon::firstFireArms() const {
    findKind();
    if (mFireArms != nullptr || mBundle == nullptr) return mFireArms;
    for (zarn::world::ICompositeObject* child = mBundle->getChild(); child != nullptr; child = child->getNextSibling()) {
        auto* object = static_cast<zarn::world::IObject*>(child->queryInterface(zarn::world::IID_IObject));
        const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
        if (t == nullptr) continue;
        const uint32_t kind = t->getClassID();
        if (kind == zarn::world::CID_FireArmsTemplate || kind == zarn::world::CID_HandFireArmsTemplate)
            if (auto* firearm = dynamic_cast<zarn::world::FireArms*>(object)) return firearm;
    }
    return nullptr;
}

}  // namespace vosk::qv::ai

// What the AI reads of a weapon's object beyond its rounds: where it is, how it reloads, whether it
// is ready and hot, when it last fired, and the aiming deviation a bot's skill gives it.
#include <algorithm>

#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "WorldObjTemplQV/Projectile.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsBundle.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::qv::ai {

// Tells the weapon of each shot of its firearm; it lives as long as the weapon, which lives as
// long as its firearm holds it.
class AIWeapon::FireCallback final : public zarn::world::FireArmsCallback {
public:
    explicit FireCallback(AIWeapon& weapon) : mWeapon(weapon) {}
    void fire() override { mWeapon.fire(); }

private:
    AIWeapon& mWeapon;
};

AIWeapon::~AIWeapon() { delete mCallback; }

void AIWeapon::init() {
    // A known copy only looks at the weapon another side saw.
    if (mKnown != nullptr) return;
    findKind();
    if (mFireArms == nullptr && mBundle == nullptr) return;
    if (mCallback == nullptr) {
        mCallback = new FireCallback(*this);
        if (mFireArms != nullptr)
            mFireArms->addFireCallback(mCallback);
        else
            mBundle->addFireCallback(mCallback);
    }
    zarn::world::FireArms* first = firstFireArms();
    const zarn::world::FireArmsTemplate* t = first != nullptr ? first->getFireArmsTemplate() : nullptr;
    if (t == nullptr) {
        reportAIAssertion(mBundle != nullptr ? "AIKnowledge/WeaponBundle" : "AIKnowledge/WeaponFireArm", __LINE__,
                          "pTemplate != __null", "FireArmBundle lacks firearms.");
        return;
    }
    if (!mTemplate->initialised) {
        readProjectile(*first);
        if (mTemplate->exitVelocity == 0.0f) mTemplate->exitVelocity = t->getVelocity();
        mTemplate->ammunition = getAmmo();
        mTemplate->fullAmmunition = getAmmo() * getNMags();
        mTemplate->initialised = true;
    }
    if (mBundle != nullptr) {
        mBundleHeat = first->getHasHeat();
        mBundleAutoReload = t->getAutoReload();
    }
}

void AIWeapon::readProjectile(const zarn::world::FireArms& firearm) {
    WeaponTemplate& t = *mTemplate;
    t.drag = 0.0f;
    t.gravityModifier = 0.0f;
    t.projectileMaterial = -1;
    const auto* projectile = dynamic_cast<const zarn::world::ProjectileTemplate*>(firearm.getProjectileTemplate());
    if (projectile == nullptr) return;
    t.gravityModifier = projectile->getGravityModifier();
    t.projectileMaterial = projectile->getMaterial();
    // The drag a projectile meets grows with its cross-section and slows it the less the heavier
    // it is: a projectile made for the measure gives its radius and mass.
    zarn::world::IObject* made = projectile->createObject();
    if (made == nullptr) return;
    made->init();
    // Taken out of its disabled state as firing does, but not set flying: a disabled object has no
    // extent. Its radius is measured afresh (a bundle's projectile keeps the one it was made with).
    made->updateFlags(0, zarn::world::OFIsDisabled);
    if (mBundle == nullptr) zarn::world::updateFlagsRecursive(made, zarn::world::OFBoundingRadiusDirty, 0);
    const zarn::world::IPhysicsNode* node = made->getPhysicsNode();
    const float mass = node != nullptr && node->getMass() > 0.0f ? node->getMass() : 1.0f;
    const float radius = made->getBoundingRadius();
    const float bundleShare = mBundle != nullptr ? 0.5f : 1.0f;
    t.drag = radius * radius * bundleShare * 3.1415927f * projectile->getDrag() / mass;
    made->immediateDestroy();
}

void AIWeapon::fire() { mTimeOfFiring = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

zarn::Mat4 AIWeapon::getAbsoluteTransformation() const {
    if (mKnown != nullptr) return mKnown->transformation;
    return firingFrame();
}

zarn::Mat4 AIWeapon::firingFrame() const {
    findKind();
    if (mFireArms != nullptr) return mFireArms->getFireArmsTransformation();
    if (mBundle != nullptr) return mBundle->getFireArmsTransformation();
    return mObject != nullptr ? mObject->getAbsoluteTransformation() : zarn::Mat4::getIdentity();
}

float AIWeapon::getReloadTime() const {
    findKind();
    if (mBundle != nullptr) {
        const zarn::world::FireArmsBundleTemplate* t = mBundle->getFireArmsBundleTemplate();
        return t != nullptr ? t->getReloadTime() : 0.0f;
    }
    const zarn::world::FireArmsTemplate* t = mFireArms != nullptr ? mFireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr ? t->getReloadTime() : 0.0f;
}

bool AIWeapon::setFakeFire(bool on) {
    if (mKnown != nullptr) return false;
    findKind();
    if (mFireArms != nullptr) mFireArms->setFakeFire(on);
    else if (mBundle != nullptr) mBundle->setFakeFire(on);
    else return false;
    return on;
}

bool AIWeapon::getFakeFire() const {
    if (mKnown != nullptr) return false;
    findKind();
    if (mBundle != nullptr) {
        const zarn::world::FireArms* first = firstFireArms();
        if (first == nullptr) {
            reportAIAssertion("AIKnowledge/WeaponBundleReal", __LINE__, "pTemplate != __null", "FireArmBundle lacks firearms.");
            return false;
        }
        return first->getFakeFire();
    }
    return mFireArms != nullptr && mFireArms->getFakeFire();
}

void AIWeapon::setBotSkill(float skill, float since, float extra) {
    findKind();
    if (mFireArms == nullptr && mBundle == nullptr) return;
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    const WeaponTemplate& t = *mTemplate;
    const float c = std::max(t.deviationCorrectionTime * (1.0f - skill) - (now - since), 0.0f);
    const float deviation =
        t.deviation * (0.25f * (1.0f - skill) + t.deviationCorrectionTimeInverse * c) + extra * (1.0f - 0.75f * skill);
    if (mFireArms != nullptr)
        mFireArms->setAIDeviation(deviation);
    else
        mBundle->setAIDeviation(deviation);
}

}  // namespace vosk::qv::ai

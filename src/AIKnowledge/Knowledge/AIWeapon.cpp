// What the AI reads of a weapon's object beyond its rounds: where it is, how it reloads, whether it
// is ready and hot, when it last fired, and the aiming deviation a bot's skill gives it.
#include <algorithm>

#include "AI/IAITimer.h"
#include "AIKnowledge/AIObject.h"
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
    findKind();
    if (mFireArms == nullptr) return;
    if (mCallback == nullptr) {
        mCallback = new FireCallback(*this);
        mFireArms->addFireCallback(mCallback);
    }
    const zarn::world::FireArmsTemplate* t = mFireArms->getFireArmsTemplate();
    if (t == nullptr || mTemplate->initialised) return;
    if (mTemplate->exitVelocity == 0.0f) mTemplate->exitVelocity = t->getVelocity();
    mTemplate->ammunition = getAmmo();
    mTemplate->fullAmmunition = getAmmo() * getNMags();
    mTemplate->initialised = true;
}

void AIWeapon::fire() { mTimeOfFiring = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

zarn::Mat4 AIWeapon::getAbsoluteTransformation() const {
    return mObject != nullptr ? mObject->getAbsoluteTransformation() : zarn::Mat4::getIdentity();
}

float AIWeapon::getReloadTime() const {
    findKind();
    const zarn::world::FireArmsTemplate* t = mFireArms != nullptr ? mFireArms->getFireArmsTemplate() : nullptr;
    return t != nullptr ? t->getReloadTime() : 0.0f;
}

bool AIWeapon::setFakeFire(bool on) {
    findKind();
    if (mFireArms == nullptr) return false;
    mFireArms->setFakeFire(on);
    return on;
}

bool AIWeapon::getFakeFire() const {
    findKind();
    return mFireArms != nullptr && mFireArms->getFakeFire();
}

void AIWeapon::setBotSkill(float skill, float since, float extra) {
    findKind();
    if (mFireArms == nullptr) return;
    const float now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    const WeaponTemplate& t = *mTemplate;
    const float c = std::max(t.deviationCorrectionTime * (1.0f - skill) - (now - since), 0.0f);
    mFireArms->setAIDeviation(t.deviation * (0.25f * (1.0f - skill) + t.deviationCorrectionTimeInverse * c) +
                              extra * (1.0f - 0.75f * skill));
}

}  // namespace vosk::qv::ai

// What the firing plans read of a weapon beyond its rounds: its reload and heat, where it is, and
// which weapon of an armament is the active one.
#include "AIKnowledge/AIObject.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"
#include "Engine/WorldObject/IObject.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"

namespace vosk::qv::ai {

namespace {
zarn::world::FireArms* firearmOf(zarn::world::IObject* object) { return dynamic_cast<zarn::world::FireArms*>(object); }
}  // namespace

bool AIWeapon::hasAutoReload() const {
    const zarn::world::FireArms* firearm = firearmOf(mObject);
    const zarn::world::FireArmsTemplate* t = firearm != nullptr ? firearm->getFireArmsTemplate() : nullptr;
    return t != nullptr && t->getAutoReload();
}

bool AIWeapon::hasHeat() const {
    if (mTemplate != nullptr && mTemplate->isThrown) return false;
    const zarn::world::FireArms* firearm = firearmOf(mObject);
    return firearm != nullptr && firearm->getHasHeat();
}

float AIWeapon::getHeat() const {
    const zarn::world::FireArms* firearm = firearmOf(mObject);
    return firearm != nullptr ? firearm->getHeat() : 0.0f;
}

zarn::Pos3 AIWeapon::getPosition() const {
    return mObject != nullptr ? mObject->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

void IPIArmament::setActiveWeapon(int index, int side) {
    AIObject* object = mInformation != nullptr ? mInformation->getAIObject() : nullptr;
    auto* armament = object != nullptr ? dynamic_cast<AIObjectArmament*>(object->getPlugIn(AOKArmament)) : nullptr;
    if (armament == nullptr || object->getSide() != side) return;
    if (armament->getWeapon(index) == nullptr) {
        const std::vector<AIWeapon*>& slots = armament->getWeapons();
        index = -1;
        for (size_t i = 0; i < slots.size() && index < 0; ++i)
            if (slots[i] != nullptr) index = int(i);
    }
    armament->setActiveWeapon(index);
}

}  // namespace vosk::qv::ai

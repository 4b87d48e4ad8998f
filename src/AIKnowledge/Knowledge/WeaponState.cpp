// What the firing plans read of a weapon beyond its rounds: its reload and heat, and where it is.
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

}  // namespace vosk::qv::ai

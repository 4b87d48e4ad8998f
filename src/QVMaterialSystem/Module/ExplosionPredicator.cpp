/*
 * Turns down null, anything rooted at mExcluded and soldiers before it compares flags; an object
 * without a template skips the soldier test, and mFlags of 0 accepts whatever remains.
 */
#include "QVMaterialSystem/Module/ExplosionPredicator.h"

#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv {

bool ExplosionPredicator::predicate(zarn::world::IObject* object) {
    if (object == nullptr) return false;
    if (zarn::world::getRootParent(object) == mExcluded) return false;
    if (object->mTemplate != nullptr && object->mTemplate->getClassID() == zarn::world::CID_QVSoldierTemplate)
        return false;
    return (object->getFlags() & mFlags) == mFlags;
}

}  // namespace vosk::qv

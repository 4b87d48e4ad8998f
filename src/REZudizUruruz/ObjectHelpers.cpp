#include "REZudizUruruz/ObjectHelpers.h"

#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldPhysics/IPhysics.h"

namespace vosk::qv {

namespace {

using zarn::world::IPlayerObject;

constexpr zarn::world::UpdateFreqencyType PhysicsDisabledType = 10;

IPlayerObject* asPlayerObject(zarn::IBase* object) {
    return object != nullptr ? static_cast<IPlayerObject*>(object->queryInterface(zarn::world::IID_IPlayerObject))
                             : nullptr;
}

// Calls `step` on each child of the object in sibling order; with `all` false a player-control
// child is passed over.
template <typename Step>
void switchWalk(IPlayerObject* object, bool all, Step step) {
    for (IPlayerObject* child = asPlayerObject(object->getChild()); child != nullptr;
         child = asPlayerObject(child->getNextSibling())) {
        if (all || child->queryInterface(zarn::world::IID_IPlayerControlObject) == nullptr) step(child);
    }
}

}  // namespace

void disablePhysics(IPlayerObject* object, bool all) {
    if (object == nullptr) return;
    if (zarn::world::IPhysicsNode* node = object->getPhysicsNode()) node->setHasSeparatePhysicsUpdate(true);
    object->setUpdateFrequencyType(PhysicsDisabledType);
    switchWalk(object, all, [all](IPlayerObject* child) { disablePhysics(child, all); });
}

}  // namespace vosk::qv

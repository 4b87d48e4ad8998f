#pragma once
// Small questions the game rules ask of world objects: the template class and name, the object
// as a player object, its network id and the armour that protects it.
#include <cstdint>
#include <string>

#include "Engine/WorldObjTemplBase/IObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "QVMaterialSystem/IArmor.h"
#include "WorldObjTemplQV/IPlayerControlObject.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::qv::rules {

// The class id of the object's template; 0 for no object or template.
inline uint32_t templateClassOf(const zarn::world::IObject* object) {
    return object != nullptr && object->getTemplate() != nullptr ? object->getTemplate()->getClassID() : 0;
}

inline std::string templateNameOf(const zarn::world::IObject* object) {
    return object != nullptr && object->getTemplate() != nullptr ? object->getTemplate()->getName() : std::string();
}

inline zarn::world::IPlayerObject* asPlayerObject(zarn::world::IObject* object) {
    return dynamic_cast<zarn::world::IPlayerObject*>(object);
}

// The world object of a player-control object, or null.
inline zarn::world::IObject* objectOf(zarn::world::IPlayerControlObject* control) {
    return control != nullptr ? static_cast<zarn::world::IObject*>(control->queryInterface(zarn::world::IID_IObject))
                              : nullptr;
}

// The network id of the object's networkable part; 0 without one.
inline uint16_t networkIdOf(const zarn::world::IObject* object) {
    return object != nullptr && object->getNetworkable() != nullptr ? object->getNetworkable()->getNetworkId() : 0;
}

// The armour of the object or, failing that, of the nearest parent that has one.
inline zarn::world::IArmor* armourAbove(const zarn::world::IObject* object) {
    for (const zarn::world::IObject* o = object; o != nullptr; o = o->getParent())
        if (zarn::IBase* armour = o->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor))
            return static_cast<zarn::world::IArmor*>(armour);
    return nullptr;
}

}  // namespace vosk::qv::rules

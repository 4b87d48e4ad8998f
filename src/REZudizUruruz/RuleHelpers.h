#pragma once
// Small lookups the game rules share: the players in the player manager's order, the control
// points, the armour of an
// object or of its nearest parent, an object by id, soldiers, the player by id, and an object's
// template class and name, player-object face and network id.
#include <cstdint>
#include <string>

#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVMaterialSystem/IArmor.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::qv::rules {

// Calls each(engine player, game record) for every player with a game record.
template <class Each>
void forEachPlayer(Each each) {
    if (zarn::world::playerManager == nullptr) return;
    for (zarn::world::IPlayer* player : zarn::world::playerManager->getPlayers())
        if (QVPlayer* record = getQVPlayer(player)) each(*player, *record);
}

// Calls each(point) for every control point of the object manager's list, in its order.
template <class Each>
void forEachControlPoint(Each each) {
    if (zarn::world::objectManager == nullptr) return;
    for (zarn::world::IObject* object : zarn::world::objectManager->getControlPointVector())
        if (zarn::world::ControlPoint* point = zarn::world::ControlPoint::of(object)) each(*point);
}

// The armour of the object or, failing that, of the nearest parent that has one.
inline zarn::world::IArmor* armourOf(const zarn::world::IObject* object) {
    for (const zarn::world::IObject* o = object; o != nullptr; o = o->getParent())
        if (zarn::IBase* armour = o->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor))
            return static_cast<zarn::world::IArmor*>(armour);
    return nullptr;
}

// An object by id: first in the grid, then among all registered objects.
inline zarn::world::IObject* objectById(uint32_t id) {
    auto* objects = zarn::world::objectManager;
    if (objects == nullptr) return nullptr;
    if (zarn::world::IObject* found = objects->getObjectFromGrid(id)) return found;
    const auto& registered = objects->getAllRegisteredObjects();
    const auto it = registered.find(id);
    return it != registered.end() ? it->second : nullptr;
}

// Made from a soldier template.
inline bool isSoldier(const zarn::world::IObject* object) {
    const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr && t->getClassID() == zarn::world::CID_QVSoldierTemplate;
}

// The free camera an object is, told by its template's class (a free camera template makes only
// free cameras) without a checked cast; null for any other object.
inline zarn::world::FreeCamera* asFreeCamera(zarn::world::IObject* object) {
    const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    return t != nullptr && t->getClassID() == zarn::world::CID_FreeCameraTemplate
               ? static_cast<zarn::world::FreeCamera*>(object)
               : nullptr;
}

// The game record of the player with the id; null for none.
inline QVPlayer* playerById(int id) {
    if (zarn::world::playerManager == nullptr) return nullptr;
    return getQVPlayer(zarn::world::playerManager->getPlayerFromId(id));
}

// The local human player's record; null without one (always on a dedicated server).
inline QVPlayer* localHuman() {
    auto* players = zarn::world::playerManager;
    return players != nullptr ? getQVPlayer(players->getLocalHumanPlayer()) : nullptr;
}

using zarn::world::templateClassOf;

inline std::string templateNameOf(const zarn::world::IObject* object) {
    return object != nullptr && object->getTemplate() != nullptr ? object->getTemplate()->getName() : std::string();
}

inline zarn::world::IPlayerObject* asPlayerObject(zarn::world::IObject* object) {
    return object != nullptr ? object->getPlayerObject() : nullptr;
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

}  // namespace vosk::qv::rules

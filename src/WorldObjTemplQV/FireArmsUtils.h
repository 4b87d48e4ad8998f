#pragma once
// What the firearm's sources share: an object's parent object, whether this is the game server
// (which makes and removes the pooled projectiles) and an object as a projectile.
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::zarn::world {

inline IObject* getParentObject(const IObject* object) {
    return object != nullptr ? asObject(object->getParent()) : nullptr;
}

// On the game server, with the game that makes and removes the pooled projectiles.
inline bool onGameServer() { return serverHost() != nullptr && qv::game != nullptr; }

inline Projectile* asProjectile(IObject* object) { return dynamic_cast<Projectile*>(object); }

}  // namespace vosk::zarn::world

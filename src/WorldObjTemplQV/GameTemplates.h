#pragma once
// The game template kinds that have no class of their own elsewhere yet, each in its least form: its
// class id, its factory, its answer to queryImplementation and the settings its commands reach. None
// of them makes an object yet. The headers of the kinds that have classes come along.
#include <cstdint>

#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/AreaObject.h"
#include "WorldObjTemplQV/Flag.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/Obstacle.h"
#include "WorldObjTemplQV/ObjectSpawnerTemplate.h"
#include "WorldObjTemplQV/SeatObject.h"
#include "WorldObjTemplQV/SonarObject.h"
#include "WorldObjTemplQV/SupplyDepot.h"

namespace vosk::zarn::world {

// A template kind whose objects are not made yet.
template <class Self, class Base, uint32_t ClassId>
class ObjectlessTemplateKind : public GameTemplateKind<Self, Base, ClassId> {
public:
    IObject* createObject() const override { return nullptr; }
};

// Simple object templates: answer their own class id, the simple object's and the object template's.

}  // namespace vosk::zarn::world

#pragma once
// The game template kinds that have no class of their own elsewhere yet, each in its least form: its
// class id, its factory and its answer to queryImplementation. None of them makes an object yet,
// except the flag template, whose flags are items so far.
#include <cstdint>

#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "WorldObjTemplQV/IPlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/ObjectSpawnerTemplate.h"
#include "WorldObjTemplQV/SeatObject.h"
#include "WorldObjTemplQV/SupplyDepot.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_FlagBaseTemplate = 38050;
inline constexpr uint32_t CID_ObstacleTemplate = 38063;
inline constexpr uint32_t CID_AreaObjectTemplate = 38067;
inline constexpr uint32_t CID_SonarObjectTemplate = 50377;

// A template kind whose objects are not made yet.
template <class Self, class Base, uint32_t ClassId>
class ObjectlessTemplateKind : public GameTemplateKind<Self, Base, ClassId> {
public:
    IObject* createObject() const override { return nullptr; }
};

// An item template: answers its own class id and the item's. Its item index starts at 7.
class FlagTemplate final : public GameTemplateKind<FlagTemplate, ItemTemplate, CID_FlagTemplate> {
public:
    FlagTemplate() { setItemIndex(7); }
};

// Simple object templates: answer their own class id, the simple object's and the object template's.
class FlagBaseTemplate final : public ObjectlessTemplateKind<FlagBaseTemplate, SimpleObjectTemplate, CID_FlagBaseTemplate> {};
class SupplyDepotTemplate final
    : public ObjectlessTemplateKind<SupplyDepotTemplate, SimpleObjectTemplate, CID_SupplyDepotTemplate> {};

// Bundle templates: answer their own class id and the bundle's.
class SonarObjectTemplate final
    : public ObjectlessTemplateKind<SonarObjectTemplate, BundleTemplate, CID_SonarObjectTemplate> {};
class ObstacleTemplate final : public ObjectlessTemplateKind<ObstacleTemplate, BundleTemplate, CID_ObstacleTemplate> {};
class AreaObjectTemplate final : public ObjectlessTemplateKind<AreaObjectTemplate, BundleTemplate, CID_AreaObjectTemplate> {};

// Area objects: so far the class-wide switch that would draw their outlines. Nothing in the server
// reads it.
class AreaObject {
public:
    static void setRenderLines(bool on) { m_render = on; }
    static bool getRenderLines() { return m_render; }

    static inline bool m_render = false;
};

}  // namespace vosk::zarn::world

#pragma once
// The game template kinds that have no class of their own elsewhere yet, each in its least form: its
// class id, its factory, its answer to queryImplementation and the settings its commands reach. None
// of them makes an object yet, except the flag template, whose flags are items so far.
#include <cstdint>

#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "WorldObjTemplQV/AreaObject.h"
#include "WorldObjTemplQV/GameTemplateKind.h"
#include "WorldObjTemplQV/IPlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlObjectTemplate.h"
#include "WorldObjTemplQV/Item.h"
#include "WorldObjTemplQV/ObjectSpawner.h"
#include "WorldObjTemplQV/ObjectSpawnerTemplate.h"
#include "WorldObjTemplQV/SeatObject.h"
#include "WorldObjTemplQV/SonarObject.h"
#include "WorldObjTemplQV/SupplyDepot.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_FlagBaseTemplate = 38050;
inline constexpr uint32_t CID_ObstacleTemplate = 38063;

// A template kind whose objects are not made yet.
template <class Self, class Base, uint32_t ClassId>
class ObjectlessTemplateKind : public GameTemplateKind<Self, Base, ClassId> {
public:
    IObject* createObject() const override { return nullptr; }
};

// An item template: answers its own class id and the item's. Its item index starts at 7. Within its
// radius a lying flag is taken up or returned; it goes back to its base after the time to respawn
// (seconds; -1 at once). Its script form is the bundle template's: neither setting is written.
class FlagTemplate final : public GameTemplateKind<FlagTemplate, ItemTemplate, CID_FlagTemplate> {
public:
    FlagTemplate() { setItemIndex(7); }

    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setTimeToReSpawn(float seconds) { mTimeToReSpawn = seconds; }
    float getTimeToReSpawn() const { return mTimeToReSpawn; }

private:
    float mRadius = 2.0f;
    float mTimeToReSpawn = -1.0f;
};

// Simple object templates: answer their own class id, the simple object's and the object template's.

// The home of a team's flag: the flag template it makes (a name, looked up when the flag is made),
// where the flag rests from the base and how it is turned (degrees), the base's team and the
// radius within which it is taken or a flag captured. Its script form is the simple object
// template's: none of these settings is written.
class FlagBaseTemplate final : public ObjectlessTemplateKind<FlagBaseTemplate, SimpleObjectTemplate, CID_FlagBaseTemplate> {
public:
    void setFlagLocation(const Vec3& offset, const Vec3& rotation) {
        mFlagOffset = offset;
        mFlagRotation = rotation;
    }
    const Vec3& getFlagOffset() const { return mFlagOffset; }
    const Vec3& getFlagRotation() const { return mFlagRotation; }
    void setTeam(int team) { mTeam = team; }
    int getTeam() const { return mTeam; }
    void setRadius(float radius) { mRadius = radius; }
    float getRadius() const { return mRadius; }
    void setFlagTemplate(const std::string& name) { mFlagTemplate = name; }
    const std::string& getFlagTemplate() const { return mFlagTemplate; }

private:
    Vec3 mFlagOffset{0.0f, 0.0f, 0.0f};
    Vec3 mFlagRotation{0.0f, 0.0f, 0.0f};
    int mTeam = 0;
    float mRadius = 2.0f;
    std::string mFlagTemplate;
};

// Bundle templates: answer their own class id and the bundle's.
class ObstacleTemplate final : public ObjectlessTemplateKind<ObstacleTemplate, BundleTemplate, CID_ObstacleTemplate> {};

}  // namespace vosk::zarn::world

#pragma once
// What the neighbours of object spawners (the spawn-point manager, the game server's use key and
// trigger, the map restart, control points and the simple object's collision rule) reach of a
// spawner. The spawner itself is ObjectSpawner (ObjectSpawner.h).
#include <cstdint>

namespace vosk::zarn::world {

// The template class of object spawners.
inline constexpr uint32_t CID_ObjectSpawnerTemplate = 38049;

class IObjectSpawner {
public:
    // The id of the object the spawner holds now (as unsigned: -1 while it holds none).
    virtual uint32_t getHoldObjectId() const = 0;
    // The spawner's own world-object id.
    virtual uint32_t getWorldObjectId() const = 0;
    // The group id under which the spawn-point manager keeps it.
    virtual uint32_t getOSId() const = 0;
    // The radius within which the use key counts, the use flag and the effect played when a
    // client triggers the spawner.
    virtual float getUseButtonRadius() const { return 0.0f; }
    virtual void setUsed(bool) {}
    virtual void playEffectOnObjectSpawner() {}
    // The team the spawner makes objects for and whether it makes them, as its control point sets
    // them (stand-ins of tests bring only what they need).
    virtual void setTeam(int) {}
    virtual void setActive(bool) {}
    // Back to the state of a new round.
    virtual void reset() {}

protected:
    ~IObjectSpawner() = default;
};

}  // namespace vosk::zarn::world

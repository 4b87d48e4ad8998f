#pragma once
// Object spawners: the game-mode objects that make vehicles and hold each until it is taken.
#include <cstdint>

namespace vosk::zarn::world {

// The template class of object spawners.
inline constexpr uint32_t CID_ObjectSpawnerTemplate = 38049;

class ObjectSpawner {
public:
    // The id of the object the spawner holds now.
    virtual uint32_t getHoldObjectId() const = 0;
    // The spawner's own world-object id.
    virtual uint32_t getWorldObjectId() const = 0;
    // The spawner id under which the spawn-point manager keeps it.
    virtual uint32_t getOSId() const = 0;
    // What the use key and a client's trigger need of a spawner: the radius within which the use
    // key counts, the used flag and the effect played when a client triggers it.
    virtual float getUseButtonRadius() const { return 0.0f; }
    virtual void setUsed(bool) {}
    virtual void playEffectOnObjectSpawner() {}
    // The team the spawner makes vehicles for and whether it makes them, as the control point
    // that owns the spawner sets them (nothing in this least form: the spawner's own class brings
    // them).
    virtual void setTeam(int) {}
    virtual void setActive(bool) {}
    // Back to the state of a new round (nothing in this least form: the spawner's own class
    // brings it).
    virtual void reset() {}

protected:
    ~ObjectSpawner() = default;
};

}  // namespace vosk::zarn::world

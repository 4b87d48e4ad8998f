#pragma once
// Object spawners: the game-mode objects that make vehicles and hold each until it is taken.
#include <cstdint>

namespace vosk::zarn::world {

class ObjectSpawner {
public:
    // The id of the object the spawner holds now.
    virtual uint32_t getHoldObjectId() const = 0;

protected:
    ~ObjectSpawner() = default;
};

}  // namespace vosk::zarn::world
